#pragma once

#include <mutex>
#include <string>

#include "media/sound_card.hh"

namespace parlovox::media {

// A card for machines without sound: capture plays a WAV file in a loop as the microphone (silence without one);
// playback writes what it hears to a WAV file (or drops it without one). Both run in real time.
class FileSoundCard final : public SoundCard {
public:
    explicit FileSoundCard(std::string name = "file", std::string captureFile = {}, std::string playbackFile = {});

    std::string driverName() const override { return "File"; }
    std::string deviceName() const override { return mName; }
    int capabilities() const override { return 3; }
    bool hearsLoudspeakers() const override { return false; }
    std::unique_ptr<CaptureStream> openCapture(int sampleRate) override;
    std::unique_ptr<PlaybackStream> openPlayback(int sampleRate) override;

    // Take effect at the next open.
    void setCaptureFile(const std::string &path);
    std::string captureFile() const;
    void setPlaybackFile(const std::string &path);
    std::string playbackFile() const;

private:
    std::string mName;
    mutable std::mutex mMutex;
    std::string mCaptureFile;
    std::string mPlaybackFile;
};

// Captures silence and drops what it plays, in real time.
class NullSoundCard final : public SoundCard {
public:
    std::string driverName() const override { return "Null"; }
    std::string deviceName() const override { return "null"; }
    int capabilities() const override { return 3; }
    bool hearsLoudspeakers() const override { return false; }
    std::unique_ptr<CaptureStream> openCapture(int sampleRate) override;
    std::unique_ptr<PlaybackStream> openPlayback(int sampleRate) override;
};

} // namespace parlovox::media
