/*
 * Holds the rows in one QList and brackets each change to it with the begin and end calls of Qt's
 * model contract, so that attached views and proxies stay in step. The methods that change rows
 * check for the main thread first, turn down input they cannot apply, and only then announce the
 * change. A subclass that touches the list itself must keep the same bracket.
 */
#pragma once

#include "Proxy.hpp"
#include "Thread.hpp"

#include <QList>
#include <QVariant>
#include <type_traits>

// A list model over a QList of T, shown to QML as "$modelData".
template <typename T> class AbstractListProxy : public Proxy {
public:
    explicit AbstractListProxy(QObject *parent = nullptr) : Proxy(parent) {}

    // The derived part is already gone here, so a view that calls back during the reset reaches
    // this class's rowCount and data, not an override.
    ~AbstractListProxy() override {
        // Attached views and proxies must let go of the rows before the model goes.
        beginResetModel();
        mList.clear();
        endResetModel();
    }

    using Proxy::remove;

    // A flat list: a row has no children.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(mList.size());
    }

    // Sorting proxies ask for an index at each comparison: checked here without the base's virtual calls.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override {
        if (row < 0 || row >= mList.size() || column != 0 || parent.isValid())
            return QModelIndex();
        return createIndex(row, column);
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override {
        if (!hasElement(index, role))
            return QVariant();
        if constexpr (std::is_same_v<T, QVariant>)
            return mList.at(index.row());
        else
            return QVariant::fromValue(mList.at(index.row()));
    }

    QHash<int, QByteArray> roleNames() const override { return {{Qt::DisplayRole, "$modelData"}}; }

    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override {
        Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
        // The sum is the last row to go. With 5 rows, row 3 and count 2 give 4 and pass; count 3
        // gives 5 and is refused whole, with no row removed.
        if (row < 0 || count < 1 || parent.isValid() || row + count - 1 >= mList.size())
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        mList.remove(row, count);
        endRemoveRows();
        return true;
    }

    void clearData() override {
        Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
        beginResetModel();
        mList.clear();
        endResetModel();
    }

    // An index out of range gives a value-initialised T, which is null for a pointer type.
    virtual T getAt(int index) const {
        if (index < 0 || index >= mList.size())
            return T();
        return mList.at(index);
    }

    virtual void add(const QList<T> &items) {
        Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
        if (items.isEmpty())
            return;
        const int first = static_cast<int>(mList.size());
        // Qt takes the first and last new row, both inclusive: two items added to three rows are
        // announced as 3 to 4. An empty list would put the last row before the first, hence the
        // early return.
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(items.size()) - 1);
        mList.append(items);
        endInsertRows();
    }

    virtual void add(const T &item) {
        Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
        const int row = static_cast<int>(mList.size());
        beginInsertRows(QModelIndex(), row, row);
        mList.append(item);
        endInsertRows();
    }

    virtual void prepend(const QList<T> &items) {
        Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
        if (items.isEmpty())
            return;
        beginInsertRows(QModelIndex(), 0, static_cast<int>(items.size()) - 1);
        // The new items keep their own order: a, b put before c gives a, b, c.
        mList = items + mList;
        endInsertRows();
    }

    virtual void prepend(const T &item) {
        Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
        beginInsertRows(QModelIndex(), 0, 0);
        mList.prepend(item);
        endInsertRows();
    }

    virtual bool remove(int index, const QModelIndex &parent = QModelIndex()) { return removeRows(index, 1, parent); }

    virtual void resetData(const QList<T> &items) {
        Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
        beginResetModel();
        mList = items;
        endResetModel();
    }

protected:
    bool hasElement(const QModelIndex &index, int role) const {
        // An index kept from before a removal can still be valid, so its row is checked against
        // the present size.
        return index.isValid() && index.row() < mList.size() && role == Qt::DisplayRole;
    }

    QList<T> mList;
};
