#pragma once

#include "SortFilterProxy.hpp"

// Rows containing the filter text in any case; filter type 1 keeps the even numbers only. Sorted by text.
class NameFilter : public SortFilterProxy {
public:
    using SortFilterProxy::SortFilterProxy;
    mutable int calls = 0;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override {
        ++calls;
        const auto name = sourceModel()->index(sourceRow, 0, sourceParent).data().toString();
        if (getFilterType() == 1 && name.section(' ', -1).toInt() % 2)
            return false;
        return name.contains(getFilterText(), Qt::CaseInsensitive);
    }
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
        return left.data().toString() < right.data().toString();
    }
};

// NameFilter's rows, ordered by a key ignoring case (unless told otherwise): the whole text or its first word.
class KeyedNameFilter : public NameFilter {
public:
    enum class Key { Text, FirstWord };
    KeyedNameFilter(QAbstractItemModel *list, Qt::SortOrder order, Key key = Key::Text,
                    Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive)
        : NameFilter(list), mKey(key) {
        setSortCaseSensitivity(sensitivity);
        setSortByKey(true);
        sort(0, order);
    }
    mutable int keyReads = 0;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
        return SortFilterProxy::lessThan(left, right);
    }
    QString sortKey(int sourceRow) const override {
        ++keyReads;
        const auto text = sourceModel()->index(sourceRow, 0).data().toString();
        return mKey == Key::FirstWord ? text.section(' ', 0, 0) : text;
    }

private:
    Key mKey;
};
