#include "WindowGeometry.hpp"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {
const auto Name = QStringLiteral("testWindow");
} // namespace

// A window's place and size, kept in the program's settings when it goes and given to the next one.
class WindowGeometryTest : public QObject {
    Q_OBJECT

    static void keep(const QRect &geometry, bool maximized) {
        QWindow window;
        window.setGeometry(geometry);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (maximized) {
            window.showMaximized();
            QTRY_VERIFY(window.geometry() != geometry);
        }
        WindowGeometry(Name).save(window);
    }

private slots:
    void init() { QSettings().remove(Name); }

    void theNextWindowTakesThePlaceAndSizeKept() {
        const QRect kept(40, 30, 500, 400);
        keep(kept, false);
        QWindow next;
        WindowGeometry(Name).restore(next);
        QCOMPARE(next.geometry(), kept);
        QVERIFY(!(next.windowStates() & Qt::WindowMaximized));
    }

    // Maximised, a window has the screen's size: the normal place it had before is what it returns to.
    void aMaximizedWindowComesBackMaximizedOverItsNormalPlace() {
        const QRect normal(40, 30, 500, 400);
        keep(normal, false);
        keep(normal, true);
        QWindow next;
        WindowGeometry(Name).restore(next);
        QCOMPARE(next.geometry(), normal);
        QVERIFY(next.windowStates() & Qt::WindowMaximized);
    }

    // As when the program starts to the tray and quits from there.
    void aWindowNeverShownLeavesWhatWasKept() {
        const QRect kept(40, 30, 500, 400);
        keep(kept, false);
        {
            QWindow hidden;
            hidden.setGeometry(0, 0, 100, 80);
            WindowGeometry(Name).save(hidden);
        }
        QWindow next;
        WindowGeometry(Name).restore(next);
        QCOMPARE(next.geometry(), kept);
    }

    void aPlaceNoScreenShowsIsNotTaken_data() {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<bool>("taken");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("far off") << QRect(screen.right() + 3000, 100, 500, 400) << false;
        QTest::newRow("an edge only") << QRect(screen.left() - 450, 100, 500, 400) << false;
        QTest::newRow("a corner to take hold of") << QRect(screen.right() - 99, screen.bottom() - 99, 500, 400) << true;
        QTest::newRow("a small window wholly shown") << QRect(screen.left(), screen.top(), 60, 40) << true;
    }
    void aPlaceNoScreenShowsIsNotTaken() {
        QFETCH(QRect, kept);
        QFETCH(bool, taken);
        {
            QSettings settings;
            settings.setValue(Name + QStringLiteral("/geometry"), kept);
        }
        QWindow next;
        const QRect byDefault(10, 20, 300, 200);
        next.setGeometry(byDefault);
        WindowGeometry(Name).restore(next);
        QCOMPARE(next.geometry(), taken ? kept : byDefault);
    }
};

int main(int argc, char *argv[]) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QGuiApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("quilbex7"));
    WindowGeometryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowgeometry.moc"
