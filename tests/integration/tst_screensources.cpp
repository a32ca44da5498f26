/*
 * Runs the application in process on a virtual display and checks the path a shared source takes:
 * from the list of screens and windows, through a descriptor core and its model, to the descriptor
 * the engine's call holds. Choices are written as properties on the core and come back later as
 * signals, so results are polled for with a timeout, and engine state is read through inSdkThread.
 * The display's environment has to be exported before the application starts. The port must be the
 * same in the written configuration and in the address the peer calls.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallList.hpp"
#include "cores/screen/ScreenProxy.hpp"
#include "cores/videosource/VideoSourceDescriptorCore.hpp"
#include "cores/videosource/VideoSourceDescriptorGui.hpp"

#include <testpeers/xvfb.hh>

#include <QGuiApplication>
#include <QRasterWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <memory>

#include <parlovox/video.hh>

// The screens and windows a call can share, on a virtual display with a window manager, and the descriptor of the
// chosen source on its way to the engine's call.
namespace {
// A ceiling, not a delay: the QTRY macros return as soon as their condition holds, so the full 20
// seconds are spent just when something fails.
constexpr int EventTimeoutMs = 20000;
// Drawn once, before main runs, so that the configuration written there and the address bob calls
// in the last test name the same port.
const int ProgramPort = testpeers::freePort();

// Null while getCalls() gives no CallList; initTestCase waits for that to end, and the call test
// dereferences the result without checking again.
CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}

// A value that is not a map reads as an empty map, so a missing row shows up as empty fields in
// the comparisons rather than as a crash.
QVariantMap rowOf(const ScreenProxy &proxy, int row) {
    return proxy.getAt(row).toMap();
}

// A titled top-level window of this process, mapped by the window manager.
std::unique_ptr<QRasterWindow> titledWindow(const QString &title) {
    // The caller owns the window, and destroying it is how a test takes it off the screen. show()
    // merely asks for the mapping; the window manager carries it out later, so a caller has to
    // wait before expecting it in a list.
    auto window = std::make_unique<QRasterWindow>();
    window->setTitle(title);
    window->resize(200, 120);
    window->show();
    return window;
}

using Type = parlovox::VideoSourceScreenSharingType;

// The setter takes a pointer, but the number itself is what is passed: screen 1 travels as the
// pointer value 1, window 0x2a00005 as that address. Nothing here dereferences it.
std::shared_ptr<parlovox::VideoSourceDescriptor> descriptorOf(Type type, std::intptr_t value) {
    auto descriptor = std::make_shared<parlovox::VideoSourceDescriptor>();
    descriptor->setScreenSharing(type, reinterpret_cast<void *>(value));
    return descriptor;
}
} // namespace

class ScreenSourcesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs none of the tests when initTestCase fails, so the others can count on the call
    // list being there.
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(callList(), EventTimeoutMs); }

    // Screens come in the system's order, each with its name and position, and nothing else.
    void listsTheScreensInOrder() {
        ScreenProxy proxy;
        QSignalSpy modes(&proxy, &ScreenProxy::modeChanged);
        proxy.setMode(ScreenList::SCREENS);
        QCOMPARE(modes.count(), 1);
        const auto screens = QGuiApplication::screens();
        QVERIFY(!screens.isEmpty());
        QCOMPARE(proxy.rowCount(), screens.size());
        for (int row = 0; row < screens.size(); ++row) {
            const auto entry = rowOf(proxy, row);
            QCOMPARE(entry.value("name").toString(), screens.at(row)->name());
            QCOMPARE(entry.value("screenIndex").toLongLong(), qint64(row));
            // Exactly two keys, which also rules out a window id on a screen's row.
            QCOMPARE(entry.size(), 2);
        }
        // The same mode again changes nothing.
        proxy.setMode(ScreenList::SCREENS);
        QCOMPARE(modes.count(), 1);
        QCOMPARE(proxy.index(0, 0).data(1), QVariant());
    }

    // Windows are listed only once asked, one row per titled window, with its id and no screen index.
    void listsTitledWindowsOnceAsked() {
        auto first = titledWindow(QStringLiteral("Shared notes"));
        auto second = titledWindow(QStringLiteral("Slides"));
        ScreenProxy proxy;
        // A new proxy is already in window mode and still has no rows: it is update(), not the
        // mode, that fills the list.
        QCOMPARE(proxy.getMode(), ScreenList::WINDOWS);
        QCOMPARE(proxy.rowCount(), 0);
        // Reads the proxy's rows at the moment of the call and returns the first with that title.
        // An empty map stands for "not listed", which the waits below test for.
        const auto findTitle = [&proxy](const QString &title) {
            for (int row = 0; row < proxy.rowCount(); ++row)
                if (rowOf(proxy, row).value("name").toString() == title)
                    return rowOf(proxy, row);
            return QVariantMap();
        };
        // The window manager lists a window once it has mapped it, each in its own time: that is what is waited for,
        // not whether the window is drawn yet, which the list does not show.
        QTRY_VERIFY_WITH_TIMEOUT((proxy.update(), !findTitle(QStringLiteral("Shared notes")).isEmpty() &&
                                                      !findTitle(QStringLiteral("Slides")).isEmpty()),
                                 EventTimeoutMs);
        const auto notes = findTitle(QStringLiteral("Shared notes"));
        const auto slides = findTitle(QStringLiteral("Slides"));
        // On the xcb platform, set in main, winId() is the X window's own id, so it can be
        // compared with what the window manager's list led to.
        QCOMPARE(notes.value("windowId").toULongLong(), quint64(first->winId()));
        QCOMPARE(slides.value("windowId").toULongLong(), quint64(second->winId()));
        QVERIFY(!notes.contains("screenIndex"));

        // A window that goes is still listed until the next rebuild.
        second.reset();
        QVERIFY(!findTitle(QStringLiteral("Slides")).isEmpty());
        // The comma expression rebuilds the list at each poll. A single update() could come before
        // the window manager has dropped the window, and the stale row would then stay.
        QTRY_VERIFY_WITH_TIMEOUT((proxy.update(), findTitle(QStringLiteral("Slides")).isEmpty()), EventTimeoutMs);
    }

    // A startType of -1 starts without a descriptor. "chosen" is a window id or a screen index,
    // depending on chooseWindow; the last three columns are the state and the signals expected
    // afterwards.
    void followsTheChosenSource_data() {
        QTest::addColumn<int>("startType");
        QTest::addColumn<qint64>("startValue");
        QTest::addColumn<bool>("chooseWindow");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<int>("screenIndex");
        QTest::addColumn<quint64>("windowId");
        QTest::addColumn<QStringList>("signalOrder");
        const auto none = -1;
        QTest::newRow("nothing to window") << none << qint64(0) << true << qint64(0x2a00005) << -1 << quint64(0x2a00005)
                                           << QStringList{"windowIdChanged"};
        QTest::newRow("nothing to screen 0")
            << none << qint64(0) << false << qint64(0) << 0 << quint64(0) << QStringList{"screenIndexChanged"};
        QTest::newRow("screen 0 to window")
            << int(Type::Display) << qint64(0) << true << qint64(0x2a00005) << -1 << quint64(0x2a00005)
            << QStringList{"screenIndexChanged", "windowIdChanged"};
        // Expects windowIdChanged twice where the next row, which goes to screen 0, expects it
        // once. The exact list is compared, so a change in how often the core emits shows here.
        QTest::newRow("window to screen 1")
            << int(Type::Window) << qint64(0x2a00005) << false << qint64(1) << 1 << quint64(0)
            << QStringList{"windowIdChanged", "windowIdChanged", "screenIndexChanged"};
        QTest::newRow("window to screen 0") << int(Type::Window) << qint64(0x2a00005) << false << qint64(0) << 0
                                            << quint64(0) << QStringList{"windowIdChanged", "screenIndexChanged"};
        QTest::newRow("same window again") << int(Type::Window) << qint64(0x2a00005) << true << qint64(0x2a00005) << -1
                                           << quint64(0x2a00005) << QStringList{};
        // The model still reports this choice, but neither value of the core moves, so no signal
        // is expected. For screen 2 the window id column also holds 2.
        QTest::newRow("same screen again")
            << int(Type::Display) << qint64(2) << false << qint64(2) << 2 << quint64(2) << QStringList{};
    }

    // A choice reaches the engine's descriptor, and the core follows it once the model reports it.
    void followsTheChosenSource() {
        QFETCH(int, startType);
        QFETCH(qint64, startValue);
        QFETCH(bool, chooseWindow);
        QFETCH(qint64, chosen);
        QFETCH(int, screenIndex);
        QFETCH(quint64, windowId);
        QFETCH(QStringList, signalOrder);
        // The descriptor and the core are both created on the SDK thread; the test keeps the
        // returned core and talks to it through properties and signals.
        auto core = inSdkThread([startType, startValue]() {
            return VideoSourceDescriptorCore::create(
                startType < 0 ? nullptr : descriptorOf(static_cast<Type>(startType), startValue));
        });
        QVERIFY(core);
        QStringList order;
        // Both lambdas append to one list, which keeps the order between the two signals; two
        // separate spies would give counts without it.
        connect(core.get(), &VideoSourceDescriptorCore::windowIdChanged, this,
                [&order]() { order.append("windowIdChanged"); });
        connect(core.get(), &VideoSourceDescriptorCore::screenIndexChanged, this,
                [&order]() { order.append("screenIndexChanged"); });
        QSignalSpy reported(core->getModel().get(), &VideoSourceDescriptorModel::videoDescriptorChanged);
        if (chooseWindow)
            core->setProperty("windowId", quint64(chosen));
        else
            core->setProperty("screenSharingIndex", int(chosen));
        // Nothing changes before the model has it.
        QCOMPARE(order, QStringList());
        // The same window twice makes no engine call: a screen request afterwards shows that the first has run.
        const bool sameWindow = chooseWindow && startType == int(Type::Window) && startValue == chosen;
        if (sameWindow) {
            // The single report expected below belongs to this request for screen 3, so the
            // repeated window must not have added one of its own.
            core->setProperty("screenSharingIndex", 3);
            QTRY_COMPARE_WITH_TIMEOUT(reported.count(), 1, EventTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(core->getScreenIndex(), 3, EventTimeoutMs);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(reported.count(), 1, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(core->getScreenIndex() == screenIndex && core->getWindowId() == windowId,
                                 EventTimeoutMs);
        // Lets events that are already queued run, so that a surplus signal lands in the list
        // before the exact comparison.
        QTest::qWait(0);
        QCOMPARE(order, signalOrder);
        // Turns the descriptor into two plain numbers while still on the SDK thread, so the
        // engine's object is not read from the test's side.
        const auto engine = inSdkThread([core]() {
            auto descriptor = core->getModel()->getVideoSourceDescriptor();
            return std::make_pair(int(descriptor->getScreenSharingType()), qint64(descriptor->value()));
        });
        QCOMPARE(engine.first, chooseWindow ? int(Type::Window) : int(Type::Display));
        QCOMPARE(engine.second, chosen);
    }

    // A descriptor handed to a call is the source the engine's call holds; the call then offers a new copy.
    void handsTheChosenSourceToTheCall() {
        auto bob = VideoPeer::make("bob");
        bob->callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), true);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto call = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_COMPARE_WITH_TIMEOUT(call->getState(), ParlovoxEnums::CallState::IncomingReceived, EventTimeoutMs);
        emit call->lAccept(true);
        QTRY_COMPARE_WITH_TIMEOUT(call->getState(), ParlovoxEnums::CallState::StreamsRunning, EventTimeoutMs);

        // The test owns the handle it is given. It has to outlive the hand-over below, since the
        // property receives the bare pointer.
        std::unique_ptr<VideoSourceDescriptorGui> handle(call->getVideoSourceDescriptor());
        QSignalSpy replaced(call.get(), &CallCore::videoSourceDescriptorChanged);
        // The choice is made on the handle before it is given to the call; until then the call has
        // not been told of it.
        handle->getCore()->setProperty("screenSharingIndex", 0);
        call->setProperty("videoSourceDescriptor", QVariant::fromValue(handle.get()));
        QTRY_COMPARE_WITH_TIMEOUT(replaced.count(), 1, EventTimeoutMs);
        // The pair of -1 stands for a call without a source, so that case fails the comparison
        // instead of dereferencing null.
        const auto source = inSdkThread([call]() {
            auto held = call->getModel()->getMonitor()->getVideoSource();
            return held ? std::make_pair(int(held->getScreenSharingType()), qint64(held->value()))
                        : std::make_pair(-1, qint64(-1));
        });
        QCOMPARE(source.first, int(Type::Display));
        QCOMPARE(source.second, qint64(0));
        std::unique_ptr<VideoSourceDescriptorGui> fresh(call->getVideoSourceDescriptor());
        QVERIFY(fresh->getCore() != handle->getCore());
        QCOMPARE(fresh->getCore()->getScreenIndex(), 0);
        // Ends the call and waits for the list to empty, so the application does not shut down
        // with the call still running.
        emit call->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>(testpeers::Xvfb::Options{.windowManager = true});
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    // The platform plugin looks the display up when the application starts, so this comes before
    // run(). The display object lives until main returns, and so outlasts the application.
    display->exportEnvironment();
    inprocess::Options options;
    options.platform = "xcb";
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    return inprocess::run<ScreenSourcesTest>(argc, argv, options);
}

#include "tst_screensources.moc"
