// The outbox of a conference room: what is sent before the server made the room waits, and goes in order once
// it is Created; a room that cannot be made ends it NotDelivered.
#include "chat/chat_manager.hh"

#include <algorithm>
#include <utility>

#include "call/call_host.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "logging/log.hh"

namespace parlovox::chat {

namespace {

// As far as sending takes a message: what comes after is the peers' doing.
bool sendingOver(ChatMessage::State state) {
    using S = ChatMessage::State;
    return state == S::Delivered || state == S::DeliveredToUser || state == S::Displayed || state == S::NotDelivered ||
           state == S::FileTransferError;
}

} // namespace

bool ChatManager::holdBack(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message) {
    if (!room->conference())
        return false;
    auto &outbox = room->outbox();
    if (std::find(outbox.waiting.begin(), outbox.waiting.end(), message) != outbox.waiting.end())
        return true;
    if (!room->takesMessages()) {
        log(LogLevel::Message, LogDomain, "message of " + room->getIdentifier() + " not sent: the room is closed");
        message->changeState(ChatMessage::State::NotDelivered);
        return true;
    }
    if (room->getState() == ChatRoom::State::Created && outbox.waiting.empty() && !outbox.sending)
        return false;
    outbox.waiting.push_back(message);
    message->changeState(ChatMessage::State::PendingDelivery);
    log(LogLevel::Message, LogDomain, "message of " + room->getIdentifier() + " waits for the room");
    sendNextHeld(room);
    return true;
}

void ChatManager::sendNextHeld(const std::shared_ptr<ChatRoomImpl> &room) {
    auto &outbox = room->outbox();
    if (room->getState() != ChatRoom::State::Created || outbox.sending || outbox.waiting.empty())
        return;
    outbox.sending = outbox.waiting.front();
    outbox.waiting.pop_front();
    // Kept by the outbox until its sending is over, then left to whoever holds it.
    const auto message = outbox.sending;
    send(message);
}

void ChatManager::messageStateChanged(const std::shared_ptr<ChatMessageImpl> &message, ChatMessage::State state) {
    const auto room = message->room();
    if (!room || room->outbox().sending != message || !sendingOver(state))
        return;
    room->outbox().sending.reset();
    // Not now: the message is still telling its listeners.
    std::weak_ptr<ChatManager> weak = weak_from_this();
    std::weak_ptr<ChatRoomImpl> weakRoom = room;
    mHost.postToCore([weak, weakRoom] {
        const auto self = weak.lock();
        if (const auto room = weakRoom.lock(); self && room)
            self->sendNextHeld(room);
    });
}

void ChatManager::dropHeld(const std::shared_ptr<ChatRoomImpl> &room) {
    auto &outbox = room->outbox();
    const auto waiting = std::exchange(outbox.waiting, {});
    if (!waiting.empty())
        log(LogLevel::Message, LogDomain,
            std::to_string(waiting.size()) + " messages of " + room->getIdentifier() +
                " not sent: no room to carry them");
    for (const auto &message : waiting)
        message->changeState(ChatMessage::State::NotDelivered);
}

} // namespace parlovox::chat
