#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace parlovox::core {

// Work that engine threads hand to the thread driving the core. post() is thread-safe; drain() runs on the
// driving thread and runs what was posted before it started, in order.
class EventQueue {
public:
    using Task = std::function<void()>;

    EventQueue();
    ~EventQueue();
    EventQueue(const EventQueue &) = delete;
    EventQueue &operator=(const EventQueue &) = delete;

    void post(Task task);
    // Returns the number of tasks run.
    int drain();
    void clear();
    bool empty() const;
    // Readable from a post() until the next drain(), so the driving thread can sleep while nothing is posted.
    int descriptor() const { return mSignal; }

private:
    mutable std::mutex mMutex;
    std::deque<Task> mTasks;
    int mSignal = -1;
};

} // namespace parlovox::core
