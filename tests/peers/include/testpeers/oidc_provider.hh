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

// A small OpenID Connect provider (oidc/oidc_provider.py) on 127.0.0.1 and a port it picks itself: discovery,
// an authorization endpoint that redirects to the client's loopback address with a code, and a token endpoint
// that hands out the configured tokens only to a PKCE (S256) verifier matching the challenge, with an RS256 ID
// token carrying the request's nonce when the openid scope was asked for (key set at /jwks), and refresh grants
// whose access tokens are the configured one followed by "-<n>" for the n-th refresh. Ready when the
// constructor returns, stopped with the object.
class OidcProvider {
public:
    struct Options {
        std::string clientId = "quilbex7-tests";
        std::string accessToken;
        std::string refreshToken{};
        // One wrong part of the ID token: "issuer", "audience", "signature", "nonce" or "expired"; or "missing":
        // none at all, though the openid scope was asked for.
        std::string idTokenFault{};
        // The issuer the discovery document names instead of its own address.
        std::string discoveryIssuer{};
        // An error_description to refuse with: in the browser's redirect, or at the token endpoint.
        std::string authorizationRefusal{};
        std::string tokenRefusal{};
        int expiresIn = 3600;
        // A refresh grant (of refreshToken) answers with a new access token, the same refresh token, and a new
        // ID token (without nonce) only when this is set.
        bool idTokenOnRefresh = false;
        int refreshExpiresIn = 86400;
        // A discovery document without token_endpoint.
        bool withoutTokenEndpoint = false;
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{10000};
    };

    // Throws StartError with the provider's log when it does not come up in time.
    explicit OidcProvider(Options options);
    ~OidcProvider();
    OidcProvider(const OidcProvider &) = delete;
    OidcProvider &operator=(const OidcProvider &) = delete;

    std::uint16_t port() const { return mPort; }
    // "http://127.0.0.1:<port>" followed by path, e.g. "/realms/test".
    std::string url(const std::string &path) const;
    // One JSON object a line for every request received: {"kind", "path", "values"}; token values are lengths.
    std::string requestLog() const;
    std::string log() const;

private:
    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::unique_ptr<Process> mProcess;
    std::uint16_t mPort = 0;
};

} // namespace testpeers
