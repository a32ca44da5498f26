#include "sip/datagram_backlog.hh"

#include <charconv>
#include <filesystem>
#include <string>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace parlovox::sip {

namespace {

int boundPort(int fd) {
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    if (local.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(local).sin_port);
    if (local.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(local).sin6_port);
    return 0;
}

} // namespace

DatagramBacklog::DatagramBacklog(int port) {
    if (port <= 0)
        return;
    // The stack keeps its sockets to itself: it is found among the process's descriptors by type and port.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc())
            continue;
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_DGRAM && boundPort(fd) == port) {
            mFd = fd;
            return;
        }
    }
}

bool DatagramBacklog::pending() const {
    if (mFd < 0)
        return false;
    pollfd waiting{mFd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0;
}

} // namespace parlovox::sip
