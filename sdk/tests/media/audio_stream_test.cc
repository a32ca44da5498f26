/*
 * Runs real audio streams against each other over loopback sockets and judges them by what
 * arrives. Each Side joins a stream to a sound card that reads a tone from one WAV file and writes
 * what was played to another. The usual course is to bind both ends, give each the other's port,
 * start them, and wait on the event sink until the statistics show enough packets. The tests then
 * check the recorded audio, the statistics, the digits or the thread count. Output files are read
 * after the stream that fills them has stopped.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "media/audio_stream.hh"
#include "media/file_sound_card.hh"
#include "media/media_file.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using media::AudioStream;
using media::AudioStreamParams;
using media::RtpPayload;

// Samples per second on the card side, also used as a length: CardRate samples are one second and
// CardRate / 4 is 250 ms.
constexpr int CardRate = 48000;

// Linux lists one directory per thread of the process here, and the empty braces stand for the end
// iterator. The count covers the whole process, not one stream, so tests compare it with an
// earlier count.
long threadCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

// Loses every n-th RTP packet on the way out.
class DropEveryNth final : public media::PacketFilter {
public:
    explicit DropEveryNth(int n) : mN(n) {}
    // RTCP passes without being counted, so the loss ratio concerns RTP alone. With n = 5, packets
    // 5, 10, 15 and so on are lost, which is 20 percent. n must not be 0, as it is the divisor.
    bool pass(const uint8_t *, size_t, bool rtcp) override { return rtcp || ++mCount % mN != 0; }

private:
    int mN;
    std::atomic<int> mCount{0};
};

// One side of a call: a stream on its own file card, with what it was told.
struct Side {
    // The card is built from the two paths, so input and output have to stay declared before it.
    // With a tone of 0 no input file is written, and the card gets a path where this code has put
    // nothing.
    Side(TempFolder &folder, const std::string &name, std::shared_ptr<TestEventSink> sink, double toneHz)
        : input(folder.file(name + "-in.wav")), output(folder.file(name + "-out.wav")),
          card(std::make_shared<media::FileSoundCard>(name, input, output)), stream(sink) {
        if (toneHz > 0)
            media::writeWavFile(input, CardRate, 1, makeTone(toneHz, CardRate, 0.5));
        // The callbacks hold a pointer to this Side, so it must not be copied or moved while its
        // stream can still report.
        media::AudioStreamListener listener;
        listener.onStatsUpdated = [this](const CallStats &s) { lastStats = s; };
        listener.onDtmfReceived = [this](char c) { digits.push_back(c); };
        stream.setListener(listener);
    }

    // A telephoneEvent of -1 means that no event payload was agreed; sendDtmf then refuses every
    // digit. One card serves as both microphone and loudspeaker.
    AudioStreamParams params(const RtpPayload &payload, int telephoneEvent = -1) const {
        AudioStreamParams p;
        p.sendPayload = payload;
        p.telephoneEventNumber = telephoneEvent;
        p.captureCard = card;
        p.playbackCard = card;
        p.cardRate = CardRate;
        return p;
    }

    // The result of the read is not looked at, so callers assert the number of samples before they
    // measure anything.
    std::vector<int16_t> received() const {
        int rate = 0, channels = 0;
        std::vector<int16_t> samples;
        media::readWavFile(output, rate, channels, samples);
        return samples;
    }

    std::string input;
    std::string output;
    std::shared_ptr<media::FileSoundCard> card;
    AudioStream stream;
    CallStats lastStats;
    std::string digits;
};

class AudioStreamTest : public ::testing::Test {
protected:
    // Binds both streams on the address and points each at the other.
    void connect(Side &a, Side &b, const std::string &address = "127.0.0.1") {
        // Both ends are bound before either is given a remote, because a stream's port is known
        // only once it is bound. An ASSERT that fails here leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(a.stream.bind(address));
        ASSERT_TRUE(b.stream.bind(address));
        ASSERT_TRUE(a.stream.setRemote(address, b.stream.localRtpPort()));
        ASSERT_TRUE(b.stream.setRemote(address, a.stream.localRtpPort()));
    }

    // Compares with the total in the latest report, not with packets since the call. To wait for
    // new packets, a caller adds the current total, as the mute and recording tests do.
    bool waitForPackets(Side &side, unsigned long long packets) {
        return sink->runUntil([&] { return side.lastStats.values().packetsReceived >= packets; }, 6s);
    }

    TempFolder folder;
    std::shared_ptr<TestEventSink> sink = std::make_shared<TestEventSink>();
};

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct CodecCase {
    const char *name;
    RtpPayload payload;
    const char *address;
};

class AudioStreamCodecTest : public AudioStreamTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(AudioStreamCodecTest, carriesToneBothWays) {
    const CodecCase &c = GetParam();
    Side a(folder, "a", sink, 1000);
    Side b(folder, "b", sink, 1000);
    connect(a, b, c.address);
    ASSERT_TRUE(a.stream.start(a.params(c.payload)));
    ASSERT_TRUE(b.stream.start(b.params(c.payload)));
    // About a second and a half of audio each way.
    ASSERT_TRUE(waitForPackets(a, 75));
    ASSERT_TRUE(waitForPackets(b, 75));
    a.stream.stop();
    b.stream.stop();

    for (Side *side : {&a, &b}) {
        const auto samples = side->received();
        // More than one second is needed, so that at least 750 ms are left to measure after the
        // skipped quarter second.
        ASSERT_GT(samples.size(), size_t(CardRate));
        // Skip the start, where the jitter buffer fills.
        EXPECT_GT(toneShare(samples, 1000, CardRate, CardRate / 4), 0.8) << side->output;
        // No tone was played at 1700 Hz, so this is the counter-check: a measure that rated every
        // frequency high would fail here.
        EXPECT_LT(toneShare(samples, 1700, CardRate, CardRate / 4), 0.05) << side->output;
        // The tone's share is relative and could be high in a very faint signal, so the power is
        // checked as well.
        EXPECT_GT(meanPower(samples.data() + CardRate / 4, samples.size() - CardRate / 4), 0.05);
    }
    EXPECT_NEAR(b.lastStats.getReceiverLossRate(), 0, 1);
    EXPECT_GT(b.lastStats.getDownloadBandwidth(), 0);
    EXPECT_GT(b.lastStats.getQuality(), 4.5);
}

// 0 and 8 are the fixed RTP numbers of PCMU and PCMA, while 96 comes from the dynamic range. Opus
// is announced as 48000 Hz with two channels whatever it carries, so the mono tone used here is no
// contradiction.
INSTANTIATE_TEST_SUITE_P(Codecs, AudioStreamCodecTest,
                         ::testing::Values(CodecCase{"PCMU", {0, "PCMU", 8000, 1}, "127.0.0.1"},
                                           CodecCase{"PCMA", {8, "PCMA", 8000, 1}, "127.0.0.1"},
                                           CodecCase{"Opus", {96, "opus", 48000, 2}, "127.0.0.1"},
                                           CodecCase{"OpusIPv6", {96, "opus", 48000, 2}, "::1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AudioStreamTest, sendsAndReceivesDtmfEvents) {
    Side a(folder, "a", sink, 0);
    Side b(folder, "b", sink, 0);
    connect(a, b);
    const RtpPayload pcmu{0, "PCMU", 8000, 1};
    ASSERT_TRUE(a.stream.start(a.params(pcmu, 100)));
    ASSERT_TRUE(b.stream.start(b.params(pcmu, 100)));
    // The digits are handed over without a pause and each must be accepted. The comparison of the
    // whole string further down shows that each arrives once and in order.
    for (char c : std::string("1#D*9"))
        EXPECT_EQ(a.stream.sendDtmf(c), 0);
    // Not a DTMF key, so it is refused and must not show up at b.
    EXPECT_EQ(a.stream.sendDtmf('x'), -1);
    EXPECT_TRUE(sink->runUntil([&] { return b.digits.size() >= 5; }, 5s));
    EXPECT_EQ(b.digits, "1#D*9");
    EXPECT_EQ(a.digits, "");
}

// A call readies its stream while it waits for the answer: the answer and later restarts wake those threads, and
// only the call's end lets them go.
TEST_F(AudioStreamTest, startsAndRestartsOnThreadsMadeByPrepare) {
    Side a(folder, "a", sink, 1000);
    Side b(folder, "b", sink, 1000);
    connect(a, b);
    const RtpPayload pcmu{0, "PCMU", 8000, 1};
    // b runs before the threads are counted, so its own threads are part of the baseline and the
    // difference belongs to a.
    ASSERT_TRUE(b.stream.start(b.params(pcmu)));
    const long before = threadCount();
    a.stream.prepare();
    EXPECT_EQ(threadCount(), before + 3);
    // The second pass calls start on a stream that is already running. The count must stay at
    // three extra threads, which shows that the restart reused them, and packets must still flow
    // both ways.
    for (const unsigned long long packets : {10ULL, 20ULL}) {
        ASSERT_TRUE(a.stream.start(a.params(pcmu)));
        EXPECT_EQ(threadCount(), before + 3);
        EXPECT_TRUE(waitForPackets(b, packets));
        EXPECT_TRUE(waitForPackets(a, packets));
    }
    a.stream.stop();
    EXPECT_FALSE(a.stream.isRunning());
    // A joined thread can linger in /proc for a moment after it returned.
    EXPECT_TRUE(sink->runUntil([&] { return threadCount() == before; }, 2s));
}

TEST_F(AudioStreamTest, refusesDtmfWithoutTelephoneEvent) {
    Side a(folder, "a", sink, 0);
    Side b(folder, "b", sink, 0);
    connect(a, b);
    ASSERT_TRUE(a.stream.start(a.params({0, "PCMU", 8000, 1})));
    EXPECT_EQ(a.stream.sendDtmf('1'), -1);
}

TEST_F(AudioStreamTest, reportsPacketLossOnBothEnds) {
    Side a(folder, "a", sink, 1000);
    Side b(folder, "b", sink, 1000);
    connect(a, b);
    const RtpPayload pcma{8, "PCMA", 8000, 1};
    auto params = a.params(pcma);
    // Only a's outgoing packets are thinned. The way from b to a stays whole, which is why a's own
    // receiver loss is expected near 0.
    params.outgoingFilter = std::make_shared<DropEveryNth>(5);
    ASSERT_TRUE(a.stream.start(params));
    ASSERT_TRUE(b.stream.start(b.params(pcma)));
    // b sees the gaps itself; a learns of them from b's receiver reports.
    ASSERT_TRUE(sink->runUntil(
        [&] { return b.lastStats.values().packetsReceived >= 60 && a.lastStats.getSenderLossRate() > 0; }, 6s));
    // The wait ended with at least 60 packets received. At four out of five that means about 75
    // sent and 15 lost, which leaves room above the limit of 10. The sender's figure gets a wider
    // tolerance because a has it second-hand.
    EXPECT_NEAR(b.lastStats.getReceiverLossRate(), 20, 4);
    EXPECT_NEAR(a.lastStats.getSenderLossRate(), 20, 8);
    EXPECT_GT(b.lastStats.values().packetsLost, 10u);
    EXPECT_LT(b.lastStats.getQuality(), 4);
    EXPECT_NEAR(a.lastStats.getReceiverLossRate(), 0, 1);
    EXPECT_GE(a.lastStats.getRoundTripDelay(), 0);
    EXPECT_LT(a.lastStats.getRoundTripDelay(), 200);
}

// Sends raw datagrams to a stream's RTP port.
class RawSender {
public:
    RawSender() : mFd(socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~RawSender() { close(mFd); }
    void send(int port, const std::vector<uint8_t> &data) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(mFd, data.data(), data.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    }

private:
    int mFd;
};

// A peer's address is taken only as an IP literal with ports that fit: nothing is looked up, no port wraps.
TEST_F(AudioStreamTest, takesOnlyNumericRemotesWithPortsInRange) {
    struct Remote {
        const char *address;
        int rtpPort;
        int rtcpPort;
        bool taken;
    };
    // An RTCP port of 0 stands for the RTP port plus one: 65534 is taken because 65535 still fits,
    // and 65535 is refused because 65536 does not. Cut to 16 bits, 70000 would turn into 4464, so
    // the range must be checked before the port is narrowed.
    const Remote remotes[]{
        {"127.0.0.1", 4000, 0, true},
        {"::1", 4000, 0, true},
        {"127.0.0.1", 65534, 0, true},
        {"127.0.0.1", 4000, 65535, true},
        {"localhost", 4000, 0, false},

        {"", 4000, 0, false},
        {"127.0.0.1", 70000, 0, false},
        {"127.0.0.1", 65536, 0, false},
        {"127.0.0.1", -1, 0, false},
        {"127.0.0.1", 0, 0, false},
        {"127.0.0.1", 65535, 0, false},
        {"127.0.0.1", 4000, 70000, false},
        {"127.0.0.1", 4000, -5, false},
    };
    AudioStream stream(sink);
    for (const auto &remote : remotes)
        EXPECT_EQ(stream.setRemote(remote.address, remote.rtpPort, remote.rtcpPort), remote.taken)
            << remote.address << " " << remote.rtpPort << " " << remote.rtcpPort;
}

TEST_F(AudioStreamTest, dropsMalformedPacketsAndLatchesOnlyOnValidOnes) {
    Side a(folder, "a", sink, 1000);
    Side b(folder, "b", sink, 0);
    ASSERT_TRUE(a.stream.bind("127.0.0.1"));
    ASSERT_TRUE(b.stream.bind("127.0.0.1"));
    ASSERT_TRUE(a.stream.setRemote("127.0.0.1", b.stream.localRtpPort()));
    // b starts with a wrong idea of where a is: symmetric RTP must correct it from a's packets.
    ASSERT_TRUE(b.stream.setRemote("127.0.0.1", 9));
    const RtpPayload pcmu{0, "PCMU", 8000, 1};
    ASSERT_TRUE(b.stream.start(b.params(pcmu)));

    RawSender raw;
    // Each packet breaks one rule while its other fields look plausible. In the third, 15 CSRCs
    // would need 60 bytes after the 12-byte header, but only 4 follow. In the fifth, the last byte
    // asks for 64 bytes of padding in a payload of 2.
    const std::vector<std::vector<uint8_t>> malformed{
        {0x80, 0x00, 0x00},                                                       // shorter than a header
        {0x40, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF},             // version 1
        {0x8F, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, // 15 CSRCs announced, none there
        {0x90, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0xBE, 0xDE, 0xFF, 0xFF}, // extension longer than the packet
        {0xA0, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0x40},             // padding longer than the payload
        {0x80, 0x63, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF},             // payload type never negotiated
        {0x81, 0xC9, 0x00, 0x40, 0, 0, 0, 1},                                     // RTCP claiming 65 words
    };
    for (const auto &packet : malformed)
        raw.send(b.stream.localRtpPort(), packet);
    // A length field of 0xFFFF claims 65536 words, or 262144 bytes, in a packet of 8. This one
    // goes to the RTCP port, so that path is tested too.
    raw.send(b.stream.localRtcpPort(), {0x80, 0xC8, 0xFF, 0xFF, 1, 2, 3, 4});

    // a starts only after the bad packets were sent, so they come first and b would already have
    // settled on their sender if it trusted one of them.
    ASSERT_TRUE(a.stream.start(a.params(pcmu)));
    ASSERT_TRUE(sink->runUntil([&] { return b.lastStats.values().packetsReceived >= 25; }, 5s));
    // Seven packets on the RTP port and one on the RTCP port, so at least 8 must be counted as
    // discarded.
    EXPECT_GE(b.lastStats.values().packetsDiscarded, malformed.size() + 1);
    EXPECT_EQ(b.stream.remoteRtpAddress(), "127.0.0.1:" + std::to_string(a.stream.localRtpPort()));
    // b's packets now reach a.
    EXPECT_TRUE(waitForPackets(a, 10));
}

TEST_F(AudioStreamTest, mutedMicrophoneSendsSilenceAndMeterShowsIt) {
    Side a(folder, "a", sink, 1000);
    Side b(folder, "b", sink, 0);
    connect(a, b);
    const RtpPayload pcmu{0, "PCMU", 8000, 1};
    ASSERT_TRUE(a.stream.start(a.params(pcmu)));
    ASSERT_TRUE(b.stream.start(b.params(pcmu)));
    ASSERT_TRUE(waitForPackets(b, 5));
    EXPECT_GT(a.stream.recordLevelDb(), -12.0f);
    a.stream.setMicrophoneMuted(true);
    // Fifty further packets are about one second of muted sound, which puts the half second
    // measured at the end well inside the silence.
    const auto mutedFrom = b.lastStats.values().packetsReceived;
    ASSERT_TRUE(waitForPackets(b, mutedFrom + 50));
    EXPECT_LT(a.stream.recordLevelDb(), -100.0f);
    b.stream.stop();
    const auto samples = b.received();
    // The last half second, well after the mute, is silent.
    ASSERT_GT(samples.size(), size_t(CardRate));
    EXPECT_LT(meanPower(samples.data() + samples.size() - CardRate / 2, CardRate / 2), 1e-5);
}

TEST_F(AudioStreamTest, recordsBothSidesToMatroska) {
    Side a(folder, "a", sink, 1000);
    Side b(folder, "b", sink, 600);
    connect(a, b);
    const RtpPayload opus{96, "opus", 48000, 2};
    ASSERT_TRUE(a.stream.start(a.params(opus)));
    ASSERT_TRUE(b.stream.start(b.params(opus)));
    const std::string path = folder.file("call.mkv");
    ASSERT_TRUE(a.stream.startRecording(path));
    EXPECT_TRUE(a.stream.isRecording());
    // The length is taken from the clock, not worked out from the packet count, because the wait
    // ends only when a statistics report shows the 60 packets and so may run longer.
    const auto began = std::chrono::steady_clock::now();
    const auto from = a.lastStats.values().packetsReceived;
    ASSERT_TRUE(waitForPackets(a, from + 60));
    a.stream.stopRecording();
    const auto recordedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    EXPECT_FALSE(a.stream.isRecording());

    const auto duration = media::probeAudioDurationMs(path);
    EXPECT_NEAR(double(duration), double(recordedMs), recordedMs * 0.1);
    media::AudioFileReader reader;
    ASSERT_TRUE(reader.open(path, CardRate));
    // Room for four seconds of mono sound, then cut to what was read. Without the resize, trailing
    // zeros would count as recorded samples.
    std::vector<int16_t> samples(static_cast<size_t>(CardRate) * 4);
    samples.resize(reader.read(samples.data(), samples.size()));
    // Both voices are in: a's own 1 kHz and b's 600 Hz.
    const double local = toneShare(samples, 1000, CardRate, CardRate / 4);
    const double remote = toneShare(samples, 600, CardRate, CardRate / 4);
    EXPECT_GT(local, 0.25);
    EXPECT_GT(remote, 0.25);
    EXPECT_GT(local + remote, 0.8);
}

} // namespace
} // namespace parlovox::test
