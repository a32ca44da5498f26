/*
 * Checks the engine over IPv6 loopback. One test registers two parties at a registrar on ::1, lets
 * them talk and looks for the caller's tone in what the callee recorded; the other starts a core
 * with the switch off, then on, and probes whether its port is held on ::1. The probe tries to
 * bind the port itself, so the core must still be running when it is asked.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <parlovox/call_params.hh>
#include <parlovox/payload_type.hh>

#include "call/call_party.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// Whether something already holds UDP port on [::1].
bool takenOnIpv6Loopback(int port) {
    const int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Keeps the probe to IPv6, so that a socket on the IPv4 side of the same port does not make it
    // look taken.
    const int only = 1;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    sockaddr_in6 where{};
    where.sin6_family = AF_INET6;
    where.sin6_addr = in6addr_loopback;
    where.sin6_port = htons(static_cast<uint16_t>(port));
    // The bind itself is the question: it fails while another socket holds the port, and when it
    // succeeds the close below gives the port back.
    const bool taken = ::bind(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0;
    ::close(fd);
    return taken;
}

// With IPv6 on, the engine registers at a registrar on ::1 and a call there carries its sound over IPv6.
TEST(Ipv6CallTest, registersAndCallsOverIpv6Loopback) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    options.ipv6 = true;
    testpeers::Kamailio kamailio(options);
    const std::string settings = "[sip]\nuse_ipv6=1\nbind_address=::1\nsip_tls_port=-1\n";
    const std::string server = kamailio.ipv6ProxyUri(testpeers::Transport::Udp);
    // Alice is given 1000 and bob 0, so a tone of 1000 Hz in bob's recording can only have come
    // across the call.
    CallParty alice(kamailio, "alice", "alice-secret-1", 1000, settings, server);
    CallParty bob(kamailio, "bob", "bob-secret-2", 0, settings, server);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();
    ASSERT_TRUE(alice.account->getContactAddress());
    EXPECT_EQ(alice.account->getContactAddress()->getDomain(), "::1");

    std::shared_ptr<Call> call, incoming;
    ASSERT_NO_FATAL_FAILURE(callAndAnswer(kamailio, alice, bob, call, incoming));
    // The condition never holds, so this simply drives both cores for two seconds and its false
    // result is ignored.
    driveAll(
        {&alice, &bob}, [] { return false; }, 2s);
    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::Released && incoming->getState() == State::Released;
    }));
    bob.core->stop();

    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(bob.output, rate, channels, heard));
    ASSERT_GT(heard.size(), static_cast<size_t>(rate));
    // The last rate samples, one second of a mono recording: at 8000 Hz and 15000 samples they
    // start at sample 7000. The size check above keeps the pointer inside the buffer.
    const int16_t *tail = heard.data() + heard.size() - static_cast<size_t>(rate);
    EXPECT_GT(goertzelPower(tail, static_cast<size_t>(rate), 1000, rate), 0.01);
}

// The switch decides whether listening on every address takes in IPv6.
TEST(Ipv6CallTest, listensOnIpv6OnlyWhenSwitchedOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        TempFolder folder;
        const int port = testpeers::freePort();
        auto core = makeCore(folder, "bind_address=*\nsip_tls_port=-1\nsip_udp_port=" + std::to_string(port) +
                                         "\nuse_ipv6=" + std::to_string(on) + "\n");
        ASSERT_EQ(core->start(), 0);
        EXPECT_EQ(core->ipv6Enabled(), on);
        EXPECT_EQ(takenOnIpv6Loopback(port), on);
        core->stop();
    }
}

} // namespace
} // namespace parlovox::test
