// Typing announcements (RFC 3994) both ways, with their refresh and idle times.
#include "chat/chat_manager.hh"

#include <algorithm>

#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include "call/call_host.hh"
#include "chat/chat_room_impl.hh"
#include "chat/is_composing.hh"
#include "chat/message_types.hh"

namespace parlovox::chat {

namespace {

// A peer announcing typing without a refresh time is taken as typing that long (RFC 3994).
constexpr std::chrono::seconds RemoteComposingDefault{120};

} // namespace

void ChatManager::takeComposing(const Incoming &incoming, std::string_view xml) {
    const auto indication = readIsComposing(xml);
    // Typing alone makes no room.
    const auto room = !indication     ? nullptr
                      : incoming.room ? incoming.room
                                      : find(bareAddress(incoming.local), bareAddress(incoming.from));
    if (!room)
        return;
    remoteComposing(room, indication->active,
                    indication->refresh > 0 ? std::chrono::seconds(indication->refresh) : RemoteComposingDefault,
                    incoming.room ? incoming.from : nullptr);
}

void ChatManager::remoteComposing(const std::shared_ptr<ChatRoomImpl> &room, bool active, std::chrono::seconds lasts,
                                  std::shared_ptr<const Address> remote) {
    auto &composing = room->composing();
    const bool was = composing.remoteUntil.has_value();
    if (active)
        composing.remoteUntil = std::chrono::steady_clock::now() + lasts;
    else
        composing.remoteUntil.reset();
    if (was == active)
        return;
    std::shared_ptr<ChatRoom> handle = room;
    if (!remote)
        remote = room->getPeerAddress();
    auto core = mHost.coreHandle();
    room->notify([&](ChatRoomListener &listener) { listener.onIsComposingReceived(handle, remote, active); });
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onIsComposingReceived(core, handle); });
}

ChatManager::ComposingTimes ChatManager::composingTimes() const {
    const auto &config = mHost.callConfig();
    return {std::chrono::milliseconds(std::max(1, config.getInt("chat", "composing_idle_timeout_ms", 15000))),
            std::chrono::milliseconds(std::max(1000, config.getInt("chat", "composing_refresh_ms", 60000)))};
}

void ChatManager::compose(const std::shared_ptr<ChatRoomImpl> &room) {
    const auto now = std::chrono::steady_clock::now();
    const auto times = composingTimes();
    auto &composing = room->composing();
    if (!composing.lastKeystroke || now - composing.activeSent >= times.refresh) {
        composing.activeSent = now;
        sendComposing(room, true, static_cast<int>(std::chrono::ceil<std::chrono::seconds>(times.refresh).count()));
    }
    composing.lastKeystroke = now;
}

void ChatManager::sendComposing(const std::shared_ptr<ChatRoomImpl> &room, bool active, int refreshSeconds) {
    auto request = requestTo(room);
    if (room->conference()) {
        // The server relays enveloped requests only: they name their author.
        CpimMessage cpim;
        cpim.from = room->getLocalAddress()->asStringUriOnly();
        cpim.to = room->getPeerAddress()->asStringUriOnly();
        cpim.dateTime = utcNow();
        cpim.contentType = ComposingType;
        cpim.content = writeIsComposing({active, refreshSeconds});
        request.contentType = CpimType;
        request.body = writeCpim(cpim);
    } else {
        request.contentType = ComposingType;
        request.body = writeIsComposing({active, refreshSeconds});
    }
    start(std::move(request), [](bool) {});
}

} // namespace parlovox::chat
