#pragma once

#include <list>
#include <memory>
#include <string>

#include <parlovox/listener.hh>

namespace parlovox {

class AccountDevice;
class AccountManagerServicesRequestListener;
class Address;
class Dictionary;

// One exchange with the account service: created unsubmitted, submitted once, answered once to its listeners
// from Core::iterate (never inside submit).
class AccountManagerServicesRequest {
public:
    enum class Type : int {
        SendAccountCreationTokenByPush = 0,
        AccountCreationRequestToken = 1,
        AccountCreationTokenFromAccountCreationRequestToken = 2,
        CreateAccountUsingToken = 3,
        SendPhoneNumberLinkingCodeBySms = 4,
        LinkPhoneNumberUsingCode = 5,
        SendEmailLinkingCodeByEmail = 6,
        LinkEmailUsingCode = 7,
        GetDevicesList = 8,
        DeleteDevice = 9,
        GetCreationTokenAsAdmin = 100,
        GetAccountInfoAsAdmin = 101,
        DeleteAccountAsAdmin = 102,
    };

    virtual ~AccountManagerServicesRequest();
    AccountManagerServicesRequest(const AccountManagerServicesRequest &) = delete;
    AccountManagerServicesRequest &operator=(const AccountManagerServicesRequest &) = delete;

    // Sends the request; a second call does nothing.
    virtual void submit() = 0;
    virtual Type getType() const = 0;
    virtual void addListener(std::shared_ptr<AccountManagerServicesRequestListener> listener) = 0;
    // No callback reaches the listener once this returns.
    virtual void removeListener(std::shared_ptr<AccountManagerServicesRequestListener> listener) = 0;

protected:
    AccountManagerServicesRequest() = default;
};

// Exactly one callback per submitted request: success or error, or the device list for GetDevicesList.
class AccountManagerServicesRequestListener : public Listener {
public:
    // A 2xx answer; data depends on the type (validation page address, token, SIP address, the service's text).
    virtual void onRequestSuccessful(const std::shared_ptr<const AccountManagerServicesRequest> &request,
                                     const std::string &data) {
        (void)request, (void)data;
    }
    // An error answer, or statusCode 0 when none came (transport failure, refused address). parameterErrors
    // names the fields the service rejected and why; null when it named none.
    virtual void onRequestError(const std::shared_ptr<const AccountManagerServicesRequest> &request, int statusCode,
                                const std::string &errorMessage,
                                const std::shared_ptr<const Dictionary> &parameterErrors) {
        (void)request, (void)statusCode, (void)errorMessage, (void)parameterErrors;
    }
    // The devices in the service's order.
    virtual void onDevicesListFetched(const std::shared_ptr<const AccountManagerServicesRequest> &request,
                                      const std::list<std::shared_ptr<AccountDevice>> &devices) {
        (void)request, (void)devices;
    }
};

// Makes the requests of the account service at configuration account_creator/url (https; http only on the
// loopback host). Requests about an account are signed with that account's own credentials: its bearer token,
// or digest with its password or HA1.
class AccountManagerServices {
public:
    using RequestPtr = std::shared_ptr<AccountManagerServicesRequest>;

    virtual ~AccountManagerServices();
    AccountManagerServices(const AccountManagerServices &) = delete;
    AccountManagerServices &operator=(const AccountManagerServices &) = delete;

    // Every creator returns a new unsubmitted request, never null.
    virtual RequestPtr createGetAccountCreationRequestTokenRequest() = 0;
    virtual RequestPtr createGetAccountCreationTokenFromRequestTokenRequest(const std::string &requestToken) = 0;
    virtual RequestPtr createNewAccountUsingTokenRequest(const std::string &username, const std::string &password,
                                                         const std::string &algorithm, const std::string &token) = 0;
    virtual RequestPtr createSendPhoneNumberLinkingCodeBySmsRequest(const std::shared_ptr<Address> &account,
                                                                    const std::string &phoneNumber) = 0;
    virtual RequestPtr createLinkPhoneNumberToAccountUsingCodeRequest(const std::shared_ptr<Address> &account,
                                                                      const std::string &code) = 0;
    virtual RequestPtr createSendEmailLinkingCodeByEmailRequest(const std::shared_ptr<Address> &account,
                                                                const std::string &email) = 0;
    virtual RequestPtr createLinkEmailToAccountUsingCodeRequest(const std::shared_ptr<Address> &account,
                                                                const std::string &code) = 0;
    virtual RequestPtr createGetDevicesListRequest(const std::shared_ptr<Address> &identity) = 0;
    virtual RequestPtr createDeleteDeviceRequest(const std::shared_ptr<Address> &identity,
                                                 const std::shared_ptr<AccountDevice> &device) = 0;

protected:
    AccountManagerServices() = default;
};

} // namespace parlovox
