#pragma once

namespace parlovox::sip {

// Tells whether datagrams wait on the stack's UDP socket. The stack reads one datagram a step; a caller that steps
// at a steady pace uses this to drain what queued up meanwhile, before the socket's buffer overflows and drops
// answers and ACKs together with the flood that filled it.
class DatagramBacklog {
public:
    // The UDP socket of this process bound to port; pending() stays false when there is none.
    explicit DatagramBacklog(int port);

    bool pending() const;

private:
    int mFd = -1;
};

} // namespace parlovox::sip
