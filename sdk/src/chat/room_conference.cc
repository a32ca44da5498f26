/*
 * Keeps a chat room in step with its conference on the server over two SIP handles: a short INVITE
 * session that creates the room and yields its address, and a subscription whose notifications
 * carry the room's state. Requests begin in create() and subscribe(), and answers arrive in
 * onNuaEvent. Each state document goes through received() to reconcile(), which turns differences
 * into participants, devices and calls to the manager. mJoined tells the first full state of a
 * stay from later changes. The room is held weakly, and reports about it are dropped once it is
 * gone.
 */
#include "chat/room_conference.hh"

#include <algorithm>
#include <ctime>
#include <set>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/url.h>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/factory.hh>

#include "call/call_host.hh"
#include "chat/chat_manager.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "focus/offerless_session.hh"
#include "focus/session_body.hh"
#include "logging/log.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

namespace {

const std::string InfoType(focus::ConferenceInfoType);

} // namespace

RoomConference::RoomConference(ChatManager &manager, std::weak_ptr<ChatRoomImpl> room, std::string me)
    : mManager(manager), mRoom(std::move(room)), mMeEntity(std::move(me)) {}

RoomConference::~RoomConference() {
    abandon();
}

// The handles are set to null so that a later call, such as the destructor's, does not destroy
// them twice, and an event for an old handle no longer matches.
void RoomConference::abandon() {
    sip::Stack::destroyHandle(mCreation);
    mCreation = nullptr;
    sip::Stack::destroyHandle(mSubscription);
    mSubscription = nullptr;
}

bool RoomConference::create(const std::string &factory, const std::string &subject,
                            const std::vector<std::string> &invitees, bool oneToOne, bool encrypted) {
    // A creation whose handle is still held blocks another one; onNuaEvent clears the handle when
    // the session has terminated.
    if (!mManager.host().sipStack() || factory.empty() || mCreation)
        return false;
    // The request is kept in a member because a challenge is answered by sending it once more with
    // credentials.
    mCreationRequest = {};
    mCreationRequest.requestUri = factory;
    // The kind of room travels as URI parameters: with both flags the request goes to the factory
    // address followed by ";one-to-one;encrypted", while To keeps the bare address.
    if (oneToOne)
        mCreationRequest.requestUri += ";one-to-one";
    if (encrypted)
        mCreationRequest.requestUri += ";encrypted";
    mCreationRequest.to = factory;
    mCreationRequest.route = mManager.conferenceRoute(mRoom.lock());
    mCreationRequest.callId = sip::makeCnonce() + "@parlovox";
    mCreationSubject = subject;
    mCreationBody = focus::writeResourceList(invitees);
    mInvitees = invitees;
    sendCreation(std::nullopt);
    return true;
}

void RoomConference::subscribe(const std::string &uri) {
    if (!mManager.host().sipStack() || uri.empty() || mSubscription)
        return;
    mSubscriptionRequest = {};
    mSubscriptionRequest.requestUri = uri;
    mSubscriptionRequest.to = uri;
    mSubscriptionRequest.route = mManager.conferenceRoute(mRoom.lock());
    mSubscriptionRequest.callId = sip::makeCnonce() + "@parlovox";
    sendSubscription(std::nullopt);
}

// Only sends the request. The handle stays until the notification with the state "terminated"
// arrives, and onNuaEvent cleans up then.
void RoomConference::unsubscribe() {
    if (mSubscription)
        nua_unsubscribe(mSubscription, TAG_END());
}

// Leaves out our own entry, whereas rows() includes it, so what is stored also tells that we
// belong to the room.
std::list<std::shared_ptr<Participant>> RoomConference::participants() const {
    std::list<std::shared_ptr<Participant>> list;
    for (const auto &[entity, participant] : mParticipants)
        if (participant != mMe)
            list.push_back(participant);
    return list;
}

std::shared_ptr<conference::ParticipantImpl> RoomConference::participant(const std::string &entity) const {
    for (const auto &[known, participant] : mParticipants)
        if (known == entity)
            return participant;
    return nullptr;
}

