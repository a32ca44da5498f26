/*
 * Simulates a sound card whose playback and capture streams meet in one shared ring of samples,
 * Air. A write stores its samples under the positions at which they will sound; a read takes
 * looped voice samples and adds what the ring holds from one delay earlier. Both turn block start
 * times into positions with the same epoch and rate, so they agree without talking to each other.
 * Air's mutex covers only the ring, not a stream's own state, so a stream is for one thread at a
 * time.
 */
#include "media/loop_sound_card.hh"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "logging/log.hh"
#include "media/log_domain.hh"
#include "media/resampler.hh"
#include "media/wav_file.hh"

namespace parlovox::media {

using Clock = std::chrono::steady_clock;

// What the loudspeaker played, by its sample position on the steady clock (counted from the card's creation).
struct LoopSoundCard::Air {
    // Members are initialised in declaration order, so samples must stay declared before
    // positions, which takes its size. The ring holds two seconds, 96000 slots at 48000 Hz, and a
    // delay must stay within that for its echo to be found.
    Air(int rate, int delayMs, double gain, int periodMs)
        : rate(rate), delay(static_cast<long long>(rate) * delayMs / 1000), gain(gain), period(periodMs),
          samples(static_cast<size_t>(rate) * 2), positions(samples.size(), -1) {}

    long long positionOf(Clock::time_point at) const {
        return std::llround(std::chrono::duration<double>(at - epoch).count() * rate);
    }
    // Each slot is tagged with its full position, as positions two seconds apart share it: at
    // 48000 Hz, 10 and 96010 both use slot 10, and the later write wins.
    void play(long long position, const int16_t *in, size_t count) {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < count; ++i, ++position) {
            const auto slot = static_cast<size_t>(position) % samples.size();
            samples[slot] = in[i];
            positions[slot] = position;
        }
    }
    // Adds what reaches the microphone at these positions.
    void hear(long long position, int16_t *out, size_t count) {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < count; ++i) {
            // At 48000 Hz a delay of 100 ms is 4800 samples, so microphone position 10000 hears
            // loudspeaker position 5200.
            const long long played = position + static_cast<long long>(i) - delay;
            if (played < 0)
                continue;
            const auto slot = static_cast<size_t>(played) % samples.size();
            // Another tag means that nothing was played at that position or that a later lap has
            // overwritten it: no echo then, rather than a stale sample.
            if (positions[slot] != played)
                continue;
            const double value = out[i] + gain * samples[slot];
            out[i] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
        }
    }

    const int rate;
    const long long delay;
    const double gain;
    const std::chrono::milliseconds period;
    const Clock::time_point epoch = Clock::now();
    std::mutex mutex;
    std::vector<int16_t> samples;
    std::vector<long long> positions;
};

