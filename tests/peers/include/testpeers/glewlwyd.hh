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

// Debian's glewlwyd as an independent OpenID Connect provider (glewlwyd/glewlwyd_peer.py) on 127.0.0.1 and a
// free port, with a fresh SQLite database: one plugin instance "oidc" (issuer url("/api/oidc"), RS256 ID tokens,
// code flow with PKCE, refresh tokens), a public client with one redirect address, and a user with a password
// who has already granted that client the openid scope. Its login page is not served: a browser that lands on
// "/login.html" signs in with POST /api/auth and goes on to the page's callback_url with "&g_continue", as the
// provider's own page does. Ready when the constructor returns, stopped with the object.
class Glewlwyd {
public:
    struct Options {
        std::string clientId = "quilbex7-tests";
        // The client's only redirect address, e.g. "http://127.0.0.1:<port>/".
        std::string redirectUri;
        std::string user = "alice";
        std::string password = "glewlwyd-secret";
        // Lifetime of the access tokens it hands out, in seconds.
        int accessTokenDuration = 3600;
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{30000};
    };

    // Throws StartError with the provider's log when it does not come up in time.
    explicit Glewlwyd(Options options);
    ~Glewlwyd();
    Glewlwyd(const Glewlwyd &) = delete;
    Glewlwyd &operator=(const Glewlwyd &) = delete;

    std::uint16_t port() const { return mPort; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string &path) const;
    const Options &options() const { return mOptions; }
    std::string log() const;

private:
    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::unique_ptr<Process> mProcess;
    std::uint16_t mPort = 0;
};

} // namespace testpeers
