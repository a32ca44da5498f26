/*
 * Filters the reactions of one message by a text. Writing the reactions resets the inner list,
 * whose modelReset is passed on as reactionsChanged; writing a different filter invalidates the
 * proxy, so that the rows are tested again.
 */
#include "EmojiProxy.hpp"

EmojiProxy::EmojiProxy(QObject *parent) : LimitProxy(parent), mList(EmojiList::create()) {
    // The list itself is the source: the text test below replaces the paging of the base.
    QSortFilterProxyModel::setSourceModel(mList.get());
    connect(mList.get(), &QAbstractItemModel::modelReset, this, &EmojiProxy::reactionsChanged);
    connect(this, &EmojiProxy::filterChanged, this, &EmojiProxy::invalidate);
}

QList<Reaction> EmojiProxy::getReactions() const {
    return mList->getReactions();
}

void EmojiProxy::setReactions(const QList<Reaction> &reactions) {
    mList->setReactions(reactions);
}

QString EmojiProxy::getFilter() const {
    return mFilter;
}

void EmojiProxy::setFilter(const QString &filter) {
    if (filter == mFilter)
        return;
    mFilter = filter;
    emit filterChanged();
}

bool EmojiProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    // An empty filter is contained in every text, so it keeps all rows.
    return mList->getAt(sourceRow).body.contains(mFilter, Qt::CaseSensitive);
}
