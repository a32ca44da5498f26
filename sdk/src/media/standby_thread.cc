/*
 * Runs jobs on a thread started in the constructor: run hands a job over under mMutex, serve
 * executes it unlocked, and mBusy lets finish wait for its return.
 */
#include "media/standby_thread.hh"

namespace parlovox::media {

StandbyThread::StandbyThread() : mThread([this] { serve(); }) {}

StandbyThread::~StandbyThread() {
    {
        std::lock_guard lock(mMutex);
        mQuit = true;
    }
    mChanged.notify_all();
    mThread.join();
}

void StandbyThread::run(std::function<void()> job) {
    {
        std::lock_guard lock(mMutex);
        mJob = std::move(job);
        mBusy = true;
    }
    mChanged.notify_all();
}

void StandbyThread::finish() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return !mBusy; });
}

void StandbyThread::serve() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mJob || mQuit; });
        // Only an empty mJob ends the loop, so a job handed over just before destruction still
        // runs.
        if (!mJob)
            return;
        auto job = std::move(mJob);
        mJob = nullptr;
        lock.unlock();
        job();
        lock.lock();
        mBusy = false;
        mChanged.notify_all();
    }
}

} // namespace parlovox::media
