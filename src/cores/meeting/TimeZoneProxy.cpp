#include "TimeZoneProxy.hpp"

#include "TimeZoneList.hpp"
#include "TimeZoneModel.hpp"

TimeZoneProxy::SortFilterList::SortFilterList(QAbstractItemModel *list) : SortFilterProxy(list) {}

bool TimeZoneProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

bool TimeZoneProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    auto list = qobject_cast<TimeZoneList *>(sourceModel());
    auto first = list ? qSharedPointerObjectCast<TimeZoneModel>(list->getAt(left.row())) : nullptr;
    auto second = list ? qSharedPointerObjectCast<TimeZoneModel>(list->getAt(right.row())) : nullptr;
    return first && second && TimeZoneList::lessThan(*first, *second, list->getDateTime());
}

TimeZoneProxy::TimeZoneProxy(QObject *parent) : LimitProxy(parent), mList(TimeZoneList::create()) {
    setFilterProxy(new SortFilterList(mList.get()));
}

TimeZoneProxy::~TimeZoneProxy() {
    setSourceModel(nullptr);
}

int TimeZoneProxy::getIndex(TimeZoneModel *model) const {
    auto inner = dynamic_cast<SortFilterProxy *>(sourceModel());
    if (!inner || mList->getCount() == 0)
        return -1;
    const int row = mList->getIndex(model ? model->getTimeZone() : QTimeZone::systemTimeZone());
    return inner->mapFromSource(mList->index(row, 0)).row();
}

QDateTime TimeZoneProxy::getDateTime() const {
    return mList->getDateTime();
}

void TimeZoneProxy::setDateTime(const QDateTime &at) {
    if (at == mList->getDateTime())
        return;
    mList->setDateTime(at);
    if (auto inner = dynamic_cast<SortFilterProxy *>(sourceModel()))
        inner->invalidate();
    emit dateTimeChanged();
}
