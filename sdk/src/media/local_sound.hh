#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "media/sound_card.hh"

namespace parlovox::media {

// The two frequencies of a DTMF key ('0'-'9', '*', '#', 'A'-'D'); false for any other character.
bool dtmfFrequencies(char key, double &low, double &high);

// Sounds the core plays by itself on a card, one at a time from a thread of its own: a DTMF key's dual tone or a
// sound file. A new sound replaces the one playing.
class LocalSound {
public:
    enum class Kind { None, Tone, File };

    LocalSound() = default;
    ~LocalSound();
    LocalSound(const LocalSound &) = delete;
    LocalSound &operator=(const LocalSound &) = delete;

    // durationMs <= 0 plays until stop(). False for a key that is not DTMF or a card that does not open.
    bool playTone(std::shared_ptr<SoundCard> card, char key, int durationMs);
    // False when the file cannot be read or the card does not open. A repeated file starts again at its end,
    // until stop().
    bool playFile(std::shared_ptr<SoundCard> card, const std::string &path, bool repeat = false);
    // Stops what is playing when it is of that kind (None: whatever it is).
    void stop(Kind kind = Kind::None);
    bool isPlaying() const;
    // Frames written to the card by the current or last sound.
    int64_t framesPlayed() const;

private:
    // One sound, told apart from the one it replaced, which may still be finishing its last frame.
    struct Sound {
        std::atomic<bool> cancel{false};
        std::atomic<bool> playing{true};
        std::atomic<int64_t> frames{0};
    };

    bool begin(Kind kind, std::shared_ptr<SoundCard> card, std::function<size_t(int16_t *, size_t, int)> source);

    mutable std::mutex mMutex; // serialises starts and stops
    Kind mKind = Kind::None;
    std::shared_ptr<Sound> mSound;
    // The current sound's thread; it ends the one before it first.
    std::thread mThread;
};

} // namespace parlovox::media
