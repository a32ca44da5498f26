/*
 * Holds domain objects by shared pointer while callers name them by bare pointer. Lookup and
 * removal compare addresses row by row and stop at the first match; both pointer forms of remove
 * end in the removal by row.
 */
#include "ListProxy.hpp"

#include <QDebug>

ListProxy::ListProxy(QObject *parent) : AbstractListProxy<QSharedPointer<QObject>>(parent) {}

QVariant ListProxy::data(const QModelIndex &index, int role) const {
    if (!hasElement(index, role))
        return QVariant();
    // The bare pointer carries no ownership: the object lives on only while this list or another
    // holder keeps its shared pointer.
    return QVariant::fromValue(mList.at(index.row()).get());
}

bool ListProxy::remove(QObject *itemToRemove) {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    if (!itemToRemove)
        return false;
    const char *className = itemToRemove->metaObject()->className();
    qInfo().noquote().nospace() << "Removing " << className << " : " << itemToRemove;
    int row = 0;
    for (; row < mList.size(); ++row) {
        if (mList.at(row).get() == itemToRemove) {
            if (remove(row))
                return true;
            break;
        }
    }
    // An index equal to Count means no row matched; a lower one means the row was found but its
    // removal returned false.
    qWarning().noquote().nospace() << "Item not found. Unable to remove " << className << " : " << itemToRemove
                                   << ", Count=" << mList.size() << ", index=" << row;
    return false;
}

void ListProxy::resetData() {
    Thread::mustBeInMainThread(modelContext(this, Q_FUNC_INFO));
    beginResetModel();
    mList.clear();
    endResetModel();
}

bool ListProxy::remove(QSharedPointer<QObject> item) {
    return remove(item.get());
}

QSharedPointer<QObject> ListProxy::get(QObject *item, int *index) const {
    for (int row = 0; row < mList.size(); ++row) {
        if (mList.at(row).get() == item) {
            if (index)
                *index = row;
            return mList.at(row);
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}
