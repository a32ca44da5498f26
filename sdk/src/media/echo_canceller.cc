#include "media/echo_canceller.hh"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/echo_filter.hh"
#include "media/resampler.hh"

namespace parlovox::media {

namespace {

// Played samples no louder than this (about -60 dB full scale) count as silence: their echo is inaudible.
constexpr int SilencePeak = 32;
// How much played audio is kept: more than the echo's delay and the filter's reach.
constexpr int KeptSeconds = 2;
// The filter starts this long before a measured delay, since the cards' latencies move a little between calls.
constexpr int DelayMarginMs = 10;
// A card's clock that moves further than this from the samples counted since the last frame starts the count anew
// (a stall or an underrun); smaller differences are the latency reports' own wobble.
constexpr int ResyncMs = 10;
// Loudspeaker sound this far (15 dB) under the talker the microphone hears is lost under the talker's voice, and the
// filter can do little with it while the talker talks: it may as well be silence.
constexpr double MaskedRatio = 31.6;
// How fast the talker's level, held from its loudest frame, falls back between words: 1 dB a frame.
constexpr double TalkerRelease = 0.79;

bool loud(const int16_t *samples, std::size_t count) {
    return std::any_of(samples, samples + count, [](int16_t s) { return std::abs(int(s)) > SilencePeak; });
}

double power(const int16_t *samples, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * double(samples[i]);
    return sum;
}

long long follow(bool started, long long expected, long long reported, int rate) {
    return started && std::llabs(reported - expected) <= static_cast<long long>(rate) * ResyncMs / 1000 ? expected
                                                                                                        : reported;
}

} // namespace

EchoCanceller::EchoCanceller(int sampleRate, std::size_t frameSize, int delayMs)
    : EchoCanceller(sampleRate, frameSize, delayMs, delayMs > 0 ? MeasuredDelayTailMs : UnknownDelayTailMs) {}

EchoCanceller::EchoCanceller(int sampleRate, std::size_t frameSize, int delayMs, int tailMs)
    : mRate(sampleRate), mFrame(frameSize),
      mDelay(static_cast<long long>(sampleRate) * std::max(delayMs - DelayMarginMs, 0) / 1000),
      // Whole frames: the filter is cut in blocks of one frame.
      mTail(static_cast<long long>(
          (static_cast<std::size_t>(sampleRate) * static_cast<std::size_t>(tailMs) / 1000 + frameSize - 1) / frameSize *
          frameSize)),
      mFilter(std::make_unique<EchoFilter>(frameSize, static_cast<std::size_t>(mTail), sampleRate)),
      mPlayed(static_cast<std::size_t>(sampleRate) * KeptSeconds), mReference(frameSize), mCleaned(frameSize) {}

EchoCanceller::~EchoCanceller() = default;

long long EchoCanceller::positionOf(Clock::time_point at) const {
    return std::llround(std::chrono::duration<double>(at - mEpoch).count() * mRate);
}

std::size_t EchoCanceller::slotOf(long long position) const {
    const auto size = static_cast<long long>(mPlayed.size());
    return static_cast<std::size_t>(((position % size) + size) % size);
}

void EchoCanceller::store(long long from, std::size_t count, const int16_t *samples) {
    const std::size_t size = mPlayed.size();
    if (count > size) {
        // Only the last turn of the ring stays.
        if (samples)
            samples += count - size;
        from += static_cast<long long>(count - size);
        count = size;
    }
    for (std::size_t slot = slotOf(from); count > 0; slot = 0) {
        const std::size_t run = std::min(count, size - slot);
        if (samples) {
            std::copy_n(samples, run, mPlayed.begin() + static_cast<long>(slot));
            samples += run;
        } else {
            std::fill_n(mPlayed.begin() + static_cast<long>(slot), run, int16_t(0));
        }
        count -= run;
    }
}

void EchoCanceller::load(long long from, std::size_t count, int16_t *out) const {
    const std::size_t size = mPlayed.size();
    for (std::size_t slot = slotOf(from); count > 0; slot = 0) {
        const std::size_t run = std::min(count, size - slot);
        out = std::copy_n(mPlayed.begin() + static_cast<long>(slot), run, out);
        count -= run;
    }
}

void EchoCanceller::playback(const int16_t *samples, std::size_t count, int rate, Clock::time_point at) {
    const bool sound = loud(samples, count);
    const int16_t *data = samples;
    std::size_t n = count;
    if (rate != mRate) {
        n = count * static_cast<std::size_t>(mRate) / static_cast<std::size_t>(rate);
        // Silence needs no resampling: it is silence at any rate.
        if (sound) {
            if (!mToRate || mToRate->inputRate() != rate)
                mToRate = std::make_unique<Resampler>(rate, mRate);
            mResampled.clear();
            mToRate->process(samples, count, mResampled);
            data = mResampled.data();
            n = mResampled.size();
        }
    }
    const long long from = follow(mPlaybackStarted, mNextPlayback, positionOf(at), mRate);
    mPlaybackStarted = true;
    mNextPlayback = from + static_cast<long long>(n);

    const auto size = static_cast<long long>(mPlayed.size());
    std::lock_guard lock(mMutex);
    // What no write covered was not played: silence.
    const long long gapFrom = std::max(mPlayedEnd, from - size);
    if (gapFrom < from)
        store(gapFrom, static_cast<std::size_t>(from - gapFrom), nullptr);
    store(from, n, sound ? data : nullptr);
    mPlayedEnd = std::max(mPlayedEnd, mNextPlayback);
    if (sound) {
        if (mLoudEnd < from)
            mLoudFrom = from;
        mLoudEnd = std::max(mLoudEnd, mNextPlayback);
    }
}

void EchoCanceller::capture(int16_t *frame, Clock::time_point at) {
    const long long position = follow(mCaptureStarted, mNextCapture, positionOf(at), mRate);
    mCaptureStarted = true;
    mNextCapture = position + static_cast<long long>(mFrame);
    const long long from = position - mDelay;
    const bool heard = loud(frame, mFrame);
    const double heardPower = power(frame, mFrame);
    mTalkerPower = std::max(heardPower, mTalkerPower * TalkerRelease);
    {
        std::lock_guard lock(mMutex);
        // Nothing loud within the filter's reach: the filter's past is silence already, so skipping keeps it true.
        if (mLoudEnd <= from - mTail)
            return;
        // A silent microphone heard no echo: there is nothing to take out, and the filter would only add its own
        // estimate of one. Unless the loudspeaker began within the filter's reach: its echo has not come back yet,
        // and the filter needs what was played to take it out when it does.
        if (!heard && mLoudFrom <= from - mTail)
            return;
        // What was played longer ago than the ring keeps, or not yet, is silence.
        const long long keptFrom = std::max(from, mPlayedEnd - static_cast<long long>(mPlayed.size()));
        const long long keptTo = std::min(from + static_cast<long long>(mFrame), mPlayedEnd);
        std::fill(mReference.begin(), mReference.end(), int16_t(0));
        if (keptFrom < keptTo)
            load(keptFrom, static_cast<std::size_t>(keptTo - keptFrom), mReference.data() + (keptFrom - from));
    }
    // What is lost under the talker (in a conversation, mostly what is left of the talker's own voice at the other
    // end) is given to the filter as silence; once all it reaches back over is that silence, it need not run.
    if (heard && power(mReference.data(), mFrame) * MaskedRatio <= mTalkerPower) {
        if (mMaskedFrames * static_cast<long long>(mFrame) >= mTail)
            return;
        ++mMaskedFrames;
        std::fill(mReference.begin(), mReference.end(), int16_t(0));
    } else {
        mMaskedFrames = 0;
    }
    mFilter->cancel(frame, mReference.data(), mCleaned.data());
    if (heard)
        std::copy(mCleaned.begin(), mCleaned.end(), frame);
}

} // namespace parlovox::media
