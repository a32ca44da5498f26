#include "CallHistoryProxy.hpp"

#include "App.hpp"
#include "CallHistoryCore.hpp"
#include "CallHistoryList.hpp"

CallHistoryProxy::SortFilterList::SortFilterList(CallHistoryList *list, Qt::SortOrder order)
    : SortFilterProxy(list), mList(list) {
    // Sorted here, not by the base: only now do the rows compare with this class's lessThan.
    sort(0, order);
    // An address filter finds its correspondent among the rows, which a load replaces.
    connect(list, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { mPrepared = false; });
}

void CallHistoryProxy::SortFilterList::prepareFilter() const {
    const QString filter = getFilterText();
    if (mPrepared && filter == mPreparedText && getFilterType() == mPreparedType)
        return;
    mPrepared = true;
    mPreparedText = filter;
    mPreparedType = getFilterType();
    mMatcher.setPattern(filter.toCaseFolded());
    mAddressKey.clear();
    if (mPreparedType != AddressFilter)
        return;
    for (int row = 0, count = mList->rowCount(); row < count; ++row) {
        if (auto entry = mList->entryAt(row); entry->getRemoteAddress() == filter) {
            mAddressKey = entry->getAddressKey();
            return;
        }
    }
}

bool CallHistoryProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    auto entry = mList->entryAt(sourceRow);
    if (!entry)
        return false;
    prepareFilter();
    if (mPreparedType == AddressFilter) {
        // The calls with one correspondent: the same person as the engine counts it, never a look-alike.
        return mAddressKey.isEmpty() ? entry->getRemoteAddress() == mPreparedText
                                     : entry->getAddressKey() == mAddressKey;
    }
    if (mPreparedText.isEmpty() || mPreparedText == QLatin1String("*"))
        return true;
    // A literal search that ignores case: the folded texts are compared as they are.
    return mMatcher.indexIn(entry->getSearchText()) >= 0;
}

bool CallHistoryProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    // The list holds the oldest call first; the descending sort shows it last.
    return left.row() < right.row();
}

CallHistoryProxy::CallHistoryProxy(QObject *parent) : LimitProxy(parent) {
    auto app = App::getInstance();
    mList = app->getCallHistoryList();
    if (!mList) {
        app->setCallHistoryList(CallHistoryList::create());
        mList = app->getCallHistoryList();
    }
    connect(mList.get(), &CallHistoryList::listAboutToBeReset, this, &CallHistoryProxy::listAboutToBeReset);
    mFilterList = new SortFilterList(mList.get(), Qt::DescendingOrder);
    setFilterProxy(mFilterList);
    connect(app, &App::currentDateChanged, this, [this]() { emit mList->lUpdate(true); });
}

CallHistoryProxy::~CallHistoryProxy() {
    setFilterProxy(nullptr);
    delete mFilterList;
}

void CallHistoryProxy::removeAllEntries() {
    mList->removeAllEntries();
}

void CallHistoryProxy::removeEntriesWithFilter(const QString &filter) {
    mList->removeEntriesWithFilter(filter);
}

void CallHistoryProxy::reload() {
    emit mList->lUpdate(true);
}
