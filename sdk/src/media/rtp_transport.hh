#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/socket.h>

namespace parlovox::media {

// Looks at every datagram before it leaves; returning false drops it. A way to shape traffic (and, in tests, to
// lose packets on purpose) without touching the stream.
class PacketFilter {
public:
    virtual ~PacketFilter() = default;
    virtual bool pass(const uint8_t *data, size_t size, bool rtcp) = 0;
};

// Turns packets into what goes on the wire and back (SRTP). protect may grow a packet; a packet that cannot be
// protected is not sent, one that cannot be unprotected is dropped. Called from the stream's threads at once.
class PacketProtection {
public:
    virtual ~PacketProtection() = default;
    virtual bool protect(std::vector<uint8_t> &packet, bool rtcp) = 0;
    virtual bool unprotect(std::vector<uint8_t> &packet, bool rtcp) = 0;

    // Raw datagrams to the peer's RTP address, for a key exchange that shares the media port.
    using Sender = std::function<bool(const std::vector<uint8_t> &)>;
    // A key exchange (DTLS, ZRTP) takes its own packets that arrive on the RTP port: true when taken.
    virtual bool takeExchangePacket(const std::vector<uint8_t> &) { return false; }
    // Given when the protection starts on a transport, emptied before the transport stops using it.
    virtual void setExchangeSender(Sender) {}
};

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    bool valid() const { return length != 0; }
    bool operator==(const SocketAddress &other) const;
    std::string toString() const;
    static SocketAddress resolve(const std::string &host, int port);
    // A peer's address: an IP literal and a port in 1-65535, else invalid. Never asks a resolver, so it cannot
    // block, and never lets a port wrap.
    static SocketAddress numeric(const std::string &host, int port);
};

// The UDP sockets of one stream: RTP on an even port and RTCP on the next, IPv4 or IPv6 after the local address.
// Sending is thread-safe; receive() is for one thread.
class RtpTransport {
public:
    RtpTransport() = default;
    ~RtpTransport();
    RtpTransport(const RtpTransport &) = delete;
    RtpTransport &operator=(const RtpTransport &) = delete;

    // Port 0 picks a free even pair.
    bool bind(const std::string &localAddress, int rtpPort);
    int rtpPort() const { return mRtpPort; }
    int rtcpPort() const { return mRtpPort ? mRtpPort + 1 : 0; }
    void setRemote(const SocketAddress &rtp, const SocketAddress &rtcp);
    SocketAddress remoteRtp() const;
    SocketAddress remoteRtcp() const;
    void setOutgoingFilter(std::shared_ptr<PacketFilter> filter);
    // Null: packets go as they are.
    void setProtection(std::shared_ptr<PacketProtection> protection);
    // RTCP on the RTP port both ways (RFC 5761): one path, and one DTLS handshake, for the whole stream.
    void setRtcpMux(bool mux);
    // RTCP's own protection while it has its own port, with its own key exchange there (DTLS-SRTP keys each
    // component apart, RFC 5764 4.1); null: RTCP goes under the stream's protection.
    void setRtcpProtection(std::shared_ptr<PacketProtection> protection);

    bool sendRtp(const std::vector<uint8_t> &packet);
    bool sendRtcp(const std::vector<uint8_t> &packet);

    enum class Received { Nothing, Rtp, Rtcp };
    // Waits up to timeoutMs for one datagram on either socket; one that fails unprotection gives Nothing.
    Received receive(std::vector<uint8_t> &buffer, SocketAddress &from, int timeoutMs);

    // Symmetric RTP: answer where the peer's packets come from.
    void latchRtp(const SocketAddress &from);
    void latchRtcp(const SocketAddress &from);

    void close();

private:
    bool send(int fd, const SocketAddress &to, const std::vector<uint8_t> &packet, bool rtcp);
    bool sendRaw(const std::vector<uint8_t> &packet);
    bool sendRawRtcp(const std::vector<uint8_t> &packet);

    int mRtpFd = -1;
    int mRtcpFd = -1;
    int mRtpPort = 0;
    mutable std::mutex mMutex;
    SocketAddress mRemoteRtp;
    SocketAddress mRemoteRtcp;
    bool mRtcpMux = false;
    std::shared_ptr<PacketFilter> mFilter;
    std::shared_ptr<PacketProtection> mProtection;
    std::shared_ptr<PacketProtection> mRtcpProtection;
};

} // namespace parlovox::media
