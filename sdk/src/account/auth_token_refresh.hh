#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "http/client.hh"

namespace parlovox {
class AuthInfo;
}

namespace parlovox::account {

// Trades a credential record's refresh token for a new access token at the record's token endpoint
// (RFC 6749 section 6), then stores the new tokens in the record.
class TokenRefresh {
public:
    // Empty problem: the record holds the new tokens.
    using Done = std::function<void(const std::string &problem)>;

    TokenRefresh();
    ~TokenRefresh();
    TokenRefresh(const TokenRefresh &) = delete;
    TokenRefresh &operator=(const TokenRefresh &) = delete;

    // A refresh token, whatever expiry it claims (it may only repeat the access token's), and a token endpoint
    // that is https, or http on the loopback host.
    static bool possible(const AuthInfo &record);

    // Replaces a refresh still running; done runs from a later poll(). With idTokenIssuer the ID token of the
    // answer, when there is one, becomes the access token once it is checked against that provider's key set,
    // found through its discovery document; a token that fails the check leaves the record as it was.
    void start(const http::Settings &settings, std::shared_ptr<AuthInfo> record,
               std::optional<std::string> idTokenIssuer, Done done);
    void poll();
    bool running() const { return mClient && !mClient->idle(); }
    // Readable when poll() has work; -1 before the first start().
    int descriptor() const { return mClient ? mClient->descriptor() : -1; }

private:
    void checkIdToken(std::shared_ptr<AuthInfo> record, const http::Response &answer, const std::string &idToken,
                      const std::string &issuer, Done done);

    std::unique_ptr<http::Client> mClient;
};

// Applies a token endpoint's answer to the record; a short problem text, never holding a token, when the answer
// is not a usable grant. A grant without refresh_token keeps the old one. With useIdToken the record gets the
// answer's ID token (checked before), or keeps the one it holds when the answer has none, until it expires.
std::string applyTokenAnswer(AuthInfo &record, const http::Response &response, bool useIdToken, time_t now);

} // namespace parlovox::account
