/*
 * Finds sockets opened elsewhere in this process by walking /proc/self/fd and asking the kernel
 * about each descriptor. Both searches share that walk: UDP sockets are picked by local port, a
 * stream socket by its remote address. A stream match is kept as descriptor number plus inode, and
 * open() compares the inode again before it polls. The descriptors are only borrowed: nothing here
 * closes them.
 */
#include "sip/stack_sockets.hh"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace parlovox::sip {

namespace {

template <typename Function> void forEachDescriptor(Function function) {
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec == std::errc())
            function(fd);
    }
}

int socketType(int fd) {
    // 0 stands for anything that is no open socket and matches neither SOCK_DGRAM nor SOCK_STREAM.
    // The walk's own directory descriptor drops out this way.
    int type = 0;
    socklen_t length = sizeof type;
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 ? type : 0;
}

bool samePeer(const sockaddr_storage &seen, const sockaddr *peer) {
    if (seen.ss_family != peer->sa_family)
        return false;
    if (peer->sa_family == AF_INET) {
        const auto &a = reinterpret_cast<const sockaddr_in &>(seen);
        const auto *b = reinterpret_cast<const sockaddr_in *>(peer);
        // Ports and addresses are in network byte order on both sides, so they compare without
        // conversion.
        return a.sin_port == b->sin_port && a.sin_addr.s_addr == b->sin_addr.s_addr;
    }
    if (peer->sa_family == AF_INET6) {
        const auto &a = reinterpret_cast<const sockaddr_in6 &>(seen);
        const auto *b = reinterpret_cast<const sockaddr_in6 *>(peer);
        return a.sin6_port == b->sin6_port && std::memcmp(&a.sin6_addr, &b->sin6_addr, sizeof a.sin6_addr) == 0;
    }
    return false;
}

} // namespace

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

std::vector<int> datagramSocketsOn(int port) {
    std::vector<int> found;
    if (port <= 0)
        return found;
    forEachDescriptor([&](int fd) {
        if (socketType(fd) == SOCK_DGRAM && boundPort(fd) == port)
            found.push_back(fd);
    });
    return found;
}

std::optional<StreamConnection> StreamConnection::to(const sockaddr *peer, socklen_t length) {
    std::optional<StreamConnection> found;
    if (!peer || length < static_cast<socklen_t>(sizeof(sockaddr_in)))
        return found;
    forEachDescriptor([&](int fd) {
        sockaddr_storage seen{};
        socklen_t seenLength = sizeof seen;
        struct stat status {};
        // Testing found first lets the first match win and spares later descriptors the system
        // calls. getpeername fails for listening and unconnected sockets, which leaves them out.
        if (found || socketType(fd) != SOCK_STREAM ||
            ::getpeername(fd, reinterpret_cast<sockaddr *>(&seen), &seenLength) != 0 || !samePeer(seen, peer) ||
            ::fstat(fd, &status) != 0)
            return;
        found = StreamConnection(fd, status.st_ino);
    });
    return found;
}

bool StreamConnection::open() const {
    // The descriptor may have been closed and its number given to another socket meanwhile.
    struct stat status {};
    if (::fstat(mFd, &status) != 0 || status.st_ino != mInode)
        return false;
    pollfd ended{mFd, POLLRDHUP, 0};
    // With a zero timeout poll returns at once, and 0 means that nothing has ended. POLLHUP and
    // POLLERR are reported even when not asked for, so they count as ended too.
    return ::poll(&ended, 1, 0) == 0;
}

} // namespace parlovox::sip
