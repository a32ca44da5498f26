#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

#include <memory>

class AccountCore;
class AccountGui;
class CoreModel;

namespace parlovox {
class Account;
} // namespace parlovox

// Every engine account as a core, in the engine's order, with the default one. A reload keeps the core of every
// account it already shows: an added account inserts its row, a removed one removes its row, and the rows of the
// others stay as they are.
class AccountList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountList)

public:
    // The program's one list is the application's; every AccountProxy shows it.
    static QSharedPointer<AccountList> create();

    explicit AccountList(QObject *parent = nullptr);
    ~AccountList() override;

    void setSelf(QSharedPointer<AccountList> me);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QSharedPointer<AccountCore> getDefaultAccountCore() const;
    AccountGui *getDefaultAccount() const;
    AccountGui *getFirstAccount() const;
    QSharedPointer<AccountCore> findAccountByAddress(const QString &address) const;

    bool getHaveAccount() const;
    void setHaveAccount(bool haveAccount);
    bool isInitialized() const;
    void setInitialized(bool initialized);
    void setDefaultAccount(QSharedPointer<AccountCore> account);

    // The tray's "mark all as read".
    void resetMissedCalls();
    void resetUnreadMessages();

signals:
    void lUpdate(bool isInitialization = false);
    void haveAccountChanged();
    void defaultAccountChanged();
    void initializedChanged(bool init);
    void unreadNotificationsChanged();

private:
    using CoreConnections = QHash<const QObject *, QList<QMetaObject::Connection>>;

    void reload(bool isInitialization);
    // SDK thread: the core this list already made for the account, if it still lives.
    QSharedPointer<AccountCore> knownCore(const std::shared_ptr<parlovox::Account> &account) const;
    QList<QMetaObject::Connection> connectCore(const QSharedPointer<AccountCore> &core);
    void applyReload(const QList<QSharedPointer<QObject>> &cores, const QSharedPointer<AccountCore> &defaultCore,
                     const CoreConnections &connections, bool isInitialization);
    // Keeps one set of links to this list for each listed core, and none for any other.
    void linkCores(const QList<QSharedPointer<QObject>> &cores, const CoreConnections &made);

    bool mHaveAccount = false;
    bool mInitialized = false;
    QSharedPointer<AccountCore> mDefaultAccount;
    QSharedPointer<SafeConnection<AccountList, CoreModel>> mModelConnection;
    // What was connected for each listed core, dropped with its row.
    CoreConnections mCoreConnections;
    // SDK thread only: the cores of the last reload, so that the next one keeps them.
    QList<QWeakPointer<AccountCore>> mSdkCores;
};
