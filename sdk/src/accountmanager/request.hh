#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>

#include <parlovox/account_manager_services.hh>

#include "core/listener_list.hh"
#include "http/client.hh"

namespace parlovox::accountmanager {

class Channel;

// What one request sends: a method on a path under the service address, a JSON body, and for requests about
// an account, whose credentials sign it.
struct RequestSpec {
    AccountManagerServicesRequest::Type type = AccountManagerServicesRequest::Type::AccountCreationRequestToken;
    std::string method = "POST";
    std::string path;
    std::string body;
    bool signedByAccount = false;
    std::shared_ptr<const Address> account;
};

class RequestImpl final : public AccountManagerServicesRequest, public std::enable_shared_from_this<RequestImpl> {
public:
    RequestImpl(std::shared_ptr<Channel> channel, RequestSpec spec);
    ~RequestImpl() override;

    void submit() override;
    Type getType() const override { return mSpec.type; }
    void addListener(std::shared_ptr<AccountManagerServicesRequestListener> listener) override;
    void removeListener(std::shared_ptr<AccountManagerServicesRequestListener> listener) override;

private:
    void send(const std::string &url, const std::string &schemes, const std::string &authorization, bool retry);
    void answered(const std::string &url, const std::string &schemes, const http::Response &response, bool retry);
    void succeed(const http::Response &response);
    void fail(int status, const std::string &message, std::shared_ptr<const Dictionary> parameterErrors = nullptr);
    void failLater(const std::string &message);
    // Ends the request: exactly one callback, then the listeners are let go.
    template <typename F> void finish(F &&call);

    std::shared_ptr<Channel> mChannel;
    RequestSpec mSpec;
    core::ListenerList<AccountManagerServicesRequestListener> mListeners;
    bool mSubmitted = false;
    bool mAnswered = false;
};

// The message and per-field errors of an error answer ({"message": ..., "errors": {field: text or [texts]}}).
struct ServiceError {
    std::string message;
    std::shared_ptr<const Dictionary> parameterErrors;
};
ServiceError readServiceError(long status, const std::string &body);

// The devices of a GetDevicesList answer (an array of {uuid, name, user_agent, last_update}); nothing when the
// answer is not such an array.
std::optional<std::list<std::shared_ptr<AccountDevice>>> readDevices(const std::string &body);

} // namespace parlovox::accountmanager
