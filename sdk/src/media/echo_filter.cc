#include "media/echo_filter.hh"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace parlovox::media {

namespace {

// Both signals are pre-emphasised, which evens their spectra out and so speeds up the adaptation of the upper bins.
constexpr float Preemphasis = 0.9f;
// Smoothing and thresholds of the test that decides which filter copy makes the output.
constexpr float Var1Smooth = 0.36f, Var2Smooth = 0.7225f, Var1Update = 0.5f, Var2Update = 0.25f, VarBacktrack = 4.f;
// The echo left is never taken for less than this share of the echo (about 23 dB down).
constexpr float MinLeak = 0.005f;

float innerProduct(const float *a, const float *b, std::size_t n) {
    // Four sums so the additions need not wait on each other.
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// The loops over bins take each array as a parameter of its own, which tells the compiler none overlaps another, so
// they run as vector instructions.
using In = const float *__restrict;
using Out = float *__restrict;

// y += w · x, bin by bin.
void multiplyAdd(std::size_t n, In xr, In xi, In wr, In wi, Out yr, Out yi) {
    for (std::size_t k = 0; k < n; ++k) {
        yr[k] += wr[k] * xr[k] - wi[k] * xi[k];
        yi[k] += wr[k] * xi[k] + wi[k] * xr[k];
    }
}

// w += block · rate · conj(x) · e, bin by bin.
void addGradient(std::size_t n, float block, In rate, In xr, In xi, In er, In ei, Out wr, Out wi) {
    for (std::size_t k = 0; k < n; ++k) {
        const float g = block * rate[k];
        wr[k] += g * (xr[k] * er[k] + xi[k] * ei[k]);
        wi[k] += g * (xr[k] * ei[k] - xi[k] * er[k]);
    }
}

void powerSpectrum(In re, In im, Out power, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        power[k] = re[k] * re[k] + im[k] * im[k];
}

float notchRadius(int sampleRate) {
    return sampleRate < 12000 ? 0.9f : sampleRate < 24000 ? 0.982f : 0.992f;
}

} // namespace

EchoFilter::EchoFilter(std::size_t frameSize, std::size_t tailLength, int sampleRate)
    : mFrame(frameSize), mWindow(2 * frameSize), mBins(frameSize + 1),
      mBlocks(std::max<std::size_t>(1, (tailLength + frameSize - 1) / frameSize)),
      mNotchRadius(notchRadius(sampleRate)),
      mSpecAverage(static_cast<float>(frameSize) / static_cast<float>(sampleRate)),
      mBeta0(2.f * static_cast<float>(frameSize) / static_cast<float>(sampleRate)),
      mBetaMax(0.5f * static_cast<float>(frameSize) / static_cast<float>(sampleRate)), mFft(frameSize),
      mPlayed(mBlocks + 1, mBins), mBackground(mBlocks, mBins), mForeground(mBlocks, mBins), mErrorRe(mBins),
      mErrorIm(mBins), mRate(mBins), mBlockRate(mBlocks), mPower(mBins), mRf(mBins), mYf(mBins), mXf(mBins), mEh(mBins),
      mYh(mBins), mX(mWindow), mInput(mFrame), mE(mWindow), mY(mWindow), mTime(mWindow), mSpecRe(mBins), mSpecIm(mBins),
      mFade(mFrame) {
    for (std::size_t i = 0; i < mFrame; ++i)
        mFade[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(mWindow)));
    reset();
}

void EchoFilter::reset() {
    for (Spectra *s : {&mPlayed, &mBackground, &mForeground}) {
        std::fill(s->re.begin(), s->re.end(), 0.f);
        std::fill(s->im.begin(), s->im.end(), 0.f);
    }
    for (std::vector<float> *v : {&mErrorRe, &mErrorIm, &mPower, &mRf, &mYf, &mXf, &mEh, &mYh, &mX, &mE, &mY})
        std::fill(v->begin(), v->end(), 0.f);
    std::fill(mRate.begin(), mRate.end(), 1.f);
    // The first blocks adapt fastest at first (about ten times the last), where most echoes are.
    const float decay = std::exp(-2.4f / static_cast<float>(mBlocks));
    float sum = 0, rate = 0.7f;
    for (float &block : mBlockRate) {
        block = rate;
        sum += rate;
        rate *= decay;
    }
    for (float &block : mBlockRate)
        block = 0.8f * block / sum;
    mNotchMem[0] = mNotchMem[1] = 0;
    mMemX = mMemD = mMemE = 0;
    mPey = mPyy = 1;
    mDavg1 = mDavg2 = mDvar1 = mDvar2 = 0;
    mSumAdapt = mLeak = 0;
    mAdapted = false;
    mSaturated = mScrewedUp = 0;
    mCount = 0;
    mNewest = 0;
}

