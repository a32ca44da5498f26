#include "InProcessApp.hpp"
#include "tools/Notifier.hpp"

#include <testpeers/xvfb.hh>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

// The desktop notification windows of the running program on a virtual display with a window manager: where they
// go, how they pile up, when they are refused and how each is deleted once.
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 10000;

testpeers::Xvfb *gDisplay = nullptr;

QVariantMap message(const QString &room, const QString &text) {
    return {{"message", text},
            {"remoteAddress", QStringLiteral("<b>Eve</b> & co")},
            {"chatRoomName", room},
            {"chatRoomAddress", QStringLiteral("sip:team@example.org")},
            {"avatarUri", room},
            {"isGroupChat", true}};
}

QString screenshot(const QString &name) {
    const QString png = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png"));
    try {
        gDisplay->screenshot(png.toStdString());
    } catch (const std::exception &error) {
        qWarning() << "screenshot failed:" << error.what();
        return {};
    }
    return png;
}

// Pixels close to the cards' dark translucent grey over the plain desktop, in a rectangle of the screen.
int darkPixels(const QImage &image, const QRect &area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() < 90 && colour.green() < 90 && colour.blue() < 90)
                ++count;
        }
    return count;
}
} // namespace

class NotifierTest : public QObject {
    Q_OBJECT

    Notifier *notifier() const { return App::getInstance()->getNotifier(); }

    static QList<QQuickWindow *> windows() {
        QList<QQuickWindow *> found;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (auto quick = qobject_cast<QQuickWindow *>(window);
                quick && quick->objectName() == QLatin1String("__internalWindow") &&
                !quick->property("__valid").isValid())
                found.append(quick);
        return found;
    }

    // The windows of one more request, once the engine has made and shown them.
    QList<QQuickWindow *> request(int type, const QVariantMap &data) {
        const auto before = windows();
        if (!notifier()->createNotification(type, data))
            return {};
        QList<QQuickWindow *> added;
        QTest::qWaitFor(
            [&]() {
                added.clear();
                for (auto window : windows())
                    if (!before.contains(window) && window->isVisible())
                        added.append(window);
                return added.size() == QGuiApplication::screens().size();
            },
            EventTimeoutMs);
        return added;
    }

