#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_log.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "call/call_test_support.hh"
#include "core/core_test_support.hh"
#include "support/sip_socket.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// The pace at which the program drives its core.
constexpr auto Pace = 20ms;
constexpr int MessagesPerSecond = 1000;

// While a MESSAGE flood from ever new senders fills the core's UDP socket, the answers and ACKs of a call share the
// socket with it: the call must still connect and end as the peer ended it.
TEST(CallUnderFlood, callHungUpByThePeerIsLoggedSuccess) {
    TempFolder folder;
    const int sipPort = testpeers::freePort();
    auto core = makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) +
                                     "\nsip_tls_port=-1\n[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: "
                                     "null\n[chat]\nincoming_messages_burst=20\n");
    ASSERT_TRUE(core);
    ASSERT_EQ(core->start(), 0);
    ASSERT_TRUE(addUnregisteredAlice(*core));

    auto options = callPeerOptions("hangs_up.xml");
    testpeers::Sipp peer(options);
    ASSERT_TRUE(peer.waitListening(20s));

    SipSocket flooder;
    ASSERT_TRUE(flooder.valid());
    int sent = 0;
    int answered = 0;
    auto collect = [&] {
        for (const auto &answer : flooder.receive())
            answered += statusOf(answer) >= 200 ? 1 : 0;
    };
    // The rate holds however long an iteration takes: what is due since the flood began goes out.
    const auto floodStart = std::chrono::steady_clock::now();
    auto flood = [&] {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - floodStart);
        const auto due = MessagesPerSecond * (elapsed.count() + Pace.count()) / 1000;
        for (; sent < due; ++sent) {
            SipRequest message;
            message.method = "MESSAGE";
            message.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
            message.from = "sip:flood" + std::to_string(sent) + "@127.0.0.1";
            message.to = "sip:alice@127.0.0.1";
            message.callId = "flood-" + std::to_string(sent);
            message.contentType = "text/plain";
            message.body = "flood";
            flooder.send(message.text(flooder.port()), sipPort);
        }
        collect();
    };

    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (call->getState() != Call::State::Released && std::chrono::steady_clock::now() < deadline) {
        flood();
        core->iterate();
        std::this_thread::sleep_for(Pace);
    }
    // Datagrams the core did not read in time were dropped by the socket, whatever they carried, ACKs and BYEs as
    // well; how much of a flood the core answers depends on the machine's load and is measured by the flood
    // benchmark. Here the call must come through it.
    iterateUntil(
        core,
        [&] {
            collect();
            return answered == sent;
        },
        2s);
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    EXPECT_GT(sent, 200);
    ASSERT_EQ(call->getState(), Call::State::Released);
    EXPECT_EQ(call->getCallLog()->getStatus(), Call::Status::Success);
    core->stop();
}

} // namespace
} // namespace parlovox::test
