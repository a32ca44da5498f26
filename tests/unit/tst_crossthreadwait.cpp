#include "CrossThreadWait.hpp"

#include <QObject>
#include <QTest>
#include <QThread>
#include <QTimer>

// A wait of the interface on another thread: the work runs there while the interface keeps serving its events,
// and nothing waits on a thread that does not run.
class CrossThreadWaitTest : public QObject {
    Q_OBJECT

private slots:
    void runsInTheTargetThreadWhileServingOwnEvents() {
        QThread worker;
        worker.start();
        QObject target;
        target.moveToThread(&worker);
        bool served = false;
        QTimer::singleShot(0, this, [&served]() { served = true; });
        QThread *ranIn = nullptr;
        QVERIFY(CrossThread::runAndWait(&target, [&]() {
            // Long enough for the caller's own timer to come due while it waits.
            QThread::msleep(50);
            ranIn = QThread::currentThread();
        }));
        QCOMPARE(ranIn, &worker);
        QVERIFY(served);
        worker.quit();
        QVERIFY(worker.wait(5000));
    }

    void runsAtOnceInTheCallersOwnThread() {
        QObject target;
        QThread *ranIn = nullptr;
        QVERIFY(CrossThread::runAndWait(&target, [&]() { ranIn = QThread::currentThread(); }));
        QCOMPARE(ranIn, QThread::currentThread());
    }

    void neverWaitsOnAThreadThatDoesNotRun() {
        QThread stopped;
        QObject target;
        target.moveToThread(&stopped);
        bool ran = false;
        QVERIFY(!CrossThread::runAndWait(&target, [&ran]() { ran = true; }));
        QVERIFY(!CrossThread::runAndWait(nullptr, [&ran]() { ran = true; }));
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(CrossThreadWaitTest)
#include "tst_crossthreadwait.moc"
