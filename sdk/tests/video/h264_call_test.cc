#include <gtest/gtest.h>

#include <dlfcn.h>

#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

#include <regex>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "call/call_test_support.hh"
#include "call/sdp_video.hh"
#include "core/core_test_support.hh"
#include "media/media_file.hh"
#include "support/log_capture.hh"
#include "text/blanks.hh"
#include "video/video_pair.hh"

namespace parlovox::test {
namespace {

using State = Call::State;

// The H.264 plug-in taken up by a core, as the program does after loading a downloaded codec.
void loadH264(const std::shared_ptr<Core> &core, int policy) {
    ASSERT_TRUE(dlopen(NFH264_PLUGIN, RTLD_NOW | RTLD_LOCAL)) << dlerror();
    core->reloadNfPlugins("");
    core->setVideoCodecPriorityPolicy(policy);
}

std::string usedCodec(const std::shared_ptr<Call> &call) {
    const auto used = call->getCurrentParams()->getUsedVideoPayloadType();
    return used ? used->getMimeType() : "none";
}

// The video codecs of the first INVITE logged, in the order of its m= line, with their fmtp. The log has one line
// of a message a line.
std::vector<std::string> offeredVideoCodecs(const LogCapture &logs) {
    std::string written;
    for (const auto &line : logs.lines())
        written += std::string(text::trimBlanks(line.message)) + "\r\n";
    const auto invite = written.find("INVITE sip:");
    if (invite == std::string::npos)
        return {};
    // Up to the first response, which comes after the whole request.
    const auto end = written.find("\nSIP/2.0 ", invite);
    const auto video = call::parseSdpVideo(std::string_view(written).substr(invite, end - invite));
    std::vector<std::string> names;
    for (const auto &codec : video ? video->codecs : std::vector<call::SdpCodec>{})
        names.push_back(codec.name + (codec.fmtp.empty() ? "" : " " + codec.fmtp));
    return names;
}

struct PolicyCase {
    const char *name;
    int policy;
    std::vector<std::string> offered;
    // What two engines with the plug-in agree on: the answer takes the first of the offer it can carry.
    const char *used;
};

class H264PolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(H264PolicyTest, theOfferFollowsThePolicyAndTheAnswerTakesItsFirst) {
    auto logs = std::make_shared<LogCapture>();
    LoggingService::get()->setLogLevel(LogLevel::Debug);
    LoggingService::get()->addListener(logs);
    VideoPair pair("[sip]\nlog_messages=1\n");
    loadH264(pair.alice.core, GetParam().policy);
    // The answerer's own order is the other one: the offer's decides.
    loadH264(pair.bob.core, 1 - GetParam().policy);
    ASSERT_TRUE(pair.connect(videoParams(pair.alice.core), videoParams(pair.bob.core)));
    LoggingService::get()->removeListener(logs);
    LoggingService::get()->setLogLevel(LogLevel::Message);
    EXPECT_EQ(offeredVideoCodecs(*logs), GetParam().offered);
    EXPECT_EQ(usedCodec(pair.outgoing), GetParam().used);
    EXPECT_EQ(usedCodec(pair.incoming), GetParam().used);
    std::unique_ptr<TestRenderer> bobSees(VideoPair::bind(pair.incoming));
    EXPECT_EQ(pair.waitForPattern(*bobSees), "");
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, H264PolicyTest,
    ::testing::Values(
        PolicyCase{"pluginFirst", 1, {"H264 profile-level-id=42e01f;packetization-mode=1", "VP8"}, "H264"},
        PolicyCase{"builtInFirst", 0, {"VP8", "H264 profile-level-id=42e01f;packetization-mode=1"}, "VP8"}),
    [](const auto &info) { return std::string(info.param.name); });

// Both engines code and decode H.264 through the plug-in: each shows the other's pattern.
TEST(H264CallTest, picturesCrossBothWays) {
    VideoPair pair;
    loadH264(pair.alice.core, 1);
    loadH264(pair.bob.core, 1);
    ASSERT_TRUE(pair.connect(videoParams(pair.alice.core), videoParams(pair.bob.core)));
    for (const auto &call : {pair.outgoing, pair.incoming}) {
        EXPECT_EQ(usedCodec(call), "H264");
        EXPECT_EQ(call->getCurrentParams()->getVideoDirection(), MediaDirection::SendRecv);
    }
    std::unique_ptr<TestRenderer> aliceSees(VideoPair::bind(pair.outgoing));
    std::unique_ptr<TestRenderer> bobSees(VideoPair::bind(pair.incoming));
    EXPECT_EQ(pair.waitForPattern(*aliceSees), "");
    EXPECT_EQ(pair.waitForPattern(*bobSees), "");
    ASSERT_TRUE(pair.drive([&] {
        const auto current = pair.outgoing->getCurrentParams();
        return current->getReceivedVideoDefinition() && current->getReceivedFramerate() > 5;
    }));
    EXPECT_EQ(pair.outgoing->getCurrentParams()->getReceivedVideoDefinition()->getName(), "qvga");
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));
}

