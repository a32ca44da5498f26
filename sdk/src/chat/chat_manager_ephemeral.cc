// Ephemeral messages: the setting of a room, shared with its peer, and the countdowns that delete read messages.
#include "chat/chat_manager.hh"

#include <ctime>

#include <parlovox/address.hh>

#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/message_types.hh"
#include "logging/log.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

void ChatManager::takeEphemeral(const Incoming &incoming, const CpimMessage &cpim) {
    // The peer changes the setting of its own room with us only; it may come before any message.
    const auto room = incoming.room ? incoming.room : obtain(incoming.local, incoming.from, Announce::Now);
    if (!room)
        return;
    const std::string_view text = cpim.content;
    const long lifetime = lifetimeOf(text.substr(0, text.find_first_of("\r\n")));
    setEphemeral(room, lifetime > 0, lifetime > 0 ? lifetime : room->getEphemeralLifetime(), false);
}

void ChatManager::setEphemeral(const std::shared_ptr<ChatRoomImpl> &room, bool enabled, long lifetime, bool announce) {
    auto &row = room->row();
    using Type = EventLog::Type;
    std::optional<Type> type;
    if (enabled && !row.ephemeral)
        type = Type::ConferenceEphemeralMessageEnabled;
    else if (enabled && lifetime != row.ephemeralLifetime)
        type = Type::ConferenceEphemeralMessageLifetimeChanged;
    else if (!enabled && row.ephemeral)
        type = Type::ConferenceEphemeralMessageDisabled;
    if (!type)
        return;
    row.ephemeral = enabled;
    row.ephemeralLifetime = lifetime;
    mStore.setEphemeral(room->storageId(), enabled, lifetime);
    MessageRow notice;
    notice.notice = static_cast<int>(*type);
    notice.ephemeralLifetime = lifetime;
    const auto event = addNotice(room, std::move(notice), true);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) { listener.onEphemeralEvent(handle, event); });
    if (!announce)
        return;
    CpimMessage cpim;
    cpim.from = room->getLocalAddress()->asStringUriOnly();
    cpim.to = room->getPeerAddress()->asStringUriOnly();
    cpim.dateTime = utcNow();
    cpim.messageId = sip::makeCnonce();
    cpim.contentType = EphemeralType;
    cpim.content = std::to_string(enabled ? lifetime : 0);
    auto request = requestTo(room);
    request.contentType = CpimType;
    sendEnveloped(room, std::move(request), std::move(cpim), [](bool success) {
        if (!success)
            log(LogLevel::Message, LogDomain, "an ephemeral setting did not get through");
    });
}

void ChatManager::startCountdown(const std::shared_ptr<ChatMessageImpl> &message) {
    auto &row = message->row();
    const auto room = message->room();
    if (!room || row.id == 0 || row.ephemeralLifetime <= 0 || row.ephemeralExpire != 0)
        return;
    row.ephemeralExpire = std::time(nullptr) + row.ephemeralLifetime;
    mStore.setEphemeralExpire(row.id, row.ephemeralExpire);
    if (mNextExpiry == 0 || row.ephemeralExpire < mNextExpiry)
        mNextExpiry = row.ephemeralExpire;
    std::shared_ptr<ChatMessage> handle = message;
    std::shared_ptr<ChatRoom> roomHandle = room;
    const std::shared_ptr<const EventLog> event = message->event();
    message->notify([&](ChatMessageListener &listener) { listener.onEphemeralMessageTimerStarted(handle); });
    room->notify([&](ChatRoomListener &listener) { listener.onEphemeralMessageTimerStarted(roomHandle, event); });
}

void ChatManager::deleteExpired(time_t last) {
    for (auto &row : mStore.expired(last)) {
        const auto room = roomById(row.room);
        mStore.deleteMessage(row.id);
        if (!room)
            continue;
        const auto message = room->messageOf(std::move(row));
        room->forget(message->row().id);
        std::shared_ptr<ChatMessage> handle = message;
        std::shared_ptr<ChatRoom> roomHandle = room;
        const std::shared_ptr<const EventLog> event = message->event();
        message->notify([&](ChatMessageListener &listener) { listener.onEphemeralMessageDeleted(handle); });
        room->notify([&](ChatRoomListener &listener) { listener.onEphemeralMessageDeleted(roomHandle, event); });
    }
    mNextExpiry = mStore.nextExpiry();
}

} // namespace parlovox::chat
