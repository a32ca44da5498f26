/*
 * Wraps one SDK request and turns its listener callbacks into Qt signals, with the arguments
 * passed on unchanged. The request goes to the Listener base at construction; the listener must
 * then be set before submit, or the answer has nowhere to arrive. Construction and destruction are
 * both checked to happen in the SDK thread.
 */
#include "AccountManagerServicesRequestModel.hpp"

#include "Thread.hpp"

AccountManagerServicesRequestModel::AccountManagerServicesRequestModel(
    const std::shared_ptr<parlovox::AccountManagerServicesRequest> &request)
    : ::Listener<parlovox::AccountManagerServicesRequest, parlovox::AccountManagerServicesRequestListener>(request) {
    Thread::mustBeInParlovoxThread(getClassName());
}

AccountManagerServicesRequestModel::~AccountManagerServicesRequestModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

void AccountManagerServicesRequestModel::setSdkListener(
    const std::shared_ptr<parlovox::AccountManagerServicesRequestListener> &listener) {
    setListener(listener);
}

// With nothing monitored there is nothing to send, and no signal will follow.
void AccountManagerServicesRequestModel::submit() {
    if (mMonitor)
        mMonitor->submit();
}

// Emits in the thread that runs the callback; directly connected slots finish before control
// returns to the SDK.
void AccountManagerServicesRequestModel::onRequestSuccessful(
    const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request, const std::string &data) {
    emit requestSuccessfull(request, data);
}

void AccountManagerServicesRequestModel::onRequestError(
    const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request, int statusCode,
    const std::string &errorMessage, const std::shared_ptr<const parlovox::Dictionary> &parameterErrors) {
    emit requestError(request, statusCode, errorMessage, parameterErrors);
}

void AccountManagerServicesRequestModel::onDevicesListFetched(
    const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
    const std::list<std::shared_ptr<parlovox::AccountDevice>> &devicesList) {
    emit devicesListFetched(request, devicesList);
}
