#pragma once

#include <cstddef>

namespace parlovox::video {

// Follows the loss the peer reports about our video: lowers the bit rate while packets are lost and, once the rate
// no longer suits the picture size, a smaller size; climbs back slowly while the link is clean, never above the
// size and rate the call started with.
class BitRateController {
public:
    // start: index in definitions() of the largest size allowed.
    explicit BitRateController(size_t start);
    // One receiver report: fraction lost in percent since the last one.
    void onLoss(float lossPercent);
    size_t definition() const { return mDefinition; }
    int bitRate() const { return mBitRate; }

private:
    size_t mStart;
    size_t mDefinition;
    int mBitRate;
};

} // namespace parlovox::video
