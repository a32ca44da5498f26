#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <linux/rtnetlink.h>

#include "sip/stack.hh"
#include "support/own_network.hh"
#include "support/resolver_calls.hh"
#include "support/temp_folder.hh"

namespace {

using parlovox::sip::Stack;
using parlovox::sip::StackSettings;
using parlovox::test::changeLoopbackAddress;
using parlovox::test::runInOwnNetwork;
using parlovox::test::systemResolverCallsFor;

std::unique_ptr<Stack> makeStack(const std::string &bindAddress, const std::string &hostsFile, std::string &failure) {
    StackSettings settings;
    settings.bindAddress = bindAddress;
    settings.tlsPort = -1;
    settings.hostsFile = hostsFile;
    std::string error;
    auto stack = Stack::create(settings, error);
    if (!stack)
        failure = "no stack on " + bindAddress + ": " + error;
    return stack;
}

std::string expectAddress(const std::string &what, const std::string &found, const std::string &expected) {
    return found == expected ? std::string() : what + ": " + found + ", not " + expected;
}

// Our address towards a host is the one the route to it leaves from, and when the network changes under a
// running stack the next request names the new one.
TEST(LocalAddresses, followTheRouteWhenTheNetworkChanges) {
    const auto outcome = runInOwnNetwork([] {
        if (!changeLoopbackAddress(RTM_NEWADDR, "10.20.30.1", 24))
            return std::string("cannot add 10.20.30.1");
        std::string failure;
        const auto stack = makeStack("*", "", failure);
        if (!stack)
            return failure;
        failure = expectAddress("before", stack->localAddressFor("10.20.30.40"), "10.20.30.1");
        if (!failure.empty())
            return failure;
        if (!changeLoopbackAddress(RTM_DELADDR, "10.20.30.1", 24) ||
            !changeLoopbackAddress(RTM_NEWADDR, "10.20.30.2", 24))
            return std::string("cannot move to 10.20.30.2");
        // The kernel tells of the change before it acknowledges it: the very next look sees it.
        failure = expectAddress("after the move", stack->localAddressFor("10.20.30.40"), "10.20.30.2");
        if (!failure.empty())
            return failure;
        if (!changeLoopbackAddress(RTM_DELADDR, "10.20.30.2", 24))
            return std::string("cannot remove 10.20.30.2");
        // No route left to the host but the default one of loopback.
        return expectAddress("without a route", stack->localAddressFor("10.20.30.40"), "127.0.0.1");
    });
    if (!outcome.made)
        GTEST_SKIP() << "no network of its own can be made here";
    EXPECT_EQ(outcome.failure, "");
}

// A stack bound to one address is reached there only, whichever route a host is behind.
TEST(LocalAddresses, areTheBoundAddressWhenBound) {
    const auto outcome = runInOwnNetwork([] {
        if (!changeLoopbackAddress(RTM_NEWADDR, "10.20.30.1", 24))
            return std::string("cannot add 10.20.30.1");
        std::string failure;
        const auto stack = makeStack("10.20.30.1", "", failure);
        if (!stack)
            return failure;
        return expectAddress("towards 127.0.0.1", stack->localAddressFor("127.0.0.1"), "10.20.30.1");
    });
    if (!outcome.made)
        GTEST_SKIP() << "no network of its own can be made here";
    EXPECT_EQ(outcome.failure, "");
}

struct NamedHost {
    const char *name;
    const char *host;
    // The stack's hosts file; empty: none, so only the system knows the host.
    const char *hostsFile;
    // How often the system resolver is asked over three looks, with a change of the network between them.
    int systemResolverCalls;
};

class LocalAddressOfANamedHost : public ::testing::TestWithParam<NamedHost> {};

// A named host costs no wait once it was met: a name the stack's resolver holds is never put to the system's, and
// one only the system knows is put to it once, also across a change of the network.
TEST_P(LocalAddressOfANamedHost, asksTheSystemResolverAtMostOnce) {
    parlovox::test::TempFolder folder;
    const std::string hostsFile = *GetParam().hostsFile ? folder.file("hosts") : std::string();
    if (!hostsFile.empty())
        std::ofstream(hostsFile) << GetParam().hostsFile;
    const auto outcome = runInOwnNetwork([&] {
        std::string failure;
        const auto stack = makeStack("*", hostsFile, failure);
        if (!stack)
            return failure;
        const int before = systemResolverCallsFor(GetParam().host);
        for (int look = 0; look < 3 && failure.empty(); ++look) {
            failure =
                expectAddress("look " + std::to_string(look), stack->localAddressFor(GetParam().host), "127.0.0.1");
            if (look == 1 && !changeLoopbackAddress(RTM_NEWADDR, "10.20.30.1", 24))
                failure = "cannot add 10.20.30.1";
        }
        const int asked = systemResolverCallsFor(GetParam().host) - before;
        if (failure.empty() && asked != GetParam().systemResolverCalls)
            failure = "the system resolver was asked " + std::to_string(asked) + " times";
        return failure;
    });
    if (!outcome.made)
        GTEST_SKIP() << "no network of its own can be made here";
    EXPECT_EQ(outcome.failure, "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, LocalAddressOfANamedHost,
    ::testing::Values(NamedHost{"ofTheHostsFile", "pbx.quilbex7.test", "127.0.0.1 pbx.quilbex7.test\n", 0},
                      NamedHost{"ofTheHostsFileInOtherCase", "PBX.Quilbex7.test", "127.0.0.1 pbx.quilbex7.test\n", 0},
                      NamedHost{"knownToTheSystemOnly", "localhost", "", 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