    void deleteAll() {
        for (auto window : windows())
            window->close();
        QTRY_COMPARE_WITH_TIMEOUT(notifier()->getInstanceCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(windows().isEmpty(), EventTimeoutMs);
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), StartTimeoutMs);
        QVERIFY(notifier());
        // Out of the way of the screenshots.
        App::getInstance()->getMainWindow()->showMinimized();
    }

    void cleanup() { deleteAll(); }

    void messagesPileUpwardsFromTheLowerRightCorner() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QList<QQuickWindow *> pile;
        for (const auto &text : {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}) {
            const auto added = request(Notifier::ReceivedMessage, message(QStringLiteral("Team"), text));
            QCOMPARE(added.size(), 1);
            pile.append(added.first());
        }
        QCOMPARE(notifier()->getInstanceCount(), 3);
        int bottom = area.y() + area.height();
        for (auto window : pile) {
            QCOMPARE(window->flags(), Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
            QCOMPARE(window->x() + window->width(), area.x() + area.width());
            QCOMPARE(window->y() + window->height(), bottom);
            QVERIFY(!window->transientParent());
            bottom = window->y();
        }
        const QVariantMap data = pile.first()->property("notificationData").toMap();
        QCOMPARE(data.value("message").toString(), QStringLiteral("First"));
        QCOMPARE(pile.first()->property("__timer").value<QTimer *>()->interval(), 10000);
        // Each card is drawn where its window is: dark grey over the light desktop.
        for (auto window : pile)
            QTRY_VERIFY_WITH_TIMEOUT(darkPixels(QImage(screenshot("notifications-three-messages")),
                                                window->geometry().adjusted(20, 20, -20, -20)) > 1000,
                                     EventTimeoutMs);
    }

    void theLimitRefusesMessagesButNeverACall() {
        for (int i = 0; i < Notifier::MaxNotificationsNumber; ++i)
            QCOMPARE(request(Notifier::ReceivedMessage, message(QStringLiteral("Room %1").arg(i), "Hi")).size(), 1);
        QTest::ignoreMessage(QtWarningMsg, "Unable to create another notification.");
        QVERIFY(!notifier()->createNotification(Notifier::ReceivedMessage, message(QStringLiteral("Late"), "Hi")));
        QCOMPARE(notifier()->getInstanceCount(), 5);
        const auto call = request(Notifier::ReceivedCall, {{"displayName", QStringLiteral("Bob Caller")}});
        QCOMPARE(call.size(), 1);
        QCOMPARE(notifier()->getInstanceCount(), 6);
        QCOMPARE(call.first()->property("__timer").value<QTimer *>()->interval(), 30000);
        QCOMPARE(call.first()->property("notificationData").toMap().value("displayName").toString(), "Bob Caller");
        QVERIFY(!screenshot(QStringLiteral("notifications-limit-and-call")).isEmpty());
    }

    void aDeletedWindowLeavesItsGapUntilThePileIsEmpty() {
        const auto a = request(Notifier::ReceivedMessage, message("A", "a")).value(0);
        const auto b = request(Notifier::ReceivedMessage, message("B", "b")).value(0);
        const auto c = request(Notifier::ReceivedMessage, message("C", "c")).value(0);
        QVERIFY(a && b && c);
        const int bottomOfA = a->y() + a->height();
        b->close();
        QTRY_COMPARE_WITH_TIMEOUT(notifier()->getInstanceCount(), 2, EventTimeoutMs);
        QCOMPARE(a->y() + a->height(), bottomOfA);
        const auto d = request(Notifier::ReceivedMessage, message("D", "d")).value(0);
        QVERIFY(d);
        QCOMPARE(d->y() + d->height(), c->y());
        deleteAll();
        const auto e = request(Notifier::ReceivedMessage, message("E", "e")).value(0);
        QVERIFY(e);
        QCOMPARE(e->y() + e->height(), bottomOfA);
    }

    // Its own request, its closing and its timer may all come: the window goes once and the count drops once.
    void aWindowIsDeletedOnce() {
        const auto window = request(Notifier::ReceivedMessage, message("Once", "x")).value(0);
        const auto other = request(Notifier::ReceivedMessage, message("Other", "y")).value(0);
        QVERIFY(window && other);
        QPointer<QQuickWindow> guarded(window);
        QMetaObject::invokeMethod(window, "deleteNotificationSlot");
        window->close();
        notifier()->deleteNotificationOnTimeout(QVariant::fromValue<QObject *>(window));
        QCOMPARE(notifier()->getInstanceCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), EventTimeoutMs);
        QVERIFY(other->isVisible());
    }

    void aWindowGoesWhenItsTimeIsOver() {
        const auto window = request(Notifier::ReceivedMessage, message("Timer", "z")).value(0);
        QVERIFY(window);
        QPointer<QQuickWindow> guarded(window);
        auto timer = window->property("__timer").value<QTimer *>();
        QVERIFY(timer && timer->isActive());
        // The same timer, run short.
        timer->start(10);
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), EventTimeoutMs);
        QCOMPARE(notifier()->getInstanceCount(), 0);
    }

    void anUnlockRaisesTheWindowsAgainAndKeepsTheirTime() {
        const auto window = request(Notifier::ReceivedMessage, message("Unlock", "u")).value(0);
        QVERIFY(window);
        auto timer = window->property("__timer").value<QTimer *>();
        const int remaining = timer->remainingTime();
        int hidden = 0;
        const auto watch =
            connect(window, &QWindow::visibleChanged, this, [&hidden](bool visible) { hidden += visible ? 0 : 1; });
        emit App::getInstance()->sessionUnlocked();
        disconnect(watch);
        QCOMPARE(hidden, 1);
        QVERIFY(window->isVisible());
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() <= remaining);
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        options.windowManager = true;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    gDisplay = display.get();
    qputenv("LANGUAGE", "en");
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<NotifierTest>(argc, argv, options);
}

#include "tst_notifier.moc"
