/*
 * Carries one stream's RTP and RTCP datagrams between a pair of UDP sockets and the peer. An
 * outgoing packet passes the filter, then the protection, then sendto; an incoming one goes from
 * poll and recvfrom through the key exchange check to unprotection. Sending needs a successful
 * bind() and a valid remote address, set by setRemote() or by latching. mMutex guards the remote
 * addresses, the mux flag, the filter and the protections, and it is released before a filter, a
 * protection or a socket is called.
 */
#include "media/rtp_transport.hh"

#include <cstring>
#include <utility>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include "logging/log.hh"
#include "media/log_domain.hh"

namespace parlovox::media {

namespace {

int portOf(const sockaddr_storage &storage) {
    if (storage.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(storage).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in &>(storage).sin_port);
}

// The caller owns the descriptor; on -1 nothing stays open. An address that failed to resolve has
// family 0, which socket() refuses, so it ends in -1 as well.
int bindUdp(const SocketAddress &address) {
    const int fd = socket(address.storage.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (address.storage.ss_family == AF_INET6) {
        // Without this, a socket on the IPv6 wildcard could also claim the IPv4 port and report
        // IPv4 peers as mapped IPv6 addresses.
        int only = 1;
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    }
    // Room for bursts while the receiving thread is late. The result is ignored because the socket
    // still works with the system's default size.
    int size = 256 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address.storage), address.length) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int boundPort(int fd) {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    getsockname(fd, reinterpret_cast<sockaddr *>(&storage), &length);
    return portOf(storage);
}

} // namespace

// Compares the whole sockaddr, so the port counts, and for IPv6 the flow label and scope too.
bool SocketAddress::operator==(const SocketAddress &other) const {
    return length == other.length && std::memcmp(&storage, &other.storage, length) == 0;
}

std::string SocketAddress::toString() const {
    char host[INET6_ADDRSTRLEN] = {};
    if (storage.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 &>(storage).sin6_addr, host, sizeof host);
        return "[" + std::string(host) + "]:" + std::to_string(portOf(storage));
    }
    if (storage.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(storage).sin_addr, host, sizeof host);
        return std::string(host) + ":" + std::to_string(portOf(storage));
    }
    return "(none)";
}

// May block on a name lookup. Takes the first result; on failure the length stays 0, which valid()
// reports. Port 0 is accepted, as bind() needs it to ask for a free port.
SocketAddress SocketAddress::resolve(const std::string &host, int port) {
    SocketAddress address;
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *result = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &result) != 0 || !result)
        return address;
    std::memcpy(&address.storage, result->ai_addr, result->ai_addrlen);
    address.length = result->ai_addrlen;
    freeaddrinfo(result);
    return address;
}

SocketAddress SocketAddress::numeric(const std::string &host, int port) {
    SocketAddress address;
    // Checked before the lookup: 70000 cut to 16 bits would become port 4464.
    if (port < 1 || port > 65535)
        return address;
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *result = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &result) != 0 || !result)
        return address;
    std::memcpy(&address.storage, result->ai_addr, result->ai_addrlen);
    address.length = result->ai_addrlen;
    freeaddrinfo(result);
    return address;
}

RtpTransport::~RtpTransport() {
    close();
}

bool RtpTransport::bind(const std::string &localAddress, int rtpPort) {
    close();
    // Ask for port 0 and keep what comes back when it is even and its neighbour is free.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Resolved with the requested port on each round, so port 0 lets the kernel choose afresh.
        // A failure with a fixed port ends the loop, since another try would ask for the same
        // port.
        SocketAddress rtp = SocketAddress::resolve(localAddress, rtpPort);
        if (!rtp.valid()) {
            log(LogLevel::Error, LogDomain, "Cannot use local address " + localAddress);
            return false;
        }
        const int rtpFd = bindUdp(rtp);
        if (rtpFd < 0) {
            if (rtpPort != 0)
                return false;
            continue;
        }
        const int port = boundPort(rtpFd);
        // With port 0, a kernel choice of 40001 is given back and the loop goes on; 40002 is kept
        // if 40003 can be bound for RTCP. An odd port the caller asked for is accepted.
        if (port % 2 != 0 && rtpPort == 0) {
            ::close(rtpFd);
            continue;
        }
        const int rtcpFd = bindUdp(SocketAddress::resolve(localAddress, port + 1));
        if (rtcpFd < 0) {
            ::close(rtpFd);
            if (rtpPort != 0)
                return false;
            continue;
        }
        // Stored only once both sockets are bound, so a failed bind() leaves the transport closed
        // with port 0.
        mRtpFd = rtpFd;
        mRtcpFd = rtcpFd;
        mRtpPort = port;
        return true;
    }
    return false;
}

