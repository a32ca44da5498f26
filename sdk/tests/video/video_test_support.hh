#pragma once

#include <cstdlib>
#include <string>

#include "video/video_frame.hh"
#include "video/video_source.hh"

namespace parlovox::test {

// Whether a picture shows the test pattern's bars: the middle of each bar within tolerance of its colour (lossy
// coding moves values a little, a wrong picture moves them a lot), the bars turned by shift places. Empty when it
// does, else what differs.
inline std::string patternMismatch(const video::VideoFrame &frame, int tolerance = 24, int shift = 0) {
    std::string differences;
    const int y = frame.height() * 3 / 8;
    for (int bar = 0; bar < 8; ++bar) {
        const int x = frame.width() * (2 * bar + 1) / 16;
        const auto &rgb = video::TestPatternSource::Bars[(bar + shift) % 8];
        const auto want = video::yuvOf(rgb[0], rgb[1], rgb[2]);
        const auto got = frame.at(x, y);
        if (std::abs(got.y - want.y) > tolerance || std::abs(got.u - want.u) > tolerance ||
            std::abs(got.v - want.v) > tolerance)
            differences += "bar " + std::to_string(bar) + ": " + std::to_string(got.y) + "," + std::to_string(got.u) +
                           "," + std::to_string(got.v) + " instead of " + std::to_string(want.y) + "," +
                           std::to_string(want.u) + "," + std::to_string(want.v) + "; ";
    }
    return differences;
}

} // namespace parlovox::test
