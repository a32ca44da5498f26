#include "chat/chat_manager.hh"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <utility>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/su_string.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include "account/auth_store.hh"
#include "account/http_authorization.hh"
#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "call/call_manager.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_message_reaction_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/content_impl.hh"
#include "chat/cpim.hh"
#include "chat/is_composing.hh"
#include "chat/message_body.hh"
#include "chat/message_transmission.hh"
#include "chat/room_conference.hh"
#include "chat/utf8_text.hh"
#include "conference/identity.hh"
#include "e2e/account_authorization.hh"
#include "e2e/envelope.hh"
#include "http/client.hh"
#include "logging/log.hh"
#include "sip/digest.hh"
#include "sip/stack.hh"

namespace parlovox::chat {

namespace {

constexpr std::string_view Domain = "chat";

unsigned basicCapabilities() {
    return static_cast<unsigned>(ChatRoom::Capabilities::Basic) |
           static_cast<unsigned>(ChatRoom::Capabilities::OneToOne);
}

std::string routeHeader(const std::string &uri) {
    std::string route = uri;
    if (route.find(";lr") == std::string::npos)
        route += ";lr";
    return "<" + route + ">";
}

constexpr std::string_view TextPlain = "text/plain";
constexpr std::string_view Cpim = "message/cpim";
constexpr std::string_view Imdn = "message/imdn+xml";
constexpr std::string_view Composing = "application/im-iscomposing+xml";
constexpr std::string_view Reaction = "application/vnd.parlovox.reaction";
constexpr std::string_view Ephemeral = "application/vnd.parlovox.ephemeral";
// Room for one emoji, the longest sequences included; anything longer is no reaction.
constexpr std::size_t LongestReaction = 64;
constexpr const char *Accepted = "text/plain, text/calendar, message/cpim, application/im-iscomposing+xml, "
                                 "application/vnd.gsma.rcs-ft-http+xml, multipart/mixed";
// The largest file sent by default (50 MB), and how long a transfer may stand still.
constexpr int LargestUpload = 52428800;
constexpr int StallSeconds = 30;
// A peer announcing typing without a refresh time is taken as typing that long (RFC 3994).
constexpr std::chrono::seconds RemoteComposingDefault{120};
constexpr std::size_t CpimEnvelope = 4096;
// Room for the sealed keys of about a hundred devices.
constexpr std::size_t SealedKeys = 65536;

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::shared_ptr<Address> addressOfUri(const url_t *url) {
    if (!url)
        return nullptr;
    char *text = url_as_string(nullptr, url);
    auto address = address::AddressImpl::parse(text ? text : "");
    su_free(nullptr, text);
    return address;
}

} // namespace

std::shared_ptr<Address> bareAddress(const std::shared_ptr<const Address> &address) {
    if (!address)
        return nullptr;
    auto bare = address::AddressImpl::parse(address->asStringUriOnly());
    if (bare)
        bare->clean();
    return bare;
}

ChatManager::ChatManager(call::CallHost &host, std::shared_ptr<storage::Database> db,
                         std::function<http::Client &()> http, std::string partFolder)
    : mHost(host), mDb(std::move(db)), mStore(mDb), mFiles(*this, http, std::move(partFolder)), mE2e(mDb, http) {}

ChatManager::~ChatManager() {
    stackStopping();
}

void ChatManager::load() {
    // Before any message is read: none may stay in a transfer that no longer runs.
    mStore.recoverInterruptedTransfers();
    for (auto &row : mStore.rooms())
        if (!(row.capabilities & static_cast<unsigned>(ChatRoom::Capabilities::Conference)
                  ? makeConference(std::move(row))
                  : make(std::move(row))))
            log(LogLevel::Warning, Domain, "a stored chat room has unreadable addresses");
    mNextExpiry = mStore.nextExpiry();
}

std::shared_ptr<ChatRoomImpl> ChatManager::roomById(std::int64_t id) const {
    for (const auto &room : mRooms)
        if (room->storageId() == id)
            return room;
    return nullptr;
}

std::shared_ptr<ChatRoomImpl> ChatManager::make(RoomRow row) {
    auto local = address::AddressImpl::parse(row.localAddress);
    auto peer = address::AddressImpl::parse(row.peerAddress);
    if (!local || !peer)
        return nullptr;
    const auto state = static_cast<ChatRoom::State>(row.state);
    auto room = std::make_shared<ChatRoomImpl>(weak_from_this(), std::move(row), std::move(local), std::move(peer));
    room->setState(state);
    mRooms.push_back(room);
    return room;
}

std::shared_ptr<ChatRoomImpl> ChatManager::find(const std::shared_ptr<const Address> &local,
                                                const std::shared_ptr<const Address> &peer) const {
    if (!local || !peer)
        return nullptr;
    for (const auto &room : mRooms)
        if (room->getLocalAddress()->weakEqual(local) && room->getPeerAddress()->weakEqual(peer))
            return room;
    return nullptr;
}

std::list<std::shared_ptr<ChatRoom>> ChatManager::roomsOf(const std::shared_ptr<const Address> &local) const {
    std::vector<std::shared_ptr<ChatRoomImpl>> found;
    if (const auto bare = bareAddress(local))
        std::copy_if(mRooms.begin(), mRooms.end(), std::back_inserter(found),
                     [&](const auto &room) { return room->getLocalAddress()->weakEqual(bare); });
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a->getLastUpdateTime() > b->getLastUpdateTime(); });
    return {found.begin(), found.end()};
}

