#include "LdapProxy.hpp"

#include "LdapCore.hpp"
#include "LdapList.hpp"

LdapProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : RankProxy(list, order) {}

bool LdapProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

QString LdapProxy::SortFilterList::sortKey(int sourceRow) const {
    auto list = qobject_cast<LdapList *>(sourceModel());
    const auto server = list ? qSharedPointerObjectCast<LdapCore>(list->getAt(sourceRow)) : nullptr;
    return server ? server->getSipDomain() : QString();
}

LdapProxy::LdapProxy(QObject *parent) : LimitProxy(parent) {
    mList = LdapList::create();
    setFilterProxy(new SortFilterList(mList.get(), Qt::AscendingOrder));
}

LdapProxy::~LdapProxy() {
    setSourceModel(nullptr);
    mList.reset();
}

void LdapProxy::removeAllEntries() {
    if (mList)
        mList->removeAllEntries();
}

void LdapProxy::removeEntriesWithFilter() {
    auto filterProxy = qobject_cast<QSortFilterProxyModel *>(sourceModel());
    if (!filterProxy || !mList)
        return;
    const int shown = rowCount();
    QList<QSharedPointer<LdapCore>> cores(shown);
    for (int row = shown - 1; row >= 0; --row) {
        const QModelIndex listIndex = filterProxy->mapToSource(mapToSource(index(row, 0)));
        cores[row] = qSharedPointerObjectCast<LdapCore>(mList->getAt(listIndex.row()));
    }
    for (const auto &core : cores)
        mList->remove(core.get());
}

void LdapProxy::updateView() {
    if (mList)
        emit mList->lUpdate();
}
