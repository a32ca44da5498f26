#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/file_sound_card.hh"

namespace parlovox::media {

// The cards the engine can use: PulseAudio's and ALSA's when present, and always a file card and a null card.
class SoundCardManager {
public:
    // Lists the file and null cards only; reload() adds the system's.
    SoundCardManager();

    // Probes PulseAudio and ALSA again; quick and quiet when neither has anything.
    void reload();
    std::vector<std::shared_ptr<SoundCard>> cards() const;
    std::vector<AudioDevice> devices() const;
    // By AudioDevice id; null when unknown or empty.
    std::shared_ptr<SoundCard> find(const std::string &id) const;
    // First card with the capability, system cards before file and null.
    std::shared_ptr<SoundCard> defaultCard(AudioDevice::Capabilities capability) const;
    // Extra cards (another file card, a card a test or bench builds); replaces one with the same id.
    void addCard(std::shared_ptr<SoundCard> card);
    std::shared_ptr<FileSoundCard> fileCard() const { return mFileCard; }

private:
    mutable std::mutex mMutex;
    std::shared_ptr<FileSoundCard> mFileCard;
    std::shared_ptr<SoundCard> mNullCard;
    std::vector<std::shared_ptr<SoundCard>> mSystemCards;
    std::vector<std::shared_ptr<SoundCard>> mExtraCards;
};

} // namespace parlovox::media
