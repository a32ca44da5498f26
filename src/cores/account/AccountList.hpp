#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QList>
#include <QMetaObject>
#include <QSharedPointer>
#include <QString>

class AccountCore;
class AccountGui;
class CoreModel;

// Every engine account as a core, in the engine's order, with the default one. Rebuilt whole from the engine
// whenever its set of accounts changes.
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
    void reload(bool isInitialization);
    void applyReload(const QList<QSharedPointer<QObject>> &cores, const QSharedPointer<AccountCore> &defaultCore,
                     const QList<QMetaObject::Connection> &connections, bool isInitialization);

    bool mHaveAccount = false;
    bool mInitialized = false;
    QSharedPointer<AccountCore> mDefaultAccount;
    QSharedPointer<SafeConnection<AccountList, CoreModel>> mModelConnection;
    // What the last reload connected for its cores, dropped with them.
    QList<QMetaObject::Connection> mCoreConnections;
};
