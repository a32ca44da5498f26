#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/real_fft.hh"

namespace parlovox::media {

// The adaptive filter that models the echo: the loudspeaker's sound as the microphone hears it, worked out over
// blocks of one frame in the frequency domain and taken away from what the microphone heard. Two copies of the
// filter: one adapts, the other makes the output and takes the adapting one's weights only once they prove better,
// so a talker near the microphone can upset the adaptation but not the output. How fast it adapts follows how much of
// the error is echo left over (estimated from the error's and the echo's spectra), which keeps it still while both
// sides talk.
class EchoFilter {
public:
    // tailLength: how far back the filter reaches, in samples (whole frames).
    EchoFilter(std::size_t frameSize, std::size_t tailLength, int sampleRate);

    // One frame: what the microphone heard and what the loudspeaker played in line with it; out may be mic.
    void cancel(const int16_t *mic, const int16_t *played, int16_t *out);

private:
    struct Spectra {
        Spectra(std::size_t blocks, std::size_t bins) : re(blocks * bins), im(blocks * bins) {}
        std::vector<float> re, im;
    };
    void reset();
    // Y = Σ filter[j] · X[j], over the loudspeaker's last mBlocks frames.
    void filterOutput(const Spectra &filter, float *re, float *im) const;
    void adapt();
    void adjustBlockRates();
    const float *playedRe(std::size_t age) const;
    const float *playedIm(std::size_t age) const;

    const std::size_t mFrame, mWindow, mBins, mBlocks;
    const float mNotchRadius, mSpecAverage, mBeta0, mBetaMax;
    RealFft mFft;

    // The loudspeaker's spectra, newest at mNewest, mBlocks + 1 of them (the adaptation uses the frame before).
    Spectra mPlayed;
    std::size_t mNewest = 0;
    // The adapting filter and the one that makes the output.
    Spectra mBackground, mForeground;
    // Error spectrum and learning rate per bin, from the last frame, for the next adaptation.
    std::vector<float> mErrorRe, mErrorIm, mRate;
    // Adaptation weight of each block, following where the filter's energy is.
    std::vector<float> mBlockRate;
    // Far-end power per bin, smoothed; error and echo power spectra, and their slow averages.
    std::vector<float> mPower, mRf, mYf, mXf, mEh, mYh;
    std::vector<float> mX, mInput, mE, mY, mTime, mSpecRe, mSpecIm;
    // The rising half of a Hann window: fades one echo estimate into the next.
    std::vector<float> mFade;
    float mNotchMem[2] = {0, 0};
    float mMemX = 0, mMemD = 0, mMemE = 0;
    float mPey = 1, mPyy = 1;
    float mDavg1 = 0, mDavg2 = 0, mDvar1 = 0, mDvar2 = 0;
    float mSumAdapt = 0, mLeak = 0;
    bool mAdapted = false;
    int mSaturated = 0, mScrewedUp = 0;
    long long mCount = 0;
};

} // namespace parlovox::media
