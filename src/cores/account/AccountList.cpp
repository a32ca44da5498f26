#include "AccountList.hpp"

#include "AccountCore.hpp"
#include "AccountGui.hpp"
#include "App.hpp"
#include "Thread.hpp"
#include "models/account/AccountListModel.hpp"
#include "models/core/CoreModel.hpp"

#include <QDebug>
#include <QJSEngine>

#include <algorithm>

#include <parlovox/account.hh>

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
    for (const auto &connections : std::as_const(mCoreConnections))
        for (const auto &connection : connections)
            disconnect(connection);
    mModelConnection.reset();
    mDefaultAccount.reset();
}

void AccountList::setSelf(QSharedPointer<AccountList> me) {
    mModelConnection = SafeConnection<AccountList, CoreModel>::create(me, CoreModel::getInstance());
    auto connection = mModelConnection.get();
    connection->forwardToModel(&AccountList::lUpdate, [this](bool isInitialization) { reload(isInitialization); });
    connection->makeConnectToCore(
        &CoreModel::defaultAccountChanged,
        [this, connection](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &account) {
            const QString address = AccountListModel::identityOf(account);
            if (address.isEmpty()) {
                connection->invokeToCore([this]() { setDefaultAccount(nullptr); });
                return;
            }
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
    AccountListModel::Accounts accounts;
    if (!AccountListModel::read(&accounts))
        return;
    QList<QSharedPointer<QObject>> cores;
    QList<QWeakPointer<AccountCore>> made;
    QSharedPointer<AccountCore> defaultCore;
    CoreConnections connections;
    for (const auto &account : accounts.all) {
        auto core = knownCore(account);
        if (!core) {
            core = AccountCore::create(account);
            connections.insert(core.get(), connectCore(core));
        }
        if (account == accounts.defaultAccount)
            defaultCore = core;
        cores.append(core);
        made.append(core);
    }
    mSdkCores = made;
    mModelConnection->invokeToCore([this, cores, defaultCore, connections, isInitialization]() {
        applyReload(cores, defaultCore, connections, isInitialization);
    });
    if (isInitialization)
        emit unreadNotificationsChanged();
}

QSharedPointer<AccountCore> AccountList::knownCore(const std::shared_ptr<parlovox::Account> &account) const {
    for (const auto &weakCore : mSdkCores) {
        auto core = weakCore.toStrongRef();
        // The model, and the account it holds, are set at construction and never change.
        if (core && core->getModel()->getAccount() == account)
            return core;
    }
    return nullptr;
}

QList<QMetaObject::Connection> AccountList::connectCore(const QSharedPointer<AccountCore> &core) {
    QList<QMetaObject::Connection> connections;
    connections.append(connect(core.get(), &AccountCore::unreadNotificationsChanged, this,
                               [this]() { emit unreadNotificationsChanged(); }));
    QWeakPointer<AccountCore> weakCore = core;
    connections.append(connect(core.get(), &AccountCore::removed, this, [this, weakCore]() {
        if (auto removedCore = weakCore.toStrongRef())
            disconnect(removedCore.get(), &AccountCore::unreadNotificationsChanged, this, nullptr);
    }));
    return connections;
}

void AccountList::applyReload(const QList<QSharedPointer<QObject>> &cores,
                              const QSharedPointer<AccountCore> &defaultCore, const CoreConnections &connections,
                              bool isInitialization) {
    Thread::mustBeInMainThread(getClassName());
    for (auto row = mList.size() - 1; row >= 0; --row)
        if (!cores.contains(mList.at(row)))
            removeRows(static_cast<int>(row), 1);
    // What is left is in the new list; bring each row to the engine's place, inserting the new ones.
    for (int row = 0; row < cores.size(); ++row) {
        const auto at = mList.indexOf(cores.at(row), row);
        if (at == row)
            continue;
        if (at < 0) {
            beginInsertRows(QModelIndex(), row, row);
            mList.insert(row, cores.at(row));
            endInsertRows();
        } else {
            beginMoveRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at), QModelIndex(), row);
            mList.move(at, row);
            endMoveRows();
        }
    }
    linkCores(cores, connections);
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

void AccountList::linkCores(const QList<QSharedPointer<QObject>> &cores, const CoreConnections &made) {
    mCoreConnections.insert(made);
    // A core that is no longer listed goes with its links to this list, so nothing keeps it and its model alive.
    for (auto it = mCoreConnections.begin(); it != mCoreConnections.end();) {
        const auto key = it.key();
        if (std::any_of(cores.begin(), cores.end(), [key](const auto &core) { return core.get() == key; })) {
            ++it;
            continue;
        }
        for (const auto &connection : std::as_const(it.value()))
            disconnect(connection);
        it = mCoreConnections.erase(it);
    }
    // Rows emptied without a reload (while the engine is stopped) lost their links; a core listed again gets them.
    for (const auto &item : cores)
        if (!mCoreConnections.contains(item.get()))
            if (auto core = qSharedPointerObjectCast<AccountCore>(item))
                mCoreConnections.insert(item.get(), connectCore(core));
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
