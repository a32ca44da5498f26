/*
 * Checks how the video section of an SDP body is read, written and judged. The tests join a
 * session head, an audio section and a video section into one body, parse it and compare the
 * fields. Others fill in an SdpVideo, format it and parse the text back, so that reader and writer
 * are held to the same form. The last test passes what was parsed to checkVideo, where an empty
 * answer means that the stream can be used.
 */
#include <gtest/gtest.h>

#include "call/sdp_video.hh"

namespace parlovox::test {
namespace {

using call::parseSdpVideo;

// Session-level lines with an address but no direction, fingerprint or key. The tests of defaults
// depend on that. Each line ends in CRLF, so further lines can simply be appended.
const std::string Head = "v=0\r\no=- 1 1 IN IP4 10.0.0.1\r\ns=-\r\nc=IN IP4 10.0.0.1\r\nt=0 0\r\n";
// Marks the end of the session level: a line put between Head and Audio applies to the session,
// while one put after Audio belongs to the audio section until the next m= line.
const std::string Audio = "m=audio 4000 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\n";

TEST(SdpVideoTest, readsTheFirstVideoSection) {
    const auto video =
        parseSdpVideo(Head + "a=sendonly\r\n" + Audio + "a=recvonly\r\n" +
                      "m=video 5000 RTP/SAVP 96 100\r\nc=IN IP4 10.0.0.2\r\na=rtcp:5009\r\n"
                      "a=rtpmap:96 VP8/90000\r\na=rtpmap:100 H264/90000\r\n"
                      "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3|2^20\r\n"
                      "m=video 6000 RTP/AVP 97\r\na=rtpmap:97 VP8/90000\r\n");
    ASSERT_TRUE(video);
    // 5000 and not 6000: a later video section must not replace the first.
    EXPECT_EQ(video->port, 5000);
    // The a=rtcp line wins over the customary next port, which would be 5001.
    EXPECT_EQ(video->rtcpPort, 5009);
    EXPECT_EQ(video->address, "10.0.0.2");
    EXPECT_EQ(video->addressType, "IP4");
    // The session's direction holds; the audio section's own does not reach video.
    EXPECT_EQ(video->direction, MediaDirection::SendOnly);
    EXPECT_TRUE(video->secure());
    ASSERT_EQ(video->cryptos.size(), 1u);
    // The key is the bare text between "inline:" and the "|2^20" lifetime.
    EXPECT_EQ(video->cryptos[0].key, "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3");
    // Codec names match in any case; a name that was not offered gives an empty result.
    ASSERT_TRUE(video->codec("vp8"));
    EXPECT_EQ(video->codec("VP8")->number, 96);
    EXPECT_EQ(video->codec("H264")->number, 100);
    EXPECT_FALSE(video->codec("VP9"));
}

TEST(SdpVideoTest, sessionConnectionAndDirectionAreTheDefaults) {
    const auto video = parseSdpVideo(Head + Audio + "m=video 5000 RTP/AVP 96\r\na=rtpmap:96 VP8/90000\r\n");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->address, "10.0.0.1");
    // With no direction line at either level, the stream counts as two-way.
    EXPECT_EQ(video->direction, MediaDirection::SendRecv);
    EXPECT_FALSE(video->secure());
}

TEST(SdpVideoTest, formatsWhatItReads) {
    call::SdpVideo video;
    video.port = 7000;
    video.codecs = {{97, "VP8", 90000, 1, {}}};
    video.direction = MediaDirection::RecvOnly;
    const std::string text = call::formatSdpVideo(video);
    EXPECT_NE(text.find("a=rtcp-fb:97 nack pli\r\n"), std::string::npos);
    EXPECT_NE(text.find("a=rtcp-fb:97 ccm fir\r\n"), std::string::npos);
    // The line end is part of the search, since "nack" alone would also be found in the "nack pli"
    // line.
    EXPECT_NE(text.find("a=rtcp-fb:97 nack\r\n"), std::string::npos);
    EXPECT_EQ(text.find("a=rtcp-mux"), std::string::npos);
    // The formatted text is a complete section with its own m= line, so it can follow Audio
    // directly.
    const auto back = parseSdpVideo(Head + Audio + text);
    ASSERT_TRUE(back);
    // Generic NACK is read apart from the key-frame request that shares its name.
    EXPECT_TRUE(back->nack);
    EXPECT_FALSE(back->rtcpMux);
    EXPECT_FALSE(parseSdpVideo(Head + Audio + "m=video 5000 RTP/AVP 97\r\na=rtcp-fb:97 nack pli\r\n")->nack);
    video.rtcpMux = true;
    EXPECT_TRUE(parseSdpVideo(Head + Audio + call::formatSdpVideo(video))->rtcpMux);
    EXPECT_EQ(back->port, 7000);
    EXPECT_EQ(back->direction, MediaDirection::RecvOnly);
    EXPECT_EQ(back->codec("VP8")->number, 97);
    // A refused stream names no RTCP port and asks for no feedback.
    video.port = 0;
    // The prefix covers a=rtcp, a=rtcp-fb and a=rtcp-mux at once, and rtcpMux is still true here,
    // so port 0 has to suppress that line too.
    EXPECT_EQ(call::formatSdpVideo(video).find("a=rtcp"), std::string::npos);
}

TEST(SdpVideoTest, dtlsLinesAreReadWithTheSessionFingerprintAsDefault) {
    const std::string fingerprint = "sha-256 AB:CD:EF";
    const auto own = parseSdpVideo(Head + Audio + "m=video 5000 UDP/TLS/RTP/SAVP 96\r\na=fingerprint:" + fingerprint +
                                   "\r\na=setup:actpass\r\n");
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->dtls());
    // secure() stays false for a DTLS stream, so callers have to ask dtls() as well before taking
    // a stream for unencrypted.
    EXPECT_FALSE(own->secure());
    EXPECT_EQ(own->fingerprint, fingerprint);
    EXPECT_EQ(own->setup, "actpass");
    // 01:02 stands at session level and 03:04 in the audio section, so only the first may reach
    // video. The SAVPF form of the profile counts as DTLS too.
    const auto inherited = parseSdpVideo(Head + "a=fingerprint:sha-256 01:02\r\n" + Audio +
                                         "a=fingerprint:sha-256 03:04\r\nm=video 5000 UDP/TLS/RTP/SAVPF 96\r\n");
    ASSERT_TRUE(inherited);
    EXPECT_TRUE(inherited->dtls());
    EXPECT_EQ(inherited->fingerprint, "sha-256 01:02");

