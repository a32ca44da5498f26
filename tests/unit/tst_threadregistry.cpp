/*
 * Checks how the thread guards answer with no SDK thread registered, with the started one
 * registered and with a different one. One thread runs for all tests, and inThread() carries a
 * check into it and brings the result back.
 */
#include "Thread.hpp"

#include <QTest>

#include <functional>

// The thread checks need no application object: they follow whichever SDK thread is registered.
class ThreadRegistryTest : public QObject {
    Q_OBJECT

    Thread *mThread = nullptr;

    // Runs function in the started thread and returns what it returned there.
    bool inThread(const std::function<bool()> &function) {
        // The lambda writes through a reference to this local, which holds because the blocking
        // call waits for it; called from mThread itself, it would deadlock.
        bool result = false;
        QMetaObject::invokeMethod(
            mThread->getContextObject(), [&]() { result = function(); }, Qt::BlockingQueuedConnection);
        return result;
    }

private slots:
    void initTestCase() {
        mThread = new Thread(this);
        mThread->start();
        // start() does not wait for the new thread's code, so poll until the context object that
        // inThread() posts to exists.
        QTRY_VERIFY_WITH_TIMEOUT(mThread->getContextObject(), 5000);
    }

    // The registration is shared static state: without this reset the next test would start with
    // the previous test's thread.
    void cleanup() { Thread::setParlovoxThread(nullptr); }

    void cleanupTestCase() {
        mThread->stopAndJoin();
        delete mThread;
    }

    void withoutARegisteredThreadEveryPlacePasses() {
        QCOMPARE(Thread::getParlovoxThread(), nullptr);
        QVERIFY(Thread::mustBeInParlovoxThread("[Test]: gui"));
        // With none registered the guard passes, yet the plain question still answers no.
        QVERIFY(!Thread::isInParlovoxThread());
        QVERIFY(inThread([]() { return Thread::mustBeInParlovoxThread("[Test]: sdk"); }));
    }

    void theRegisteredThreadIsTheOnlySdkThread() {
        Thread::setParlovoxThread(mThread);
        QCOMPARE(Thread::getParlovoxThread(), mThread);
        QTest::ignoreMessage(QtCriticalMsg, "[Thread] Not processing in Parlovox thread from [Test]: gui");
        QVERIFY(!Thread::mustBeInParlovoxThread("[Test]: gui"));
        QVERIFY(inThread([]() { return Thread::mustBeInParlovoxThread("[Test]: sdk"); }));
        QVERIFY(inThread([]() { return Thread::isInParlovoxThread(); }));
    }

    void anotherThreadIsNotTheSdkThread() {
        Thread other(nullptr);
        Thread::setParlovoxThread(&other);
        QTest::ignoreMessage(QtCriticalMsg, "[Thread] Not processing in Parlovox thread from [Test]: sdk");
        QVERIFY(!inThread([]() { return Thread::mustBeInParlovoxThread("[Test]: sdk"); }));
    }
};

QTEST_GUILESS_MAIN(ThreadRegistryTest)
#include "tst_threadregistry.moc"
