/*
 * Shows a source list sorted and filtered, and reports inserted or removed rows as a changed
 * count. A new filter type or text is stored first, then applied to the rows, and its own change
 * signal goes out last. Setting the value already held does nothing.
 */
#include "SortFilterProxy.hpp"

#include "Proxy.hpp"
#include "Thread.hpp"

SortFilterProxy::SortFilterProxy() : QSortFilterProxyModel(nullptr) {}

SortFilterProxy::SortFilterProxy(QAbstractItemModel *list) : QSortFilterProxyModel(list) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &SortFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SortFilterProxy::countChanged);
    setSourceModel(list);
}

SortFilterProxy::SortFilterProxy(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list) {
    // The qualified call skips virtual dispatch, which would not reach a subclass from a
    // constructor anyway.
    QSortFilterProxyModel::sort(0, order);
}

void SortFilterProxy::setSourceModel(QAbstractItemModel *model) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (auto oldModel = sourceModel())
        disconnect(this, nullptr, oldModel, nullptr);
    QSortFilterProxyModel::setSourceModel(model);
}

void SortFilterProxy::deleteSourceModel() {
    if (auto oldModel = sourceModel()) {
        // Deferred, so the old model is still alive while setSourceModel(nullptr) detaches from
        // it.
        oldModel->deleteLater();
        setSourceModel(nullptr);
    }
}

int SortFilterProxy::getCount() const {
    return rowCount(QModelIndex());
}

int SortFilterProxy::getFilterType() const {
    return mFilterType;
}

void SortFilterProxy::setFilterType(int type) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (type == getFilterType())
        return;
    mFilterType = type;
    applyFilter();
    emit filterTypeChanged(type);
}

QString SortFilterProxy::getFilterText() const {
    return mFilterText;
}

void SortFilterProxy::setFilterText(const QString &text) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (text == mFilterText)
        return;
    mFilterText = text;
    applyFilter();
    emit filterTextChanged();
}

bool SortFilterProxy::isApplyingFilter() const {
    return mApplyingFilter;
}

void SortFilterProxy::applyFilter() {
    mApplyingFilter = true;
    applyFilterChange();
    // Cleared before filterApplied, so directly connected handlers already see the change as
    // finished.
    mApplyingFilter = false;
    emit filterApplied();
}

void SortFilterProxy::applyFilterChange() {
    invalidateRowsFilter();
}

QVariant SortFilterProxy::getAt(int index) const {
    if (!sourceModel())
        return QVariant();
    // The index counts rows of this view: if only source rows 1 and 3 pass, in source order, index
    // 1 reads source row 3.
    return sourceModel()->data(mapToSource(this->index(index, 0)), Qt::DisplayRole);
}

void SortFilterProxy::setSortOrder(Qt::SortOrder order) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    sort(0, order);
}

void SortFilterProxy::remove(int index, int count) {
    // The base class maps these rows back and removes them from the source list itself.
    removeRows(index, count, QModelIndex());
}
