#include "focus/chat_factory.hh"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>
#include <vector>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/url.h>

#include "chat/cpim.hh"
#include "chat/imdn.hh"
#include "focus/log_domain.hh"
#include "focus/offerless_session.hh"
#include "focus/request_identity.hh"
#include "focus/session_body.hh"
#include "logging/log.hh"

namespace parlovox::focus {

namespace {

constexpr std::string_view RoomPrefix = "chat-";
constexpr const char *ChatSubscriptionExpires = "600";
constexpr std::string_view CpimType = "message/cpim";
constexpr std::string_view ImdnType = "message/imdn+xml";
constexpr std::string_view OneToOne = "one-to-one";
constexpr std::string_view Encrypted = "encrypted";
// Waits of 1, 2, 4, 8, 16 and 16 s: about three quarters of a minute for a member's side to take a message.
constexpr int RelayAttempts = 7;

// How a room names a member's device: by its GRUU-like "<entity>;gr=urn:uuid:<id>" when the Contact carries an
// RFC 5626 instance (the id its end-to-end keys go by), else by the Contact itself.
std::string endpointOf(const sip_t *sip, const std::string &entity) {
    if (!sip->sip_contact)
        return entity;
    constexpr std::string_view Prefix = "\"<urn:uuid:";
    if (const char *instance = msg_header_find_param(sip->sip_contact->m_common, "+sip.instance=")) {
        const std::string_view value(instance);
        if (value.size() > Prefix.size() + 2 && value.starts_with(Prefix) && value.ends_with(">\"")) {
            const auto id = value.substr(Prefix.size(), value.size() - Prefix.size() - 2);
            if (std::all_of(id.begin(), id.end(),
                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '-'; }))
                return entity + ";gr=urn:uuid:" + std::string(id);
        }
    }
    return fullUri(sip->sip_contact->m_url);
}

std::string typeOf(const sip_t *sip) {
    return sip && sip->sip_content_type && sip->sip_content_type->c_type ? sip->sip_content_type->c_type : "";
}

} // namespace

ChatFactory::ChatFactory(sip::Stack &stack, std::string hostPort, std::string mediaAddress, std::string outboundProxy,
                         std::chrono::seconds roomsInterval)
    : mStack(stack), mHostPort(std::move(hostPort)), mMediaAddress(std::move(mediaAddress)),
      mOutboundProxy(std::move(outboundProxy)), mTrust(mOutboundProxy), mRoomsInterval(roomsInterval) {
    if (!mTrust.enabled())
        log(LogLevel::Warning, LogDomain, "no proxy in front: chat rooms take the From of requests as written");
}

ChatFactory::~ChatFactory() {
    for (auto &[handle, id] : mHandles)
        sip::Stack::destroyHandle(handle);
    for (auto &[handle, relay] : mRelays)
        sip::Stack::destroyHandle(handle);
}

bool ChatFactory::names(const sip_t *sip) {
    const char *user = sip && sip->sip_request ? sip->sip_request->rq_url->url_user : nullptr;
    return user && std::string_view(user).starts_with(RoomPrefix);
}

bool ChatFactory::vouchedFor(nua_handle_t *handle, const sip_t *sip, bool destroy) {
    if (mTrust.vouchesForCurrentRequest(mStack.nua()))
        return true;
    log(LogLevel::Warning, LogDomain,
        "chat request from " + senderOf(sip) + " refused: it did not come through the proxy");
    nua_respond(handle, 403, "Not Through The Proxy", NUTAG_WITH_THIS(mStack.nua()), TAG_END());
    if (destroy)
        nua_handle_destroy(handle);
    return false;
}

ChatConference *ChatFactory::roomOf(const sip_t *sip) {
    if (!names(sip))
        return nullptr;
    const std::string user = sip->sip_request->rq_url->url_user;
    const auto found = mRooms.find(user.substr(RoomPrefix.size()));
    return found == mRooms.end() ? nullptr : found->second.get();
}

