/*
 * Offers the account service's operations as plain calls whose answers arrive later as signals. An
 * operation returns nothing and does not tell whether a request was sent, so a caller connects to
 * the signals before calling. Operations share a single request slot, which makes them a sequence
 * and not a set of parallel calls.
 */
#pragma once

#include "AbstractObject.hpp"

#include <QObject>

#include <list>
#include <memory>
#include <string>

#include <parlovox/account_manager_services.hh>

class AccountManagerServicesRequestModel;

namespace parlovox {
class AccountDevice;
class Address;
class Dictionary;
} // namespace parlovox

// The account service in the SDK thread. It keeps one current request: a new operation silences the previous
// one, so only the latest request's answer comes out of the three signals.
class AccountManagerServicesModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountManagerServicesModel)

public:
    // Must be called in the SDK thread. The service may be null, in which case the operations do
    // nothing.
    explicit AccountManagerServicesModel(
        const std::shared_ptr<parlovox::AccountManagerServices> &accountManagerServices);
    ~AccountManagerServicesModel() override;

    // A model on the running core's service, deleted later in its own thread.
    static std::shared_ptr<AccountManagerServicesModel> create();

    void requestToken();
    void convertCreationRequestTokenIntoCreationToken(const std::string &requestToken);
    void createNewAccountUsingToken(const std::string &username, const std::string &password, const std::string &token,
                                    const std::string &algorithm);
    void sendEmailLinkingCodeByEmail(const std::shared_ptr<parlovox::Address> &address, const std::string &email);
    void linkEmailToAccountUsingCode(const std::shared_ptr<parlovox::Address> &address, const std::string &code);
    void sendPhoneNumberLinkingCodeBySms(const std::shared_ptr<parlovox::Address> &address,
                                         const std::string &phoneNumber);
    void linkPhoneNumberToAccountUsingCode(const std::shared_ptr<parlovox::Address> &address, const std::string &code);
    void getDevicesList(const std::shared_ptr<parlovox::Address> &address);
    void deleteDevice(const std::shared_ptr<parlovox::Address> &address,
                      const std::shared_ptr<parlovox::AccountDevice> &device);

signals:
    // The signal does not name the operation that was answered; a caller tells it from the request
    // or from what it last started.
    void requestSuccessfull(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                            const std::string &data);
    void requestError(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request, int statusCode,
                      const std::string &errorMessage,
                      const std::shared_ptr<const parlovox::Dictionary> &parameterErrors);
    void devicesListFetched(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                            const std::list<std::shared_ptr<parlovox::AccountDevice>> &devicesList);

private:
    // The common end of the operations: it replaces the current request and sends the new one.
    void setRequestAndSubmit(const std::shared_ptr<parlovox::AccountManagerServicesRequest> &request);

    // Null when there was no core at creation; it is set in the constructor and is not renewed if
    // a core appears later.
    std::shared_ptr<parlovox::AccountManagerServices> mAccountManagerServices;
    // Null before the first operation, and again after one whose request could not be made. An
    // answered request stays here until the next operation replaces it.
    std::shared_ptr<AccountManagerServicesRequestModel> mRequest;
};
