#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

struct SpeexEchoState_;
struct SpeexPreprocessState_;

namespace parlovox::media {

// Removes from the microphone the part of it that is the loudspeaker's sound coming back (an adaptive filter, then
// residual echo suppression). playback() and capture() come from different threads, one frame at a time.
class EchoCanceller {
public:
    // tailMs: the longest echo path it models.
    EchoCanceller(int sampleRate, std::size_t frameSize, int tailMs = 250);
    ~EchoCanceller();
    EchoCanceller(const EchoCanceller &) = delete;
    EchoCanceller &operator=(const EchoCanceller &) = delete;

    int sampleRate() const { return mRate; }
    std::size_t frameSize() const { return mFrame; }
    // A frame just handed to the loudspeaker.
    void playback(const int16_t *frame);
    // A frame from the microphone, cleaned in place.
    void capture(int16_t *frame);

private:
    int mRate;
    std::size_t mFrame;
    std::mutex mMutex;
    SpeexEchoState_ *mEcho = nullptr;
    SpeexPreprocessState_ *mPreprocess = nullptr;
};

} // namespace parlovox::media
