#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace parlovox::sip {

// Bounds the connections peers open to our TCP and TLS ports. The stack has no limit of its own, and each connection
// holds a descriptor: a peer opening many would leave none for anyone else. Past the limit, the connections held
// longest are shut down; the stack then sees them end and lets them go like any connection a peer closed.
//
// It also bounds the time a request may take to arrive. The stack's own time-out counts from the last bytes read,
// so a peer sending one header line a second holds its connection for good. Here a peer that keeps sending for longer
// than requestTimeout without anything sent back (every whole request gets an answer, every answer follows one of
// our requests) is taken to be sending one request that long, and its connection is shut down. On a connection that
// never had anything back, the time runs from its first byte whether or not more comes: the stack waits on a lone
// first line for good.
class InboundConnections {
public:
    using Clock = std::chrono::steady_clock;

    InboundConnections(std::vector<int> ports, std::size_t limit, std::chrono::milliseconds requestTimeout);

    // Looks at the process's sockets (at most every interval) and shuts down what is past the limits. A look costs
    // a walk of the descriptor table: busy, the stack is awaiting or handling answers, and the look waits for a
    // quiet moment, or a longer interval under steady traffic.
    void enforce(Clock::time_point now, bool busy = false);
    // Connections to our ports seen at the last look.
    std::size_t count() const { return mHeld.size(); }

private:
    struct Held {
        Clock::time_point since;
        std::uint64_t received = 0;
        std::uint64_t acknowledged = 0;
        // Since when the peer has sent with nothing sent back, and when it last sent.
        std::optional<Clock::time_point> unansweredSince;
        Clock::time_point lastReceived;
    };
    // Brings what is known of the connection on fd up to date; true when it has sent unanswered for too long.
    bool tooSlow(int fd, Held &held, Clock::time_point now) const;

    std::vector<int> mPorts;
    std::size_t mLimit;
    std::chrono::milliseconds mRequestTimeout;
    Clock::time_point mLastLook;
    // Socket inode -> what is known of its connection.
    std::map<unsigned long, Held> mHeld;
};

} // namespace parlovox::sip
