/*
 * Shows the rows of its own list whose state equals the chosen one. Choosing another state runs
 * the test on the rows again.
 */
#include "ImdnStatusProxy.hpp"

ImdnStatusProxy::ImdnStatusProxy(QObject *parent) : LimitProxy(parent), mList(ImdnStatusList::create()) {
    // The list itself is the source: the state test below replaces the paging of the base.
    QSortFilterProxyModel::setSourceModel(mList.get());
    // Each write resets the model, so writing the list already held is announced too.
    connect(mList.get(), &QAbstractItemModel::modelReset, this, &ImdnStatusProxy::imdnStatusListChanged);
    connect(this, &ImdnStatusProxy::filterChanged, this, &ImdnStatusProxy::invalidate);
}

QList<ImdnStatus> ImdnStatusProxy::getImdnStatusList() const {
    return mList->getImdnStatusList();
}

void ImdnStatusProxy::setImdnStatusList(const QList<ImdnStatus> &statuses) {
    mList->setImdnStatusList(statuses);
}

ParlovoxEnums::ChatMessageState ImdnStatusProxy::getFilter() const {
    return mFilter;
}

void ImdnStatusProxy::setFilter(ParlovoxEnums::ChatMessageState filter) {
    if (filter == mFilter)
        return;
    mFilter = filter;
    emit filterChanged();
}

// The list is flat, so the parent plays no part.
bool ImdnStatusProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    return mList->getAt(sourceRow).state == mFilter;
}
