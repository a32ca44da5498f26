/*
 * Answers an HTTP digest challenge with the digest code used for SIP. Each WWW-Authenticate value
 * is split into parameters, those that parse go to chooseDigest() as offers, and the chosen
 * challenge is signed with credentials looked up in the store. Values of another scheme, such as
 * Basic, are skipped, so a server may offer several schemes side by side.
 */
#include "account/http_authorization.hh"

#include <optional>
#include <vector>

#include "account/auth_store.hh"
#include "sip/challenge_answer.hh"
#include "sip/digest.hh"

namespace parlovox::account {

namespace {

// The parameters of one "Digest a=b, c="d"" challenge; nothing for another scheme.
std::optional<sip::DigestChallenge> digestChallenge(std::string_view value) {
    constexpr std::string_view Scheme = "digest ";
    // The length check keeps value[i] in range below and turns away a scheme name with no
    // parameters after it.
    if (value.size() <= Scheme.size())
        return std::nullopt;
    for (std::size_t i = 0; i < Scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(value[i])) != Scheme[i])
            return std::nullopt;
    std::vector<std::string> parameters(1);
    bool quoted = false;
    // Commas split only outside quotes, and the quotes stay in the text: realm="a,b", nonce="c"
    // gives the two parameters realm="a,b" and nonce="c". Blanks are dropped only before a
    // parameter begins.
    for (const char c : value.substr(Scheme.size())) {
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted) {
            parameters.emplace_back();
            continue;
        }
        if (!parameters.back().empty() || (c != ' ' && c != '\t'))
            parameters.back() += c;
    }
    return sip::parseDigestChallenge(parameters);
}

} // namespace

std::string httpDigestAuthorization(AuthStore &store, const std::string &username, const std::string &domain,
                                    const http::Response &challenge, const std::string &method,
                                    const std::string &url) {
    std::vector<sip::DigestChallenge> offered;
    for (const auto &value : challenge.headerValues("WWW-Authenticate"))
        if (auto parsed = digestChallenge(value))
            offered.push_back(std::move(*parsed));
    const auto choice = sip::chooseDigest(offered, [&](const std::string &realm, const std::string &algorithm) {
        return store.digestCredentials(username, domain, realm, algorithm);
    });
    if (!choice)
        return {};
    // The request target: the path and query of the address.
    const std::size_t scheme = url.find("://");
    const std::size_t path = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    sip::DigestRequest request;
    request.method = method;
    request.uri = path == std::string::npos ? std::string("/") : url.substr(path);
    request.username = choice->credentials.username;
    request.ha1 = choice->credentials.ha1;
    request.cnonce = sip::makeCnonce();
    return sip::digestCredentials(choice->challenge, request);
}

} // namespace parlovox::account