// The protections go first, so their exchange senders are emptied before the sockets they use are
// closed. Resetting the descriptors to -1 makes a second call harmless: bind() and the destructor
// both call this.
void RtpTransport::close() {
    setProtection(nullptr);
    setRtcpProtection(nullptr);
    if (mRtpFd >= 0)
        ::close(mRtpFd);
    if (mRtcpFd >= 0)
        ::close(mRtcpFd);
    mRtpFd = mRtcpFd = -1;
    mRtpPort = 0;
}

void RtpTransport::setRemote(const SocketAddress &rtp, const SocketAddress &rtcp) {
    std::lock_guard lock(mMutex);
    mRemoteRtp = rtp;
    mRemoteRtcp = rtcp;
}

SocketAddress RtpTransport::remoteRtp() const {
    std::lock_guard lock(mMutex);
    return mRemoteRtp;
}

SocketAddress RtpTransport::remoteRtcp() const {
    std::lock_guard lock(mMutex);
    return mRemoteRtcp;
}

void RtpTransport::setOutgoingFilter(std::shared_ptr<PacketFilter> filter) {
    std::lock_guard lock(mMutex);
    mFilter = std::move(filter);
}

void RtpTransport::setProtection(std::shared_ptr<PacketProtection> protection) {
    std::shared_ptr<PacketProtection> previous;
    {
        std::lock_guard lock(mMutex);
        // Swapped under the lock, so a concurrent send or receive sees either the old protection
        // or the new one, and its own shared_ptr copy keeps that one alive until it is done.
        previous = std::exchange(mProtection, protection);
    }
    // Outside the lock: the exchange may be sending through us right now, and its sender takes the lock.
    if (previous && previous != protection)
        previous->setExchangeSender({});
    // The sender holds a plain pointer to this transport, which is why it has to be emptied before
    // the transport goes away. Setting the same protection again leaves its sender in place.
    if (protection && previous != protection)
        protection->setExchangeSender([this](const std::vector<uint8_t> &packet) { return sendRaw(packet); });
}

void RtpTransport::setRtcpProtection(std::shared_ptr<PacketProtection> protection) {
    std::shared_ptr<PacketProtection> previous;
    {
        std::lock_guard lock(mMutex);
        previous = std::exchange(mRtcpProtection, protection);
    }
    if (previous && previous != protection)
        previous->setExchangeSender({});
    // Same exchange as in setProtection(), but this sender uses the RTCP socket and the RTCP
    // remote address.
    if (protection && previous != protection)
        protection->setExchangeSender([this](const std::vector<uint8_t> &packet) { return sendRawRtcp(packet); });
}

bool RtpTransport::sendRawRtcp(const std::vector<uint8_t> &packet) {
    const SocketAddress to = remoteRtcp();
    if (mRtcpFd < 0 || !to.valid())
        return false;
    return sendto(mRtcpFd, packet.data(), packet.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&to.storage),
                  to.length) == static_cast<ssize_t>(packet.size());
}

// Exchange packets skip the filter and the protection: they have to arrive as the exchange built
// them, before any media keys exist. MSG_DONTWAIT turns a full socket buffer into false instead of
// a wait.
bool RtpTransport::sendRaw(const std::vector<uint8_t> &packet) {
    const SocketAddress to = remoteRtp();
    if (mRtpFd < 0 || !to.valid())
        return false;
    return sendto(mRtpFd, packet.data(), packet.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&to.storage),
                  to.length) == static_cast<ssize_t>(packet.size());
}

void RtpTransport::latchRtp(const SocketAddress &from) {
    std::lock_guard lock(mMutex);
    if (!(mRemoteRtp == from)) {
        log(LogLevel::Message, LogDomain, "RTP now sent to " + from.toString() + " where the peer's packets come from");
        mRemoteRtp = from;
    }
}

