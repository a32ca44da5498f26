/*
 * Filters the shared call list, pages the result and presents it to a view as this model's own
 * rows. Rows come from CallHistoryList through SortFilterList into a LimitProxy, whose signals are
 * relayed here, except that a layout change is rewritten as rows added or dropped at the end plus
 * dataChanged. The filter settings are read and set through the page, and SortFilterList turns
 * them into a prepared search when the first row is tested after a change. Deletions and reloads
 * bypass filter and page and go straight to the shared list.
 */
#include "CallHistoryProxy.hpp"

#include "App.hpp"
#include "CallHistoryCore.hpp"
#include "CallHistoryList.hpp"

#include <algorithm>

// Unsorted: the list already holds the engine's order, and sorting 100,000 rows at each search would be felt.
CallHistoryProxy::SortFilterList::SortFilterList(CallHistoryList *list) : SortFilterProxy(list), mList(list) {
    // An address filter finds its correspondent among the rows, and a text search its rows by place: both are
    // worked out again once the rows change, before the new rows are filtered.
    const auto rowsChange = [this]() { mPrepared = false; };
    connect(list, &QAbstractItemModel::modelAboutToBeReset, this, rowsChange);
    connect(list, &QAbstractItemModel::rowsAboutToBeInserted, this, rowsChange);
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this, rowsChange);
}

// Runs at the first row tested after mPrepared was cleared and returns at once for the rows after
// it. The members it fills are mutable because filterAcceptsRow is const.
void CallHistoryProxy::SortFilterList::prepareFilter() const {
    if (mPrepared)
        return;
    mPrepared = true;
    mPreparedText = getFilterText();
    mPreparedType = getFilterType();
    // A lone "*" becomes an empty search, which accepts each row of the list.
    mSearch = mPreparedText == QLatin1String("*") ? FoldedSearch() : FoldedSearch(mPreparedText);
    mAddressKey.clear();
    // Flags of an earlier search must not outlive it: they are indexed by source row, and the rows
    // may have changed since.
    mFound.clear();
    if (mPreparedType == AddressFilter)
        prepareAddressKey();
    else if (!mSearch.isEmpty())
        mFound = mList->rowsFoundBy(mSearch);
}

