/*
 * Checks the SDP layer of a call without any network: parseSdp turns text into an SdpSession,
 * formatSdp turns one back into text, and checkAudio judges whether its audio stream can be used.
 * The negotiation tests skip the text and hand SdpAudio values to chooseFromOffer, for a peer's
 * offer, and to readAnswer, for the reply to our own. Both get Ours, the shared codec list, so a
 * change to its entries or their order alters what these tests expect. Tables of cases drive the
 * checks of addresses and ports, of codec choice and of directions.
 */
#include <gtest/gtest.h>

#include "call/sdp.hh"

namespace parlovox::call {
namespace {

// The tests below rely on opus standing first and on events being listed at two rates, 48000 and
// 8000. The numbers are only ours: the cases use others for the same formats, such as 111 for
// opus, so matching by number instead of by name would fail them.
const std::vector<SdpCodec> Ours{{96, "opus", 48000, 2, "useinbandfec=1"},
                                 {0, "PCMU", 8000, 1, ""},
                                 {8, "PCMA", 8000, 1, ""},
                                 {101, "telephone-event", 48000, 1, "0-15"},
                                 {100, "telephone-event", 8000, 1, "0-15"}};

// Values that must not win stand beside those that must: the o= line and the video's c= line carry
// other addresses, and the video says inactive where the session said sendonly.
TEST(Sdp, readsAudioStreamOfAnOffer) {
    const auto session = parseSdp("v=0\r\n"
                                  "o=- 42 7 IN IP4 192.0.2.1\r\n"
                                  "s=-\r\n"
                                  "c=IN IP4 192.0.2.10\r\n"
                                  "t=0 0\r\n"
                                  "a=sendonly\r\n"
                                  "m=audio 4000 RTP/AVP 8 0 97\r\n"
                                  "a=rtpmap:97 telephone-event/8000\r\n"
                                  "a=fmtp:97 0-16\r\n"
                                  "a=rtcp:4005\r\n"
                                  "a=record:on\r\n"
                                  "m=video 5000 RTP/AVP 96\r\n"
                                  "c=IN IP4 192.0.2.99\r\n"
                                  "a=inactive\r\n");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->sessionId, 42u);
    EXPECT_EQ(session->version, 7u);
    ASSERT_TRUE(session->audio);
    const auto &audio = *session->audio;
    EXPECT_EQ(audio.address, "192.0.2.10");
    EXPECT_EQ(audio.port, 4000);
    // The a=rtcp line replaces the default, the port after the RTP port, which would be 4001 here.
    EXPECT_EQ(audio.rtcpPort, 4005);
    // A session-level direction holds for the stream; the video's own lines do not leak into the audio.
    EXPECT_EQ(audio.direction, MediaDirection::SendOnly);
    EXPECT_TRUE(audio.recording);
    // The codecs keep the order of the m= line, 8 0 97, which is the peer's preference. Numbers 8
    // and 0 have no a=rtpmap line, so their names must come from the fixed RTP payload types.
    ASSERT_EQ(audio.codecs.size(), 3u);
    EXPECT_EQ(audio.codecs[0].name, "PCMA");
    EXPECT_EQ(audio.codecs[1].name, "PCMU");
    EXPECT_TRUE(audio.codecs[2].isTelephoneEvent());
    EXPECT_EQ(audio.codecs[2].fmtp, "0-16");
}

TEST(Sdp, refusesTextsThatAreNoSessionDescription) {
    // The third text lacks the v= line and the last has a port that is no number. A number out of
    // range is another matter: it parses, and checkAudio refuses it later.
    for (const char *text : {"", "hello", "o=- 1 1 IN IP4 1.2.3.4\r\n", "v=0\r\nm=audio x RTP/AVP 0\r\n"})
        EXPECT_FALSE(parseSdp(text)) << text;
}

TEST(Sdp, writtenOfferReadsBackTheSame) {
    SdpSession session;
    session.originAddress = "127.0.0.1";
    session.sessionId = 9;
    session.version = 3;
    // The audio gets neither an address nor an RTCP port of its own. Reading back must therefore
    // give the origin address as its destination and 7078 + 1 = 7079 for RTCP.
    SdpAudio audio;
    audio.port = 7078;
    audio.codecs = Ours;
    audio.direction = MediaDirection::Inactive;
    session.audio = audio;
    const auto again = parseSdp(formatSdp(session));
    ASSERT_TRUE(again && again->audio);
    EXPECT_EQ(again->audio->address, "127.0.0.1");
    EXPECT_EQ(again->audio->port, 7078);
    EXPECT_EQ(again->audio->rtcpPort, 7079);
    EXPECT_EQ(again->audio->direction, MediaDirection::Inactive);
    ASSERT_EQ(again->audio->codecs.size(), Ours.size());
    // An a=rtpmap line without a channel count means one channel, so the 2 comes back only if it
    // was really written.
    EXPECT_EQ(again->audio->codecs[0].channels, 2);
    EXPECT_EQ(again->audio->codecs[0].fmtp, "useinbandfec=1");
}

// The video section stands between the session lines and the audio, so a parser that kept the last
// fingerprint it saw would give the audio CC:DD.
TEST(Sdp, readsAndWritesTheKeyingAttributes) {
    const auto session = parseSdp("v=0\r\n"
                                  "o=- 1 1 IN IP4 192.0.2.1\r\n"
                                  "s=-\r\n"
                                  "c=IN IP4 192.0.2.1\r\n"
                                  "t=0 0\r\n"
                                  "a=fingerprint:sha-256 AA:BB\r\n"
                                  "m=video 5000 UDP/TLS/RTP/SAVP 96\r\n"
                                  "a=fingerprint:sha-256 CC:DD\r\n"
                                  "m=audio 4000 UDP/TLS/RTP/SAVP 0\r\n"
                                  "a=setup:actpass\r\n"
                                  "a=rtcp-mux\r\n"
                                  "a=zrtp-hash:1.10 0123abcd\r\n");
    ASSERT_TRUE(session && session->audio);
    // The session-level fingerprint holds for the audio; the video's own does not leak into it.
    EXPECT_EQ(session->audio->fingerprint, "sha-256 AA:BB");
    EXPECT_TRUE(session->audio->dtls());
    EXPECT_EQ(session->audio->setup, "actpass");
    EXPECT_EQ(session->audio->zrtpHash, "1.10 0123abcd");
    EXPECT_TRUE(session->audio->rtcpMux);

    // The fingerprint and setup are replaced to show that the writer uses the current fields. The
    // ZRTP hash and the profile stay as parsed, to show that they survive the round trip.
    SdpSession written = *session;
    written.originAddress = "127.0.0.1";
    written.audio->fingerprint = "sha-256 EE:FF";
    written.audio->setup = "active";
    const auto again = parseSdp(formatSdp(written));
    ASSERT_TRUE(again && again->audio);
    EXPECT_EQ(again->audio->fingerprint, "sha-256 EE:FF");
    EXPECT_EQ(again->audio->setup, "active");
    EXPECT_EQ(again->audio->zrtpHash, "1.10 0123abcd");
    EXPECT_EQ(again->audio->profile, "UDP/TLS/RTP/SAVP");
    EXPECT_TRUE(again->audio->rtcpMux);
    // The mere presence of a=rtcp-mux turns the flag on, so with the field false the line has to
    // be left out.
    written.audio->rtcpMux = false;
    EXPECT_FALSE(parseSdp(formatSdp(written))->audio->rtcpMux);
}

// One row of the table below. Its texts are spliced into a whole description, so each line in them
// must bring its own line ending.
struct UsableCase {
    const char *name;
    const char *connection; // session level; "" for none
    const char *media;      // the m= line and what follows it
    bool usable;
};

class SdpUsable : public ::testing::TestWithParam<UsableCase> {};

// Splits the work between parser and check: each row must parse, even one with port 70000, and
// only checkAudio tells usable from unusable.
TEST_P(SdpUsable, audioNamesAnIpAddressAndPortsThatFit) {
    const auto &c = GetParam();
    // The connection goes between s= and t=, where SDP wants a session-level c= line.
    const auto session =
        parseSdp(std::string("v=0\r\no=- 1 1 IN IP4 192.0.2.1\r\ns=-\r\n") + c.connection + "t=0 0\r\n" + c.media);
    ASSERT_TRUE(session);
    // An empty result means the audio is usable; otherwise the text is printed when the verdict is
    // not the expected one.
    EXPECT_EQ(checkAudio(*session).empty(), c.usable) << checkAudio(*session);
}

// RTCP takes the port after RTP, so 65534 is the highest usable port: its RTCP goes to 65535. The
// bad numbers also catch a cut to 16 bits, where 65536 would turn into 0 and pass as a disabled
// stream, 70000 into 4464 and -1 into 65535. The address must be a literal of the family its c=
// line names, so a host name fails unless the media's own c= line replaces it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdpUsable,
    ::testing::Values(UsableCase{"ip4", "c=IN IP4 192.0.2.10\r\n", "m=audio 4000 RTP/AVP 0\r\n", true},
                      UsableCase{"ip6", "c=IN IP6 2001:db8::1\r\n", "m=audio 4000 RTP/AVP 0\r\n", true},
                      UsableCase{"highestPorts", "c=IN IP4 192.0.2.10\r\n", "m=audio 65534 RTP/AVP 0\r\n", true},
                      UsableCase{"mediaConnectionOverridesSession", "c=IN IP4 media.example.org\r\n",
                                 "m=audio 4000 RTP/AVP 0\r\nc=IN IP4 192.0.2.10\r\n", true},
                      // A disabled stream names no destination and needs none.
                      UsableCase{"disabledWithoutConnection", "", "m=audio 0 RTP/AVP 0\r\n", true},
                      UsableCase{"port70000", "c=IN IP4 192.0.2.10\r\n", "m=audio 70000 RTP/AVP 0\r\n", false},
                      UsableCase{"port65536", "c=IN IP4 192.0.2.10\r\n", "m=audio 65536 RTP/AVP 0\r\n", false},
                      UsableCase{"negativePort", "c=IN IP4 192.0.2.10\r\n", "m=audio -1 RTP/AVP 0\r\n", false},
                      // RTCP would go to port 65536.
                      UsableCase{"rtcpPastTheLastPort", "c=IN IP4 192.0.2.10\r\n", "m=audio 65535 RTP/AVP 0\r\n",
                                 false},
                      UsableCase{"rtcpPortOutOfRange", "c=IN IP4 192.0.2.10\r\n",
                                 "m=audio 4000 RTP/AVP 0\r\na=rtcp:70000\r\n", false},
                      UsableCase{"hostName", "c=IN IP4 media.example.org\r\n", "m=audio 4000 RTP/AVP 0\r\n", false},
                      UsableCase{"noConnection", "", "m=audio 4000 RTP/AVP 0\r\n", false},
                      UsableCase{"ip6AddressTypedIp4", "c=IN IP4 2001:db8::1\r\n", "m=audio 4000 RTP/AVP 0\r\n", false},
                      UsableCase{"ip4AddressTypedIp6", "c=IN IP6 192.0.2.10\r\n", "m=audio 4000 RTP/AVP 0\r\n", false},
                      UsableCase{"otherNetwork", "c=ATM NSAP 47.0005.80.ffe100.0000.f21a.01b0.0000000000.00\r\n",
                                 "m=audio 4000 RTP/AVP 0\r\n", false},
                      UsableCase{"noAudio", "c=IN IP4 192.0.2.10\r\n", "m=video 4000 RTP/AVP 96\r\n", false}),
    [](const auto &info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char *name;
    std::vector<SdpCodec> offer;
    std::string codec; // "" when nothing fits
    // The number the offer gave the events, or -1 when none of its event formats can be used.
    int telephoneEvent;
    // Compared only when events are expected, so rows with -1 can leave it at the default.
    int telephoneEventRate = 8000;
};

class SdpChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SdpChoice, takesFirstCodecOfTheOfferWeHave) {
    const auto &c = GetParam();
    SdpAudio offer;
    // Port 0 would mean a disabled stream.
    offer.port = 1000;
    offer.codecs = c.offer;
    const auto agreement = chooseFromOffer(offer, Ours);
    // With no codec in common there is no agreement to look into, so the remaining checks are
    // skipped.
    if (c.codec.empty()) {
        EXPECT_FALSE(agreement);
        return;
    }
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->codec.name, c.codec);
    EXPECT_EQ(agreement->telephoneEvent, c.telephoneEvent);
    if (c.telephoneEvent >= 0) {
        EXPECT_EQ(agreement->telephoneEventRate, c.telephoneEventRate);
    }
}

