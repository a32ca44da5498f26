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
