#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <parlovox/enums.hh>

#include "media/sound_card.hh"

namespace parlovox::media {

// Measures how long the loudspeaker's sound takes to come back into the microphone: plays a burst of noise on the
// playback card and finds it in what the capture card picks up, both placed by the cards' own times (as the echo
// canceller places them), so the delay is the one the canceller needs to be told. Runs on a thread of its own.
class EchoCalibrator {
public:
    struct Result {
        EcCalibratorStatus status = EcCalibratorStatus::Failed;
        int delayMs = 0;
    };
    // Called once, on the calibrator's thread, as the last thing it does.
    using Done = std::function<void(const Result &)>;

    // Starts at once. maxDelayMs: the longest delay looked for.
    EchoCalibrator(std::shared_ptr<SoundCard> capture, std::shared_ptr<SoundCard> playback, Done done,
                   int maxDelayMs = 1000);
    // Waits for the measurement (under two seconds).
    ~EchoCalibrator();
    EchoCalibrator(const EchoCalibrator &) = delete;
    EchoCalibrator &operator=(const EchoCalibrator &) = delete;

private:
    Result measure();

    std::shared_ptr<SoundCard> mCapture;
    std::shared_ptr<SoundCard> mPlayback;
    Done mDone;
    int mMaxDelayMs;
    std::thread mThread;
};

} // namespace parlovox::media
