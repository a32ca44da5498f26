/*
 * Runs whole calls between two parties, alice and bob, who register at one Kamailio proxy. A test
 * waits for both registrations, has alice call bob, lets him answer, and ends with the call
 * released on her side at least. Since both parties have to make progress together, waiting goes
 * through driveAll, which is given both of them and a condition. The results are read from call
 * parameters, from what each party's recorder saw and, where sound or signalling text matters,
 * from bob's WAV file and the captured log.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <regex>

#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>
#include <parlovox/logging.hh>
#include <parlovox/payload_type.hh>

#include "call/call_party.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// Keeps every log line written while it is registered.
class TextLogCapture : public LoggingServiceListener {
public:
    void onLogMessageWritten(const std::shared_ptr<LoggingService> &, const std::string &, LogLevel,
                             const std::string &message) override {
        // Taken here and in all(), so a line written from another thread cannot change the text
        // while it is being copied.
        std::lock_guard lock(mutex);
        text += message + "\n";
    }
    // Returns a copy, which the caller can search without holding the lock.
    std::string all() {
        std::lock_guard lock(mutex);
        return text;
    }

private:
    std::mutex mutex;
    std::string text;
};

// Alice and Bob at one proxy over UDP.
testpeers::Kamailio::Options aliceAndBob() {
    testpeers::Kamailio::Options options;
    // These names and passwords have to match the ones each CallParty is given, or its
    // registration is not accepted.
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    return options;
}

// Every SIP message goes to the log, session descriptions and their keys included.
std::string loggedSettings(MediaEncryption encryption) {
    // The encryption goes into the settings as the number behind its enum value, hence the cast.
    return "[sip]\nlog_messages=1\nmedia_encryption=" + std::to_string(static_cast<int>(encryption)) + "\n";
}

// The name becomes the end of the generated test name, so it has to be unique within its suite and
// may hold only letters, digits and underscores.
struct AudioCase {
    const char *name;
    MediaEncryption encryption;
};

class CallAudioTest : public ::testing::TestWithParam<AudioCase> {};

// Sends a tone from alice to bob under each kind of media encryption, then checks three things:
// what both ends say was negotiated, what bob's recording holds, and what the log shows of the
// session descriptions.
TEST_P(CallAudioTest, toneCrossesACallThroughTheProxy) {
    const auto &c = GetParam();
    auto logs = std::make_shared<TextLogCapture>();
    // The level is raised and the listener added before the parties exist, so the capture covers
    // their signalling from the start. Both settings belong to the shared logging service, which
    // is why they are undone after the call.
    LoggingService::get()->setLogLevel(LogLevel::Debug);
    LoggingService::get()->addListener(logs);

    testpeers::Kamailio kamailio(aliceAndBob());
    const std::string settings = loggedSettings(c.encryption);
    // The 1000 is the frequency in Hz of the tone alice sends; bob's recording is measured at the
    // same frequency further down.
    CallParty alice(kamailio, "alice", "alice-secret-1", 1000, settings);
    CallParty bob(kamailio, "bob", "bob-secret-2", 0, settings);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    // The proxy challenges alice's INVITE: the call only goes through with the credentials answered.
    auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), alice.core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return bob.recorder->saw(State::IncomingReceived); }))
        << describe(alice.recorder->states) << kamailio.log();
    auto incoming = bob.recorder->last();
    EXPECT_EQ(incoming->getRemoteAddress()->getUsername(), "alice");
    ASSERT_EQ(incoming->accept(), 0);
    // Each end reaches StreamsRunning in its own time, so the wait needs both before the
    // parameters are compared.
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::StreamsRunning && incoming->getState() == State::StreamsRunning;
    })) << describe(alice.recorder->states);
    EXPECT_EQ(call->getCurrentParams()->getUsedAudioPayloadType()->getMimeType(), "opus");
    EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.encryption);
    EXPECT_EQ(incoming->getCurrentParams()->getMediaEncryption(), c.encryption);
    ASSERT_TRUE(incoming->getRemoteParams());
    EXPECT_EQ(incoming->getRemoteParams()->getMediaEncryption(), c.encryption);
    // SDES keys are told when the stream starts; a handshake on the media path once it is through.
    if (c.encryption == MediaEncryption::None) {
        EXPECT_TRUE(alice.recorder->encryptionChanges.empty());
        EXPECT_TRUE(bob.recorder->encryptionChanges.empty());
    } else {
        // Running streams do not yet mean a finished handshake, so the change is waited for on
        // both sides before its content is compared.
        EXPECT_TRUE(driveAll({&alice, &bob}, [&] {
            return !alice.recorder->encryptionChanges.empty() && !bob.recorder->encryptionChanges.empty();
        }));
        // ZRTP tells the code this side reads out; the others have none.
        EXPECT_EQ(alice.recorder->encryptionChanges,
                  (std::vector<std::pair<bool, std::string>>{{true, call->getLocalAuthenticationToken()}}));
        // The whole list is compared, so a second change or one reporting false would fail too.
        EXPECT_EQ(bob.recorder->encryptionChanges,
                  (std::vector<std::pair<bool, std::string>>{{true, incoming->getLocalAuthenticationToken()}}));
        // Both sides are booleans: with ZRTP the token must be present (false equals false), with
        // SRTP or DTLS it must be empty (true equals true).
        EXPECT_EQ(call->getLocalAuthenticationToken().empty(), c.encryption != MediaEncryption::ZRTP);
    }
    // The condition never holds, so this just keeps the call going for two seconds. The recording
    // needs more than one second of sound for the check of its tail.
    driveAll(
        {&alice, &bob}, [] { return false; }, 2s);
    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::Released && incoming->getState() == State::Released;
    }));
    EXPECT_EQ(call->getCallLog()->getStatus(), Call::Status::Success);
    EXPECT_EQ(incoming->getCallLog()->getStatus(), Call::Status::Success);
    // Bob's core is stopped before his recording is read, so that the file is no longer being
    // written.
    bob.core->stop();
    LoggingService::get()->removeListener(logs);
    LoggingService::get()->setLogLevel(LogLevel::Message);

    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(bob.output, rate, channels, heard));
    // Fatal, because the tail starts one second before the end, and with fewer samples the pointer
    // would lie before the buffer. With 144000 samples at a rate of 48000, for example, it starts
    // at sample 96000.
    ASSERT_GT(heard.size(), static_cast<size_t>(rate));
    // The last second holds the conversation; the tone stands far above any other frequency.
    const int16_t *tail = heard.data() + heard.size() - static_cast<size_t>(rate);
    const double tone = goertzelPower(tail, static_cast<size_t>(rate), 1000, rate);
    // 1700 Hz is no multiple of 1000, so harmonics of the tone do not raise the power measured for
    // comparison.
    const double other = goertzelPower(tail, static_cast<size_t>(rate), 1700, rate);
    // The ratio alone is not enough: in a nearly silent recording two tiny values could still be a
    // hundredfold apart. The fixed minimum rules that out.
    EXPECT_GT(tone, 0.01);
    EXPECT_GT(tone, 100 * other);

    // The offers and answers were logged, their keys never.
    const std::string written = logs->all();
    const bool sdes = c.encryption == MediaEncryption::SRTP;
    // Comparing with a boolean demands the text in the SRTP case and its absence in the others.
    // The leading space matters: in UDP/TLS/RTP/SAVP a slash stands before RTP, so the DTLS
    // profile does not match.
    EXPECT_EQ(written.find(" RTP/SAVP") != std::string::npos, sdes);
    EXPECT_EQ(written.find("a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:<hidden>") != std::string::npos, sdes);
    const bool dtls = c.encryption == MediaEncryption::DTLS;
    EXPECT_EQ(written.find(" UDP/TLS/RTP/SAVP") != std::string::npos, dtls);
    EXPECT_EQ(written.find("a=fingerprint:sha-256 ") != std::string::npos, dtls);
    EXPECT_EQ(written.find("a=zrtp-hash:1.10 ") != std::string::npos, c.encryption == MediaEncryption::ZRTP);
    // The lookahead matches any "inline:" not followed by <hidden>, so a single key written out
    // anywhere in the log fails the test, whichever encryption is in use.
    EXPECT_FALSE(std::regex_search(written, std::regex("inline:(?!<hidden>)")));
    // Both ends offer RTCP on the RTP port and take it: the offer and the answer say so.
    const auto offered = written.find("a=rtcp-mux");
    EXPECT_NE(offered, std::string::npos);
    // The search resumes one character past the first hit, so it needs a second occurrence. If
    // there was no first one, npos + 1 wraps to 0 and this check fails as well.
    EXPECT_NE(written.find("a=rtcp-mux", offered + 1), std::string::npos);
}

// The lambda names each run after its case, as in
// Cases/CallAudioTest.toneCrossesACallThroughTheProxy/srtp.
INSTANTIATE_TEST_SUITE_P(Cases, CallAudioTest,
                         ::testing::Values(AudioCase{"plain", MediaEncryption::None},
                                           AudioCase{"srtp", MediaEncryption::SRTP},
                                           AudioCase{"dtls", MediaEncryption::DTLS},
                                           AudioCase{"zrtp", MediaEncryption::ZRTP}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FeedbackCase {
    const char *name;
    MediaEncryption encryption;
    // The profile of the m=audio line the caller, whose account asks for RTCP feedback, offers.
    const char *profile;
};

class FeedbackProfileTest : public ::testing::TestWithParam<FeedbackCase> {};

// A caller whose account asks for RTCP feedback offers the feedback profile; a callee whose account does not is
// still answered in it, and the call carries sound either way.
TEST_P(FeedbackProfileTest, anOfferWithFeedbackIsAnsweredInItsProfile) {
    const auto &c = GetParam();
    auto logs = std::make_shared<TextLogCapture>();
    LoggingService::get()->setLogLevel(LogLevel::Debug);
    LoggingService::get()->addListener(logs);
    testpeers::Kamailio kamailio(aliceAndBob());
    const std::string settings = loggedSettings(c.encryption);
    // Only alice gets avpf=1. The shared settings end with a line break, so the appended section
    // header starts on a line of its own.
    CallParty alice(kamailio, "alice", "alice-secret-1", 1000, settings + "[proxy_default_values]\navpf=1\n");
    CallParty bob(kamailio, "bob", "bob-secret-2", 0, settings);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    std::shared_ptr<Call> call, incoming;
    // callAndAnswer fills in both pointers. The macro ends the test if a fatal check fails inside
    // it, before the lines below use a call that was never set.
    ASSERT_NO_FATAL_FAILURE(callAndAnswer(kamailio, alice, bob, call, incoming));
    EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.encryption);
    EXPECT_EQ(incoming->getCurrentParams()->getMediaEncryption(), c.encryption);
    // Keeps the call up for 1.5 seconds, as the check of the recording needs more than half a
    // second of sound.
    driveAll(
        {&alice, &bob}, [] { return false; }, 1500ms);
    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::Released && incoming->getState() == State::Released;
    }));
    bob.core->stop();
    LoggingService::get()->removeListener(logs);
    LoggingService::get()->setLogLevel(LogLevel::Message);

    // Offer and answer both name the feedback profile, and no audio line of either names another.
    const std::string written = logs->all();
    // The group takes capitals and slashes and stops at the space before the payload numbers, so
    // it holds the complete profile. RTP/AVP therefore does not pass for RTP/AVPF.
    const std::regex audioLine("m=audio [0-9]+ ([A-Z/]+)");
    int lines = 0;
    for (auto it = std::sregex_iterator(written.begin(), written.end(), audioLine); it != std::sregex_iterator();
         ++it, ++lines)
        EXPECT_EQ((*it)[1].str(), c.profile);
    // Without this the loop would also pass on a log with no audio line at all; an offer and an
    // answer make at least two.
    EXPECT_GE(lines, 2);

    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(bob.output, rate, channels, heard));
    // Guards the pointer below, which starts half a second before the end of the samples.
    ASSERT_GT(heard.size(), static_cast<size_t>(rate / 2));
    const int16_t *tail = heard.data() + heard.size() - static_cast<size_t>(rate / 2);
    EXPECT_GT(goertzelPower(tail, static_cast<size_t>(rate / 2), 1000, rate), 0.01);
}

// Feedback adds an F to the profile and leaves the rest alone: RTP/SAVP from the SRTP case above
// becomes RTP/SAVPF here.
INSTANTIATE_TEST_SUITE_P(Cases, FeedbackProfileTest,
                         ::testing::Values(FeedbackCase{"plain", MediaEncryption::None, "RTP/AVPF"},
                                           FeedbackCase{"srtp", MediaEncryption::SRTP, "RTP/SAVPF"},
                                           FeedbackCase{"dtls", MediaEncryption::DTLS, "UDP/TLS/RTP/SAVPF"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two engines on Opus settle on telephone-event at 48 kHz and hear each other's keys.
TEST(CallDtmfTest, keysCrossAnOpusCallBothWays) {
    testpeers::Kamailio kamailio(aliceAndBob());
    CallParty alice(kamailio, "alice", "alice-secret-1");
    CallParty bob(kamailio, "bob", "bob-secret-2");
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    std::shared_ptr<Call> call, incoming;
    ASSERT_NO_FATAL_FAILURE(callAndAnswer(kamailio, alice, bob, call, incoming));
    EXPECT_EQ(call->getCurrentParams()->getUsedAudioPayloadType()->getMimeType(), "opus");

    // Two different keys go one way and a third goes back, so the received text shows both the
    // direction and the order.
    ASSERT_EQ(call->sendDtmf('5'), 0);
    ASSERT_EQ(call->sendDtmf('0'), 0);
    ASSERT_EQ(incoming->sendDtmf('#'), 0);
    // Not fatal, so the comparisons below still run and show what did arrive. Waiting for at least
    // two keys lets an extra one through to them, where "50" must match exactly.
    EXPECT_TRUE(
        driveAll({&alice, &bob}, [&] { return bob.recorder->dtmfs.size() >= 2 && !alice.recorder->dtmfs.empty(); }))
        << "bob heard '" << bob.recorder->dtmfs << "', alice heard '" << alice.recorder->dtmfs << "'";
    EXPECT_EQ(bob.recorder->dtmfs, "50");
    EXPECT_EQ(alice.recorder->dtmfs, "#");

    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::Released && incoming->getState() == State::Released;
    }));
}

// Runs only with DTLS and ZRTP, the cases whose keys come from a handshake on the media path.
class KeyedCallHoldTest : public ::testing::TestWithParam<AudioCase> {};

// Hold and resume renegotiate the session: the keys of the first handshake go on, no second one is made.
TEST_P(KeyedCallHoldTest, holdAndResumeKeepTheHandshakeKeys) {
    const auto &c = GetParam();
    testpeers::Kamailio kamailio(aliceAndBob());
    const std::string settings = "[sip]\nmedia_encryption=" + std::to_string(static_cast<int>(c.encryption)) + "\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, settings);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, settings);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();
    auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), alice.core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return bob.recorder->saw(State::IncomingReceived); }));
    auto incoming = bob.recorder->last();
    ASSERT_EQ(incoming->accept(), 0);
    // Both handshakes must be through before the hold. Otherwise a late first one could not be
    // told from a second one when the changes are counted at the end.
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return !alice.recorder->encryptionChanges.empty() && !bob.recorder->encryptionChanges.empty();
    }));

    // Bob holds (he answered, so his offer reverses the roles of the first exchange), then resumes.
    ASSERT_EQ(incoming->pause(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return incoming->getState() == State::Paused; }));
    ASSERT_EQ(incoming->resume(), 0);
    // Resuming involves both ends, so alice has to be back in StreamsRunning as well as bob.
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return incoming->getState() == State::StreamsRunning && call->getState() == State::StreamsRunning;
    }));
    EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.encryption);
    EXPECT_EQ(incoming->getCurrentParams()->getMediaEncryption(), c.encryption);
    // Media flows again after the resume, still under the first keys.
    const auto received = [&] {
        const auto stats = incoming->getStats(StreamType::Audio);
        return stats ? stats->values().packetsReceived : 0ull;
    };
    // The counter may already include packets from before the hold, so only growth from this point
    // counts: starting at 200, the wait ends at 241.
    const auto before = received();
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return received() > before + 40; }));
    // Checked only once packets flow again, so the count covers the hold, the resume and the media
    // after it. One entry on each side is the change from the first handshake.
    EXPECT_EQ(alice.recorder->encryptionChanges.size(), 1u);
    EXPECT_EQ(bob.recorder->encryptionChanges.size(), 1u);
    call->terminate();
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return call->getState() == State::Released; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyedCallHoldTest,
                         ::testing::Values(AudioCase{"dtls", MediaEncryption::DTLS},
                                           AudioCase{"zrtp", MediaEncryption::ZRTP}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