// Takes the key from the first row whose remote address equals the filter text. If no row matches,
// the key stays empty and filterAcceptsRow compares the addresses themselves.
void CallHistoryProxy::SortFilterList::prepareAddressKey() const {
    for (int row = 0, count = mList->rowCount(); row < count; ++row) {
        if (auto entry = mList->entryAt(row); entry->getRemoteAddress() == mPreparedText) {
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
    // A literal search that ignores case.
    return mSearch.isEmpty() || (static_cast<std::size_t>(sourceRow) < mFound.size() && mFound[sourceRow]);
}

void CallHistoryProxy::SortFilterList::applyFilterChange() {
    // Must come before invalidate(), which tests the rows again and would otherwise still use the
    // old search.
    mPrepared = false;
    // A search keeps or drops rows all over the list: one new layout costs less than thousands of removals.
    invalidate();
}

CallHistoryProxy::CallHistoryProxy(QObject *parent) : QAbstractListModel(parent) {
    auto app = App::getInstance();
    // The first proxy creates the list and hands it to the App; later ones find it there and share
    // it.
    mList = app->getCallHistoryList();
    if (!mList) {
        app->setCallHistoryList(CallHistoryList::create());
        mList = app->getCallHistoryList();
    }
    connect(mList.get(), &CallHistoryList::listAboutToBeReset, this, &CallHistoryProxy::listAboutToBeReset);
    mFilterList = new SortFilterList(mList.get());
    mPage = new LimitProxy(this);
    mPage->setFilterProxy(mFilterList);
    followPage();
    connect(app, &App::currentDateChanged, this, [this]() { emit mList->lUpdate(true); });
}

CallHistoryProxy::~CallHistoryProxy() {
    // The views learn from destroyed() that the rows are gone.
    mPage->disconnect(this);
    mPage->setFilterProxy(nullptr);
    // Deleted here, while mList still keeps alive the list it points to, and after the page has
    // let go of it. The page itself is a child of this object and goes later.
    delete mFilterList;
}

void CallHistoryProxy::followPage() {
    connect(mPage, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(mPage, &QAbstractItemModel::rowsInserted, this, &CallHistoryProxy::endInsertRows);
    connect(mPage, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(mPage, &QAbstractItemModel::rowsRemoved, this, &CallHistoryProxy::endRemoveRows);
    connect(mPage, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // The page's indexes belong to another model, so the rows are carried over into
                // indexes of this one.
                emit dataChanged(index(topLeft.row()), index(bottomRight.row()), roles);
            });
    connect(mPage, &QAbstractItemModel::modelAboutToBeReset, this, &CallHistoryProxy::beginResetModel);
    connect(mPage, &QAbstractItemModel::modelReset, this, &CallHistoryProxy::endResetModel);
    // From here until onPageLayoutChanged, rowCount() answers with the old count, which the views
    // still hold.
    connect(mPage, &QAbstractItemModel::layoutAboutToBeChanged, this, [this]() { mShownRows = mPage->rowCount(); });
    connect(mPage, &QAbstractItemModel::layoutChanged, this, &CallHistoryProxy::onPageLayoutChanged);

    connect(mPage, &LimitProxy::initialDisplayItemsChanged, this, &CallHistoryProxy::initialDisplayItemsChanged);
    connect(mPage, &LimitProxy::maxDisplayItemsChanged, this, &CallHistoryProxy::maxDisplayItemsChanged);
    connect(mPage, &LimitProxy::displayItemsStepChanged, this, &CallHistoryProxy::displayItemsStepChanged);
    connect(mPage, &LimitProxy::haveMoreChanged, this, &CallHistoryProxy::haveMoreChanged);
    connect(mPage, &LimitProxy::filterTextChanged, this, &CallHistoryProxy::filterTextChanged);
    connect(mPage, &LimitProxy::filterTypeChanged, this, &CallHistoryProxy::filterTypeChanged);
    // Tied to this model's own signals, so the rows added or dropped by onPageLayoutChanged are
    // counted too.
    connect(this, &QAbstractItemModel::rowsInserted, this, &CallHistoryProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CallHistoryProxy::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &CallHistoryProxy::countChanged);
}

// Turns a new layout into row changes at the end and a refresh of the rest. From 20 rows to 5,
// rows 5 to 19 are removed and rows 0 to 4 told changed; from 5 to 20, rows 5 to 19 are inserted
// and again 0 to 4 told changed.
void CallHistoryProxy::onPageLayoutChanged() {
    const int rows = mPage->rowCount();
    const int kept = std::min(rows, mShownRows);
    if (rows < mShownRows) {
        beginRemoveRows({}, rows, mShownRows - 1);
        // Changed between begin and end, so that rowCount() moves to the new count exactly when
        // the model announces it.
        mShownRows = rows;
        endRemoveRows();
    } else if (rows > mShownRows) {
        beginInsertRows({}, mShownRows, rows - 1);
        mShownRows = rows;
        endInsertRows();
    }
    // Ends the override before dataChanged, so rowCount() follows the page again.
    mShownRows = -1;
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
}

int CallHistoryProxy::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return mShownRows < 0 ? mPage->rowCount() : mShownRows;
}

QVariant CallHistoryProxy::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    return mPage->data(mPage->index(index.row(), 0), role);
}

QHash<int, QByteArray> CallHistoryProxy::roleNames() const {
    return mPage->roleNames();
}

void CallHistoryProxy::displayMore() {
    mPage->displayMore();
}

QVariant CallHistoryProxy::getAt(int index) const {
    return index < rowCount() ? mPage->getAt(index) : QVariant();
}

QVariantList CallHistoryProxy::getAll() const {
    return mPage->getAll();
}

void CallHistoryProxy::removeAllEntries() {
    mList->removeAllEntries();
}

// The filter here is a correspondent's address for the list to delete by, independent of
// filterText.
void CallHistoryProxy::removeEntriesWithFilter(const QString &filter) {
    mList->removeEntriesWithFilter(filter);
}

void CallHistoryProxy::reload() {
    emit mList->lUpdate(true);
}

int CallHistoryProxy::getCount() const {
    return rowCount();
}

bool CallHistoryProxy::getHaveMore() const {
    return mPage->getHaveMore();
}

int CallHistoryProxy::getInitialDisplayItems() const {
    return mPage->getInitialDisplayItems();
}

void CallHistoryProxy::setInitialDisplayItems(int value) {
    // The page emits the change signal, which followPage relays; the setters here emit nothing
    // themselves.
    mPage->setInitialDisplayItems(value);
}

int CallHistoryProxy::getMaxDisplayItems() const {
    return mPage->getMaxDisplayItems();
}

void CallHistoryProxy::setMaxDisplayItems(int value) {
    mPage->setMaxDisplayItems(value);
}

int CallHistoryProxy::getDisplayItemsStep() const {
    return mPage->getDisplayItemsStep();
}

void CallHistoryProxy::setDisplayItemsStep(int value) {
    mPage->setDisplayItemsStep(value);
}

QString CallHistoryProxy::getFilterText() const {
    return mPage->getFilterText();
}

void CallHistoryProxy::setFilterText(const QString &text) {
    mPage->setFilterText(text);
}

int CallHistoryProxy::getFilterType() const {
    return mPage->getFilterType();
}

void CallHistoryProxy::setFilterType(int type) {
    mPage->setFilterType(type);
}
