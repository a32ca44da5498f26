/*
 * Turns a 401 or 407 response into an authorization header value: it goes through the Digest
 * challenges, keeps the preferred one that the lookup has credentials for, and computes the digest
 * for it.
 */
#include "presence/challenge_answer.hh"

#include <vector>

#include <sofia-sip/sip_header.h>
#include <sofia-sip/su_string.h>

#include "sip/digest.hh"

namespace parlovox::presence {

std::optional<ChallengeAnswer> answerChallenge(const sip_t *sip, bool proxy, const std::string &method,
                                               const std::string &uri, const CredentialLookup &lookup) {
    if (!sip || !lookup)
        return std::nullopt;
    std::optional<sip::DigestChallenge> chosen;
    std::optional<sip::DigestCredentials> credentials;
    for (const msg_auth_t *auth = proxy ? sip->sip_proxy_authenticate : sip->sip_www_authenticate; auth;
         auth = auth->au_next) {
        if (!su_casematch(auth->au_scheme, "Digest"))
            continue;
        std::vector<std::string> parameters;
        for (auto *item = auth->au_params; item && *item; ++item)
            parameters.emplace_back(*item);
        auto parsed = sip::parseDigestChallenge(parameters);
        if (!parsed)
            continue;
        // A challenge without matching credentials is passed over, so a weaker one that can be
        // answered still gets its turn.
        auto found = lookup(parsed->realm, parsed->algorithm);
        if (!found)
            continue;
        // The strongest algorithm we hold credentials for.
        if (!chosen || (parsed->algorithm == "SHA-256" && chosen->algorithm != "SHA-256")) {
            // Replaced together, because the digest mixes the challenge's nonce with these
            // credentials. With MD5 then SHA-256 the second wins; in the reverse order the first
            // stays.
            chosen = parsed;
            credentials = found;
        }
    }
    if (!chosen)
        return std::nullopt;
    sip::DigestRequest request;
    request.method = method;
    request.uri = uri;
    request.username = credentials->username;
    request.ha1 = credentials->ha1;
    // The count starts at 1 for the nonce just received; no nonce is kept between calls.
    request.nonceCount = 1;
    request.cnonce = sip::makeCnonce();
    return ChallengeAnswer{proxy, sip::digestCredentials(*chosen, request)};
}

} // namespace parlovox::presence
