/*
 * Exercises window listing, capture, icons, screen saver inhibition and session unlock against
 * real peers: an Xvfb display with a window manager, and a private dbus-daemon carrying
 * python-dbusmock services. Set-up starts the display, then the X client connection, then the bus
 * and the mocks that register on it; clean-up goes the other way. Tests act through their own X or
 * D-Bus connection and then poll, because the window manager and the mocks answer from other
 * processes. The display, the bus and the mocks' call logs last for the whole run, so windows
 * carry distinct titles and the screen saver counts build on each other within one test.
 */
#include "tools/DesktopTools.hpp"
#include "tools/LockEventFilter.hpp"
#include "tools/platform/LogindSession.hpp"
#include "tools/platform/ScreenSaverInhibitor.hpp"
#include "tools/providers/WindowIconProvider.hpp"
#include "tools/providers/WindowProvider.hpp"

#include <testpeers/xvfb.hh>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {
// Upper limit in milliseconds for a wait. The polls return as soon as their condition holds, so a
// passing test doesn't spend it.
constexpr int WaitMs = 15000;
// The control interface that dbusmock adds beside the mocked one; AddMethod, AddSession and
// GetMethodCalls go through it.
constexpr auto MockInterface = "org.freedesktop.DBus.Mock";
// Debian's interpreter, which carries python3-dbusmock.
constexpr auto Python = "/usr/bin/python3";

// Test clients drawn by the X server itself: a background colour, a title, maybe an icon.
class Clients {
public:
    // A null display name makes xcb read DISPLAY, so this must be built after the display has
    // exported its environment.
    Clients() : mConnection(xcb_connect(nullptr, nullptr)) {}
    ~Clients() { xcb_disconnect(mConnection); }

    // xcb_connect() returns a connection object even when it fails, so the error state is what
    // tells, not a null pointer.
    bool isValid() const { return xcb_connection_has_error(mConnection) == 0; }

    // Returns the id without waiting for the window to appear, so callers poll for it. An empty
    // title leaves its property unset; with both empty the window has no name at all. With map
    // false it exists on the server but is never shown.
    xcb_window_t create(int width, int height, uint32_t colour, const QByteArray &netTitle,
                        const QByteArray &legacyTitle = {}, bool map = true) {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        const xcb_window_t window = xcb_generate_id(mConnection);
        // One value for the one bit set in the mask, XCB_CW_BACK_PIXEL. The pixel is read as
        // 0xRRGGBB: 0xff8800 comes back as #ff8800 in the capture test.
        const uint32_t values[] = {colour};
        xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, uint16_t(width),
                          uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                          values);
        if (!netTitle.isEmpty())
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"),
                                8, uint32_t(netTitle.size()), netTitle.constData());
        if (!legacyTitle.isEmpty())
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                uint32_t(legacyTitle.size()), legacyTitle.constData());
        if (map)
            xcb_map_window(mConnection, window);
        // xcb buffers requests. Without the flush the window could stay in this client while the
        // test polls the server through other code.
        xcb_flush(mConnection);
        return window;
    }

    // Two sizes: 16 x 16 red and 32 x 32 green.
    void setIcons(xcb_window_t window) {
        // _NET_WM_ICON is a flat run of 32-bit words: width, height, then width x height ARGB
        // pixels, with one icon after the other. Here that is 2 + 256 for the small one and 2 +
        // 1024 for the large one, 1284 words.
        std::vector<uint32_t> data;
        for (const auto &[size, colour] : {std::pair{16u, 0xffff0000u}, std::pair{32u, 0xff00ff00u}}) {
            data.push_back(size);
            data.push_back(size);
            data.insert(data.end(), size * size, colour);
        }
        // With format 32 the length counts words, not bytes, so data.size() is passed as it is.
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                            uint32_t(data.size()), data.data());
        xcb_flush(mConnection);
    }

    // Asks the window manager to minimise the window, as a taskbar would.
    void iconify(xcb_window_t window) {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_CHANGE_STATE");
        event.data.data32[0] = 3; // IconicState
        // The message goes to the root window with the substructure masks, which is where a window
        // manager listens; event.window says which window is meant.
        xcb_send_event(mConnection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(mConnection);
    }

    // Returns only after the server has handled the request, so a lookup made right afterwards
    // finds the window gone.
    void destroy(xcb_window_t window) {
        xcb_destroy_window(mConnection, window);
        xcb_aux_sync();
    }

private:
    // The server handles one connection's requests in order, so the reply to this harmless query
    // proves that the earlier ones are done. xcb hands the reply over to the caller to free.
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr)); }

    // The 0 asks the server to create the atom if it doesn't exist yet. A failed request gives
    // XCB_ATOM_NONE.
    xcb_atom_t atom(const char *name) {
        auto *reply =
            xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    xcb_connection_t *mConnection;
};

