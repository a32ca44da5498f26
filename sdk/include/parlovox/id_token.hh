#pragma once

#include <ctime>
#include <string>

namespace parlovox {

// What an OpenID Connect ID token must say before it is trusted.
struct IdTokenExpectation {
    // The provider's issuer, compared as written.
    std::string issuer;
    // The client id: the audience, or one of several together with a matching authorized party.
    std::string audience;
    // The nonce sent with the authorization request; empty when none was sent.
    std::string nonce;
    // The moment the token is checked at; 0 for now.
    time_t now = 0;
    // Clock difference allowed around the expiry and not-before times.
    int leewaySeconds = 60;
};

enum class IdTokenCheck {
    Valid,
    // Not three base64url parts of JSON.
    Malformed,
    // An algorithm other than RS256, RS384, RS512 or ES256 ("none" included).
    UnsupportedAlgorithm,
    // No key of the key set fits the token's key id and algorithm.
    UnknownKey,
    BadSignature,
    WrongIssuer,
    WrongAudience,
    // Past its expiry, without one, or not valid yet.
    Expired,
    WrongNonce,
};

// Checks a signed ID token (compact JWS) against the provider's key set, a JWKS document (RFC 7517) as fetched
// from its jwks_uri: the signature first, then issuer, audience, expiry and nonce.
IdTokenCheck checkIdToken(const std::string &token, const std::string &keySet, const IdTokenExpectation &expected);

// The expiry (exp) a token claims, read without any check: for a token checked before; 0 when it has none.
time_t idTokenExpiry(const std::string &token);

// The check's name, for logs ("WrongNonce").
const char *toString(IdTokenCheck check);

} // namespace parlovox