// Compares the pointers and not the addresses; empty for a participant that is no longer in the
// list.
std::string RoomConference::entityOf(const std::shared_ptr<const Participant> &participant) const {
    for (const auto &[entity, known] : mParticipants)
        if (known == participant)
            return entity;
    return {};
}

// Fills the list from stored rows and appends without looking for entries already there, so it
// belongs before the first server state. Roles pass through takeRoles as they do for a server
// entry, so that a later state reports an admin change only against what was stored.
void RoomConference::restore(const std::vector<ParticipantRow> &rows, bool joined) {
    // A full state from the server then tells what changed meanwhile, not a new stay.
    mJoined = joined;
    for (const auto &row : rows) {
        auto participant = std::make_shared<conference::ParticipantImpl>(Factory::get()->createAddress(row.address), 0);
        focus::UserEntry entry;
        entry.roles = std::vector<std::string>{row.admin ? "admin" : "participant"};
        participant->takeRoles(entry);
        if (row.address == mMeEntity)
            mMe = participant;
        mParticipants.emplace_back(row.address, participant);
    }
}

std::vector<ParticipantRow> RoomConference::rows() const {
    std::vector<ParticipantRow> rows;
    for (const auto &[entity, participant] : mParticipants)
        rows.push_back({entity, participant->isAdmin()});
    return rows;
}

void RoomConference::received(const focus::ConferenceDocument &document) {
    const bool full = document.state == "full";
    if (!focus::applyConferenceChange(mDocument, document)) {
        // A change was lost: a refresh brings the whole state again.
        log(LogLevel::Warning, LogDomain, "chat room state of " + mDocument.entity + " out of step, asking again");
        // Subscribing on the existing handle refreshes that subscription. Nothing is reconciled
        // from the document that did not fit.
        nua_subscribe(mSubscription, SIPTAG_EXPIRES_STR(SubscriptionExpires), TAG_END());
        return;
    }
    // Only a full state can begin a stay. After restore() with joined true this is false even for
    // a full state, so what changed in the meantime is told as changes.
    const bool first = full && !mJoined;
    reconcile(first);
    if (first) {
        // Set after reconcile(), which reads mJoined to decide whether the loss of our own entry
        // ends a stay.
        mJoined = true;
        if (auto room = mRoom.lock())
            mManager.conferenceJoined(room);
    }
}

