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

    // Moved, then maximised in the same run: the place it was moved to is the one it returns to.
    void theNormalPlaceFollowsTheWindowUntilItIsMaximized() {
        QWindow window;
        window.setGeometry(40, 30, 500, 400);
        WindowGeometry geometry(Name);
        geometry.follow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect moved(90, 70, 450, 350);
        window.setGeometry(moved);
        QTRY_COMPARE(geometry.normalGeometry(), moved);
        window.showMaximized();
        QTRY_VERIFY(window.geometry() != moved);
        geometry.save(window);
        QWindow next;
        WindowGeometry(Name).restore(next);
        QCOMPARE(next.geometry(), moved);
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

    // What a screen no longer shows is left for the default; what is larger than the screen is fitted to it.
    void theKeptPlaceMeetsTheScreensThere_data() {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("given");
        const QRect byDefault(10, 20, 300, 200);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("far off") << QRect(screen.right() + 3000, 100, 500, 400) << byDefault;
        QTest::newRow("an edge only") << QRect(screen.left() - 450, 100, 500, 400) << byDefault;
        const QRect corner(screen.right() - 99, screen.bottom() - 99, 500, 400);
        QTest::newRow("a corner to take hold of") << corner << corner;
        const QRect small(screen.left(), screen.top(), 60, 40);
        QTest::newRow("a small window wholly shown") << small << small;
        QTest::newRow("larger than the screen")
            << QRect(screen.left() + 50, screen.top() + 30, screen.width() + 600, screen.height() + 400) << screen;
        QTest::newRow("wider than the screen")
            << QRect(screen.left() + 50, screen.top() + 30, screen.width() + 600, 200)
            << QRect(screen.left(), screen.top() + 30, screen.width(), 200);
    }
    void theKeptPlaceMeetsTheScreensThere() {
        QFETCH(QRect, kept);
        QFETCH(QRect, given);
        {
            QSettings settings;
            settings.setValue(Name + QStringLiteral("/geometry"), kept);
        }
        QWindow next;
        next.setGeometry(10, 20, 300, 200);
        WindowGeometry(Name).restore(next);
        QCOMPARE(next.geometry(), given);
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
