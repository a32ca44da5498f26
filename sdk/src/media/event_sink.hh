#pragma once

#include <functional>

namespace parlovox::media {

// Where media threads hand events: the core runs the task on its own thread at the next iterate(). Media code never
// calls listeners directly from its threads.
class EventSink {
public:
    using Task = std::function<void()>;
    virtual ~EventSink() = default;
    // Thread-safe.
    virtual void post(Task task) = 0;
};

} // namespace parlovox::media