// The recording's video track holds VP8 only: an H.264 call is recorded with its sound alone.
TEST(H264CallTest, aRecordingKeepsTheSound) {
    VideoPair pair;
    loadH264(pair.alice.core, 1);
    loadH264(pair.bob.core, 1);
    const std::string path = pair.alice.folder.file("call.mkv");
    auto params = videoParams(pair.alice.core);
    params->setRecordFile(path);
    ASSERT_TRUE(pair.connect(params, videoParams(pair.bob.core)));
    ASSERT_EQ(usedCodec(pair.outgoing), "H264");
    std::unique_ptr<TestRenderer> aliceSees(VideoPair::bind(pair.outgoing));
    ASSERT_EQ(pair.waitForPattern(*aliceSees), "");
    pair.outgoing->startRecording();
    ASSERT_TRUE(pair.outgoing->getCurrentParams()->isRecording());
    int shown = 0;
    ASSERT_TRUE(pair.drive([&] { return aliceSees->takeNewer() && ++shown >= 30; }));
    pair.outgoing->stopRecording();
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));
    media::AudioFileReader audio;
    ASSERT_TRUE(audio.open(path, 48000));
    EXPECT_FALSE(audio.hasVideo());
    EXPECT_GT(audio.durationMs(), 500);
}

struct OneSideCase {
    const char *name;
    bool callerHasPlugin;
};

class H264OneSideTest : public ::testing::TestWithParam<OneSideCase> {};

// An engine without the plug-in offers VP8 only and takes VP8 out of an offer of both.
TEST_P(H264OneSideTest, vp8IsAgreed) {
    VideoPair pair;
    loadH264(GetParam().callerHasPlugin ? pair.alice.core : pair.bob.core, 1);
    ASSERT_TRUE(pair.connect(videoParams(pair.alice.core), videoParams(pair.bob.core)));
    EXPECT_EQ(usedCodec(pair.outgoing), "VP8");
    EXPECT_EQ(usedCodec(pair.incoming), "VP8");
    std::unique_ptr<TestRenderer> aliceSees(VideoPair::bind(pair.outgoing));
    std::unique_ptr<TestRenderer> bobSees(VideoPair::bind(pair.incoming));
    EXPECT_EQ(pair.waitForPattern(*aliceSees), "");
    EXPECT_EQ(pair.waitForPattern(*bobSees), "");
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, H264OneSideTest,
                         ::testing::Values(OneSideCase{"calleeWithoutPlugin", true},
                                           OneSideCase{"callerWithoutPlugin", false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FixedOfferCase {
    const char *name;
    bool plugin;
    const char *fmtp;
    // What the 200's video line must read.
    const char *answer;
};

class H264FixedOfferTest : public ::testing::TestWithParam<FixedOfferCase> {};

// A peer that offers H.264 alone: taken with the plug-in in the mode it sends in, else the video is refused with
// port 0 and the call goes on with sound.
TEST_P(H264FixedOfferTest, isAnsweredAsTheCodecsAllow) {
    TempFolder folder;
    const int sipPort = testpeers::freePort();
    auto core = makeCore(folder, directPeerLines(sipPort) + "[video]\nsize=qvga\n");
    ASSERT_TRUE(core);
    if (GetParam().plugin)
        loadH264(core, 1);
    auto recorder = std::make_shared<CallEventRecorder>();
    core->addListener(recorder);
    ASSERT_EQ(core->start(), 0);
    ASSERT_TRUE(addUnregisteredAlice(*core));

    auto options = callPeerOptions("offers_h264_only.xml");
    options.target = "127.0.0.1:" + std::to_string(sipPort);
    options.keys["video_port"] = std::to_string(testpeers::Sipp::freeMediaPort());
    options.keys["fmtp"] = GetParam().fmtp;
    testpeers::Sipp peer(options);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return recorder->last() != nullptr; }, 10s))
        << peer.wait().describe();
    auto call = recorder->last();
    ASSERT_EQ(call->accept(), 0);
    const auto result = finishWhileIterating(core, peer);
    EXPECT_TRUE(result.success) << result.describe();
    const auto ok = result.messages.find("SIP/2.0 200 OK");
    ASSERT_NE(ok, std::string::npos) << result.messages;
    const std::string answer = result.messages.substr(ok, result.messages.find("ACK sip:", ok) - ok);
    EXPECT_TRUE(std::regex_search(answer, std::regex(GetParam().answer))) << answer;
    EXPECT_TRUE(std::regex_search(answer, std::regex("m=audio [1-9][0-9]* RTP/AVP 0"))) << answer;
    EXPECT_TRUE(iterateUntil(
        core, [&] { return call->getState() == State::Released; }, 10s));
    core->stop();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, H264FixedOfferTest,
    ::testing::Values(
        FixedOfferCase{"withoutThePlugin", false, "profile-level-id=42e01f;packetization-mode=1",
                       "m=video 0 RTP/AVP 100\\r?\\n"},
        FixedOfferCase{"withThePlugin", true, "profile-level-id=42e01f;packetization-mode=1",
                       "m=video [1-9][0-9]* RTP/AVP 100\\r?\\n(.*\\r?\\n)*a=rtpmap:100 H264/90000\\r?\\n"
                       "a=fmtp:100 profile-level-id=42e01f;packetization-mode=1"},
        // Without packetization-mode the peer takes single NAL units only, which this sender does not keep to.
        FixedOfferCase{"singleNalModeOnly", true, "profile-level-id=42e01f", "m=video 0 RTP/AVP 100\\r?\\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
