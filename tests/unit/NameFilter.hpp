#pragma once

#include "RankProxy.hpp"
#include "SortFilterProxy.hpp"

// How often a filter has run.
struct FilterCalls {
    mutable int calls = 0;
};

// Rows containing the filter text in any case; filter type 1 keeps the even numbers only.
template <class Base> class NameFilterOf : public Base, public FilterCalls {
public:
    using Base::Base;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override {
        ++calls;
        const auto name = this->sourceModel()->index(sourceRow, 0, sourceParent).data().toString();
        if (this->getFilterType() == 1 && name.section(' ', -1).toInt() % 2)
            return false;
        return name.contains(this->getFilterText(), Qt::CaseInsensitive);
    }
};

// Sorted by text, through Qt's own comparisons.
class NameFilter : public NameFilterOf<SortFilterProxy> {
public:
    using NameFilterOf<SortFilterProxy>::NameFilterOf;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
        return left.data().toString() < right.data().toString();
    }
};

// The same rows, ordered by a ranked key ignoring case (unless told otherwise): the whole text or its first word.
// Searched by its own filter, or by the base's search in each row's text.
class KeyedNameFilter : public NameFilterOf<RankProxy> {
public:
    enum class Key { Text, FirstWord };
    enum class Search { Itself, ByBase };
    KeyedNameFilter(QAbstractItemModel *list, Qt::SortOrder order, Key key = Key::Text,
                    Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive, Search search = Search::Itself)
        : NameFilterOf<RankProxy>(list), mKey(key), mSearch(search) {
        if (search == Search::ByBase)
            searchByText();
        setSortCaseSensitivity(sensitivity);
        sort(0, order);
    }
    mutable int keyReads = 0;
    mutable int textReads = 0;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override {
        if (mSearch == Search::Itself)
            return NameFilterOf<RankProxy>::filterAcceptsRow(sourceRow, sourceParent);
        ++calls;
        const auto name = sourceModel()->index(sourceRow, 0).data().toString();
        return getFilterType() != 1 || name.section(' ', -1).toInt() % 2 == 0;
    }
    QString searchText(int sourceRow) const override {
        ++textReads;
        return sourceModel()->index(sourceRow, 0).data().toString();
    }
    QString sortKey(int sourceRow) const override {
        ++keyReads;
        const auto text = sourceModel()->index(sourceRow, 0).data().toString();
        return mKey == Key::FirstWord ? text.section(' ', 0, 0) : text;
    }

private:
    Key mKey;
    Search mSearch;
};
