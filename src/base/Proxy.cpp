/*
 * Turns inserted rows, removed rows and resets into countChanged; the default remove refuses with
 * false and clearData does nothing until overridden.
 */
#include "Proxy.hpp"

Proxy::Proxy(QObject *parent) : QAbstractListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &Proxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &Proxy::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &Proxy::countChanged);
}

int Proxy::getCount() const {
    return rowCount(QModelIndex());
}

bool Proxy::remove(QObject *) {
    return false;
}

void Proxy::clearData() {}
