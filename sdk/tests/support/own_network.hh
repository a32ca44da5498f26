#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace parlovox::test {

// A child's exit status when no network of its own can be made here.
constexpr int NoOwnNetwork = 77;

inline bool bringUpLoopback() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::snprintf(request.ifr_name, sizeof request.ifr_name, "lo");
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0)
        ::close(fd);
    return up;
}

// Adds (RTM_NEWADDR) or removes (RTM_DELADDR) the IPv4 address/prefix on the loopback interface, as "ip addr" does;
// true once the kernel has acknowledged it.
inline bool changeLoopbackAddress(int change, const char *address, int prefix) {
    struct {
        nlmsghdr header;
        ifaddrmsg message;
        char attributes[64];
    } request{};
    request.header.nlmsg_type = static_cast<unsigned short>(change);
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | (change == RTM_NEWADDR ? NLM_F_CREATE | NLM_F_EXCL : 0);
    request.message.ifa_family = AF_INET;
    request.message.ifa_prefixlen = static_cast<unsigned char>(prefix);
    request.message.ifa_index = ::if_nametoindex("lo");
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
    in_addr value{};
    if (::inet_pton(AF_INET, address, &value) != 1)
        return false;
    for (const unsigned short type : {IFA_LOCAL, IFA_ADDRESS}) {
        auto *attribute =
            reinterpret_cast<rtattr *>(reinterpret_cast<char *>(&request) + NLMSG_ALIGN(request.header.nlmsg_len));
        attribute->rta_type = type;
        attribute->rta_len = RTA_LENGTH(sizeof value);
        std::memcpy(RTA_DATA(attribute), &value, sizeof value);
        request.header.nlmsg_len = NLMSG_ALIGN(request.header.nlmsg_len) + RTA_LENGTH(sizeof value);
    }
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    char answer[512];
    const bool sent =
        ::send(fd, &request, request.header.nlmsg_len, 0) == static_cast<ssize_t>(request.header.nlmsg_len);
    const auto size = sent ? ::recv(fd, answer, sizeof answer, 0) : -1;
    ::close(fd);
    const auto *reply = reinterpret_cast<const nlmsghdr *>(answer);
    return size >= static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr))) && reply->nlmsg_type == NLMSG_ERROR &&
           static_cast<const nlmsgerr *>(NLMSG_DATA(reply))->error == 0;
}

struct OwnNetworkOutcome {
    bool made = false;
    // What the body found wrong; empty when it passed.
    std::string failure;
};

// Runs body in a child with a network of its own, where only the loopback interface is up, so the body may change
// its addresses and routes. The child is killed after a minute.
inline OwnNetworkOutcome runInOwnNetwork(const std::function<std::string()> &body) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return {true, "no pipe to the child"};
    const pid_t child = ::fork();
    if (child < 0)
        return {true, "no child"};
    if (child == 0) {
        ::alarm(60);
        ::close(channel[0]);
        if (::unshare(CLONE_NEWNET) != 0 || !bringUpLoopback())
            ::_exit(NoOwnNetwork);
        const std::string failure = body();
        const bool written =
            ::write(channel[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
        ::_exit(failure.empty() && written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string said;
    char part[512];
    for (ssize_t size; (size = ::read(channel[0], part, sizeof part)) > 0;)
        said.append(part, static_cast<std::size_t>(size));
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return {true, "the child was lost"};
    if (!WIFEXITED(status))
        return {true, "the child ended by signal " + std::to_string(WTERMSIG(status))};
    if (WEXITSTATUS(status) == NoOwnNetwork)
        return {false, {}};
    if (WEXITSTATUS(status) != 0 && said.empty())
        said = "the child failed with " + std::to_string(WEXITSTATUS(status));
    return {true, said};
}

} // namespace parlovox::test
