/*
 * Looks up one descriptor at construction and then asks poll about it with a zero timeout, so a
 * check neither blocks nor consumes the datagram.
 */
#include "sip/datagram_backlog.hh"

#include <poll.h>

#include "sip/stack_sockets.hh"

namespace parlovox::sip {

DatagramBacklog::DatagramBacklog(int port) {
    const auto sockets = datagramSocketsOn(port);
    if (!sockets.empty())
        mFd = sockets.front();
}

bool DatagramBacklog::pending() const {
    if (mFd < 0)
        return false;
    pollfd waiting{mFd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0;
}

} // namespace parlovox::sip
