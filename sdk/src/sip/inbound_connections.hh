#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <vector>

namespace parlovox::sip {

// Bounds the connections peers open to our TCP and TLS ports. The stack has no limit of its own, and each connection
// holds a descriptor: a peer opening many would leave none for anyone else. Past the limit, the connections held
// longest are shut down; the stack then sees them end and lets them go like any connection a peer closed.
class InboundConnections {
public:
    using Clock = std::chrono::steady_clock;

    InboundConnections(std::vector<int> ports, std::size_t limit);

    // Looks at the process's sockets (at most every interval) and shuts down what is past the limit.
    void enforce(Clock::time_point now);
    // Connections to our ports seen at the last look.
    std::size_t count() const { return mFirstSeen.size(); }

private:
    std::vector<int> mPorts;
    std::size_t mLimit;
    Clock::time_point mLastLook;
    // Socket inode -> when it was first seen.
    std::map<unsigned long, Clock::time_point> mFirstSeen;
};

} // namespace parlovox::sip
