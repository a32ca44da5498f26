#include <gtest/gtest.h>

#include <set>

#include "video/bit_rate_controller.hh"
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
    uint16_t sequence = 65500; // wraps within the test
    for (int i = 0; i < frames; ++i) {
        std::vector<Vp8Encoder::Encoded> encoded;
        EXPECT_TRUE(encoder->encode(*source.grab(), false, encoded));
        for (const auto &frame : encoded) {
            const auto payloads = packetizer.packetize(frame.data.data(), frame.data.size());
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
    ASSERT_EQ(pictures.size(), 10u);
    for (const auto &picture : pictures) {
        ASSERT_EQ(picture->width(), 640);
        ASSERT_EQ(picture->height(), 480);
        EXPECT_EQ(patternMismatch(*picture), "");
    }
}

struct LossCase {
    const char *name;
    // Packets left out, by index in the stream.
    std::function<bool(const Packet &, size_t index)> dropped;
};

class Vp8LossTest : public ::testing::TestWithParam<LossCase> {};

// After any loss no picture is made from a broken reference: frames are refused (and a key frame asked for)
// until a key frame comes, which is then decoded whole.
TEST_P(Vp8LossTest, refusesFramesUntilTheNextKeyFrame) {
    auto packets = encodePattern(6, 320, 240);
    // The sender answers the receiver's request with a key frame as frame 6.
    {
        TestPatternSource source;
        source.open(320, 240, 25);
        auto encoder = Vp8Encoder::create(320, 240, 25, 250000);
        std::vector<Vp8Encoder::Encoded> encoded;
        ASSERT_TRUE(encoder->encode(*source.grab(), true, encoded));
        ASSERT_TRUE(encoded.at(0).keyFrame);
        Vp8Packetizer packetizer(300);
        const auto payloads = packetizer.packetize(encoded[0].data.data(), encoded[0].data.size());
        uint16_t sequence = static_cast<uint16_t>(packets.back().sequence + 1);
        for (size_t p = 0; p < payloads.size(); ++p)
            packets.push_back({sequence++, 6 * 3600, p + 1 == payloads.size(), payloads[p], 6});
    }
    Vp8Depacketizer depacketizer;
    std::vector<int> delivered;
    bool lossSeen = false;
    for (size_t i = 0; i < packets.size(); ++i) {
        if (GetParam().dropped(packets[i], i))
            continue;
        auto result = depacketizer.push(packets[i].sequence, packets[i].timestamp, packets[i].marker,
                                        packets[i].payload.data(), packets[i].payload.size());
        lossSeen = lossSeen || result.lost;
        if (result.frame)
            delivered.push_back(packets[i].frame);
    }
    EXPECT_TRUE(lossSeen);
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.back(), 6);
    for (int frame : delivered)
        EXPECT_TRUE(frame < 2 || frame == 6) << "frame " << frame << " was built on a lost one";
}

INSTANTIATE_TEST_SUITE_P(Cases, Vp8LossTest,
                         ::testing::Values(LossCase{"wholeFrameMissing",
                                                    [](const Packet &p, size_t) { return p.frame == 2; }},
                                           LossCase{"firstPacketOfAFrameMissing",
                                                    [](const Packet &p, size_t i) {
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
    uint16_t sequence = 1;
    for (const auto &payload : broken) {
        auto result = depacketizer.push(sequence++, 0, true, payload.data(), payload.size());
        EXPECT_FALSE(result.frame);
        EXPECT_TRUE(result.lost);
    }
}

TEST(RtcpFeedbackTest, keyFrameRequestsAreFoundForOurStreamOnly) {
    const uint32_t ours = 0x11223344, theirs = 0x55667788;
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

TEST(BitRateControllerTest, stepsDownOnLossAndBackWhenClean) {
    BitRateController controller(1);
    EXPECT_EQ(definitions()[controller.definition()].name, "vga");
    for (int i = 0; i < 12; ++i)
        controller.onLoss(20);
    EXPECT_GE(controller.definition(), 2u);
    EXPECT_LT(controller.bitRate(), definitions()[1].bitRate);
    const int lowest = controller.bitRate();
    EXPECT_GT(lowest, 0);
    // Moderate loss holds where it is.
    const auto held = controller.definition();
    controller.onLoss(5);
    EXPECT_EQ(controller.definition(), held);
    EXPECT_EQ(controller.bitRate(), lowest);
    for (int i = 0; i < 200; ++i)
        controller.onLoss(0);
    EXPECT_EQ(controller.definition(), 1u);
    EXPECT_EQ(controller.bitRate(), definitions()[1].bitRate);
}

} // namespace
} // namespace parlovox::test
