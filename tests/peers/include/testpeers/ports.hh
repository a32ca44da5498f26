#pragma once

#include <testpeers/transport.hh>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testpeers {

// A port on 127.0.0.1 that was free for both UDP and TCP when asked (bound to port 0 and read back).
std::uint16_t freePort();

// count distinct such ports; all are held until the last is found, so none repeats.
std::vector<std::uint16_t> freePorts(std::size_t count);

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