std::shared_ptr<ChatRoomImpl> ChatManager::obtain(const std::shared_ptr<const Address> &local,
                                                  const std::shared_ptr<const Address> &peer, Announce announce) {
    const auto bareLocal = bareAddress(local);
    const auto barePeer = bareAddress(peer);
    if (!bareLocal || !barePeer || !bareLocal->isValid() || !barePeer->isValid())
        return nullptr;
    if (auto existing = find(bareLocal, barePeer))
        return existing;
    RoomRow row;
    row.localAddress = bareLocal->asString();
    row.peerAddress = barePeer->asString();
    row.identifier = row.localAddress + "~" + row.peerAddress;
    row.capabilities = basicCapabilities();
    row.creationTime = std::time(nullptr);
    row.lastUpdateTime = row.creationTime;
    if (!mStore.insertRoom(row)) {
        log(LogLevel::Error, Domain, "cannot store the chat room " + row.identifier);
        return nullptr;
    }
    auto room = make(std::move(row));
    if (!room)
        return nullptr;
    log(LogLevel::Message, Domain, "chat room " + room->getIdentifier() + " created");
    auto tell = [this, room] {
        auto core = mHost.coreHandle();
        std::shared_ptr<ChatRoom> handle = room;
        mHost.notifyCoreListeners(
            [&](CoreListener &listener) { listener.onChatRoomStateChanged(core, handle, ChatRoom::State::Created); });
    };
    if (announce == Announce::Now) {
        tell();
    } else {
        // Later, so that whoever asked for the room holds it before it is told as created.
        std::weak_ptr<ChatManager> weak = weak_from_this();
        mHost.postToCore([weak, tell] {
            if (weak.lock())
                tell();
        });
    }
    return room;
}

void ChatManager::remove(const std::shared_ptr<ChatRoomImpl> &room) {
    if (std::find(mRooms.begin(), mRooms.end(), room) == mRooms.end())
        return;
    // A conference room's server would go on relaying to a room that is no more: the user leaves it first.
    if (auto *conference = room->conference()) {
        room->leave();
        conference->abandon();
    }
    // Its messages go first, so that none of them still sends or receives a file.
    room->deleteHistory();
    mStore.deleteRoom(room->storageId());
    std::erase(mRooms, room);
    log(LogLevel::Message, Domain, "chat room " + room->getIdentifier() + " deleted");
    room->setState(ChatRoom::State::Deleted);
    auto core = mHost.coreHandle();
    std::shared_ptr<ChatRoom> handle = room;
    mHost.notifyCoreListeners(
        [&](CoreListener &listener) { listener.onChatRoomStateChanged(core, handle, ChatRoom::State::Deleted); });
}

std::shared_ptr<Account> ChatManager::accountOf(const std::shared_ptr<const Address> &local) const {
    if (!local)
        return nullptr;
    for (const auto &account : mHost.callAccounts()) {
        const auto params = account->getParams();
        const auto identity = params ? params->getIdentityAddress() : nullptr;
        if (identity && identity->getUsername() == local->getUsername() &&
            (identity->weakEqual(local) || identity->getDomain() == local->getDomain()))
            return account;
    }
    return nullptr;
}

