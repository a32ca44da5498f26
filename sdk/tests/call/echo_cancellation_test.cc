#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

#include "media/audio_stream.hh"
#include "media/echo_canceller.hh"
#include "media/loop_sound_card.hh"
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

using Clock = std::chrono::steady_clock;

Clock::time_point frameTime(Clock::time_point start, size_t at, int rate = Rate) {
    return start + std::chrono::microseconds(at * 1000000 / static_cast<size_t>(rate));
}

// What the canceller sends of what the microphone heard while the loudspeaker played far, frame by frame in real time.
std::vector<int16_t> cancelled(media::EchoCanceller &canceller, const std::vector<int16_t> &far,
                               const std::vector<int16_t> &microphone, int rate = Rate, size_t frame = Frame) {
    const auto start = Clock::now();
    std::vector<int16_t> sent = microphone;
    for (size_t at = 0; at + frame <= sent.size(); at += frame) {
        canceller.playback(far.data() + at, frame, rate, frameTime(start, at, rate));
        canceller.capture(sent.data() + at, frameTime(start, at, rate));
    }
    return sent;
}

struct EchoCase {
    const char *name;
    // What the loudspeaker plays (far end) and what the talker near the microphone says.
    bool farEnd;
    bool nearTalker;
    // The room's echo delay, and the delay the canceller is told (calibration).
    int roomDelayMs;
    int toldDelayMs;
    // Change of the microphone's level in the last two seconds, in dB: at most (echo) or at least (talker).
    double atMostDb;
    double atLeastDb;
};

class EchoCancellerTest : public ::testing::TestWithParam<EchoCase> {};

