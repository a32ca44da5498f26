// Reactions to messages: the own ones sent, the peers' taken, both kept and told.
#include "chat/chat_manager.hh"

#include <parlovox/address.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/core.hh>

#include "call/call_host.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_message_reaction_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/message_types.hh"
#include "chat/utf8_text.hh"
#include "logging/log.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

namespace {

// Room for one emoji, the longest sequences included; anything longer is no reaction.
constexpr std::size_t LongestReaction = 64;

} // namespace

void ChatManager::takeReaction(const Incoming &incoming, const CpimMessage &cpim) {
    // Only the room's peer reacts here: from anyone else the message is not found.
    const auto room = incoming.room ? incoming.room : find(bareAddress(incoming.local), bareAddress(incoming.from));
    const auto message = room ? room->messageWithId(cleanUtf8(cpim.reactionTo)) : nullptr;
    if (!message || cpim.content.size() > LongestReaction) {
        log(LogLevel::Message, LogDomain, "reaction ignored");
        return;
    }
    applyReaction(room, message, incoming.room ? bareAddress(incoming.from) : room->getPeerAddress(),
                  cleanUtf8(cpim.content));
}

bool ChatManager::applyReaction(const std::shared_ptr<ChatRoomImpl> &room,
                                const std::shared_ptr<ChatMessageImpl> &message,
                                const std::shared_ptr<const Address> &from, const std::string &body) {
    const auto id = message->row().id;
    const std::string key = from->asStringUriOnly();
    std::shared_ptr<ChatMessage> handle = message;
    std::shared_ptr<ChatRoom> roomHandle = room;
    auto core = mHost.coreHandle();
    if (body.empty()) {
        if (!mStore.removeReaction(id, key))
            return false;
        message->notify([&](ChatMessageListener &listener) { listener.onReactionRemoved(handle, from); });
        mHost.notifyCoreListeners(
            [&](CoreListener &listener) { listener.onReactionRemoved(core, roomHandle, handle, from); });
        return true;
    }
    if (!mStore.setReaction(id, key, body))
        return false;
    const std::shared_ptr<const ChatMessageReaction> reaction =
        std::make_shared<ChatMessageReactionImpl>(message, body, from);
    message->notify([&](ChatMessageListener &listener) { listener.onNewMessageReaction(handle, reaction); });
    room->notify([&](ChatRoomListener &listener) { listener.onNewMessageReaction(roomHandle, handle, reaction); });
    mHost.notifyCoreListeners(
        [&](CoreListener &listener) { listener.onNewMessageReaction(core, roomHandle, handle, reaction); });
    return true;
}

void ChatManager::sendReaction(const std::shared_ptr<ChatMessageImpl> &message, const std::string &body) {
    const auto room = message->room();
    if (!room || message->row().id == 0 || body.size() > LongestReaction)
        return;
    // Kept here alone, it would show a reaction the peer never sees.
    if (!usesCpim(room)) {
        log(LogLevel::Message, LogDomain, "no reaction in " + room->getIdentifier() + ": its messages are plain");
        return;
    }
    if (!applyReaction(room, message, room->getLocalAddress(), body))
        return;
    CpimMessage cpim;
    cpim.from = room->getLocalAddress()->asStringUriOnly();
    cpim.to = room->getPeerAddress()->asStringUriOnly();
    cpim.dateTime = utcNow();
    cpim.messageId = sip::makeCnonce();
    cpim.reactionTo = message->getMessageId();
    cpim.contentType = std::string(ReactionType) + ";charset=UTF-8";
    cpim.content = body;
    auto request = requestTo(room);
    request.contentType = CpimType;
    sendEnveloped(room, std::move(request), std::move(cpim), [](bool success) {
        if (!success)
            log(LogLevel::Message, LogDomain, "a reaction did not get through");
    });
}

} // namespace parlovox::chat
