/*
 * Admits or refuses one message at a time, first against a bucket shared by all senders, then
 * against the sender's own; a token is taken from both or from neither. Refills are worked out on
 * demand from the time since a bucket was last touched. Buckets of idle senders are swept out
 * along the way, at most once a second.
 */
#include "chat/inbound_limiter.hh"

#include <algorithm>
#include <cmath>

namespace parlovox::chat {

void InboundLimiter::Bucket::refill(double perSecond, double burst, Clock::time_point now) {
    const double elapsed = std::chrono::duration<double>(now - updated).count();
    if (elapsed > 0)
        tokens = std::min(burst, tokens + elapsed * perSecond);
    updated = now;
}

InboundLimiter::Verdict InboundLimiter::admit(const std::string &sender, const Limits &limits, Clock::time_point now,
                                              std::chrono::seconds &retryAfter) {
    if (!mStarted) {
        mAll = {limits.burst, now};
        mLastSweep = now;
        mStarted = true;
    }
    mAll.refill(limits.perSecond, limits.burst, now);
    if (mAll.tokens < 1) {
        // With 0.2 tokens left and 0.1 per second coming in, the wait is 8 seconds. Shorter waits
        // round up to 1, and without a refill rate 60 is told.
        const double wait = limits.perSecond > 0 ? (1 - mAll.tokens) / limits.perSecond : 60;
        retryAfter = std::chrono::seconds(std::max(1L, static_cast<long>(std::ceil(wait))));
        return Verdict::Overloaded;
    }
    forgetIdleSenders(limits, now);
    // A new sender starts with a full bucket; for a known one try_emplace changes nothing and the
    // bucket is refilled instead.
    auto [found, fresh] = mSenders.try_emplace(sender, Bucket{limits.senderBurst, now});
    Bucket &own = found->second;
    if (!fresh)
        own.refill(limits.senderPerSecond, limits.senderBurst, now);
    // Returning before the shared token is taken keeps one fast sender from using up what the
    // others may send.
    if (own.tokens < 1)
        return Verdict::SenderTooFast;
    own.tokens -= 1;
    mAll.tokens -= 1;
    return Verdict::Accept;
}

void InboundLimiter::forgetIdleSenders(const Limits &limits, Clock::time_point now) {
    // A sender whose bucket has filled up again is no different from one never heard from.
    const auto full = std::chrono::duration<double>(
        limits.senderPerSecond > 0 ? limits.senderBurst / limits.senderPerSecond : 3600.0);
    if (now - mLastSweep < std::chrono::seconds(1))
        return;
    mLastSweep = now;
    // With a burst of 30 at 5 per second an entry goes after 6 idle seconds; without a rate it is
    // kept for an hour.
    std::erase_if(mSenders, [&](const auto &entry) { return now - entry.second.updated >= full; });
}

} // namespace parlovox::chat
