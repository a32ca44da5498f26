#include "AccountList.hpp"

#include "AccountCore.hpp"
#include "AccountGui.hpp"
#include "App.hpp"
#include "Thread.hpp"
#include "models/account/AccountSupport.hpp"
#include "models/core/CoreModel.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/address.hh>
#include <parlovox/core.hh>

QSharedPointer<AccountList> AccountList::create() {
    QSharedPointer<AccountList> list(new AccountList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

AccountList::AccountList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AccountList::~AccountList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    for (const auto &connection : std::as_const(mCoreConnections))
        disconnect(connection);
    mModelConnection.reset();
    mDefaultAccount.reset();
}

void AccountList::setSelf(QSharedPointer<AccountList> me) {
    mModelConnection = SafeConnection<AccountList, CoreModel>::create(me, CoreModel::getInstance());
    auto connection = mModelConnection.get();
    connection->makeConnectToModel(&AccountList::lUpdate, [this, connection](bool isInitialization) {
        connection->invokeToModel([this, isInitialization]() { reload(isInitialization); });
    });
    connection->makeConnectToCore(
        &CoreModel::defaultAccountChanged,
        [this, connection](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &account) {
            auto params = account ? account->getParams() : nullptr;
            auto identity = params ? params->getIdentityAddress() : nullptr;
            if (!identity) {
                connection->invokeToCore([this]() { setDefaultAccount(nullptr); });
                return;
            }
            const QString address = AccountSupport::toQString(identity->asStringUriOnly());
            connection->invokeToCore([this, address]() { setDefaultAccount(findAccountByAddress(address)); });
        });
    connection->makeConnectToCore(&CoreModel::accountRemoved,
                                  [this](const std::shared_ptr<parlovox::Core> &,
                                         const std::shared_ptr<parlovox::Account> &) { emit lUpdate(false); });
    connection->makeConnectToCore(&CoreModel::accountAdded,
                                  [this](const std::shared_ptr<parlovox::Core> &,
                                         const std::shared_ptr<parlovox::Account> &) { emit lUpdate(true); });
    connection->makeConnectToCore(&CoreModel::bearerAccountAdded, [this, connection]() {
        connection->invokeToCore([this]() { setInitialized(false); });
        emit lUpdate(true);
    });
    connection->makeConnectToCore(
        &CoreModel::globalStateChanged,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::GlobalState state, const std::string &) {
            Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
            if (state == parlovox::GlobalState::On)
                emit lUpdate(false);
        });
    emit lUpdate(true);
}

void AccountList::reload(bool isInitialization) {
    Thread::mustBeInParlovoxThread(getClassName());
    auto engine = CoreModel::getInstance()->getCore();
    if (!engine)
        return;
    const auto accounts = engine->getAccountList();
    const auto defaultAccount = engine->getDefaultAccount();
    QList<QSharedPointer<QObject>> cores;
    QSharedPointer<AccountCore> defaultCore;
    QList<QMetaObject::Connection> connections;
    for (const auto &account : accounts) {
        auto core = AccountCore::create(account);
        if (account == defaultAccount)
            defaultCore = core;
        cores.append(core);
        connections.append(connect(core.get(), &AccountCore::unreadNotificationsChanged, this,
                                   [this]() { emit unreadNotificationsChanged(); }));
        QWeakPointer<AccountCore> weakCore = core;
        connections.append(connect(core.get(), &AccountCore::removed, this, [this, weakCore]() {
            if (auto removedCore = weakCore.toStrongRef())
                disconnect(removedCore.get(), &AccountCore::unreadNotificationsChanged, this, nullptr);
        }));
    }
    mModelConnection->invokeToCore([this, cores, defaultCore, connections, isInitialization]() {
        applyReload(cores, defaultCore, connections, isInitialization);
    });
    if (isInitialization)
        emit unreadNotificationsChanged();
}

void AccountList::applyReload(const QList<QSharedPointer<QObject>> &cores,
                              const QSharedPointer<AccountCore> &defaultCore,
                              const QList<QMetaObject::Connection> &connections, bool isInitialization) {
    Thread::mustBeInMainThread(getClassName());
    // The replaced cores go with their links to this list, so nothing keeps them and their models alive.
    for (const auto &connection : std::as_const(mCoreConnections))
        disconnect(connection);
    mCoreConnections = connections;
    resetData(cores);
    setHaveAccount(!cores.isEmpty());
    setDefaultAccount(defaultCore);
    if (isInitialization)
        setInitialized(true);
    for (const auto &item : cores) {
        auto core = qSharedPointerObjectCast<AccountCore>(item);
        if (core && core->getExplicitPresence() != ParlovoxEnums::Presence::Undefined)
            emit core->lSetPresence(core->getExplicitPresence(), true, false);
    }
}

QVariant AccountList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= mList.size() || role != Qt::DisplayRole)
        return QVariant();
    return QVariant::fromValue(new AccountGui(qSharedPointerObjectCast<AccountCore>(mList.at(index.row()))));
}

QSharedPointer<AccountCore> AccountList::getDefaultAccountCore() const {
    return mDefaultAccount;
}

AccountGui *AccountList::getDefaultAccount() const {
    return mDefaultAccount ? new AccountGui(mDefaultAccount) : nullptr;
}

AccountGui *AccountList::getFirstAccount() const {
    for (const auto &item : mList)
        if (auto core = qSharedPointerObjectCast<AccountCore>(item))
            return new AccountGui(core);
    return nullptr;
}

QSharedPointer<AccountCore> AccountList::findAccountByAddress(const QString &address) const {
    for (const auto &item : mList) {
        auto core = qSharedPointerObjectCast<AccountCore>(item);
        if (core && core->getIdentityAddress() == address)
            return core;
    }
    return nullptr;
}

bool AccountList::getHaveAccount() const {
    return mHaveAccount;
}

void AccountList::setHaveAccount(bool haveAccount) {
    if (mHaveAccount == haveAccount)
        return;
    mHaveAccount = haveAccount;
    emit haveAccountChanged();
}

bool AccountList::isInitialized() const {
    return mInitialized;
}

void AccountList::setInitialized(bool initialized) {
    if (mInitialized == initialized)
        return;
    mInitialized = initialized;
    emit initializedChanged(initialized);
}

void AccountList::setDefaultAccount(QSharedPointer<AccountCore> account) {
    if (mDefaultAccount.get() == account.get())
        return;
    mDefaultAccount = std::move(account);
    emit defaultAccountChanged();
}

void AccountList::resetMissedCalls() {
    for (const auto &item : std::as_const(mList))
        if (auto core = qSharedPointerObjectCast<AccountCore>(item))
            emit core->lResetMissedCalls();
}

void AccountList::resetUnreadMessages() {
    for (const auto &item : std::as_const(mList))
        if (auto core = qSharedPointerObjectCast<AccountCore>(item))
            emit core->lResetUnreadMessages();
}