namespace {

// Keeps a stream's blocks on the steady clock: block k starts at start + k blocks.
class BlockClock {
public:
    explicit BlockClock(int rate) : mRate(rate) {}
    // When the block of this many frames starts; a stall of more than StallMs starts the count again.
    Clock::time_point next(size_t frames, Clock::duration lead) {
        const auto now = Clock::now();
        // Without the restart, a caller back from a long pause would find its blocks overdue and
        // rush through them without sleeping.
        if (mFrames == 0 || now > startOf(mFrames) + std::chrono::milliseconds(StallMs)) {
            mStart = now + lead;
            mFrames = 0;
        }
        const auto at = startOf(mFrames);
        mFrames += frames;
        return at;
    }
    // Counting from mStart with the total frames keeps the rounding to microseconds from adding up
    // over the blocks.
    Clock::time_point startOf(unsigned long long frames) const {
        return mStart + std::chrono::microseconds(frames * 1000000ull / static_cast<unsigned>(mRate));
    }

private:
    static constexpr int StallMs = 200;
    int mRate;
    Clock::time_point mStart;
    unsigned long long mFrames = 0;
};

// Sleeps until t, or until the period boundary after it when the card moves audio in periods.
void wakeAt(Clock::time_point t, Clock::time_point origin, std::chrono::milliseconds period) {
    if (period.count() > 0 && t > origin) {
        // Rounds up to a whole period: with 20 ms periods, 41 ms after the origin becomes 60 ms,
        // while exactly 40 ms stays 40 because of the tick taken off.
        const auto periods = (t - origin + period - Clock::duration(1)) / period;
        t = origin + periods * period;
    }
    std::this_thread::sleep_until(t);
}

class LoopCapture final : public CaptureStream {
public:
    LoopCapture(std::shared_ptr<LoopSoundCard::Air> air, std::shared_ptr<const std::vector<int16_t>> voice)
        : mAir(std::move(air)), mVoice(std::move(voice)), mClock(mAir->rate) {}
    int sampleRate() const override { return mAir->rate; }
    bool read(int16_t *samples, size_t frames) override {
        mTime = mClock.next(frames, {});
        // A microphone hands its frames over once the last of them is in.
        wakeAt(mTime + durationOf(frames), mAir->epoch, mAir->period);
        for (size_t i = 0; i < frames; ++i)
            samples[i] = mVoice->empty() ? 0 : (*mVoice)[mVoiceAt++ % mVoice->size()];
        // Listening after the sleep gives the playback thread time to store what sounds during
        // this block.
        mAir->hear(mAir->positionOf(mTime), samples, frames);
        return true;
    }
    std::optional<Clock::time_point> readTime() const override { return mTime; }

private:
    Clock::duration durationOf(size_t frames) const {
        return std::chrono::microseconds(frames * 1000000 / static_cast<size_t>(mAir->rate));
    }
    std::shared_ptr<LoopSoundCard::Air> mAir;
    std::shared_ptr<const std::vector<int16_t>> mVoice;
    BlockClock mClock;
    size_t mVoiceAt = 0;
    Clock::time_point mTime;
};

class LoopPlayback final : public PlaybackStream {
public:
    explicit LoopPlayback(std::shared_ptr<LoopSoundCard::Air> air) : mAir(std::move(air)), mClock(mAir->rate) {}
    int sampleRate() const override { return mAir->rate; }
    bool write(const int16_t *samples, size_t frames) override {
        // The card holds a period (one write without periods) before playing it.
        const Clock::duration buffer =
            mAir->period.count() > 0 ? Clock::duration(mAir->period)
                                     : std::chrono::microseconds(frames * 1000000 / static_cast<size_t>(mAir->rate));
        // Without periods, a first write of 10 ms is set to sound 10 ms from now and returns at
        // once; the second sounds at 20 ms and returns at 10 ms, so the writer stays one block
        // ahead.
        mTime = mClock.next(frames, buffer);
        mAir->play(mAir->positionOf(mTime), samples, frames);
        wakeAt(mTime - buffer, mAir->epoch, mAir->period);
        return true;
    }
    std::optional<Clock::time_point> writeTime() const override { return mTime; }

private:
    std::shared_ptr<LoopSoundCard::Air> mAir;
    BlockClock mClock;
    Clock::time_point mTime;
};

// The file's first channel at the card's rate; empty when there is no file or it cannot be read.
std::vector<int16_t> loadVoice(const std::string &path, int rate) {
    if (path.empty())
        return {};
    int fileRate = 0;
    int channels = 0;
    std::vector<int16_t> interleaved;
    if (!readWavFile(path, fileRate, channels, interleaved) || channels < 1) {
        log(LogLevel::Warning, LogDomain, "Loop card: cannot read " + path);
        return {};
    }
    std::vector<int16_t> mono;
    for (size_t i = 0; i < interleaved.size(); i += static_cast<size_t>(channels))
        mono.push_back(interleaved[i]);
    std::vector<int16_t> voice;
    Resampler(fileRate, rate).process(mono.data(), mono.size(), voice);
    return voice;
}

} // namespace

// A negative delay or period counts as 0. The voice is loaded and resampled once and constant from
// then on, so captures share it without a lock.
LoopSoundCard::LoopSoundCard(std::string name, int sampleRate, int delayMs, double gain, const std::string &voiceFile,
                             int periodMs)
    : mName(std::move(name)),
      mAir(std::make_shared<Air>(sampleRate, std::max(delayMs, 0), gain, std::max(periodMs, 0))),
      mVoice(std::make_shared<const std::vector<int16_t>>(loadVoice(voiceFile, sampleRate))) {}

// The stream shares ownership of the air and the voice, so it may outlive the card.
std::unique_ptr<CaptureStream> LoopSoundCard::openCapture(int) {
    return std::make_unique<LoopCapture>(mAir, mVoice);
}

std::unique_ptr<PlaybackStream> LoopSoundCard::openPlayback(int) {
    return std::make_unique<LoopPlayback>(mAir);
}

} // namespace parlovox::media
