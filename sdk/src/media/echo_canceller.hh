#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace parlovox::media {

class EchoFilter;
class Resampler;

// Removes from the microphone the part of it that is the loudspeaker's sound coming back (an adaptive filter).
// Played and captured audio are lined up by when the cards played and picked them up, on the steady clock, never by
// when the threads happen to hand them over; playback() and capture() come from different threads. While the
// loudspeaker has played nothing for longer than the filter reaches back, or only what is lost under the talker the
// microphone hears, or when the microphone's frame is silent, the microphone passes untouched and the filter does not
// run.
class EchoCanceller {
public:
    using Clock = std::chrono::steady_clock;
    // How much echo the filter models: from the moment played when the delay is unknown, from a little before the
    // measured delay otherwise, where the room's reverberation is all that is left to model. A shorter filter costs
    // less and adapts sooner.
    static constexpr int UnknownDelayTailMs = 128;
    static constexpr int MeasuredDelayTailMs = 64;

    // capture() takes frames of frameSize samples at sampleRate. delayMs: the echo's delay measured on these cards
    // (calibration), 0 when unknown.
    EchoCanceller(int sampleRate, std::size_t frameSize, int delayMs = 0);
    ~EchoCanceller();
    EchoCanceller(const EchoCanceller &) = delete;
    EchoCanceller &operator=(const EchoCanceller &) = delete;

    int sampleRate() const { return mRate; }
    std::size_t frameSize() const { return mFrame; }
    // Samples at rate that the loudspeaker plays from `at` on.
    void playback(const int16_t *samples, std::size_t count, int rate, Clock::time_point at);
    // A frame the microphone picked up from `at` on, cleaned in place.
    void capture(int16_t *frame, Clock::time_point at);

private:
    EchoCanceller(int sampleRate, std::size_t frameSize, int delayMs, int tailMs);
    long long positionOf(Clock::time_point at) const;
    // The ring of what was played, under mMutex: its slot for a position, and runs of it written (silence when
    // samples is null) or read from a position on.
    std::size_t slotOf(long long position) const;
    void store(long long from, std::size_t count, const int16_t *samples);
    void load(long long from, std::size_t count, int16_t *out) const;

    const int mRate;
    const std::size_t mFrame;
    const long long mDelay;
    const long long mTail;
    const Clock::time_point mEpoch = Clock::now();
    std::unique_ptr<EchoFilter> mFilter;

    // What was played, by position on the steady clock at mRate; shared by both threads.
    std::mutex mMutex;
    std::vector<int16_t> mPlayed;
    long long mPlayedEnd = 0;
    // Start and end of the last stretch played above silence.
    long long mLoudFrom = std::numeric_limits<long long>::min();
    long long mLoudEnd = std::numeric_limits<long long>::min();

    // Playback thread only.
    bool mPlaybackStarted = false;
    long long mNextPlayback = 0;
    std::unique_ptr<Resampler> mToRate;
    std::vector<int16_t> mResampled;

    // Capture thread only.
    bool mCaptureStarted = false;
    long long mNextCapture = 0;
    std::vector<int16_t> mReference;
    // The talker's level, held from the loudest frame heard.
    double mTalkerPower = 0;
    // Frames in a row whose loudspeaker sound was lost under the talker.
    long long mMaskedFrames = 0;
    std::vector<int16_t> mCleaned;
};

} // namespace parlovox::media
