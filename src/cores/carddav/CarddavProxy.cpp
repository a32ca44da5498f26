/*
 * Chains three models for QML: a CarddavList, a SortFilterList that orders it by display name and
 * lets every row through, and the LimitProxy on top.
 */
#include "CarddavProxy.hpp"

#include "CarddavCore.hpp"
#include "CarddavList.hpp"

CarddavProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : RankProxy(list, order) {}

bool CarddavProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

QString CarddavProxy::SortFilterList::sortKey(int sourceRow) const {
    auto list = qobject_cast<CarddavList *>(sourceModel());
    const auto book = list ? qSharedPointerObjectCast<CarddavCore>(list->getAt(sourceRow)) : nullptr;
    return book ? book->getDisplayName() : QString();
}

CarddavProxy::CarddavProxy(QObject *parent) : LimitProxy(parent) {
    mList = CarddavList::create();
    setFilterProxy(new SortFilterList(mList.get(), Qt::AscendingOrder));
}

CarddavProxy::~CarddavProxy() {
    // The proxy lets go of its source before the list's reference is dropped.
    setSourceModel(nullptr);
    mList.reset();
}

void CarddavProxy::removeAllEntries() {
    if (mList)
        mList->removeAllEntries();
}

void CarddavProxy::removeEntriesWithFilter() {
    auto filterProxy = qobject_cast<QSortFilterProxyModel *>(sourceModel());
    if (!filterProxy || !mList)
        return;
    const int shown = rowCount();
    // The editors are collected before anything is removed, because a removal moves the rows after
    // it and the row numbers would no longer fit. Each shown row is mapped twice, through this
    // proxy and then through the sorting one, to find its row in the list.
    QList<QSharedPointer<CarddavCore>> cores(shown);
    for (int row = shown - 1; row >= 0; --row) {
        const QModelIndex listIndex = filterProxy->mapToSource(mapToSource(index(row, 0)));
        cores[row] = qSharedPointerObjectCast<CarddavCore>(mList->getAt(listIndex.row()));
    }
    for (const auto &core : cores) {
        mList->remove(core.get());
        if (core)
            core->remove();
    }
}

void CarddavProxy::updateView() {
    if (mList)
        emit mList->lUpdate();
}
