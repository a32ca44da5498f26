#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sip/stack.hh"
#include "support/own_network.hh"

namespace {

using parlovox::sip::Stack;
using parlovox::sip::StackSettings;
using parlovox::test::bringUpLoopback;

constexpr int Skipped = parlovox::test::NoOwnNetwork;
// The network of the child holds only these two ports to choose from.
constexpr int LowPort = 40000;
constexpr int HighPort = 40001;

struct PortChoice {
    const char *name;
    // Ports a TCP socket holds before the stack picks one for UDP and TCP.
    std::vector<int> heldForTcp;
    // The port the stack must name; 0: no stack, since none is free.
    int expected;
};

int holdTcp(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0)
        return -1;
    return fd;
}

// Runs in a child with a network of its own, where the kernel hands out only LowPort and HighPort.
int chooseInOwnNetwork(const PortChoice &choice) {
    if (::unshare(CLONE_NEWNET) != 0)
        return Skipped;
    const char *range = "/proc/sys/net/ipv4/ip_local_port_range";
    std::ofstream(range) << LowPort << " " << HighPort;
    int low = 0, high = 0;
    std::ifstream(range) >> low >> high;
    if (low != LowPort || high != HighPort || !bringUpLoopback())
        return Skipped;
    for (int port : choice.heldForTcp)
        if (holdTcp(port) < 0) {
            std::fprintf(stderr, "cannot hold TCP port %d\n", port);
            return 1;
        }
    StackSettings settings;
    settings.bindAddress = "127.0.0.1";
    settings.tlsPort = -1;
    // The kernel picks either port at random: enough rounds that it offers the held one first in some.
    for (int round = 0; round < 8; ++round) {
        std::string error;
        const auto stack = Stack::create(settings, error);
        const int named = stack ? stack->sipPort() : 0;
        if (named != choice.expected) {
            std::fprintf(stderr, "round %d: the stack names port %d, not %d (%s)\n", round, named, choice.expected,
                         error.c_str());
            return 1;
        }
    }
    return 0;
}

class StackPortChoice : public ::testing::TestWithParam<PortChoice> {};

// A port the kernel offers for UDP whose TCP twin is taken is passed over for another one, and a stack that finds
// none fails to start rather than run on a port it cannot name.
TEST_P(StackPortChoice, namesThePortItListensOn) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Bounded: a child that hangs is killed, and the test fails.
        ::alarm(60);
        ::_exit(chooseInOwnNetwork(GetParam()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == Skipped)
        GTEST_SKIP() << "no network namespace of its own can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StackPortChoice,
                         ::testing::Values(PortChoice{"twinTakenForTcp", {LowPort}, HighPort},
                                           PortChoice{"noneFree", {LowPort, HighPort}, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
