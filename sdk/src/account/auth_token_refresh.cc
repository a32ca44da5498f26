/*
 * Renews an expired token by posting the refresh token to the record's token endpoint and stores
 * the result in the record. When an ID token serves as the credential, a new one is first checked
 * against the provider's discovery document and key set, which takes two more requests. The
 * requests move on as poll() is called, and the Done callback receives an empty string on success
 * or a message on failure. The record changes in memory; writing it to the configuration is left
 * to the caller.
 */
#include "account/auth_token_refresh.hh"

#include <algorithm>

#include <parlovox/auth_info.hh>
#include <parlovox/id_token.hh>

#include "accountmanager/channel.hh"
#include "accountmanager/json.hh"
#include "text/percent_coding.hh"

namespace parlovox::account {

namespace {

constexpr std::string_view DiscoverySuffix = "/.well-known/openid-configuration";

// Lets issuers that differ by a final slash compare equal, and avoids a double slash before the
// discovery suffix, which starts with one.
std::string withoutTrailingSlash(std::string text) {
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

// The provider's address as an issuer: the client id and scopes its query may carry are not part of it.
std::string withoutQuery(const std::string &address) {
    return address.substr(0, address.find_first_of("?#"));
}

http::Request getOf(const std::string &url) {
    http::Request request;
    request.url = url;
    request.schemes = accountmanager::allowedSchemes(url).value_or("https");
    request.headers = {"Accept: application/json"};
    return request;
}

} // namespace

TokenRefresh::TokenRefresh() = default;

TokenRefresh::~TokenRefresh() = default;

// To be asked before start(), which dereferences the refresh token without testing it.
bool TokenRefresh::possible(const AuthInfo &record) {
    const auto refresh = record.getRefreshToken();
    return refresh && !refresh->getToken().empty() && accountmanager::allowedSchemes(record.getTokenEndpointUri());
}

// A second call cancels the requests still running and takes their place. The callbacks hold the
// record by shared pointer but this object by plain pointer, so it must outlive the exchange.
void TokenRefresh::start(const http::Settings &settings, std::shared_ptr<AuthInfo> record,
                         std::optional<std::string> idTokenIssuer, Done done) {
    if (!mClient)
        mClient = std::make_unique<http::Client>();
    mClient->cancelAll();
    mClient->setSettings(settings);
    const auto endpoint = record->getTokenEndpointUri();
    http::Request request;
    request.url = endpoint;
    request.method = "POST";
    request.schemes = accountmanager::allowedSchemes(endpoint).value_or("https");
    request.headers = {"Content-Type: application/x-www-form-urlencoded", "Accept: application/json"};
    // The values are percent-encoded because the body is a form: a raw & in a token would begin
    // another field, and a raw + would be read as a space.
    request.body = "grant_type=refresh_token&refresh_token=" +
                   text::percentEncodeUnreserved(record->getRefreshToken()->getToken());
    if (!record->getClientId().empty())
        request.body += "&client_id=" + text::percentEncodeUnreserved(record->getClientId());
    if (!record->getClientSecret().empty())
        request.body += "&client_secret=" + text::percentEncodeUnreserved(record->getClientSecret());
    mClient->start(std::move(request), [this, record, idTokenIssuer = std::move(idTokenIssuer),
                                        done = std::move(done)](const http::Response &response) {
        // Parsed here just to look for an ID token. Errors and unreadable answers fall through to
        // applyTokenAnswer(), which words the message.
        const auto document = response.error.empty() ? json::parse(response.body) : std::nullopt;
        const std::string idToken =
            idTokenIssuer && document && document->isObject() ? document->stringOf("id_token") : std::string();
        if (idToken.empty())
            done(applyTokenAnswer(*record, response, idTokenIssuer.has_value(), std::time(nullptr)));
        else
            checkIdToken(record, response, idToken, *idTokenIssuer, done);
    });
}

// The ID token goes to the registrar in place of an access token: like the one of the sign-in, it is used only
// once the provider's keys, found where the provider's discovery document says, vouch for it.
void TokenRefresh::checkIdToken(std::shared_ptr<AuthInfo> record, const http::Response &answer,
                                const std::string &idToken, const std::string &server, Done done) {
    const std::string issuer = withoutQuery(server);
    if (!accountmanager::allowedSchemes(issuer))
        return done("no provider to check the refreshed ID token against");
    mClient->start(
        getOf(withoutTrailingSlash(issuer) + std::string(DiscoverySuffix)),
        [this, record, answer, idToken, issuer, done](const http::Response &discovery) {
            const auto document = discovery.error.empty() ? json::parse(discovery.body) : std::nullopt;
            if (!document || !document->isObject())
                return done("the provider's discovery document is unreadable");
            // The document must speak for the issuer that was asked; otherwise the keys of a
            // different issuer could vouch for the token.
            if (withoutTrailingSlash(document->stringOf("issuer")) != withoutTrailingSlash(issuer))
                return done("the provider's discovery document names another issuer");
            const std::string keySet = document->stringOf("jwks_uri");
            if (!accountmanager::allowedSchemes(keySet))
                return done("the provider's discovery document gives no usable key set");
            // The issuer is passed on as the document spells it, final slash included, not in the
            // trimmed form used for the comparison above.
            mClient->start(getOf(keySet), [record, answer, idToken, issuer = document->stringOf("issuer"),
                                           done](const http::Response &keys) {
                if (!keys.error.empty())
                    return done("the provider's key set is unreadable");
                // A refreshed ID token carries no nonce of ours to compare.
                const auto check = parlovox::checkIdToken(idToken, keys.body, {issuer, record->getClientId(), ""});
                if (check != IdTokenCheck::Valid)
                    return done(std::string("the refreshed ID token is refused (") + toString(check) + ")");
                done(applyTokenAnswer(*record, answer, true, std::time(nullptr)));
            });
        });
}

// Does nothing until the first start() has created the client.
void TokenRefresh::poll() {
    if (mClient)
        mClient->poll();
}

// Returns an empty string on success. The record is touched after the last check has passed, so a
// failure leaves both tokens as they were.
std::string applyTokenAnswer(AuthInfo &record, const http::Response &response, bool useIdToken, time_t now) {
    if (!response.error.empty())
        return response.error;
    const auto document = json::parse(response.body);
    // Tested before the JSON check so that an error page that is not JSON is still reported by its
    // status. A 400 whose error is invalid_grant ends in "status 400 (invalid_grant)".
    if (response.status < 200 || response.status >= 300) {
        const std::string error = document && document->isObject() ? document->stringOf("error") : std::string();
        return "the token endpoint answered with status " + std::to_string(response.status) +
               (error.empty() ? "" : " (" + error + ")");
    }
    if (!document || !document->isObject())
        return "the token endpoint's answer is not JSON";
    std::string access = document->stringOf("access_token");
    // Required even when the ID token is the one used.
    if (access.empty())
        return "the token endpoint's answer has no access token";
    // No stated lifetime: no known expiry.
    const auto lifetime = document->integerOf("expires_in");
    // With now at 1000, a lifetime of 3600 gives 4600; a missing, zero or negative one gives 0.
    time_t expiry = lifetime && *lifetime > 0 ? now + *lifetime : 0;
    if (useIdToken) {
        // A provider may send a new ID token with the first grant only: the last one serves while it is valid.
        const auto last = record.getAccessToken();
        access = document->stringOf("id_token");
        if (access.empty() && last)
            access = last->getToken();
        const time_t idExpiry = idTokenExpiry(access);
        if (idExpiry <= now)
            return "the token endpoint's answer has no ID token and the last one has expired";
        // The earlier end counts: 4600 for the access token and 2800 for the ID token give 2800.
        // The 0 is handled apart because std::min would pick it and lose the known expiry.
        expiry = expiry == 0 ? idExpiry : std::min(expiry, idExpiry);
    }
    record.setAccessToken(std::make_shared<BearerToken>(access, expiry));
    // An answer without a refresh token leaves the old one in the record for the next renewal.
    if (const std::string refresh = document->stringOf("refresh_token"); !refresh.empty()) {
        const auto refreshLifetime = document->integerOf("refresh_expires_in");
        record.setRefreshToken(std::make_shared<BearerToken>(
            refresh, refreshLifetime && *refreshLifetime > 0 ? now + *refreshLifetime : 0));
    }
    return {};
}

} // namespace parlovox::account
