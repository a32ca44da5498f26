#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testpeers {

// The engine's headless conference server (parlovox-focus) on 127.0.0.1, calling the participants through a proxy.
// Ready when the constructor returns (it has said where its factories are); stopped with the object.
class ConferenceServer {
public:
    struct Options {
        // The parlovox-focus executable of the build.
        std::filesystem::path program{};
        // "127.0.0.1:port" of the proxy the server sends its requests through.
        std::string outboundProxy{};
        // Keeps its conferences and rooms between runs; empty: in memory only.
        std::filesystem::path database{};
        // With it, the log holds every SIP message the server sends and receives.
        bool logMessages = false;
        // Where the configuration and log go; empty: a temporary folder removed with the object.
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{20000};
    };

    // Throws StartError with the server's output when it exits or has not said it is ready within startTimeout.
    explicit ConferenceServer(Options options);
    ~ConferenceServer();
    ConferenceServer(const ConferenceServer &) = delete;
    ConferenceServer &operator=(const ConferenceServer &) = delete;

    // Where a client asks for a new audio and video conference.
    const std::string &audioVideoFactoryUri() const { return mFactory; }
    // Where a client asks for a new conference chat room.
    const std::string &chatFactoryUri() const { return mChatFactory; }
    std::string log() const { return mProcess->log(); }
    pid_t pid() const { return mProcess->pid(); }

private:
    std::optional<TempDir> mTempDir;
    std::unique_ptr<Process> mProcess;
    std::string mFactory;
    std::string mChatFactory;
};

} // namespace testpeers
