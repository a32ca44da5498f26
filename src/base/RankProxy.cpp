/*
 * Sorts and filters a flat list with a mapping of its own in place of Qt's. The first read builds
 * it: mOrder holds the list's rows by ascending key, mRanks gives equal keys one number, mAccepts
 * holds the filter's verdicts, mShown lists the accepted rows in display order, and mShownAt is
 * its inverse, -1 for a hidden row. The list's signals then update these vectors in place, and
 * views are told of rows coming, going or moving, of a new layout or of a reset. Subclasses supply
 * sortKey, searchText and filterAcceptsRow.
 */
#include "RankProxy.hpp"

#include "Proxy.hpp"
#include "Thread.hpp"

#include <QItemSelection>
#include <QSize>

#include <algorithm>
#include <climits>
#include <numeric>
#include <utility>

namespace {

// Rows changed at once that are placed one by one among the ranked ones; more are ranked anew with the rest.
constexpr int FewRows = 32;
// A change that would tell views of more groups of rows coming or going is told as one new layout: each group costs
// every view and proxy above a pass over its rows.
constexpr int FewGroups = 16;
// Search texts read at each idle pass: a fraction of a frame even for rows that are slow to read.
constexpr int IdleReadRows = 2048;

// A negative row would turn into a huge index, so callers rule out -1 first.
size_t at(int row) {
    return static_cast<size_t>(row);
}

} // namespace

// Keys are folded according to the case sensitivity, so a change of it makes the ranks stale. The
// timer fires once per start, when the event loop has handled what was waiting;
// readSearchTextsWhileIdle starts it again while rows remain.
RankProxy::RankProxy() {
    connect(this, &QSortFilterProxyModel::sortCaseSensitivityChanged, this, &RankProxy::rankAndShowAnew);
    mIdleReading.setSingleShot(true);
    mIdleReading.setInterval(0);
    connect(&mIdleReading, &QTimer::timeout, this, &RankProxy::readSearchTextsWhileIdle);
}

RankProxy::RankProxy(QAbstractItemModel *list) : RankProxy() {
    // As SortFilterProxy's own constructor from a list does, but with this class's source handling.
    setParent(list);
    connect(this, &QAbstractItemModel::rowsInserted, this, &SortFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SortFilterProxy::countChanged);
    setSourceModel(list);
}

// Nothing is mapped yet, so sort only stores the column and the order; a subclass's sortKey is not
// called before its own constructor has run.
RankProxy::RankProxy(QAbstractItemModel *list, Qt::SortOrder order) : RankProxy(list) {
    sort(0, order);
}

// Swaps the list within one reset, so views let go of their indexes along with the old mapping.
// Nothing is mapped here; the next read does it. With a null model the proxy is simply empty, as
// listRows and columnCount then give 0.
void RankProxy::setSourceModel(QAbstractItemModel *model) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    beginResetModel();
    if (auto oldModel = sourceModel()) {
        disconnect(this, nullptr, oldModel, nullptr);
        // Cut by handle, one by one, so that connections made to the old list by others, the base
        // class included, are not touched.
        for (const auto &connection : mListConnections)
            disconnect(connection);
        mListConnections.clear();
    }
    mMapped = false;
    // Before the base's own handlers, which tell views of the list's changes while this mapping would still be the
    // old one.
    if (model)
        connectList(model);
    // Qt's own proxy is not told: its mapping would follow the list beside this one.
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        // After the base's handler, which lets the list go: the rows go with it.
        mListConnections.append(connect(model, &QObject::destroyed, this, [this]() {
            beginResetModel();
            mMapped = false;
            endResetModel();
        }));
    }
    endResetModel();
}

// Inserted, removed and changed rows are followed in place, while moves of rows or columns are
// treated as layout changes, which build the order anew. A reset of the list becomes a reset here.
// Each "about to" signal needs its second half connected too, or a begin call would stay without
// its end. The handles are kept for setSourceModel to cut.
void RankProxy::connectList(QAbstractItemModel *list) {
    const auto aboutToReset = [this]() { beginResetModel(); };
    const auto reset = [this]() {
        mMapped = false;
        endResetModel();
    };
    mListConnections = {
        connect(list, &QAbstractItemModel::rowsInserted, this, &RankProxy::onListRowsInserted),
        connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RankProxy::onListRowsAboutToBeRemoved),
        connect(list, &QAbstractItemModel::rowsRemoved, this, &RankProxy::onListRowsRemoved),
        connect(list, &QAbstractItemModel::dataChanged, this, &RankProxy::onListDataChanged),
        connect(list, &QAbstractItemModel::layoutAboutToBeChanged, this, &RankProxy::onListLayoutAboutToBeChanged),
        connect(list, &QAbstractItemModel::layoutChanged, this, &RankProxy::onListLayoutChanged),
        connect(list, &QAbstractItemModel::rowsAboutToBeMoved, this, &RankProxy::onListLayoutAboutToBeChanged),
        connect(list, &QAbstractItemModel::rowsMoved, this, &RankProxy::onListLayoutChanged),
        connect(list, &QAbstractItemModel::modelAboutToBeReset, this, aboutToReset),
        connect(list, &QAbstractItemModel::modelReset, this, reset),
        // Columns are the list's own, one for one.
        connect(list, &QAbstractItemModel::columnsAboutToBeInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        beginInsertColumns(QModelIndex(), first, last);
                }),
        connect(list, &QAbstractItemModel::columnsInserted, this,
                [this](const QModelIndex &parent) {
                    if (!parent.isValid())
                        endInsertColumns();
                }),
        connect(list, &QAbstractItemModel::columnsAboutToBeRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        beginRemoveColumns(QModelIndex(), first, last);
                }),
        connect(list, &QAbstractItemModel::columnsRemoved, this,
                [this](const QModelIndex &parent) {
                    if (!parent.isValid())
                        endRemoveColumns();
                }),
        connect(list, &QAbstractItemModel::columnsAboutToBeMoved, this, &RankProxy::onListLayoutAboutToBeChanged),
        connect(list, &QAbstractItemModel::columnsMoved, this, &RankProxy::onListLayoutChanged),
    };
}

