#include <testpeers/xvfb.hh>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
constexpr int StartTimeoutMs = 30000;
} // namespace

// The program started for real on a virtual X display, looked at through X itself.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Xvfb> mDisplay;
    QTemporaryDir mHome;

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : mDisplay->environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        env.insert("HOME", mHome.path());
        env.insert("XDG_CONFIG_HOME", mHome.filePath("config"));
        env.insert("XDG_DATA_HOME", mHome.filePath("data"));
        // The single-instance key and socket live there: never meet another run of the program.
        env.insert("TMPDIR", mHome.path());
        env.insert("XDG_RUNTIME_DIR", mHome.path());
        return env;
    }

    // xwininfo's answer for the program's main window, empty while there is none.
    QString windowInfo() const {
        QProcess xwininfo;
        xwininfo.setProcessEnvironment(environment());
        xwininfo.start("xwininfo", {"-name", "Quilbex7"});
        if (!xwininfo.waitForFinished(5000) || xwininfo.exitCode() != 0)
            return {};
        return QString::fromUtf8(xwininfo.readAllStandardOutput());
    }

    void startProgram(QProcess &program, const QStringList &arguments) {
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QUILBEX7_BINARY, arguments);
        QVERIFY2(program.waitForStarted(StartTimeoutMs), qPrintable(program.errorString()));
    }

    // The main window's place on the screen and its size, as X reports them; empty while it is not shown.
    QRect shownGeometry() const {
        const QString info = windowInfo();
        if (!info.contains("IsViewable"))
            return {};
        const auto field = [&info](const char *name) {
            return QRegularExpression(QStringLiteral("%1: +(-?\\d+)").arg(QLatin1String(name)))
                .match(info)
                .captured(1)
                .toInt();
        };
        return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
    }

    // What xdotool says to the main window, as a user's drag or resize would.
    void tellTheWindow(const QStringList &command) const {
        const auto id = QRegularExpression("Window id: (0x[0-9a-f]+)").match(windowInfo()).captured(1);
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment());
        xdotool.start("xdotool", QStringList{command.first(), id} + command.mid(1));
        QVERIFY(xdotool.waitForFinished(5000));
        QCOMPARE(xdotool.exitCode(), 0);
    }

    // The window manager's state of the main window: _NET_WM_STATE_MAXIMIZED_HORZ and the like.
    QString windowState() const {
        QProcess xprop;
        xprop.setProcessEnvironment(environment());
        xprop.start("xprop", {"-name", "Quilbex7", "_NET_WM_STATE"});
        if (!xprop.waitForFinished(5000))
            return {};
        return QString::fromUtf8(xprop.readAllStandardOutput());
    }

    // As a user maximises or restores a window: a double click on the middle of its title bar.
    void doubleClickTheTitleBar(const QRect &shown) const {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment());
        xdotool.start("xdotool", {"mousemove", QString::number(shown.center().x()), QString::number(shown.top() - 8),
                                  "click", "--repeat", "2", "--delay", "80", "1"});
        QVERIFY(xdotool.waitForFinished(5000));
        QCOMPARE(xdotool.exitCode(), 0);
    }

    static void stopProgram(QProcess &program) {
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        try {
            testpeers::Xvfb::Options options;
            options.windowManager = true;
            mDisplay = std::make_unique<testpeers::Xvfb>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    void cleanupTestCase() { mDisplay.reset(); }

    void showsTheMainWindow() {
        QProcess program;
        startProgram(program, {});
        QString info;
        QTRY_VERIFY_WITH_TIMEOUT(!(info = windowInfo()).isEmpty() && info.contains("IsViewable"), StartTimeoutMs);

        const auto id = QRegularExpression("Window id: (0x[0-9a-f]+)").match(info).captured(1);
        QVERIFY2(!id.isEmpty(), qPrintable(info));
        const QString shot = QDir(QUILBEX7_TEST_OUTPUT_DIR).filePath("mainwindow.png");
        // The first frame may still be on its way: wait for the white page with the theme's orange on it (the
        // splash logo, then the welcome page).
        QImage image;
        const auto orangePixels = [&]() {
            int count = 0;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    if (const QColor c = image.pixelColor(x, y);
                        c.red() > 240 && c.green() > 80 && c.green() < 105 && c.blue() < 20)
                        ++count;
            return count;
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                mDisplay->screenshot(shot.toStdString(), id.toULong(nullptr, 16));
                image = QImage(shot);
                return !image.isNull() && image.pixelColor(10, 10) == QColor("#ffffff") && orangePixels() > 100;
            }(),
            StartTimeoutMs);
        // The window opens as large as the design size allows on this 1280 x 800 screen, never smaller than its
        // minimum.
        QVERIFY2(image.width() <= 1280 && image.height() <= 800, qPrintable(info));
        QVERIFY2(image.width() >= 900 && image.height() >= 600, qPrintable(info));
        QVERIFY(program.state() == QProcess::Running);
        stopProgram(program);
    }

    void minimizedMapsNoWindow() {
        QProcess program;
        startProgram(program, {"--minimized", "--verbose"});
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += program.readAll()).contains("Stay minimized"), StartTimeoutMs);
        QVERIFY(!windowInfo().contains("IsViewable"));
        stopProgram(program);
    }

    void keepsItsGeometryAcrossRestarts() {
        QRect original;
        {
            QProcess program;
            startProgram(program, {});
            QTRY_VERIFY_WITH_TIMEOUT(!(original = shownGeometry()).isEmpty(), StartTimeoutMs);
            QVERIFY2(original.width() > 1100 && original.height() > 660, qPrintable(windowInfo()));
            tellTheWindow({"windowmove", "60", "40"});
            tellTheWindow(
                {"windowsize", QString::number(original.width() - 60), QString::number(original.height() - 40)});
            QTRY_COMPARE_WITH_TIMEOUT(shownGeometry().size(), original.size() - QSize(60, 40), StartTimeoutMs);
            stopProgram(program);
        }
        QRect moved;
        {
            QProcess program;
            startProgram(program, {});
            QTRY_VERIFY_WITH_TIMEOUT(!(moved = shownGeometry()).isEmpty(), StartTimeoutMs);
            QCOMPARE(moved.size(), original.size() - QSize(60, 40));
            QVERIFY2(moved.topLeft() != original.topLeft(), qPrintable(windowInfo()));
            stopProgram(program);
        }
        // Once more, unchanged: what is kept does not drift by the window manager's frame from run to run.
        {
            QProcess program;
            startProgram(program, {});
            QTRY_VERIFY_WITH_TIMEOUT(!shownGeometry().isEmpty(), StartTimeoutMs);
            QCOMPARE(shownGeometry(), moved);
            stopProgram(program);
        }
        // A place no screen shows any more, as after a screen was unplugged: the window comes back where it opens
        // by default.
        {
            QSettings settings(mHome.filePath("config/quilbex7/quilbex7.conf"), QSettings::IniFormat);
            QVERIFY(settings.contains("mainWindow/geometry"));
            settings.setValue("mainWindow/geometry", QRect(4000, 3000, 1000, 700));
        }
        QProcess program;
        startProgram(program, {});
        QRect back;
        QTRY_VERIFY_WITH_TIMEOUT(!(back = shownGeometry()).isEmpty(), StartTimeoutMs);
        QCOMPARE(back.topLeft(), original.topLeft());
        stopProgram(program);
    }

    // Maximised when it ended, the window comes back maximised, and restoring it gives back its normal place.
    void comesBackMaximized() {
        QRect normal;
        {
            QProcess program;
            startProgram(program, {});
            QTRY_VERIFY_WITH_TIMEOUT(!shownGeometry().isEmpty(), StartTimeoutMs);
            // Smaller than the screen, with its title bar on it.
            tellTheWindow({"windowsize", "1100", "680"});
            tellTheWindow({"windowmove", "100", "80"});
            QTRY_VERIFY_WITH_TIMEOUT((normal = shownGeometry()).top() >= 80 && normal.width() == 1100, StartTimeoutMs);
            stopProgram(program);
        }
        {
            QProcess program;
            startProgram(program, {});
            QTRY_COMPARE_WITH_TIMEOUT(shownGeometry(), normal, StartTimeoutMs);
            doubleClickTheTitleBar(normal);
            QTRY_VERIFY_WITH_TIMEOUT(windowState().contains("_NET_WM_STATE_MAXIMIZED_HORZ"), StartTimeoutMs);
            stopProgram(program);
        }
        QProcess program;
        startProgram(program, {});
        QRect maximized;
        QTRY_VERIFY_WITH_TIMEOUT(!(maximized = shownGeometry()).isEmpty(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(windowState().contains("_NET_WM_STATE_MAXIMIZED_HORZ"), StartTimeoutMs);
        doubleClickTheTitleBar(maximized);
        QTRY_COMPARE_WITH_TIMEOUT(shownGeometry(), normal, StartTimeoutMs);
        stopProgram(program);
    }
};

QTEST_GUILESS_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
