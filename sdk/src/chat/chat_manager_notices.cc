// Delivery and display notices of the chat manager: sent for incoming messages, taken for outgoing ones, and
// shared with the user's other devices.
#include "chat/chat_manager.hh"

#include <parlovox/address.hh>
#include <parlovox/core.hh>

#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/message_types.hh"
#include "logging/log.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

void ChatManager::takeNotice(const Incoming &incoming, const std::string &xml) {
    const auto notice = readImdn(xml);
    if (!notice) {
        log(LogLevel::Message, LogDomain, "unreadable notice ignored");
        return;
    }
    const auto sender = bareAddress(incoming.from);
    if (incoming.room && sender && sender->weakEqual(incoming.local)) {
        readElsewhereIn(incoming.room, *notice);
        return;
    }
    if (incoming.room) {
        auto row = mStore.findByMessageId(incoming.room->storageId(), notice->messageId, true);
        if (!row) {
            log(LogLevel::Message, LogDomain, "notice for an unknown message ignored");
            return;
        }
        participantNotice(incoming.room, incoming.room->messageOf(std::move(*row)), sender, notice->kind);
        return;
    }
    if (sender && sender->weakEqual(incoming.local)) {
        readElsewhere(incoming.local, *notice);
        return;
    }
    // Only the peer of a room speaks for the messages it was sent: a notice from anyone else finds no room here.
    const auto room = find(bareAddress(incoming.local), sender);
    auto row = room ? mStore.findByMessageId(room->storageId(), notice->messageId, true) : std::nullopt;
    if (!row) {
        log(LogLevel::Message, LogDomain, "notice for an unknown message ignored");
        return;
    }
    auto message = room->messageOf(std::move(*row));
    const auto state = message->getState();
    switch (notice->kind) {
    case ImdnNotice::Kind::Delivered:
        if (state != ChatMessage::State::Displayed)
            message->changeState(ChatMessage::State::DeliveredToUser);
        break;
    case ImdnNotice::Kind::Displayed:
        message->changeState(ChatMessage::State::Displayed);
        startCountdown(message);
        break;
    case ImdnNotice::Kind::DeliveryFailed:
        if (state != ChatMessage::State::DeliveredToUser && state != ChatMessage::State::Displayed)
            message->changeState(ChatMessage::State::NotDelivered);
        break;
    }
}

void ChatManager::readElsewhere(const std::shared_ptr<const Address> &local, const ImdnNotice &notice) {
    const auto bareLocal = bareAddress(local);
    for (const auto &room : mRooms)
        if (room->getLocalAddress()->weakEqual(bareLocal) && !room->conference() && readElsewhereIn(room, notice))
            return;
}

bool ChatManager::readElsewhereIn(const std::shared_ptr<ChatRoomImpl> &room, const ImdnNotice &notice) {
    if (notice.kind != ImdnNotice::Kind::Displayed)
        return false;
    const auto row = mStore.findByMessageId(room->storageId(), notice.messageId, false);
    if (!row)
        return false;
    if (!row->read) {
        // Read on another device: nothing more is told to the peer from here, but the read messages'
        // countdowns run here as well.
        auto ephemeral = mStore.unreadEphemeral(room->storageId());
        mStore.markReadUpTo(room->storageId(), row->id);
        room->readUpTo(row->id);
        for (auto &read : ephemeral)
            if (read.id <= row->id)
                startCountdown(room->messageOf(std::move(read)));
        roomRead(room);
    }
    return true;
}

void ChatManager::tellOwnDevicesRead(const std::shared_ptr<ChatRoomImpl> &room, const std::string &messageId) {
    ImdnNotice notice;
    notice.messageId = messageId;
    notice.kind = ImdnNotice::Kind::Displayed;
    notice.dateTime = utcNow();
    CpimMessage cpim;
    cpim.from = room->getLocalAddress()->asStringUriOnly();
    cpim.to = cpim.from;
    cpim.dateTime = notice.dateTime;
    cpim.messageId = sip::makeCnonce();
    cpim.contentType = std::string(ImdnType);
    cpim.content = writeImdn(notice);
    auto request = requestTo(room);
    // A conference room's server passes it to the user; in a basic room the user's own address reaches them, when
    // a proxy knows where the user's devices are.
    if (!room->conference()) {
        if (request.route.empty())
            return;
        request.requestUri = cpim.from;
        request.to = cpim.from;
    }
    request.contentType = std::string(CpimType);
    request.body = writeCpim(cpim);
    start(std::move(request), [identifier = room->getIdentifier()](bool success) {
        if (!success)
            log(LogLevel::Message, LogDomain, "the other devices of " + identifier + " were not told it was read");
    });
}

void ChatManager::roomRead(const std::shared_ptr<ChatRoomImpl> &room) {
    std::shared_ptr<ChatRoom> handle = room;
    auto core = mHost.coreHandle();
    room->notify([&](ChatRoomListener &listener) { listener.onChatRoomRead(handle); });
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onChatRoomRead(core, handle); });
}

void ChatManager::sendNotice(const std::shared_ptr<ChatRoomImpl> &room, const std::string &messageId,
                             ImdnNotice::Kind kind) {
    ImdnNotice notice;
    notice.messageId = messageId;
    notice.kind = kind;
    notice.dateTime = utcNow();
    CpimMessage cpim;
    cpim.from = room->getLocalAddress()->asStringUriOnly();
    cpim.to = room->getPeerAddress()->asStringUriOnly();
    // In a conference room the server passes a notice on to the author of the message only.
    if (room->conference()) {
        const auto row = mStore.findByMessageId(room->storageId(), messageId, false);
        const auto author = row ? bareAddress(address::AddressImpl::parse(row->fromAddress)) : nullptr;
        if (!author)
            return;
        cpim.to = author->asStringUriOnly();
    }
    cpim.dateTime = notice.dateTime;
    cpim.messageId = sip::makeCnonce();
    cpim.contentType = ImdnType;
    cpim.content = writeImdn(notice);
    auto request = requestTo(room);
    request.contentType = CpimType;
    request.body = writeCpim(cpim);
    start(std::move(request), [messageId](bool success) {
        if (!success)
            log(LogLevel::Message, LogDomain, "a notice for " + messageId + " did not get through");
    });
}

void ChatManager::sendDisplayNotices(const std::shared_ptr<ChatRoomImpl> &room,
                                     const std::vector<std::string> &messageIds) {
    for (const auto &id : messageIds)
        sendNotice(room, id, ImdnNotice::Kind::Displayed);
    if (!messageIds.empty())
        tellOwnDevicesRead(room, messageIds.back());
}

} // namespace parlovox::chat
