#pragma once

#include "AbstractObject.hpp"
#include "AccountDeviceGui.hpp"
#include "AccountGui.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AccountDeviceList;

// The devices of one account as QML shows them: newest first, that is the reverse of the service's order.
class AccountDeviceProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(AccountDeviceProxy)
    Q_PROPERTY(AccountGui *account READ getAccount WRITE setAccount NOTIFY accountChanged FINAL)
    Q_PROPERTY(QString qmlName READ getQmlName WRITE setQmlName NOTIFY qmlNameChanged FINAL)

public:
    class SortFilterList : public SortFilterProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    };

    explicit AccountDeviceProxy(QObject *parent = nullptr);
    ~AccountDeviceProxy() override;

    QString log() const override;

    AccountGui *getAccount() const;
    void setAccount(AccountGui *account);
    QString getQmlName() const;
    void setQmlName(const QString &name);

    Q_INVOKABLE void deleteDevice(AccountDeviceGui *device);

signals:
    void qmlNameChanged();
    void accountChanged();
    void devicesSet();
    void requestError(const QString &message);

private:
    QString mQmlName;
    QSharedPointer<AccountDeviceList> mAccountDeviceList;
};
