#include "MagicSearchProxy.hpp"

#include "App.hpp"
#include "FriendCore.hpp"
#include "FriendGui.hpp"
#include "MagicSearchList.hpp"
#include "Thread.hpp"

namespace {
// Checked: a proxy whose list has gone reads Qt's empty model meanwhile.
FriendCore *contactAt(const QAbstractItemModel *model, int row) {
    const auto list = qobject_cast<const MagicSearchList *>(model);
    return list ? list->contactAt(row) : nullptr;
}

bool has(int filterType, MagicSearchProxy::FilteringTypes type) {
    return (filterType & static_cast<int>(type)) != 0;
}
} // namespace

MagicSearchProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : SortFilterProxy(list, order) {}

bool MagicSearchProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    using Type = MagicSearchProxy::FilteringTypes;
    const auto contact = contactAt(sourceModel(), sourceRow);
    const int type = getFilterType();
    if (!contact || type == 0)
        return false;
    bool accepted = false;
    if (has(type, Type::Favorites)) {
        if (!contact->getStarred())
            return false;
        accepted = true;
    }
    if (has(type, Type::Ldap))
        accepted = contact->getIsLdap();
    const bool stored = contact->getIsStored();
    const bool ldap = contact->getIsLdap();
    if (!accepted && !(has(type, Type::CardDAV) && contact->getIsCardDAV()) &&
        !(has(type, Type::App) && stored && !ldap) && !(has(type, Type::Other) && !stored && !ldap))
        return false;
    if (!mHideListProxy && mHiddenAddresses.isEmpty())
        return true;
    for (const auto &entry : contact->getAllAddresses()) {
        const QString address = entry.toMap().value(QStringLiteral("address")).toString();
        if (mHiddenAddresses.contains(address) ||
            (mHideListProxy && mHideListProxy->findFriendIndexByAddress(address) != -1))
            return false;
    }
    return true;
}

bool MagicSearchProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    const auto first = contactAt(sourceModel(), left.row());
    const auto second = contactAt(sourceModel(), right.row());
    if (!first || !second)
        return !first && second;
    const auto known = [](const FriendCore *contact) {
        return contact->getIsStored() || contact->getIsLdap() || contact->getIsCardDAV();
    };
    if (known(first) != known(second))
        return known(first);
    // Both contacts were found, so the source is the list.
    const QString filter = static_cast<const MagicSearchList *>(sourceModel())->getSearch();
    const QString &firstName = first->getSortName();
    const QString &secondName = second->getSortName();
    if ((firstName == filter) != (secondName == filter))
        return firstName == filter;
    return QString::compare(firstName, secondName, Qt::CaseSensitive) < 0;
}

bool MagicSearchProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    return left.row() < right.row();
}

MagicSearchProxy::MagicSearchProxy(QObject *parent) : LimitProxy(parent) {
    setList(MagicSearchList::create());
    connect(
        this, &MagicSearchProxy::forceUpdate, this,
        [this]() {
            if (mList)
                emit mList->lSearch(mSearchText, mList->getSourceFlags(), mList->getAggregationFlag(),
                                    mList->getMaxResults());
        },
        Qt::DirectConnection);
    if (auto app = App::getInstance())
        connect(app, &App::currentDateChanged, this, &MagicSearchProxy::forceUpdate);
    connect(mList.get(), &MagicSearchList::resultsProcessed, this, &MagicSearchProxy::resultsProcessed);
}

MagicSearchProxy::~MagicSearchProxy() {
    // The inner layer belongs to the list, which other proxies may keep: it must not outlive this proxy there.
    auto inner = sortFilterList();
    setSourceModel(nullptr);
    delete inner;
    mList.reset();
}

MagicSearchProxy::SortFilterList *MagicSearchProxy::sortFilterList() const {
    return dynamic_cast<SortFilterList *>(sourceModel());
}

