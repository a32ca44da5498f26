/*
 * Counts the packets of one source and follows its highest sequence number through wraps, from
 * which the expected and lost totals are derived when asked for. Packets update the running state;
 * makeReportBlock() compares the totals with those of its previous call, so it must be called once
 * per report.
 */
#include "media/reception_stats.hh"

#include <algorithm>
#include <cmath>

namespace parlovox::media {

// The assignment clears every counter and also the ssrc, so the ssrc has to be set after it.
void ReceptionStats::reset(uint32_t ssrc, int clockRate) {
    *this = ReceptionStats(clockRate);
    mSsrc = ssrc;
}

void ReceptionStats::onPacket(uint16_t sequence, uint32_t timestamp, double arrivalMs) {
    onUntimedPacket(sequence);
    // Arrival in timestamp units: 20 ms at 8000 Hz are 160.
    const double arrival = arrivalMs * mClockRate / 1000.0;
    const double transit = arrival - static_cast<double>(timestamp);
    if (mHaveTransit) {
        // Timestamps wrap: take the transit difference modulo 2^32 around zero.
        double d = std::fabs(transit - mTransit);
        d = std::fmod(d, 4294967296.0);
        if (d > 2147483648.0)
            d = 4294967296.0 - d;
        mJitter += (d - mJitter) / 16.0;
    }
    mTransit = transit;
    mHaveTransit = true;
}

void ReceptionStats::onUntimedPacket(uint16_t sequence) {
    if (!mStarted) {
        mStarted = true;
        mBaseSequence = sequence;
        mMaxSequence = sequence;
    } else {
        // The distance is taken modulo 65536: from 65535 to 2 it is 3, a step forward that also
        // starts a new cycle, while 65530 after 2 gives 65528 and counts as old.
        const uint16_t delta = static_cast<uint16_t>(sequence - mMaxSequence);
        if (delta < 0x8000) {
            if (sequence < mMaxSequence)
                ++mCycles;
            mMaxSequence = sequence;
        }
        // Older packets (reordered, duplicated) count as received but do not move the edge.
    }
    ++mReceived;
}

uint64_t ReceptionStats::expected() const {
    if (!mStarted)
        return 0;
    const uint64_t extendedMax = uint64_t(mCycles) * 65536u + mMaxSequence;
    // From 65534 to 2 with one cycle: 65538 - 65534 + 1 = 5 packets.
    return extendedMax - mBaseSequence + 1;
}

float ReceptionStats::lossPercent() const {
    const uint64_t exp = expected();
    if (exp == 0)
        return 0;
    // Duplicates can make lost() negative, which counts as no loss.
    return static_cast<float>(std::max<int64_t>(lost(), 0)) * 100.0f / static_cast<float>(exp);
}

RtcpReportBlock ReceptionStats::makeReportBlock(uint32_t lastSrMiddle, double sinceLastSrSeconds) {
    RtcpReportBlock block;
    block.ssrc = mSsrc;
    const uint64_t exp = expected();
    const int64_t expectedInterval = static_cast<int64_t>(exp - mExpectedPrior);
    const int64_t receivedInterval = static_cast<int64_t>(mReceived - mReceivedPrior);
    mExpectedPrior = exp;
    mReceivedPrior = mReceived;
    const int64_t lostInterval = expectedInterval - receivedInterval;
    // In 1/256 units: 5 lost of 50 give 25. The expected count grows only when a packet arrives,
    // so the quotient stays below 256.
    block.fractionLost =
        expectedInterval <= 0 || lostInterval <= 0 ? 0 : static_cast<uint8_t>((lostInterval << 8) / expectedInterval);
    // The range of the signed 24-bit field.
    block.cumulativeLost = static_cast<int32_t>(std::clamp<int64_t>(lost(), -0x800000, 0x7FFFFF));
    block.highestSequence = mCycles * 65536u + mMaxSequence;
    block.jitter = static_cast<uint32_t>(mJitter);
    block.lastSenderReport = lastSrMiddle;
    block.delaySinceLastSenderReport = lastSrMiddle ? static_cast<uint32_t>(sinceLastSrSeconds * 65536.0) : 0;
    return block;
}

float qualityRating(float lossPercent, float jitterMs, float roundTripMs) {
    // Loss hurts most; jitter below 20 ms and delay below 150 ms are not heard.
    float rating = 5.0f;
    // 5 % loss, 70 ms jitter and 375 ms delay cost 0.6, 0.5 and 0.5: 3.4.
    rating -= std::min(lossPercent, 25.0f) / 25.0f * 3.0f;
    rating -= std::clamp(jitterMs - 20.0f, 0.0f, 100.0f) / 100.0f * 1.0f;
    rating -= std::clamp(roundTripMs - 150.0f, 0.0f, 450.0f) / 450.0f * 1.0f;
    return std::clamp(rating, 0.0f, 5.0f);
}

} // namespace parlovox::media
