#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sofia-sip/sip.h>

#include "sip/digest.hh"

namespace parlovox::sip {

// The account's digest credentials for a realm and algorithm, if it has some it may give that realm.
using CredentialLookup =
    std::function<std::optional<DigestCredentials>(const std::string &realm, const std::string &algorithm)>;

struct DigestChoice {
    DigestChallenge challenge;
    DigestCredentials credentials;
};

// The digest challenges of a 401 (WWW-Authenticate) or 407 (Proxy-Authenticate) that we can answer, in the order
// they came.
std::vector<DigestChallenge> digestChallengesOf(const sip_t *sip, bool proxy);

// The challenge to answer and its credentials: the strongest algorithm (SHA-256 over MD5) that lookup has
// credentials for, the first offered among equals. lookup is asked strongest first and no more once it answers.
std::optional<DigestChoice> chooseDigest(const std::vector<DigestChallenge> &offered, const CredentialLookup &lookup);

struct ChallengeAnswer {
    bool proxy = false; // goes in Proxy-Authorization
    std::string value;
    std::string realm;
};

// Answers the digest challenge of a 401/407 to method on uri (sofia's own authenticator knows MD5 with clear
// passwords only); nothing when no credentials fit.
std::optional<ChallengeAnswer> answerChallenge(const sip_t *sip, bool proxy, const std::string &method,
                                               const std::string &uri, const CredentialLookup &lookup);

} // namespace parlovox::sip
