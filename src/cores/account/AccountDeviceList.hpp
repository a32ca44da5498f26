#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "RequestGeneration.hpp"
#include "SafeConnection.hpp"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <list>
#include <memory>

class AccountCore;
class AccountDeviceCore;
class AccountDeviceGui;
class AccountManagerServicesModel;
class CoreModel;

namespace parlovox {
class AccountDevice;
} // namespace parlovox

// The devices the account service knows for one account, in the service's order, fetched again after each
// deletion. Requests wait until the list's own service model exists in the SDK thread; an answer to a request that
// a newer one replaced (another account, another fetch or deletion) is dropped.
class AccountDeviceList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountDeviceList)

public:
    static QSharedPointer<AccountDeviceList> create();
    ~AccountDeviceList() override;

    void setSelf(QSharedPointer<AccountDeviceList> me);

    // Another account empties the rows and fetches its devices; no account keeps the rows shown.
    void setAccount(const QSharedPointer<AccountCore> &account);
    const QSharedPointer<AccountCore> &getAccount() const;

    void refreshDevices();
    void deleteDevice(AccountDeviceGui *device);
    void setDevices(QList<QSharedPointer<AccountDeviceCore>> devices);
    QList<QSharedPointer<AccountDeviceCore>>
    buildDevices(const std::list<std::shared_ptr<parlovox::AccountDevice>> &devices);

    bool isReady() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void componentReady();
    void devicesSet();
    void requestError(const QString &errorMessage);

private:
    AccountDeviceList();

    void whenReady(std::function<void()> task);
    void onReady(const std::shared_ptr<AccountManagerServicesModel> &model, QSharedPointer<AccountDeviceList> me);

    QSharedPointer<AccountCore> mAccount;
    std::shared_ptr<AccountManagerServicesModel> mAccountManagerServicesModel;
    QSharedPointer<SafeConnection<AccountDeviceList, AccountManagerServicesModel>> mServicesConnection;
    QSharedPointer<SafeConnection<AccountDeviceList, CoreModel>> mCoreModelConnection;
    bool mReady = false;
    RequestGeneration mGeneration;
    // SDK thread only: the ticket of the request the service model answers for, its latest.
    RequestGeneration::Ticket mSubmittedTicket = 0;
};
