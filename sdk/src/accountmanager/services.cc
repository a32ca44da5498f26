#include "accountmanager/services.hh"

#include <parlovox/account_device.hh>
#include <parlovox/address.hh>

#include "accountmanager/channel.hh"
#include "accountmanager/json.hh"
#include "text/percent_coding.hh"

namespace parlovox {
AccountManagerServices::~AccountManagerServices() = default;
} // namespace parlovox

namespace parlovox::accountmanager {

namespace {

using Type = AccountManagerServicesRequest::Type;

} // namespace

ServicesImpl::ServicesImpl(std::shared_ptr<Channel> channel) : mChannel(std::move(channel)) {}

ServicesImpl::~ServicesImpl() = default;

AccountManagerServices::RequestPtr ServicesImpl::make(RequestSpec spec) {
    return std::make_shared<RequestImpl>(mChannel, std::move(spec));
}

AccountManagerServices::RequestPtr ServicesImpl::forAccount(Type type, std::string method, std::string path,
                                                            std::string body, const std::shared_ptr<Address> &account) {
    RequestSpec spec;
    spec.type = type;
    spec.method = std::move(method);
    spec.path = std::move(path);
    spec.body = std::move(body);
    spec.signedByAccount = true;
    spec.account = account ? account->clone() : nullptr;
    return make(std::move(spec));
}

AccountManagerServices::RequestPtr ServicesImpl::createGetAccountCreationRequestTokenRequest() {
    return make({Type::AccountCreationRequestToken, "POST", "account-creation-request-tokens", "{}", false, nullptr});
}

AccountManagerServices::RequestPtr
ServicesImpl::createGetAccountCreationTokenFromRequestTokenRequest(const std::string &requestToken) {
    return make({Type::AccountCreationTokenFromAccountCreationRequestToken, "POST", "account-creation-tokens",
                 json::stringObject({{"request_token", requestToken}}), false, nullptr});
}

AccountManagerServices::RequestPtr ServicesImpl::createNewAccountUsingTokenRequest(const std::string &username,
                                                                                   const std::string &password,
                                                                                   const std::string &algorithm,
                                                                                   const std::string &token) {
    return make({Type::CreateAccountUsingToken, "POST", "accounts",
                 json::stringObject(
                     {{"username", username}, {"password", password}, {"algorithm", algorithm}, {"token", token}}),
                 false, nullptr});
}

AccountManagerServices::RequestPtr
ServicesImpl::createSendPhoneNumberLinkingCodeBySmsRequest(const std::shared_ptr<Address> &account,
                                                           const std::string &phoneNumber) {
    return forAccount(Type::SendPhoneNumberLinkingCodeBySms, "POST", "accounts/me/phone/request",
                      json::stringObject({{"phone", phoneNumber}}), account);
}

AccountManagerServices::RequestPtr
ServicesImpl::createLinkPhoneNumberToAccountUsingCodeRequest(const std::shared_ptr<Address> &account,
                                                             const std::string &code) {
    return forAccount(Type::LinkPhoneNumberUsingCode, "POST", "accounts/me/phone", json::stringObject({{"code", code}}),
                      account);
}

AccountManagerServices::RequestPtr
ServicesImpl::createSendEmailLinkingCodeByEmailRequest(const std::shared_ptr<Address> &account,
                                                       const std::string &email) {
    return forAccount(Type::SendEmailLinkingCodeByEmail, "POST", "accounts/me/email/request",
                      json::stringObject({{"email", email}}), account);
}

AccountManagerServices::RequestPtr
ServicesImpl::createLinkEmailToAccountUsingCodeRequest(const std::shared_ptr<Address> &account,
                                                       const std::string &code) {
    return forAccount(Type::LinkEmailUsingCode, "POST", "accounts/me/email", json::stringObject({{"code", code}}),
                      account);
}

AccountManagerServices::RequestPtr ServicesImpl::createGetDevicesListRequest(const std::shared_ptr<Address> &identity) {
    return forAccount(Type::GetDevicesList, "GET", "accounts/me/devices", {}, identity);
}

AccountManagerServices::RequestPtr
ServicesImpl::createDeleteDeviceRequest(const std::shared_ptr<Address> &identity,
                                        const std::shared_ptr<AccountDevice> &device) {
    // Without a device there is nothing to address; the request then fails when submitted.
    std::string path =
        device ? "accounts/me/devices/" + text::percentEncodeUnreserved(device->getUuid()) : std::string();
    return forAccount(Type::DeleteDevice, "DELETE", std::move(path), {}, identity);
}

} // namespace parlovox::accountmanager
