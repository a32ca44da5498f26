#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testpeers {

// Accepts plain TCP on 127.0.0.1 and carries each connection over TLS to a target, verifying the target's
// certificate against a CA and its address. Lets a plain-TCP tool (sipp as packaged) reach a TLS listener.
class TlsBridge {
public:
    TlsBridge(std::string targetHost, std::uint16_t targetPort, const std::filesystem::path &caCertificate);
    ~TlsBridge();

    TlsBridge(const TlsBridge &) = delete;
    TlsBridge &operator=(const TlsBridge &) = delete;

    std::uint16_t port() const { return mPort; }
    // Connections carried so far that completed the TLS handshake.
    int handshakes() const { return mHandshakes; }
    // TLS failures seen so far (connect, handshake, verification), one a line.
    std::string errors() const;

private:
    struct Link;

    void acceptLoop();
    void carry(const std::shared_ptr<Link> &link);
    void addError(const std::string &text);

    std::string mTargetHost;
    std::uint16_t mTargetPort;
    void *mContext = nullptr; // SSL_CTX, kept out of the header
    int mListenFd = -1;
    int mWakePipe[2] = {-1, -1};
    std::uint16_t mPort = 0;
    std::atomic<bool> mStopping{false};
    std::atomic<int> mHandshakes{0};
    mutable std::mutex mMutex;
    std::string mErrors;
    std::vector<std::shared_ptr<Link>> mLinks;
    std::vector<std::thread> mThreads;
    std::thread mAcceptThread;
};

} // namespace testpeers
