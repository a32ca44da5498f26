#include "ScreenProxy.hpp"

ScreenProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : SortFilterProxy(list, order) {}

bool ScreenProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

// Windows carry no screen index: they read 0, compare equal and keep their order.
bool ScreenProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    auto list = qobject_cast<const ScreenList *>(sourceModel());
    if (!list)
        return false;
    const auto indexOf = [list](int row) { return list->getAt(row).value(QStringLiteral("screenIndex")).toInt(); };
    return indexOf(left.row()) < indexOf(right.row());
}

ScreenProxy::ScreenProxy(QObject *parent) : LimitProxy(parent), mList(new ScreenList(this)) {
    setFilterProxy(new SortFilterList(mList, Qt::AscendingOrder));
}

ScreenList::Mode ScreenProxy::getMode() const {
    return mList->getMode();
}

void ScreenProxy::setMode(ScreenList::Mode mode) {
    if (mode == mList->getMode())
        return;
    mList->setMode(mode);
    emit modeChanged();
}

void ScreenProxy::update() {
    mList->update();
}