ChatConference *ChatFactory::roomOfHandle(nua_handle_t *handle) {
    const auto known = mHandles.find(handle);
    if (known == mHandles.end())
        return nullptr;
    const auto found = mRooms.find(known->second);
    return found == mRooms.end() ? nullptr : found->second.get();
}

void ChatFactory::create(nua_handle_t *handle, const sip_t *sip, const std::string &offer,
                         const std::vector<std::string> &invitees) {
    if (!vouchedFor(handle, sip, true))
        return;
    nua_t *nua = mStack.nua();
    const std::string creator = senderOf(sip);
    std::vector<std::string> members;
    for (const auto &invitee : invitees)
        if (auto entity = identityOfText(invitee); !entity.empty() && entity != creator)
            members.push_back(entity);
    const url_t *target = sip->sip_request->rq_url;
    const bool oneToOne = target->url_params && url_has_param(target, std::string(OneToOne).c_str());
    const bool encrypted = target->url_params && url_has_param(target, std::string(Encrypted).c_str());
    if (creator.empty() || members.empty() || (oneToOne && members.size() != 1)) {
        nua_respond(handle, 400, "Bad Participant List", NUTAG_WITH_THIS(nua), TAG_END());
        nua_handle_destroy(handle);
        return;
    }
    const std::string id = randomHex(12);
    std::optional<std::string> session;
    OwnOffer own;
    if (!offer.empty()) {
        session = refusingAnswer(offer, mMediaAddress);
        if (!session) {
            nua_respond(handle, 488, "Not Acceptable Here", NUTAG_WITH_THIS(nua), TAG_END());
            nua_handle_destroy(handle);
            return;
        }
    } else {
        // The port is bound, never read: the stream stays inactive, yet the offer names a port of ours.
        own.port = MixerLeg::create("offer-" + id, mMediaAddress);
        if (!own.port) {
            nua_respond(handle, 503, "Service Unavailable", NUTAG_WITH_THIS(nua), TAG_END());
            nua_handle_destroy(handle);
            return;
        }
        own.offer = inactiveOffer(mMediaAddress, own.port->port());
        session = own.offer;
    }
    const std::string uri = "sip:" + std::string(RoomPrefix) + id + "@" + mHostPort;
    const std::string subject = sip->sip_subject && sip->sip_subject->g_value ? sip->sip_subject->g_value : "";
    auto room = std::make_unique<ChatConference>(id, uri, subject, oneToOne, encrypted);
    // Whoever creates a group room runs it; in a room of two, both do.
    room->member(creator).admin = true;
    room->setCreator(creator);
    for (const auto &entity : members)
        room->member(entity).admin = oneToOne;
    auto &created = *room;
    mRooms[id] = std::move(room);
    // The session only tells the room's address: the creator ends it once it has the answer.
    nua_handle_bind(handle, this);
    mHandles[handle] = id;
    if (own.port)
        mOwnOffers[handle] = std::move(own);
    const std::string contact = "<" + uri + ">;isfocus";
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), SIPTAG_CONTACT_STR(contact.c_str()),
                SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(session->c_str()), TAG_END());
    log(LogLevel::Message, LogDomain,
        "chat room " + uri + " created by " + creator + " with " + std::to_string(members.size()) + " invitees");
    for (const auto &entity : members)
        invite(created, entity);
}

std::string ChatFactory::createForConference(const std::string &conferenceUri, const std::string &subject,
                                             const std::string &creator, const std::vector<std::string> &members,
                                             bool encrypted) {
    const std::string id = randomHex(12);
    const std::string uri = "sip:" + std::string(RoomPrefix) + id + "@" + mHostPort;
    auto room = std::make_unique<ChatConference>(id, uri, subject, false, encrypted);
    room->setConferenceUri(conferenceUri);
    if (!creator.empty())
        room->member(creator).admin = true;
    for (const auto &member : members)
        if (const auto entity = identityOfText(member); !entity.empty())
            room->member(entity);
    auto &created = *room;
    mRooms[id] = std::move(room);
    log(LogLevel::Message, LogDomain,
        "chat room " + uri + " created for " + conferenceUri + " with " + std::to_string(created.members().size()) +
            " members");
    for (const auto &[entity, member] : created.members())
        invite(created, entity);
    return uri;
}

