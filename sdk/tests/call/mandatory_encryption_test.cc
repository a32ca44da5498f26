/*
 * Runs a core against a scripted sipp peer to check which media encryption a call gets. The
 * fixture starts a core whose account does not register; the outgoing tests set the core up, start
 * sipp, call it and follow the call to Released. The peer follows a scenario file, so the verdict
 * has two halves: the call's state and parameters on our side, and sipp's own result. The last
 * test turns the roles round and lets sipp call the core.
 */
#include <optional>

#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "call/call_test_support.hh"
#include "call/sdes.hh"
#include "core/core_test_support.hh"
#include "media/srtp_session.hh"
#include "text/base64.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// A started core with an account that does not register: calls go straight to the sipp peer.
class MandatoryEncryptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept in a member because the core is configured with it and the incoming test later aims
        // sipp at it.
        sipPort = testpeers::freePort();
        core = makeCore(folder, directPeerLines(sipPort));
        ASSERT_TRUE(core);
        recorder = std::make_shared<CallEventRecorder>();
        // Added before the start, so that no event is missed.
        core->addListener(recorder);
        ASSERT_EQ(core->start(), 0);
        ASSERT_TRUE(addUnregisteredAlice(*core));
    }

    // gtest runs this even after a failed assertion in SetUp, so the core may be null or not
    // started.
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    // Starts from the shared peer options and adds what a scenario needs for its media: a free RTP
    // port and an SRTP key.
    testpeers::Sipp::Options sippOptions(const std::string &file) {
        auto options = callPeerOptions(file);
        options.keys["rtp_port"] = std::to_string(testpeers::freePort());
        // The length is what makes this key usable: AES_CM_128 takes a 16-byte key and a 14-byte
        // salt, 30 bytes or 40 base64 characters. The byte values do not matter.
        options.keys["srtp_key"] = text::base64Encode(std::vector<uint8_t>(media::SrtpKeyLength, 0x5a));
        return options;
    }

    // Iterates the core while it waits. The peer's own wait() is given no core to iterate, so the
    // tests bring the call to Released first and only then collect sipp's result.
    bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 8s) {
        return iterateUntil(core, condition, timeout);
    }

    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> recorder;
};

// One outgoing call: what the core is set to, what the call itself asks for, the scenario that
// judges the offer, and the encryption that must be in use once streams run.
struct EncryptionCase {
    const char *name;
    MediaEncryption configured;
    bool mandatory;
    // What the caller asked for, as links and the command line do.
    MediaEncryption asked;
    // The peer checks the offer's profile and crypto lines.
    const char *scenario;
    MediaEncryption running;
};

void PrintTo(const EncryptionCase &c, std::ostream *out) {
    *out << c.name;
}

class MandatoryEncryptionOutgoingTest : public MandatoryEncryptionTest,
                                        public ::testing::WithParamInterface<EncryptionCase> {};

TEST_P(MandatoryEncryptionOutgoingTest, offersWhatTheSettingRequires) {
    const auto &c = GetParam();
    // Both settings are changed on a core that is already running, so they must count for the next
    // call without a restart.
    core->setMediaEncryption(c.configured);
    core->setMediaEncryptionMandatory(c.mandatory);
    testpeers::Sipp peer(sippOptions(c.scenario));
    // The peer has to be listening before the INVITE goes out.
    ASSERT_TRUE(peer.waitListening(20s));
    auto params = core->createCallParams(nullptr);
    // Set on the call itself, so it competes with the core's setting: with SRTP configured and
    // None asked for, the result is SRTP when mandatory and None when not.
    params->setMediaEncryption(c.asked);
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), params);
    ASSERT_TRUE(call);
    // The streamed text is evaluated only when the assertion fails, so the extra peer.wait() does
    // not run on the good path.
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; }))
        << describe(recorder->states) << peer.wait().describe();
    // Read while the streams run, before the call is ended.
    EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.running);
    call->terminate();
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::Released; }));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MandatoryEncryptionOutgoingTest,
    ::testing::Values(
        // A link's call takes the configured encryption while it is mandatory.
        EncryptionCase{"askedNoneTakesTheConfiguredSrtp", MediaEncryption::SRTP, true, MediaEncryption::None,
                       "answer_srtp_media_at_test.xml", MediaEncryption::SRTP},
        // Nothing configured but mandatory: still never plain.
        EncryptionCase{"askedNoneWithNothingConfiguredStillEncrypts", MediaEncryption::None, true,
                       MediaEncryption::None, "answer_srtp_media_at_test.xml", MediaEncryption::SRTP},
        // Without the setting the call keeps what it asked for.
        EncryptionCase{"askedNoneWithoutMandatoryStaysPlain", MediaEncryption::SRTP, false, MediaEncryption::None,
                       "answer_plain_media_at_test.xml", MediaEncryption::None}),
    [](const auto &info) { return std::string(info.param.name); });