// The loudspeaker's sound reaches the microphone later at half its level, with a faint reflection 25 ms after.
TEST_P(EchoCancellerTest, takesOutTheEchoAndLeavesTheTalker) {
    const auto &c = GetParam();
    const size_t total = Rate * 6;
    const auto far = c.farEnd ? noise(total, 7, 4000) : std::vector<int16_t>(total);
    const auto talker = c.nearTalker ? makeTone(440, Rate, 6.0, 0.05) : std::vector<int16_t>(total);
    const auto delay = static_cast<size_t>(Rate * c.roomDelayMs / 1000);
    const size_t reflection = delay + Rate * 25 / 1000;
    std::vector<int16_t> microphone(total);
    for (size_t i = 0; i < total; ++i) {
        double value = talker[i];
        if (i >= delay)
            value += 0.5 * far[i - delay];
        if (i >= reflection)
            value += 0.1 * far[i - reflection];
        microphone[i] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
    }

    media::EchoCanceller canceller(Rate, Frame, c.toldDelayMs);
    const auto sent = cancelled(canceller, far, microphone);
    const size_t tail = total - Rate * 2;
    const double change = decibels(sent, tail) - decibels(microphone, tail);
    EXPECT_LE(change, c.atMostDb);
    EXPECT_GE(change, c.atLeastDb);
    if (c.nearTalker) {
        // What is left is the talker: the tone now dominates what is sent.
        EXPECT_GT(toneShare(sent, 440, Rate, tail), 0.8) << toneShare(microphone, 440, Rate, tail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoCancellerTest,
    ::testing::Values(EchoCase{"echoOnly", true, false, 30, 0, -25, -200},
                      EchoCase{"talkerOnly", false, true, 30, 0, 1, -3},
                      EchoCase{"talkerOverEcho", true, true, 30, 0, -4, -200},
                      // Longer than the filter reaches: only a measured delay brings it within reach.
                      EchoCase{"farEchoUnknownDelay", true, false, 300, 0, 0, -3},
                      EchoCase{"farEchoCalibratedDelay", true, false, 300, 300, -25, -200}),
    [](const auto &info) { return std::string(info.param.name); });

// Frames of 10 to 60 ms, at both rates the canceller runs at: the echo goes as it does with 20 ms frames. Except with
// 10 ms at 8 kHz: its reach is 13 blocks of 80 samples, which settle more slowly (19 dB after 4 s, 21 after 8 s).
struct FrameCase {
    int rate;
    int frameMs;
    double atMostDb;
};

class EchoCancellerFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(EchoCancellerFrameTest, takesOutTheEchoWhateverTheFrame) {
    const auto [rate, frameMs, atMostDb] = GetParam();
    const auto frame = static_cast<size_t>(rate * frameMs / 1000);
    const size_t total = static_cast<size_t>(rate) * 6 / frame * frame;
    const auto far = noise(total, 17, 4000);
    const auto delay = static_cast<size_t>(rate * 30 / 1000);
    std::vector<int16_t> microphone(total);
    for (size_t i = delay; i < total; ++i)
        microphone[i] = static_cast<int16_t>(far[i - delay] / 2);

    media::EchoCanceller canceller(rate, frame);
    const auto sent = cancelled(canceller, far, microphone, rate, frame);
    const size_t tail = total - static_cast<size_t>(rate) * 2;
    EXPECT_LT(decibels(sent, tail) - decibels(microphone, tail), atMostDb);
}

INSTANTIATE_TEST_SUITE_P(Frames, EchoCancellerFrameTest,
                         ::testing::Values(FrameCase{8000, 10, -17}, FrameCase{8000, 20, -25}, FrameCase{8000, 30, -25},
                                           FrameCase{16000, 10, -25}, FrameCase{16000, 30, -25},
                                           FrameCase{16000, 40, -25}, FrameCase{16000, 60, -25}),
                         [](const auto &info) {
                             return std::to_string(info.param.rate) + "Hz" + std::to_string(info.param.frameMs) + "ms";
                         });

// Cards hand frames over in bursts and the threads run when they can: the canceller lines them up by their times.
struct HandOver {
    const char *name;
    // Loudspeaker frames handed over before the microphone frame of the same moment, and in bursts of how many.
    size_t playbackAhead;
    size_t burst;
};

class EchoCancellerHandOverTest : public ::testing::TestWithParam<HandOver> {};

TEST_P(EchoCancellerHandOverTest, linesPlayedAndHeardUpByTheirTimes) {
    const auto &h = GetParam();
    const size_t total = Rate * 6;
    const auto far = noise(total, 3, 4000);
    const size_t delay = Rate * 40 / 1000;
    std::vector<int16_t> microphone(total);
    for (size_t i = delay; i < total; ++i)
        microphone[i] = static_cast<int16_t>(far[i - delay] / 2);

    media::EchoCanceller canceller(Rate, Frame);
    const auto start = Clock::now();
    std::vector<int16_t> sent = microphone;
    const size_t frames = total / Frame;
    size_t played = 0;
    for (size_t k = 0; k < frames; ++k) {
        // The loudspeaker's thread catches up a burst at a time.
        while (played < std::min(frames, k + h.playbackAhead + 1)) {
            for (size_t b = 0; b < h.burst && played < frames; ++b, ++played)
                canceller.playback(far.data() + played * Frame, Frame, Rate, frameTime(start, played * Frame));
        }
        canceller.capture(sent.data() + k * Frame, frameTime(start, k * Frame));
    }
    const size_t tail = total - Rate * 2;
    EXPECT_LT(decibels(sent, tail) - decibels(microphone, tail), -25);
}

INSTANTIATE_TEST_SUITE_P(Schedules, EchoCancellerHandOverTest,
                         ::testing::Values(HandOver{"inStep", 0, 1}, HandOver{"loudspeakerAhead", 3, 1},
                                           HandOver{"burstsOfThree", 0, 3}, HandOver{"farAheadInBursts", 8, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

// The loudspeaker played nothing: what the microphone heard goes out exactly as it was, and the filter is not run.
TEST(EchoCanceller, leavesTheMicrophoneAloneWhileNothingIsPlayed) {
    const auto talker = makeTone(440, Rate, 2.0, 0.3);
    const std::vector<int16_t> silence(Frame);
    media::EchoCanceller canceller(Rate, Frame);
    const auto start = Clock::now();
    std::vector<int16_t> sent = talker;
    for (size_t at = 0; at + Frame <= sent.size(); at += Frame) {
        canceller.playback(silence.data(), Frame, Rate, frameTime(start, at));
        canceller.capture(sent.data() + at, frameTime(start, at));
    }
    EXPECT_EQ(sent, talker);
}

// The microphone goes silent while the loudspeaker plays on (muted at the card, or its path cut): what is sent is
// that silence, not the filter's estimate of an echo, and once the echo is heard again it is taken out again.
TEST(EchoCanceller, sendsASilentMicrophoneAsSilenceAndCancelsOnceItHearsAgain) {
    const size_t total = Rate * 8;
    const auto far = noise(total, 5, 4000);
    const size_t delay = Rate * 30 / 1000;
    const size_t silentFrom = Rate * 3, silentTo = Rate * 5;
    std::vector<int16_t> microphone(total);
    for (size_t i = delay; i < total; ++i)
        if (i < silentFrom || i >= silentTo)
            microphone[i] = static_cast<int16_t>(far[i - delay] / 2);

    media::EchoCanceller canceller(Rate, Frame);
    const auto sent = cancelled(canceller, far, microphone);
    EXPECT_TRUE(std::all_of(sent.begin() + silentFrom, sent.begin() + silentTo, [](int16_t s) { return s == 0; }));
    const auto level = [](const std::vector<int16_t> &samples, size_t from, size_t to) {
        return 10 * std::log10(meanPower(samples.data() + from, to - from) + 1e-12);
    };
    const size_t converged = silentFrom - Rate;
    EXPECT_LT(level(sent, converged, silentFrom) - level(microphone, converged, silentFrom), -25);
    const size_t settled = silentTo + Rate / 2;
    EXPECT_LT(level(sent, settled, total) - level(microphone, settled, total), -25);
}

// Two rooms in a conversation, each talking in turn for 1.5 s of every 3 s (or both all the time): each microphone
// hears its loudspeaker 40 ms later at half the level, and what one room sends its loudspeaker plays one frame later
// at the other end.
struct Conversation {
    // What each room's talker said, what its microphone heard and what its canceller sent, frame by frame.
    std::vector<int16_t> voice[2], heard[2], sent[2];
    size_t turn = 0;
    size_t frames = 0;
    bool atOnce = false;

    bool talks(int room, size_t frame) const { return atOnce || (frame / turn) % 2 == static_cast<size_t>(room); }
};

Conversation converse(double seconds, bool atOnce = false) {
    Conversation c;
    c.atOnce = atOnce;
    const size_t total = static_cast<size_t>(Rate * seconds) / Frame * Frame;
    c.turn = static_cast<size_t>(Rate * 3 / 2) / Frame;
    c.frames = total / Frame;
    const size_t delay = Rate * 40 / 1000;
    c.voice[0] = noise(total, 21, 3000);
    c.voice[1] = noise(total, 22, 3000);
    const auto &voice = c.voice;
    std::vector<int16_t> played[2] = {std::vector<int16_t>(total), std::vector<int16_t>(total)};
    media::EchoCanceller canceller[2] = {media::EchoCanceller(Rate, Frame), media::EchoCanceller(Rate, Frame)};
    for (int room = 0; room < 2; ++room) {
        c.heard[room].resize(total);
        c.sent[room].resize(total);
    }
    const auto start = Clock::now();
    for (size_t k = 0; k < c.frames; ++k) {
        const size_t at = k * Frame;
        for (int room = 0; room < 2; ++room) {
            const auto &line = c.sent[1 - room];
            if (k > 0)
                std::copy_n(line.begin() + static_cast<long>(at - Frame), Frame,
                            played[room].begin() + static_cast<long>(at));
            canceller[room].playback(played[room].data() + at, Frame, Rate, frameTime(start, at));
        }
        for (int room = 0; room < 2; ++room) {
            for (size_t i = at; i < at + Frame; ++i) {
                double value = c.talks(room, k) ? voice[room][i] : 0.0;
                if (i >= delay)
                    value += 0.5 * played[room][i - delay];
                c.heard[room][i] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
            }
            std::copy_n(c.heard[room].begin() + static_cast<long>(at), Frame,
                        c.sent[room].begin() + static_cast<long>(at));
            canceller[room].capture(c.sent[room].data() + at, frameTime(start, at));
        }
    }
    return c;
}

// A conversation in turns: the loudspeaker plays only what is left of the talker's own voice at the other end while
// the talker talks, and the filter is not run on it; the talker gets through as heard, and the echo each room sends
// back while it listens is as small as with the filter running all the time.
TEST(EchoCanceller, inAConversationEachTalkerGetsThroughAsHeardAndTheEchoStaysOut) {
    const auto c = converse(15);
    for (int room = 0; room < 2; ++room) {
        size_t untouched = 0, talking = 0;
        double heardWhileListening = 0, sentWhileListening = 0;
        // From the second exchange on, once each filter has heard the other voice.
        for (size_t k = 2 * c.turn; k < c.frames; ++k) {
            const auto heard = c.heard[room].begin() + static_cast<long>(k * Frame);
            const auto sent = c.sent[room].begin() + static_cast<long>(k * Frame);
            if (c.talks(room, k)) {
                ++talking;
                untouched += std::equal(heard, heard + Frame, sent);
            } else {
                heardWhileListening += meanPower(&*heard, Frame);
                sentWhileListening += meanPower(&*sent, Frame);
            }
        }
        EXPECT_GE(untouched, talking * 8 / 10) << "room " << room;
        EXPECT_LT(10 * std::log10(sentWhileListening / heardWhileListening), -22) << "room " << room;
    }
}

// Both talk at once all the time, so the filter runs on every frame and must adapt while the talker it must leave
// alone talks over the echo. It learns slowly then, as it should (a talker is no echo to learn): from the tenth second
// on, the echo sent is at least 6 dB under the echo heard (7.5 as a rule), and 12 dB under the talker (13.5), where
// the microphone heard it 6 dB under.
TEST(EchoCanceller, whileBothTalkAtOnceEachSendsItsTalkerWithTheEchoTakenDown) {
    const auto c = converse(20, true);
    const size_t from = Rate * 10;
    for (int room = 0; room < 2; ++room) {
        double voice = 0, echoHeard = 0, echoSent = 0;
        for (size_t i = from; i < c.frames * Frame; ++i) {
            const double v = c.voice[room][i];
            voice += v * v;
            echoHeard += (c.heard[room][i] - v) * (c.heard[room][i] - v);
            echoSent += (c.sent[room][i] - v) * (c.sent[room][i] - v);
        }
        EXPECT_LT(10 * std::log10(echoSent / echoHeard), -6) << "room " << room;
        EXPECT_LT(10 * std::log10(echoSent / voice), -12) << "room " << room;
    }
}

// The talker stops, and after a silence the other end speaks: what the loudspeaker plays is measured against the room
// as it is now, not against the talker that was, and its echo is taken out.
TEST(EchoCanceller, aTalkerWhoStoppedLeavesTheNextEchoToTheFilter) {
    const size_t total = Rate * 8;
    const size_t talkTo = Rate * 2, farFrom = Rate * 3;
    auto talker = noise(total, 13, 8000);
    std::fill(talker.begin() + talkTo, talker.end(), int16_t(0));
    auto far = noise(total, 14, 1000);
    std::fill(far.begin(), far.begin() + farFrom, int16_t(0));
    const size_t delay = Rate * 30 / 1000;
    std::vector<int16_t> microphone(total);
    for (size_t i = 0; i < total; ++i)
        microphone[i] = static_cast<int16_t>(talker[i] + (i >= delay ? far[i - delay] / 2 : 0));

    media::EchoCanceller canceller(Rate, Frame);
    const auto sent = cancelled(canceller, far, microphone);
    const size_t tail = total - Rate * 2;
    EXPECT_LT(decibels(sent, tail) - decibels(microphone, tail), -25);
}

// The loudspeaker plays again after a pause, and the microphone hears nothing until its echo comes back: the filter
// has what was played from its first frame on, and takes the echo out from the moment it is heard.
TEST(EchoCanceller, takesOutTheEchoFromItsFirstFrameAfterAPause) {
    const size_t total = Rate * 6;
    auto far = noise(total, 9, 4000);
    const size_t pauseFrom = Rate * 3, pauseTo = Rate * 4;
    std::fill(far.begin() + pauseFrom, far.begin() + pauseTo, int16_t(0));
    const size_t delay = Rate * 30 / 1000;
    std::vector<int16_t> microphone(total);
    for (size_t i = delay; i < total; ++i)
        microphone[i] = static_cast<int16_t>(far[i - delay] / 2);

    media::EchoCanceller canceller(Rate, Frame);
    const auto sent = cancelled(canceller, far, microphone);
    const size_t back = pauseTo + delay, window = Rate / 10;
    const double heard = meanPower(microphone.data() + back, window);
    const double left = meanPower(sent.data() + back, window);
    EXPECT_LT(10 * std::log10(left / heard), -20);
}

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

// What the far end hears of its own voice, in dB, after a call of a few seconds with a stream in a room whose
// microphone hears the loudspeaker 40 ms later at half its level; periodMs: how the room's card moves its audio.
double echoHeardByFarEnd(bool cancel, int periodMs = 0) {
    auto sink = std::make_shared<TestEventSink>();
    media::AudioStream far(sink);
    media::AudioStream near(sink);
    auto talker = std::make_shared<TalkerCard>();
    auto room = std::make_shared<media::LoopSoundCard>("room", Rate, 40, 0.5, std::string(), periodMs);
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

// A card that moves 60 ms at a time hands the loudspeaker's frames over in bursts, and the microphone's too: the
// canceller goes by when they were played and heard, not by when they come.
TEST(EchoCancellation, cancelsThroughACardThatMovesAudioInPeriods) {
    const double plain = echoHeardByFarEnd(false, 60);
    const double cancelled = echoHeardByFarEnd(true, 60);
    EXPECT_GT(plain, -32);
    EXPECT_LT(cancelled, plain - 10);
}

} // namespace
} // namespace parlovox::test
