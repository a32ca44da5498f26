#include "AccountDeviceProxy.hpp"

#include "AccountCore.hpp"
#include "AccountDeviceGui.hpp"
#include "AccountDeviceList.hpp"
#include "AccountGui.hpp"

AccountDeviceProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : SortFilterProxy(list, order) {}

bool AccountDeviceProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

bool AccountDeviceProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    return left.row() < right.row();
}

AccountDeviceProxy::AccountDeviceProxy(QObject *parent) : LimitProxy(parent) {
    mAccountDeviceList = AccountDeviceList::create();
    connect(mAccountDeviceList.get(), &AccountDeviceList::devicesSet, this, &AccountDeviceProxy::devicesSet);
    connect(mAccountDeviceList.get(), &AccountDeviceList::requestError, this, &AccountDeviceProxy::requestError);
    setFilterProxy(new SortFilterList(mAccountDeviceList.get(), Qt::DescendingOrder));
}

AccountDeviceProxy::~AccountDeviceProxy() {
    setFilterProxy(nullptr);
    mAccountDeviceList.reset();
}

QString AccountDeviceProxy::log() const {
    return QStringLiteral("[%1]: %2").arg(getClassName(), QStringLiteral("%1 %2").arg(mQmlName, QStringLiteral("%1")));
}

AccountGui *AccountDeviceProxy::getAccount() const {
    const auto &account = mAccountDeviceList->getAccount();
    return account ? new AccountGui(account) : nullptr;
}

void AccountDeviceProxy::setAccount(AccountGui *account) {
    const auto before = mAccountDeviceList->getAccount();
    mAccountDeviceList->setAccount(account ? account->getSharedCore() : nullptr);
    if (before != mAccountDeviceList->getAccount())
        emit accountChanged();
}

QString AccountDeviceProxy::getQmlName() const {
    return mQmlName;
}

void AccountDeviceProxy::setQmlName(const QString &name) {
    if (name == mQmlName)
        return;
    mQmlName = name;
    emit qmlNameChanged();
}

void AccountDeviceProxy::deleteDevice(AccountDeviceGui *device) {
    mAccountDeviceList->deleteDevice(device);
}
