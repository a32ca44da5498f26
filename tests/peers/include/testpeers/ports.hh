#pragma once

#include <testpeers/transport.hh>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testpeers {

// A port on 127.0.0.1 that was free for both UDP and TCP when asked, and claimed (see claimPort).
std::uint16_t freePort();

// count distinct such ports; all are held until the last is found, so none repeats.
std::vector<std::uint16_t> freePorts(std::size_t count);

// The first of count consecutive ports, each free for UDP and TCP and claimed: sipp's media port is followed by
// three more it binds (audio and video, RTP and RTCP).
std::uint16_t freePortRange(std::size_t count);

// A port found free stays unbound until its peer starts, which may take seconds; a test running beside this one
// could find it free meanwhile. A claim is a lock on a file named after the port, held by this process until it
// exits (the system drops it after a crash too): false when another process, or this one, holds it already.
bool claimPort(std::uint16_t port);

// True when some socket of this network namespace is bound to the UDP port, or listens on the TCP port (Tcp and
// Tls), on IPv4 or IPv6. Read from /proc/net, so asking disturbs nobody.
bool portBound(Transport transport, std::uint16_t port);

// A TCP port on 127.0.0.1 where nobody listens for as long as this lives: it is bound but not listening, so a
// connection is refused at once and no other program can take the port meanwhile.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort &) = delete;
    ClosedPort &operator=(const ClosedPort &) = delete;

    std::uint16_t port() const { return mPort; }

private:
    int mFd = -1;
    std::uint16_t mPort = 0;
};

} // namespace testpeers