std::shared_ptr<Account> ChatManager::defaultAccount() const {
    return mHost.callDefaultAccount();
}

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
    const auto &config = mHost.callConfig();
    const auto limit = static_cast<std::size_t>(std::max(0, config.getInt("chat", "max_incoming_message_size", 65536)));
    const sip_content_type_t *type = sip->sip_content_type;
    const std::string mime = type && type->c_type ? lowered(type->c_type) : std::string();
    // The limit is the text's: a CPIM envelope may add its headers around the largest one, and a sealed one its
    // base64 and the keys of the room's devices; the opened text is held to the limit again.
    if (size > limit + (mime == Cpim ? CpimEnvelope + limit / 3 + SealedKeys : 0)) {
        log(LogLevel::Message, Domain, "MESSAGE of " + std::to_string(size) + " bytes refused");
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
    if (mime != Cpim && mime != Composing && !isMessageBodyType(mime)) {
        log(LogLevel::Message, Domain, "MESSAGE of type " + (mime.empty() ? std::string("none") : mime) + " refused");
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
    if (mime == Cpim) {
        auto cpim = readCpim(body);
        if (!cpim) {
            log(LogLevel::Message, Domain, "ill-formed CPIM message refused");
            nua_respond(handle, SIP_400_BAD_REQUEST, NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        // A conference room's server relays for its members: the author is the envelope's, and must be one of them.
        if (auto room = conferenceRoomOf(incoming.local, from)) {
            auto author = bareAddress(address::AddressImpl::parse(cleanUtf8(cpim->from)));
            const auto *conference = room->conference();
            const bool fromMe = author && conference::identityOf(*author) == conference->me();
            if (!author || !author->isValid() || !conference->participant(conference::identityOf(*author))) {
                log(LogLevel::Message, Domain, "message of a non-member of " + room->getIdentifier() + " ignored");
                nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
                return;
            }
            // The server gives the user's devices what any of them sent: this device's own comes back, and is
            // here already.
            if (fromMe && cpim->contentType != Imdn &&
                (cpim->messageId.empty() ||
                 mStore.findByMessageId(room->storageId(), cleanUtf8(cpim->messageId), true) ||
                 (cpim->contentType == e2e::EnvelopeType &&
                  mE2e.sentHere(conference::identityOf(*bareAddress(incoming.local)), cpim->content)))) {
                nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
                return;
            }
            incoming.outgoing = fromMe && cpim->contentType != Imdn;
            incoming.from = std::move(author);
            incoming.room = std::move(room);
        }
        if (cpim->contentType == e2e::EnvelopeType && !incoming.room) {
            nua_respond(handle, SIP_415_UNSUPPORTED_MEDIA, NUTAG_WITH_THIS(nua), SIPTAG_ACCEPT_STR(Accepted),
                        TAG_END());
            return;
        }
        // A message sent again (our answer was lost) is taken once: its keys were used the first time.
        if (incoming.room && cpim->contentType == e2e::EnvelopeType && !cpim->messageId.empty() &&
            mStore.findByMessageId(incoming.room->storageId(), cleanUtf8(cpim->messageId), false)) {
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        // In an encrypted room only delivery and typing notices may come in clear; everything else is opened first.
        if (incoming.room &&
            (cpim->contentType == e2e::EnvelopeType ||
             (incoming.room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)) &&
              cpim->contentType != Composing && cpim->contentType != Imdn)) &&
            !unseal(incoming, *cpim)) {
            // Taken: what does not open is told to the room, which goes on.
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        // Of what the user's other devices send, only their messages are shown here.
        if (incoming.outgoing && !isMessageBodyType(cpim->contentType)) {
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        if (cpim->contentType == Composing) {
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
            takeComposing(incoming, cpim->content);
            return;
        }
        if (cpim->contentType == Reaction) {
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
            takeReaction(incoming, *cpim);
            return;
        }
        if (cpim->contentType == Ephemeral) {
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
            takeEphemeral(incoming, *cpim);
            return;
        }
        if (cpim->contentType == Imdn) {
            // A notice is taken whatever it says: what it names is looked up only among the sender's rooms.
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
            takeNotice(incoming, cpim->content);
            return;
        }
        if (cpim->content.size() > limit) {
            nua_respond(handle, SIP_413_REQUEST_TOO_LARGE, NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        if (!isMessageBodyType(cpim->contentType)) {
            nua_respond(handle, SIP_415_UNSUPPORTED_MEDIA, NUTAG_WITH_THIS(nua), SIPTAG_ACCEPT_STR(Accepted),
                        TAG_END());
            return;
        }
        auto contents = readMessageBody(cpim->contentTypeHeader, cpim->content);
        if (!contents) {
            log(LogLevel::Message, Domain, "ill-formed message body refused");
            nua_respond(handle, SIP_400_BAD_REQUEST, NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        incoming.contents = std::move(*contents);
        incoming.cpim = std::move(*cpim);
    } else if (conferenceRoomOf(incoming.local, from)) {
        // Without an envelope nothing names the author.
        nua_respond(handle, SIP_415_UNSUPPORTED_MEDIA, NUTAG_WITH_THIS(nua), SIPTAG_ACCEPT_STR("message/cpim"),
                    TAG_END());
        return;
    } else if (mime == Composing) {
        nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
        takeComposing(incoming, body);
        return;
    } else {
        std::string full = mime;
        if (const char *boundary = type ? msg_params_find(type->c_params, "boundary=") : nullptr)
            full += ";boundary=" + std::string(boundary);
        auto contents = readMessageBody(full, body);
        if (!contents) {
            log(LogLevel::Message, Domain, "ill-formed message body refused");
            nua_respond(handle, SIP_400_BAD_REQUEST, NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        incoming.contents = std::move(*contents);
        incoming.cpim.contentType = mime;
    }
    const auto stored = store(incoming);
    nua_respond(handle, stored.status, sip_status_phrase(stored.status), NUTAG_WITH_THIS(nua), TAG_END());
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
        log(LogLevel::Error, Domain, "cannot store a message of " + room->getIdentifier());
        return {500, room, nullptr};
    }
    auto message = room->messageOf(std::move(row));
    room->touch(message->getTime());
    std::shared_ptr<ChatRoom> roomHandle = room;
    std::shared_ptr<ChatMessage> handle = message;
    room->notify([&](ChatRoomListener &listener) { listener.onChatMessageShouldBeStored(roomHandle, handle); });
    return {200, room, message};
}

void ChatManager::takeNotice(const Incoming &incoming, const std::string &xml) {
    const auto notice = readImdn(xml);
    if (!notice) {
        log(LogLevel::Message, Domain, "unreadable notice ignored");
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
            log(LogLevel::Message, Domain, "notice for an unknown message ignored");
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
        log(LogLevel::Message, Domain, "notice for an unknown message ignored");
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

void ChatManager::takeReaction(const Incoming &incoming, const CpimMessage &cpim) {
    // Only the room's peer reacts here: from anyone else the message is not found.
    const auto room = incoming.room ? incoming.room : find(bareAddress(incoming.local), bareAddress(incoming.from));
    const auto message = room ? room->messageWithId(cleanUtf8(cpim.reactionTo)) : nullptr;
    if (!message || cpim.content.size() > LongestReaction) {
        log(LogLevel::Message, Domain, "reaction ignored");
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
    if (!applyReaction(room, message, room->getLocalAddress(), body))
        return;
    CpimMessage cpim;
    cpim.from = room->getLocalAddress()->asStringUriOnly();
    cpim.to = room->getPeerAddress()->asStringUriOnly();
    cpim.dateTime = utcNow();
    cpim.messageId = sip::makeCnonce();
    cpim.reactionTo = message->getMessageId();
    cpim.contentType = std::string(Reaction) + ";charset=UTF-8";
    cpim.content = body;
    auto request = requestTo(room);
    request.contentType = Cpim;
    sendEnveloped(room, std::move(request), std::move(cpim), [](bool success) {
        if (!success)
            log(LogLevel::Message, Domain, "a reaction did not get through");
    });
}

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
    cpim.contentType = Ephemeral;
    cpim.content = std::to_string(enabled ? lifetime : 0);
    auto request = requestTo(room);
    request.contentType = Cpim;
    sendEnveloped(room, std::move(request), std::move(cpim), [](bool success) {
        if (!success)
            log(LogLevel::Message, Domain, "an ephemeral setting did not get through");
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
        cpim.contentType = Composing;
        cpim.content = writeIsComposing({active, refreshSeconds});
        request.contentType = Cpim;
        request.body = writeCpim(cpim);
    } else {
        request.contentType = Composing;
        request.body = writeIsComposing({active, refreshSeconds});
    }
    start(std::move(request), [](bool) {});
}

void ChatManager::tick(std::chrono::steady_clock::time_point now) {
    // Whole seconds: a message goes once the second of its expiry is over, never before its lifetime.
    if (const time_t seconds = std::time(nullptr); mNextExpiry != 0 && seconds > mNextExpiry)
        deleteExpired(seconds - 1);
    const auto idle = composingTimes().idle;
    const auto rooms = mRooms;
    for (const auto &room : rooms) {
        auto &composing = room->composing();
        if (composing.lastKeystroke && now - *composing.lastKeystroke >= idle) {
            composing.lastKeystroke.reset();
            sendComposing(room, false, 0);
        }
        if (composing.remoteUntil && now >= *composing.remoteUntil)
            remoteComposing(room, false);
    }
}

std::optional<std::chrono::steady_clock::time_point> ChatManager::nextDue() const {
    std::optional<std::chrono::steady_clock::time_point> due;
    const auto consider = [&due](std::optional<std::chrono::steady_clock::time_point> when) {
        if (when && (!due || *when < *due))
            due = when;
    };
    if (mNextExpiry != 0) {
        const auto left = std::chrono::seconds(std::max<time_t>(0, mNextExpiry + 1 - std::time(nullptr)));
        consider(std::chrono::steady_clock::now() + left);
    }
    const auto idle = composingTimes().idle;
    for (const auto &room : mRooms) {
        const auto &composing = room->composing();
        if (composing.lastKeystroke)
            consider(*composing.lastKeystroke + idle);
        consider(composing.remoteUntil);
    }
    return due;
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
    cpim.contentType = std::string(Imdn);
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
    request.contentType = std::string(Cpim);
    request.body = writeCpim(cpim);
    start(std::move(request), [identifier = room->getIdentifier()](bool success) {
        if (!success)
            log(LogLevel::Message, Domain, "the other devices of " + identifier + " were not told it was read");
    });
}

void ChatManager::roomRead(const std::shared_ptr<ChatRoomImpl> &room) {
    std::shared_ptr<ChatRoom> handle = room;
    auto core = mHost.coreHandle();
    room->notify([&](ChatRoomListener &listener) { listener.onChatRoomRead(handle); });
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onChatRoomRead(core, handle); });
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

bool ChatManager::waitsForRegistration(const std::shared_ptr<Account> &account) const {
    const auto params = account ? account->getParams() : nullptr;
    if (!params || !params->registerEnabled())
        return false;
    const auto state = account->getState();
    return state != RegistrationState::Ok && state != RegistrationState::Refreshing;
}

void ChatManager::send(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto room = message->room();
    auto &row = message->row();
    if (!room || !message->isOutgoing())
        return;
    // Once written, only a message that failed goes out again.
    if (row.id != 0 && message->getState() != ChatMessage::State::NotDelivered &&
        message->getState() != ChatMessage::State::FileTransferError)
        return;
    const time_t now = std::time(nullptr);
    if (row.id == 0) {
        row.room = room->storageId();
        row.messageId = sip::makeCnonce();
        row.time = now;
        if (room->ephemeralEnabled())
            row.ephemeralLifetime = room->getEphemeralLifetime();
        row.contents = message->contentRows();
        if (mStore.insertMessage(row)) {
            message->stored(row.contents);
            room->adopt(message);
        } else {
            log(LogLevel::Error, Domain, "cannot store an outgoing message of " + room->getIdentifier());
        }
        row.contents.clear();
    }
    room->touch(now);
    // The message tells the peer that the typing is over.
    room->composing().lastKeystroke.reset();
    if (!uploadNext(message))
        dispatch(message);
}

FileTransfers::Limits ChatManager::transferLimits() const {
    FileTransfers::Limits limits;
    limits.stall = std::chrono::seconds(
        std::max(1, mHost.callConfig().getInt("misc", "file_transfer_stall_timeout", StallSeconds)));
    return limits;
}

bool ChatManager::uploadNext(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto &contents = message->contents();
    const auto next =
        std::find_if(contents.begin(), contents.end(), [](const auto &content) { return content->needsUpload(); });
    if (next == contents.end())
        return false;
    const auto content = *next;
    auto &row = content->row();
    const auto &config = mHost.callConfig();
    const std::string server = config.getString("misc", "file_transfer_server_url", "");
    const auto largest =
        static_cast<std::uint64_t>(std::max(0, config.getInt("misc", "max_file_transfer_size", LargestUpload)));
    std::error_code error;
    const auto size = row.filePath.empty() ? 0 : std::filesystem::file_size(row.filePath, error);
    std::string problem;
    if (server.empty())
        problem = "no file-transfer server is set";
    else if (row.filePath.empty() || error || !std::filesystem::is_regular_file(row.filePath, error))
        problem = "the file " + row.filePath + " cannot be read";
    else if (size > largest)
        problem =
            "the file has " + std::to_string(size) + " bytes, more than the " + std::to_string(largest) + " allowed";
    if (!problem.empty()) {
        log(LogLevel::Warning, Domain, "file not sent: " + problem);
        message->changeState(ChatMessage::State::FileTransferError);
        return true;
    }
    row.fileSize = size;
    message->changeState(ChatMessage::State::FileTransferInProgress);
    std::weak_ptr<ChatManager> weak = weak_from_this();
    const auto room = message->room();
    auto authorize = [weak, room, server](const http::Response &challenge) {
        const auto self = weak.lock();
        return self && room ? self->uploadAuthorization(room, challenge, server) : std::string();
    };
    // In an end-to-end encrypted room the server holds only ciphertext.
    const bool encrypt = room && room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted));
    if (!mFiles.upload(message, content, server, transferLimits(), encrypt, std::move(authorize),
                       [weak, message, content](const FileTransfers::Uploaded &result) {
                           if (auto self = weak.lock())
                               self->uploadFinished(message, content, result);
                       }))
        message->changeState(ChatMessage::State::FileTransferError);
    return true;
}

void ChatManager::uploadFinished(const std::shared_ptr<ChatMessageImpl> &message,
                                 const std::shared_ptr<ContentImpl> &content, const FileTransfers::Uploaded &result) {
    if (!result.ok) {
        message->changeState(ChatMessage::State::FileTransferError);
        return;
    }
    auto &row = content->row();
    row.url = result.url;
    row.expiry = result.until;
    mStore.updateContent(row);
    if (uploadNext(message))
        return;
    message->changeState(ChatMessage::State::FileTransferDone);
    dispatch(message);
}

std::string ChatManager::uploadAuthorization(const std::shared_ptr<ChatRoomImpl> &room, const http::Response &challenge,
                                             const std::string &url) {
    const auto local = room->getLocalAddress();
    auto authorization = account::httpDigestAuthorization(mHost.authStore(), local->getUsername(), local->getDomain(),
                                                          challenge, "POST", url);
    if (authorization.empty())
        log(LogLevel::Warning, Domain, "the file-transfer server asks for credentials the account does not have");
    return authorization;
}

bool ChatManager::download(const std::shared_ptr<ChatMessageImpl> &message, const std::shared_ptr<ContentImpl> &content,
                           const std::string &target) {
    return mFiles.download(message, content, target, transferLimits());
}

void ChatManager::cancelFileTransfer(const ChatMessageImpl &message) {
    mFiles.cancel(&message);
}

void ChatManager::autoDownload(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto &config = mHost.callConfig();
    const int largest = config.getInt("app", "auto_download_incoming_files_max_size", -1);
    const std::string folder = Factory::get()->getDownloadDir();
    if (largest < 0 || folder.empty())
        return;
    std::error_code error;
    const auto canonicalFolder = std::filesystem::canonical(folder, error);
    if (error)
        return;
    // "No limit" is the user's: what a sender may make us fetch unasked stays within what we would send.
    const auto ceiling = static_cast<std::uint64_t>(
        largest > 0 ? largest : std::max(0, config.getInt("misc", "max_file_transfer_size", LargestUpload)));
    // Only files of our own file-transfer server come unasked: anyone may name any address, a local one too.
    const std::string server = http::originOf(config.getString("misc", "file_transfer_server_url", ""));
    auto limits = transferLimits();
    limits.automatic = true;
    for (const auto &content : message->contents()) {
        if (!content->isFileTransfer() || content->row().fileSize > ceiling)
            continue;
        if (server.rfind("https://", 0) != 0 || http::originOf(content->row().url) != server) {
            log(LogLevel::Message, Domain, "file not downloaded by itself: it is not on the file-transfer server");
            continue;
        }
        const auto target = canonicalFolder / content->getName();
        // The name is a base name already; the check holds whatever a later change to names lets through.
        if (target.parent_path() != canonicalFolder)
            continue;
        // One transfer at a time per message: the others wait for downloadContent.
        if (mFiles.download(message, content, target.string(), limits))
            return;
    }
}

void ChatManager::dispatch(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto room = message->room();
    if (!room)
        return;
    auto account = accountOf(room->getLocalAddress());
    const bool waits = waitsForRegistration(account);
    message->changeState(waits ? ChatMessage::State::PendingDelivery : ChatMessage::State::InProgress);
    std::shared_ptr<ChatRoom> roomHandle = room;
    const std::shared_ptr<const EventLog> event = message->event();
    room->notify([&](ChatRoomListener &listener) { listener.onChatMessageSending(roomHandle, event); });
    if (waits) {
        log(LogLevel::Message, Domain, "message of " + room->getIdentifier() + " waits for the registration");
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
        publishKeys(account, [weak, weakAccount](bool) {
            const auto self = weak.lock();
            if (const auto account = weakAccount.lock(); self && account)
                self->askForRooms(account);
        });
    } else {
        publishKeys(account, {});
    }
    const auto rooms = mRooms;
    for (const auto &room : rooms) {
        if (!room->getLocalAddress()->weakEqual(identity))
            continue;
        followConferenceAgain(room);
        for (auto &row : mStore.pending(room->storageId())) {
            auto message = room->messageOf(std::move(row));
            message->changeState(ChatMessage::State::InProgress);
            transmit(message);
        }
    }
}

MessageTransmission::Request ChatManager::requestTo(const std::shared_ptr<ChatRoomImpl> &room) const {
    MessageTransmission::Request request;
    request.requestUri = room->getPeerAddress()->asStringUriOnly();
    request.from = address::headerText(*room->getLocalAddress());
    request.to = address::headerText(*room->getPeerAddress());
    auto account = accountOf(room->getLocalAddress());
    if (!account)
        account = defaultAccount();
    if (const auto params = account ? account->getParams() : nullptr) {
        const auto routes = params->getRoutesAddresses();
        if (!routes.empty())
            request.route = routeHeader(routes.front()->asStringUriOnly());
        else if (const auto server = params->getServerAddress())
            request.route = routeHeader(server->asStringUriOnly());
    }
    return request;
}

void ChatManager::askForRooms(const std::shared_ptr<Account> &account) {
    const auto params = account->getParams();
    const auto identity = params ? bareAddress(params->getIdentityAddress()) : nullptr;
    const std::string factory = params ? params->getConferenceFactoryUri() : std::string();
    if (!identity || factory.empty() || !mRoomsAsked.insert(identity->asStringUriOnly()).second)
        return;
    MessageTransmission::Request request;
    request.requestUri = factory;
    request.from = address::headerText(*identity);
    request.to = factory;
    const auto routes = params->getRoutesAddresses();
    if (!routes.empty())
        request.route = routeHeader(routes.front()->asStringUriOnly());
    else if (const auto server = params->getServerAddress())
        request.route = routeHeader(server->asStringUriOnly());
    request.contentType = std::string(focus::ChatRoomsRequestType);
    const std::string user = identity->asStringUriOnly();
    start(std::move(request), [user](bool success) {
        if (!success)
            log(LogLevel::Message, Domain, "the chat factory did not list the rooms of " + user);
    });
}

bool ChatManager::usesCpim(const std::shared_ptr<ChatRoomImpl> &room) const {
    if (room->conference())
        return true;
    const auto account = accountOf(room->getLocalAddress());
    const auto params = account ? account->getParams() : nullptr;
    return params && params->cpimInBasicChatRoomEnabled();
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
        request.contentType = Cpim;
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

std::optional<e2e::KeyServerClient::Target> ChatManager::keyServerOf(const std::shared_ptr<Account> &account) const {
    const auto params = account ? account->getParams() : nullptr;
    const auto identity = params ? bareAddress(params->getIdentityAddress()) : nullptr;
    if (!identity || params->getKestServerUrl().empty())
        return std::nullopt;
    return e2e::KeyServerClient::Target{
        params->getKestServerUrl(), conference::identityOf(*identity),
        e2e::accountAuthorization(mHost.authStore(), identity->getUsername(), identity->getDomain())};
}

void ChatManager::publishKeys(const std::shared_ptr<Account> &account, std::function<void(bool)> done) {
    if (auto target = keyServerOf(account))
        mE2e.publish(*target, std::move(done));
    else if (done)
        done(false);
}

bool ChatManager::endToEndAvailable(const std::shared_ptr<Account> &account) const {
    const auto target = keyServerOf(account);
    return target && mE2e.available(target->user);
}

std::string ChatManager::endToEndDeviceId(const std::shared_ptr<ChatRoomImpl> &room) {
    const auto target = room ? keyServerOf(accountOf(room->getLocalAddress())) : std::nullopt;
    return target ? mE2e.identities().device(target->user).id : std::string();
}

void ChatManager::sendEnveloped(const std::shared_ptr<ChatRoomImpl> &room, MessageTransmission::Request request,
                                CpimMessage cpim, MessageTransmission::Done done) {
    if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted))) {
        startSealed(room, std::move(request), std::move(cpim), std::move(done));
        return;
    }
    request.body = writeCpim(cpim);
    start(std::move(request), std::move(done));
}

void ChatManager::startSealed(const std::shared_ptr<ChatRoomImpl> &room, MessageTransmission::Request request,
                              CpimMessage cpim, MessageTransmission::Done done) {
    const auto target = keyServerOf(accountOf(room->getLocalAddress()));
    const auto members = endToEndMembers(room);
    const bool others = std::any_of(members.begin(), members.end(),
                                    [&](const auto &member) { return target && member.user != target->user; });
    if (!target || !others) {
        log(LogLevel::Warning, Domain,
            "message of " + room->getIdentifier() + " not sent: nobody to encrypt it for, or no key server");
        done(false);
        return;
    }
    std::weak_ptr<ChatManager> weak = weak_from_this();
    const std::string messageId = cpim.messageId;
    const std::string contentType = cpim.contentType;
    const std::string content = std::move(cpim.content);
    const int maxAge = mHost.callConfig().getInt("e2e", "device_list_max_age",
                                                 static_cast<int>(e2e::DeviceDirectory::DefaultMaxAge.count()));
    mE2e.setDeviceListMaxAge(std::chrono::seconds(std::max(0, maxAge)));
    mE2e.seal(*target, members, messageId, contentType, content,
              [weak, request = std::move(request), cpim = std::move(cpim),
               done = std::move(done)](std::optional<std::string> envelope) mutable {
                  const auto self = weak.lock();
                  if (!self)
                      return;
                  if (!envelope) {
                      log(LogLevel::Warning, Domain, "message not sent: it cannot be encrypted for the room");
                      done(false);
                      return;
                  }
                  cpim.contentType = e2e::EnvelopeType;
                  cpim.content = std::move(*envelope);
                  request.body = writeCpim(cpim);
                  self->start(std::move(request), std::move(done));
              });
}

bool ChatManager::unseal(const Incoming &incoming, CpimMessage &cpim) {
    const auto &room = incoming.room;
    std::optional<e2e::EndToEnd::Opened> opened;
    if (cpim.contentType == e2e::EnvelopeType)
        opened = mE2e.open(conference::identityOf(*bareAddress(incoming.local)), conference::identityOf(*incoming.from),
                           cleanUtf8(cpim.messageId), cpim.content);
    else
        log(LogLevel::Warning, Domain, "a message in clear in the encrypted room " + room->getIdentifier());
    if (opened) {
        cpim.contentTypeHeader = opened->contentType;
        cpim.contentType = lowered(opened->contentType.substr(0, opened->contentType.find(';')));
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
    cpim.contentType = Imdn;
    cpim.content = writeImdn(notice);
    auto request = requestTo(room);
    request.contentType = Cpim;
    request.body = writeCpim(cpim);
    start(std::move(request), [messageId](bool success) {
        if (!success)
            log(LogLevel::Message, Domain, "a notice for " + messageId + " did not get through");
    });
}

void ChatManager::sendDisplayNotices(const std::shared_ptr<ChatRoomImpl> &room,
                                     const std::vector<std::string> &messageIds) {
    for (const auto &id : messageIds)
        sendNotice(room, id, ImdnNotice::Kind::Displayed);
    if (!messageIds.empty())
        tellOwnDevicesRead(room, messageIds.back());
}

void ChatManager::start(MessageTransmission::Request request, MessageTransmission::Done done) {
    if (!mHost.sipStack()) {
        log(LogLevel::Warning, Domain, "MESSAGE not sent: the SIP stack is not running");
        done(false);
        return;
    }
    auto transmission = std::make_unique<MessageTransmission>(*this, std::move(request), std::move(done));
    auto *started = transmission.get();
    mSending.push_back(std::move(transmission));
    started->start();
}

void ChatManager::delivered(const std::shared_ptr<ChatMessageImpl> &message, bool success) {
    const auto state = message->getState();
    // A notice may overtake the answer to the message itself: a later state stays.
    if (!success)
        message->changeState(ChatMessage::State::NotDelivered);
    else if (state != ChatMessage::State::DeliveredToUser && state != ChatMessage::State::Displayed)
        message->changeState(ChatMessage::State::Delivered);
    const auto room = message->room();
    if (!success || !room)
        return;
    // Participants' notices may have come before the server's answer.
    aggregateDelivery(room, message);
    std::shared_ptr<ChatRoom> roomHandle = room;
    const std::shared_ptr<const EventLog> event = message->event();
    room->notify([&](ChatRoomListener &listener) { listener.onChatMessageSent(roomHandle, event); });
}

void ChatManager::finished(MessageTransmission *transmission) {
    // Not now: the transmission is still inside its own event.
    std::weak_ptr<ChatManager> weak = weak_from_this();
    mHost.postToCore([weak, transmission] {
        if (auto self = weak.lock())
            std::erase_if(self->mSending, [&](const auto &held) { return held.get() == transmission; });
    });
}

void ChatManager::stackStopping() {
    mFiles.cancelAll();
    for (const auto &room : mRooms)
        if (auto *conference = room->conference())
            conference->abandon();
    auto sending = std::exchange(mSending, {});
    std::vector<MessageTransmission::Done> unanswered;
    for (auto &transmission : sending)
        if (auto done = transmission->abandon())
            unanswered.push_back(std::move(done));
    for (auto &done : unanswered)
        done(false);
}

} // namespace parlovox::chat
