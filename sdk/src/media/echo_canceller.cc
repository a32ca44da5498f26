#include "media/echo_canceller.hh"

#include <vector>

#include <speex/speex_echo.h>
#include <speex/speex_preprocess.h>

namespace parlovox::media {

EchoCanceller::EchoCanceller(int sampleRate, std::size_t frameSize, int tailMs) : mRate(sampleRate), mFrame(frameSize) {
    const int frame = static_cast<int>(frameSize);
    mEcho = speex_echo_state_init(frame, sampleRate * tailMs / 1000);
    int rate = sampleRate;
    speex_echo_ctl(mEcho, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
    mPreprocess = speex_preprocess_state_init(frame, sampleRate);
    speex_preprocess_ctl(mPreprocess, SPEEX_PREPROCESS_SET_ECHO_STATE, mEcho);
    // Only the echo goes: the rest of what the microphone hears is left as it is.
    int off = 0;
    speex_preprocess_ctl(mPreprocess, SPEEX_PREPROCESS_SET_DENOISE, &off);
    speex_preprocess_ctl(mPreprocess, SPEEX_PREPROCESS_SET_AGC, &off);
}

EchoCanceller::~EchoCanceller() {
    speex_preprocess_state_destroy(mPreprocess);
    speex_echo_state_destroy(mEcho);
}

void EchoCanceller::playback(const int16_t *frame) {
    std::lock_guard lock(mMutex);
    speex_echo_playback(mEcho, frame);
}

void EchoCanceller::capture(int16_t *frame) {
    std::vector<int16_t> cleaned(mFrame);
    std::lock_guard lock(mMutex);
    speex_echo_capture(mEcho, frame, cleaned.data());
    speex_preprocess_run(mPreprocess, cleaned.data());
    std::copy(cleaned.begin(), cleaned.end(), frame);
}

} // namespace parlovox::media
