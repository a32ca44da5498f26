/*
 * Rings an in-process SIP engine with sipp peers over loopback, sends Ctrl+Shift+A and
 * Ctrl+Shift+D to two windows, and checks the calls, the call log and the logged lines that
 * result. Keys are sent and results are polled in the test's own thread, while engine data is
 * fetched through inSdkThread. main picks the SIP port before the core is made, and caller() aims
 * every peer at that port. The windows, the shortcuts instance and the captured lines are shared
 * by the cases, and the last case destroys the main window, so the order of the cases matters.
 */
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/KeyboardShortcuts.hpp"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <memory>

#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/core.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

using State = parlovox::Call::State;
using Status = parlovox::Call::Status;

namespace {
constexpr int EventTimeoutMs = 20000;
// Zero until options.beforeCore in main has run; caller() builds its target from it, so a peer
// made earlier would call port 0.
int gSipPort = 0;

// The uses here all sit inside lambdas given to inSdkThread; keep new ones there too, so that the
// engine is touched from that thread alone.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

// The states of the engine's calls, in its order.
QList<State> callStates() {
    return inSdkThread([]() {
        // Copied out as plain enum values, so that no call pointer leaves the lambda.
        QList<State> states;
        for (const auto &call : engine()->getCalls())
            states.append(call->getState());
        return states;
    });
}

// How the engine logged the newest call.
Status lastCallStatus() {
    return inSdkThread([]() {
        const auto logs = engine()->getCallLogs();
        // The cases expect Success or Declined, so a call that was not logged at all shows up as a
        // mismatch instead of reading front() of an empty list.
        return logs.empty() ? Status::Aborted : logs.front()->getStatus();
    });
}

// Once every earlier post to the SDK thread has run.
void settleSdkThread() {
    // The returned value itself means nothing: the caller has to wait for it, and it cannot come
    // back before the lambda has had its turn.
    inSdkThread([]() { return true; });
}

// Asks for a media port at each call, so that two peers can be alive together, as
// eachPressReachesTheNextRingingCall needs.
testpeers::Sipp::Options caller(const char *scenario) {
    testpeers::Sipp::Options options;
    options.scenario = scenario;
    options.target = "127.0.0.1:" + std::to_string(gSipPort);
    options.service = "alice";
    // The same span as EventTimeoutMs but written separately; change both together.
    options.timeout = std::chrono::seconds(20);
    options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
    return options;
}

// Guarded by gLogMutex, because Qt runs a message handler in whichever thread logs.
QStringList gLogLines;
QMutex gLogMutex;
QtMessageHandler gPreviousHandler = nullptr;

void recordLog(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QLatin1String("with shortcut"))) {
        // The lock ends with this block, before the previous handler runs, so slow output there
        // holds up no reader.
        QMutexLocker lock(&gLogMutex);
        gLogLines.append(message);
    }
    // Null until qInstallMessageHandler has returned in initTestCase, and another thread may log
    // in between.
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}

