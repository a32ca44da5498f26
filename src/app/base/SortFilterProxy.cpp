#include "SortFilterProxy.hpp"

#include "Proxy.hpp"
#include "Thread.hpp"

#include <algorithm>
#include <numeric>

namespace {

// Each character folded as a comparison that ignores case folds it, one for one; the text's own folding may turn
// one character into several.
QString foldCase(QString text) {
    auto *at = text.data();
    const auto *end = at + text.size();
    for (; at < end; ++at) {
        if (at->isHighSurrogate() && at + 1 < end && at[1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(at[0], at[1]));
            at[0] = QChar::highSurrogate(folded);
            at[1] = QChar::lowSurrogate(folded);
            ++at;
        } else {
            *at = at->toCaseFolded();
        }
    }
    return text;
}

} // namespace

SortFilterProxy::SortFilterProxy() : QSortFilterProxyModel(nullptr) {}

SortFilterProxy::SortFilterProxy(QAbstractItemModel *list) : QSortFilterProxyModel(list) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &SortFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SortFilterProxy::countChanged);
    setSourceModel(list);
}

SortFilterProxy::SortFilterProxy(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list) {
    QSortFilterProxyModel::sort(0, order);
}

void SortFilterProxy::setSourceModel(QAbstractItemModel *model) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (auto oldModel = sourceModel()) {
        disconnect(this, nullptr, oldModel, nullptr);
        for (const auto &connection : mListConnections)
            disconnect(connection);
        mListConnections.clear();
    }
    forgetRanks();
    // Any change of the rows or their texts makes the ranks stale; until the next whole-list step, the few rows that
    // come or change meanwhile are compared by their keys. Connected first, so the ranks are forgotten before the
    // base re-sorts the changed rows.
    if (model) {
        const auto forget = [this]() { forgetRanks(); };
        mListConnections = {
            connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget),
            connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, forget),
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget),
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget),
            connect(model, &QAbstractItemModel::dataChanged, this, forget),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void SortFilterProxy::deleteSourceModel() {
    if (auto oldModel = sourceModel()) {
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
    mApplyingFilter = false;
    emit filterApplied();
}

void SortFilterProxy::applyFilterChange() {
    if (!mSortByKey) {
        invalidateRowsFilter();
        return;
    }
    // Laid out anew in one go: the rows are then filtered in the list's order, where reading them is several times
    // cheaper than in the sorted one, and the rows kept sorted again, by their ranks if there are many.
    invalidate();
}

void SortFilterProxy::sort(int column, Qt::SortOrder order) {
    rankKeys();
    QSortFilterProxyModel::sort(column, order);
}

void SortFilterProxy::setSortByKey(bool byKey) {
    mSortByKey = byKey;
    forgetRanks();
    connect(this, &QSortFilterProxyModel::sortCaseSensitivityChanged, this, &SortFilterProxy::rankAnew,
            Qt::UniqueConnection);
}

void SortFilterProxy::rankAnew() {
    // The ranks fold the keys as the old sensitivity asked, and the base has already re-sorted by them.
    forgetRanks();
    invalidate();
}

QString SortFilterProxy::sortKey(int) const {
    return QString();
}

bool SortFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    // Called a million times by a whole-list step: the ranked path reads nothing else.
    if (mRanked)
        return mRanks[static_cast<size_t>(left.row())] < mRanks[static_cast<size_t>(right.row())];
    if (!mSortByKey)
        return QSortFilterProxyModel::lessThan(left, right);
    // Reading the keys of a few rows costs less than ranking them all, but a step that compares many rows is
    // cheaper once they are ranked.
    if (!sourceModel() || ++mKeyComparisons <= sourceModel()->rowCount() / 4)
        return QString::compare(sortKey(left.row()), sortKey(right.row()), sortCaseSensitivity()) < 0;
    forgetRanks();
    rankKeys();
    return mRanks[static_cast<size_t>(left.row())] < mRanks[static_cast<size_t>(right.row())];
}

void SortFilterProxy::rankKeys() const {
    if (!mSortByKey || mRanked || !sourceModel())
        return;
    const int rows = sourceModel()->rowCount();
    const auto sensitivity = sortCaseSensitivity();
    std::vector<QString> keys;
    keys.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        keys.push_back(sensitivity == Qt::CaseInsensitive ? foldCase(sortKey(row)) : sortKey(row));
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    // Folded once, the keys compare as plain texts: a comparison that ignores case folds both at each call.
    const auto less = [&](int left, int right) {
        return QString::compare(keys[static_cast<size_t>(left)], keys[static_cast<size_t>(right)], Qt::CaseSensitive) <
               0;
    };
    std::sort(order.begin(), order.end(), less);
    mRanks.assign(static_cast<size_t>(rows), 0);
    int rank = 0;
    for (size_t at = 0; at < order.size(); ++at) {
        if (at > 0 && less(order[at - 1], order[at]))
            ++rank;
        mRanks[static_cast<size_t>(order[at])] = rank;
    }
    mRanked = true;
}

void SortFilterProxy::forgetRanks() const {
    mRanked = false;
    mKeyComparisons = 0;
}

QVariant SortFilterProxy::getAt(int index) const {
    if (!sourceModel())
        return QVariant();
    return sourceModel()->data(mapToSource(this->index(index, 0)), Qt::DisplayRole);
}

void SortFilterProxy::setSortOrder(Qt::SortOrder order) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    sort(0, order);
}

void SortFilterProxy::remove(int index, int count) {
    QSortFilterProxyModel::removeRows(index, count, QModelIndex());
}
