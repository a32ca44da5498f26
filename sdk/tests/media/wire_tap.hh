/*
 * Forwards UDP datagrams between two loopback ports on its own thread and records them on the way.
 * Each side has a socket of its own, so the socket a datagram arrives on tells its direction. The
 * sockets are opened before the thread starts and closed after it is joined, since the thread uses
 * them without a lock; the record is shared with callers and guarded by the mutex.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace parlovox::test {

// Sits on the loopback path between two RTP ports and keeps a copy of every datagram it forwards: what a capture
// of the wire would show. Side A sends to portForA() (RTP and RTCP alike), side B to portForB().
class WireTap {
public:
    struct Datagram {
        bool fromA;
        std::vector<uint8_t> bytes;
    };

    WireTap(int rtpPortA, int rtpPortB) : mToA(loopback(rtpPortA)), mToB(loopback(rtpPortB)) {
        mFacingA = bound();
        mFacingB = bound();
        mThread = std::thread([this] { run(); });
    }
    ~WireTap() {
        // The thread looks at the flag at least after each 20 ms poll, so the join is short.
        mStop = true;
        mThread.join();
        ::close(mFacingA);
        ::close(mFacingB);
    }
    // The thread holds this and the destructor closes the sockets, so a copy would close them
    // twice.
    WireTap(const WireTap &) = delete;
    WireTap &operator=(const WireTap &) = delete;

    int portForA() const { return portOf(mFacingA); }
    int portForB() const { return portOf(mFacingB); }

    // Hands out a copy taken under the lock, so a caller can walk through it while forwarding goes
    // on.
    std::vector<Datagram> captured() const {
        std::lock_guard lock(mMutex);
        return mCaptured;
    }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static int bound() {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the kernel pick a free port; portOf() asks for it later.
        const sockaddr_in address = loopback(0);
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        return fd;
    }
    static int portOf(int fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        return ntohs(address.sin_port);
    }

    void run() {
        // recv() cuts a datagram longer than this, and the cut one would be recorded and
        // forwarded.
        std::vector<uint8_t> buffer(4096);
        while (!mStop) {
            pollfd fds[2] = {{mFacingA, POLLIN, 0}, {mFacingB, POLLIN, 0}};
            // Zero is a timeout, a negative value an error such as an interrupted call; both lead
            // back to the stop flag.
            if (poll(fds, 2, 20) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                const ssize_t got = recv(fds[i].fd, buffer.data(), buffer.size(), 0);
                if (got <= 0)
                    continue;
                const bool fromA = i == 0;
                {
                    std::lock_guard lock(mMutex);
                    // Recorded before it is sent on, so a packet that the far side has counted is
                    // already in the record.
                    mCaptured.push_back({fromA, std::vector<uint8_t>(buffer.begin(), buffer.begin() + got)});
                }
                // Out through the other socket, so that each side sees the tap as its peer.
                const sockaddr_in &to = fromA ? mToB : mToA;
                sendto(fromA ? mFacingB : mFacingA, buffer.data(), static_cast<size_t>(got), 0,
                       reinterpret_cast<const sockaddr *>(&to), sizeof to);
            }
        }
    }

    sockaddr_in mToA;
    sockaddr_in mToB;
    int mFacingA = -1;
    int mFacingB = -1;
    std::atomic<bool> mStop{false};
    mutable std::mutex mMutex;
    std::vector<Datagram> mCaptured;
    std::thread mThread;
};

} // namespace parlovox::test
