#include "account/auth_token_refresh.hh"

#include <parlovox/auth_info.hh>

#include "accountmanager/channel.hh"
#include "accountmanager/json.hh"
#include "text/percent_coding.hh"

namespace parlovox::account {

TokenRefresh::TokenRefresh() = default;

TokenRefresh::~TokenRefresh() = default;

bool TokenRefresh::possible(const AuthInfo &record) {
    const auto refresh = record.getRefreshToken();
    return refresh && !refresh->getToken().empty() && accountmanager::allowedSchemes(record.getTokenEndpointUri());
}

void TokenRefresh::start(const http::Settings &settings, std::shared_ptr<AuthInfo> record, bool useIdToken, Done done) {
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
    request.body = "grant_type=refresh_token&refresh_token=" +
                   text::percentEncodeUnreserved(record->getRefreshToken()->getToken());
    if (!record->getClientId().empty())
        request.body += "&client_id=" + text::percentEncodeUnreserved(record->getClientId());
    if (!record->getClientSecret().empty())
        request.body += "&client_secret=" + text::percentEncodeUnreserved(record->getClientSecret());
    mClient->start(std::move(request), [record, useIdToken, done = std::move(done)](const http::Response &response) {
        done(applyTokenAnswer(*record, response, useIdToken, std::time(nullptr)));
    });
}

void TokenRefresh::poll() {
    if (mClient)
        mClient->poll();
}

std::string applyTokenAnswer(AuthInfo &record, const http::Response &response, bool useIdToken, time_t now) {
    if (!response.error.empty())
        return response.error;
    const auto document = json::parse(response.body);
    if (response.status < 200 || response.status >= 300) {
        const std::string error = document && document->isObject() ? document->stringOf("error") : std::string();
        return "the token endpoint answered with status " + std::to_string(response.status) +
               (error.empty() ? "" : " (" + error + ")");
    }
    if (!document || !document->isObject())
        return "the token endpoint's answer is not JSON";
    std::string access = document->stringOf("access_token");
    if (const std::string id = document->stringOf("id_token"); useIdToken && !id.empty())
        access = id;
    if (access.empty())
        return "the token endpoint's answer has no access token";
    // No stated lifetime: no known expiry.
    const auto lifetime = document->integerOf("expires_in");
    record.setAccessToken(std::make_shared<BearerToken>(access, lifetime && *lifetime > 0 ? now + *lifetime : 0));
    if (const std::string refresh = document->stringOf("refresh_token"); !refresh.empty()) {
        const auto refreshLifetime = document->integerOf("refresh_expires_in");
        record.setRefreshToken(std::make_shared<BearerToken>(
            refresh, refreshLifetime && *refreshLifetime > 0 ? now + *refreshLifetime : 0));
    }
    return {};
}

} // namespace parlovox::account