int RankProxy::listRows() const {
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

// ---- The mapping

void RankProxy::mapIfNeeded() const {
    // Costs one test once the mapping stands. The steps below build on each other: shownRows needs
    // ranks and verdicts, and mShownAt needs mShown.
    if (mMapped)
        return;
    // First, so that a filter reading this proxy meanwhile finds it empty rather than mapping it again.
    mMapped = true;
    mShown.clear();
    mShownAt.clear();
    forgetSearchTexts();
    rankAll();
    filterAll();
    mShown = shownRows();
    // With mShown {2, 0} over three list rows, mShownAt becomes {1, -1, 0}: row 1 is hidden.
    mShownAt.assign(at(listRows()), -1);
    for (size_t row = 0; row < mShown.size(); ++row)
        mShownAt[at(mShown[row])] = static_cast<int>(row);
}

// Orders the row numbers by key, then numbers the distinct keys. Keys "b", "a", "b" give mOrder
// {1, 0, 2} and mRanks {1, 0, 1}. The shared rank is what lets shownRows turn the order around
// without turning the ties.
void RankProxy::rankAll() const {
    const int rows = listRows();
    mOrder.resize(at(rows));
    std::iota(mOrder.begin(), mOrder.end(), 0);
    // Unsorted, each row is its own rank, so comparing ranks gives the list's order.
    if (mSortColumn < 0) {
        mRanks = mOrder;
        return;
    }
    const bool fold = sortCaseSensitivity() == Qt::CaseInsensitive;
    // Each key is read once and kept for the sort, which compares a row many times.
    std::vector<QString> keys;
    keys.reserve(at(rows));
    for (int row = 0; row < rows; ++row)
        keys.push_back(fold ? FoldedSearch::fold(sortKey(row)) : sortKey(row));
    // Folded once, the keys compare as plain texts: a comparison that ignores case folds both at each call.
    const auto compare = [&](int left, int right) {
        return QString::compare(keys[at(left)], keys[at(right)], Qt::CaseSensitive);
    };
    // Ties fall back on the row number because std::sort may swap equal elements, and because
    // changeOneRow and placeInOrder search mOrder by exactly this order.
    std::sort(mOrder.begin(), mOrder.end(), [&](int left, int right) {
        const int order = compare(left, right);
        return order < 0 || (order == 0 && left < right);
    });
    mRanks.assign(at(rows), 0);
    int rank = 0;
    for (size_t index = 0; index < mOrder.size(); ++index) {
        if (index > 0 && compare(mOrder[index - 1], mOrder[index]) != 0)
            ++rank;
        mRanks[at(mOrder[index])] = rank;
    }
}

// Must fold just as rankAll does; otherwise a row placed alone would be compared by another text
// than the one that ordered its neighbours.
QString RankProxy::keyOf(int sourceRow) const {
    return sortCaseSensitivity() == Qt::CaseInsensitive ? FoldedSearch::fold(sortKey(sourceRow)) : sortKey(sourceRow);
}

// Needs a slot for sourceRow in mRanks, but the row itself absent from mOrder. The binary search
// reads the other keys from the list as it goes, about 10 of them among 1000 rows, which pays off
// only while few rows are placed.
void RankProxy::placeInOrder(int sourceRow) const {
    // A row not ranked yet, placed after the rows with lower keys and the rows before it with the same key.
    const QString key = keyOf(sourceRow);
    size_t low = 0;
    size_t high = mOrder.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int other = mOrder[middle];
        const int order = QString::compare(keyOf(other), key, Qt::CaseSensitive);
        if (order < 0 || (order == 0 && other < sourceRow))
            low = middle + 1;
        else
            high = middle;
    }
    const int previous = low > 0 ? mOrder[low - 1] : -1;
    const int next = low < mOrder.size() ? mOrder[low] : -1;
    int rank = 0;
    if (previous >= 0 && keyOf(previous) == key) {
        rank = mRanks[at(previous)];
    } else if (next >= 0 && keyOf(next) == key) {
        rank = mRanks[at(next)];
    } else {
        // Ranks may have gaps but must rise with the keys. Between ranks 0 and 1 there is no room,
        // so the ranks from 1 up grow by one and the new key takes 1; between 0 and 5 it takes 1
        // and nothing shifts. With no row above, INT_MAX stands for unlimited room.
        const int below = previous >= 0 ? mRanks[at(previous)] : -1;
        const int above = next >= 0 ? mRanks[at(next)] : INT_MAX;
        // No free rank between the neighbours: the ranks above make room.
        if (above <= below + 1)
            for (auto &other : mRanks)
                if (other >= above)
                    ++other;
        rank = below + 1;
    }
    mRanks[at(sourceRow)] = rank;
    mOrder.insert(mOrder.begin() + static_cast<std::ptrdiff_t>(low), sourceRow);
}

