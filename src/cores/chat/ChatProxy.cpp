/*
 * Shows a ChatList to a view, newest activity first. Search text travels down to the list as
 * filterChanged and comes back as a new set of rows, which lessThan orders. setSourceModel moves
 * all links from the old list to the new one and asks the latter to load. Callers deal in proxy
 * rows and the list in source rows, so methods that cross over map between them.
 */
#include "ChatProxy.hpp"

#include "ChatCore.hpp"
#include "ChatGui.hpp"
#include "ChatList.hpp"
#include "Thread.hpp"

ChatProxy::ChatProxy(QObject *parent) : SortFilterProxy() {
    setParent(parent);
    // The views read the number of conversations shown.
    connect(this, &QAbstractItemModel::rowsInserted, this, &SortFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SortFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &SortFilterProxy::countChanged);
}

void ChatProxy::componentComplete() {
    if (chatList())
        return;
    mOwnList = ChatList::create();
    setSourceModel(mOwnList.get());
}

ChatProxy::~ChatProxy() {
    mOwnList = nullptr;
}

ChatList *ChatProxy::chatList() const {
    return qobject_cast<ChatList *>(sourceModel());
}

void ChatProxy::setSourceModel(QAbstractItemModel *model) {
    if (auto old = chatList()) {
        disconnect(this, &SortFilterProxy::filterTextChanged, old, nullptr);
        disconnect(old, &ChatList::chatAdded, this, nullptr);
        disconnect(old, &QAbstractItemModel::dataChanged, this, &ChatProxy::invalidate);
    }
    auto list = qobject_cast<ChatList *>(model);
    // The base cuts every link from this proxy to the former source, so the list's links are made after it.
    SortFilterProxy::setSourceModel(list);
    if (list) {
        // The list is the context object, so the link also ends with the list's life.
        connect(this, &SortFilterProxy::filterTextChanged, list,
                [this, list]() { emit list->filterChanged(getFilterText()); });
        connect(list, &ChatList::chatAdded, this, [this](QSharedPointer<ChatCore> chatCore) {
            if (!chatCore)
                return;
            // Sorting again before the announcement lets a listener look up the row where the
            // conversation now stands.
            invalidate();
            emit chatAdded(new ChatGui(chatCore));
        });
        connect(list, &QAbstractItemModel::dataChanged, this, &ChatProxy::invalidate);
        emit list->lUpdate();
    }
    sort(0, Qt::AscendingOrder);
    emit modelChanged();
}

// A later time counts as less, so the ascending sort puts 10:05 above 10:00. Equal times give
// false both ways, as a strict ordering requires.
bool ChatProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    auto list = chatList();
    if (!list)
        return false;
    return list->lastUpdatedTimeAt(left.row()) > list->lastUpdatedTimeAt(right.row());
}

int ChatProxy::findChatIndex(ChatGui *chatGui) const {
    auto list = chatList();
    if (!list)
        return -1;
    const int row = list->findChatIndex(chatGui);
    if (row < 0)
        return -1;
    // A source row that the proxy does not show maps to an invalid index, whose row is also -1.
    return mapFromSource(list->index(row, 0)).row();
}

bool ChatProxy::addChatInList(ChatGui *chatGui) {
    auto list = chatList();
    if (!list || !chatGui)
        return false;
    return list->addChatInList(chatGui->getSharedCore(), true);
}

void ChatProxy::markAllAsRead() {
    Thread::mustBeInMainThread(getClassName());
    auto list = chatList();
    if (!list)
        return;
    for (int row = 0; row < rowCount(); ++row)
        if (auto chat = qSharedPointerObjectCast<ChatCore>(list->getAt(mapToSource(index(row, 0)).row())))
            emit chat->lMarkAsRead();
}
