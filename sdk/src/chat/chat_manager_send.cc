// Outgoing messages of the chat manager: stored, kept for the registration, sent and answered.
#include "chat/chat_manager.hh"

#include <ctime>

#include <parlovox/account.hh>
#include <parlovox/address.hh>

#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/message_body.hh"
#include "chat/message_types.hh"
#include "logging/log.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

// Takes an outgoing message from the store to the server's answer. send stores a new message once
// and passes it to dispatch, which either leaves it pending until accountRegistered picks it up or
// hands it to transmit. transmit builds the request, sealed for encrypted rooms, and both ways end
// in delivered, which sets the state and tells the listeners of a success. The callbacks hold the
// message strongly but the manager weakly, so an answer that comes after the manager is gone
// changes nothing.
void ChatManager::send(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto room = message->room();
    auto &row = message->row();
    if (!room || !message->isOutgoing())
        return;
    // Once written, only a message that failed goes out again, or one its room's outbox lets go.
    const bool released = room->outbox().sending == message;
    // A stored message in state Delivered stops here; one in NotDelivered goes on, skips the block
    // for row.id == 0 and so keeps its messageId and time.
    if (row.id != 0 && !released && message->getState() != ChatMessage::State::NotDelivered &&
        message->getState() != ChatMessage::State::FileTransferError)
        return;
    // A released message skips holdBack, which could otherwise keep it back again.
    if (!released && holdBack(room, message))
        return;
    const time_t now = std::time(nullptr);
    if (row.id == 0) {
        // A room being made had the factory for its address when the message was made.
        message->setAddresses(room->getLocalAddress(), room->getPeerAddress());
        row.room = room->storageId();
        row.messageId = sip::makeCnonce();
        row.time = now;
        if (room->ephemeralEnabled())
            row.ephemeralLifetime = room->getEphemeralLifetime();
        row.contents = message->contentRows();
        // After a failed insert the message still goes out, but it is neither marked stored nor
        // adopted by the room.
        if (mStore.insertMessage(row)) {
            message->stored(row.contents);
            room->adopt(message);
        } else {
            log(LogLevel::Error, LogDomain, "cannot store an outgoing message of " + room->getIdentifier());
        }
        // The row's contents serve the insert only; transmit reads them from contentRows().
        row.contents.clear();
    }
    room->touch(now);
    // The message tells the peer that the typing is over.
    room->composing().lastKeystroke.reset();
    // When uploadNext returns true, the message is not dispatched here.
    if (!uploadNext(message))
        dispatch(message);
}

void ChatManager::dispatch(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto room = message->room();
    if (!room)
        return;
    auto account = accountOf(room->getLocalAddress());
    // Read once, so that the state set here and the early return below agree even if a listener
    // changes the registration in between.
    const bool waits = waitsForRegistration(account);
    message->changeState(waits ? ChatMessage::State::PendingDelivery : ChatMessage::State::InProgress);
    std::shared_ptr<ChatRoom> roomHandle = room;
    const std::shared_ptr<const EventLog> event = message->event();
    room->notify([&](ChatRoomListener &listener) { listener.onChatMessageSending(roomHandle, event); });
    if (waits) {
        log(LogLevel::Message, LogDomain, "message of " + room->getIdentifier() + " waits for the registration");
        return;
    }
    transmit(message);
}

void ChatManager::accountRegistered(const std::shared_ptr<Account> &account) {
    const auto params = account ? account->getParams() : nullptr;
    const auto identity = params ? bareAddress(params->getIdentityAddress()) : nullptr;
    if (!identity)
        return;
    // The rooms the user joined from other devices are asked for once this device's keys are at the server, so
    // that their members can seal for it as soon as it joins.
    if (!mRoomsAsked.contains(identity->asStringUriOnly())) {
        std::weak_ptr<ChatManager> weak = weak_from_this();
        std::weak_ptr<Account> weakAccount = account;
        // The result is ignored: the rooms are asked for even when publishing fails. Without a key
        // server this runs at once, before the pending messages below are handled.
        publishKeys(account, [weak, weakAccount](bool) {
            const auto self = weak.lock();
            if (const auto account = weakAccount.lock(); self && account)
                self->askForRooms(account);
        });
    } else {
        publishKeys(account, {});
    }
    // The loop runs over a copy, since a call inside it that added or removed a room would
    // invalidate iterators of mRooms.
    const auto rooms = mRooms;
    for (const auto &room : rooms) {
        if (!room->getLocalAddress()->weakEqual(identity))
            continue;
        followConferenceAgain(room);
        for (auto &row : mStore.pending(room->storageId())) {
            auto message = room->messageOf(std::move(row));
            // Goes to transmit and not through dispatch, which already told the listeners
            // onChatMessageSending when the message began to wait.
            message->changeState(ChatMessage::State::InProgress);
            transmit(message);
        }
    }
}

void ChatManager::transmit(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto room = message->room();
    if (!room)
        return;
    auto request = requestTo(room);
    if (usesCpim(room)) {
        CpimMessage cpim;
        cpim.from = room->getLocalAddress()->asStringUriOnly();
        cpim.to = room->getPeerAddress()->asStringUriOnly();
        cpim.dateTime = utcNow();
        cpim.messageId = message->getMessageId();
        cpim.wantsDelivery = true;
        cpim.wantsDisplay = true;
        cpim.replyTo = message->row().replyTo;
        cpim.forwarded = message->row().forwarded;
        cpim.ephemeralLifetime = message->row().ephemeralLifetime;
        auto body = writeMessageBody(message->contentRows());
        cpim.contentType = std::move(body.contentType);
        cpim.content = std::move(body.body);
        // The request names the wrapper's type; the message's own type is in cpim.contentType,
        // until startSealed replaces it with the envelope's.
        request.contentType = CpimType;
        // No body is set on this path: startSealed writes it once the envelope is there. It may
        // also call back at once with false, which marks the message NotDelivered before transmit
        // returns.
        if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted))) {
            std::weak_ptr<ChatManager> weak = weak_from_this();
            startSealed(room, std::move(request), std::move(cpim), [weak, message](bool success) {
                if (auto self = weak.lock())
                    self->delivered(message, success);
            });
            return;
        }
        request.body = writeCpim(cpim);
    } else {
        auto body = writeMessageBody(message->contentRows());
        request.contentType = std::move(body.contentType);
        request.body = std::move(body.body);
    }
    std::weak_ptr<ChatManager> weak = weak_from_this();
    start(std::move(request), [weak, message](bool success) {
        if (auto self = weak.lock())
            self->delivered(message, success);
    });
}

void ChatManager::delivered(const std::shared_ptr<ChatMessageImpl> &message, bool success) {
    // With success, a message already Displayed stays so, while one InProgress becomes Delivered.
    const auto state = message->getState();
    // A notice may overtake the answer to the message itself: a later state stays.
    if (!success)
        message->changeState(ChatMessage::State::NotDelivered);
    else if (state != ChatMessage::State::DeliveredToUser && state != ChatMessage::State::Displayed)
        message->changeState(ChatMessage::State::Delivered);
    const auto room = message->room();
    // A failure shows only in the state set above: onChatMessageSent is for successes.
    if (!success || !room)
        return;
    // Participants' notices may have come before the server's answer.
    aggregateDelivery(room, message);
    std::shared_ptr<ChatRoom> roomHandle = room;
    const std::shared_ptr<const EventLog> event = message->event();
    room->notify([&](ChatRoomListener &listener) { listener.onChatMessageSent(roomHandle, event); });
}

} // namespace parlovox::chat
