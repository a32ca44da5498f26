#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testpeers {

// The end-to-end chat key server (keyserver/key_server.py) on 127.0.0.1 and a port it picks itself: devices
// publish their key bundles, users fetch each other's, one-time pre-keys are handed out once. Requests answer an
// MD5 digest challenge of realm for one of users, who are "name@domain". Ready when the constructor returns,
// stopped with the object.
class KeyServer {
public:
    struct Options {
        std::string domain;
        std::vector<std::pair<std::string, std::string>> users{};
        std::string realm = "keys";
        std::chrono::milliseconds startTimeout{10000};
        // A faulty server: asked for the devices of the first user (a name without the domain), it lists the
        // second's.
        std::vector<std::pair<std::string, std::string>> misdirected{};
    };

    // Throws StartError with the server's log when it does not come up in time.
    explicit KeyServer(Options options);
    ~KeyServer();
    KeyServer(const KeyServer &) = delete;
    KeyServer &operator=(const KeyServer &) = delete;

    std::uint16_t port() const { return mPort; }
    // "http://127.0.0.1:<port>"; the API lies under "/v1".
    std::string url() const;
    // One JSON object a line for every request: {"method", "path", "status", "user"}.
    std::string requestLog() const;
    std::string log() const;
    // The server goes away; its port answers nothing any more.
    void stop();

private:
    Options mOptions;
    TempDir mRunDirectory{"testpeers-keys"};
    std::unique_ptr<Process> mProcess;
    std::uint16_t mPort = 0;
};

} // namespace testpeers
