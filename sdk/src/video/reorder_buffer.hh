#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace parlovox::video {

// Puts received RTP packets back in order and holds those that came after a gap for a short while, so that the
// missing ones, asked for again by a generic NACK, can still take their place. A gap not filled in time is let
// through (the depacketizer then sees the loss and asks for a key frame). For one thread.
class ReorderBuffer {
public:
    using Clock = std::chrono::steady_clock;

    explicit ReorderBuffer(std::chrono::milliseconds wait) : mWait(wait) {}

    // A packet as it arrived; returns the numbers it shows missing for the first time, to ask for again.
    std::vector<uint16_t> push(uint16_t sequence, std::vector<uint8_t> packet, Clock::time_point now);
    // The packets whose turn has come, in order.
    std::vector<std::vector<uint8_t>> pop(Clock::time_point now);
    bool holding() const { return !mHeld.empty(); }
    void reset();

private:
    std::chrono::milliseconds mWait;
    // Extended sequence numbers (no wrap), from the first packet seen.
    std::optional<int64_t> mNext;
    int64_t mHighest = 0;
    std::map<int64_t, std::vector<uint8_t>> mHeld;
    std::optional<Clock::time_point> mGapSince;
};

} // namespace parlovox::video