// Decides on the whole list and notes the search and the filter type the verdicts were made with;
// applyFilterChange compares against these to see whether it may reuse them.
void RankProxy::filterAll() const {
    // In the list's order, where reading the rows is several times cheaper than in the sorted one.
    const int rows = listRows();
    mAccepts.resize(at(rows));
    const FoldedSearch &search = currentSearch();
    mFilteredSearch = search;
    mFilteredType = getFilterType();
    if (!mSearchesText || search.isEmpty()) {
        for (int row = 0; row < rows; ++row)
            mAccepts[at(row)] = filterAcceptsRow(row, QModelIndex());
        return;
    }
    readSearchTexts();
    // The stored text is tested first, so filterAcceptsRow is asked only about rows in which the
    // search was found.
    for (int row = 0; row < rows; ++row)
        mAccepts[at(row)] = search.foundIn(mSearchTexts.at(row)) && filterAcceptsRow(row, QModelIndex());
}

// The verdict on one row, by the same tests as filterAll. A row that idle reading has not reached
// yet has its text read for this test and not stored, because mSearchTexts must stay a run without
// gaps from row 0.
bool RankProxy::accepts(int sourceRow) const {
    if (!mSearchesText)
        return filterAcceptsRow(sourceRow, QModelIndex());
    if (const FoldedSearch &search = currentSearch(); !search.isEmpty()) {
        const bool found = sourceRow < mSearchTexts.size() ? search.foundIn(mSearchTexts.at(sourceRow))
                                                           : search.foundIn(FoldedSearch::fold(searchText(sourceRow)));
        if (!found)
            return false;
    }
    return filterAcceptsRow(sourceRow, QModelIndex());
}

// Builds the search anew only when the filter text differs from the last one seen. A lone "*"
// gives the default search instead of a search for an asterisk. The reference points to a member
// that a later call may overwrite, which is why filterAll keeps a copy.
const FoldedSearch &RankProxy::currentSearch() const {
    if (const QString text = getFilterText(); text != mSearchSource) {
        mSearchSource = text;
        mSearch = text == QLatin1String("*") ? FoldedSearch() : FoldedSearch(text);
    }
    return mSearch;
}

// A search cannot wait for idle passes, so the rest is read at once, from the first row not read
// yet.
void RankProxy::readSearchTexts() const {
    const int rows = listRows();
    if (mSearchTexts.size() == 0)
        mSearchTexts.reserve(rows);
    for (int row = mSearchTexts.size(); row < rows; ++row)
        mSearchTexts.append(searchText(row));
    mIdleReading.stop();
}

// Reads ahead in batches so that the first search finds the texts ready. For 5000 rows three
// passes read 2048, 2048 and 904, with the event loop running in between. If the mapping was
// dropped meanwhile, the pass ends without starting another.
void RankProxy::readSearchTextsWhileIdle() {
    if (!mMapped || !mSearchesText)
        return;
    const int rows = listRows();
    if (mSearchTexts.size() == 0)
        mSearchTexts.reserve(rows);
    for (int row = mSearchTexts.size(), end = std::min(rows, row + IdleReadRows); row < end; ++row)
        mSearchTexts.append(searchText(row));
    if (mSearchTexts.size() < rows)
        mIdleReading.start();
}

// Reading ahead begins again only for a mapped proxy that searches by text; for one that is not
// mapped, nobody has asked for its rows yet.
void RankProxy::forgetSearchTexts() const {
    mSearchTexts.clear();
    if (mMapped && mSearchesText)
        mIdleReading.start();
    else
        mIdleReading.stop();
}