QStringList titles() {
    QStringList result;
    for (const auto &window : DesktopTools::getWindows())
        result << window.value("name").toString();
    return result;
}

// Gives the first window with this title, or 0 if there is none. X never uses 0 as a window id, so
// tests can poll for a value other than 0.
quint64 idOf(const QString &title) {
    for (const auto &window : DesktopTools::getWindows())
        if (window.value("name").toString() == title)
            return window.value("windowId").toULongLong();
    return 0;
}
} // namespace

// The desktop as the screen-sharing pickers and the full-screen windows see it: X windows under a real window
// manager, and the screen saver and logind on a private D-Bus with mocked services.
class DesktopToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Xvfb> mDisplay;
    // Declared after the display and so destroyed before it: the connection closes while its
    // server still runs.
    std::unique_ptr<Clients> mClients;
    QProcess mBusDaemon;
    QString mBusAddress;
    // The processes are children of the test object; the list is there to stop them before their
    // bus goes away.
    QList<QProcess *> mMocks;

    // Looks up the connection that initTestCase() registered under this name, so it is of use only
    // between that and disconnectFromBus().
    QDBusConnection bus() const { return QDBusConnection(QStringLiteral("private")); }

    // A python-dbusmock service on the private bus, as the session and the system bus at once.
    bool startMock(const QStringList &arguments, const QString &name) {
        auto *mock = new QProcess(this);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", mBusAddress);
        // Both variables name the same daemon, so a mock lands on the private bus whichever of the
        // two it picks.
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", mBusAddress);
        mock->setProcessEnvironment(env);
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->start(Python, QStringList{"-m", "dbusmock"} + arguments);
        mMocks << mock;
        // A started process can't answer yet. The name appearing on the bus marks the moment from
        // which calls reach the mock.
        return mock->waitForStarted(WaitMs) &&
               QTest::qWaitFor([&] { return bus().interface()->isServiceRegistered(name).value(); }, WaitMs);
    }

    // Blocks until the answer is there. A failure comes back as an error message, so callers that
    // need success compare type() with ReplyMessage.
    QDBusMessage callMock(const QString &service, const QString &path, const QString &interface, const QString &method,
                          const QVariantList &arguments) {
        auto message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return bus().call(message, QDBus::Block, WaitMs);
    }

    // How often the mocked screen saver received a method.
    int screenSaverCalls(const QString &method, QVariantList *lastArguments = nullptr) {
        const auto answer = callMock("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", MockInterface,
                                     "GetMethodCalls", {method});
        // A failed query gives -1, so it can't pass for a method that was never called.
        if (answer.type() != QDBusMessage::ReplyMessage)
            return -1;
        // The reply is an array of structures, each a time stamp and the list of arguments. The
        // fields must be read in that order, the time too although nobody uses it.
        const auto calls = answer.arguments().first().value<QDBusArgument>();
        int count = 0;
        calls.beginArray();
        while (!calls.atEnd()) {
            quint64 time = 0;
            QVariantList arguments;
            calls.beginStructure();
            calls >> time >> arguments;
            calls.endStructure();
            // Overwritten on each round, so the latest call's arguments remain; with no calls the
            // caller's list stays as it was.
            if (lastArguments)
                *lastArguments = arguments;
            ++count;
        }
        calls.endArray();
        return count;
    }