const float *EchoFilter::playedRe(std::size_t age) const {
    return mPlayed.re.data() + (mNewest + age) % (mBlocks + 1) * mBins;
}

const float *EchoFilter::playedIm(std::size_t age) const {
    return mPlayed.im.data() + (mNewest + age) % (mBlocks + 1) * mBins;
}

void EchoFilter::filterOutput(const Spectra &filter, float *re, float *im) const {
    std::fill_n(re, mBins, 0.f);
    std::fill_n(im, mBins, 0.f);
    for (std::size_t j = 0; j < mBlocks; ++j)
        multiplyAdd(mBins, playedRe(j), playedIm(j), filter.re.data() + j * mBins, filter.im.data() + j * mBins, re,
                    im);
}

void EchoFilter::adjustBlockRates() {
    float largest = 1, sum = 1;
    for (std::size_t j = 0; j < mBlocks; ++j) {
        const float *wr = mBackground.re.data() + j * mBins, *wi = mBackground.im.data() + j * mBins;
        mBlockRate[j] = std::sqrt(1 + innerProduct(wr, wr, mBins) + innerProduct(wi, wi, mBins));
        largest = std::max(largest, mBlockRate[j]);
    }
    for (float &block : mBlockRate) {
        block += 0.1f * largest;
        sum += block;
    }
    for (float &block : mBlockRate)
        block = 0.99f * block / sum;
}

void EchoFilter::adapt() {
    // The last frame's error against the loudspeaker's spectra as they were then, one block older now.
    for (std::size_t j = 0; j < mBlocks; ++j)
        addGradient(mBins, mBlockRate[j], mRate.data(), playedRe(j + 1), playedIm(j + 1), mErrorRe.data(),
                    mErrorIm.data(), mBackground.re.data() + j * mBins, mBackground.im.data() + j * mBins);
}