void RtpTransport::latchRtcp(const SocketAddress &from) {
    std::lock_guard lock(mMutex);
    mRemoteRtcp = from;
}

bool RtpTransport::sendRtp(const std::vector<uint8_t> &packet) {
    return send(mRtpFd, remoteRtp(), packet, false);
}

void RtpTransport::setRtcpMux(bool mux) {
    std::lock_guard lock(mMutex);
    mRtcpMux = mux;
}

bool RtpTransport::sendRtcp(const std::vector<uint8_t> &packet) {
    bool mux = false;
    {
        std::lock_guard lock(mMutex);
        mux = mRtcpMux;
    }
    // Multiplexed RTCP keeps its rtcp flag although it uses the RTP socket and address, so the
    // filter and the protection still treat it as RTCP.
    return mux ? send(mRtpFd, remoteRtp(), packet, true) : send(mRtcpFd, remoteRtcp(), packet, true);
}

bool RtpTransport::send(int fd, const SocketAddress &to, const std::vector<uint8_t> &packet, bool rtcp) {
    if (fd < 0 || !to.valid())
        return false;
    std::shared_ptr<PacketFilter> filter;
    std::shared_ptr<PacketProtection> protection;
    {
        std::lock_guard lock(mMutex);
        filter = mFilter;
        // RTCP's own protection applies only on the RTCP socket; multiplexed RTCP leaves by mRtpFd
        // and so gets the stream's protection.
        protection = fd == mRtcpFd && mRtcpProtection ? mRtcpProtection : mProtection;
    }
    // The filter sees the packet before encryption. A dropped packet counts as sent, so the caller
    // notices no error, just as with loss on the network.
    if (filter && !filter->pass(packet.data(), packet.size(), rtcp))
        return true;
    const std::vector<uint8_t> *wire = &packet;
    std::vector<uint8_t> protectedPacket;
    if (protection) {
        // protect() works in place and may grow the packet, while the caller's is const; an
        // unprotected packet goes out without this copy.
        protectedPacket = packet;
        if (!protection->protect(protectedPacket, rtcp))
            return false;
        wire = &protectedPacket;
    }
    return sendto(fd, wire->data(), wire->size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&to.storage),
                  to.length) == static_cast<ssize_t>(wire->size());
}

RtpTransport::Received RtpTransport::receive(std::vector<uint8_t> &buffer, SocketAddress &from, int timeoutMs) {
    // poll() skips negative descriptors, so on a closed transport this just waits out the timeout.
    pollfd fds[2] = {{mRtpFd, POLLIN, 0}, {mRtcpFd, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0)
        return Received::Nothing;
    // At most one datagram is returned per call, RTP before RTCP; one left on the other socket is
    // still there for the next call's poll().
    for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & POLLIN))
            continue;
        buffer.resize(2048);
        // recvfrom() reads this as the space available and overwrites it with the sender's address
        // length, so it is set again for each call.
        from.length = sizeof from.storage;
        const ssize_t got = recvfrom(fds[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr *>(&from.storage), &from.length);
        if (got < 0)
            continue;
        buffer.resize(static_cast<size_t>(got));
        std::shared_ptr<PacketProtection> protection;
        // A key exchange of its own on the RTCP port (DTLS without rtcp-mux) takes its packets there.
        bool ownExchange = i == 0;
        {
            std::lock_guard lock(mMutex);
            ownExchange = ownExchange || mRtcpProtection != nullptr;
            protection = i == 1 && mRtcpProtection ? mRtcpProtection : mProtection;
        }
        // RTCP multiplexed on the RTP port shows by its packet type (RFC 5761).
        const bool rtcp = i == 1 || (buffer.size() >= 2 && buffer[1] >= 192 && buffer[1] <= 223);
        // Has to come before unprotect(), which would reject handshake packets because they are
        // not SRTP.
        if (protection && ownExchange && protection->takeExchangePacket(buffer))
            return Received::Nothing;
        if (protection && !protection->unprotect(buffer, rtcp))
            return Received::Nothing;
        // Names the socket, not the content: RTCP multiplexed on the RTP port comes back as Rtp.
        return i == 0 ? Received::Rtp : Received::Rtcp;
    }
    return Received::Nothing;
}

} // namespace parlovox::media
