#include "core/wake_set.hh"

#include <cerrno>
#include <vector>

#include <sys/epoll.h>
#include <unistd.h>

namespace parlovox::core {

namespace {

// Adds fd, or changes its events when it is there already; a closed descriptor leaves an epoll set by itself,
// so a number may come back for another file and must then be added anew.
void control(int epoll, int fd, std::uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    if (::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event) != 0 && errno == ENOENT)
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
}

} // namespace

WakeSet::WakeSet() : mEpoll(::epoll_create1(EPOLL_CLOEXEC)) {}

WakeSet::~WakeSet() {
    if (mEpoll >= 0)
        ::close(mEpoll);
}

void WakeSet::watch(int fd, std::uint32_t events) {
    if (fd < 0 || mEpoll < 0)
        return;
    mOnce.erase(fd);
    control(mEpoll, fd, events);
}

void WakeSet::watchOnce(int fd, std::function<void()> onReady) {
    if (fd < 0 || mEpoll < 0)
        return;
    mOnce[fd] = std::move(onReady);
    control(mEpoll, fd, EPOLLIN);
}

void WakeSet::forget(int fd) {
    if (fd < 0 || mEpoll < 0)
        return;
    mOnce.erase(fd);
    ::epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, nullptr);
}

void WakeSet::dispatch() {
    if (mOnce.empty())
        return;
    std::vector<epoll_event> ready(mOnce.size() + 8);
    const int count = ::epoll_wait(mEpoll, ready.data(), static_cast<int>(ready.size()), 0);
    std::vector<std::function<void()>> due;
    for (int i = 0; i < count; ++i) {
        auto found = mOnce.find(ready[static_cast<std::size_t>(i)].data.fd);
        if (found == mOnce.end())
            continue;
        ::epoll_ctl(mEpoll, EPOLL_CTL_DEL, found->first, nullptr);
        due.push_back(std::move(found->second));
        mOnce.erase(found);
    }
    // Last: a callback may watch again, or forget.
    for (auto &onReady : due)
        onReady();
}

} // namespace parlovox::core
