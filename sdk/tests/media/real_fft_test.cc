/*
 * Checks RealFft in both directions on seeded noise: forward() against a direct sum over the
 * samples, then inverse() on those same bins against the original samples. Each size is given as
 * half the sample count, so half 80 means 160 samples, compared on bins 0 to 80.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "media/real_fft.hh"

namespace parlovox::test {
namespace {

class RealFftTest : public ::testing::TestWithParam<std::size_t> {};

// Against the transform's definition, summed in double precision: frames of 10 to 60 ms at 8 and 16 kHz, and sizes
// whose factors have no butterfly of their own.
TEST_P(RealFftTest, matchesTheDirectTransformAndComesBack) {
    const std::size_t half = GetParam(), size = 2 * half;
    media::RealFft fft(half);
    ASSERT_EQ(fft.size(), size);
    std::mt19937 engine(static_cast<unsigned>(half));
    std::normal_distribution<float> normal(0, 3000);
    std::vector<float> samples(size), re(fft.bins()), im(fft.bins()), back(size);
    for (auto &sample : samples)
        sample = normal(engine);

    fft.forward(samples.data(), re.data(), im.data());
    double largest = 0, error = 0;
    for (std::size_t k = 0; k <= half; ++k) {
        double sr = 0, si = 0;
        for (std::size_t m = 0; m < size; ++m) {
            // Taking k * m modulo size keeps the angle within one turn, where less precision is
            // lost: with size 160, k 80 and m 159, 12720 becomes 80, which is half a turn.
            const double angle = -2 * std::numbers::pi * double(k * m % size) / double(size);
            sr += samples[m] * std::cos(angle);
            si += samples[m] * std::sin(angle);
        }
        // The forward transform carries the whole 1/size factor, so inverse() must add no scale of
        // its own to return the samples.
        sr /= double(size);
        si /= double(size);
        largest = std::max(largest, std::hypot(sr, si));
        error = std::max(error, std::hypot(sr - re[k], si - im[k]));
    }
    EXPECT_LT(error, 1e-5 * largest) << "bin error " << error << " against " << largest;

    fft.inverse(re.data(), im.data(), back.data());
    double worst = 0;
    for (std::size_t m = 0; m < size; ++m)
        worst = std::max(worst, double(std::fabs(back[m] - samples[m])));
    EXPECT_LT(worst, 0.05) << "largest sample error after the round trip";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealFftTest, ::testing::Values(1, 2, 3, 80, 160, 240, 320, 480, 640, 960, 49, 112, 121),
                         [](const auto &info) { return "half" + std::to_string(info.param); });

} // namespace
} // namespace parlovox::test