void MagicSearchProxy::setList(const QSharedPointer<MagicSearchList> &list) {
    if (!list || list == mList)
        return;
    SortFilterList *previous = sortFilterList();
    if (mList)
        disconnect(mList.get(), nullptr, this, nullptr);
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    mList = list;
    connect(list.get(), &MagicSearchList::sourceFlagsChanged, this, &MagicSearchProxy::sourceFlagsChanged,
            Qt::QueuedConnection);
    connect(list.get(), &MagicSearchList::aggregationFlagChanged, this, &MagicSearchProxy::aggregationFlagChanged,
            Qt::QueuedConnection);
    connect(
        list.get(), &MagicSearchList::friendCreated, this,
        [this](int index, FriendGui *data) {
            auto inner = sortFilterList();
            if (!inner || !data)
                return;
            inner->invalidate();
            const auto contact = data->getCore();
            if (!contact || contact->getIsLdap() || contact->getIsCardDAV())
                return;
            emit localFriendCreated(inner->mapFromSource(mList->index(index, 0)).row());
        },
        Qt::QueuedConnection);
    connect(list.get(), &MagicSearchList::initialized, this, &MagicSearchProxy::initialized, Qt::QueuedConnection);

    auto inner = new SortFilterList(list.get(), Qt::AscendingOrder);
    if (previous) {
        inner->setFilterType(previous->getFilterType());
        inner->mHiddenAddresses = previous->mHiddenAddresses;
        connectHideList(inner, previous->mHideListProxy);
    }
    connect(
        list.get(), &MagicSearchList::friendStarredChanged, this,
        [this, inner]() {
            if (sortFilterList() == inner && has(inner->getFilterType(), FilteringTypes::Favorites))
                inner->invalidate();
        },
        Qt::QueuedConnection);
    setFilterProxy(inner);
    sort(0, Qt::AscendingOrder);
    if (previous)
        previous->deleteLater();
}

void MagicSearchProxy::connectHideList(SortFilterList *inner, MagicSearchProxy *hideList) {
    inner->mHideListProxy = hideList;
    inner->invalidate();
    if (!hideList)
        return;
    connect(hideList, &LimitProxy::countChanged, inner, &QSortFilterProxyModel::invalidate);
    connect(hideList, &QAbstractItemModel::modelReset, inner, &QSortFilterProxyModel::invalidate);
}

void MagicSearchProxy::setSearchText(const QString &search) {
    if (mSearchText == search)
        return;
    mSearchText = search;
    mList->setSearch(search);
    emit searchTextChanged();
}

int MagicSearchProxy::getSourceFlags() const {
    return mList->getSourceFlags();
}

void MagicSearchProxy::setSourceFlags(int flags) {
    mList->setSourceFlags(flags);
}

int MagicSearchProxy::getMaxResults() const {
    return mList->getMaxResults();
}

void MagicSearchProxy::setMaxResults(int maxResults) {
    mList->setMaxResults(maxResults);
}

bool MagicSearchProxy::getShowMe() const {
    return mList->getShowMe();
}

void MagicSearchProxy::setShowMe(bool showMe) {
    mList->setShowMe(showMe);
}

ParlovoxEnums::MagicSearchAggregation MagicSearchProxy::getAggregationFlag() const {
    return mList->getAggregationFlag();
}

void MagicSearchProxy::setAggregationFlag(ParlovoxEnums::MagicSearchAggregation flag) {
    mList->setAggregationFlag(flag);
}

MagicSearchProxy *MagicSearchProxy::getHideListProxy() const {
    auto inner = sortFilterList();
    return inner ? inner->mHideListProxy.data() : nullptr;
}

void MagicSearchProxy::setHideListProxy(MagicSearchProxy *proxy) {
    auto inner = sortFilterList();
    if (!inner || inner->mHideListProxy == proxy)
        return;
    if (inner->mHideListProxy)
        disconnect(inner->mHideListProxy.data(), nullptr, inner, nullptr);
    connectHideList(inner, proxy);
    emit hideListProxyChanged();
}

QStringList MagicSearchProxy::getHiddenAddresses() const {
    auto inner = sortFilterList();
    return inner ? inner->mHiddenAddresses : QStringList();
}

void MagicSearchProxy::setHiddenAddresses(const QStringList &addresses) {
    auto inner = sortFilterList();
    if (!inner || inner->mHiddenAddresses == addresses)
        return;
    inner->mHiddenAddresses = addresses;
    inner->invalidate();
    emit hiddenAddressesChanged();
}

void MagicSearchProxy::setParentProxy(MagicSearchProxy *proxy) {
    if (!proxy)
        return;
    mParentProxy = proxy;
    setList(proxy->getList());
    emit parentProxyChanged();
}

int MagicSearchProxy::findFriendIndexByAddress(const QString &address) {
    auto inner = sortFilterList();
    if (!inner || !mList)
        return -1;
    const int row = mList->findFriendIndexByAddress(address);
    if (row < 0)
        return -1;
    return inner->mapFromSource(mList->index(row, 0)).row();
}

FriendGui *MagicSearchProxy::findFriendByAddress(const QString &address) {
    const auto contact = mList ? mList->findFriendByAddress(address) : nullptr;
    return contact ? new FriendGui(contact) : nullptr;
}

int MagicSearchProxy::loadUntil(const QString &address) {
    const int row = findFriendIndexByAddress(address);
    if (row == -1)
        return -1;
    if (row >= getMaxDisplayItems())
        setMaxDisplayItems(row + getDisplayItemsStep());
    return row;
}