// Ours lists PCMU before PCMA, yet PCMA wins when the offer puts it first. Events at the codec's
// own rate are preferred: opus takes 98 at 48000 although 99 at 8000 comes earlier, and falls back
// to 99 when that is the only one. Events at 16000 are not in Ours and give -1. Names match
// regardless of case and keep the offer's spelling, hence "OPUS". Shared events alone make no
// agreement, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdpChoice,
    ::testing::Values(
        ChoiceCase{"offerOrderWins", {{8, "PCMA", 8000, 1, ""}, {0, "PCMU", 8000, 1, ""}}, "PCMA", -1},
        ChoiceCase{
            "eventAtTheCodecRate",
            {{0, "PCMU", 8000, 1, ""}, {98, "telephone-event", 48000, 1, ""}, {99, "telephone-event", 8000, 1, ""}},
            "PCMU",
            99},
        ChoiceCase{
            "eventsAtTheOpusRate",
            {{111, "opus", 48000, 2, ""}, {99, "telephone-event", 8000, 1, ""}, {98, "telephone-event", 48000, 1, ""}},
            "opus",
            98,
            48000},
        ChoiceCase{"eventsOnlyAt8000BesideOpus",
                   {{111, "opus", 48000, 2, ""}, {99, "telephone-event", 8000, 1, ""}},
                   "opus",
                   99,
                   8000},
        ChoiceCase{
            "eventsAtARateWeLack", {{111, "opus", 48000, 2, ""}, {97, "telephone-event", 16000, 1, ""}}, "opus", -1},
        ChoiceCase{"unknownCodecSkipped", {{18, "G729", 8000, 1, ""}, {111, "OPUS", 48000, 2, ""}}, "OPUS", -1},
        ChoiceCase{"nothingInCommon", {{18, "G729", 8000, 1, ""}, {101, "telephone-event", 8000, 1, ""}}, "", -1}),
    [](const auto &info) { return std::string(info.param.name); });

