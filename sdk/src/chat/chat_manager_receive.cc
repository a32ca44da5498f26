// Incoming MESSAGE requests of the chat manager: the checks and limits they pass, what they carry and the
// stored messages they become.
#include "chat/chat_manager.hh"

#include <algorithm>
#include <ctime>
#include <utility>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "call/call_manager.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/message_body.hh"
#include "chat/message_types.hh"
#include "chat/room_conference.hh"
#include "chat/utf8_text.hh"
#include "conference/identity.hh"
#include "e2e/envelope.hh"
#include "logging/log.hh"
#include "sip/digest.hh"
#include "sip/stack.hh"
#include "text/ascii.hh"

namespace parlovox::chat {

namespace {

constexpr const char *Accepted = "text/plain, text/calendar, message/cpim, application/im-iscomposing+xml, "
                                 "application/vnd.gsma.rcs-ft-http+xml, multipart/mixed";
constexpr std::size_t CpimEnvelope = 4096;
// Room for the sealed keys of about a hundred devices.
constexpr std::size_t SealedKeys = 65536;

std::shared_ptr<Address> addressOfUri(const url_t *url) {
    if (!url)
        return nullptr;
    char *text = url_as_string(nullptr, url);
    auto address = address::AddressImpl::parse(text ? text : "");
    su_free(nullptr, text);
    return address;
}

} // namespace

void ChatManager::takeMessage(nua_handle_t *handle, const sip_t *sip) {
    // Answers go to the request being delivered: the handle may hold others.
    nua_t *nua = mHost.sipStack() ? mHost.sipStack()->nua() : nullptr;
    auto from = sip ? call::addressOfHeader(sip->sip_from) : nullptr;
    auto to = sip ? call::addressOfHeader(sip->sip_to) : nullptr;
    if (!from || !to) {
        nua_respond(handle, SIP_400_BAD_REQUEST, NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    // Only messages for our own accounts are taken: anything else would make rooms for whatever a peer names.
    auto account = accountOf(to);
    if (!account && sip->sip_request)
        account = accountOf(addressOfUri(sip->sip_request->rq_url));
    if (!account) {
        nua_respond(handle, SIP_404_NOT_FOUND, NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    const sip_payload_t *payload = sip->sip_payload;
    const std::size_t size = payload && payload->pl_data ? payload->pl_len : 0;
    const auto limit = incomingSizeLimit();
    const sip_content_type_t *type = sip->sip_content_type;
    const std::string mime = type && type->c_type ? text::asciiLower(type->c_type) : std::string();
    // The limit is the text's: a CPIM envelope may add its headers around the largest one, and a sealed one its
    // base64 and the keys of the room's devices; the opened text is held to the limit again.
    if (size > limit + (mime == CpimType ? CpimEnvelope + limit / 3 + SealedKeys : 0)) {
        log(LogLevel::Message, LogDomain, "MESSAGE of " + std::to_string(size) + " bytes refused");
        nua_respond(handle, SIP_413_REQUEST_TOO_LARGE, NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    if (mime == focus::ConferenceInfoType) {
        nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
        Incoming invitation;
        invitation.from = from;
        invitation.to = to;
        invitation.local = account->getParams()->getIdentityAddress();
        takeInvitation(invitation, std::string_view(size ? payload->pl_data : "", size));
        return;
    }
    if (mime != CpimType && mime != ComposingType && !isMessageBodyType(mime)) {
        log(LogLevel::Message, LogDomain,
            "MESSAGE of type " + (mime.empty() ? std::string("none") : mime) + " refused");
        nua_respond(handle, SIP_415_UNSUPPORTED_MEDIA, NUTAG_WITH_THIS(nua), SIPTAG_ACCEPT_STR(Accepted), TAG_END());
        return;
    }
    const std::string_view body(size ? payload->pl_data : "", size);
    const auto limited = limiterSender(account->getParams()->getIdentityAddress(), from, mime, body);
    if (limited && !admitted(nua, handle, *limited))
        return;
    Incoming incoming;
    incoming.from = from;
    incoming.to = to;
    incoming.local = account->getParams()->getIdentityAddress();
    const auto respond = [nua, handle](const Answer &answer) {
        nua_respond(handle, answer.status, sip_status_phrase(answer.status), NUTAG_WITH_THIS(nua),
                    TAG_IF(answer.accept, SIPTAG_ACCEPT_STR(answer.accept)),
                    TAG_IF(answer.retryAfter, SIPTAG_RETRY_AFTER_STR(answer.retryAfter)), TAG_END());
    };
    if (mime == CpimType) {
        auto cpim = readCpim(body);
        if (!cpim) {
            log(LogLevel::Message, LogDomain, "ill-formed CPIM message refused");
            respond({400});
            return;
        }
        takeCpim(std::move(incoming), std::move(*cpim), respond);
        return;
    }
    if (conferenceRoomOf(incoming.local, from)) {
        // Without an envelope nothing names the author.
        respond({415, "message/cpim"});
        return;
    }
    if (mime == ComposingType) {
        respond({200});
        takeComposing(incoming, body);
        return;
    }
    std::string full = mime;
    if (const char *boundary = type ? msg_params_find(type->c_params, "boundary=") : nullptr)
        full += ";boundary=" + std::string(boundary);
    auto contents = readMessageBody(full, body);
    if (!contents) {
        log(LogLevel::Message, LogDomain, "ill-formed message body refused");
        respond({400});
        return;
    }
    incoming.contents = std::move(*contents);
    incoming.cpim.contentType = mime;
    keep(incoming, respond);
}

void ChatManager::takeCpim(Incoming incoming, CpimMessage cpim, const std::function<void(const Answer &)> &respond) {
    // A conference room's server relays for its members: the author is the envelope's, and must be one of them.
    if (auto room = conferenceRoomOf(incoming.local, incoming.from)) {
        auto author = bareAddress(address::AddressImpl::parse(cleanUtf8(cpim.from)));
        const auto *conference = room->conference();
        const bool fromMe = author && conference::identityOf(*author) == conference->me();
        if (!author || !author->isValid() || !conference->participant(conference::identityOf(*author))) {
            // The server relays what a member sends as soon as the room is made, which can be before it has told
            // this side who the members are. It is taken, and read once they are known: the proxy gives the server
            // one answer for all the user's devices, so a device that turned it away for now could lose it while
            // another device took it.
            if (author && author->isValid() && !conference->joined()) {
                auto &early = mEarly[room->storageId()];
                if (early.size() < EarlyPerRoom) {
                    log(LogLevel::Message, LogDomain,
                        "message to " + room->getIdentifier() + " before its members are known: read once they are");
                    respond({200});
                    early.push_back({std::move(incoming), std::move(cpim)});
                    return;
                }
                // Too many already: the server brings it again (as busy: a proxy turns an unavailable into a
                // final error).
                respond({486, nullptr, "1"});
                return;
            }
            log(LogLevel::Message, LogDomain, "message of a non-member of " + room->getIdentifier() + " ignored");
            respond({200});
            return;
        }
        // The server gives the user's devices what any of them sent: this device's own comes back, and is here
        // already.
        if (fromMe && cpim.contentType != ImdnType &&
            (cpim.messageId.empty() || mStore.findByMessageId(room->storageId(), cleanUtf8(cpim.messageId), true) ||
             (cpim.contentType == e2e::EnvelopeType &&
              mE2e.sentHere(conference::identityOf(*bareAddress(incoming.local)), cpim.content)))) {
            respond({200});
            return;
        }
        incoming.outgoing = fromMe && cpim.contentType != ImdnType;
        incoming.from = std::move(author);
        incoming.room = std::move(room);
    }
    if (cpim.contentType == e2e::EnvelopeType && !incoming.room) {
        respond({415, Accepted});
        return;
    }
    // A message sent again (our answer was lost) is taken once: its keys were used the first time.
    if (incoming.room && cpim.contentType == e2e::EnvelopeType && !cpim.messageId.empty() &&
        mStore.findByMessageId(incoming.room->storageId(), cleanUtf8(cpim.messageId), false)) {
        respond({200});
        return;
    }
    // In an encrypted room only delivery and typing notices may come in clear; everything else is opened first.
    if (incoming.room &&
        (cpim.contentType == e2e::EnvelopeType ||
         (incoming.room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)) &&
          cpim.contentType != ComposingType && cpim.contentType != ImdnType)) &&
        !unseal(incoming, cpim)) {
        // Taken: what does not open is told to the room, which goes on.
        respond({200});
        return;
    }
    // Of what the user's other devices send, only their messages are shown here.
    if (incoming.outgoing && !isMessageBodyType(cpim.contentType)) {
        respond({200});
        return;
    }
    if (cpim.contentType == ComposingType) {
        respond({200});
        takeComposing(incoming, cpim.content);
        return;
    }
    if (cpim.contentType == ReactionType) {
        respond({200});
        takeReaction(incoming, cpim);
        return;
    }
    if (cpim.contentType == EphemeralType) {
        respond({200});
        takeEphemeral(incoming, cpim);
        return;
    }
    if (cpim.contentType == ImdnType) {
        // A notice is taken whatever it says: what it names is looked up only among the sender's rooms.
        respond({200});
        takeNotice(incoming, cpim.content);
        return;
    }
    if (cpim.content.size() > incomingSizeLimit()) {
        respond({413});
        return;
    }
    if (!isMessageBodyType(cpim.contentType)) {
        respond({415, Accepted});
        return;
    }
    auto contents = readMessageBody(cpim.contentTypeHeader, cpim.content);
    if (!contents) {
        log(LogLevel::Message, LogDomain, "ill-formed message body refused");
        respond({400});
        return;
    }
    incoming.contents = std::move(*contents);
    incoming.cpim = std::move(cpim);
    keep(incoming, respond);
}

void ChatManager::takeEarly(const std::shared_ptr<ChatRoomImpl> &room) {
    const auto found = mEarly.find(room->storageId());
    if (found == mEarly.end())
        return;
    auto early = std::move(found->second);
    mEarly.erase(found);
    // Answered when they came.
    const auto answered = [](const Answer &) {};
    for (auto &[incoming, cpim] : early)
        takeCpim(std::move(incoming), std::move(cpim), answered);
}

void ChatManager::keep(const Incoming &incoming, const std::function<void(const Answer &)> &respond) {
    const auto stored = store(incoming);
    respond({stored.status});
    if (!stored.message)
        return;
    if (!incoming.outgoing) {
        if (incoming.cpim.wantsDelivery)
            sendNotice(stored.room, stored.message->getMessageId(), ImdnNotice::Kind::Delivered);
        // A message ends the typing that led to it.
        remoteComposing(stored.room, false, std::chrono::seconds(0), incoming.room ? incoming.from : nullptr);
    }
    received(stored.room, stored.message);
    autoDownload(stored.message);
}

std::size_t ChatManager::incomingSizeLimit() const {
    return static_cast<std::size_t>(std::max(0, mHost.callConfig().getInt("chat", "max_incoming_message_size", 65536)));
}

ChatManager::Stored ChatManager::store(const Incoming &incoming) {
    // Messages to an own identity go to that account's rooms, whatever the To carries besides.
    const auto room = incoming.room ? incoming.room : obtain(incoming.local, incoming.from, Announce::Now);
    if (!room)
        return {500, nullptr, nullptr};
    const auto &cpim = incoming.cpim;
    // A sender that missed our 200 sends the same message again: it is stored once.
    if (!cpim.messageId.empty() && mStore.findByMessageId(room->storageId(), cleanUtf8(cpim.messageId), false))
        return {200, room, nullptr};
    MessageRow row;
    row.room = room->storageId();
    // Plain MESSAGE carries no message id of its own; one peer may send several in one Call-ID.
    row.messageId = cpim.messageId.empty() ? sip::makeCnonce() : cleanUtf8(cpim.messageId);
    // A message of the user's other device is the user's own: read, and nobody to send notices to.
    row.outgoing = incoming.outgoing;
    row.read = incoming.outgoing;
    row.state = static_cast<int>(ChatMessage::State::Delivered);
    row.time = std::time(nullptr);
    row.fromAddress = incoming.from->asString();
    row.toAddress = incoming.outgoing ? room->getPeerAddress()->asString() : incoming.to->asString();
    row.imdn = incoming.outgoing ? 0 : (cpim.wantsDelivery ? ImdnDelivery : 0) | (cpim.wantsDisplay ? ImdnDisplay : 0);
    row.replyTo = cleanUtf8(cpim.replyTo);
    row.forwarded = cpim.forwarded;
    row.ephemeralLifetime = cpim.ephemeralLifetime;
    row.contents = incoming.contents;
    if (!mStore.insertMessage(row)) {
        log(LogLevel::Error, LogDomain, "cannot store a message of " + room->getIdentifier());
        return {500, room, nullptr};
    }
    auto message = room->messageOf(std::move(row));
    room->touch(message->getTime());
    std::shared_ptr<ChatRoom> roomHandle = room;
    std::shared_ptr<ChatMessage> handle = message;
    room->notify([&](ChatRoomListener &listener) { listener.onChatMessageShouldBeStored(roomHandle, handle); });
    return {200, room, message};
}

bool ChatManager::admitted(nua_t *nua, nua_handle_t *handle, const std::string &sender) {
    const auto &config = mHost.callConfig();
    InboundLimiter::Limits limits;
    limits.perSecond = config.getInt("chat", "incoming_messages_per_second", 50);
    limits.burst = config.getInt("chat", "incoming_messages_burst", 200);
    limits.senderPerSecond = config.getInt("chat", "incoming_messages_per_second_per_sender", 5);
    limits.senderBurst = config.getInt("chat", "incoming_messages_burst_per_sender", 30);
    std::chrono::seconds retryAfter{0};
    switch (mLimiter.admit(sender, limits, InboundLimiter::Clock::now(), retryAfter)) {
    case InboundLimiter::Verdict::Accept:
        return true;
    case InboundLimiter::Verdict::SenderTooFast:
        nua_respond(handle, SIP_486_BUSY_HERE, NUTAG_WITH_THIS(nua), TAG_END());
        return false;
    case InboundLimiter::Verdict::Overloaded:
        nua_respond(handle, SIP_503_SERVICE_UNAVAILABLE, NUTAG_WITH_THIS(nua),
                    SIPTAG_RETRY_AFTER_STR(std::to_string(retryAfter.count()).c_str()), TAG_END());
        return false;
    }
    return false;
}

void ChatManager::received(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message) {
    std::shared_ptr<ChatRoom> roomHandle = room;
    std::shared_ptr<ChatMessage> handle = message;
    const std::shared_ptr<const EventLog> event = message->event();
    room->notify([&](ChatRoomListener &listener) { listener.onChatMessageReceived(roomHandle, event); });
    if (!mHost.callConfig().getBool("misc", "chat_messages_aggregation", false)) {
        auto core = mHost.coreHandle();
        room->notify([&](ChatRoomListener &listener) { listener.onMessageReceived(roomHandle, handle); });
        const std::list<std::shared_ptr<const EventLog>> events{event};
        room->notify([&](ChatRoomListener &listener) { listener.onChatMessagesReceived(roomHandle, events); });
        mHost.notifyCoreListeners(
            [&](CoreListener &listener) { listener.onMessageReceived(core, roomHandle, handle); });
        return;
    }
    if (mBatches.empty()) {
        // The queue runs after the stack in the same iterate: what arrived meanwhile goes out together.
        std::weak_ptr<ChatManager> weak = weak_from_this();
        mHost.postToCore([weak] {
            if (auto self = weak.lock())
                self->deliverBatches();
        });
    }
    for (auto &[batchRoom, messages] : mBatches)
        if (batchRoom == room) {
            messages.push_back(handle);
            return;
        }
    mBatches.push_back({room, {handle}});
}

void ChatManager::deliverBatches() {
    const auto batches = std::exchange(mBatches, {});
    auto core = mHost.coreHandle();
    for (const auto &[room, messages] : batches) {
        std::shared_ptr<ChatRoom> roomHandle = room;
        std::list<std::shared_ptr<const EventLog>> events;
        for (const auto &message : messages)
            events.push_back(std::static_pointer_cast<ChatMessageImpl>(message)->event());
        room->notify([&](ChatRoomListener &listener) { listener.onMessagesReceived(roomHandle, messages); });
        room->notify([&](ChatRoomListener &listener) { listener.onChatMessagesReceived(roomHandle, events); });
        mHost.notifyCoreListeners(
            [&](CoreListener &listener) { listener.onMessagesReceived(core, roomHandle, messages); });
    }
}

bool ChatManager::unseal(const Incoming &incoming, CpimMessage &cpim) {
    const auto &room = incoming.room;
    std::optional<e2e::EndToEnd::Opened> opened;
    if (cpim.contentType == e2e::EnvelopeType)
        opened = mE2e.open(conference::identityOf(*bareAddress(incoming.local)), conference::identityOf(*incoming.from),
                           cleanUtf8(cpim.messageId), cpim.content);
    else
        log(LogLevel::Warning, LogDomain, "a message in clear in the encrypted room " + room->getIdentifier());
    if (opened) {
        cpim.contentTypeHeader = opened->contentType;
        cpim.contentType = text::asciiLower(opened->contentType.substr(0, opened->contentType.find(';')));
        cpim.content = std::move(opened->content);
        return true;
    }
    MessageRow row;
    row.room = room->storageId();
    row.messageId = cleanUtf8(cpim.messageId);
    row.state = static_cast<int>(ChatMessage::State::Delivered);
    row.time = std::time(nullptr);
    row.fromAddress = incoming.from->asString();
    row.toAddress = incoming.to->asString();
    // Told, not kept: nothing of it can be shown.
    auto message = std::make_shared<ChatMessageImpl>(room, std::move(row));
    std::shared_ptr<ChatRoom> roomHandle = room;
    std::shared_ptr<ChatMessage> handle = message;
    room->notify([&](ChatRoomListener &listener) { listener.onUndecryptableMessageReceived(roomHandle, handle); });
    return false;
}

} // namespace parlovox::chat
