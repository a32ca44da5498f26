/*
 * Passes the chat chosen in QML to a ParticipantInfoList and presents its rows unfiltered through
 * a sort filter. The list does the following of changes; this class only swaps the chat and
 * announces it.
 */
#include "ParticipantInfoProxy.hpp"

#include "ParticipantInfoList.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"

#include <QDebug>

ParticipantInfoProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : SortFilterProxy(list, order) {}

bool ParticipantInfoProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

// The conversation's own order.
bool ParticipantInfoProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    return left.row() < right.row();
}

ParticipantInfoProxy::ParticipantInfoProxy(QObject *parent) : LimitProxy(parent) {
    mList = ParticipantInfoList::create();
    setFilterProxy(new SortFilterList(mList.get(), Qt::AscendingOrder));
}

ParticipantInfoProxy::~ParticipantInfoProxy() {
    // The filter goes before the list it reads from.
    setFilterProxy(nullptr);
    mList.reset();
}

ChatGui *ParticipantInfoProxy::getChat() const {
    return mChat;
}

void ParticipantInfoProxy::setChat(ChatGui *chat) {
    ChatCore *core = chat ? chat->getCore() : nullptr;
    qDebug() << "[ParticipantInfoProxy] set current chat " << static_cast<QObject *>(chat)
             << (core ? core->getTitle() : QStringLiteral("NULL"));
    // Handles are compared, not cores: another handle on the same chat still reaches the list,
    // which then refills.
    if (chat == mChat)
        return;
    mChat = chat;
    // The list receives shared ownership of the core, so the conversation outlives its QML handle
    // while it is shown here. The signal follows the swap, so listeners find the new chat in
    // place.
    mList->setChatCore(chat ? chat->getSharedCore() : nullptr);
    emit chatChanged();
}
