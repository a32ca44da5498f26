#include "sip/stack_sockets.hh"

#include <charconv>
#include <filesystem>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>

namespace parlovox::sip {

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
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc())
            continue;
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_DGRAM && boundPort(fd) == port)
            found.push_back(fd);
    }
    return found;
}

} // namespace parlovox::sip