private slots:
    void initTestCase() {
        try {
            mDisplay = std::make_unique<testpeers::Xvfb>(testpeers::Xvfb::Options{.windowManager = true});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // Must come before Clients, whose constructor reads the display from the environment.
        mDisplay->exportEnvironment();
        mClients = std::make_unique<Clients>();
        QVERIFY(mClients->isValid());

        // --nofork keeps the daemon as this very child process, so that terminate() reaches it.
        // --print-address=1 writes its address to standard output, where the next lines read it.
        mBusDaemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(mBusDaemon.waitForStarted(WaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(mBusDaemon.canReadLine(), WaitMs);
        mBusAddress = QString::fromUtf8(mBusDaemon.readLine()).trimmed();
        QVERIFY(QDBusConnection::connectToBus(mBusAddress, "private").isConnected());

        QVERIFY(
            startMock({"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
                      "org.freedesktop.ScreenSaver"));
        // The mocked Inhibit takes two strings and returns the cookie 7, the number a correct
        // UnInhibit has to bring back.
        for (const auto &[method, in, out, code] :
             {std::tuple{"Inhibit", "ss", "u", "ret = 7"}, std::tuple{"UnInhibit", "u", "", ""}})
            QCOMPARE(callMock("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", MockInterface, "AddMethod",
                              {"", method, in, out, code})
                         .type(),
                     QDBusMessage::ReplyMessage);

        QVERIFY(startMock({"--template", "logind"}, "org.freedesktop.login1"));
        // The id c1 gives the session its object path, ending in session/c1. The explicit quint32
        // makes the user id travel as D-Bus type u.
        QCOMPARE(callMock("org.freedesktop.login1", "/org/freedesktop/login1", MockInterface, "AddSession",
                          {"c1", "seat0", quint32(getuid()), "tester", true})
                     .type(),
                 QDBusMessage::ReplyMessage);
        // Answers c1 for whatever process id is asked, since the mocked logind knows nothing of
        // the test's own process.
        QCOMPARE(callMock("org.freedesktop.login1", "/org/freedesktop/login1", MockInterface, "AddMethod",
                          {"org.freedesktop.login1.Manager", "GetSessionByPID", "u", "o",
                           "ret = dbus.ObjectPath('/org/freedesktop/login1/session/c1')"})
                     .type(),
                 QDBusMessage::ReplyMessage);
    }

    void cleanupTestCase() {
        for (QProcess *mock : mMocks) {
            mock->terminate();
            if (!mock->waitForFinished(5000))
                mock->kill();
            mock->waitForFinished(5000);
        }
        QDBusConnection::disconnectFromBus("private");
        mBusDaemon.terminate();
        mBusDaemon.waitForFinished(5000);
        mClients.reset();
        mDisplay.reset();
    }

    void listsTitledMappedWindows() {
        const auto shown = mClients->create(200, 150, 0xff00ff, "Quilbex7 test client");
        const auto legacy = mClients->create(120, 80, 0x00ffff, {}, "Legacy title");
        const auto untitled = mClients->create(100, 100, 0x0000ff, {});
        const auto unmapped = mClients->create(100, 100, 0x0000ff, "Never mapped", {}, false);
        const auto minimised = mClients->create(100, 100, 0x00ff00, "Minimised client");
        // The checks for absent titles say something only once the window manager has dealt with
        // the batch, hence the wait for windows that must appear, among them the last one created.
        QTRY_VERIFY_WITH_TIMEOUT(titles().contains("Minimised client") && titles().contains("Legacy title"), WaitMs);
        QVERIFY(titles().contains("Quilbex7 test client"));
        QCOMPARE(idOf("Quilbex7 test client"), quint64(shown));
        QCOMPARE(idOf("Legacy title"), quint64(legacy));
        QVERIFY(!titles().contains("Never mapped"));
        QVERIFY(!titles().contains(""));

        mClients->iconify(minimised);
        QTRY_VERIFY_WITH_TIMEOUT(!titles().contains("Minimised client"), WaitMs);
        QVERIFY(titles().contains("Quilbex7 test client"));
        Q_UNUSED(untitled);
        Q_UNUSED(unmapped);
    }

    void capturesAWindowAtItsSize() {
        const auto window = mClients->create(240, 130, 0xff8800, "Capture me");
        QTRY_VERIFY_WITH_TIMEOUT(idOf("Capture me") != 0, WaitMs);
        QImage image;
        // The server paints the background once the window is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(!(image = DesktopTools::captureWindow(window)).isNull() &&
                                     image.pixelColor(120, 65) == QColor("#ff8800"),
                                 WaitMs);
        QCOMPARE(image.size(), QSize(240, 130));

        WindowProvider provider;
        QSize size;
        // The provider takes the window id as a decimal string and keeps the aspect ratio: 240 x
        // 130 in a box of 120 x 120 is halved to 120 x 65.
        const QImage scaled = provider.requestImage(QString::number(window), &size, QSize(120, 120));
        QCOMPARE(size, QSize(120, 65));
        QCOMPARE(scaled.size(), QSize(120, 65));

        mClients->destroy(window);
        // Must be announced before the call that logs it. QtTest also fails the test if the
        // message doesn't come.
        QTest::ignoreMessage(QtCriticalMsg, "[DesktopTools] Cannot get window size");
        QVERIFY(DesktopTools::captureWindow(window).isNull());
    }

    void takesTheIconFromNetWmIcon() {
        const auto window = mClients->create(50, 50, 0x000000, "With icon");
        mClients->setIcons(window);
        QTRY_VERIFY_WITH_TIMEOUT(idOf("With icon") != 0, WaitMs);
        const QImage icon = DesktopTools::getWindowIcon(window);
        // Of the two icons set, red at 16 and green at 32, the larger one is taken.
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.pixelColor(16, 16), QColor(Qt::green));
        // The window manager gives its default icon to windows without one, so only a gone window has none.
        const auto gone = mClients->create(50, 50, 0x000000, "Gone");
        mClients->destroy(gone);
        QVERIFY(DesktopTools::getWindowIcon(gone).isNull());

        WindowIconProvider provider;
        QSize size;
        QCOMPARE(provider.requestImage(QString::number(window), &size, QSize(16, 16)).size(), QSize(16, 16));
    }

    void fullScreenInhibitsTheScreenSaverOnce() {
        // The mock's log runs on through the whole test, so the later totals of 1 and 2 count from
        // this zero.
        QCOMPARE(screenSaverCalls("Inhibit"), 0);
        auto tools = std::make_unique<DesktopTools>(new ScreenSaverInhibitor(bus()));
        QSignalSpy changed(tools.get(), &DesktopTools::screenSaverStatusChanged);
        // False switches the screen saver off. The repeated call must change nothing: one Inhibit
        // on the bus and one signal.
        tools->setScreenSaverStatus(false);
        tools->setScreenSaverStatus(false);
        QTRY_COMPARE_WITH_TIMEOUT(screenSaverCalls("Inhibit"), 1, WaitMs);
        QCOMPARE(changed.size(), 1);
        // The mock's log shows that the call arrived, not that its cookie is back here. The
        // release below needs the cookie.
        QVERIFY(QTest::qWaitFor([&] { return tools->findChild<ScreenSaverInhibitor *>()->isInhibited(); }, WaitMs));

        tools->setScreenSaverStatus(true);
        tools->setScreenSaverStatus(true);
        QVariantList arguments;
        QTRY_COMPARE_WITH_TIMEOUT(screenSaverCalls("UnInhibit", &arguments), 1, WaitMs);
        QCOMPARE(arguments, QVariantList{quint32(7)});
        QCOMPARE(changed.size(), 2);

        // Leaving full screen by quitting releases as well.
        QSignalSpy inhibited(tools->findChild<ScreenSaverInhibitor *>(), &ScreenSaverInhibitor::inhibited);
        tools->setScreenSaverStatus(false);
        // Again waits for the inhibition to be in place, so that destroying the tools has
        // something to release.
        QVERIFY(inhibited.wait(WaitMs));
        tools.reset();
        QTRY_COMPARE_WITH_TIMEOUT(screenSaverCalls("UnInhibit"), 2, WaitMs);
        QCOMPARE(screenSaverCalls("Inhibit"), 2);
    }

    void sessionUnlockReachesTheApplication() {
        auto *session = new LogindSession(bus());
        QSignalSpy ready(session, &LogindSession::ready);
        QSignalSpy locked(session, &LogindSession::locked);
        LockEventFilter filter(session);
        QSignalSpy unlocked(&filter, &LockEventFilter::sessionUnlocked);
        // The session looks up its path asynchronously, and ready tells that it has it; before
        // that there is no path to send Lock and Unlock to.
        QVERIFY(ready.wait(WaitMs));
        QCOMPARE(session->path(), "/org/freedesktop/login1/session/c1");

        const QString path = session->path();
        callMock("org.freedesktop.login1", path, "org.freedesktop.login1.Session", "Lock", {});
        callMock("org.freedesktop.login1", path, "org.freedesktop.login1.Session", "Unlock", {});
        QVERIFY(unlocked.wait(WaitMs));
        // The lock came first on the same bus and was heard, but only the unlock tells the application.
        QCOMPARE(locked.size(), 1);
        QCOMPARE(unlocked.size(), 1);
        // False lets the event go on to Qt; the filter mustn't swallow it, even with a null
        // message.
        QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", nullptr, nullptr));
    }
};

// Runs with a QCoreApplication, so Qt needs no display of its own before initTestCase() has
// started one.
QTEST_GUILESS_MAIN(DesktopToolsTest)
#include "tst_desktoptools.moc"
