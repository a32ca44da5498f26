/*
 * Drives the H.264 payload format and the plug-in codec without a call. The fixture loads the
 * plug-in into a core, and its send() encodes the test pattern into packets grouped by frame.
 * Tests push these packets, whole or spoiled, through H264Depacketizer and decode what comes out.
 * The malformed cases need no codec: they feed handwritten payloads to the depacketizer alone. The
 * rate test checks the encoder across a change of bit rate.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <nuvaflux2/nuvaflux2.h>
#include <parlovox/core.hh>

#include "core/core_test_support.hh"
#include "video/h264_payload.hh"
#include "video/plugin_codec.hh"
#include "video/video_source.hh"
#include "video/video_test_support.hh"

namespace parlovox::test {
namespace {

using video::H264Depacketizer;
using video::H264Packetizer;

// The plug-in's codec as a core registers it.
class H264PayloadTest : public ::testing::Test {
public:
    // The parts of an RTP packet that the depacketizer reads. The marker stands on the last packet
    // of an access unit.
    struct Packet {
        uint16_t sequence;
        uint32_t timestamp;
        bool marker;
        std::vector<uint8_t> payload;
    };

protected:
    void SetUp() override {
        // The plug-in has to be in the process before reloadNfPlugins runs, and the codec can be
        // looked up only after that. A failed assertion here makes GoogleTest skip the test's
        // body.
        ASSERT_TRUE(dlopen(NFH264_PLUGIN, RTLD_NOW | RTLD_LOCAL)) << dlerror();
        core = makeCore(folder);
        ASSERT_TRUE(core);
        core->reloadNfPlugins("");
        desc = nf_factory_find_codec(parlovox_core_get_nf_factory(core->getCHandle()), NF_MEDIA_VIDEO, "H264");
        ASSERT_TRUE(desc);
    }

    // Frames of the test pattern, encoded and packetized as a call sends them (in packets small enough that the
    // pattern's frames need several); forced key frames where asked.
    std::vector<std::vector<Packet>> send(int frames, size_t maxPayload, const std::set<int> &keyFrames = {}) {
        auto encoder = video::PluginEncoder::create(*desc, 320, 240, 25, 250000);
        EXPECT_TRUE(encoder);
        video::TestPatternSource source;
        source.open(320, 240, 25);
        H264Packetizer packetizer(maxPayload);
        std::vector<std::vector<Packet>> sent;
        // The expectation above doesn't stop the function, since ASSERT needs a void one, so the
        // loop itself checks for a missing encoder.
        for (int frame = 0; encoder && frame < frames; ++frame) {
            std::vector<video::EncodedFrame> encoded;
            EXPECT_TRUE(encoder->encode(*source.grab(), keyFrames.contains(frame), encoded));
            std::vector<Packet> packets;
            for (const auto &unit : encoded) {
                const auto payloads = packetizer.packetize(unit.data.data(), unit.data.size());
                // Timestamps run on the 90 kHz clock: 90,000 / 25 is 3,600 a frame, so frame 3
                // gets 10,800. The sequence number runs on across frames, which is what makes a
                // missing packet visible.
                for (size_t i = 0; i < payloads.size(); ++i)
                    packets.push_back(
                        {mSequence++, static_cast<uint32_t>(frame * 3600), i + 1 == payloads.size(), payloads[i]});
            }
            // Pushed even when the encoder gave nothing, so that the index in the result is the
            // frame's number.
            sent.push_back(std::move(packets));
        }
        return sent;
    }

    // Declared before the core so that it is destroyed after it.
    TempFolder folder;
    std::shared_ptr<Core> core;
    const nf_codec_desc *desc = nullptr;
    // Six packets take 65530 to 65535 and the seventh takes 0, which must not be told as a loss.
    uint16_t mSequence = 65530; // wraps within the first frames
};

// The encoder's access units go out as single units, STAP-A and FU-A packets, and come back whole: the decoder
// shows the pattern.
TEST_F(H264PayloadTest, patternCrossesThePayloadFormat) {
    const auto sent = send(12, 300);
    std::set<int> kinds;
    for (const auto &frame : sent)
        for (const auto &packet : frame) {
            ASSERT_LE(packet.payload.size(), 300u);
            // The low five bits of the first byte are the type: 24 is a STAP-A, 28 an FU-A, and 1
            // to 23 a single unit.
            kinds.insert(packet.payload[0] & 0x1f);
        }
    EXPECT_TRUE(kinds.contains(24)) << "parameter sets together";
    EXPECT_TRUE(kinds.contains(28)) << "a key frame in fragments";
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [](int kind) { return kind >= 1 && kind <= 23; }));

    H264Depacketizer depacketizer;
    auto decoder = video::PluginDecoder::create(*desc);
    ASSERT_TRUE(decoder);
    int frames = 0;
    // Stays in place if the decoder never gives a picture, so that case fails too. Otherwise the
    // last picture decides.
    std::string mismatch = "nothing decoded";
    for (const auto &frame : sent)
        for (const auto &packet : frame) {
            const auto result = depacketizer.push(packet.sequence, packet.timestamp, packet.marker,
                                                  packet.payload.data(), packet.payload.size());
            EXPECT_FALSE(result.lost);
            if (!result.frame)
                continue;
            // Compared before the count goes up, so just the first frame may be a key frame; none
            // was forced after it.
            EXPECT_EQ(result.keyFrame, frames == 0);
            ++frames;
            std::vector<video::FramePtr> pictures;
            ASSERT_TRUE(decoder->decode(result.frame->data(), result.frame->size(), pictures));
            if (!pictures.empty())
                mismatch = patternMismatch(*pictures.back());
        }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(mismatch, "");
}

struct RateCase {
    const char *name;
    // Whether the encoder is created with the plug-in's function for the bit rate or with null.
    bool pluginSetsTheRate;
    // Whether the first picture at the new rate is a key frame.
    bool keyFrame;
};

// Uses WithParamInterface because the fixture already derives from testing::Test, and
// TestWithParam would bring in a second one.
class H264RateTest : public H264PayloadTest, public ::testing::WithParamInterface<RateCase> {};

// A new bit rate goes to the running encoder when the plug-in can take it; otherwise a new encoder starts on a key
// frame.
TEST_P(H264RateTest, aNewRateKeepsTheEncoderWhenThePluginTakesIt) {
    nf_factory *factory = parlovox_core_get_nf_factory(core->getCHandle());
    const auto setBitRate = nf_factory_get_encoder_bit_rate_func(factory, desc);
    ASSERT_TRUE(setBitRate);
    auto encoder =
        video::PluginEncoder::create(*desc, 320, 240, 25, 600000, GetParam().pluginSetsTheRate ? setBitRate : nullptr);
    ASSERT_TRUE(encoder);
    video::TestPatternSource source;
    source.open(320, 240, 25);
    std::vector<video::EncodedFrame> encoded;
    // These go past the encoder's opening key frame. A key frame after the change of rate then
    // means that a new encoder was started.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(encoder->encode(*source.grab(), false, encoded));
    ASSERT_TRUE(encoder->setBitRate(150000));
    EXPECT_EQ(encoder->bitRate(), 150000);
    // Drops the three earlier pictures, so that front() is the first one at the new rate.
    encoded.clear();
    ASSERT_TRUE(encoder->encode(*source.grab(), false, encoded));
    ASSERT_EQ(encoded.size(), 1u);
    EXPECT_EQ(encoded.front().keyFrame, GetParam().keyFrame);
    // A rate of 0 is refused and the previous one stays in force.
    EXPECT_FALSE(encoder->setBitRate(0));
    EXPECT_EQ(encoder->bitRate(), 150000);

    // Only a registered codec takes a function.
    static const nf_codec_desc other = *desc;
    // The copy has the same contents at another address, so the factory must know its codecs by
    // address and not by their fields.
    EXPECT_EQ(nf_factory_set_encoder_bit_rate_func(factory, &other, setBitRate), -1);
    // A null function is refused even for the registered codec.
    EXPECT_EQ(nf_factory_set_encoder_bit_rate_func(factory, desc, nullptr), -1);
    EXPECT_FALSE(nf_factory_get_encoder_bit_rate_func(factory, &other));
}

INSTANTIATE_TEST_SUITE_P(Cases, H264RateTest,
                         ::testing::Values(RateCase{"pluginSetsTheRate", true, false},
                                           RateCase{"newEncoder", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct H264LossCase {
    const char *name;
    // What happens to the packets of frame 3 on the way.
    std::function<void(std::vector<H264PayloadTest::Packet> &)> spoil;
    // Whether frames 3 to 5 are lost until the key frame of frame 6.
    bool broken;
};

class H264LossTest : public H264PayloadTest, public ::testing::WithParamInterface<H264LossCase> {};

// A spoiled access unit is dropped whole and told; the frames after it wait for the next key frame.
TEST_P(H264LossTest, framesWaitForTheNextKeyFrame) {
    // Frames 0 to 8 with a key frame forced at 6. Payloads of at most 40 bytes split frame 3 into
    // several packets, which the next line makes sure of, because the cases need its first and
    // last packet to differ.
    auto sent = send(9, 40, {6});
    ASSERT_GT(sent[3].size(), 1u);
    GetParam().spoil(sent[3]);
    H264Depacketizer depacketizer;
    auto decoder = video::PluginDecoder::create(*desc);
    std::vector<int> shown;
    bool told = false;
    for (size_t frame = 0; frame < sent.size(); ++frame)
        for (const auto &packet : sent[frame]) {
            const auto result = depacketizer.push(packet.sequence, packet.timestamp, packet.marker,
                                                  packet.payload.data(), packet.payload.size());
            // The loss may be told later than it happened. When all of frame 3 is gone, the gap in
            // the sequence shows only at the first packet of frame 4.
            told = told || result.lost;
            if (!result.frame)
                continue;
            shown.push_back(static_cast<int>(frame));
            std::vector<video::FramePtr> pictures;
            EXPECT_TRUE(decoder->decode(result.frame->data(), result.frame->size(), pictures)) << frame;
        }
    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Frames 4 and 5 arrive undamaged but build on the missing frame 3, so they are held back
    // until key frame 6.
    const std::vector<int> recovered{0, 1, 2, 6, 7, 8};
    EXPECT_EQ(shown, GetParam().broken ? recovered : all);
    EXPECT_EQ(told, GetParam().broken);
}

// A repeated packet carries a sequence number already seen and does no harm. Packets out of order
// count as lost, since the depacketizer doesn't sort them: the last one coming first already
// leaves a gap.
INSTANTIATE_TEST_SUITE_P(
    Cases, H264LossTest,
    ::testing::Values(H264LossCase{"nothingLost", [](auto &) {}, false},
                      H264LossCase{"duplicated",
                                   [](auto &packets) { packets.insert(packets.begin() + 1, packets.front()); }, false},
                      H264LossCase{"firstLost", [](auto &packets) { packets.erase(packets.begin()); }, true},
                      H264LossCase{"lastLost", [](auto &packets) { packets.pop_back(); }, true},
                      H264LossCase{"wholeFrameLost", [](auto &packets) { packets.clear(); }, true},
                      H264LossCase{"reordered",
                                   [](auto &packets) {
                                       if (packets.size() > 1)
                                           std::swap(packets.front(), packets.back());
                                       else
                                           packets.front().sequence += 1;
                                   },
                                   true}),
    [](const auto &info) { return std::string(info.param.name); });

struct MalformedCase {
    const char *name;
    // The payloads of one access unit, the marker on the last.
    std::vector<std::vector<uint8_t>> payloads;
};

// Builds an FU-A payload: 0x7c is the indicator with type 28, and header holds the start bit 0x80,
// the end bit 0x40 and the unit's type. So 0x85 starts an IDR unit, 0x05 continues it and 0x45
// ends it. The size counts the data after these two bytes.
std::vector<uint8_t> fragment(uint8_t header, size_t size) {
    std::vector<uint8_t> payload{0x7c, header};
    payload.resize(size + 2, 0xab);
    return payload;
}

class H264MalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Whatever a peer sends, the access unit is dropped and told, and the next one with an IDR picture comes out.
TEST_P(H264MalformedTest, isDroppedAndTheNextKeyFrameComesThrough) {
    H264Depacketizer depacketizer;
    uint16_t sequence = 100;
    const auto &payloads = GetParam().payloads;
    bool told = false;
    // Sequence numbers have no gap and the timestamp stays the same, so a loss told here comes
    // from the payloads' contents.
    for (size_t i = 0; i < payloads.size(); ++i) {
        const auto result =
            depacketizer.push(sequence++, 9000, i + 1 == payloads.size(), payloads[i].data(), payloads[i].size());
        EXPECT_FALSE(result.frame);
        told = told || result.lost;
    }
    EXPECT_TRUE(told);
    // A single unit of type 5, an IDR picture, one frame later (9,000 + 3,600) and next in
    // sequence. It must come out even though the unit before it was dropped.
    const std::vector<uint8_t> idr{0x65, 0x88, 0x84, 0x21};
    const auto next = depacketizer.push(sequence++, 12600, true, idr.data(), idr.size());
    ASSERT_TRUE(next.frame);
    EXPECT_TRUE(next.keyFrame);
    // The depacketizer puts a four-byte Annex B start code before the unit.
    EXPECT_EQ(*next.frame, (std::vector<uint8_t>{0, 0, 0, 1, 0x65, 0x88, 0x84, 0x21}));
}

// One bad part spoils the whole unit: in stapAZeroLength a valid IDR unit follows the empty one
// and is dropped with it. In stapALengthPastTheEnd the length says 16 and two bytes follow. The
// first byte 0xe5 has the forbidden top bit set; 0x79 and 0x7d are types 25 and 29 of the
// interleaved mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, H264MalformedTest,
    ::testing::Values(MalformedCase{"emptyPayload", {{}}}, MalformedCase{"fuAIndicatorOnly", {{0x7c}}},
                      MalformedCase{"fuAWithoutData", {{0x7c, 0x85}}},
                      MalformedCase{"fuAStartAndEndInOne", {fragment(0xc5, 10)}},
                      MalformedCase{"fuAWithoutItsStart", {fragment(0x05, 10), fragment(0x45, 10)}},
                      MalformedCase{"fuAWithoutItsEnd", {fragment(0x85, 10), fragment(0x05, 10)}},
                      MalformedCase{"fuAStartedTwice", {fragment(0x85, 10), fragment(0x85, 10), fragment(0x45, 10)}},
                      MalformedCase{"fuAChangingType", {fragment(0x85, 10), fragment(0x41, 10)}},
                      MalformedCase{"fuAOfTypeZero", {fragment(0x80, 10), fragment(0x40, 10)}},
                      MalformedCase{"unitInsideAFragment", {fragment(0x85, 10), {0x41, 0x9a}, fragment(0x45, 10)}},
                      MalformedCase{"fuAOversized",
                                    [] {
                                        std::vector<std::vector<uint8_t>> payloads{fragment(0x85, 60000)};
                                        // The middle fragments alone add up to at least
                                        // MaxFrameSize, and the start adds 60,000 more. The order
                                        // of fragments is valid, so size is the only reason to
                                        // refuse them.
                                        for (size_t at = 0; at < H264Depacketizer::MaxFrameSize; at += 60000)
                                            payloads.push_back(fragment(0x05, 60000));
                                        payloads.push_back(fragment(0x45, 10));
                                        return payloads;
                                    }()},
                      MalformedCase{"stapAEmpty", {{0x78}}}, MalformedCase{"stapACutLength", {{0x78, 0x00}}},
                      MalformedCase{"stapALengthPastTheEnd", {{0x78, 0x00, 0x10, 0x67, 0x42}}},
                      MalformedCase{"stapAZeroLength", {{0x78, 0x00, 0x00, 0x00, 0x02, 0x65, 0x88}}},
                      MalformedCase{"stapAWithAForbiddenUnit", {{0x78, 0x00, 0x02, 0xe5, 0x88}}},
                      MalformedCase{"forbiddenBit", {{0xe5, 0x88, 0x84}}},
                      MalformedCase{"interleavedModeAggregate", {{0x79, 0x00, 0x01, 0x00, 0x02, 0x65, 0x88}}},
                      MalformedCase{"interleavedModeFragment", {{0x7d, 0x85, 0x00, 0x01, 0xab}}},
                      MalformedCase{"reservedType", {{0x1f, 0x00}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
