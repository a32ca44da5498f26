#include "PayloadTypeProxy.hpp"

#include "PayloadTypeCore.hpp"
#include "PayloadTypeList.hpp"

PayloadTypeProxy::SortFilterList::SortFilterList(QAbstractItemModel *list) : SortFilterProxy(list) {}

bool PayloadTypeProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    auto list = qobject_cast<PayloadTypeList *>(sourceModel());
    const auto core = list ? list->getAt(sourceRow).objectCast<PayloadTypeCore>() : nullptr;
    if (!core)
        return false;
    int mask = core->getDownloadable() ? Downloadable : NotDownloadable;
    switch (core->getFamily()) {
    case PayloadTypeCore::Audio:
        mask += Audio;
        break;
    case PayloadTypeCore::Video:
        mask += Video;
        break;
    case PayloadTypeCore::Text:
        mask += Text;
        break;
    }
    return getFilterType() == mask;
}

PayloadTypeProxy::PayloadTypeProxy(QObject *parent) : LimitProxy(parent) {
    mList = PayloadTypeList::create();
    setFilterProxy(new SortFilterList(mList.get()));
}

PayloadTypeProxy::~PayloadTypeProxy() {
    setFilterProxy(nullptr);
    mList.reset();
}

void PayloadTypeProxy::reload() {
    emit mList->lUpdate();
}
