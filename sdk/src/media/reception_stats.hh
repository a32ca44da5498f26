#pragma once

#include <cstdint>

#include "media/rtp_packet.hh"

namespace parlovox::media {

// What we know of one remote source (RFC 3550 appendix A): sequence tracking, loss and interarrival jitter.
class ReceptionStats {
public:
    explicit ReceptionStats(int clockRate = 8000) : mClockRate(clockRate) {}
    void reset(uint32_t ssrc, int clockRate);

    // arrivalMs: a monotonic clock in milliseconds.
    void onPacket(uint16_t sequence, uint32_t timestamp, double arrivalMs);
    // A packet whose timestamp runs on another clock: counted, but kept out of the jitter.
    void onUntimedPacket(uint16_t sequence);
    bool started() const { return mStarted; }
    uint32_t ssrc() const { return mSsrc; }
    uint64_t received() const { return mReceived; }
    uint64_t expected() const;
    int64_t lost() const { return static_cast<int64_t>(expected()) - static_cast<int64_t>(mReceived); }
    // Percent over the whole stream.
    float lossPercent() const;
    double jitterMs() const { return mJitter / mClockRate * 1000.0; }

    // Fills a report block and starts the next interval.
    RtcpReportBlock makeReportBlock(uint32_t lastSrMiddle, double sinceLastSrSeconds);

private:
    int mClockRate;
    bool mStarted = false;
    uint32_t mSsrc = 0;
    uint16_t mMaxSequence = 0;
    uint32_t mCycles = 0;
    uint32_t mBaseSequence = 0;
    uint64_t mReceived = 0;
    uint64_t mExpectedPrior = 0;
    uint64_t mReceivedPrior = 0;
    double mTransit = 0;
    bool mHaveTransit = false;
    double mJitter = 0; // in clock units
};

// 0 (unusable) to 5 (perfect), from loss (percent), jitter and round-trip time (ms).
float qualityRating(float lossPercent, float jitterMs, float roundTripMs);

} // namespace parlovox::media
