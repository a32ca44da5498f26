#include "core/event_queue.hh"

#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

#include "logging/guard.hh"

namespace parlovox::core {

EventQueue::EventQueue() : mSignal(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

EventQueue::~EventQueue() {
    if (mSignal >= 0)
        ::close(mSignal);
}

void EventQueue::post(Task task) {
    {
        std::lock_guard lock(mMutex);
        mTasks.push_back(std::move(task));
    }
    if (mSignal >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(mSignal, &one, sizeof one);
    }
}

int EventQueue::drain() {
    // Read before taking the tasks: a post that comes after signals again and is seen at the next drain.
    if (mSignal >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(mSignal, &count, sizeof count);
    }
    std::deque<Task> tasks;
    {
        std::lock_guard lock(mMutex);
        tasks.swap(mTasks);
    }
    int count = 0;
    // One task that throws neither stops the others nor leaves the loop that drains them.
    for (auto &task : tasks) {
        runGuarded("core", "A queued task", task);
        ++count;
    }
    return count;
}

bool EventQueue::empty() const {
    std::lock_guard lock(mMutex);
    return mTasks.empty();
}

void EventQueue::clear() {
    std::lock_guard lock(mMutex);
    mTasks.clear();
}

} // namespace parlovox::core
