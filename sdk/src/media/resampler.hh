#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SpeexResamplerState_;

namespace parlovox::media {

// Mono rate conversion (speexdsp); passes samples through when both rates are the same.
class Resampler {
public:
    Resampler(int inputRate, int outputRate);
    ~Resampler();
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;

    int inputRate() const { return mInputRate; }
    int outputRate() const { return mOutputRate; }
    // Appends the converted samples to out.
    void process(const int16_t *in, size_t samples, std::vector<int16_t> &out);

private:
    int mInputRate;
    int mOutputRate;
    SpeexResamplerState_ *mState = nullptr;
};

} // namespace parlovox::media
