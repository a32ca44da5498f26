/*
 * Keeps the list of usable sound cards and answers lookups by id or capability. Lookups go through
 * cards(), which copies the list under mMutex, so the cards themselves are queried without the
 * lock. Its order decides who wins: PulseAudio, ALSA, added cards, file, null.
 */
#include "media/sound_card_manager.hh"

#include <algorithm>

#include "logging/log.hh"
#include "media/alsa_sound_card.hh"
#include "media/pulse_sound_card.hh"

namespace parlovox::media {

SoundCardManager::SoundCardManager()
    : mFileCard(std::make_shared<FileSoundCard>()), mNullCard(std::make_shared<NullSoundCard>()) {}

void SoundCardManager::reload() {
    auto found = PulseSoundCard::probe();
    // With a sound server running, ALSA's devices are usually held by it: list them anyway, the user picks.
    auto alsa = AlsaSoundCard::probe();
    found.insert(found.end(), alsa.begin(), alsa.end());
    log(LogLevel::Message, "parlovox-media", "Sound cards: " + std::to_string(found.size()) + " from the system");
    // Locked only after the slow probing. The old list is replaced whole, but a card still in use
    // lives on through its shared_ptr.
    std::lock_guard lock(mMutex);
    mSystemCards = std::move(found);
}

std::vector<std::shared_ptr<SoundCard>> SoundCardManager::cards() const {
    std::lock_guard lock(mMutex);
    std::vector<std::shared_ptr<SoundCard>> all = mSystemCards;
    all.insert(all.end(), mExtraCards.begin(), mExtraCards.end());
    all.push_back(mFileCard);
    all.push_back(mNullCard);
    return all;
}

std::vector<AudioDevice> SoundCardManager::devices() const {
    std::vector<AudioDevice> devices;
    for (const auto &card : cards())
        devices.push_back(card->device());
    return devices;
}

std::shared_ptr<SoundCard> SoundCardManager::find(const std::string &id) const {
    if (id.empty())
        return nullptr;
    for (const auto &card : cards())
        if (card->id() == id)
            return card;
    return nullptr;
}

std::shared_ptr<SoundCard> SoundCardManager::defaultCard(AudioDevice::Capabilities capability) const {
    for (const auto &card : cards())
        if (card->capabilities() & static_cast<int>(capability))
            return card;
    // Keeps the result non-null even when no card has the capability.
    return mNullCard;
}

void SoundCardManager::addCard(std::shared_ptr<SoundCard> card) {
    if (!card)
        return;
    std::lock_guard lock(mMutex);
    const std::string id = card->id();
    // A replaced card moves to the end: adding A to A, B gives B, A.
    std::erase_if(mExtraCards, [&](const auto &held) { return held->id() == id; });
    mExtraCards.push_back(std::move(card));
}

} // namespace parlovox::media
