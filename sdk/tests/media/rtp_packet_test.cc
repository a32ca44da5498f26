/*
 * Checks the wire formats and the arithmetic under a call's audio: RTP and RTCP packets, telephone
 * events, loss and jitter counts, the quality rating and the audio codecs. The packet tests either
 * feed handwritten bytes to a parser or send what a builder made back through it, so that a field
 * misplaced on one side shows up. The statistics tests pass arrival times in as numbers, which
 * keeps their results independent of the clock. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "media/audio_codec.hh"
#include "media/g711.hh"
#include "media/media_test_support.hh"
#include "media/reception_stats.hh"
#include "media/rtp_packet.hh"

namespace parlovox::test {
namespace {

using namespace media;

// The first byte 0xB1 is 1011 0001 in binary: version 2, padding and extension bits set, one CSRC.
// The payload starts at 12 + 4 + 4 + 4 = 24, after the fixed header, the CSRC, the extension
// header and one extension word. Of the 30 bytes 6 remain, and the last one, 3, counts the padding
// including itself, which leaves "abc".
TEST(RtpPacket, readsHeaderWithCsrcExtensionAndPadding) {
    std::vector<uint8_t> packet{0xB1, 0x80 | 96, 0x12, 0x34, 0, 0, 0x01, 0x00,
                                0xCA, 0xFE,      0xBA, 0xBE, 0, 0, 0,    9, // one CSRC
                                0xBE, 0xDE,      0,    1,    1, 2, 3,    4, // one word of extension
                                'a',  'b',       'c',  0,    0, 3};         // payload, 3 bytes padding
    const auto view = parseRtp(packet.data(), packet.size());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->marker);
    EXPECT_EQ(view->payloadType, 96);
    EXPECT_EQ(view->sequence, 0x1234);
    EXPECT_EQ(view->timestamp, 0x100u);
    EXPECT_EQ(view->ssrc, 0xCAFEBABE);
    ASSERT_EQ(view->payloadSize, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(view->payload), 3), "abc");
}

// 65535 is the largest sequence number 16 bits hold, and the timestamp has its top bit set, so a
// truncation or a signed conversion on either side would show.
TEST(RtpPacket, buildsWhatItReads) {
    const uint8_t payload[] = {1, 2, 3, 4, 5};
    const auto packet = buildRtp(8, false, 65535, 0xFFFFFFF0, 42, payload, sizeof payload);
    const auto view = parseRtp(packet.data(), packet.size());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->payloadType, 8);
    EXPECT_EQ(view->sequence, 65535);
    EXPECT_EQ(view->timestamp, 0xFFFFFFF0u);
    EXPECT_EQ(view->ssrc, 42u);
    EXPECT_EQ(view->payloadSize, sizeof payload);
    // RTP and RTCP can share a port, and the second byte tells them apart: here it is payload type
    // 8, where an RTCP sender report has 200.
    EXPECT_FALSE(isRtcp(packet.data(), packet.size()));
}

// Each case breaks a length or version rule of the header. Example: 0x8F claims 15 CSRCs, so the
// header alone needs 12 + 60 = 72 bytes, but 16 are there.
TEST(RtpPacket, rejectsMalformedDatagrams) {
    const std::vector<std::vector<uint8_t>> cases{
        {},
        {0x80, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0},                      // 11 bytes
        {0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1},                   // version 0
        {0xC0, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1},                   // version 3
        {0x8F, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},       // 15 CSRCs, room for one
        {0x90, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0xBE, 0xDE},       // extension header cut
        {0x90, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0xFF, 0xFF}, // extension too long
        {0xA0, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0},                // zero padding count
        {0xA0, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 9, 9, 200},        // padding past the header
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(parseRtp(cases[i].data(), cases[i].size())) << "case " << i;
}

TEST(Rtcp, senderReportRoundTrips) {
    RtcpReport report;
    report.ssrc = 7;
    report.sender = true;
    report.ntpTime = 0x0102030405060708ull;
    report.rtpTimestamp = 160;
    report.packetCount = 50;
    report.octetCount = 8000;
    RtcpReportBlock block;
    block.ssrc = 9;
    // Counted in 1/256, so 51 is about 20 percent.
    block.fractionLost = 51;
    // Signed, since duplicates can bring in more packets than were expected. The wire field has 24
    // bits, so the parser must extend the sign to turn 0xFFFFFD back into -3.
    block.cumulativeLost = -3;
    // One wrap of 65536 plus sequence 4464, so more than 16 bits have to survive.
    block.highestSequence = 70000;
    block.jitter = 12;
    // The middle 32 bits of the NTP time above, which is how a report block names a sender report.
    block.lastSenderReport = 0x03040506;
    // In units of 1/65536 second, so exactly one second.
    block.delaySinceLastSenderReport = 65536;
    report.blocks.push_back(block);
    const auto packet = buildRtcp(report, "someone@example");
    EXPECT_TRUE(isRtcp(packet.data(), packet.size()));
    std::vector<RtcpReport> parsed;
    ASSERT_TRUE(parseRtcp(packet.data(), packet.size(), parsed));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_TRUE(parsed[0].sender);
    EXPECT_EQ(parsed[0].ntpTime, report.ntpTime);
    EXPECT_EQ(parsed[0].octetCount, 8000u);
    ASSERT_EQ(parsed[0].blocks.size(), 1u);
    EXPECT_EQ(parsed[0].blocks[0].fractionLost, 51);
    EXPECT_EQ(parsed[0].blocks[0].cumulativeLost, -3);
    EXPECT_EQ(parsed[0].blocks[0].highestSequence, 70000u);
    EXPECT_EQ(parsed[0].blocks[0].delaySinceLastSenderReport, 65536u);

    std::vector<RtcpReport> none;
    // Without its last 32-bit word the datagram is shorter than its own length fields claim.
    EXPECT_FALSE(parseRtcp(packet.data(), packet.size() - 4, none));
}

TEST(ReceptionStats, countsLossAcrossSequenceWrap) {
    ReceptionStats stats(8000);
    stats.reset(1, 8000);
    uint32_t ts = 0;
    // 65530 .. 65535, 0 .. 13 with every 4th packet missing.
    for (int i = 0; i < 20; ++i) {
        // The cast makes the wrap: i = 6 gives 65536, which becomes 0.
        const auto seq = static_cast<uint16_t>(65530 + i);
        if (i % 4 != 3)
            stats.onPacket(seq, ts, i * 20.0);
        // Advances for missing packets too: 160 ticks at 8 kHz are the 20 ms between arrivals, so
        // a gap adds no jitter.
        ts += 160;
    }
    EXPECT_EQ(stats.expected(), 19u); // the last one (i = 19) is lost and unseen
    // The missing i = 3, 7, 11 and 15 lie below the highest number seen.
    EXPECT_EQ(stats.lost(), 4);
    EXPECT_NEAR(stats.jitterMs(), 0, 0.01);
    const auto block = stats.makeReportBlock(0, 0);
    EXPECT_EQ(block.cumulativeLost, 4);
    // 1024 / 19 is 53 in integer division. The fraction covers the time since the previous block,
    // and as this is the first block, that is the whole run.
    EXPECT_EQ(block.fractionLost, (4 << 8) / 19);
}

// Events on an 8 kHz clock inside a 48 kHz Opus stream: counted in the sequence, kept out of the jitter.
TEST(ReceptionStats, untimedPacketsCountWithoutMovingTheJitter) {
    ReceptionStats stats(48000);
    stats.reset(1, 48000);
    uint16_t seq = 100;
    uint32_t ts = 960000;
    for (int i = 0; i < 20; ++i) {
        if (i >= 5 && i < 10)
            stats.onUntimedPacket(seq++);
        else
            stats.onPacket(seq++, ts, i * 20.0);
        // Runs on through the events, so that packet 10, arriving at 200 ms, carries 960000 +
        // 9600, which is 200 ms further at 48 kHz too.
        ts += 960;
    }
    EXPECT_EQ(stats.received(), 20u);
    EXPECT_EQ(stats.lost(), 0);
    EXPECT_NEAR(stats.jitterMs(), 0, 0.01);
}

// The arguments are loss, jitter and delay in that order. The first check pins the top of the
// scale at 5, the last one the bottom at exactly 0 for extreme input.
TEST(Quality, ratingFallsWithLossJitterAndDelay) {
    EXPECT_FLOAT_EQ(qualityRating(0, 5, 40), 5.0f);
    EXPECT_LT(qualityRating(10, 5, 40), qualityRating(2, 5, 40));
    EXPECT_LT(qualityRating(0, 80, 40), 5.0f);
    EXPECT_LT(qualityRating(0, 5, 500), 5.0f);
    EXPECT_FLOAT_EQ(qualityRating(100, 500, 5000), 0.0f);
}

TEST(TelephoneEvent, roundTripsAndMapsDigits) {
    TelephoneEvent event;
    // Event 11 is the # key: 0 to 9 are the digits, 10 is *, and 12 to 15 are A to D.
    event.event = 11;
    event.end = true;
    event.volume = 10;
    event.duration = 800;
    const auto payload = buildTelephoneEvent(event);
    const auto parsed = parseTelephoneEvent(payload.data(), payload.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->event, 11);
    EXPECT_TRUE(parsed->end);
    EXPECT_EQ(parsed->duration, 800);
    // The payload has four bytes, so this is one too few.
    EXPECT_FALSE(parseTelephoneEvent(payload.data(), 3));
    for (char c : std::string("0123456789*#ABCD"))
        EXPECT_EQ(eventToDtmf(dtmfToEvent(c)), c);
    EXPECT_EQ(dtmfToEvent('E'), -1);
    // Lower-case letters are not folded to upper case; -1 means no event.
    EXPECT_EQ(dtmfToEvent('a'), -1);
}

TEST(G711, matchesReferenceCodesAndStaysClose) {
    // Both laws keep the sign in the top bit, set for positive samples. Mu-law inverts the bits,
    // so zero is 0xFF and the positive peak 0x80; A-law flips every other bit with 0x55, so the
    // positive peak 0xFF becomes 0xAA.
    EXPECT_EQ(g711::linearToUlaw(0), 0xFF);
    EXPECT_EQ(g711::linearToAlaw(0), 0xD5);
    EXPECT_EQ(g711::linearToUlaw(32767), 0x80);
    EXPECT_EQ(g711::linearToUlaw(-32768), 0x00);
    EXPECT_EQ(g711::linearToAlaw(32767), 0xAA);
    EXPECT_EQ(g711::linearToAlaw(-32768), 0x2A);
    // The counter is an int because an int16_t could not exceed 32767 and end the loop.
    for (int v = -32768; v <= 32767; v += 97) {
        const auto s = static_cast<int16_t>(v);
        // The codes' steps widen with the level, so the allowed error does too: 16 up to a level
        // of 256, then a sixteenth, such as 100 at 1600.
        const int tolerance = std::max(16, std::abs(v) / 16);
        EXPECT_NEAR(g711::ulawToLinear(g711::linearToUlaw(s)), v, tolerance) << v;
        EXPECT_NEAR(g711::alawToLinear(g711::linearToAlaw(s)), v, tolerance) << v;
    }
}

TEST(AudioCodec, eachCodecCarriesATone) {
    for (const char *name : {"PCMU", "PCMA", "opus"}) {
        auto encoder = createAudioEncoder(name);
        auto decoder = createAudioDecoder(name);
        ASSERT_TRUE(encoder && decoder) << name;
        const int rate = encoder->sampleRate();
        const auto tone = makeTone(1000, rate, 0.5);
        // 20 ms of samples, such as 160 at 8 kHz.
        const auto frame = static_cast<size_t>(rate / 50);
        // Lives outside the loop because decode() appends; the size check expects the whole frames
        // of the tone in a row.
        std::vector<int16_t> out;
        for (size_t i = 0; i + frame <= tone.size(); i += frame) {
            std::vector<uint8_t> payload;
            ASSERT_TRUE(encoder->encode(tone.data() + i, frame, payload));
            ASSERT_TRUE(decoder->decode(payload.data(), payload.size(), out));
        }
        EXPECT_EQ(out.size(), tone.size() / frame * frame) << name;
        EXPECT_GT(toneShare(out, 1000, rate, frame * 5), 0.9) << name;
        // Appends one substitute frame as for a lost packet, hence the + 1 below.
        decoder->conceal(frame, out);
        EXPECT_EQ(out.size(), (tone.size() / frame + 1) * frame) << name;
    }
    EXPECT_FALSE(createAudioEncoder("G729"));
}

} // namespace
} // namespace parlovox::test
