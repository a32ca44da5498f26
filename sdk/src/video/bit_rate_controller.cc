/*
 * Turns loss reports into a bit rate and a table index, cutting faster than it climbs; loss from 2
 * to 10 percent inclusive changes neither. The rate moves first and the size follows, by at most
 * one table step per report.
 */
#include "video/bit_rate_controller.hh"

#include <algorithm>

#include "video/video_definition_table.hh"

namespace parlovox::video {

namespace {

constexpr float HeavyLoss = 10.0f;
constexpr float LightLoss = 2.0f;
constexpr double Decrease = 0.75;
constexpr double Increase = 1.08;

} // namespace

BitRateController::BitRateController(size_t start)
    : mStart(std::min(start, definitions().size() - 1)), mDefinition(mStart),
      mBitRate(definitions()[mDefinition].bitRate) {}

void BitRateController::onLoss(float lossPercent) {
    const auto &table = definitions();
    if (lossPercent > HeavyLoss) {
        const int floor = table.back().bitRate / 2;
        mBitRate = std::max(static_cast<int>(mBitRate * Decrease), floor);
        // A size starved of bits looks worse than the next smaller one at a fair rate.
        if (mDefinition + 1 < table.size() && mBitRate < table[mDefinition + 1].bitRate * 6 / 5)
            ++mDefinition;
    } else if (lossPercent < LightLoss) {
        // The + 1 keeps small rates growing despite truncation: 10 gives 10.8, cut to 10, then 11.
        mBitRate = std::min(static_cast<int>(mBitRate * Increase) + 1, table[mStart].bitRate);
        if (mDefinition > mStart && mBitRate > table[mDefinition - 1].bitRate * 4 / 5)
            --mDefinition;
    }
}

} // namespace parlovox::video
