#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/sound_card.hh"

namespace parlovox::media {

// A room in software: the microphone hears what the loudspeaker played delayMs earlier, at gain (0: not at all),
// over a voice looped from a WAV file (none: only the echo). Both run in real time at the card's rate, and the echo
// follows the steady clock, so it comes back with the same delay however the threads using the card are scheduled.
// periodMs > 0 moves audio in periods, as cards with a buffer do: reads come that much at once, and writes are
// taken that much ahead of playing. For machines without sound, the echo canceller's calibration and benchmarks.
class LoopSoundCard final : public SoundCard {
public:
    LoopSoundCard(std::string name, int sampleRate, int delayMs, double gain, const std::string &voiceFile = {},
                  int periodMs = 0);

    std::string driverName() const override { return "Loop"; }
    std::string deviceName() const override { return mName; }
    int capabilities() const override { return 3; }
    // Streams run at the card's rate whatever is asked.
    std::unique_ptr<CaptureStream> openCapture(int sampleRate) override;
    std::unique_ptr<PlaybackStream> openPlayback(int sampleRate) override;

    struct Air;

private:
    std::string mName;
    std::shared_ptr<Air> mAir;
    std::shared_ptr<const std::vector<int16_t>> mVoice;
};

} // namespace parlovox::media
