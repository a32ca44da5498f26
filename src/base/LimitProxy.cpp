#include "LimitProxy.hpp"

#include "Proxy.hpp"
#include "Thread.hpp"

#include <QSignalBlocker>

#include <algorithm>

LimitProxy::LimitProxy(QObject *parent) : QSortFilterProxyModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &LimitProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &LimitProxy::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &LimitProxy::countChanged);
    connect(this, &LimitProxy::countChanged, this, &LimitProxy::haveMoreChanged);
}

void LimitProxy::setFilterProxy(SortFilterProxy *filterProxy) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (!filterProxy) {
        // Only a proxy going away lets its rows go. A view told of it by a reset would be torn down with the same
        // item tree and clear delegates that are already freed; a view that lives on learns it from destroyed().
        const QSignalBlocker quiet(this);
        QSortFilterProxyModel::setSourceModel(nullptr);
        return;
    }
    if (auto list = filterProxy->sourceModel()) {
        connect(list, &QAbstractItemModel::rowsAboutToBeInserted, this, &LimitProxy::onListAboutToChange,
                Qt::UniqueConnection);
        connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this, &LimitProxy::onListAboutToChange,
                Qt::UniqueConnection);
        connect(list, &QAbstractItemModel::rowsInserted, this, &LimitProxy::onAdded, Qt::UniqueConnection);
        connect(list, &QAbstractItemModel::rowsRemoved, this, &LimitProxy::onRemoved, Qt::UniqueConnection);
        connect(list, &QAbstractItemModel::modelReset, this, &LimitProxy::invalidate, Qt::UniqueConnection);
    }
    connect(filterProxy, &SortFilterProxy::filterTextChanged, this, &LimitProxy::filterTextChanged,
            Qt::UniqueConnection);
    connect(filterProxy, &SortFilterProxy::filterTypeChanged, this, &LimitProxy::filterTypeChanged,
            Qt::UniqueConnection);
    if (auto previous = getFilterProxy()) {
        filterProxy->setFilterType(previous->getFilterType());
        filterProxy->setFilterText(previous->getFilterText());
    }
    QSortFilterProxyModel::setSourceModel(filterProxy);
    // After the model's own handlers, so that fitPage sees the rows already mapped.
    connect(filterProxy, &QAbstractItemModel::rowsInserted, this, &LimitProxy::onFilteredRowsChanged,
            Qt::UniqueConnection);
    connect(filterProxy, &QAbstractItemModel::rowsRemoved, this, &LimitProxy::onFilteredRowsChanged,
            Qt::UniqueConnection);
    connect(filterProxy, &SortFilterProxy::filterApplied, this, &LimitProxy::fitPage, Qt::UniqueConnection);
}

bool LimitProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    return mMaxDisplayItems < 0 || sourceRow < mMaxDisplayItems;
}

void LimitProxy::displayMore() {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    // Without a limit every row is already shown; the page must not shrink to one step.
    if (mMaxDisplayItems < 0)
        return;
    const int shown = rowCount();
    const int available = sourceCount();
    const int wanted = mMaxDisplayItems + mDisplayItemsStep;
    const int next = wanted < 0 ? available : std::min(available, wanted);
    if (next != shown)
        setMaxDisplayItems(next);
}

QVariant LimitProxy::getAt(int index) const {
    if (!sourceModel())
        return QVariant();
    return sourceModel()->data(mapToSource(this->index(index, 0)), Qt::DisplayRole);
}

QVariantList LimitProxy::getAll() const {
    QVariantList items;
    const int count = rowCount();
    items.reserve(count);
    for (int row = 0; row < count; ++row) {
        const auto sourceIndex = mapToSource(index(row, 0));
        if (sourceIndex.isValid())
            items.append(sourceModel()->data(sourceIndex, Qt::DisplayRole));
    }
    return items;
}

int LimitProxy::getCount() const {
    return rowCount();
}

