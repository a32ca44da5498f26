#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "media/sound_card.hh"

namespace parlovox::call {

// A linear gain the call changes while its stream runs; the stream's threads read it at each frame.
using SharedGain = std::shared_ptr<std::atomic<float>>;

inline void scaleSamples(int16_t *samples, size_t count, float gain) {
    if (gain == 1.0f)
        return;
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
}

// A sound card heard through the call's gains: the microphone's samples are scaled as they are read, the
// loudspeaker's before they are written, so that the level the stream measures is the level it sends.
class GainCard final : public media::SoundCard {
public:
    GainCard(std::shared_ptr<media::SoundCard> card, SharedGain captureGain, SharedGain playbackGain)
        : mCard(std::move(card)), mCaptureGain(std::move(captureGain)), mPlaybackGain(std::move(playbackGain)) {}

    std::string driverName() const override { return mCard->driverName(); }
    std::string deviceName() const override { return mCard->deviceName(); }
    int capabilities() const override { return mCard->capabilities(); }
    bool hearsLoudspeakers() const override { return mCard->hearsLoudspeakers(); }

    std::unique_ptr<media::CaptureStream> openCapture(int sampleRate) override {
        auto stream = mCard->openCapture(sampleRate);
        return stream ? std::make_unique<Capture>(std::move(stream), mCaptureGain) : nullptr;
    }
    std::unique_ptr<media::PlaybackStream> openPlayback(int sampleRate) override {
        auto stream = mCard->openPlayback(sampleRate);
        return stream ? std::make_unique<Playback>(std::move(stream), mPlaybackGain) : nullptr;
    }

private:
    class Capture final : public media::CaptureStream {
    public:
        Capture(std::unique_ptr<media::CaptureStream> stream, SharedGain gain)
            : mStream(std::move(stream)), mGain(std::move(gain)) {}
        int sampleRate() const override { return mStream->sampleRate(); }
        bool read(int16_t *samples, size_t frames) override {
            if (!mStream->read(samples, frames))
                return false;
            scaleSamples(samples, frames, mGain->load());
            return true;
        }
        std::optional<std::chrono::steady_clock::time_point> readTime() const override { return mStream->readTime(); }

    private:
        std::unique_ptr<media::CaptureStream> mStream;
        SharedGain mGain;
    };

    class Playback final : public media::PlaybackStream {
    public:
        Playback(std::unique_ptr<media::PlaybackStream> stream, SharedGain gain)
            : mStream(std::move(stream)), mGain(std::move(gain)) {}
        int sampleRate() const override { return mStream->sampleRate(); }
        bool write(const int16_t *samples, size_t frames) override {
            const float gain = mGain->load();
            if (gain == 1.0f)
                return mStream->write(samples, frames);
            mScaled.assign(samples, samples + frames);
            scaleSamples(mScaled.data(), frames, gain);
            return mStream->write(mScaled.data(), frames);
        }
        std::optional<std::chrono::steady_clock::time_point> writeTime() const override { return mStream->writeTime(); }

    private:
        std::unique_ptr<media::PlaybackStream> mStream;
        SharedGain mGain;
        std::vector<int16_t> mScaled;
    };

    std::shared_ptr<media::SoundCard> mCard;
    SharedGain mCaptureGain;
    SharedGain mPlaybackGain;
};

} // namespace parlovox::call