// Computes the rows to show from mOrder, mRanks and mAccepts without changing any of them or
// mShown, so a caller can still compare the old rows with the new ones and tell views first.
std::vector<int> RankProxy::shownRows() const {
    std::vector<int> rows;
    rows.reserve(mOrder.size());
    if (mSortColumn < 0 || mSortOrder == Qt::AscendingOrder) {
        for (const int row : mOrder)
            if (mAccepts[at(row)])
                rows.push_back(row);
        return rows;
    }
    // Descending: the ranks from the top, the rows of one rank still in the list's order.
    for (size_t end = mOrder.size(); end > 0;) {
        // With mOrder {1, 0, 2} and mRanks {1, 0, 1}, the first pass takes the two rows of rank 1
        // and gives 0 and 2, the next gives 1. A plain reversal would give 2, 0, 1 and turn the
        // tie around.
        size_t begin = end - 1;
        const int rank = mRanks[at(mOrder[begin])];
        while (begin > 0 && mRanks[at(mOrder[begin - 1])] == rank)
            --begin;
        for (size_t index = begin; index < end; ++index)
            if (mAccepts[at(mOrder[index])])
                rows.push_back(mOrder[index]);
        end = begin;
    }
    return rows;
}

// Finds by binary search where the row belongs among those shown, in the same order as shownRows.
// mShown must be in order under the present ranks, so a row that is shown and has just been ranked
// anew has to be taken out first.
int RankProxy::shownPlaceOf(int sourceRow) const {
    const bool descending = mSortColumn >= 0 && mSortOrder == Qt::DescendingOrder;
    const auto before = [&](int left, int right) {
        const int leftRank = mRanks[at(left)];
        const int rightRank = mRanks[at(right)];
        if (leftRank != rightRank)
            return descending ? leftRank > rightRank : leftRank < rightRank;
        return left < right;
    };
    return static_cast<int>(std::lower_bound(mShown.begin(), mShown.end(), sourceRow, before) - mShown.begin());
}

// Both ends are proxy rows, the last included. mShown and mShownAt change between the begin and
// the end call, so views still find the old rows at the first signal and the new state at the
// second.
void RankProxy::hideRows(int first, int last) {
    beginRemoveRows(QModelIndex(), first, last);
    for (int row = first; row <= last; ++row)
        mShownAt[at(mShown[at(row)])] = -1;
    mShown.erase(mShown.begin() + first, mShown.begin() + last + 1);
    indexShownFrom(first);
    endRemoveRows();
}

// Rows before proxyRow keep their places, so only the rest is written. Rows that have left mShown
// are not reached here; the caller sets them to -1.
void RankProxy::indexShownFrom(int proxyRow) {
    for (size_t row = at(proxyRow); row < mShown.size(); ++row)
        mShownAt[at(mShown[row])] = static_cast<int>(row);
}

// Brings mShown to rows with as few signals as the change allows. From {4, 5, 6, 7} to {4, 7, 9}
// there are two groups: 5 and 6 leave in one removal, then 9 comes in one insertion at place 2,
// while 4 and 7 keep their persistent indexes. The ranks and verdicts behind rows must be settled
// before the call.
void RankProxy::changeRowsTo(const std::vector<int> &rows) {
    std::vector<char> staying(at(listRows()), 0);
    for (const int row : rows)
        staying[at(row)] = 1;
    int groups = 0;
    for (size_t row = 0; row < mShown.size(); ++row)
        if (!staying[at(mShown[row])] && (row == 0 || staying[at(mShown[row - 1])]))
            ++groups;
    for (size_t row = 0; row < rows.size(); ++row)
        if (mShownAt[at(rows[row])] < 0 && (row == 0 || mShownAt[at(rows[row - 1])] >= 0))
            ++groups;
    if (groups > FewGroups) {
        layOut(rows);
        return;
    }
    // Rows leaving, the last group first so that the rows of the groups before keep their place.
    for (int end = static_cast<int>(mShown.size()); end > 0;) {
        if (staying[at(mShown[at(end - 1)])]) {
            --end;
            continue;
        }
        int begin = end - 1;
        while (begin > 0 && !staying[at(mShown[at(begin - 1)])])
            --begin;
        hideRows(begin, end - 1);
        end = begin;
    }
    // The rows that stay may have changed their order among themselves, as after new keys. They
    // are put in their final order before the insertions, whose places count on it.
    std::vector<int> kept;
    kept.reserve(mShown.size());
    for (const int row : rows)
        if (mShownAt[at(row)] >= 0)
            kept.push_back(row);
    if (kept != mShown)
        layOut(std::move(kept));
    // Rows coming, the first group first: each lands where it ends up.
    for (int begin = 0, count = static_cast<int>(rows.size()); begin < count;) {
        if (mShownAt[at(rows[at(begin)])] >= 0) {
            ++begin;
            continue;
        }
        int end = begin + 1;
        while (end < count && mShownAt[at(rows[at(end)])] < 0)
            ++end;
        // Up to begin, mShown already equals rows, so the position in one is the place in the
        // other.
        beginInsertRows(QModelIndex(), begin, end - 1);
        mShown.insert(mShown.begin() + begin, rows.begin() + begin, rows.begin() + end);
        indexShownFrom(begin);
        endInsertRows();
        begin = end;
    }
}

