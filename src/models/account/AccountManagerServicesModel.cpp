/*
 * Turns each account operation into one SDK request and sends it. The operations differ only in
 * the request they build; setRequestAndSubmit then drops the previous request, attaches the
 * listener, relays the answers as this model's signals and submits. Without a service an operation
 * does nothing and no signal follows. A caller that needs the answers of two operations has to
 * wait for the first before starting the second.
 */
#include "AccountManagerServicesModel.hpp"

#include "AccountManagerServicesRequestModel.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <parlovox/core.hh>

AccountManagerServicesModel::AccountManagerServicesModel(
    const std::shared_ptr<parlovox::AccountManagerServices> &accountManagerServices)
    : QObject(nullptr), mAccountManagerServices(accountManagerServices) {
    Thread::mustBeInParlovoxThread(getClassName());
}

AccountManagerServicesModel::~AccountManagerServicesModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    mRequest.reset();
    mAccountManagerServices.reset();
}

// The last reference may be dropped in another thread, so the deleter posts the deletion to the
// thread the model lives in, where the destructor's check holds. Without a core the model is still
// made, but around a null service, and its operations stay silent.
std::shared_ptr<AccountManagerServicesModel> AccountManagerServicesModel::create() {
    auto core = CoreModel::getInstance()->getCore();
    return std::shared_ptr<AccountManagerServicesModel>(
        new AccountManagerServicesModel(core ? core->createAccountManagerServices() : nullptr),
        [](AccountManagerServicesModel *model) { model->deleteLater(); });
}

void AccountManagerServicesModel::requestToken() {
    if (mAccountManagerServices)
        setRequestAndSubmit(mAccountManagerServices->createGetAccountCreationRequestTokenRequest());
}

void AccountManagerServicesModel::convertCreationRequestTokenIntoCreationToken(const std::string &requestToken) {
    if (mAccountManagerServices)
        setRequestAndSubmit(
            mAccountManagerServices->createGetAccountCreationTokenFromRequestTokenRequest(requestToken));
}

// The SDK call takes the algorithm before the token, the reverse of this method's own order. All
// four arguments are strings, so the compiler would not notice a swap.
void AccountManagerServicesModel::createNewAccountUsingToken(const std::string &username, const std::string &password,
                                                             const std::string &token, const std::string &algorithm) {
    if (mAccountManagerServices)
        setRequestAndSubmit(
            mAccountManagerServices->createNewAccountUsingTokenRequest(username, password, algorithm, token));
}

void AccountManagerServicesModel::sendEmailLinkingCodeByEmail(const std::shared_ptr<parlovox::Address> &address,
                                                              const std::string &email) {
    if (mAccountManagerServices)
        setRequestAndSubmit(mAccountManagerServices->createSendEmailLinkingCodeByEmailRequest(address, email));
}

void AccountManagerServicesModel::linkEmailToAccountUsingCode(const std::shared_ptr<parlovox::Address> &address,
                                                              const std::string &code) {
    if (mAccountManagerServices)
        setRequestAndSubmit(mAccountManagerServices->createLinkEmailToAccountUsingCodeRequest(address, code));
}

void AccountManagerServicesModel::sendPhoneNumberLinkingCodeBySms(const std::shared_ptr<parlovox::Address> &address,
                                                                  const std::string &phoneNumber) {
    if (mAccountManagerServices)
        setRequestAndSubmit(
            mAccountManagerServices->createSendPhoneNumberLinkingCodeBySmsRequest(address, phoneNumber));
}

void AccountManagerServicesModel::linkPhoneNumberToAccountUsingCode(const std::shared_ptr<parlovox::Address> &address,
                                                                    const std::string &code) {
    if (mAccountManagerServices)
        setRequestAndSubmit(mAccountManagerServices->createLinkPhoneNumberToAccountUsingCodeRequest(address, code));
}

// The list comes back through devicesListFetched, and its entries are of the type that
// deleteDevice takes.
void AccountManagerServicesModel::getDevicesList(const std::shared_ptr<parlovox::Address> &address) {
    if (mAccountManagerServices)
        setRequestAndSubmit(mAccountManagerServices->createGetDevicesListRequest(address));
}

void AccountManagerServicesModel::deleteDevice(const std::shared_ptr<parlovox::Address> &address,
                                               const std::shared_ptr<parlovox::AccountDevice> &device) {
    if (mAccountManagerServices)
        setRequestAndSubmit(mAccountManagerServices->createDeleteDeviceRequest(address, device));
}

// The old request is dropped before the new one is tested, so a null request also leaves no
// current request.
void AccountManagerServicesModel::setRequestAndSubmit(
    const std::shared_ptr<parlovox::AccountManagerServicesRequest> &request) {
    if (mRequest) {
        // Releasing the pointer is not enough to silence the old request, because its deletion is
        // deferred and it could still emit until then. If deleteDevice is called while
        // getDevicesList is waiting, the late list is not relayed.
        disconnect(mRequest.get(), nullptr, this, nullptr);
        mRequest.reset();
    }
    // A request that could not be made gets no listener and is never sent, so it never answers.
    if (!request)
        return;
    // A slot that receives an answer may start the next operation, which releases this object
    // while its own signal is still being emitted. Deleting later lets that call finish first.
    mRequest = std::shared_ptr<AccountManagerServicesRequestModel>(
        new AccountManagerServicesRequestModel(request),
        [](AccountManagerServicesRequestModel *model) { model->deleteLater(); });
    // The listener is passed as a shared pointer to the request model itself, which exists only
    // once construction is over, so the constructor cannot do this step.
    mRequest->setSdkListener(mRequest);
    connect(mRequest.get(), &AccountManagerServicesRequestModel::requestSuccessfull, this,
            &AccountManagerServicesModel::requestSuccessfull);
    connect(mRequest.get(), &AccountManagerServicesRequestModel::requestError, this,
            &AccountManagerServicesModel::requestError);
    connect(mRequest.get(), &AccountManagerServicesRequestModel::devicesListFetched, this,
            &AccountManagerServicesModel::devicesListFetched);
    // Submitting comes last: the listener and the three relays are in place by then, so even an
    // answer given during the call would be passed on.
    mRequest->submit();
}