QStringList logLines() {
    QMutexLocker lock(&gLogMutex);
    return gLogLines;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, so a new case that needs the main
// window has to come before theKeysEndWithTheMainWindow.
class ShortcutsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWindow> mMainWindow;
    std::unique_ptr<QWindow> mCallsWindow;

    bool activate(QWindow *window) {
        window->show();
        window->requestActivate();
        return QTest::qWaitForWindowActive(window, EventTimeoutMs);
    }

    // Any name other than "main" gives the calls window.
    QWindow *windowNamed(const QString &name) { return name == "main" ? mMainWindow.get() : mCallsWindow.get(); }

    static void press(QWindow *window, Qt::Key key) {
        QTest::keyClick(window, key, Qt::ControlModifier | Qt::ShiftModifier);
    }

private slots:
    void initTestCase() {
        // Installed before the shortcuts exist, so that none of their lines is missed.
        gPreviousHandler = qInstallMessageHandler(recordLog);
        mMainWindow = std::make_unique<QWindow>();
        mMainWindow->resize(200, 200);
        mCallsWindow = std::make_unique<QWindow>();
        mCallsWindow->resize(200, 200);
        // This first call ties the instance to the main window; aLaterWindowKeepsTheFirstInstance
        // checks that a later window does not change that.
        QVERIFY(KeyboardShortcuts::getInstance(mMainWindow.get()));
        QVERIFY(activate(mMainWindow.get()));
    }

    void cleanupTestCase() { qInstallMessageHandler(gPreviousHandler); }

    void init() {
        QTRY_VERIFY_WITH_TIMEOUT(callStates().isEmpty(), EventTimeoutMs);
        // Cleared after the wait, so lines logged while the previous case's call was still ending
        // are dropped as well.
        QMutexLocker lock(&gLogMutex);
        gLogLines.clear();
    }

    void withoutARingingCallTheKeysDoNothing() {
        QVERIFY(activate(mMainWindow.get()));
        press(mMainWindow.get(), Qt::Key_A);
        press(mMainWindow.get(), Qt::Key_D);
        // Work the keys had posted to the SDK thread has run after this; without it the two checks
        // below could pass simply by being early.
        settleSdkThread();
        QVERIFY(callStates().isEmpty());
        QCOMPARE(logLines(), QStringList());
    }

    void theKeysAnswerOrDeclineTheRingingCallFromAnyWindow_data() {
        QTest::addColumn<QString>("window");
        // Key and status travel through the table as int; the case casts the key back and compares
        // the status as int.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logged");
        QTest::newRow("accept, main window") << "main" << int(Qt::Key_A) << "direct-answered.xml"
                                             << int(Status::Success) << "Accept call with shortcut :";
        QTest::newRow("decline, main window") << "main" << int(Qt::Key_D) << "direct-declined.xml"
                                              << int(Status::Declined) << "Decline call with shortcut :";
        QTest::newRow("accept, calls window") << "calls" << int(Qt::Key_A) << "direct-answered.xml"
                                              << int(Status::Success) << "Accept call with shortcut :";
        QTest::newRow("decline, calls window") << "calls" << int(Qt::Key_D) << "direct-declined.xml"
                                               << int(Status::Declined) << "Decline call with shortcut :";
    }

    void theKeysAnswerOrDeclineTheRingingCallFromAnyWindow() {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(QString, scenario);
        QFETCH(int, status);
        QFETCH(QString, logged);
        QWindow *focused = windowNamed(window);
        QVERIFY(activate(focused));
        testpeers::Sipp peer(caller(qPrintable(scenario)));
        // The press has to wait for the ringing state, as keys without a ringing call do nothing.
        QTRY_COMPARE_WITH_TIMEOUT(callStates(), QList<State>{State::IncomingReceived}, EventTimeoutMs);

        press(focused, Qt::Key(key));
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(callStates().isEmpty(), EventTimeoutMs);
        QCOMPARE(int(lastCallStatus()), status);
        QCOMPARE(logLines().size(), 1);
        QVERIFY2(logLines().first().contains(logged + " sip:caller@127.0.0.1"), qPrintable(logLines().first()));
    }

    void eachPressReachesTheNextRingingCall() {
        QVERIFY(activate(mMainWindow.get()));
        testpeers::Sipp first(caller("direct-declined.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(callStates(), QList<State>{State::IncomingReceived}, EventTimeoutMs);
        testpeers::Sipp second(caller("direct-answered.xml"));
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QTRY_COMPARE_WITH_TIMEOUT(callStates(), (QList<State>{State::IncomingReceived, State::IncomingReceived}),
                                  EventTimeoutMs);

        press(mMainWindow.get(), Qt::Key_D);
        const auto declined = first.wait();
        QVERIFY2(declined.success, declined.describe().c_str());
        // One ringing call must be left before the next press, so that the accept key can only
        // mean the second caller.
        QTRY_COMPARE_WITH_TIMEOUT(callStates(), QList<State>{State::IncomingReceived}, EventTimeoutMs);

        press(mMainWindow.get(), Qt::Key_A);
        const auto answered = second.wait();
        QVERIFY2(answered.success, answered.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(callStates().isEmpty(), EventTimeoutMs);
        QCOMPARE(int(lastCallStatus()), int(Status::Success));
    }

    void aLaterWindowKeepsTheFirstInstance() {
        auto instance = KeyboardShortcuts::getInstance(mMainWindow.get());
        QCOMPARE(KeyboardShortcuts::getInstance(mCallsWindow.get()), instance);
        QCOMPARE(instance->getWindow(), mMainWindow.get());
    }

    // Last: the keys go with the main window.
    void theKeysEndWithTheMainWindow() {
        QVERIFY(activate(mCallsWindow.get()));
        mMainWindow.reset();
        testpeers::Sipp peer(caller("direct-declined.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(callStates(), QList<State>{State::IncomingReceived}, EventTimeoutMs);
        press(mCallsWindow.get(), Qt::Key_D);
        settleSdkThread();
        // The call still rings, so the key had no effect once the main window was gone.
        QCOMPARE(callStates(), QList<State>{State::IncomingReceived});
        QCOMPARE(logLines(), QStringList());
        // Declined through the engine instead, so that the peer's scenario can finish and no call
        // is left over.
        inSdkThread([]() { return engine()->getCalls().front()->decline(parlovox::Reason::Declined); });
        QVERIFY(peer.wait().success);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The engine listens on a port of its own for the callers, and plays and records nothing.
    options.beforeCore = [](const QTemporaryDir &) {
        // The port has to be known before the core's configuration is written, and the same number
        // is kept for caller().
        gSipPort = testpeers::freePort();
        return inprocess::writeDirectPeerConfig(gSipPort);
    };
    return inprocess::run<ShortcutsTest>(argc, argv, options);
}

#include "tst_shortcuts.moc"
