#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace parlovox::core {

// One descriptor that turns readable when any descriptor it watches does, so that the thread driving a core can
// sleep until there is something to do. Watched descriptors belong to their owners, which poll them from
// Core::iterate; a one-shot watch instead runs its callback from dispatch(). Used on the core's thread only.
class WakeSet {
public:
    WakeSet();
    ~WakeSet();
    WakeSet(const WakeSet &) = delete;
    WakeSet &operator=(const WakeSet &) = delete;

    // -1 when the kernel refused an epoll descriptor.
    int descriptor() const { return mEpoll; }

    // events: EPOLLIN and/or EPOLLOUT. Watching a descriptor again replaces its events and any callback.
    void watch(int fd, std::uint32_t events);
    // onReady runs once, from a later dispatch(), after fd turned readable; destroyed unrun with the set.
    void watchOnce(int fd, std::function<void()> onReady);
    void forget(int fd);

    // Runs the callbacks of the one-shot watches that are ready now.
    void dispatch();

private:
    int mEpoll = -1;
    std::map<int, std::function<void()>> mOnce;
};

} // namespace parlovox::core
