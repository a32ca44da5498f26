#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace parlovox::test {

// A bare SIP peer on 127.0.0.1 for requests no scripted peer would send: floods, half-sent requests, hostile
// headers. Non-blocking, so one thread can drive a core and this socket in turn.
class SipSocket {
public:
    enum class Kind { Udp, Tcp };

    explicit SipSocket(Kind kind = Kind::Udp) : mKind(kind) {
        mFd = ::socket(AF_INET, (kind == Kind::Udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
        sockaddr_in local = loopback(0);
        if (mFd >= 0 && ::bind(mFd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0) {
            socklen_t length = sizeof local;
            ::getsockname(mFd, reinterpret_cast<sockaddr *>(&local), &length);
            mPort = ntohs(local.sin_port);
        }
        if (kind == Kind::Udp) {
            // Room for the answers of a whole window of requests.
            const int size = 4 << 20;
            ::setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
            ::fcntl(mFd, F_SETFL, O_NONBLOCK);
        }
    }
    ~SipSocket() {
        if (mFd >= 0)
            ::close(mFd);
    }
    SipSocket(const SipSocket &) = delete;
    SipSocket &operator=(const SipSocket &) = delete;

    bool valid() const { return mFd >= 0 && mPort != 0; }
    int port() const { return mPort; }

    // TCP: a blocking connect on loopback, then non-blocking use.
    bool connectTo(int port) {
        sockaddr_in remote = loopback(port);
        const bool connected = ::connect(mFd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0;
        ::fcntl(mFd, F_SETFL, O_NONBLOCK);
        return connected;
    }

    // UDP: one datagram to port; TCP: the bytes on the connection (port unused).
    bool send(const std::string &text, int port = 0) {
        if (mKind == Kind::Tcp)
            return ::send(mFd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
        sockaddr_in remote = loopback(port);
        return ::sendto(mFd, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&remote), sizeof remote) ==
               static_cast<ssize_t>(text.size());
    }

    // What arrived since the last call: one string per datagram (UDP) or all bytes read (TCP). Never waits.
    std::vector<std::string> receive() {
        std::vector<std::string> received;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::recv(mFd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                received.emplace_back(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0 && mKind == Kind::Tcp)
                mClosed = true;
            if (got < 0 && mKind == Kind::Tcp && errno != EAGAIN && errno != EWOULDBLOCK)
                mClosed = true;
            return received;
        }
    }

    // TCP: the other side closed the connection (seen by receive()).
    bool closedByPeer() const { return mClosed; }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    Kind mKind;
    int mFd = -1;
    int mPort = 0;
    bool mClosed = false;
};

// A request from 127.0.0.1:fromPort; callId also seeds the branch and the From tag, so each one is new to the stack.
struct SipRequest {
    std::string method = "OPTIONS";
    std::string uri;
    std::string from;
    std::string to;
    std::string callId;
    std::string extraHeaders; // whole lines, each ending in CRLF
    std::string contentType;
    std::string body;

    std::string text(int fromPort, const std::string &transport = "UDP") const {
        std::string request = method + " " + uri + " SIP/2.0\r\n";
        request += "Via: SIP/2.0/" + transport + " 127.0.0.1:" + std::to_string(fromPort) + ";branch=z9hG4bK-" +
                   callId + ";rport\r\n";
        request += "From: <" + from + ">;tag=f-" + callId + "\r\n";
        request += "To: <" + to + ">\r\n";
        request += "Call-ID: " + callId + "\r\n";
        request += "CSeq: 1 " + method + "\r\n";
        request += "Max-Forwards: 70\r\n";
        request += extraHeaders;
        if (!contentType.empty())
            request += "Content-Type: " + contentType + "\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        return request;
    }
};

// The status code of a response, 0 for anything else.
inline int statusOf(const std::string &message) {
    if (message.rfind("SIP/2.0 ", 0) != 0 || message.size() < 11)
        return 0;
    return std::atoi(message.substr(8, 3).c_str());
}

// The value of the first header of that name (exact case, as the stack writes it), or empty.
inline std::string headerOf(const std::string &message, const std::string &name) {
    const auto at = message.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return {};
    auto start = at + name.size() + 3;
    while (start < message.size() && message[start] == ' ')
        ++start;
    return message.substr(start, message.find("\r\n", start) - start);
}

// Resident memory of this process in bytes, once the allocator gave back what is free: what is still held.
inline long residentBytes() {
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Peak resident memory of this process since the last resetPeakResident(), in bytes.
inline long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) << 10;
    return 0;
}

// The peak starts again from what is resident now.
inline void resetPeakResident() {
    residentBytes();
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace parlovox::test
