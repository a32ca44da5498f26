#include "accountmanager/request.hh"

#include <ctime>
#include <string_view>

#include <parlovox/account_device.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/dictionary.hh>

#include "accountmanager/channel.hh"
#include "accountmanager/json.hh"
#include "accountmanager/signer.hh"
#include "core/core_impl.hh"
#include "logging/log.hh"

namespace parlovox {
AccountManagerServicesRequest::~AccountManagerServicesRequest() = default;

AccountDevice::AccountDevice(std::string uuid, std::string name, std::string userAgent, time_t lastUpdate)
    : mUuid(std::move(uuid)), mName(std::move(name)), mUserAgent(std::move(userAgent)), mLastUpdate(lastUpdate) {}
} // namespace parlovox

namespace parlovox::accountmanager {

namespace {

constexpr std::string_view Domain = "account-services";

const char *typeName(AccountManagerServicesRequest::Type type) {
    using Type = AccountManagerServicesRequest::Type;
    switch (type) {
    case Type::AccountCreationRequestToken:
        return "account creation request token";
    case Type::AccountCreationTokenFromAccountCreationRequestToken:
        return "account creation token";
    case Type::CreateAccountUsingToken:
        return "account creation";
    case Type::SendPhoneNumberLinkingCodeBySms:
        return "phone linking code";
    case Type::LinkPhoneNumberUsingCode:
        return "phone linking";
    case Type::SendEmailLinkingCodeByEmail:
        return "e-mail linking code";
    case Type::LinkEmailUsingCode:
        return "e-mail linking";
    case Type::GetDevicesList:
        return "device list";
    case Type::DeleteDevice:
        return "device deletion";
    default:
        return "unsupported request";
    }
}

// The member of a success answer that carries the request's result; empty when the whole body is the result.
std::string_view resultMember(AccountManagerServicesRequest::Type type) {
    using Type = AccountManagerServicesRequest::Type;
    switch (type) {
    case Type::AccountCreationRequestToken:
        return "validation_url";
    case Type::AccountCreationTokenFromAccountCreationRequestToken:
        return "token";
    case Type::CreateAccountUsingToken:
        return "sip_uri";
    default:
        return {};
    }
}

} // namespace

RequestImpl::RequestImpl(std::shared_ptr<Channel> channel, RequestSpec spec)
    : mChannel(std::move(channel)), mSpec(std::move(spec)) {}

RequestImpl::~RequestImpl() = default;

void RequestImpl::addListener(std::shared_ptr<AccountManagerServicesRequestListener> listener) {
    mListeners.add(std::move(listener));
}

void RequestImpl::removeListener(std::shared_ptr<AccountManagerServicesRequestListener> listener) {
    mListeners.remove(listener);
}

void RequestImpl::submit() {
    if (mSubmitted)
        return;
    mSubmitted = true;
    const std::string base = mChannel->serviceUrl();
    if (base.empty())
        return failLater("no account service address is configured");
    const auto schemes = allowedSchemes(base);
    if (!schemes)
        return failLater("the account service address is not https");
    if (mSpec.path.empty())
        return failLater(mSpec.type == Type::DeleteDevice
                             ? "no device given"
                             : std::string("the account service has no ") + typeName(mSpec.type));
    if (mSpec.signedByAccount && !mSpec.account)
        return failLater("no account given");
    std::string authorization;
    if (mSpec.signedByAccount) {
        auto core = mChannel->core();
        const auto record = core ? credentialsFor(core->getAuthInfoList(), *mSpec.account) : nullptr;
        if (record)
            authorization = bearerAuthorization(*record, std::time(nullptr));
    }
    send(joinUrl(base, mSpec.path), *schemes, authorization, mSpec.signedByAccount && authorization.empty());
}

void RequestImpl::send(const std::string &url, const std::string &schemes, const std::string &authorization,
                       bool retry) {
    http::Request request;
    request.url = url;
    request.method = mSpec.method;
    request.schemes = schemes;
    request.headers.push_back("Accept: application/json");
    if (mSpec.method != "GET" && mSpec.method != "DELETE") {
        request.headers.push_back("Content-Type: application/json");
        request.body = mSpec.body.empty() ? "{}" : mSpec.body;
    }
    if (!authorization.empty())
        request.headers.push_back("Authorization: " + authorization);
    log(LogLevel::Message, Domain,
        std::string(typeName(mSpec.type)) + ": " + mSpec.method + " " + requestTarget(url) +
            (authorization.empty() ? "" : " with credentials"));
    auto self = shared_from_this();
    mChannel->start(std::move(request), [self, url, schemes, retry](const http::Response &response) {
        self->answered(url, schemes, response, retry);
    });
}

void RequestImpl::answered(const std::string &url, const std::string &schemes, const http::Response &response,
                           bool retry) {
    if (response.status == 401 && retry) {
        // Unsigned first: the service's challenge tells realm, nonce and algorithm.
        auto core = mChannel->core();
        const auto record = core ? credentialsFor(core->getAuthInfoList(), *mSpec.account) : nullptr;
        const std::string authorization = record
                                              ? digestAuthorization(*record, response.headerValues("WWW-Authenticate"),
                                                                    mSpec.method, requestTarget(url))
                                              : std::string();
        if (!authorization.empty())
            return send(url, schemes, authorization, false);
        log(LogLevel::Warning, Domain,
            std::string(typeName(mSpec.type)) + ": no credentials of " + mSpec.account->asStringUriOnly() +
                " answer the service's challenge");
    }
    if (response.status == 0 || !response.error.empty()) {
        log(LogLevel::Warning, Domain, std::string(typeName(mSpec.type)) + " failed: " + response.error);
        return fail(0, response.error.empty() ? std::string("no answer from the account service") : response.error);
    }
    log(LogLevel::Message, Domain, std::string(typeName(mSpec.type)) + ": status " + std::to_string(response.status));
    if (response.status < 200 || response.status >= 300) {
        auto error = readServiceError(response.status, response.body);
        return fail(static_cast<int>(response.status), error.message, std::move(error.parameterErrors));
    }
    succeed(response);
}

void RequestImpl::succeed(const http::Response &response) {
    auto self = std::static_pointer_cast<const AccountManagerServicesRequest>(shared_from_this());
    const int status = static_cast<int>(response.status);
    if (mSpec.type == Type::GetDevicesList) {
        auto devices = readDevices(response.body);
        if (!devices)
            return fail(status, "the account service sent an unreadable device list");
        return finish(
            [&](AccountManagerServicesRequestListener &listener) { listener.onDevicesListFetched(self, *devices); });
    }
    std::string data = response.body;
    if (const auto member = resultMember(mSpec.type); !member.empty()) {
        const auto document = json::parse(response.body);
        data = document ? document->stringOf(member) : std::string();
        if (data.empty() && document && mSpec.type == Type::CreateAccountUsingToken) {
            const std::string username = document->stringOf("username");
            const std::string domain = document->stringOf("domain");
            if (!username.empty() && !domain.empty())
                data = "sip:" + username + "@" + domain;
        }
        if (data.empty())
            return fail(status, std::string("the account service's answer has no ") + std::string(member));
    }
    finish([&](AccountManagerServicesRequestListener &listener) { listener.onRequestSuccessful(self, data); });
}

void RequestImpl::fail(int status, const std::string &message, std::shared_ptr<const Dictionary> parameterErrors) {
    auto self = std::static_pointer_cast<const AccountManagerServicesRequest>(shared_from_this());
    finish([&](AccountManagerServicesRequestListener &listener) {
        listener.onRequestError(self, status, message, parameterErrors);
    });
}

void RequestImpl::failLater(const std::string &message) {
    log(LogLevel::Warning, Domain, std::string(typeName(mSpec.type)) + " not sent: " + message);
    auto self = shared_from_this();
    mChannel->later([self, message] { self->fail(0, message); });
}

template <typename F> void RequestImpl::finish(F &&call) {
    if (mAnswered)
        return;
    mAnswered = true;
    auto keep = shared_from_this();
    mListeners.notify(call);
    mListeners = {};
}

ServiceError readServiceError(long status, const std::string &body) {
    ServiceError error;
    const auto document = json::parse(body);
    if (document && document->isObject()) {
        error.message = document->stringOf("message");
        if (const auto *errors = document->find("errors"); errors && errors->isObject()) {
            auto dictionary = std::make_shared<Dictionary>();
            for (const auto &[field, value] : errors->members()) {
                std::string text;
                if (value.isString()) {
                    text = value.text();
                } else if (value.isArray()) {
                    for (const auto &item : value.items())
                        if (item.isString())
                            text += (text.empty() ? "" : " ") + item.text();
                }
                dictionary->setString(field, text);
            }
            if (!dictionary->getKeys().empty())
                error.parameterErrors = dictionary;
        }
    }
    if (error.message.empty())
        error.message = "the account service answered with status " + std::to_string(status);
    return error;
}

std::optional<std::list<std::shared_ptr<AccountDevice>>> readDevices(const std::string &body) {
    const auto document = json::parse(body);
    if (!document || !document->isArray())
        return std::nullopt;
    std::list<std::shared_ptr<AccountDevice>> devices;
    for (const auto &item : document->items()) {
        if (!item.isObject())
            return std::nullopt;
        const auto uuid = item.stringOf("uuid");
        if (uuid.empty())
            return std::nullopt;
        devices.push_back(
            std::make_shared<AccountDevice>(uuid, item.stringOf("name"), item.stringOf("user_agent"),
                                            static_cast<time_t>(item.integerOf("last_update").value_or(0))));
    }
    return devices;
}

} // namespace parlovox::accountmanager
