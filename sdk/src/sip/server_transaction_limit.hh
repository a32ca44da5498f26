#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace parlovox::sip {

// Bounds the server transactions the stack keeps for requests that arrive over UDP. Each one holds several KB until
// its retransmissions can no longer come (the transaction lifetime, 32 s by default), and the stack has no limit of
// its own: a flood of requests nobody asked for would grow the engine without bound. Datagrams are looked at before
// the stack reads them; past the limit, a new request is answered 503 here, statelessly, and never reaches the
// stack. Requests inside a dialog may go up to twice the limit. Retransmissions of requests it took, ACKs, the
// CANCEL of a kept INVITE and responses always go through.
class ServerTransactionLimit {
public:
    using Clock = std::chrono::steady_clock;

    // port: the stack's UDP port; lifetime: how long the stack keeps a transaction.
    ServerTransactionLimit(int port, std::size_t limit, std::chrono::milliseconds lifetime);

    // Answers and takes off the sockets the waiting requests that are past the limit, up to the first datagram that
    // goes to the stack.
    void screen(Clock::time_point now);

private:
    enum class Verdict { Stack, Refuse };
    Verdict judge(int fd, Clock::time_point now);
    void forget(Clock::time_point now);

    std::vector<int> mSockets;
    std::size_t mLimit;
    std::chrono::milliseconds mLifetime;
    // Transaction keys (branch, method) in the order the stack took them, with when the stack lets them go.
    std::deque<std::pair<Clock::time_point, std::string>> mOrder;
    std::unordered_set<std::string> mKept;
    bool mRefusing = false;
    std::vector<char> mBuffer;
};

} // namespace parlovox::sip