// Replaces all shown rows in one step and carries persistent indexes along by list row: an index
// follows its row to the new place, and becomes invalid if the row is no longer shown.
void RankProxy::layOut(std::vector<int> rows) {
    const int count = static_cast<int>(mShown.size());
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, whose handlers may still create persistent indexes, and turned into
    // list rows while the old mShown is there to translate them.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> listRowsBefore;
    listRowsBefore.reserve(at(static_cast<int>(before.size())));
    for (const auto &index : before)
        listRowsBefore.push_back(mShown[at(index.row())]);
    for (const int row : mShown)
        mShownAt[at(row)] = -1;
    mShown = std::move(rows);
    indexShownFrom(0);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype index = 0; index < before.size(); ++index) {
        const int row = mShownAt[at(listRowsBefore[at(static_cast<int>(index))])];
        after.append(row < 0 ? QModelIndex() : createIndex(row, before[index].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // A layout change emits neither rowsInserted nor rowsRemoved, on which countChanged otherwise
    // rests, so a new number of rows is announced here.
    if (static_cast<int>(mShown.size()) != count)
        emit countChanged();
}

void RankProxy::rankAndShowAnew() {
    if (!mMapped)
        return;
    // The verdicts in mAccepts are reused; only the order is worked out again.
    rankAll();
    layOut(shownRows());
}

// ---- Whole-list steps

void RankProxy::sort(int column, Qt::SortOrder order) {
    // Before the first mapping the settings are only stored and mapIfNeeded ranks by them later.
    // sortKey knows no column, so a change from one valid column to another needs no new ranks;
    // only turning sorting on or off does. A negative column brings back the list's own order.
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (column == mSortColumn && order == mSortOrder)
        return;
    const bool rankedBefore = mSortColumn >= 0;
    mSortColumn = column;
    mSortOrder = order;
    if (!mMapped)
        return;
    // The ranks do not depend on the order: turning it only walks them the other way.
    if (rankedBefore != (column >= 0))
        rankAll();
    layOut(shownRows());
}

int RankProxy::sortColumn() const {
    return mSortColumn;
}

Qt::SortOrder RankProxy::sortOrder() const {
    return mSortOrder;
}

// For changes that may affect keys, search texts and verdicts alike. The stored texts are dropped
// first, since filterAll would otherwise search the old ones.
void RankProxy::invalidate() {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (!mMapped)
        return;
    forgetSearchTexts();
    rankAll();
    filterAll();
    layOut(shownRows());
}

// Keeps the ranks, unlike invalidate, and goes through changeRowsTo, so that a few rows coming or
// going do not cost views a whole new layout.
void RankProxy::invalidateRowsFilter() {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (!mMapped)
        return;
    forgetSearchTexts();
    filterAll();
    changeRowsTo(shownRows());
}

void RankProxy::applyFilterChange() {
    if (!mMapped)
        return;
    // If the previous search kept 40 of 10000 rows and the new one narrows it, only those 40 are
    // tested again. Another filter type may admit rows refused before, so it takes the full pass.
    const FoldedSearch &search = currentSearch();
    if (mSearchesText && getFilterType() == mFilteredType && search.narrows(mFilteredSearch)) {
        // Typing one more letter: only the rows the last text kept can stay. An empty search narrows only an empty
        // one, which kept the same rows.
        if (!search.isEmpty()) {
            readSearchTexts();
            for (size_t row = 0; row < mAccepts.size(); ++row)
                if (mAccepts[row])
                    mAccepts[row] = search.foundIn(mSearchTexts.at(static_cast<int>(row))) &&
                                    filterAcceptsRow(static_cast<int>(row), {});
        }
        mFilteredSearch = search;
    } else {
        filterAll();
    }
    // A new filter text keeps or drops rows all over a long list: laid out anew in one go.
    layOut(shownRows());
}

// Equal keys keep the list's order, so without an override sorting changes nothing.
QString RankProxy::sortKey(int) const {
    return QString();
}

// Asked for only once searchByText has been called.
QString RankProxy::searchText(int) const {
    return QString();
}

// Does not filter again a mapping that already stands, so it belongs before the first read, as in
// a subclass's constructor.
void RankProxy::searchByText() {
    mSearchesText = true;
}

// ---- The list's changes

void RankProxy::onListRowsInserted(const QModelIndex &parent, int first, int last) {
    // Only top-level rows are shown, so nested ones are ignored. Without a mapping there is
    // nothing to update: the next read takes the new rows in.
    if (parent.isValid() || !mMapped)
        return;
    const int count = last - first + 1;
    // Mapped meanwhile by a handler of the same change: the new rows are already in.
    if (static_cast<int>(mShownAt.size()) != listRows() - count)
        return;
    // The list has already renumbered its rows, so the stored numbers follow before anything is
    // looked up: with two rows inserted at 3, the former row 3 becomes 5.
    for (auto *rows : {&mOrder, &mShown})
        for (auto &row : *rows)
            if (row >= first)
                row += count;
    // The per-row vectors must be as long as the list before placeInOrder and accepts index them.
    // The new rows start without rank, refused and hidden.
    mRanks.insert(mRanks.begin() + first, at(count), -1);
    mAccepts.insert(mAccepts.begin() + first, at(count), 0);
    mShownAt.insert(mShownAt.begin() + first, at(count), -1);
    // Rows read from the top stay so, whether the new rows land among them or right after them.
    if (mSearchesText && first <= mSearchTexts.size()) {
        mSearchTexts.insert(first, count);
        for (int row = first; row <= last; ++row)
            mSearchTexts.set(row, searchText(row));
    }
    // Without sorting, ranking is mere counting and always done for the whole list; with it, up to
    // 32 rows are placed singly.
    const bool few = mSortColumn >= 0 && count <= FewRows;
    if (few) {
        for (int row = first; row <= last; ++row)
            placeInOrder(row);
    } else {
        rankAll();
    }
    for (int row = first; row <= last; ++row)
        mAccepts[at(row)] = accepts(row);
    if (!few) {
        changeRowsTo(shownRows());
        return;
    }
    // Each found where it goes among the rows shown, rather than all of them laid out again.
    for (int row = first; row <= last; ++row) {
        if (!mAccepts[at(row)])
            continue;
        // Looked up row by row, since each insertion may shift the place of the next.
        const int place = shownPlaceOf(row);
        beginInsertRows(QModelIndex(), place, place);
        mShown.insert(mShown.begin() + place, row);
        indexShownFrom(place);
        endInsertRows();
    }
}

// Hides the rows while the list still has them, so views can read them until they are told. The
// per-row vectors keep their length until onListRowsRemoved, because list row numbers stay as they
// are up to then; mRemovalTold tells it that this half has run.
void RankProxy::onListRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last) {
    if (parent.isValid() || !mMapped)
        return;
    mRemovalTold = true;
    std::vector<int> places;
    for (int row = first; row <= last; ++row)
        if (const int place = mShownAt[at(row)]; place >= 0)
            places.push_back(place);
    std::sort(places.begin(), places.end());
    int groups = 0;
    // Neighbours in the list may stand apart here: places {2, 3, 7} form two groups, removed as 7
    // and then 2 to 3.
    for (size_t index = 0; index < places.size(); ++index)
        if (index == 0 || places[index - 1] != places[index] - 1)
            ++groups;
    if (groups > FewGroups) {
        std::vector<int> rows;
        rows.reserve(mShown.size());
        for (const int row : mShown)
            if (row < first || row > last)
                rows.push_back(row);
        layOut(std::move(rows));
        return;
    }
    // The last group first, so that the places of the groups before hold.
    for (int end = static_cast<int>(places.size()); end > 0;) {
        int begin = end - 1;
        while (begin > 0 && places[at(begin - 1)] == places[at(begin)] - 1)
            --begin;
        hideRows(places[at(begin)], places[at(end - 1)]);
        end = begin;
    }
}

void RankProxy::onListRowsRemoved(const QModelIndex &parent, int first, int last) {
    // Cleared before the early returns, so that a later removal cannot take this one's flag for
    // its own.
    const bool told = std::exchange(mRemovalTold, false);
    if (parent.isValid() || !mMapped)
        return;
    // mShownAt has one entry per list row, so its length shows when the mapping was made: with
    // three of ten rows removed, 7 entries mean after the removal and 10 mean before it.
    const int count = last - first + 1;
    if (static_cast<int>(mShownAt.size()) == listRows())
        return; // mapped meanwhile, without the rows
    if (!told) {
        // Mapped meanwhile with the rows, which views have seen: they learn of their going as of a new list.
        beginResetModel();
        mMapped = false;
        endResetModel();
        return;
    }
    mRanks.erase(mRanks.begin() + first, mRanks.begin() + last + 1);
    mAccepts.erase(mAccepts.begin() + first, mAccepts.begin() + last + 1);
    mShownAt.erase(mShownAt.begin() + first, mShownAt.begin() + last + 1);
    if (first < mSearchTexts.size())
        mSearchTexts.erase(first, std::min(last, mSearchTexts.size() - 1));
    // Removed rows go by their old numbers first, and only then do the rows behind them move down:
    // with 3 and 4 removed, row 5 becomes 3. mShown lost them in the first half already. The ranks
    // left may have gaps, which comparisons do not mind.
    std::erase_if(mOrder, [&](int row) { return row >= first && row <= last; });
    for (auto *rows : {&mOrder, &mShown})
        for (auto &row : *rows)
            if (row > last)
                row -= count;
}

// Puts the rows in their new places first and then reports the change there. One range spans all
// of them, so it may cover unchanged rows: list rows 1 and 2 shown at 4 and 9 are reported as 4 to
// 9. If none is shown, nothing is reported.
void RankProxy::onListDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
    if (!mMapped || !topLeft.isValid() || topLeft.parent().isValid())
        return;
    const int first = topLeft.row();
    const int last = bottomRight.row();
    if (first == last) {
        changeOneRow(first);
    } else {
        changeRows(first, last);
    }
    int top = INT_MAX;
    int bottom = -1;
    for (int row = first; row <= last; ++row) {
        if (const int shown = mShownAt[at(row)]; shown >= 0) {
            top = std::min(top, shown);
            bottom = std::max(bottom, shown);
        }
    }
    if (bottom >= 0)
        emit dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()), roles);
}