void ChatFactory::addMember(const std::string &roomUri, const std::string &entity) {
    const std::string prefix = "sip:" + std::string(RoomPrefix);
    const auto at = roomUri.find('@');
    const auto found = roomUri.starts_with(prefix) && at != std::string::npos
                           ? mRooms.find(roomUri.substr(prefix.size(), at - prefix.size()))
                           : mRooms.end();
    if (entity.empty() || found == mRooms.end() || found->second->findMember(entity))
        return;
    auto &room = *found->second;
    room.member(entity);
    log(LogLevel::Message, LogDomain, entity + " joins the conversation " + room.uri() + " with its call");
    publish(room, room.memberChange(entity, false));
    invite(room, entity);
}

void ChatFactory::invite(const ChatConference &room, const std::string &entity) {
    sendTo(room, entity, std::string(ConferenceInfoType), writeConferenceDocument(room.fullState()));
}

void ChatFactory::sendTo(const ChatConference &room, const std::string &entity, const std::string &type,
                         const std::string &body) {
    send({"<" + room.uri() + ">", entity, type, body, 0});
}

void ChatFactory::send(Relay relay) {
    nua_handle_t *handle = mStack.createHandle(this);
    const std::string to = "<" + relay.entity + ">";
    const std::string route = mOutboundProxy.empty() ? "" : "<" + mOutboundProxy + ";lr>";
    nua_message(handle, NUTAG_URL(relay.entity.c_str()), SIPTAG_FROM_STR(relay.from.c_str()), SIPTAG_TO_STR(to.c_str()),
                TAG_IF(!route.empty(), NUTAG_INITIAL_ROUTE_STR(route.c_str())),
                SIPTAG_CONTENT_TYPE_STR(relay.type.c_str()), SIPTAG_PAYLOAD_STR(relay.body.c_str()), TAG_END());
    ++relay.attempts;
    mRelays[handle] = std::move(relay);
}

void ChatFactory::relayAnswered(nua_handle_t *handle, int status, const sip_t *sip) {
    sip::Stack::destroyHandle(handle);
    auto found = mRelays.find(handle);
    if (found == mRelays.end())
        return;
    Relay relay = std::move(found->second);
    mRelays.erase(found);
    if (status < 300)
        return;
    // Busy: that sender was too fast for the member's side; unavailable: it is overloaded for a while.
    const bool later = status == 486 || status == 503;
    if (!later || relay.attempts >= RelayAttempts) {
        log(LogLevel::Message, LogDomain,
            "a relayed message to " + relay.entity + " was refused: " + std::to_string(status));
        tellRefusal(relay);
        dropUnreachable(relay, status);
        return;
    }
    // Doubling waits spread the retries of a burst; a Retry-After is taken within reason.
    auto wait = std::chrono::seconds(1) * (1 << std::min(relay.attempts - 1, 4));
    if (sip && sip->sip_retry_after)
        wait = std::clamp(std::chrono::seconds(sip->sip_retry_after->af_delta), std::chrono::seconds(1),
                          std::chrono::seconds(30));
    mRetries.emplace(std::chrono::steady_clock::now() + wait, std::move(relay));
}

