/*
 * Runs two audio streams over loopback with SRTP keys set up front and inspects both the wire and
 * the sound at the far end. Stream a sends a 1 kHz tone through a WireTap to stream b. The tap's
 * copies are then decoded as if they were plain PCMU, which must not give the tone, while b's
 * output file must. The ports fix the order: both streams bind before the tap is built, and the
 * tap exists before either stream gets its remote address.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/audio_stream.hh"
#include "media/file_sound_card.hh"
#include "media/g711.hh"
#include "media/media_test_support.hh"
#include "media/srtp_session.hh"
#include "media/wav_file.hh"
#include "media/wire_tap.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

constexpr int SdesCardRate = 48000;
constexpr std::size_t SdesRtpHeader = 12;
// 8000 samples a second at one byte each make 160 bytes in 20 ms.
constexpr std::size_t SdesPcmuBytesPer20Ms = 160;

struct SuiteCase {
    const char *name;
    media::SrtpSuite suite;
    std::size_t tagBytes;
};

// GoogleTest finds this overload through the type's namespace and prints the name instead of raw
// bytes.
void PrintTo(const SuiteCase &c, std::ostream *out) {
    *out << c.name;
}

class SdesWireTest : public ::testing::TestWithParam<SuiteCase> {};

// SDES keys protect a stream from its first packet: the wire shows SRTP only, the far end hears the tone.
TEST_P(SdesWireTest, capturedPacketsAreSrtpAndTheToneArrives) {
    const auto &c = GetParam();
    TempFolder folder;
    auto sink = std::make_shared<TestEventSink>();
    const std::string input = folder.file("in.wav");
    media::writeWavFile(input, SdesCardRate, 1, makeTone(1000, SdesCardRate, 0.5));
    auto sender = std::make_shared<media::FileSoundCard>("sender", input, folder.file("sender-out.wav"));
    auto receiver = std::make_shared<media::FileSoundCard>("receiver", std::string(), folder.file("receiver-out.wav"));
    media::AudioStream a(sink), b(sink);
    unsigned long long received = 0;
    b.setListener(
        {.onStatsUpdated = [&](const CallStats &s) { received = s.values().packetsReceived; }, .onDtmfReceived = {}});
    ASSERT_TRUE(a.bind("127.0.0.1"));
    ASSERT_TRUE(b.bind("127.0.0.1"));
    WireTap tap(a.localRtpPort(), b.localRtpPort());
    // RTP and RTCP get the same port, because the tap has one socket per side.
    ASSERT_TRUE(a.setRemote("127.0.0.1", tap.portForA(), tap.portForA()));
    ASSERT_TRUE(b.setRemote("127.0.0.1", tap.portForB(), tap.portForB()));
    const auto keyA = media::makeSrtpKey(), keyB = media::makeSrtpKey();
    media::AudioStreamParams params;
    params.sendPayload = {0, "PCMU", 8000, 1};
    params.cardRate = SdesCardRate;
    auto pa = params, pb = params;
    pa.captureCard = pa.playbackCard = sender;
    pb.captureCard = pb.playbackCard = receiver;
    // The keys are crossed: the one a sends with is the one b receives with.
    pa.protection = media::SrtpSession::create(c.suite, keyA, keyB);
    pb.protection = media::SrtpSession::create(c.suite, keyB, keyA);
    ASSERT_TRUE(pa.protection && pb.protection);
    ASSERT_TRUE(a.start(pa));
    ASSERT_TRUE(b.start(pb));
    // 75 packets are 1.5 s of audio, which leaves room for the 50-packet minimum below.
    ASSERT_TRUE(sink->runUntil([&] { return received >= 75; }, 8s));
    a.stop();
    b.stop();

    std::vector<int16_t> decodedFromWire;
    for (const auto &datagram : tap.captured()) {
        // Keeps a's PCMU packets. The mask drops the marker bit, and RTCP falls out here, since a
        // sender report's 200 becomes 72.
        if (!datagram.fromA || datagram.bytes.size() <= SdesRtpHeader || (datagram.bytes[1] & 0x7f) != 0)
            continue;
        // SRTP leaves the header readable and encrypts the payload without lengthening it, so the
        // tag is the whole difference: 182 bytes with tag80, 176 with tag32.
        EXPECT_EQ(datagram.bytes.size(), SdesRtpHeader + SdesPcmuBytesPer20Ms + c.tagBytes);
        // The size is tested again because a failed EXPECT does not leave the loop.
        for (std::size_t i = SdesRtpHeader; i < SdesRtpHeader + SdesPcmuBytesPer20Ms && i < datagram.bytes.size(); ++i)
            decodedFromWire.push_back(media::g711::ulawToLinear(datagram.bytes[i]));
    }
    ASSERT_GT(decodedFromWire.size(), 50 * SdesPcmuBytesPer20Ms);
    EXPECT_LT(toneShare(decodedFromWire, 1000, 8000, 0), 0.05);
    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(folder.file("receiver-out.wav"), rate, channels, heard));
    EXPECT_GT(toneShare(heard, 1000, SdesCardRate, SdesCardRate / 4), 0.8);
}

INSTANTIATE_TEST_SUITE_P(Suites, SdesWireTest,
                         ::testing::Values(SuiteCase{"tag80", media::SrtpSuite::AesCm128HmacSha1_80, 10},
                                           SuiteCase{"tag32", media::SrtpSuite::AesCm128HmacSha1_32, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
