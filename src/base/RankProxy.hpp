#pragma once

#include "FoldedSearch.hpp"
#include "FoldedTexts.hpp"
#include "SortFilterProxy.hpp"

#include <QTimer>

#include <vector>

// A SortFilterProxy for a long list ordered by one text per row (sortKey, compared with sortCaseSensitivity()). The
// texts are read and ranked once, a few rows that the list adds or changes are placed among them, and the proxy keeps
// its own row mapping: a sort, a new filter or its clearing walks the ranked rows once instead of comparing them. Rows
// with equal texts keep the list's order in either sort order; sort(-1) shows the list's order. Subclasses decide what
// passes (filterAcceptsRow) and give the text; lessThan is not used.
//
// A list searched by its filter text calls searchByText() once built and gives each row's text (searchText): the
// texts are read and folded once and kept, a row passes when its text holds the filter text ignoring case (an empty
// text or "*" passes every row), and a filter text that holds the last one tests only the rows the last one kept.
// Its filterAcceptsRow then decides on the rest alone and does not read the filter text. Once the rows are shown, their
// texts are read a slice at a time while the interface is idle, so that the first search finds them ready; a search
// that comes first reads the rest at once.
//
// Qt's own mapping stays unused: invalidate and invalidateRowsFilter below hide the base's, which would neither
// rank nor filter these rows (a connection to &QSortFilterProxyModel::invalidate reaches the base's).
class RankProxy : public SortFilterProxy {
    Q_OBJECT

public:
    RankProxy();
    // The list becomes the parent, as for SortFilterProxy.
    explicit RankProxy(QAbstractItemModel *list);
    RankProxy(QAbstractItemModel *list, Qt::SortOrder order);

    void setSourceModel(QAbstractItemModel *model) override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex buddy(const QModelIndex &index) const override;
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;
    QSize span(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QItemSelection mapSelectionToSource(const QItemSelection &selection) const override;
    QItemSelection mapSelectionFromSource(const QItemSelection &selection) const override;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;

    // The keys are read and ranked again, then the rows filtered.
    void invalidate();
    // The rows are filtered again, in the order they have.
    void invalidateRowsFilter();

protected:
    virtual QString sortKey(int sourceRow) const;
    virtual QString searchText(int sourceRow) const;
    void searchByText();
    void applyFilterChange() override;

private:
    void connectList(QAbstractItemModel *list);
    void mapIfNeeded() const;
    int listRows() const;

    void rankAll() const;
    QString keyOf(int sourceRow) const;
    void placeInOrder(int sourceRow) const;
    void filterAll() const;
    bool accepts(int sourceRow) const;
    const FoldedSearch &currentSearch() const;
    void readSearchTexts() const;
    void readSearchTextsWhileIdle();
    void forgetSearchTexts() const;
    std::vector<int> shownRows() const;

    // Where a row goes among the rows shown, which must be in their order.
    int shownPlaceOf(int sourceRow) const;
    void hideRows(int first, int last);
    void changeOneRow(int sourceRow);
    void changeRows(int first, int last);
    void changeRowsTo(const std::vector<int> &rows);
    void layOut(std::vector<int> rows);
    void indexShownFrom(int proxyRow);
    void rankAndShowAnew();

    void onListRowsInserted(const QModelIndex &parent, int first, int last);
    void onListRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onListRowsRemoved(const QModelIndex &parent, int first, int last);
    void onListDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void onListLayoutAboutToBeChanged();
    void onListLayoutChanged();

    QList<QMetaObject::Connection> mListConnections;
    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    // Built when a row is first asked for; until then the list's changes cost nothing.
    mutable bool mMapped = false;
    mutable std::vector<int> mRanks;    // by list row; equal keys, equal ranks
    mutable std::vector<int> mOrder;    // list rows by rank, then by row
    mutable std::vector<char> mAccepts; // by list row: passes the filter
    mutable std::vector<int> mShown;    // list row of each proxy row
    mutable std::vector<int> mShownAt;  // proxy row of each list row, -1 when filtered out
    bool mSearchesText = false;
    mutable QString mSearchSource;
    mutable FoldedSearch mSearch;
    // What mAccepts was last worked out with, over every row.
    mutable FoldedSearch mFilteredSearch;
    mutable int mFilteredType = 0;
    // By list row, folded, read from the top: the first mSearchTexts.size() rows are read, and kept in step with the
    // list. The rest is read a slice at each idle pass of the event loop, or at once by a search.
    mutable FoldedTexts mSearchTexts;
    mutable QTimer mIdleReading{this};
    // Set when views were told of a change of the list that is under way.
    bool mRemovalTold = false;
    bool mLayoutTold = false;
    // Kept across a layout change of the list.
    QList<QPersistentModelIndex> mLayoutRows;
    QModelIndexList mLayoutIndexes;
};
