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
class KeyedNameFilter : public NameFilterOf<RankProxy> {
public:
    enum class Key { Text, FirstWord };
    KeyedNameFilter(QAbstractItemModel *list, Qt::SortOrder order, Key key = Key::Text,
                    Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive)
        : NameFilterOf<RankProxy>(list), mKey(key) {
        setSortCaseSensitivity(sensitivity);
        sort(0, order);
    }
    mutable int keyReads = 0;

protected:
    QString sortKey(int sourceRow) const override {
        ++keyReads;
        const auto text = sourceModel()->index(sourceRow, 0).data().toString();
        return mKey == Key::FirstWord ? text.section(' ', 0, 0) : text;
    }

private:
    Key mKey;
};
