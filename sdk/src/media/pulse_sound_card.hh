#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/sound_card.hh"

namespace parlovox::media {

// A PulseAudio sink and/or source sharing one description.
class PulseSoundCard final : public SoundCard {
public:
    PulseSoundCard(std::string description, std::string sinkName, std::string sourceName);

    std::string driverName() const override { return "PulseAudio"; }
    std::string deviceName() const override { return mDescription; }
    int capabilities() const override;
    std::unique_ptr<CaptureStream> openCapture(int sampleRate) override;
    std::unique_ptr<PlaybackStream> openPlayback(int sampleRate) override;

    // The server's cards; empty, and quickly, when no server answers. Never starts a server.
    static std::vector<std::shared_ptr<SoundCard>> probe();

private:
    std::string mDescription;
    std::string mSinkName;
    std::string mSourceName;
};

} // namespace parlovox::media
