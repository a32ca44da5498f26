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

    void post(Task task);
    // Returns the number of tasks run.
    int drain();
    void clear();

private:
    std::mutex mMutex;
    std::deque<Task> mTasks;
};

} // namespace parlovox::core
