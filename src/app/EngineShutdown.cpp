#include "EngineShutdown.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QApplication>
#include <QTimer>

EngineShutdown::EngineShutdown(Thread *parlovoxThread) : mParlovoxThread(parlovoxThread) {}

void EngineShutdown::requestCoreStop() const {
    auto model = CoreModel::getInstance();
    if (!model || !mParlovoxThread || !mParlovoxThread->isRunning())
        return;
    QMetaObject::invokeMethod(
        model.get(),
        [model]() {
            model->stopCore();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), []() { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void EngineShutdown::finish() {
    // Grace period: let deferred deletions and work posted by the SDK thread run.
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, QCoreApplication::instance(), []() { QCoreApplication::exit(0); });
    grace.start(500);
    QApplication::exec();
    if (mParlovoxThread) {
        mParlovoxThread->stopAndJoin();
        Thread::setParlovoxThread(nullptr);
        delete mParlovoxThread;
        mParlovoxThread = nullptr;
    }
    runLeftoverWork();
}

// A call that ends as the core stops (one ringing behind a notification, say) sends its last updates after the grace
// period. Left queued, they would be destroyed with the application while Qt holds its queue's lock, and what they
// release asks for deferred deletion on that queue again: the exit never returns. With the SDK thread gone nothing
// adds to them, and each round runs what the previous one freed.
void EngineShutdown::runLeftoverWork() {
    constexpr int Rounds = 8;
    for (int round = 0; round < Rounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
