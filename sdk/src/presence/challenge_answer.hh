#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sip/registration.hh"

namespace parlovox::presence {

// The account's digest credentials for a realm and algorithm, if it has some.
using CredentialLookup =
    std::function<std::optional<sip::DigestCredentials>(const std::string &realm, const std::string &algorithm)>;

struct ChallengeAnswer {
    bool proxy = false; // goes in Proxy-Authorization
    std::string value;
};

// Answers the digest challenge of a 401/407 to method on uri, as REGISTER does (sofia's own authenticator knows
// MD5 with clear passwords only); nothing when no credentials fit.
std::optional<ChallengeAnswer> answerChallenge(const sip_t *sip, bool proxy, const std::string &method,
                                               const std::string &uri, const CredentialLookup &lookup);

} // namespace parlovox::presence
