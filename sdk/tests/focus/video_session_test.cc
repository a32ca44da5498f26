/*
 * Feeds SDP offers to answerVideo and checks both of its results: the answer text, parsed back
 * with call::parseSdpVideo, and the format the VideoLeg is left with. One parameterised test runs
 * the same checks over a table of offers that vary codec, port, transport and keys against the
 * encryption the audio settled on. A refusal has to show on both sides, as payload number -1 on
 * the leg and port 0 in the answer.
 */
#include <gtest/gtest.h>

#include "call/sdp_video.hh"
#include "focus/video_session.hh"

namespace parlovox::focus {
namespace {

// The audio part is fixed, so videoSection has to bring its own m= line and CRLF line ends; an
// empty one leaves an audio-only offer.
std::string offerWith(const std::string &videoSection) {
    return "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
           "m=audio 40000 RTP/AVP 0\r\n" +
           videoSection;
}

constexpr const char *Key = "inline:AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0e";

struct AnswerCase {
    const char *name;
    std::string video;
    // What the session's audio settled.
    MediaEncryption audio;
    // What the leg takes: the participant's payload number (-1: refused), and what it asked for.
    int payloadNumber;
    // Seen from the participant, as offered. Refused cases fill this, layout and screen too, but
    // the test returns before comparing them.
    MediaDirection direction;
    Conference::Layout layout;
    bool screen;
    // A line the answer must hold.
    const char *answerHolds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in AnswerCase's namespace;
// without it a failure prints the struct as raw bytes.
void PrintTo(const AnswerCase &c, std::ostream *out) {
    *out << c.name;
}

class VideoAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// The focus takes a participant's video the way the session's audio goes, and reads the layout and the content asked.
TEST_P(VideoAnswerTest, answersAndSetsTheLegUp) {
    const auto &c = GetParam();
    auto leg = VideoLeg::create("leg", "127.0.0.1");
    ASSERT_TRUE(leg);
    auto security = LegSecurity::create();
    ASSERT_TRUE(security);
    auto keys = security->videoKeys(*security->newLeg());
    // No audio is negotiated here: the outcome is set by hand, so a case can pair any audio
    // encryption with any video offer.
    keys.audio = c.audio;
    const std::string answer = answerVideo(offerWith(c.video), *leg, "127.0.0.1", keys);
    const auto parsed = call::parseSdpVideo(answer);
    ASSERT_TRUE(parsed) << answer;
    const auto format = leg->format();
    EXPECT_EQ(format.payloadNumber, c.payloadNumber);
    // SDP refuses a stream by answering it with port 0; an accepted one must name the leg's own
    // port.
    EXPECT_EQ(parsed->port, c.payloadNumber < 0 ? 0 : leg->port()) << answer;
    EXPECT_NE(answer.find(c.answerHolds), std::string::npos) << answer;
    if (c.payloadNumber < 0)
        return;
    EXPECT_EQ(format.direction, c.direction);
    // The answer states the focus's side: a sendonly offer leaves SendOnly on the leg and
    // a=recvonly in the answer.
    EXPECT_EQ(parsed->direction, call::reverse(c.direction));
    EXPECT_EQ(format.layout, c.layout);
    EXPECT_EQ(format.screen, c.screen);
}

// Leaves out a=rtcp-mux, so two DTLS cases can differ in that line alone: with it the video is
// taken, without it refused.
const std::string DtlsVideo =
    "m=video 40002 UDP/TLS/RTP/SAVP 96\r\na=rtpmap:96 VP8/90000\r\n"
    "a=fingerprint:sha-256 "
    "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:"
    "67:89\r\na=setup:actpass\r\n";
const std::string Sdes = std::string("a=crypto:1 AES_CM_128_HMAC_SHA1_80 ") + Key + "\r\n";

// Most refusals are an accepted offer with one thing wrong: port 70000 is above 65535, H264
// replaces VP8, or the audio was settled differently from what the video brings.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoAnswerTest,
    ::testing::Values(
        AnswerCase{"keyedVideoBesideKeyedAudio",
                   "m=video 40002 RTP/SAVP 97\r\na=rtpmap:97 VP8/90000\r\n" + Sdes +
                       "a=conference-layout:active-speaker\r\na=sendrecv\r\n",
                   MediaEncryption::SRTP, 97, MediaDirection::SendRecv, Conference::Layout::ActiveSpeaker, false,
                   "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:"},
        AnswerCase{"sharedScreenInClear",
                   "m=video 40002 RTP/AVP 96\r\na=rtpmap:96 VP8/90000\r\na=content:slides\r\na=sendonly\r\n",
                   MediaEncryption::None, 96, MediaDirection::SendOnly, Conference::Layout::Grid, true, "a=recvonly"},
        AnswerCase{"clearVideoBesideKeyedAudio", "m=video 40002 RTP/AVP 96\r\na=rtpmap:96 VP8/90000\r\n",
                   MediaEncryption::SRTP, -1, MediaDirection::Inactive, Conference::Layout::Grid, false, "m=video 0 "},
        AnswerCase{"noCodecWeForward", "m=video 40002 RTP/AVP 98\r\na=rtpmap:98 H264/90000\r\n", MediaEncryption::None,
                   -1, MediaDirection::Inactive, Conference::Layout::Grid, false, "m=video 0 "},
        AnswerCase{"badPort", "m=video 70000 RTP/AVP 96\r\na=rtpmap:96 VP8/90000\r\n", MediaEncryption::None, -1,
                   MediaDirection::Inactive, Conference::Layout::Grid, false, "m=video 0 "},
        AnswerCase{"badKeys",
                   "m=video 40002 RTP/SAVP 96\r\na=rtpmap:96 VP8/90000\r\na=crypto:1 NO_SUCH_SUITE " +
                       std::string(Key) + "\r\n",
                   MediaEncryption::SRTP, -1, MediaDirection::Inactive, Conference::Layout::Grid, false, "m=video 0 "},
        AnswerCase{"handshakeBesideHandshakenAudio", DtlsVideo + "a=rtcp-mux\r\n", MediaEncryption::DTLS, 96,
                   MediaDirection::SendRecv, Conference::Layout::Grid, false, "a=setup:active"},
        AnswerCase{"handshakeWithoutRtcpMux", DtlsVideo, MediaEncryption::DTLS, -1, MediaDirection::Inactive,
                   Conference::Layout::Grid, false, "m=video 0 "},
        AnswerCase{"handshakeBesideKeyedAudio", DtlsVideo + "a=rtcp-mux\r\n", MediaEncryption::SRTP, -1,
                   MediaDirection::Inactive, Conference::Layout::Grid, false, "m=video 0 "},
        AnswerCase{"clearVideoBesideZrtpAudioWithoutItsSession",
                   "m=video 40002 RTP/AVP 96\r\na=rtpmap:96 VP8/90000\r\n", MediaEncryption::ZRTP, -1,
                   MediaDirection::Inactive, Conference::Layout::Grid, false, "m=video 0 "}),
    [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

// With no video section there is nothing to refuse, so the answer is an empty string and not an
// m=video line with port 0.
TEST(VideoAnswerTest, offerWithoutVideoHasNoVideoAnswer) {
    auto leg = VideoLeg::create("leg", "127.0.0.1");
    ASSERT_TRUE(leg);
    auto security = LegSecurity::create();
    ASSERT_TRUE(security);
    EXPECT_EQ(answerVideo(offerWith(""), *leg, "127.0.0.1", security->videoKeys(*security->newLeg())), "");
}

} // namespace
} // namespace parlovox::focus
