#include "sip/inbound_connections.hh"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include <dirent.h>

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logging/log.hh"
#include "sip/log_domain.hh"
#include "sip/stack_sockets.hh"

namespace parlovox::sip {

namespace {

constexpr auto Interval = std::chrono::milliseconds(200);
constexpr auto BusyInterval = std::chrono::milliseconds(1000);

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
    return boundPort(fd);
}

} // namespace

InboundConnections::InboundConnections(std::vector<int> ports, std::size_t limit,
                                       std::chrono::milliseconds requestTimeout)
    : mPorts(std::move(ports)), mLimit(limit), mRequestTimeout(requestTimeout) {
    std::erase(mPorts, 0);
}

bool InboundConnections::tooSlow(int fd, Held &held, Clock::time_point now) const {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return false;
    if (info.tcpi_bytes_acked != held.acknowledged) {
        held.acknowledged = info.tcpi_bytes_acked;
        held.unansweredSince.reset();
    } else if (info.tcpi_bytes_received != held.received) {
        // After a pause longer than the time-out, what comes is a new request (the stack dropped any half-sent one).
        if (!held.unansweredSince || now - held.lastReceived > mRequestTimeout)
            held.unansweredSince = now;
        held.lastReceived = now;
    }
    held.received = info.tcpi_bytes_received;
    if (!held.unansweredSince)
        return false;
    // Nothing ever went back on this connection: what came is the start of its first request, however little (the
    // stack's own time-out waits for more than a request line), and the limit runs from its first byte. Later, bytes
    // left unanswered may be a whole ACK or answer, and only a request still coming is cut.
    if (info.tcpi_bytes_acked == 0)
        return now - *held.unansweredSince > mRequestTimeout;
    return held.lastReceived - *held.unansweredSince > mRequestTimeout;
}

void InboundConnections::enforce(Clock::time_point now, bool busy) {
    if (mPorts.empty() || now - mLastLook < (busy ? BusyInterval : Interval))
        return;
    mLastLook = now;
    // Our own connections to a server leave from other ports: only what peers opened to ours is counted.
    std::vector<std::pair<Clock::time_point, int>> held;
    std::map<unsigned long, Held> seen;
    // One listing of the descriptor table and an fstat per descriptor: reading each descriptor's link instead walks
    // a path per descriptor, which took milliseconds in a process holding a few hundred, at every look.
    DIR *table = ::opendir("/proc/self/fd");
    if (!table)
        return;
    const int tableFd = ::dirfd(table);
    while (const dirent *entry = ::readdir(table)) {
        const std::string_view name(entry->d_name);
        int fd = -1;
        struct stat status {};
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc() || fd == tableFd ||
            ::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode))
            continue;
        const unsigned long inode = status.st_ino;
        if (std::find(mPorts.begin(), mPorts.end(), acceptedPort(fd)) == mPorts.end())
            continue;
        const auto known = mHeld.find(inode);
        Held connection;
        if (known != mHeld.end())
            connection = known->second;
        else
            connection.since = now;
        if (tooSlow(fd, connection, now)) {
            log(LogLevel::Message, LogDomain,
                "a peer took more than " + std::to_string(mRequestTimeout.count()) +
                    " ms to send a request: its connection is closed");
            ::shutdown(fd, SHUT_RDWR);
            continue;
        }
        held.emplace_back(connection.since, fd);
        seen.emplace(inode, connection);
    }
    ::closedir(table);
    mHeld = std::move(seen);
    if (held.size() <= mLimit)
        return;
    std::sort(held.begin(), held.end());
    for (std::size_t i = 0; i < held.size() - mLimit; ++i)
        ::shutdown(held[i].second, SHUT_RDWR);
}

} // namespace parlovox::sip