// Ends in a single removal, insertion or move, or in none when the row stays hidden or keeps its
// place, so that persistent indexes survive a changed key.
void RankProxy::changeOneRow(int row) {
    if (mSortColumn >= 0) {
        // Found by the old rank, which mRanks still holds although the list already gives the new
        // key. It has to leave before placeInOrder, which searches for a place among the other
        // rows.
        mOrder.erase(std::lower_bound(mOrder.begin(), mOrder.end(), row, [this](int left, int right) {
            return mRanks[at(left)] < mRanks[at(right)] || (mRanks[at(left)] == mRanks[at(right)] && left < right);
        }));
        placeInOrder(row);
    }
    if (row < mSearchTexts.size())
        mSearchTexts.set(row, searchText(row));
    mAccepts[at(row)] = accepts(row);
    const int old = mShownAt[at(row)];
    // Its place among the other rows shown, found without it.
    if (old >= 0)
        mShown.erase(mShown.begin() + old);
    const int place = mAccepts[at(row)] ? shownPlaceOf(row) : -1;
    // Put back at once: the begin calls below must find the rows as views still know them.
    if (old >= 0)
        mShown.insert(mShown.begin() + old, row);
    if (old >= 0 && place < 0) {
        hideRows(old, old);
    } else if (old < 0 && place >= 0) {
        beginInsertRows(QModelIndex(), place, place);
        mShown.insert(mShown.begin() + place, row);
        indexShownFrom(place);
        endInsertRows();
    } else if (old >= 0 && place != old) {
        // Qt counts the destination with the row still in place, while place counts without it.
        // Moving row 2 to place 5 therefore needs destination 6; moving row 5 up to place 2 needs
        // 2.
        beginMoveRows(QModelIndex(), old, old, QModelIndex(), place > old ? place + 1 : place);
        mShown.erase(mShown.begin() + old);
        mShown.insert(mShown.begin() + place, row);
        indexShownFrom(std::min(old, place));
        endMoveRows();
    }
}