bool LimitProxy::getHaveMore() const {
    return getCount() < sourceCount();
}

int LimitProxy::getInitialDisplayItems() const {
    return mInitialDisplayItems;
}

void LimitProxy::setInitialDisplayItems(int value) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (value == mInitialDisplayItems)
        return;
    mInitialDisplayItems = value;
    if (mMaxDisplayItems <= value)
        setMaxDisplayItems(value);
    emit initialDisplayItemsChanged();
}

int LimitProxy::getMaxDisplayItems() const {
    return mMaxDisplayItems;
}

void LimitProxy::setMaxDisplayItems(int value) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (value == mMaxDisplayItems)
        return;
    const int available = sourceCount();
    const int before = visibleCount(available);
    mMaxDisplayItems = value;
    if (mInitialDisplayItems > value)
        setInitialDisplayItems(value);
    emit maxDisplayItemsChanged();
    // Only the rows at the end of the page change: let views see them inserted or removed, not a new layout.
    if (sourceModel() && visibleCount(available) != before)
        invalidateRowsFilter();
}

int LimitProxy::getDisplayItemsStep() const {
    return mDisplayItemsStep;
}

void LimitProxy::setDisplayItemsStep(int value) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (value <= 0 || value == mDisplayItemsStep)
        return;
    mDisplayItemsStep = value;
    emit displayItemsStepChanged();
}

int LimitProxy::getFilterType() const {
    auto filterProxy = getFilterProxy();
    return filterProxy ? filterProxy->getFilterType() : 0;
}

void LimitProxy::setFilterType(int type) {
    if (auto filterProxy = getFilterProxy())
        filterProxy->setFilterType(type);
}

QString LimitProxy::getFilterText() const {
    auto filterProxy = getFilterProxy();
    return filterProxy ? filterProxy->getFilterText() : QString();
}

void LimitProxy::setFilterText(const QString &text) {
    if (auto filterProxy = getFilterProxy())
        filterProxy->setFilterText(text);
}

void LimitProxy::onAdded() {
    mListChanging = false;
    auto filterProxy = getFilterProxy();
    const int filtered = filterProxy ? filterProxy->rowCount() : 0;
    // Keep the rows already on screen when a new one comes in above them.
    if (mMaxDisplayItems > 0 && filtered >= mMaxDisplayItems)
        setMaxDisplayItems(mMaxDisplayItems + 1);
}

void LimitProxy::onRemoved() {
    mListChanging = false;
    auto filterProxy = getFilterProxy();
    const int filtered = filterProxy ? filterProxy->rowCount() : 0;
    // Fill the page again from the rows behind it.
    if (mMaxDisplayItems > 0 && filtered >= mMaxDisplayItems)
        invalidateRowsFilter();
}

void LimitProxy::onListAboutToChange() {
    mListChanging = true;
}

void LimitProxy::onFilteredRowsChanged() {
    // A new filter moves rows in many groups; the page is fitted once, when it is applied.
    auto filterProxy = getFilterProxy();
    if (!mListChanging && !(filterProxy && filterProxy->isApplyingFilter()))
        fitPage();
}

void LimitProxy::fitPage() {
    if (mMaxDisplayItems < 0 || !sourceModel())
        return;
    const int shown = rowCount();
    // Shown rows keep their source order, so a page of the right size ending at that row is the right page.
    if (shown == visibleCount(sourceCount()) && (shown == 0 || mapToSource(index(shown - 1, 0)).row() == shown - 1))
        return;
    invalidateRowsFilter();
}

SortFilterProxy *LimitProxy::getFilterProxy() const {
    return qobject_cast<SortFilterProxy *>(sourceModel());
}

int LimitProxy::sourceCount() const {
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

int LimitProxy::visibleCount(int sourceRows) const {
    return mMaxDisplayItems < 0 ? sourceRows : std::min(sourceRows, mMaxDisplayItems);
}
