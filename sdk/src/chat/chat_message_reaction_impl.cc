/*
 * Sends a reaction by going from its message to the room and on to the manager; when one of them
 * is gone, nothing is sent and the caller is not told.
 */
#include "chat/chat_message_reaction_impl.hh"

#include "chat/chat_manager.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"

namespace parlovox {

ChatMessageReaction::~ChatMessageReaction() = default;

namespace chat {

void ChatMessageReactionImpl::send() {
    const auto message = mMessage.lock();
    const auto room = message ? message->room() : nullptr;
    if (const auto manager = room ? room->manager() : nullptr)
        manager->sendReaction(message, mBody);
}

} // namespace chat
} // namespace parlovox
