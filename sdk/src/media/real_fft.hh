#pragma once

#include <cstddef>
#include <vector>

namespace parlovox::media {

// Fourier transform of 2 × half real samples, any half made of small factors (a 20 ms frame at 8 or 16 kHz is
// 2^n × 5). The spectrum is half + 1 bins, real and imaginary parts in separate arrays so that the loops over bins
// run as vector instructions. forward() scales by 1 / (2 × half), inverse() does not: inverse(forward(x)) is x.
class RealFft {
public:
    explicit RealFft(std::size_t half);

    std::size_t size() const { return 2 * mHalf; }
    std::size_t bins() const { return mHalf + 1; }
    void forward(const float *samples, float *re, float *im);
    void inverse(const float *re, const float *im, float *samples);

private:
    struct Stage {
        std::size_t radix;
        std::size_t span;
        // Twiddles w^(r·t) for r in 1..radix-1, t in 0..span-1, one row per r.
        std::vector<float> re, im;
        // For a radix without a butterfly of its own: its roots of unity e^(-2πi·r·k / radix), radix × radix.
        std::vector<float> rootRe, rootIm;
    };
    // Complex transform of mHalf points in mRe/mIm, forward sign; the result is left in mRe/mIm.
    void transform();

    std::size_t mHalf;
    std::vector<Stage> mStages;
    std::vector<float> mRe, mIm, mSwapRe, mSwapIm;
    // e^(-2πik / size) for k in 0..half: joins the transforms of the even and the odd samples.
    std::vector<float> mJoinRe, mJoinIm;
};

} // namespace parlovox::media