void RoomConference::reconcile(bool first) {
    auto room = mRoom.lock();
    if (!room)
        return;
    using Type = EventLog::Type;
    // The first state of a stay in the room is where its history starts: what it holds is no change.
    const bool tell = !first;
    // A document without a subject leaves the room's subject alone.
    if (mDocument.subject && *mDocument.subject != room->getSubject())
        mManager.conferenceSubject(room, *mDocument.subject, tell);
    mManager.conferenceKind(room, focus::hasKeyword(mDocument, "one-to-one"),
                            focus::hasKeyword(mDocument, "encrypted"));
    if (const auto call = focus::conferenceUriFor(mDocument, "participation"); !call.empty())
        mManager.conferenceLinked(room, call);

    // These collect what the current state names; participants and devices known from before but
    // not found in them are removed further down.
    std::set<std::string> users;
    std::set<std::string> endpoints;
    for (const auto &entry : mDocument.users) {
        // The focus is the conference server's own entry and not a member of the room.
        if (entry.hasRole("focus"))
            continue;
        users.insert(entry.entity);
        auto participant = this->participant(entry.entity);
        const bool added = !participant;
        if (added) {
            // The earliest joining time among the endpoints counts, with the present as upper
            // bound: endpoints at 500 and 300 with now at 900 give 300. Without any joining time
            // it is now.
            std::time_t joined = std::time(nullptr);
            for (const auto &endpoint : entry.endpoints)
                if (endpoint.joiningTime)
                    joined = std::min(joined, *endpoint.joiningTime);
            participant =
                std::make_shared<conference::ParticipantImpl>(Factory::get()->createAddress(entry.entity), joined);
            mParticipants.emplace_back(entry.entity, participant);
            if (entry.entity == mMeEntity)
                mMe = participant;
        }
        const bool adminMoved = participant->takeRoles(entry);
        // Someone who arrives as an admin gives one notice, the added one, and not a second for
        // the role. Our own arrival is not told, but a change of our admin role is.
        if (tell && added && participant != mMe)
            mManager.conferenceNotice(room, Type::ConferenceParticipantAdded, entry.entity);
        else if (tell && adminMoved)
            mManager.conferenceNotice(room,
                                      participant->isAdmin() ? Type::ConferenceParticipantSetAdmin
                                                             : Type::ConferenceParticipantUnsetAdmin,
                                      entry.entity);
        for (const auto &endpoint : entry.endpoints) {
            endpoints.insert(endpoint.entity);
            // The index operator makes an empty entry for an endpoint not seen before; the null
            // pointer marks it as new and is filled through this reference.
            auto &device = mDevices[endpoint.entity];
            if (device) {
                device->take(endpoint);
                continue;
            }
            device = std::make_shared<conference::ParticipantDeviceImpl>(Factory::get()->createAddress(endpoint.entity),
                                                                         participant);
            // Taken before the notice below, so that getState() there reflects this endpoint.
            device->take(endpoint);
            participant->devices().push_back(device);
            if (tell)
                mManager.conferenceDeviceNotice(room, true, entry.entity, endpoint.entity, device->getState());
        }
    }
    // Devices go before participants: entityOf() finds an owner only while it is still in
    // mParticipants, and a participant who left with a device would otherwise be reported without
    // an entity.
    for (auto it = mDevices.begin(); it != mDevices.end();) {
        if (endpoints.contains(it->first)) {
            ++it;
            continue;
        }
        // Device and key are copied out first, because erase destroys the entry that holds them.
        const auto device = it->second;
        const std::string endpoint = it->first;
        it = mDevices.erase(it);
        device->leave();
        const auto owner = std::dynamic_pointer_cast<conference::ParticipantImpl>(device->getParticipant());
        if (owner)
            owner->devices().remove(device);
        if (tell)
            mManager.conferenceDeviceNotice(room, false, owner ? entityOf(owner) : std::string(), endpoint,
                                            device->getState());
    }
    bool meRemoved = false;
    for (auto it = mParticipants.begin(); it != mParticipants.end();) {
        if (users.contains(it->first)) {
            ++it;
            continue;
        }
        const std::string entity = it->first;
        // Our own removal gives no participant notice; it ends the stay below, which reports that
        // we left.
        const bool wasMe = it->second == mMe;
        it = mParticipants.erase(it);
        if (wasMe) {
            meRemoved = true;
            mMe.reset();
        } else if (tell) {
            mManager.conferenceNotice(room, Type::ConferenceParticipantRemoved, entity);
        }
    }
    // Stored once the list is final, so the rows match this state. This happens for each state,
    // changed or not.
    mManager.store().setParticipants(room->storageId(), rows());
    mManager.conferenceSecurity(room, tell);
    // Has to come last, since ended() clears mDocument, from which the steps above read. During a
    // first state mJoined is still false, so a missing own entry ends nothing then.
    if (meRemoved && mJoined)
        ended(true);
}

void RoomConference::ended(bool removed) {
    (void)removed;
    // With mJoined false and the document emptied, a later subscription starts a new stay from its
    // first full state. The participants are kept in the list.
    mJoined = false;
    sip::Stack::destroyHandle(mSubscription);
    mSubscription = nullptr;
    mDocument = {};
    if (auto room = mRoom.lock())
        mManager.conferenceLeft(room);
}

