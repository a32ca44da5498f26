#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <parlovox/audio_device.hh>

namespace parlovox::media {

// An open capture: read() blocks until the frames are there, paced by the card (real time).
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    virtual int sampleRate() const = 0;
    // Mono samples; false when the card failed and no more will come.
    virtual bool read(int16_t *samples, size_t frames) = 0;
    // When the first sample of the last read reached the card, on the steady clock; empty when the card cannot
    // tell. Lets the echo canceller line what the microphone heard up with what the loudspeaker played.
    virtual std::optional<std::chrono::steady_clock::time_point> readTime() const { return std::nullopt; }
};

// An open playback: write() blocks while the card's buffer is full, so it paces whoever feeds it.
class PlaybackStream {
public:
    virtual ~PlaybackStream() = default;
    virtual int sampleRate() const = 0;
    virtual bool write(const int16_t *samples, size_t frames) = 0;
    // When the first sample of the last write leaves the loudspeaker, on the steady clock; empty when the card
    // cannot tell.
    virtual std::optional<std::chrono::steady_clock::time_point> writeTime() const { return std::nullopt; }
};

// A sound card. Opening is allowed from any thread and any number of times; each stream is used by one thread.
class SoundCard {
public:
    virtual ~SoundCard() = default;
    virtual std::string driverName() const = 0;
    virtual std::string deviceName() const = 0;
    // Bit mask of AudioDevice::Capabilities.
    virtual int capabilities() const = 0;
    // Whether the microphone can pick up a loudspeaker's sound (one that plays a file cannot): without, there is no
    // echo to cancel.
    virtual bool hearsLoudspeakers() const { return true; }
    // The card may pick another rate than asked; the stream says which. Null when the card cannot open.
    virtual std::unique_ptr<CaptureStream> openCapture(int sampleRate) = 0;
    virtual std::unique_ptr<PlaybackStream> openPlayback(int sampleRate) = 0;

    std::string id() const { return driverName() + ": " + deviceName(); }
    AudioDevice device() const { return AudioDevice(driverName(), deviceName(), capabilities()); }
};

// Keeps a card without a clock of its own (file, null) in step with real time.
class RealTimePacer {
public:
    explicit RealTimePacer(int sampleRate) : mRate(sampleRate), mStart(std::chrono::steady_clock::now()) {}
    // Waits until the frames handed so far are due, then counts these ones; returns when the first of them is due.
    std::chrono::steady_clock::time_point pace(size_t frames);

private:
    int mRate;
    std::chrono::steady_clock::time_point mStart;
    unsigned long long mFrames = 0;
};

} // namespace parlovox::media
