#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace CrossThread {

// Runs work in the thread of target and returns once it has run there, while the calling thread keeps serving its
// own events; at once when the caller is already in that thread. The thread that runs work never waits on the
// caller, so the wait ends. Returns false, without running work, when target is null or its thread does not run.
template <typename Work> bool runAndWait(QObject *target, Work &&work) {
    if (!target)
        return false;
    QThread *thread = target->thread();
    if (thread == QThread::currentThread()) {
        work();
        return true;
    }
    if (!thread || !thread->isRunning())
        return false;
    struct State {
        std::atomic_bool done{false};
        // Set when the caller stops waiting: work refers to the caller's frame.
        std::atomic_bool abandoned{false};
    };
    auto state = std::make_shared<State>();
    QMetaObject::invokeMethod(
        target,
        [&work, state]() {
            if (state->abandoned.load())
                return;
            work();
            state->done.store(true);
        },
        Qt::AutoConnection);
    while (!state->done.load()) {
        if (!thread->isRunning()) {
            state->abandoned.store(true);
            return state->done.load();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::yieldCurrentThread();
    }
    return true;
}

} // namespace CrossThread
