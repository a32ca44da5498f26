#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

#include "media/audio_stream.hh"
#include "media/echo_canceller.hh"
#include "media/media_test_support.hh"
#include "media/sound_card.hh"

namespace parlovox::test {
namespace {

constexpr int Rate = 16000;
constexpr size_t Frame = 320;

std::vector<int16_t> noise(size_t count, unsigned seed, double amplitude) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> normal(0.0, amplitude);
    std::vector<int16_t> samples(count);
    for (auto &sample : samples)
        sample = static_cast<int16_t>(std::clamp(normal(engine), -32000.0, 32000.0));
    return samples;
}

double decibels(const std::vector<int16_t> &samples, size_t from) {
    return 10 * std::log10(meanPower(samples.data() + from, samples.size() - from) + 1e-12);
}

struct EchoCase {
    const char *name;
    // What the loudspeaker plays (far end) and what the talker near the microphone says.
    bool farEnd;
    bool nearTalker;
    // Change of the microphone's level in the last two seconds, in dB: at most (echo) or at least (talker).
    double atMostDb;
    double atLeastDb;
};

class EchoCancellerTest : public ::testing::TestWithParam<EchoCase> {};

// The loudspeaker's sound reaches the microphone 30 ms later at half its level, with a faint reflection.
TEST_P(EchoCancellerTest, takesOutTheEchoAndLeavesTheTalker) {
    const auto &c = GetParam();
    const size_t total = Rate * 6;
    const auto far = c.farEnd ? noise(total, 7, 4000) : std::vector<int16_t>(total);
    const auto talker = c.nearTalker ? makeTone(440, Rate, 6.0, 0.05) : std::vector<int16_t>(total);
    const size_t delay = Rate * 30 / 1000;
    const size_t reflection = Rate * 55 / 1000;
    std::vector<int16_t> microphone(total);
    for (size_t i = 0; i < total; ++i) {
        double value = talker[i];
        if (i >= delay)
            value += 0.5 * far[i - delay];
        if (i >= reflection)
            value += 0.1 * far[i - reflection];
        microphone[i] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
    }

    media::EchoCanceller canceller(Rate, Frame);
    std::vector<int16_t> sent = microphone;
    for (size_t at = 0; at + Frame <= total; at += Frame) {
        canceller.playback(far.data() + at);
        canceller.capture(sent.data() + at);
    }
    const size_t tail = total - Rate * 2;
    const double change = decibels(sent, tail) - decibels(microphone, tail);
    EXPECT_LE(change, c.atMostDb);
    EXPECT_GE(change, c.atLeastDb);
    if (c.nearTalker) {
        // What is left is the talker: the tone now dominates what is sent.
        EXPECT_GT(toneShare(sent, 440, Rate, tail), 0.8) << toneShare(microphone, 440, Rate, tail);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EchoCancellerTest,
                         ::testing::Values(EchoCase{"echoOnly", true, false, -25, -200},
                                           EchoCase{"talkerOnly", false, true, 1, -3},
                                           EchoCase{"talkerOverEcho", true, true, -4, -200}),
                         [](const auto &info) { return std::string(info.param.name); });

// A room: what the loudspeaker plays comes back into the microphone 40 ms later at half its level.
class RoomCard final : public media::SoundCard {
public:
    std::string driverName() const override { return "Test"; }
    std::string deviceName() const override { return "room"; }
    int capabilities() const override { return 3; }

    std::unique_ptr<media::CaptureStream> openCapture(int) override { return std::make_unique<Microphone>(mAir); }
    std::unique_ptr<media::PlaybackStream> openPlayback(int) override { return std::make_unique<Loudspeaker>(mAir); }

private:
    // The room keeps what the loudspeaker played on the streams' own clocks, so that the echo comes back exactly
    // 40 ms later however the two threads are scheduled.
    struct Air {
        std::mutex mutex;
        std::vector<int16_t> played;
        std::optional<std::chrono::steady_clock::time_point> speakerStart;
    };
    struct Microphone final : media::CaptureStream {
        explicit Microphone(std::shared_ptr<Air> air) : air(std::move(air)) {}
        int sampleRate() const override { return Rate; }
        bool read(int16_t *out, size_t frames) override {
            if (!start)
                start = std::chrono::steady_clock::now();
            pacer.pace(frames);
            std::lock_guard lock(air->mutex);
            long long first = -1;
            if (air->speakerStart) {
                const auto since = std::chrono::duration_cast<std::chrono::microseconds>(*start - *air->speakerStart);
                first = since.count() * Rate / 1000000 + static_cast<long long>(read_) - Rate * 40 / 1000;
            }
            for (size_t i = 0; i < frames; ++i) {
                const long long at = first + static_cast<long long>(i);
                const bool heard = air->speakerStart && at >= 0 && at < static_cast<long long>(air->played.size());
                out[i] = heard ? static_cast<int16_t>(air->played[static_cast<size_t>(at)] / 2) : 0;
            }
            read_ += frames;
            return true;
        }
        std::shared_ptr<Air> air;
        std::optional<std::chrono::steady_clock::time_point> start;
        size_t read_ = 0;
        media::RealTimePacer pacer{Rate};
    };
    struct Loudspeaker final : media::PlaybackStream {
        explicit Loudspeaker(std::shared_ptr<Air> air) : air(std::move(air)) {}
        int sampleRate() const override { return Rate; }
        bool write(const int16_t *in, size_t frames) override {
            {
                std::lock_guard lock(air->mutex);
                if (!air->speakerStart)
                    air->speakerStart = std::chrono::steady_clock::now();
                air->played.insert(air->played.end(), in, in + frames);
            }
            pacer.pace(frames);
            return true;
        }
        std::shared_ptr<Air> air;
        media::RealTimePacer pacer{Rate};
    };
    std::shared_ptr<Air> mAir = std::make_shared<Air>();
};

// The far end: talks (noise) into its microphone and keeps what its loudspeaker plays.
class TalkerCard final : public media::SoundCard {
public:
    std::string driverName() const override { return "Test"; }
    std::string deviceName() const override { return "talker"; }
    int capabilities() const override { return 3; }

    std::unique_ptr<media::CaptureStream> openCapture(int) override { return std::make_unique<Voice>(); }
    std::unique_ptr<media::PlaybackStream> openPlayback(int) override { return std::make_unique<Ear>(mHeard); }

    std::vector<int16_t> heard() {
        std::lock_guard lock(mHeard->mutex);
        return mHeard->samples;
    }

private:
    struct Heard {
        std::mutex mutex;
        std::vector<int16_t> samples;
    };
    struct Voice final : media::CaptureStream {
        int sampleRate() const override { return Rate; }
        bool read(int16_t *out, size_t frames) override {
            pacer.pace(frames);
            const auto chunk = noise(frames, seed++, 4000);
            std::copy(chunk.begin(), chunk.end(), out);
            return true;
        }
        unsigned seed = 11;
        media::RealTimePacer pacer{Rate};
    };
    struct Ear final : media::PlaybackStream {
        explicit Ear(std::shared_ptr<Heard> heard) : heard(std::move(heard)) {}
        int sampleRate() const override { return Rate; }
        bool write(const int16_t *in, size_t frames) override {
            pacer.pace(frames);
            std::lock_guard lock(heard->mutex);
            heard->samples.insert(heard->samples.end(), in, in + frames);
            return true;
        }
        std::shared_ptr<Heard> heard;
        media::RealTimePacer pacer{Rate};
    };
    std::shared_ptr<Heard> mHeard = std::make_shared<Heard>();
};

// What the far end hears of its own voice, in dB, after a call of a few seconds with a stream in the room.
double echoHeardByFarEnd(bool cancel) {
    auto sink = std::make_shared<TestEventSink>();
    media::AudioStream far(sink);
    media::AudioStream near(sink);
    auto talker = std::make_shared<TalkerCard>();
    auto room = std::make_shared<RoomCard>();
    unsigned long long received = 0;
    far.setListener({.onStatsUpdated = [&](const CallStats &stats) { received = stats.values().packetsReceived; },
                     .onDtmfReceived = {}});
    if (!far.bind("127.0.0.1") || !near.bind("127.0.0.1") || !far.setRemote("127.0.0.1", near.localRtpPort()) ||
        !near.setRemote("127.0.0.1", far.localRtpPort()))
        return 0;
    media::AudioStreamParams params;
    params.sendPayload = {0, "PCMU", 8000, 1};
    params.cardRate = Rate;
    params.captureCard = params.playbackCard = talker;
    if (!far.start(params))
        return 0;
    params.captureCard = params.playbackCard = room;
    params.echoCancellation = cancel;
    if (!near.start(params))
        return 0;
    sink->runUntil([&] { return received >= 125; }, std::chrono::seconds(10));
    far.stop();
    near.stop();
    const auto heard = talker->heard();
    if (heard.size() < static_cast<size_t>(Rate) * 2)
        return 0;
    return decibels(heard, heard.size() - Rate);
}

TEST(EchoCancellation, theFarEndNoLongerHearsItselfThroughTheRoom) {
    const double plain = echoHeardByFarEnd(false);
    const double cancelled = echoHeardByFarEnd(true);
    // Half the level through the room: about 28 dB under full scale for this voice; once cancelled, at least 10 dB less
    // (20 and more as a rule).
    EXPECT_GT(plain, -32);
    EXPECT_LT(cancelled, plain - 10);
}

} // namespace
} // namespace parlovox::test
