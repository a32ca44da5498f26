#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

namespace parlovox::chat {

// Keeps a flood of incoming messages from filling the store: a token bucket for all senders together and one per
// sender. The per-sender buckets only exist for senders heard from lately, so the limiter's own memory is bounded
// by what the global bucket lets through.
class InboundLimiter {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        double perSecond = 50;
        double burst = 200;
        double senderPerSecond = 5;
        double senderBurst = 30;
    };

    enum class Verdict { Accept, SenderTooFast, Overloaded };

    // Takes one message of sender at now when the limits allow it; retryAfter is set for Overloaded: when the next
    // message of anyone will be taken.
    Verdict admit(const std::string &sender, const Limits &limits, Clock::time_point now,
                  std::chrono::seconds &retryAfter);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
        void refill(double perSecond, double burst, Clock::time_point now);
    };

    void forgetIdleSenders(const Limits &limits, Clock::time_point now);

    Bucket mAll;
    bool mStarted = false;
    std::unordered_map<std::string, Bucket> mSenders;
    Clock::time_point mLastSweep;
};

} // namespace parlovox::chat
