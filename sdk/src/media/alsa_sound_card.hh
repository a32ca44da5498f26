#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/sound_card.hh"

namespace parlovox::media {

// One PCM device of an ALSA card, opened through the plug layer so any rate works.
class AlsaSoundCard final : public SoundCard {
public:
    AlsaSoundCard(std::string name, std::string pcmName, int capabilities);

    std::string driverName() const override { return "ALSA"; }
    std::string deviceName() const override { return mName; }
    int capabilities() const override { return mCapabilities; }
    std::unique_ptr<CaptureStream> openCapture(int sampleRate) override;
    std::unique_ptr<PlaybackStream> openPlayback(int sampleRate) override;

    // The hardware cards present; empty without any.
    static std::vector<std::shared_ptr<SoundCard>> probe();

private:
    std::string mName;
    std::string mPcmName;
    int mCapabilities;
};

} // namespace parlovox::media