void RoomConference::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle,
                                const sip_t *sip, tagi_t tags[]) {
    switch (event) {
    case nua_r_invite: {
        // Drops provisional answers and those for a handle that is no longer the current one.
        if (handle != mCreation || status < 200)
            break;
        if (status == 401 || status == 407) {
            // Without an answer to the challenge the code goes on below, where the empty uri makes
            // it a refusal.
            if (const auto answer = challengeAnswer(mCreationRequest, sip, status == 407, "INVITE")) {
                sendCreation(answer);
                break;
            }
        }
        // Stays empty on a refusal and also on a success without a Contact; both are reported as a
        // failed creation.
        std::string uri;
        if (status < 300 && sip && sip->sip_contact) {
            char *text = url_as_string(nullptr, sip->sip_contact->m_url);
            uri = text ? text : "";
            // url_as_string allocated the text without a memory home, so it is released with the
            // same null home.
            su_free(nullptr, text);
        }
        // The session only carried the creation.
        if (status < 300) {
            if (sip::Stack *stack = mManager.host().sipStack())
                focus::acknowledgeWithoutMedia(mCreation, sip, *stack);
            // The BYE follows the acknowledgement of the INVITE. mCreation is kept until the stack
            // reports the session as terminated.
            nua_bye(mCreation, TAG_END());
        }
        auto room = mRoom.lock();
        if (!room)
            break;
        if (uri.empty()) {
            log(LogLevel::Warning, LogDomain,
                "the chat factory refused the room: " + std::to_string(status) + " " + (phrase ? phrase : ""));
            mManager.conferenceCreationFailed(room);
        } else {
            mManager.conferenceAddressKnown(room, uri);
        }
        break;
    }
    case nua_i_state: {
        int callState = nua_callstate_init;
        // callState keeps its initial value when the event carries no such tag, and then nothing
        // is torn down.
        tl_gets(tags, NUTAG_CALLSTATE_REF(callState), TAG_END());
        if (handle == mCreation && callState == nua_callstate_terminated) {
            // Letting go of the handle here also makes create() possible again.
            sip::Stack::destroyHandle(mCreation);
            mCreation = nullptr;
        }
        break;
    }
    case nua_r_subscribe:
        // An answered challenge leaves the switch; an unanswered one counts as a refusal in the
        // check that follows.
        if (handle == mSubscription && (status == 401 || status == 407)) {
            if (const auto answer = challengeAnswer(mSubscriptionRequest, sip, status == 407, "SUBSCRIBE")) {
                sendSubscription(answer);
                break;
            }
        }
        if (handle == mSubscription && status >= 300) {
            log(LogLevel::Warning, LogDomain, "chat room subscription refused: " + std::to_string(status));
            // A refused refresh ends a running stay, and ended() drops the handle itself. Before
            // the first state there is no stay to end, so the room is reported as one that could
            // not be created.
            if (mJoined) {
                ended(true);
            } else {
                sip::Stack::destroyHandle(mSubscription);
                mSubscription = nullptr;
                if (auto room = mRoom.lock())
                    mManager.conferenceCreationFailed(room);
            }
        }
        break;
    case nua_i_notify: {
        if (handle != mSubscription)
            break;
        // A notification with another type or no payload brings no state, but its subscription
        // state is still looked at below.
        if (sip && sip->sip_payload && sip->sip_content_type && sip->sip_content_type->c_type &&
            InfoType == sip->sip_content_type->c_type) {
            if (auto document =
                    focus::readConferenceDocument(std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len)))
                received(*document);
        }
        // Our handle may be gone by now (we were removed).
        if (handle != mSubscription)
            break;
        // Read after the payload, because one notification can carry a last state and the end of
        // the subscription together.
        const bool over = sip && sip->sip_subscription_state && sip->sip_subscription_state->ss_substate &&
                          std::string_view(sip->sip_subscription_state->ss_substate) == "terminated";
        // A stay that had begun ends with a report to the manager; otherwise only the handle is
        // released, and subscribe() can start over.
        if (over && mJoined)
            ended(false);
        else if (over) {
            sip::Stack::destroyHandle(mSubscription);
            mSubscription = nullptr;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace parlovox::chat