// Events arrive under the answer's number 97, not our 100 or 101. Ours has three audio codecs;
// with PCMU agreed, opus and PCMA remain, which makes 2, and the event formats are not counted.
TEST(Sdp, answerKeepsPeersNumberAndListsWhatElseWeMayReceive) {
    SdpAudio answer;
    answer.port = 2000;
    answer.codecs = {{0, "PCMU", 8000, 1, ""}, {97, "telephone-event", 8000, 1, ""}};
    const auto agreement = readAnswer(answer, Ours);
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->codec.number, 0);
    EXPECT_EQ(agreement->telephoneEvent, 97);
    ASSERT_EQ(agreement->alsoReceived.size(), 2u);
    EXPECT_EQ(agreement->alsoReceived[0].name, "opus");
}

// Ours has events at 48000 too, but the answer kept only number 100 at 8000, so the fallback to
// that rate must work for answers as it does for offers.
TEST(Sdp, answerKeepingEventsOnlyAt8000BesideOpusGivesThem) {
    SdpAudio answer;
    answer.port = 2000;
    answer.codecs = {{96, "opus", 48000, 2, ""}, {100, "telephone-event", 8000, 1, "0-15"}};
    const auto agreement = readAnswer(answer, Ours);
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->codec.name, "opus");
    EXPECT_EQ(agreement->telephoneEvent, 100);
    EXPECT_EQ(agreement->telephoneEventRate, 8000);
}

