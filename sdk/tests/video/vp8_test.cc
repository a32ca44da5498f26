/*
 * Runs the VP8 sending and receiving steps in memory, without sockets. encodePattern turns the
 * test pattern into numbered packets, which the tests feed to a depacketizer and, in the complete
 * run, on to a decoder; the loss tests leave some packets out on the way. The RTCP tests build
 * feedback packets and read them back, while the reorder buffer and the rate controller are driven
 * with made-up times and loss figures. Packet numbers are 16 bits wide and pass from 65535 to 0 in
 * several tests, so their order cannot be judged by plain comparison.
 */
#include <gtest/gtest.h>

#include <set>

#include "video/bit_rate_controller.hh"
#include "video/reorder_buffer.hh"
#include "video/rtcp_feedback.hh"
#include "video/video_definition_table.hh"
#include "video/video_test_support.hh"
#include "video/vp8_codec.hh"
#include "video/vp8_payload.hh"

namespace parlovox::test {
namespace {

using namespace parlovox::video;

struct Packet {
    uint16_t sequence;
    uint32_t timestamp;
    bool marker;
    std::vector<uint8_t> payload;
    // The index of the source picture, kept for the test's own checks; it is never handed to the
    // depacketizer.
    int frame;
};

// Encodes frames of the test pattern and cuts them into RTP payloads, as the sending stream does.
std::vector<Packet> encodePattern(int frames, int width, int height, size_t maxPayload = 1200) {
    TestPatternSource source;
    EXPECT_TRUE(source.open(width, height, 25));
    auto encoder = Vp8Encoder::create(width, height, 25, 600000);
    EXPECT_TRUE(encoder);
    Vp8Packetizer packetizer(maxPayload);
    std::vector<Packet> packets;
    // The 36th packet has number 65535 and the 37th has 0.
    uint16_t sequence = 65500; // wraps within the test
    for (int i = 0; i < frames; ++i) {
        std::vector<Vp8Encoder::Encoded> encoded;
        EXPECT_TRUE(encoder->encode(*source.grab(), false, encoded));
        for (const auto &frame : encoded) {
            const auto payloads = packetizer.packetize(frame.data.data(), frame.data.size());
            // The marker goes on the last payload of a frame only, which is how the receiving side
            // learns that the frame is complete. At 25 pictures a second on a 90000 Hz clock, time
            // stamps are 3600 apart: picture 3 gets 10800.
            for (size_t p = 0; p < payloads.size(); ++p)
                packets.push_back(
                    {sequence++, static_cast<uint32_t>(i * 3600), p + 1 == payloads.size(), payloads[p], i});
        }
    }
    return packets;
}

TEST(Vp8Test, patternCrossesEncoderPacketsAndDecoder) {
    const auto packets = encodePattern(10, 640, 480, 300);
    // A key frame does not fit one packet: the reassembly across packets is exercised.
    std::set<int> framesWithSeveralPackets;
    // Packets of a frame are neighbours, so a frame has several packets exactly when two in a row
    // carry its index.
    for (size_t i = 1; i < packets.size(); ++i)
        if (packets[i].frame == packets[i - 1].frame)
            framesWithSeveralPackets.insert(packets[i].frame);
    EXPECT_TRUE(framesWithSeveralPackets.contains(0));
    for (const auto &packet : packets)
        EXPECT_LE(packet.payload.size(), 300u);

    Vp8Depacketizer depacketizer;
    auto decoder = Vp8Decoder::create();
    ASSERT_TRUE(decoder);
    std::vector<FramePtr> pictures;
    for (const auto &packet : packets) {
        auto result = depacketizer.push(packet.sequence, packet.timestamp, packet.marker, packet.payload.data(),
                                        packet.payload.size());
        EXPECT_FALSE(result.lost);
        if (result.frame) {
            ASSERT_TRUE(decoder->decode(result.frame->data(), result.frame->size(), pictures));
        }
    }
    // decode adds to the list, so ten pictures here mean that each encoded frame gave one.
    ASSERT_EQ(pictures.size(), 10u);
    for (const auto &picture : pictures) {
        ASSERT_EQ(picture->width(), 640);
        ASSERT_EQ(picture->height(), 480);
        EXPECT_EQ(patternMismatch(*picture), "");
    }
}

struct LossCase {
    // Becomes the last part of the test's name, so it may hold only characters that GoogleTest
    // allows there.
    const char *name;
    // Packets left out, by index in the stream.
    std::function<bool(const Packet &, size_t index)> dropped;
};

class Vp8LossTest : public ::testing::TestWithParam<LossCase> {};

// After any loss no picture is made from a broken reference: frames are refused (and a key frame asked for)
// until a key frame comes, which is then decoded whole.
TEST_P(Vp8LossTest, refusesFramesUntilTheNextKeyFrame) {
    // Gives frames 0 to 5; the key frame added below becomes frame 6.
    auto packets = encodePattern(6, 320, 240);
    // The sender answers the receiver's request with a key frame as frame 6.
    {
        TestPatternSource source;
        source.open(320, 240, 25);
        auto encoder = Vp8Encoder::create(320, 240, 25, 250000);
        std::vector<Vp8Encoder::Encoded> encoded;
        // The true asks for a key frame, where encodePattern passes false.
        ASSERT_TRUE(encoder->encode(*source.grab(), true, encoded));
        ASSERT_TRUE(encoded.at(0).keyFrame);
        Vp8Packetizer packetizer(300);
        const auto payloads = packetizer.packetize(encoded[0].data.data(), encoded[0].data.size());
        // Goes on from the last number so that the added frame does not look like a second gap.
        // The time stamp, 21600, likewise follows the 18000 of frame 5.
        uint16_t sequence = static_cast<uint16_t>(packets.back().sequence + 1);
        for (size_t p = 0; p < payloads.size(); ++p)
            packets.push_back({sequence++, 6 * 3600, p + 1 == payloads.size(), payloads[p], 6});
    }
    Vp8Depacketizer depacketizer;
    std::vector<int> delivered;
    bool lossSeen = false;
    for (size_t i = 0; i < packets.size(); ++i) {
        // A packet left out keeps its number, so the depacketizer meets a gap, as it would on a
        // real link.
        if (GetParam().dropped(packets[i], i))
            continue;
        auto result = depacketizer.push(packets[i].sequence, packets[i].timestamp, packets[i].marker,
                                        packets[i].payload.data(), packets[i].payload.size());
        lossSeen = lossSeen || result.lost;
        if (result.frame)
            delivered.push_back(packets[i].frame);
    }
    // Makes sure the case did lose something the depacketizer noticed; otherwise the checks below
    // would prove little.
    EXPECT_TRUE(lossSeen);
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.back(), 6);
    // The loss cases all hit frame 2. Frames 0 and 1 come before it, 3 to 5 build on it, and 6
    // stands on its own.
    for (int frame : delivered)
        EXPECT_TRUE(frame < 2 || frame == 6) << "frame " << frame << " was built on a lost one";
}

INSTANTIATE_TEST_SUITE_P(Cases, Vp8LossTest,
                         ::testing::Values(LossCase{"wholeFrameMissing",
                                                    [](const Packet &p, size_t) { return p.frame == 2; }},
                                           LossCase{"firstPacketOfAFrameMissing",
                                                    [](const Packet &p, size_t i) {
                                                        // Holds the index of frame 2's first packet from one
                                                        // call to the next, with SIZE_MAX meaning not met
                                                        // yet. Later packets of the frame then have another
                                                        // index and get through. If frame 2 fitted in one
                                                        // packet, this case would be the same as losing it
                                                        // whole.
                                                        static size_t first = SIZE_MAX;
                                                        if (p.frame == 2 && first == SIZE_MAX)
                                                            first = i;
                                                        return p.frame == 2 && i == first;
                                                    }},
                                           LossCase{"markerOfAFrameMissing",
                                                    [](const Packet &p, size_t) { return p.frame == 2 && p.marker; }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Vp8Test, depacketizerRefusesCutDescriptors) {
    Vp8Depacketizer depacketizer;
    const std::vector<std::vector<uint8_t>> broken = {{}, {0x80}, {0x90, 0x80}, {0x90, 0x80, 0x81}};
    // The numbers rise without a gap, so the loss reported for the first payload comes from its
    // content. That payload is empty, so push also has to cope with a size of 0 and a data pointer
    // that may be null.
    uint16_t sequence = 1;
    for (const auto &payload : broken) {
        auto result = depacketizer.push(sequence++, 0, true, payload.data(), payload.size());
        EXPECT_FALSE(result.frame);
        EXPECT_TRUE(result.lost);
    }
}

TEST(RtcpFeedbackTest, keyFrameRequestsAreFoundForOurStreamOnly) {
    const uint32_t ours = 0x11223344, theirs = 0x55667788;
    // Kept apart so that the "cut" case can take its first 9 bytes, which end inside the SSRC of
    // the stream asked about. In both builders that SSRC is the second argument; the first is the
    // one who asks.
    const auto pli = buildPictureLossIndication(theirs, ours);
    struct Case {
        const char *name;
        std::vector<uint8_t> packet;
        bool asks;
    } cases[] = {
        {"pli", buildPictureLossIndication(theirs, ours), true},
        {"fir", buildFullIntraRequest(theirs, ours, 3), true},
        {"pliForAnother", buildPictureLossIndication(ours, theirs), false},
        {"firForAnother", buildFullIntraRequest(ours, theirs, 3), false},
        {"cut", std::vector<uint8_t>(pli.begin(), pli.begin() + 9), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(asksForKeyFrame(c.packet.data(), c.packet.size(), ours), c.asks) << c.name;
}

TEST(RtcpFeedbackTest, genericNackNamesEveryLostPacketOfOurStream) {
    const uint32_t ours = 0x11223344, theirs = 0x55667788;
    // One entry names a first packet and, by a 16-bit mask, any of the next 16. From 10 the mask
    // covers 11 to 26, so 27 needs a second entry. The lists must come back in the order given,
    // even when that is not ascending, as with 500 and 300.
    const std::vector<std::vector<uint16_t>> cases = {
        {7},
        {100, 101, 102},
        {10, 26, 27},         // the mask reaches 16 packets on
        {65534, 65535, 0, 1}, // across the wrap
        {500, 300},
    };
    for (const auto &lost : cases) {
        auto packet = buildGenericNack(theirs, ours, lost);
        EXPECT_EQ(nackedSequences(packet.data(), packet.size(), ours), lost) << lost.front();
        EXPECT_TRUE(nackedSequences(packet.data(), packet.size(), theirs).empty());
        // After a report, as in a compound packet; cut short, nothing is read.
        auto compound = buildPictureLossIndication(theirs, theirs);
        // The report in front is about the other stream, so the reader has to step over it to find
        // the NACK.
        compound.insert(compound.end(), packet.begin(), packet.end());
        EXPECT_EQ(nackedSequences(compound.data(), compound.size(), ours), lost);
        // One byte less makes the packet shorter than its own length field says.
        packet.pop_back();
        EXPECT_TRUE(nackedSequences(packet.data(), packet.size(), ours).empty());
    }
    // With nothing lost there is no packet to send at all.
    EXPECT_TRUE(buildGenericNack(theirs, ours, {}).empty());
}

// What comes out of a reorder buffer, packets named by their first byte.
std::vector<int> namesOf(const std::vector<std::vector<uint8_t>> &packets) {
    std::vector<int> names;
    for (const auto &packet : packets)
        names.push_back(packet.at(0));
    return names;
}

// push returns the numbers found missing by that packet, pop the packets that may leave at the
// given time. Time is passed in, so nothing sleeps. Up to the jump a packet's name is its number
// plus 2, modulo 65536: 65535 is named 1 and 3 is named 5. Names in rising order therefore mean
// packets in the right order.
TEST(ReorderBufferTest, holdsPacketsAfterAGapUntilItIsFilledOrTheWaitIsOver) {
    using namespace std::chrono_literals;
    const auto t0 = ReorderBuffer::Clock::now();
    ReorderBuffer buffer(100ms);
    const auto packet = [](int name) { return std::vector<uint8_t>{static_cast<uint8_t>(name)}; };
    // In order: through at once, across the wrap of the numbers.
    EXPECT_TRUE(buffer.push(65535, packet(1), t0).empty());
    EXPECT_TRUE(buffer.push(0, packet(2), t0).empty());
    EXPECT_EQ(namesOf(buffer.pop(t0)), (std::vector<int>{1, 2}));
    // 1 and 2 lost: told once, and 3 waits for them.
    EXPECT_EQ(buffer.push(3, packet(5), t0), (std::vector<uint16_t>{1, 2}));
    // Nothing new is missing between 3 and 4, and the open gap is not told a second time.
    EXPECT_TRUE(buffer.push(4, packet(6), t0).empty());
    EXPECT_TRUE(buffer.pop(t0 + 50ms).empty());
    EXPECT_TRUE(buffer.holding());
    // 2 comes again first, then 1: everything leaves in order.
    EXPECT_TRUE(buffer.push(2, packet(4), t0 + 60ms).empty());
    // 1 is still missing, so 2 has to stay although it has arrived.
    EXPECT_TRUE(buffer.pop(t0 + 60ms).empty());
    EXPECT_TRUE(buffer.push(1, packet(3), t0 + 70ms).empty());
    EXPECT_EQ(namesOf(buffer.pop(t0 + 70ms)), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_FALSE(buffer.holding());
    // 5 never comes: 6 leaves once the wait is over, and 5 arriving later is dropped.
    EXPECT_EQ(buffer.push(6, packet(8), t0 + 80ms), (std::vector<uint16_t>{5}));
    // The wait for 5 began at 80 ms, so 90 ms have passed here and 100 at the next pop, which is
    // enough: the limit itself counts as over.
    EXPECT_TRUE(buffer.pop(t0 + 170ms).empty());
    EXPECT_EQ(namesOf(buffer.pop(t0 + 180ms)), (std::vector<int>{8}));
    EXPECT_TRUE(buffer.push(5, packet(7), t0 + 200ms).empty());
    EXPECT_TRUE(buffer.pop(t0 + 400ms).empty());
    // A duplicate is dropped; a jump far ahead starts again there.
    EXPECT_TRUE(buffer.push(7, packet(9), t0 + 400ms).empty());
    EXPECT_TRUE(buffer.push(7, packet(9), t0 + 400ms).empty());
    EXPECT_EQ(namesOf(buffer.pop(t0 + 400ms)), (std::vector<int>{9}));
    // The 29992 numbers from 8 to 29999 are not told as lost, and the packet leaves without
    // waiting.
    EXPECT_TRUE(buffer.push(30000, packet(10), t0 + 400ms).empty());
    EXPECT_EQ(namesOf(buffer.pop(t0 + 400ms)), (std::vector<int>{10}));
}

TEST(BitRateControllerTest, stepsDownOnLossAndBackWhenClean) {
    // The argument is an index into definitions(), both the starting point and the highest the
    // controller may climb back to.
    BitRateController controller(1);
    EXPECT_EQ(definitions()[controller.definition()].name, "vga");
    for (int i = 0; i < 12; ++i)
        controller.onLoss(20);
    // A higher index stands for a lower definition, so stepping down makes the index grow.
    EXPECT_GE(controller.definition(), 2u);
    EXPECT_LT(controller.bitRate(), definitions()[1].bitRate);
    const int lowest = controller.bitRate();
    EXPECT_GT(lowest, 0);
    // Moderate loss holds where it is.
    const auto held = controller.definition();
    controller.onLoss(5);
    EXPECT_EQ(controller.definition(), held);
    EXPECT_EQ(controller.bitRate(), lowest);
    // Far more clean reports than the climb should need, which also shows that it stops at the
    // starting definition and its listed rate instead of going on to index 0.
    for (int i = 0; i < 200; ++i)
        controller.onLoss(0);
    EXPECT_EQ(controller.definition(), 1u);
    EXPECT_EQ(controller.bitRate(), definitions()[1].bitRate);
}

} // namespace
} // namespace parlovox::test
