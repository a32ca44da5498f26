#include "AccountDeviceList.hpp"

#include "AccountCore.hpp"
#include "AccountDeviceCore.hpp"
#include "AccountDeviceGui.hpp"
#include "App.hpp"
#include "Thread.hpp"
#include "models/account/AccountDeviceModel.hpp"
#include "models/account/AccountManagerServicesModel.hpp"
#include "models/account/AccountModel.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/account.hh>
#include <parlovox/account_device.hh>
#include <parlovox/address.hh>

namespace {
using RequestType = parlovox::AccountManagerServicesRequest::Type;

// The identity the service knows the account by; SDK thread.
std::shared_ptr<parlovox::Address> identityOf(const QSharedPointer<AccountCore> &account) {
    const auto &model = account ? account->getModel() : nullptr;
    const auto sdkAccount = model ? model->getAccount() : nullptr;
    const auto params = sdkAccount ? sdkAccount->getParams() : nullptr;
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    return identity ? identity->clone() : nullptr;
}
} // namespace

QSharedPointer<AccountDeviceList> AccountDeviceList::create() {
    QSharedPointer<AccountDeviceList> list(new AccountDeviceList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

AccountDeviceList::AccountDeviceList() : ListProxy(nullptr) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AccountDeviceList::~AccountDeviceList() {
    mCoreModelConnection.reset();
    mServicesConnection.reset();
    mAccountManagerServicesModel.reset();
    mAccount.reset();
}

void AccountDeviceList::setSelf(QSharedPointer<AccountDeviceList> me) {
    mCoreModelConnection = SafeConnection<AccountDeviceList, CoreModel>::create(me, CoreModel::getInstance());
    mCoreModelConnection->requestFromModel(
        []() { return AccountManagerServicesModel::create(); },
        [this, me](const std::shared_ptr<AccountManagerServicesModel> &model) { onReady(model, me); });
}

void AccountDeviceList::onReady(const std::shared_ptr<AccountManagerServicesModel> &model,
                                QSharedPointer<AccountDeviceList> me) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    mAccountManagerServicesModel = model;
    mServicesConnection = SafeConnection<AccountDeviceList, AccountManagerServicesModel>::create(me, model);
    auto connection = mServicesConnection.get();
    // The handlers run in the SDK thread, inside the model's signal; the GUI thread drops stale answers.
    connection->makeConnectToCore(&AccountManagerServicesModel::requestSuccessfull,
                                  [this, connection](const auto &request, const std::string &) {
                                      if (!request || request->getType() != RequestType::DeleteDevice)
                                          return;
                                      connection->invokeToCore([this, ticket = mSubmittedTicket]() {
                                          if (mGeneration.isCurrent(ticket))
                                              refreshDevices();
                                      });
                                  });
    connection->makeConnectToCore(
        &AccountManagerServicesModel::requestError,
        [this, connection](const auto &request, int, const std::string &errorMessage, const auto &) {
            const int type = request ? static_cast<int>(request->getType()) : -1;
            qDebug().noquote() << log().arg(
                QStringLiteral("REQUEST ERROR %1 / %2").arg(Utils::toQString(errorMessage)).arg(type));
            const QString message = type == static_cast<int>(RequestType::GetDevicesList)
                                        ? tr("manage_account_no_device_found_error_message")
                                        : Utils::toQString(errorMessage);
            connection->invokeToCore([this, ticket = mSubmittedTicket, message]() {
                if (mGeneration.isCurrent(ticket))
                    emit requestError(message);
            });
        });
    connection->makeConnectToCore(&AccountManagerServicesModel::devicesListFetched,
                                  [this, connection](const auto &request, const auto &devices) {
                                      if (!request || request->getType() != RequestType::GetDevicesList)
                                          return;
                                      auto cores = buildDevices(devices);
                                      connection->invokeToCore([this, ticket = mSubmittedTicket, cores]() {
                                          if (mGeneration.isCurrent(ticket))
                                              setDevices(cores);
                                      });
                                  });
    mReady = true;
    emit componentReady();
}

bool AccountDeviceList::isReady() const {
    return mReady;
}

void AccountDeviceList::whenReady(std::function<void()> task) {
    if (mReady)
        task();
    else
        connect(this, &AccountDeviceList::componentReady, this, std::move(task), Qt::SingleShotConnection);
}

void AccountDeviceList::setAccount(const QSharedPointer<AccountCore> &account) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (account == mAccount)
        return;
    mAccount = account;
    qDebug().noquote() << log().arg(QStringLiteral("Set account model")) << account.get();
    if (mAccount)
        refreshDevices();
}

const QSharedPointer<AccountCore> &AccountDeviceList::getAccount() const {
    return mAccount;
}

void AccountDeviceList::refreshDevices() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    resetData();
    if (!mAccount)
        return;
    whenReady([this, ticket = mGeneration.next()]() {
        if (!mGeneration.isCurrent(ticket) || !mAccount || !mServicesConnection)
            return;
        auto account = mAccount;
        mServicesConnection->invokeToModel([this, account, ticket]() {
            mSubmittedTicket = ticket;
            auto identity = identityOf(account);
            qDebug().noquote() << log().arg(
                QStringLiteral("request devices for address %1")
                    .arg(identity ? Utils::toQString(identity->asStringUriOnly()) : QString()));
            mAccountManagerServicesModel->getDevicesList(identity);
        });
    });
}

void AccountDeviceList::deleteDevice(AccountDeviceGui *device) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    std::shared_ptr<AccountDeviceModel> deviceModel =
        device && device->getCore() ? device->getCore()->getModel() : nullptr;
    if (!deviceModel)
        return;
    whenReady([this, deviceModel, ticket = mGeneration.next()]() {
        if (!mGeneration.isCurrent(ticket) || !mServicesConnection || !mAccount)
            return;
        auto account = mAccount;
        mServicesConnection->invokeToModel([this, account, deviceModel, ticket]() {
            mSubmittedTicket = ticket;
            auto identity = identityOf(account);
            auto sdkDevice = deviceModel->getDevice();
            qDebug().noquote() << log().arg(
                QStringLiteral("delete device %1 of address %2")
                    .arg(sdkDevice ? Utils::toQString(sdkDevice->getName()) : QString(),
                         identity ? Utils::toQString(identity->asStringUriOnly()) : QString()));
            mAccountManagerServicesModel->deleteDevice(identity, sdkDevice);
        });
    });
}

QList<QSharedPointer<AccountDeviceCore>>
AccountDeviceList::buildDevices(const std::list<std::shared_ptr<parlovox::AccountDevice>> &devices) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    QList<QSharedPointer<AccountDeviceCore>> cores;
    for (const auto &device : devices)
        cores.append(AccountDeviceCore::create(device));
    return cores;
}

void AccountDeviceList::setDevices(QList<QSharedPointer<AccountDeviceCore>> devices) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    QList<QSharedPointer<QObject>> rows;
    rows.reserve(devices.size());
    for (const auto &device : devices)
        rows.append(device);
    add(rows);
    qDebug().noquote() << log().arg(QStringLiteral("Add %1 devices").arg(devices.size()));
    emit devicesSet();
}

QVariant AccountDeviceList::data(const QModelIndex &index, int role) const {
    if (!hasElement(index, role))
        return QVariant();
    return QVariant::fromValue(
        new AccountDeviceGui(qSharedPointerObjectCast<AccountDeviceCore>(mList.at(index.row()))));
}
