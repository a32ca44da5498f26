#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace parlovox::media {

// A thread made ahead of the work it will do, which then runs one job at a time and waits in between: a stream
// that starts the moment a call is answered only wakes its threads, and the core's thread, which has just sent
// the ACK, is not held up making them while the peers it woke wait for its core. Methods are for one thread.
class StandbyThread {
public:
    StandbyThread();
    // Waits for the job in hand to return.
    ~StandbyThread();
    StandbyThread(const StandbyThread &) = delete;
    StandbyThread &operator=(const StandbyThread &) = delete;

    // The job given before must have returned (see finish).
    void run(std::function<void()> job);
    // Returns once the job given last has returned; at once when there is none.
    void finish();

private:
    void serve();

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::function<void()> mJob;
    bool mBusy = false;
    bool mQuit = false;
    std::thread mThread;
};

} // namespace parlovox::media
