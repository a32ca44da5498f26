#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::sip {

// HTTP digest (RFC 7616 / RFC 8760 for SIP) with MD5 and SHA-256, qop "auth" or none.
struct DigestChallenge {
    std::string realm;
    std::string nonce;
    std::string opaque;
    std::string algorithm = "MD5"; // "MD5" or "SHA-256" (canonical spelling)
    bool qopAuth = false;          // the server offered qop=auth
    bool stale = false;
};

// Reads the parameters of one "Digest" challenge, given as "name=value" items (values may be quoted). Nothing
// when a required parameter is missing or the algorithm is not one we can answer.
std::optional<DigestChallenge> parseDigestChallenge(const std::vector<std::string> &parameters);

// "MD5", "SHA-256" (also "SHA256", any case) in canonical spelling; empty for anything else.
std::string canonicalAlgorithm(std::string_view algorithm);

// Lower-case hex of H(text) with the algorithm; empty for an unknown one.
std::string digestHash(std::string_view algorithm, std::string_view text);

std::string digestHa1(std::string_view algorithm, std::string_view username, std::string_view realm,
                      std::string_view password);

// What answers a digest challenge: the HA1 never leaves the engine as a password would.
struct DigestCredentials {
    std::string username; // as sent in the Authorization header (the user id when there is one)
    std::string realm;
    std::string algorithm;
    std::string ha1;
};

struct DigestRequest {
    std::string method;
    std::string uri;
    std::string username;
    std::string ha1;
    unsigned nonceCount = 1;
    std::string cnonce;
};

// The credentials value ("Digest username=..., ...") answering the challenge.
std::string digestCredentials(const DigestChallenge &challenge, const DigestRequest &request);

// Random hex text for cnonce.
std::string makeCnonce();

// Sets up what answering a challenge needs of the crypto library (its configuration, providers, both hashes and its
// random generator), which it otherwise does at the first challenge: a few milliseconds between the 401 and the
// answer to the first request of each process.
void prepareDigests();

} // namespace parlovox::sip
