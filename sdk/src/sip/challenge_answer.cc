#include "sip/challenge_answer.hh"

#include <algorithm>

#include <sofia-sip/sip_header.h>
#include <sofia-sip/su_string.h>

namespace parlovox::sip {

namespace {

int strength(const DigestChallenge &challenge) {
    return challenge.algorithm == "SHA-256" ? 1 : 0;
}

} // namespace

std::vector<DigestChallenge> digestChallengesOf(const sip_t *sip, bool proxy) {
    std::vector<DigestChallenge> challenges;
    if (!sip)
        return challenges;
    for (const msg_auth_t *auth = proxy ? sip->sip_proxy_authenticate : sip->sip_www_authenticate; auth;
         auth = auth->au_next) {
        if (!su_casematch(auth->au_scheme, "Digest"))
            continue;
        std::vector<std::string> parameters;
        for (auto *item = auth->au_params; item && *item; ++item)
            parameters.emplace_back(*item);
        if (auto parsed = parseDigestChallenge(parameters))
            challenges.push_back(std::move(*parsed));
    }
    return challenges;
}

std::optional<DigestChoice> chooseDigest(const std::vector<DigestChallenge> &offered, const CredentialLookup &lookup) {
    if (!lookup)
        return std::nullopt;
    std::vector<const DigestChallenge *> ordered;
    for (const auto &challenge : offered)
        ordered.push_back(&challenge);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DigestChallenge *a, const DigestChallenge *b) { return strength(*a) > strength(*b); });
    for (const auto *challenge : ordered)
        if (auto credentials = lookup(challenge->realm, challenge->algorithm))
            return DigestChoice{*challenge, std::move(*credentials)};
    return std::nullopt;
}

std::optional<ChallengeAnswer> answerChallenge(const sip_t *sip, bool proxy, const std::string &method,
                                               const std::string &uri, const CredentialLookup &lookup) {
    const auto chosen = chooseDigest(digestChallengesOf(sip, proxy), lookup);
    if (!chosen)
        return std::nullopt;
    DigestRequest request;
    request.method = method;
    request.uri = uri;
    request.username = chosen->credentials.username;
    request.ha1 = chosen->credentials.ha1;
    request.nonceCount = 1;
    request.cnonce = makeCnonce();
    return ChallengeAnswer{proxy, digestCredentials(chosen->challenge, request), chosen->challenge.realm};
}

} // namespace parlovox::sip