void ChatFactory::tellRefusal(const Relay &relay) {
    if (relay.type != CpimType)
        return;
    const auto cpim = chat::readCpim(relay.body);
    // Only a message that asked for receipts, and not the author's own copy: its other devices have nothing to
    // tell it.
    if (!cpim || cpim->contentType == ImdnType || !cpim->wantsDelivery || cpim->messageId.empty())
        return;
    const std::string author = identityOfText(cpim->from);
    if (author.empty() || author == relay.entity)
        return;
    // Said as the member would say it, so that the author shows the message as not delivered to that member
    // rather than as sent.
    chat::CpimMessage notice;
    notice.from = relay.entity;
    notice.to = author;
    notice.dateTime = chat::utcNow();
    notice.messageId = "refused-" + cpim->messageId + "-" + relay.entity;
    notice.contentType = std::string(ImdnType);
    notice.content = chat::writeImdn({cpim->messageId, chat::ImdnNotice::Kind::DeliveryFailed, notice.dateTime});
    send({relay.from, author, std::string(CpimType), chat::writeCpim(notice), 0});
}

void ChatFactory::dropUnreachable(const Relay &relay, int status) {
    // Not what it is (415), not the method (405), nothing of the kind (501): an offline or busy member stays one.
    if (relay.type != ConferenceInfoType || (status != 415 && status != 405 && status != 501))
        return;
    const auto found = std::find_if(mRooms.begin(), mRooms.end(),
                                    [&](const auto &room) { return "<" + room.second->uri() + ">" == relay.from; });
    if (found == mRooms.end() || !found->second->findMember(relay.entity))
        return;
    const std::string id = found->first;
    auto &room = *found->second;
    log(LogLevel::Message, LogDomain, relay.entity + " cannot take part in " + room.uri() + ": removed");
    room.removeMember(relay.entity);
    publish(room, room.memberChange(relay.entity, true));
    dropSubscribers(room, relay.entity);
    if (room.members().empty())
        end(id);
}

void ChatFactory::tick(std::chrono::steady_clock::time_point now) {
    while (!mRetries.empty() && mRetries.begin()->first <= now) {
        Relay relay = std::move(mRetries.begin()->second);
        mRetries.erase(mRetries.begin());
        send(std::move(relay));
    }
    for (auto it = mRoomsSent.begin(); it != mRoomsSent.end();) {
        if (now - it->second.at < mRoomsInterval) {
            ++it;
            continue;
        }
        if (!it->second.asked) {
            it = mRoomsSent.erase(it);
            continue;
        }
        // What was asked for meanwhile is met now, and starts an interval of its own.
        const std::size_t count = inviteEverywhere(it->first);
        log(LogLevel::Message, LogDomain, it->first + " gets the chat rooms it asked for: " + std::to_string(count));
        it->second = {now, false};
        ++it;
    }
}

void ChatFactory::subscribe(nua_handle_t *handle, const sip_t *sip) {
    if (!vouchedFor(handle, sip, true))
        return;
    nua_t *nua = mStack.nua();
    auto *room = roomOf(sip);
    if (!room) {
        nua_respond(handle, 404, "Not Found", NUTAG_WITH_THIS(nua), TAG_END());
        nua_handle_destroy(handle);
        return;
    }
    if (!sip->sip_event || std::string_view(sip->sip_event->o_type) != "conference") {
        nua_respond(handle, 489, "Bad Event", NUTAG_WITH_THIS(nua), TAG_END());
        nua_handle_destroy(handle);
        return;
    }
    const std::string entity = senderOf(sip);
    if (!room->findMember(entity)) {
        nua_respond(handle, 403, "Not a member", NUTAG_WITH_THIS(nua), TAG_END());
        nua_handle_destroy(handle);
        return;
    }
    if (sip->sip_expires && sip->sip_expires->ex_delta == 0) {
        nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), SIPTAG_EXPIRES_STR("0"), TAG_END());
        nua_notify(handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_terminated), TAG_END());
        nua_handle_destroy(handle);
        return;
    }
    nua_handle_bind(handle, this);
    mHandles[handle] = room->id();
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), SIPTAG_EXPIRES_STR(ChatSubscriptionExpires), TAG_END());
    ChatSubscriber subscriber;
    subscriber.handle = handle;
    subscriber.entity = entity;
    subscriber.endpoint = endpointOf(sip, entity);
    subscriber.since = std::time(nullptr);
    room->subscribers().push_back(subscriber);
    // The others hear of the new device before it gets the whole state, so that versions stay in step.
    const auto change = room->memberChange(entity, false);
    for (auto &other : room->subscribers())
        if (other.handle != handle)
            notify(other, change);
    notify(room->subscribers().back(), room->fullState());
    // The creating device follows the room now, so it knows the room by its address: the creator's other devices
    // are invited, and the creating one passes over its copy.
    if (entity == room->creator() && room->firstCreatorSubscription())
        invite(*room, entity);
}

