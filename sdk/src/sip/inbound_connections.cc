#include "sip/inbound_connections.hh"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace parlovox::sip {

namespace {

constexpr auto Interval = std::chrono::milliseconds(200);

// The local port of an accepted stream socket, 0 for any other descriptor.
int acceptedPort(int fd) {
    int type = 0;
    int listening = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return 0;
    length = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || listening)
        return 0;
    sockaddr_storage local{};
    length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    if (local.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(local).sin_port);
    if (local.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(local).sin6_port);
    return 0;
}

} // namespace

InboundConnections::InboundConnections(std::vector<int> ports, std::size_t limit)
    : mPorts(std::move(ports)), mLimit(limit) {
    std::erase(mPorts, 0);
}

void InboundConnections::enforce(Clock::time_point now) {
    if (mPorts.empty() || now - mLastLook < Interval)
        return;
    mLastLook = now;
    // Our own connections to a server leave from other ports: only what peers opened to ours is counted.
    std::vector<std::pair<Clock::time_point, int>> held;
    std::map<unsigned long, Clock::time_point> seen;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string link = std::filesystem::read_symlink(entry.path(), error).string();
        if (error || link.rfind("socket:[", 0) != 0)
            continue;
        const std::string name = entry.path().filename().string();
        int fd = -1;
        unsigned long inode = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc() ||
            std::from_chars(link.data() + 8, link.data() + link.size(), inode).ec != std::errc())
            continue;
        if (std::find(mPorts.begin(), mPorts.end(), acceptedPort(fd)) == mPorts.end())
            continue;
        const auto known = mFirstSeen.find(inode);
        const auto since = known == mFirstSeen.end() ? now : known->second;
        seen.emplace(inode, since);
        held.emplace_back(since, fd);
    }
    mFirstSeen = std::move(seen);
    if (held.size() <= mLimit)
        return;
    std::sort(held.begin(), held.end());
    for (std::size_t i = 0; i < held.size() - mLimit; ++i)
        ::shutdown(held[i].second, SHUT_RDWR);
}

} // namespace parlovox::sip
