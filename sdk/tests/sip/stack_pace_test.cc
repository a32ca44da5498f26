#include <gtest/gtest.h>

#include <testpeers/ports.hh>

#include "core/core_test_support.hh"
#include "support/sip_socket.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// The program iterates its core every 20 ms: requests that arrived in between must be read a batch at a time, or a
// socket buffer fills up and drops them under any flood. An iterate drains within a time budget, so a loaded machine
// may need a second one; one datagram an iterate would need sixty.
TEST(StackPace, requestsQueuedBetweenTwoIteratesAreAnsweredWithinAFewIterates) {
    TempFolder folder;
    const int sipPort = testpeers::freePort();
    auto core = makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n");
    ASSERT_TRUE(core);
    ASSERT_EQ(core->start(), 0);
    SipSocket peer;
    ASSERT_TRUE(peer.valid());
    constexpr int Queued = 60;
    constexpr int Iterates = 6;
    for (int i = 0; i < Queued; ++i) {
        SipRequest options;
        options.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
        options.from = "sip:bob@127.0.0.1:" + std::to_string(peer.port());
        options.to = "sip:alice@127.0.0.1";
        options.callId = "queued-" + std::to_string(i);
        ASSERT_TRUE(peer.send(options.text(peer.port()), sipPort));
    }
    int answered = 0;
    for (int iterate = 0; iterate < Iterates && answered < Queued; ++iterate) {
        core->iterate();
        // The answers went out during the iterate; they only need to cross loopback.
        const auto deadline = std::chrono::steady_clock::now() + 200ms;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto received = static_cast<int>(peer.receive().size());
            answered += received;
            if (received == 0 && answered > 0)
                break;
        }
    }
    EXPECT_EQ(answered, Queued);
    core->stop();
}

} // namespace
} // namespace parlovox::test