// Ranks the whole range, then judges it, and tells views only once through changeRowsTo, as each
// step relies on the one before being complete.
void RankProxy::changeRows(int first, int last) {
    if (mSortColumn >= 0) {
        if (last - first + 1 > FewRows) {
            rankAll();
        } else {
            // Taken out first: a row still placed by its old key would mislead the search for the others.
            std::erase_if(mOrder, [&](int row) { return row >= first && row <= last; });
            for (int row = first; row <= last; ++row)
                placeInOrder(row);
        }
    }
    for (int row = first; row <= last; ++row) {
        if (row < mSearchTexts.size())
            mSearchTexts.set(row, searchText(row));
        mAccepts[at(row)] = accepts(row);
    }
    changeRowsTo(shownRows());
}

// First half of a layout change, a row move or a column move. Behind each persistent index of this
// proxy it keeps one of the list, which the list itself carries through the change; the proxy's
// own row numbers could not say afterwards where a row went.
void RankProxy::onListLayoutAboutToBeChanged() {
    if (!mMapped)
        return;
    mLayoutTold = true;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    mLayoutIndexes = persistentIndexList();
    mLayoutRows.clear();
    for (const auto &index : std::as_const(mLayoutIndexes))
        mLayoutRows.append(QPersistentModelIndex(mapToSource(index)));
}

void RankProxy::onListLayoutChanged() {
    // Mapped meanwhile, the rows are already in their new order.
    if (!std::exchange(mLayoutTold, false))
        return;
    const int count = static_cast<int>(mShown.size());
    // The list's rows moved: their ties are in a new order, and the proxy rows follow.
    forgetSearchTexts();
    rankAll();
    filterAll();
    // Not through layOut, which would emit layoutAboutToBeChanged a second time: the first half
    // has already sent it and collected the indexes.
    mShown = shownRows();
    mShownAt.assign(at(listRows()), -1);
    indexShownFrom(0);
    QModelIndexList after;
    after.reserve(mLayoutIndexes.size());
    for (qsizetype index = 0; index < mLayoutIndexes.size(); ++index) {
        const auto &row = mLayoutRows[index];
        // A row that is gone, or that the filter now refuses, leaves its index invalid.
        const int shown = row.isValid() ? mShownAt[at(row.row())] : -1;
        after.append(shown < 0 ? QModelIndex() : createIndex(shown, mLayoutIndexes[index].column()));
    }
    changePersistentIndexList(mLayoutIndexes, after);
    mLayoutIndexes.clear();
    mLayoutRows.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (static_cast<int>(mShown.size()) != count)
        emit countChanged();
}

// ---- The model, read through this proxy's own mapping

