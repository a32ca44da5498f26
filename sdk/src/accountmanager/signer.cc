/*
 * Picks the stored credential for an account and turns it into an authorization value.
 * credentialsFor finds the record; bearerAuthorization uses its access token, while
 * digestAuthorization parses the server's challenges, orders them and answers the first one the
 * record has a secret for. Nothing is kept between calls, and a null record or an empty string
 * means that no usable credential was found.
 */
#include "accountmanager/signer.hh"

#include <algorithm>
#include <cctype>
#include <optional>

#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>

#include "account/auth_store.hh"
#include "sip/digest.hh"

namespace parlovox::accountmanager {

namespace {

// The parameters of a "Digest a=b, c="d,e"" value as name=value items; nothing for another scheme.
std::optional<std::vector<std::string>> digestParameters(const std::string &value) {
    std::size_t start = 0;
    while (start < value.size() && std::isspace(static_cast<unsigned char>(value[start])))
        ++start;
    constexpr std::string_view Scheme = "digest";
    if (value.size() < start + Scheme.size() + 1)
        return std::nullopt;
    for (std::size_t i = 0; i < Scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(value[start + i])) != Scheme[i])
            return std::nullopt;
    if (!std::isspace(static_cast<unsigned char>(value[start + Scheme.size()])))
        return std::nullopt;
    std::vector<std::string> parameters;
    std::string current;
    bool quoted = false;
    for (std::size_t i = start + Scheme.size() + 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"' && (i == 0 || value[i - 1] != '\\'))
            quoted = !quoted;
        if (c == ',' && !quoted) {
            parameters.push_back(current);
            current.clear();
            continue;
        }
        // Blanks are dropped here only in front of an item; the loop further down cuts those at
        // its end. The value Digest realm="a, b", nonce=x thus gives the two items realm="a, b"
        // and nonce=x.
        if (current.empty() && std::isspace(static_cast<unsigned char>(c)))
            continue;
        current += c;
    }
    if (!current.empty())
        parameters.push_back(current);
    for (auto &parameter : parameters)
        while (!parameter.empty() && std::isspace(static_cast<unsigned char>(parameter.back())))
            parameter.pop_back();
    return parameters;
}

// A password can be hashed for whichever realm the server names. A stored HA1 already has its
// realm hashed in, so it is refused when the record names another realm; a record that names none
// is still tried. An empty result makes digestAuthorization go on to the next challenge.
std::string ha1Of(const AuthInfo &record, const sip::DigestChallenge &challenge) {
    const std::string user = record.getUserid().empty() ? record.getUsername() : record.getUserid();
    if (!record.getPassword().empty())
        return sip::digestHa1(challenge.algorithm, user, challenge.realm, record.getPassword());
    if (!record.getRealm().empty() && record.getRealm() != challenge.realm)
        return {};
    return record.getHa1ForAlgorithm(challenge.algorithm);
}

} // namespace

std::shared_ptr<const AuthInfo> credentialsFor(const std::list<std::shared_ptr<const AuthInfo>> &records,
                                               const Address &identity) {
    std::shared_ptr<const AuthInfo> withoutDomain;
    for (const auto &record : records) {
        if (!record || record->getUsername() != identity.getUsername())
            continue;
        if (account::sameHost(record->getDomain(), identity.getDomain()))
            return record;
        if (record->getDomain().empty() && !withoutDomain)
            withoutDomain = record;
    }
    return withoutDomain;
}

std::string bearerAuthorization(const AuthInfo &record, time_t now) {
    const auto token = record.getAccessToken();
    if (!token || token->getToken().empty())
        return {};
    // A stored time of 0 means no expiry. The moment of expiry itself counts as expired: with 100
    // stored, now = 99 passes and now = 100 does not.
    if (token->getExpirationTime() != 0 && token->getExpirationTime() <= now)
        return {};
    return "Bearer " + token->getToken();
}

std::string digestAuthorization(const AuthInfo &record, const std::vector<std::string> &challenges,
                                const std::string &method, const std::string &target) {
    std::vector<sip::DigestChallenge> parsed;
    for (const auto &value : challenges)
        if (auto parameters = digestParameters(value))
            if (auto challenge = sip::parseDigestChallenge(*parameters))
                parsed.push_back(*challenge);
    // The sort is stable, so challenges of equal rank stay in the server's order.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const auto &a, const auto &b) { return a.algorithm == "SHA-256" && b.algorithm != "SHA-256"; });
    for (const auto &challenge : parsed) {
        const std::string ha1 = ha1Of(record, challenge);
        if (ha1.empty())
            continue;
        sip::DigestRequest request;
        request.method = method;
        request.uri = target;
        // Must be the same choice as in ha1Of: the server checks the hash against the name sent
        // here, so any other name would not match.
        request.username = record.getUserid().empty() ? record.getUsername() : record.getUserid();
        request.ha1 = ha1;
        request.nonceCount = 1;
        request.cnonce = sip::makeCnonce();
        return sip::digestCredentials(challenge, request);
    }
    return {};
}

} // namespace parlovox::accountmanager
