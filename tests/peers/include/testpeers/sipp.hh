#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/tls_bridge.hh>
#include <testpeers/transport.hh>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testpeers {

// One sipp run: a scenario from tests/peers/sipp/ (or any path) against a target, with the values it needs
// injected, bounded by sipp's own -timeout and by a process deadline. Either run() to completion, or construct
// to start it in the background (a scripted callee), then wait().
class Sipp {
public:
    struct Options {
        // A file name in the scenario folder ("register.xml") or a path.
        std::filesystem::path scenario{};
        // "host:port" of the remote side; empty for a scenario that only waits for requests.
        std::string target{};
        // sipp as packaged has no TLS: for Tls it speaks TCP through a TlsBridge to the target, which checks the
        // target's certificate against ca. The scenario's [transport] then reads TCP.
        Transport transport = Transport::Udp;
        std::shared_ptr<const TestCa> ca{};
        // -s: the user part the scenarios put in their URIs.
        std::string service{};
        // -au / -ap, answering digest challenges.
        std::string authUser{};
        std::string authPassword{};
        // -key name value, read in scenarios as [name]. "domain" defaults to the target's host and "expires"
        // to 3600.
        std::map<std::string, std::string> keys{};
        // Rows of an -inf file, read in scenarios as [field0], [field1], ...
        std::vector<std::vector<std::string>> injection{};
        std::vector<std::string> extraArguments{};
        unsigned calls = 1;
        // 0: a free one.
        std::uint16_t localPort = 0;
        // sipp's -timeout; the process is stopped if it is still running a few seconds after.
        std::chrono::milliseconds timeout{15000};
        // Where the logs go; empty: a temporary folder removed with the object.
        std::filesystem::path runDirectory{};
    };

    struct Result {
        bool success = false;
        int exitCode = -1;
        std::string output;   // stdout and stderr, with sipp's final statistics screen
        std::string errors;   // -trace_err: unexpected messages and aborts
        std::string messages; // -trace_msg: every message sent and received
        std::string actions;  // -trace_logs: what the scenario's <log> actions wrote
        std::string bridgeErrors;
        // Everything above in one text, for a test failure message.
        std::string describe() const;
    };

    static Result run(Options options);

    // Starts sipp in the background; throws StartError when it cannot be run.
    explicit Sipp(Options options);
    ~Sipp();

    Sipp(const Sipp &) = delete;
    Sipp &operator=(const Sipp &) = delete;

    // A port for sipp's "-mp": it and the three after it are free and claimed.
    static std::uint16_t freeMediaPort();

    std::uint16_t localPort() const { return mLocalPort; }
    // Waits until sipp holds its local port (bound for UDP, listening for TCP): a callee ready for requests.
    bool waitListening(std::chrono::milliseconds timeout);
    // Waits for sipp to finish (at most timeout plus a grace) and collects its files.
    Result wait();
    void stop();

private:
    void launch();
    bool relaunchOnFreshPorts();
    bool portWasTaken() const;
    Result collect(int exitCode) const;

    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::uint16_t mLocalPort = 0;
    std::unique_ptr<TlsBridge> mBridge;
    std::vector<std::string> mCommand;
    std::unique_ptr<Process> mProcess;
    std::optional<Result> mResult;
};

} // namespace testpeers