struct DirectionCase {
    MediaDirection offered;
    MediaDirection ours;
    MediaDirection answered;
};

class SdpDirection : public ::testing::TestWithParam<DirectionCase> {};

// The offer is first turned round to our point of view and then limited by what we allow. SendOnly
// becomes RecvOnly; against SendRecv that stays RecvOnly, but against SendOnly nothing is left and
// the result is Inactive. Leaving out the reversal would answer SendOnly with SendOnly.
TEST_P(SdpDirection, answerIsReverseOfOfferWithinWhatWeAllow) {
    const auto &c = GetParam();
    EXPECT_EQ(intersect(reverse(c.offered), c.ours), c.answered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdpDirection,
    ::testing::Values(DirectionCase{MediaDirection::SendRecv, MediaDirection::SendRecv, MediaDirection::SendRecv},
                      DirectionCase{MediaDirection::SendOnly, MediaDirection::SendRecv, MediaDirection::RecvOnly},
                      DirectionCase{MediaDirection::RecvOnly, MediaDirection::SendRecv, MediaDirection::SendOnly},
                      DirectionCase{MediaDirection::SendOnly, MediaDirection::SendOnly, MediaDirection::Inactive},
                      DirectionCase{MediaDirection::Inactive, MediaDirection::SendRecv, MediaDirection::Inactive},
                      DirectionCase{MediaDirection::SendRecv, MediaDirection::SendOnly, MediaDirection::SendOnly}));

} // namespace
} // namespace parlovox::call
