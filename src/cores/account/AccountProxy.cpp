/*
 * Shows the application's one AccountList to QML, sorted by identity address, and relays its
 * state. A proxy built while App has no list makes it and hands it over; others reuse it. The
 * list's signals drop the cached default account or update the initialized flag, and the next
 * getDefaultAccount asks the list again.
 */
#include "AccountProxy.hpp"
#include "App.hpp"

#include "AccountCore.hpp"
#include "AccountGui.hpp"
#include "AccountList.hpp"

#include <QDebug>

AccountProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : RankProxy(list, order) {
    searchByText();
}

namespace {
// Null when the model is not an AccountList or the row holds no AccountCore.
QSharedPointer<AccountCore> coreAt(QAbstractItemModel *model, int row) {
    auto list = qobject_cast<AccountList *>(model);
    return list ? qSharedPointerObjectCast<AccountCore>(list->getAt(row)) : nullptr;
}
} // namespace

bool AccountProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

QString AccountProxy::SortFilterList::searchText(int sourceRow) const {
    return sortKey(sourceRow);
}

QString AccountProxy::SortFilterList::sortKey(int sourceRow) const {
    const auto core = coreAt(sourceModel(), sourceRow);
    return core ? core->getIdentityAddress() : QString();
}

AccountProxy::AccountProxy(QObject *parent) : LimitProxy(parent) {
    auto app = App::getInstance();
    if (!app->getAccountList())
        app->setAccountList(AccountList::create());
    mAccountList = app->getAccountList();
    setSourceModel(mAccountList.get());
    connect(this, &AccountProxy::initializedChanged, this, &AccountProxy::resetDefaultAccount);
    connect(this, &AccountProxy::initializedChanged, this, &AccountProxy::haveAccountChanged);
}

AccountProxy::~AccountProxy() {
    mDefaultAccount.reset();
    mAccountList.reset();
}

void AccountProxy::setSourceModel(QAbstractItemModel *model) {
    if (mAccountList)
        disconnect(mAccountList.get(), nullptr, this, nullptr);
    auto list = qobject_cast<AccountList *>(model);
    if (list) {
        connect(list, &AccountList::initializedChanged, this, [this](bool init) {
            qDebug() << "AccountProxy initialized";
            setInitialized(init);
        });
        // Queued, so the default account is read again after the list has finished the change it
        // signals.
        connect(list, &AccountList::countChanged, this, &AccountProxy::resetDefaultAccount, Qt::QueuedConnection);
        connect(list, &AccountList::defaultAccountChanged, this, &AccountProxy::resetDefaultAccount,
                Qt::QueuedConnection);
        connect(list, &AccountList::haveAccountChanged, this, &AccountProxy::haveAccountChanged, Qt::QueuedConnection);
    }
    // Once the filter is in place the flag is read directly, since a list initialized before this
    // proxy connected has already sent its signal.
    setFilterProxy(new SortFilterList(model, Qt::AscendingOrder));
    if (list)
        setInitialized(list->isInitialized());
}

// Keeps the core until resetDefaultAccount, but returns a new AccountGui on each call, around a
// null core when there is no default account.
AccountGui *AccountProxy::getDefaultAccount() {
    if (!mDefaultAccount && mAccountList)
        mDefaultAccount = mAccountList->getDefaultAccountCore();
    return new AccountGui(mDefaultAccount);
}

bool AccountProxy::getHaveAccount() const {
    return mAccountList && mAccountList->getHaveAccount();
}

bool AccountProxy::isInitialized() const {
    return mInitialized;
}

void AccountProxy::setInitialized(bool initialized) {
    if (mInitialized == initialized)
        return;
    mInitialized = initialized;
    emit initializedChanged();
}

// The pointer is dropped before the signal, so a reader reacting to it gets the list's present
// default.
void AccountProxy::resetDefaultAccount() {
    mDefaultAccount.reset();
    emit defaultAccountChanged();
}

AccountGui *AccountProxy::firstAccount() const {
    return mAccountList ? mAccountList->getFirstAccount() : nullptr;
}
