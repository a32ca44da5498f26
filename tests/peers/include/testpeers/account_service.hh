#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testpeers {

// The account service of AccountService.py on 127.0.0.1 and a port the kernel chose, its state seeded from JSON
// (accounts with their devices, tokens). Ready when the constructor returns, stopped with the object. Its
// /control/outbox and /control/requests pages tell the codes it "sent" and the requests it received.
class AccountService {
public:
    struct Options {
        std::string domain = "quilbex7.test";
        std::string seed = "{}";
        // Where the validation pages it hands out claim to be; empty: the service itself.
        std::string validationBase{};
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{10000};
    };

    // Throws StartError with the service's log when it does not come up in time.
    explicit AccountService(Options options);
    ~AccountService();
    AccountService(const AccountService &) = delete;
    AccountService &operator=(const AccountService &) = delete;

    std::uint16_t port() const { return mPort; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string &path) const;
    // The base of the REST API, as the engine's account_creator/url wants it.
    std::string apiUrl() const { return url("/api/"); }
    std::string log() const;

private:
    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::unique_ptr<Process> mProcess;
    std::uint16_t mPort = 0;
};

} // namespace testpeers