QModelIndex RankProxy::index(int row, int column, const QModelIndex &parent) const {
    // The limits that need no mapping come first, so a proxy without a list answers at once. A
    // negative row must be refused before it is cast for the comparison below.
    if (parent.isValid() || row < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    mapIfNeeded();
    if (at(row) >= mShown.size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex RankProxy::parent(const QModelIndex &) const {
    return QModelIndex();
}

QModelIndex RankProxy::sibling(int row, int column, const QModelIndex &) const {
    return index(row, column);
}

int RankProxy::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    mapIfNeeded();
    return static_cast<int>(mShown.size());
}

// Asks the list directly and needs no mapping, so index can call it before mapping.
int RankProxy::columnCount(const QModelIndex &parent) const {
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool RankProxy::hasChildren(const QModelIndex &parent) const {
    return !parent.isValid() && rowCount() > 0;
}

// This and the forwarding overrides below pass over QSortFilterProxyModel, whose own mapping was
// never given a list. QAbstractProxyModel finds the list's cell through mapToSource, and so
// through mShown.
QVariant RankProxy::data(const QModelIndex &index, int role) const {
    return QAbstractProxyModel::data(index, role);
}

bool RankProxy::setData(const QModelIndex &index, const QVariant &value, int role) {
    return QAbstractProxyModel::setData(index, value, role);
}

QVariant RankProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    return QAbstractProxyModel::headerData(section, orientation, role);
}

bool RankProxy::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) {
    return QAbstractProxyModel::setHeaderData(section, orientation, value, role);
}

Qt::ItemFlags RankProxy::flags(const QModelIndex &index) const {
    return QAbstractProxyModel::flags(index);
}

QModelIndex RankProxy::buddy(const QModelIndex &index) const {
    return QAbstractProxyModel::buddy(index);
}

// The version of QAbstractItemModel walks this proxy's own index and data, so it finds shown rows
// only and in display order.
QModelIndexList RankProxy::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                 Qt::MatchFlags flags) const {
    return QAbstractItemModel::match(start, role, value, hits, flags);
}

QSize RankProxy::span(const QModelIndex &index) const {
    return QAbstractProxyModel::span(index);
}

bool RankProxy::canFetchMore(const QModelIndex &parent) const {
    return QAbstractProxyModel::canFetchMore(parent);
}

void RankProxy::fetchMore(const QModelIndex &parent) {
    QAbstractProxyModel::fetchMore(parent);
}

QMimeData *RankProxy::mimeData(const QModelIndexList &indexes) const {
    return QAbstractProxyModel::mimeData(indexes);
}

bool RankProxy::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                             const QModelIndex &parent) {
    return QAbstractProxyModel::dropMimeData(data, action, row, column, parent);
}

// The default of QAbstractItemModel refuses with false, as it does for insertColumns and
// removeColumns: rows and columns are added in the list, not through this proxy.
bool RankProxy::insertRows(int row, int count, const QModelIndex &parent) {
    return QAbstractItemModel::insertRows(row, count, parent);
}

bool RankProxy::insertColumns(int column, int count, const QModelIndex &parent) {
    return QAbstractItemModel::insertColumns(column, count, parent);
}

// Removes the list's rows behind a range of proxy rows. If rows 9, 2 and 3 stand behind it, the
// list is asked to remove 9 and then 2 to 3. A range that runs past the end is refused whole.
bool RankProxy::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount() || !sourceModel())
        return false;
    // A copy, because the list's signals shrink mShown while the loop below is running.
    std::vector<int> rows(mShown.begin() + row, mShown.begin() + row + count);
    std::sort(rows.begin(), rows.end());
    // The list's rows behind them, from the last so that the rows of the groups before keep their place.
    bool removed = true;
    for (int end = count; end > 0;) {
        int begin = end - 1;
        while (begin > 0 && rows[at(begin - 1)] == rows[at(begin)] - 1)
            --begin;
        // The call stands before the "&&", so one refused group does not keep the others from
        // being removed, yet still makes the result false.
        removed = sourceModel()->removeRows(rows[at(begin)], end - begin) && removed;
        end = begin;
    }
    return removed;
}

bool RankProxy::removeColumns(int column, int count, const QModelIndex &parent) {
    return QAbstractItemModel::removeColumns(column, count, parent);
}

QModelIndex RankProxy::mapToSource(const QModelIndex &proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this || !sourceModel())
        return QModelIndex();
    mapIfNeeded();
    // An index kept from before some rows left may lie past the end.
    if (at(proxyIndex.row()) >= mShown.size())
        return QModelIndex();
    return sourceModel()->index(mShown[at(proxyIndex.row())], proxyIndex.column());
}

// A hidden row gives an invalid index, and so does a row the mapping does not reach yet, as while
// the list is still telling others of an insertion.
QModelIndex RankProxy::mapFromSource(const QModelIndex &sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel() || sourceIndex.parent().isValid())
        return QModelIndex();
    mapIfNeeded();
    if (at(sourceIndex.row()) >= mShownAt.size())
        return QModelIndex();
    const int row = mShownAt[at(sourceIndex.row())];
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

// Works cell by cell through mapToSource, since rows adjacent here need not be adjacent in the
// list.
QItemSelection RankProxy::mapSelectionToSource(const QItemSelection &selection) const {
    return QAbstractProxyModel::mapSelectionToSource(selection);
}

QItemSelection RankProxy::mapSelectionFromSource(const QItemSelection &selection) const {
    return QAbstractProxyModel::mapSelectionFromSource(selection);
}