    call::SdpVideo video;
    video.port = 7000;
    video.profile = "UDP/TLS/RTP/SAVP";
    video.codecs = {{97, "VP8", 90000, 1, {}}};
    video.fingerprint = fingerprint;
    video.setup = "passive";
    const auto back = parseSdpVideo(Head + Audio + call::formatSdpVideo(video));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->profile, "UDP/TLS/RTP/SAVP");
    EXPECT_EQ(back->fingerprint, fingerprint);
    EXPECT_EQ(back->setup, "passive");
}

TEST(SdpVideoTest, unusableStreamsAreTold) {
    // Readable means that parsing gives a value, usable that checkVideo has no complaint. Port
    // 70000 parses but exceeds 65535; port 65535 is itself valid but leaves no room for RTCP on
    // the next one. Port 0 is usable because it is the regular way to refuse a stream.
    struct Case {
        const char *name;
        std::string section;
        bool readable;
        bool usable;
    } cases[] = {
        {"none", "", false, false},
        {"brokenPort", "m=video x RTP/AVP 96\r\n", false, false},
        {"portOutOfRange", "m=video 70000 RTP/AVP 96\r\n", true, false},
        {"rtcpOutOfRange", "m=video 65535 RTP/AVP 96\r\n", true, false},
        {"hostName", "m=video 5000 RTP/AVP 96\r\nc=IN IP4 example.org\r\n", true, false},
        {"wrongFamily", "m=video 5000 RTP/AVP 96\r\nc=IN IP6 10.0.0.3\r\n", true, false},
        {"disabled", "m=video 0 RTP/AVP 96\r\n", true, true},
        {"fine", "m=video 5000 RTP/AVP 96\r\n", true, true},
    };
    for (const auto &c : cases) {
        const auto video = parseSdpVideo(Head + Audio + c.section);
        EXPECT_EQ(video.has_value(), c.readable) << c.name;
        // Rows that can't be read stop here, so their usable column is not consulted.
        if (video) {
            EXPECT_EQ(call::checkVideo(*video).empty(), c.usable) << c.name << ": " << call::checkVideo(*video);
        }
    }
}

} // namespace
} // namespace parlovox::test
