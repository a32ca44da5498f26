#pragma once

#include "LimitProxy.hpp"
#include "RankProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class AccountCore;
class AccountGui;
class AccountList;

// The accounts as QML lists them: the program's one account list, sorted by identity address and filtered by
// a text, with its default account.
class AccountProxy : public LimitProxy {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountGui *defaultAccount READ getDefaultAccount NOTIFY defaultAccountChanged FINAL)
    Q_PROPERTY(bool haveAccount READ getHaveAccount NOTIFY haveAccountChanged FINAL)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY initializedChanged FINAL)

public:
    class SortFilterList : public RankProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        // The identity address, searched and sorted by.
        QString searchText(int sourceRow) const override;
        QString sortKey(int sourceRow) const override;
    };

    explicit AccountProxy(QObject *parent = nullptr);
    ~AccountProxy() override;

    void setSourceModel(QAbstractItemModel *model) override;

    AccountGui *getDefaultAccount();
    bool getHaveAccount() const;
    bool isInitialized() const;
    void setInitialized(bool initialized);
    void resetDefaultAccount();

    Q_INVOKABLE AccountGui *firstAccount() const;

signals:
    void defaultAccountChanged();
    void haveAccountChanged();
    void initializedChanged();

private:
    bool mInitialized = false;
    QSharedPointer<AccountList> mAccountList;
    QSharedPointer<AccountCore> mDefaultAccount;
};
