/*
 * Joins two roles in one object: through the Listener base it holds on to a request, and as a
 * request listener it receives that request's answers. The owner creates it in a shared pointer,
 * passes that same pointer to setSdkListener, connects the signals and then submits.
 * AccountManagerServicesModel follows this order for each operation.
 */
#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"

#include <QObject>

#include <list>
#include <memory>
#include <string>

#include <parlovox/account_manager_services.hh>

namespace parlovox {
class AccountDevice;
class Dictionary;
} // namespace parlovox

// One request to the account service in the SDK thread: its three answers as signals, with the engine's types.
class AccountManagerServicesRequestModel
    : public ::Listener<parlovox::AccountManagerServicesRequest, parlovox::AccountManagerServicesRequestListener>,
      public parlovox::AccountManagerServicesRequestListener,
      public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountManagerServicesRequestModel)

public:
    explicit AccountManagerServicesRequestModel(
        const std::shared_ptr<parlovox::AccountManagerServicesRequest> &request);
    ~AccountManagerServicesRequestModel() override;

    // Separate from the constructor because it needs a shared pointer that owns the listener, and
    // for this object none exists until construction has ended.
    void setSdkListener(const std::shared_ptr<parlovox::AccountManagerServicesRequestListener> &listener);
    void submit();

    // The three overrides are the SDK's way in and not meant for other callers; each one emits the
    // signal declared for it below.
    void onRequestSuccessful(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                             const std::string &data) override;
    void onRequestError(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request, int statusCode,
                        const std::string &errorMessage,
                        const std::shared_ptr<const parlovox::Dictionary> &parameterErrors) override;
    void onDevicesListFetched(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                              const std::list<std::shared_ptr<parlovox::AccountDevice>> &devicesList) override;

signals:
    // The signals carry the same argument types as those of AccountManagerServicesModel, which
    // lets them be connected signal to signal. A change to one signature has to be made in both
    // classes.
    void requestSuccessfull(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                            const std::string &data);
    void requestError(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request, int statusCode,
                      const std::string &errorMessage,
                      const std::shared_ptr<const parlovox::Dictionary> &parameterErrors);
    void devicesListFetched(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                            const std::list<std::shared_ptr<parlovox::AccountDevice>> &devicesList);
};
