#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "call/call_test_support.hh"
#include "core/core_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// A codec switched off in the core's list is left out of the offer, and stays out for the next core.
TEST(CodecOfferTest, aCodecSwitchedOffIsNotOffered) {
    TempFolder folder;
    const int sipPort = testpeers::freePort();
    const std::string config = "sip_udp_port=" + std::to_string(sipPort) +
                               "\nsip_tls_port=-1\n[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n";
    {
        auto first = makeCore(folder, config);
        for (const auto &type : first->getAudioPayloadTypes())
            if (type->getMimeType() == "PCMA")
                type->enable(false);
        first->getConfig()->sync();
    }
    auto core = makeCore(folder, config);
    ASSERT_TRUE(core);
    ASSERT_EQ(core->start(), 0);
    ASSERT_TRUE(addUnregisteredAlice(*core));

    auto options = callPeerOptions("offer_without_pcma.xml");
    options.keys["rtp_port"] = std::to_string(testpeers::freePort());
    testpeers::Sipp peer(options);
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return call->getState() == Call::State::StreamsRunning; }, 8s))
        << peer.wait().describe();
    call->terminate();
    ASSERT_TRUE(iterateUntil(
        core, [&] { return call->getState() == Call::State::Released; }, 8s));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    core->stop();
}

} // namespace
} // namespace parlovox::test
