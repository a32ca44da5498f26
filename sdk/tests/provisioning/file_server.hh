/*
 * Supplies the two HTTP peers of the provisioning tests: a Python file server run as a child
 * process, and a socket that accepts connections but stays mute. Both choose their port while
 * being constructed and hand out addresses through url(), so a test builds the peer first and then
 * gives its address to the core. Both live as long as the object, which therefore has to outlast
 * the transfer.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <testpeers/errors.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/wait.hh>

namespace parlovox::test {

// file_server.py on 127.0.0.1 and a free port: a folder over HTTP, or over HTTPS with a test CA's server
// certificate. Ready when constructed (python starts slowly on a busy machine); stopped when destroyed.
class FileServer {
public:
    struct Options {
        std::filesystem::path directory;
        // Not owned. The constructor reads the certificate and key paths from it and keeps no
        // pointer, only whether one was given.
        const testpeers::TestCa *ca = nullptr; // HTTPS with its server certificate when set
        std::vector<std::pair<std::string, std::string>> redirects{};
    };

    explicit FileServer(const Options &options) : mPort(testpeers::freePort()), mTls(options.ca != nullptr) {
        std::vector<std::string> command{
            "python3",     std::string(PARLOVOX_TEST_SOURCE_DIR) + "/provisioning/file_server.py",
            "--port",      std::to_string(mPort),
            "--directory", options.directory.string()};
        if (options.ca) {
            command.insert(command.end(), {"--cert", options.ca->server().certificate.string(), "--key",
                                           options.ca->server().privateKey.string()});
        }
        for (const auto &[from, to] : options.redirects)
            command.insert(command.end(), {"--redirect", from + "=" + to});
        // The log goes beside the served folder, not into it, so it can't be fetched. The port in
        // its name keeps two servers of one test apart.
        const auto log = options.directory.parent_path() / ("file-server-" + std::to_string(mPort) + ".log");
        mProcess =
            std::make_unique<testpeers::Process>(testpeers::Process::Options{.command = command, .logFile = log});
        // The wait also ends when the process exits, so a failed start is reported at once and
        // doesn't use up the 30 seconds.
        const bool ready = testpeers::waitUntil(
            [&] { return testpeers::portBound(testpeers::Transport::Tcp, mPort) || !mProcess->running(); },
            std::chrono::seconds(30));
        // The process is checked again because a bound port alone doesn't prove that this child is
        // the one holding it.
        if (!ready || !mProcess->running())
            throw testpeers::StartError("file server did not start", mProcess->log());
    }

    // The path is appended unchanged, so it must start with a slash and already be
    // percent-encoded.
    std::string url(std::string_view path) const {
        return std::string(mTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort) + std::string(path);
    }

private:
    std::uint16_t mPort;
    bool mTls;
    std::unique_ptr<testpeers::Process> mProcess;
};

// A TCP port on 127.0.0.1 that takes connections and never answers: the kernel completes them in the backlog.
class SilentListener {
public:
    SilentListener() {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // sin_port is still zero here, so bind lets the kernel pick a free port. getsockname then
        // writes the chosen one into address, which is why it comes last in the chain.
        if (mFd < 0 || ::bind(mFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(mFd, 8) != 0 || ::getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("silent listener not set up");
        mPort = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(mFd); }
    // A copy would close the same descriptor a second time.
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + std::string(path);
    }

private:
    int mFd = -1;
    std::uint16_t mPort = 0;
};

} // namespace parlovox::test
