#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <parlovox/account.hh>

#include "sip/challenge_answer.hh"

namespace parlovox::account {
class AuthStore;
}

namespace parlovox::conference {

// A request of an account to the conference server outside any dialogue (a creation, a meeting, a subscription).
// It goes through the account's proxy, which vouches for its sender to the server, and answers the proxy's digest
// challenge once: the next try goes on a fresh handle with the same Call-ID and the next CSeq.
class ServerRequest {
public:
    ServerRequest() = default;
    // method: "INVITE", "SUBSCRIBE"; account may be null (no route, no credentials).
    ServerRequest(const std::shared_ptr<const Account> &account, account::AuthStore &store, std::string requestUri,
                  std::string method);

    const std::string &requestUri() const { return mRequestUri; }
    const std::string &callId() const { return mCallId; }
    // "<sip:proxy;lr>"; empty without a proxy.
    const std::string &route() const { return mRoute; }
    // "<n> <method>" after a challenge; empty for the stack's own.
    std::string cseq() const;
    // The answer to the last challenge, for Authorization (or Proxy-Authorization when proxyAuthorization()).
    std::string authorization() const { return mAnswer ? mAnswer->value : std::string(); }
    bool proxyAuthorization() const { return mAnswer && mAnswer->proxy; }

    // True when status challenges a try that had no answer yet and the account has credentials for it: send
    // again. A challenge of our answer means the credentials are wrong.
    bool challenged(int status, const sip_t *sip);

private:
    std::string mRequestUri;
    std::string mMethod;
    std::string mCallId;
    std::string mRoute;
    sip::CredentialLookup mLookup;
    std::uint32_t mCseq = 0;
    std::optional<sip::ChallengeAnswer> mAnswer;
};

// The account of this core whose identity is me ("sip:user@host"), or the default one.
std::shared_ptr<const Account> accountOf(const std::list<std::shared_ptr<Account>> &accounts,
                                         const std::shared_ptr<Account> &fallback, const std::string &me);

} // namespace parlovox::conference