// A call to a peer that accepts no encryption. The call asks for nothing of its own, so the
// configured value and the mandatory switch alone decide.
struct PlainOnlyPeerCase {
    const char *name;
    MediaEncryption configured;
    bool mandatory;
    const char *scenario;
    // Nothing when the call must end refused.
    std::optional<MediaEncryption> running;
};

void PrintTo(const PlainOnlyPeerCase &c, std::ostream *out) {
    *out << c.name;
}

class PlainOnlyPeerTest : public MandatoryEncryptionTest, public ::testing::WithParamInterface<PlainOnlyPeerCase> {};

TEST_P(PlainOnlyPeerTest, refusedEncryptionFallsBackOnlyWhenOptional) {
    const auto &c = GetParam();
    core->setMediaEncryption(c.configured);
    core->setMediaEncryptionMandatory(c.mandatory);
    testpeers::Sipp peer(sippOptions(c.scenario));
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())),
        core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    // With a value the call must come up, and the test ends it. Without one nobody calls
    // terminate(), so the wait for Released below passes only if the core ends the call by itself.
    if (c.running) {
        ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; }))
            << describe(recorder->states) << peer.wait().describe();
        EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), *c.running);
        call->terminate();
    }
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::Released; })) << describe(recorder->states);
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    if (!c.running) {
        // A call that ran was ended by the test, so the reason is checked for refused calls only.
        EXPECT_EQ(call->getReason(), Reason::NotAcceptable);
    }
}

// The cases come in pairs that differ in the switch. With SRTP optional the refused offer is
// followed by a plain one and the call runs with None; with SRTP mandatory the refusal is final
// and the call ends as NotAcceptable.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainOnlyPeerTest,
    ::testing::Values(
        PlainOnlyPeerCase{"optionalSdesFallsBackToPlain", MediaEncryption::SRTP, false,
                          "refuses_encryption_then_answers_plain.xml", MediaEncryption::None},
        PlainOnlyPeerCase{"optionalDtlsFallsBackToPlain", MediaEncryption::DTLS, false,
                          "refuses_encryption_then_answers_plain.xml", MediaEncryption::None},
        PlainOnlyPeerCase{"mandatorySdesIsRefused", MediaEncryption::SRTP, true, "refuses_encryption.xml",
                          std::nullopt},
        PlainOnlyPeerCase{"mandatoryDtlsIsRefused", MediaEncryption::DTLS, true, "refuses_encryption.xml",
                          std::nullopt},
        // ZRTP's offer looks plain to such a peer, which answers in the clear: taken only when not mandatory.
        PlainOnlyPeerCase{"optionalZrtpGoesOnPlain", MediaEncryption::ZRTP, false, "answers_zrtp_offer_plain.xml",
                          MediaEncryption::None},
        PlainOnlyPeerCase{"mandatoryZrtpIsRefused", MediaEncryption::ZRTP, true, "answers_zrtp_offer_plain.xml",
                          std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// With the account's AVPF mode on, a peer that knows no feedback profile refuses our first offer: the call goes on
// in RTP/AVP rather than failing.
TEST_F(MandatoryEncryptionTest, anOfferWithFeedbackRefusedIsMadeAgainWithout) {
    // No encryption, so that the feedback profile is all the peer has to object to.
    core->setMediaEncryption(MediaEncryption::None);
    auto account = core->getDefaultAccount();
    ASSERT_TRUE(account);
    // The change is made on a copy and takes effect when setParams() hands it back to the account.
    auto params = account->getParams()->clone();
    params->setAvpfMode(1);
    ASSERT_EQ(account->setParams(params), 0);
    testpeers::Sipp peer(sippOptions("refuses_feedback_then_answers_without.xml"));
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())),
        core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; }))
        << describe(recorder->states) << peer.wait().describe();
    call->terminate();
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::Released; })) << describe(recorder->states);
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

TEST_F(MandatoryEncryptionTest, plainOfferIsRefusedEvenWithNothingConfigured) {
    // None together with mandatory: there is no preferred method to fall back on, and the switch
    // alone must turn a plain offer away.
    core->setMediaEncryption(MediaEncryption::None);
    core->setMediaEncryptionMandatory(true);
    auto options = sippOptions("plain_refused.xml");
    // Here sipp is the caller, so it needs the core's SIP port as its target.
    options.target = "127.0.0.1:" + std::to_string(sipPort);
    testpeers::Sipp peer(options);
    // There is no call whose state could be awaited, so the core is iterated until sipp itself has
    // finished.
    const auto result = finishWhileIterating(core, peer);
    EXPECT_TRUE(result.success) << result.describe();
    // Refused before it rang: no call, only its log.
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(recorder->states.empty()) << describe(recorder->states);
    // The refused offer still leaves exactly one log entry, marked incoming.
    ASSERT_EQ(core->getCallLogs().size(), 1u);
    EXPECT_EQ(core->getCallLogs().front()->getDir(), Call::Dir::Incoming);
}

} // namespace
} // namespace parlovox::test
