#include "video/reorder_buffer.hh"

namespace parlovox::video {

namespace {

// A longer gap is no loss to repair packet by packet (a restart of the sender, a long outage): start again there.
constexpr int64_t LargestGap = 128;

} // namespace

void ReorderBuffer::reset() {
    mNext.reset();
    mHeld.clear();
    mGapSince.reset();
}

std::vector<uint16_t> ReorderBuffer::push(uint16_t sequence, std::vector<uint8_t> packet, Clock::time_point now) {
    std::vector<uint16_t> missing;
    if (!mNext) {
        mNext = sequence;
        mHighest = sequence - 1;
    }
    // The number nearest to the highest seen that has these 16 bits.
    const int64_t extended = mHighest + static_cast<int16_t>(static_cast<uint16_t>(sequence - mHighest));
    if (extended < *mNext || mHeld.count(extended))
        return missing; // late after it was given up, or twice
    if (extended - mHighest > LargestGap) {
        reset();
        return push(sequence, std::move(packet), now);
    }
    for (int64_t lost = mHighest + 1; lost < extended; ++lost)
        missing.push_back(static_cast<uint16_t>(lost));
    mHighest = std::max(mHighest, extended);
    mHeld.emplace(extended, std::move(packet));
    if (!missing.empty() && !mGapSince)
        mGapSince = now;
    return missing;
}

std::vector<std::vector<uint8_t>> ReorderBuffer::pop(Clock::time_point now) {
    std::vector<std::vector<uint8_t>> ready;
    while (!mHeld.empty()) {
        auto first = mHeld.begin();
        if (first->first != *mNext) {
            if (!mGapSince || now - *mGapSince < mWait)
                break;
            // Waited long enough for the missing one: go on without it, and time the next gap anew.
            mNext = first->first;
            mGapSince = now;
        }
        ready.push_back(std::move(first->second));
        mHeld.erase(first);
        *mNext += 1;
    }
    if (mHeld.empty())
        mGapSince.reset();
    return ready;
}

} // namespace parlovox::video
