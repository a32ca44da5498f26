#include "chat/chat_room_impl.hh"

#include <parlovox/address.hh>

#include "chat/chat_manager.hh"
#include "chat/chat_message_impl.hh"

namespace parlovox {

ChatRoom::~ChatRoom() = default;

namespace chat {

ChatRoomImpl::ChatRoomImpl(std::weak_ptr<ChatManager> manager, RoomRow row, std::shared_ptr<const Address> local,
                           std::shared_ptr<const Address> peer)
    : mManager(std::move(manager)), mRow(std::move(row)), mLocal(std::move(local)), mPeer(std::move(peer)) {}

std::shared_ptr<Account> ChatRoomImpl::getAccount() const {
    const auto manager = mManager.lock();
    return manager ? manager->accountOf(mLocal) : nullptr;
}

std::shared_ptr<ChatMessage> ChatRoomImpl::createEmptyMessage() {
    if (mState != State::Created || !mManager.lock())
        return nullptr;
    MessageRow row;
    row.room = mRow.id;
    row.outgoing = true;
    row.state = static_cast<int>(ChatMessage::State::Idle);
    row.read = true;
    auto message = std::make_shared<ChatMessageImpl>(weak_from_this(), std::move(row));
    message->setAddresses(mLocal, mPeer);
    return message;
}

std::shared_ptr<ChatMessage> ChatRoomImpl::createMessageFromUtf8(const std::string &text) {
    auto message = createEmptyMessage();
    if (message)
        message->addUtf8TextContent(text);
    return message;
}

std::shared_ptr<ChatMessageImpl> ChatRoomImpl::messageOf(MessageRow row) {
    if (const auto found = mMessages.find(row.id); found != mMessages.end())
        if (auto live = found->second.lock())
            return live;
    const std::int64_t id = row.id;
    auto message = std::make_shared<ChatMessageImpl>(weak_from_this(), std::move(row));
    mMessages[id] = message;
    return message;
}

void ChatRoomImpl::adopt(const std::shared_ptr<ChatMessageImpl> &message) {
    std::erase_if(mMessages, [](const auto &entry) { return entry.second.expired(); });
    mMessages[message->row().id] = message;
}

std::list<std::shared_ptr<EventLog>> ChatRoomImpl::getHistory(int count, unsigned filters) {
    std::list<std::shared_ptr<EventLog>> events;
    const auto manager = mManager.lock();
    // Only messages are kept so far; a filter without them has nothing to show.
    const bool messages = filters == 0 || (filters & static_cast<unsigned>(HistoryFilter::ChatMessage)) != 0;
    if (!manager || !messages)
        return events;
    for (auto &row : manager->store().newestMessages(mRow.id, count))
        events.push_back(messageOf(std::move(row))->event());
    return events;
}

int ChatRoomImpl::getHistoryEventsSize() const {
    const auto manager = mManager.lock();
    return manager ? manager->store().messageCount(mRow.id) : 0;
}

std::shared_ptr<ChatMessage> ChatRoomImpl::getLastMessageInHistory() const {
    const auto manager = mManager.lock();
    if (!manager)
        return nullptr;
    auto rows = manager->store().newestMessages(mRow.id, 1);
    if (rows.empty())
        return nullptr;
    return const_cast<ChatRoomImpl *>(this)->messageOf(std::move(rows.front()));
}

int ChatRoomImpl::getUnreadMessagesCount() const {
    const auto manager = mManager.lock();
    return manager ? manager->store().unreadCount(mRow.id) : 0;
}

void ChatRoomImpl::markAsRead() {
    const auto manager = mManager.lock();
    if (!manager)
        return;
    manager->store().markRoomRead(mRow.id);
    for (auto &[id, weak] : mMessages)
        if (auto message = weak.lock(); message && !message->isOutgoing())
            message->row().read = true;
}

void ChatRoomImpl::touch(time_t when) {
    if (when <= mRow.lastUpdateTime)
        return;
    mRow.lastUpdateTime = when;
    if (const auto manager = mManager.lock())
        manager->store().setLastUpdateTime(mRow.id, when);
}

void ChatRoomImpl::setState(State state) {
    if (mState == state)
        return;
    mState = state;
    auto self = shared_from_this();
    std::shared_ptr<ChatRoom> handle = self;
    mListeners.notify([&](ChatRoomListener &listener) { listener.onStateChanged(handle, state); });
}

} // namespace chat
} // namespace parlovox
