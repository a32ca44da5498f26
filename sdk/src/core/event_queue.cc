#include "core/event_queue.hh"

namespace parlovox::core {

void EventQueue::post(Task task) {
    std::lock_guard lock(mMutex);
    mTasks.push_back(std::move(task));
}

int EventQueue::drain() {
    std::deque<Task> tasks;
    {
        std::lock_guard lock(mMutex);
        tasks.swap(mTasks);
    }
    int count = 0;
    for (auto &task : tasks) {
        task();
        ++count;
    }
    return count;
}

void EventQueue::clear() {
    std::lock_guard lock(mMutex);
    mTasks.clear();
}

} // namespace parlovox::core