void EchoFilter::cancel(const int16_t *mic, const int16_t *played, int16_t *out) {
    const std::size_t F = mFrame, N = mWindow;
    const float n = static_cast<float>(N);
    ++mCount;
    const float ss = 0.35f / static_cast<float>(mBlocks), ss1 = 1 - ss;

    // The microphone without its DC, pre-emphasised. The filters' memories are kept in locals through the loops:
    // as members they would be stored and read back at every sample.
    const float r = mNotchRadius, den2 = r * r + 0.7f * (1 - r) * (1 - r);
    float notch0 = mNotchMem[0], notch1 = mNotchMem[1], memD = mMemD;
    for (std::size_t i = 0; i < F; ++i) {
        const float in = mic[i];
        const float vout = notch0 + in;
        notch0 = notch1 + 2 * (-in + r * vout);
        notch1 = in - den2 * vout;
        const float notched = r * vout;
        mInput[i] = notched - Preemphasis * memD;
        memD = notched;
    }
    mNotchMem[0] = notch0;
    mNotchMem[1] = notch1;
    mMemD = memD;
    float memX = mMemX;
    for (std::size_t i = 0; i < F; ++i) {
        mX[i] = mX[i + F];
        mX[i + F] = static_cast<float>(played[i]) - Preemphasis * memX;
        memX = played[i];
    }
    mMemX = memX;
    mNewest = (mNewest + mBlocks) % (mBlocks + 1);
    float *newRe = mPlayed.re.data() + mNewest * mBins, *newIm = mPlayed.im.data() + mNewest * mBins;
    mFft.forward(mX.data(), newRe, newIm);
    const float sxx = innerProduct(mX.data() + F, mX.data() + F, F);
    powerSpectrum(newRe, newIm, mXf.data(), mBins);

    // The output copy's echo and error.
    filterOutput(mForeground, mSpecRe.data(), mSpecIm.data());
    mFft.inverse(mSpecRe.data(), mSpecIm.data(), mE.data());
    for (std::size_t i = 0; i < F; ++i)
        mE[i] = mInput[i] - mE[i + F];
    const float sff = innerProduct(mE.data(), mE.data(), F);

    if (mAdapted)
        adjustBlockRates();
    if (mSaturated == 0)
        adapt();
    else
        --mSaturated;
    // Keep each block's response within one frame, so that the product of spectra is the convolution it stands for:
    // the first block every frame, the others in turn.
    for (std::size_t j = 0; j < mBlocks; ++j) {
        if (j != 0 && static_cast<std::size_t>(mCount % static_cast<long long>(mBlocks - 1)) != j - 1)
            continue;
        float *wr = mBackground.re.data() + j * mBins, *wi = mBackground.im.data() + j * mBins;
        mFft.inverse(wr, wi, mTime.data());
        std::fill(mTime.begin() + static_cast<long>(F), mTime.end(), 0.f);
        mFft.forward(mTime.data(), wr, wi);
    }

    // The adapting copy's echo, how far it is from the output copy's, and its error.
    filterOutput(mBackground, mSpecRe.data(), mSpecIm.data());
    mFft.inverse(mSpecRe.data(), mSpecIm.data(), mY.data());
    for (std::size_t i = 0; i < F; ++i)
        mE[i] = mE[i + F] - mY[i + F];
    const float dbf = 10 + innerProduct(mE.data(), mE.data(), F);
    for (std::size_t i = 0; i < F; ++i)
        mE[i] = mInput[i] - mY[i + F];
    float see = innerProduct(mE.data(), mE.data(), F);

    // Which copy makes the output: over two time spans, the mean and variance of the difference in error energy.
    const float diff = sff - see;
    mDavg1 = 0.6f * mDavg1 + 0.4f * diff;
    mDavg2 = 0.85f * mDavg2 + 0.15f * diff;
    mDvar1 = Var1Smooth * mDvar1 + 0.16f * sff * dbf;
    mDvar2 = Var2Smooth * mDvar2 + 0.0225f * sff * dbf;
    const bool better = diff * std::fabs(diff) > sff * dbf || mDavg1 * std::fabs(mDavg1) > Var1Update * mDvar1 ||
                        mDavg2 * std::fabs(mDavg2) > Var2Update * mDvar2;
    if (better) {
        mDavg1 = mDavg2 = mDvar1 = mDvar2 = 0;
        mForeground.re = mBackground.re;
        mForeground.im = mBackground.im;
        // Fade from the old echo estimate to the new one over the frame.
        for (std::size_t i = 0; i < F; ++i)
            mE[i + F] = (1 - mFade[i]) * mE[i + F] + mFade[i] * mY[i + F];
    } else if (-diff * std::fabs(diff) > VarBacktrack * sff * dbf ||
               -mDavg1 * std::fabs(mDavg1) > VarBacktrack * mDvar1 ||
               -mDavg2 * std::fabs(mDavg2) > VarBacktrack * mDvar2) {
        // The adapting copy went clearly wrong: it starts again from the output copy.
        mBackground.re = mForeground.re;
        mBackground.im = mForeground.im;
        for (std::size_t i = 0; i < F; ++i) {
            mY[i + F] = mE[i + F];
            mE[i] = mInput[i] - mY[i + F];
        }
        see = sff;
        mDavg1 = mDavg2 = mDvar1 = mDvar2 = 0;
    }

    float memE = mMemE;
    bool clipped = false;
    for (std::size_t i = 0; i < F; ++i) {
        const float sample = mInput[i] - mE[i + F] + Preemphasis * memE;
        clipped = clipped || mic[i] <= -32000 || mic[i] >= 32000;
        memE = sample;
        // Rounded half away from zero, without a call into the maths library.
        const float bounded = std::clamp(sample, -32768.f, 32767.f);
        out[i] = static_cast<int16_t>(bounded + (bounded < 0 ? -0.5f : 0.5f));
    }
    mMemE = memE;
    // A clipped microphone is no linear echo: the next frame does not adapt to it.
    if (clipped && mSaturated == 0)
        mSaturated = 1;

    // The adapting copy's error and echo, for the learning rate and the next adaptation.
    for (std::size_t i = 0; i < F; ++i) {
        mE[i + F] = mE[i];
        mE[i] = 0;
    }
    const float sey = innerProduct(mE.data() + F, mY.data() + F, F);
    const float syy = innerProduct(mY.data() + F, mY.data() + F, F);
    const float sdd = innerProduct(mInput.data(), mInput.data(), F);
    mFft.forward(mE.data(), mErrorRe.data(), mErrorIm.data());
    std::fill_n(mY.begin(), F, 0.f);
    mFft.forward(mY.data(), mSpecRe.data(), mSpecIm.data());
    powerSpectrum(mErrorRe.data(), mErrorIm.data(), mRf.data(), mBins);
    powerSpectrum(mSpecRe.data(), mSpecIm.data(), mYf.data(), mBins);

    if (!(syy >= 0 && sxx >= 0 && see >= 0) || !(sff < n * 1e9f && syy < n * 1e9f && sxx < n * 1e9f)) {
        mScrewedUp += 50;
        std::fill_n(out, F, int16_t(0));
    } else if (sff > sdd + n * 10000) {
        // Adding echo rather than taking it out: if that goes on, start again.
        ++mScrewedUp;
    } else {
        mScrewedUp = 0;
    }
    if (mScrewedUp >= 50) {
        reset();
        return;
    }

    see = std::max(see, n * 100);
    for (std::size_t k = 0; k < mBins; ++k)
        mPower[k] = ss1 * mPower[k] + 1 + ss * mXf[k];

    // How much of the error is echo left over: the regression of the error's power spectrum on the echo's, over
    // their changes.
    float pey = 0, pyy = 0;
    for (std::size_t k = 0; k < mBins; ++k) {
        const float e = mRf[k] - mEh[k], y = mYf[k] - mYh[k];
        pey += e * y;
        pyy += y * y;
        mEh[k] = (1 - mSpecAverage) * mEh[k] + mSpecAverage * mRf[k];
        mYh[k] = (1 - mSpecAverage) * mYh[k] + mSpecAverage * mYf[k];
    }
    pyy = std::sqrt(pyy);
    pey = pyy > 0 ? pey / pyy : 0;
    const float alpha = std::min(mBeta0 * syy, mBetaMax * see) / see;
    mPey = (1 - alpha) * mPey + alpha * pey;
    mPyy = (1 - alpha) * mPyy + alpha * pyy;
    mPyy = std::max(mPyy, 1.f);
    mPey = std::clamp(mPey, MinLeak * mPyy, mPyy);
    mLeak = mPey / mPyy;

    // Residual to error ratio, at least what the error still shares with the echo estimate.
    float rer = (0.0001f * sxx + 3 * mLeak * syy) / see;
    rer = std::min(std::max(rer, sey * sey / (1 + see * syy)), 0.5f);

    if (!mAdapted && mSumAdapt > static_cast<float>(mBlocks) && mLeak * syy > 0.03f * syy)
        mAdapted = true;
    if (mAdapted) {
        for (std::size_t k = 0; k < mBins; ++k) {
            const float e = mRf[k] + 1;
            const float leftover = 0.7f * std::min(mLeak * mYf[k], 0.5f * e) + 0.3f * rer * e;
            mRate[k] = leftover / (e * (mPower[k] + 10));
        }
    } else {
        // Until the filter has learnt enough to tell echo from error, it adapts by the far end's share of the energy.
        float rate = 0;
        if (sxx > n * 1000)
            rate = std::min(0.25f * sxx, 0.25f * see) / see;
        for (std::size_t k = 0; k < mBins; ++k)
            mRate[k] = rate / (mPower[k] + 10);
        mSumAdapt += rate;
    }
}

} // namespace parlovox::media