void ChatFactory::notify(ChatSubscriber &subscriber, const ConferenceDocument &document, bool last) {
    auto numbered = document;
    numbered.version = ++subscriber.version;
    const std::string body = writeConferenceDocument(numbered);
    nua_notify(subscriber.handle, SIPTAG_EVENT_STR("conference"),
               NUTAG_SUBSTATE(last ? nua_substate_terminated : nua_substate_active),
               SIPTAG_CONTENT_TYPE_STR(std::string(ConferenceInfoType).c_str()), SIPTAG_PAYLOAD_STR(body.c_str()),
               TAG_END());
}

void ChatFactory::publish(ChatConference &room, const ConferenceDocument &change) {
    for (auto &subscriber : room.subscribers())
        notify(subscriber, change);
}

void ChatFactory::message(nua_handle_t *handle, const sip_t *sip) {
    if (!vouchedFor(handle, sip, false))
        return;
    nua_t *nua = mStack.nua();
    auto *room = roomOf(sip);
    if (!room) {
        nua_respond(handle, 404, "Not Found", NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    const std::string sender = senderOf(sip);
    if (!room->findMember(sender)) {
        nua_respond(handle, 403, "Not a member", NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    const std::string type = typeOf(sip);
    if (type == ConferenceInfoType)
        adminRequest(*room, sender, handle, sip);
    else if (type == CpimType)
        relay(*room, sender, handle, sip);
    else
        nua_respond(handle, 415, "Unsupported Media Type", NUTAG_WITH_THIS(nua),
                    SIPTAG_ACCEPT_STR("message/cpim, application/conference-info+xml"), TAG_END());
}

void ChatFactory::roomsRequest(nua_handle_t *handle, const sip_t *sip) {
    if (!vouchedFor(handle, sip, false))
        return;
    nua_t *nua = mStack.nua();
    if (typeOf(sip) != ChatRoomsRequestType) {
        nua_respond(handle, 415, "Unsupported Media Type", NUTAG_WITH_THIS(nua),
                    SIPTAG_ACCEPT_STR(std::string(ChatRoomsRequestType).c_str()), TAG_END());
        return;
    }
    const std::string sender = senderOf(sip);
    const auto now = std::chrono::steady_clock::now();
    // Each request sends a message per room: asked in a loop, they would have the focus flood the proxy. Requests
    // within the interval are met once at its end, so that a device that registered meanwhile still gets them.
    auto sent = mRoomsSent.find(sender);
    if (sent != mRoomsSent.end() && now - sent->second.at < mRoomsInterval) {
        if (!sent->second.asked)
            log(LogLevel::Message, LogDomain, sender + " asked for its chat rooms again: they follow later");
        sent->second.asked = true;
        nua_respond(handle, SIP_202_ACCEPTED, NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
    // Every device of the sender gets the invitations; those already in a room pass over them.
    const std::size_t count = inviteEverywhere(sender);
    if (count > 0)
        mRoomsSent[sender] = {now, false};
    log(LogLevel::Message, LogDomain, sender + " asked for its chat rooms: " + std::to_string(count));
}

std::size_t ChatFactory::inviteEverywhere(const std::string &entity) {
    std::size_t count = 0;
    for (auto &[id, room] : mRooms)
        if (!entity.empty() && room->findMember(entity)) {
            invite(*room, entity);
            ++count;
        }
    return count;
}

void ChatFactory::relay(ChatConference &room, const std::string &sender, nua_handle_t *handle, const sip_t *sip) {
    nua_t *nua = mStack.nua();
    const std::string body = payloadOf(sip);
    const auto cpim = chat::readCpim(body);
    if (!cpim) {
        nua_respond(handle, 400, "Bad CPIM", NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    // Members read the author from the CPIM envelope: it must be the one who sent the request.
    if (identityOfText(cpim->from) != sender) {
        nua_respond(handle, 403, "Sender Mismatch", NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    // A notice is for the author of the message it is about; anything else for every member, the author included,
    // whose other devices show what it sent.
    std::vector<std::string> targets;
    if (cpim->contentType == ImdnType) {
        const std::string author = identityOfText(cpim->to);
        if (!room.findMember(author)) {
            nua_respond(handle, 404, "No such member", NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
        targets.push_back(author);
    } else {
        for (const auto &[entity, member] : room.members())
            targets.push_back(entity);
    }
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
    for (const auto &target : targets)
        sendTo(room, target, std::string(CpimType), body);
}

void ChatFactory::adminRequest(ChatConference &room, const std::string &sender, nua_handle_t *handle,
                               const sip_t *sip) {
    nua_t *nua = mStack.nua();
    const auto request = readConferenceDocument(payloadOf(sip));
    if (!request) {
        nua_respond(handle, 400, "Malformed conference-info", NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    // Leaving is everyone's right; the rest is the admins'.
    const bool leaving = !request->subject && request->users.size() == 1 && request->users.front().entity == sender &&
                         request->users.front().state == "deleted";
    const auto *asking = room.findMember(sender);
    if (!leaving && !asking->admin) {
        log(LogLevel::Message, LogDomain, sender + " is no admin of " + room.uri() + ": request refused");
        nua_respond(handle, 403, "Not an admin", NUTAG_WITH_THIS(nua), TAG_END());
        return;
    }
    for (const auto &wanted : request->users)
        if (!room.findMember(wanted.entity) && wanted.state != "full") {
            nua_respond(handle, 400, "No such participant", NUTAG_WITH_THIS(nua), TAG_END());
            return;
        }
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());

    const std::string id = room.id();
    if (request->subject && *request->subject != room.subject()) {
        room.setSubject(*request->subject);
        publish(room, room.subjectChange());
    }
    for (const auto &wanted : request->users) {
        const std::string entity = identityOfText(wanted.entity);
        if (entity.empty())
            continue;
        if (wanted.state == "deleted") {
            log(LogLevel::Message, LogDomain, sender + " removes " + entity + " from " + room.uri());
            // The member hears it is out over its own subscriptions too, which then end.
            room.removeMember(entity);
            publish(room, room.memberChange(entity, true));
            dropSubscribers(room, entity);
            continue;
        }
        auto *member = room.findMember(entity);
        if (!member) {
            room.member(entity);
            publish(room, room.memberChange(entity, false));
            invite(room, entity);
            continue;
        }
        if (wanted.roles && wanted.hasRole("admin") != member->admin) {
            member->admin = wanted.hasRole("admin");
            publish(room, room.memberChange(entity, false));
        }
    }
    if (room.members().empty())
        end(id);
}

void ChatFactory::dropSubscribers(ChatConference &room, const std::string &entity) {
    auto &subscribers = room.subscribers();
    for (auto &subscriber : subscribers)
        if (subscriber.entity == entity)
            nua_notify(subscriber.handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_terminated),
                       TAG_END());
    // The handles stay until their last NOTIFY is answered.
    std::erase_if(subscribers, [&](const ChatSubscriber &s) { return s.entity == entity; });
}

void ChatFactory::dropSubscriber(nua_handle_t *handle) {
    const auto known = mHandles.find(handle);
    if (known == mHandles.end())
        return;
    const std::string id = known->second;
    mHandles.erase(known);
    nua_handle_bind(handle, nullptr);
    nua_handle_destroy(handle);
    const auto found = mRooms.find(id);
    if (found == mRooms.end())
        return;
    auto &room = *found->second;
    const auto *subscriber = room.findSubscriber(handle);
    if (!subscriber)
        return;
    const std::string entity = subscriber->entity;
    std::erase_if(room.subscribers(), [&](const ChatSubscriber &s) { return s.handle == handle; });
    if (room.findMember(entity))
        publish(room, room.memberChange(entity, false));
}

void ChatFactory::end(const std::string &id) {
    const auto found = mRooms.find(id);
    if (found == mRooms.end())
        return;
    for (auto &subscriber : found->second->subscribers())
        nua_notify(subscriber.handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_terminated),
                   TAG_END());
    log(LogLevel::Message, LogDomain, "chat room " + found->second->uri() + " ended");
    mRooms.erase(found);
}

void ChatFactory::shutdown() {
    std::vector<std::string> ids;
    for (const auto &[id, room] : mRooms)
        ids.push_back(id);
    for (const auto &id : ids)
        end(id);
}

void ChatFactory::onNuaEvent(nua_event_t event, int status, const char *, nua_handle_t *handle, const sip_t *sip,
                             tagi_t tags[]) {
    switch (event) {
    case nua_i_subscribe: {
        // A refresh or an end of a subscription we hold.
        auto *room = roomOfHandle(handle);
        auto *subscriber = room ? room->findSubscriber(handle) : nullptr;
        const bool ending = sip && sip->sip_expires && sip->sip_expires->ex_delta == 0;
        nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(mStack.nua()),
                    SIPTAG_EXPIRES_STR(ending ? "0" : ChatSubscriptionExpires), TAG_END());
        if (!subscriber)
            break;
        if (ending) {
            nua_notify(handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_terminated), TAG_END());
            const std::string entity = subscriber->entity;
            std::erase_if(room->subscribers(), [&](const ChatSubscriber &s) { return s.handle == handle; });
            if (room->findMember(entity))
                publish(*room, room->memberChange(entity, false));
        } else {
            notify(*subscriber, room->fullState());
        }
        break;
    }
    case nua_r_notify: {
        int substate = nua_substate_active;
        tl_gets(tags, NUTAG_SUBSTATE_REF(substate), TAG_END());
        auto *room = roomOfHandle(handle);
        const bool held = room && room->findSubscriber(handle);
        if ((status >= 300 && status != 401 && status != 407) ||
            (status >= 200 && !held && substate == nua_substate_terminated))
            dropSubscriber(handle);
        break;
    }
    case nua_r_message:
        if (status >= 200)
            relayAnswered(handle, status, sip);
        break;
    case nua_i_ack: {
        const auto found = mOwnOffers.find(handle);
        if (found != mOwnOffers.end() && !answersOffer(found->second.offer, payloadOf(sip))) {
            // An ACK without the answer leaves the session without media terms: it ends (RFC 3261 13.3.1.4).
            log(LogLevel::Message, LogDomain, "ACK without an answer to our offer: the session ends");
            nua_bye(handle, TAG_END());
        }
        break;
    }
    case nua_i_state: {
        int callState = nua_callstate_init;
        tl_gets(tags, NUTAG_CALLSTATE_REF(callState), TAG_END());
        if (callState == nua_callstate_terminated)
            mOwnOffers.erase(handle);
        if (callState == nua_callstate_terminated && mHandles.erase(handle)) {
            nua_handle_bind(handle, nullptr);
            nua_handle_destroy(handle);
        }
        break;
    }
    case nua_i_invite:
        nua_respond(handle, 488, "Not Acceptable Here", TAG_END());
        break;
    default:
        break;
    }
}

} // namespace parlovox::focus
