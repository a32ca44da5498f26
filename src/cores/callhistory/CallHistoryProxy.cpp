#include "CallHistoryProxy.hpp"

#include "App.hpp"
#include "CallHistoryCore.hpp"
#include "CallHistoryList.hpp"

// Unsorted: the list already holds the engine's order, and sorting 100,000 rows at each search would be felt.
CallHistoryProxy::SortFilterList::SortFilterList(CallHistoryList *list) : SortFilterProxy(list), mList(list) {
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
    mSearch = FoldedSearch(filter);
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
    prepareFilter();
    if (mPreparedType == AddressFilter) {
        auto entry = mList->entryAt(sourceRow);
        if (!entry)
            return false;
        // The calls with one correspondent: the same person as the engine counts it, never a look-alike.
        return mAddressKey.isEmpty() ? entry->getRemoteAddress() == mPreparedText
                                     : entry->getAddressKey() == mAddressKey;
    }
    if (sourceRow < 0 || sourceRow >= mList->rowCount())
        return false;
    if (mPreparedText.isEmpty() || mPreparedText == QLatin1String("*"))
        return true;
    // A literal search that ignores case: the folded texts are compared as they are.
    return mSearch.foundIn(mList->searchTextAt(sourceRow));
}

void CallHistoryProxy::SortFilterList::applyFilterChange() {
    // A search keeps or drops rows all over the list: one new layout costs less than thousands of removals.
    invalidate();
}

CallHistoryProxy::CallHistoryProxy(QObject *parent) : LimitProxy(parent) {
    auto app = App::getInstance();
    mList = app->getCallHistoryList();
    if (!mList) {
        app->setCallHistoryList(CallHistoryList::create());
        mList = app->getCallHistoryList();
    }
    connect(mList.get(), &CallHistoryList::listAboutToBeReset, this, &CallHistoryProxy::listAboutToBeReset);
    mFilterList = new SortFilterList(mList.get());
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
