/*
 * Checks the guards that tell whether code runs in the SDK thread or the main thread, both before
 * and after the application exists. main() sets the order: it calls the guards first and stores
 * their results in globals, then builds App, runs the tests, cleans the application and confirms
 * that no SDK thread stays registered.
 */
#include "App.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"

#include <QSignalSpy>
#include <QTest>

namespace {
// Captured before any application object exists.
bool gSdkGuardBeforeApp = false;
bool gMainGuardBeforeApplication = false;
int gMessagesBeforeApp = 0;

void countMessages(QtMsgType, const QMessageLogContext &, const QString &) {
    ++gMessagesBeforeApp;
}

} // namespace

class ThreadTest : public QObject {
    Q_OBJECT

private slots:
    void guardsPassSilentlyBeforeTheApplicationExists() {
        QVERIFY(gSdkGuardBeforeApp);
        QVERIFY(gMainGuardBeforeApplication);
        QCOMPARE(gMessagesBeforeApp, 0);
    }

    void theApplicationRegistersItsSdkThread() { QCOMPARE(Thread::getParlovoxThread(), App::getParlovoxThread()); }

    void contextObjectLivesInTheSdkThread() {
        auto thread = App::getParlovoxThread();
        QVERIFY(thread && thread->isRunning());
        QVERIFY(thread->getContextObject());
        QCOMPARE(thread->getContextObject()->thread(), thread);
        QVERIFY(thread != QThread::currentThread());
    }

    void sdkGuardLogsOnceFromTheGuiThreadAndLetsTheCallerGoOn() {
        // The message must really appear: QTest fails the test when an ignored message never
        // comes.
        QTest::ignoreMessage(QtCriticalMsg, "[Thread] Not processing in Parlovox thread from [Test]: gui");
        QVERIFY(!Thread::mustBeInParlovoxThread("[Test]: gui"));
        QVERIFY(!Thread::isInParlovoxThread());
    }

    void mainGuardLogsFromTheSdkThread() {
        QTest::ignoreMessage(QtCriticalMsg, "[Thread] Not processing in Main thread from [Test]: sdk");
        // The guard runs inside the SDK thread and its answer comes back to this thread, where it
        // is checked.
        QVERIFY(!inSdkThread([]() { return Thread::mustBeInMainThread("[Test]: sdk"); }));
        QVERIFY(Thread::mustBeInMainThread("[Test]: gui"));
    }

    void sdkGuardPassesInTheSdkThread() {
        QVERIFY(inSdkThread([]() { return Thread::mustBeInParlovoxThread("[Test]: sdk"); }));
        QVERIFY(inSdkThread([]() { return Thread::isInParlovoxThread(); }));
    }

    void positiveExitCodeReentersTheEventLoop() {
        auto thread = App::getParlovoxThread();
        // exit(1) makes the running exec() return 1, which would end a thread whose run() returned
        // at that point.
        thread->exit(1);
        // Work posted afterwards still runs: the loop was entered again.
        QVERIFY(inSdkThread([]() { return true; }));
        QVERIFY(thread->isRunning());
    }
};

int main(int argc, char *argv[]) {
    qInstallMessageHandler(countMessages);
    gSdkGuardBeforeApp = Thread::mustBeInParlovoxThread("[Test]: before");
    gMainGuardBeforeApplication = Thread::mustBeInMainThread("[Test]: before");
    // Back to the default handler, so that later messages do not raise the count.
    qInstallMessageHandler(nullptr);

    // The application gets only the program name; the full arguments, such as test names, go to
    // qExec() alone.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    ThreadTest test;
    const int result = QTest::qExec(&test, argc, argv);
    app.clean();
    // Once stopped, the thread is no longer the one the checks compare with.
    if (Thread::getParlovoxThread()) {
        qCritical("The stopped SDK thread is still registered");
        return 1;
    }
    return result;
}

#include "tst_thread.moc"
