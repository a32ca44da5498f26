// The conference rooms of the chat manager: creation at the account's chat factory, invitations, the history
// notices their server's state gives, admin requests and each participant's delivery notices.
#include <algorithm>
#include <ctime>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/participant.hh>

#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "chat/chat_manager.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/message_types.hh"
#include "chat/room_conference.hh"
#include "conference/identity.hh"
#include "logging/log.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

namespace {

unsigned conferenceCapabilities(bool oneToOne, bool encrypted) {
    return static_cast<unsigned>(ChatRoom::Capabilities::Conference) |
           (oneToOne ? static_cast<unsigned>(ChatRoom::Capabilities::OneToOne) : 0u) |
           (encrypted ? static_cast<unsigned>(ChatRoom::Capabilities::Encrypted) : 0u);
}

// "host[:port]" of a URI text, lower case.
std::string hostPortOf(const std::shared_ptr<const Address> &address) {
    if (!address)
        return {};
    std::string host = address->getDomain();
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return address->getPort() > 0 ? host + ":" + std::to_string(address->getPort()) : host;
}

} // namespace

std::shared_ptr<ChatRoomImpl> ChatManager::makeConference(RoomRow row) {
    auto room = make(std::move(row));
    if (!room)
        return nullptr;
    auto conference = std::make_unique<RoomConference>(*this, room, conference::identityOf(*room->getLocalAddress()));
    conference->restore(mStore.participants(room->storageId()), room->getState() == ChatRoom::State::Created);
    room->attachConference(std::move(conference));
    return room;
}

std::shared_ptr<ChatRoomImpl> ChatManager::createConferenceRoom(const std::shared_ptr<Account> &account,
                                                                const std::string &subject,
                                                                const std::list<std::shared_ptr<Address>> &participants,
                                                                bool oneToOne, bool encrypted) {
    const auto params = account ? account->getParams() : nullptr;
    const auto local = params ? bareAddress(params->getIdentityAddress()) : nullptr;
    if (!local || !local->isValid())
        return nullptr;
    std::vector<std::string> invitees;
    for (const auto &participant : participants)
        if (participant && participant->isValid())
            invitees.push_back(conference::identityOf(*participant));
    if (invitees.empty() || (oneToOne && invitees.size() != 1))
        return nullptr;
    const std::string factory = params->getConferenceFactoryUri();
    // Not stored before the server gave the room its address: that is the room's identity.
    RoomRow row;
    row.localAddress = local->asString();
    row.peerAddress = factory.empty() ? row.localAddress : factory;
    row.identifier = row.localAddress + "~pending-" + sip::makeCnonce();
    row.capabilities = conferenceCapabilities(oneToOne, encrypted);
    row.creationTime = std::time(nullptr);
    row.lastUpdateTime = row.creationTime;
    row.subject = subject;
    row.state = static_cast<int>(ChatRoom::State::Instantiated);
    auto room = makeConference(std::move(row));
    if (!room)
        return nullptr;
    const bool asked = !factory.empty() && room->conference()->create(factory, subject, invitees, oneToOne, encrypted);
    std::weak_ptr<ChatRoomImpl> weak = room;
    // Later, so that whoever asked for the room holds it before it moves.
    mHost.postToCore([self = weak_from_this(), weak, asked] {
        const auto manager = self.lock();
        const auto room = weak.lock();
        if (!manager || !room || room->getState() != ChatRoom::State::Instantiated)
            return;
        if (!asked) {
            log(LogLevel::Warning, LogDomain, "no chat conference factory: the room cannot be made");
            manager->changeRoomState(room, ChatRoom::State::CreationFailed);
            return;
        }
        manager->changeRoomState(room, ChatRoom::State::CreationPending);
    });
    return room;
}

std::shared_ptr<ChatRoomImpl> ChatManager::findConferenceRoom(const std::shared_ptr<const Address> &local,
                                                              const std::list<std::shared_ptr<Address>> &participants,
                                                              bool oneToOne, bool encrypted) const {
    const auto bare = bareAddress(local);
    if (!bare)
        return nullptr;
    std::vector<std::string> wanted;
    for (const auto &participant : participants)
        if (participant)
            wanted.push_back(conference::identityOf(*participant));
    std::sort(wanted.begin(), wanted.end());
    for (const auto &room : mRooms) {
        if (!room->conference() || room->getState() == ChatRoom::State::CreationFailed ||
            !room->getLocalAddress()->weakEqual(bare) ||
            room->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)) != oneToOne ||
            room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)) != encrypted)
            continue;
        std::vector<std::string> members;
        for (const auto &participant : room->conference()->participants())
            members.push_back(room->conference()->entityOf(participant));
        // A room being made has no members from its server yet: those it invited stand for them.
        if (members.empty() && room->storageId() == 0)
            members = room->conference()->invitees();
        std::sort(members.begin(), members.end());
        if (members == wanted)
            return room;
    }
    return nullptr;
}

std::shared_ptr<ChatRoomImpl> ChatManager::conferenceRoomOf(const std::shared_ptr<const Address> &local,
                                                            const std::shared_ptr<const Address> &from) const {
    const auto bareLocal = bareAddress(local);
    const auto bareFrom = bareAddress(from);
    if (!bareLocal || !bareFrom)
        return nullptr;
    for (const auto &room : mRooms)
        if (room->conference() && room->storageId() != 0 && room->getLocalAddress()->weakEqual(bareLocal) &&
            room->getPeerAddress()->weakEqual(bareFrom))
            return room;
    return nullptr;
}

std::optional<std::string> ChatManager::limiterSender(const std::shared_ptr<const Address> &local,
                                                      const std::shared_ptr<const Address> &from, std::string_view mime,
                                                      std::string_view body) const {
    const auto sender = bareAddress(from);
    const std::string key = sender ? sender->asString() : std::string();
    // A room's server speaks for all its members, and for each message a member sends every other one answers
    // twice: counted as one sender, a busy room would have its messages and notices turned away.
    const auto room = mime == CpimType ? conferenceRoomOf(local, from) : nullptr;
    if (!room)
        return key;
    const auto cpim = readCpim(body);
    const auto author = cpim ? bareAddress(address::AddressImpl::parse(cpim->from)) : nullptr;
    if (!author)
        return key;
    // The server lets a member speak only in its own name, so an envelope of the user's came from its devices.
    if (room->conference() && conference::identityOf(*author) == room->conference()->me())
        return std::nullopt;
    return key + " " + author->asString();
}

void ChatManager::changeRoomState(const std::shared_ptr<ChatRoomImpl> &room, ChatRoom::State state) {
    if (room->getState() == state)
        return;
    room->setState(state);
    room->row().state = static_cast<int>(state);
    if (room->storageId() != 0)
        mStore.setRoomState(room->storageId(), room->row().state);
    auto core = mHost.coreHandle();
    std::shared_ptr<ChatRoom> handle = room;
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onChatRoomStateChanged(core, handle, state); });
    if (state == ChatRoom::State::Created) {
        sendNextHeld(room);
    } else if (!room->takesMessages()) {
        dropHeld(room);
        mEarly.erase(room->storageId());
    }
}

void ChatManager::followConferenceAgain(const std::shared_ptr<ChatRoomImpl> &room) {
    auto *conference = room->conference();
    const auto state = room->getState();
    // Only a stored room has its address at the server; a room still waiting for it is being made right now.
    if (!conference || conference->subscribed() || room->storageId() == 0 ||
        (state != ChatRoom::State::Created && state != ChatRoom::State::CreationPending))
        return;
    if (state == ChatRoom::State::CreationPending)
        log(LogLevel::Message, LogDomain, "joining " + room->getIdentifier() + " again, its making was cut short");
    conference->subscribe(room->getPeerAddress()->asStringUriOnly());
}

std::string ChatManager::conferenceRoute(const std::shared_ptr<ChatRoomImpl> &room) const {
    return room ? requestTo(room).route : std::string();
}

bool ChatManager::conferenceRequest(const std::shared_ptr<ChatRoomImpl> &room,
                                    const focus::ConferenceDocument &change) {
    if (!room->getMe() || !room->getMe()->isAdmin()) {
        // The server decides; a refusal is logged when it comes.
        log(LogLevel::Message, LogDomain, "asking " + room->getIdentifier() + " for a change without being an admin");
    }
    auto request = requestTo(room);
    request.contentType = std::string(focus::ConferenceInfoType);
    request.body = focus::writeConferenceDocument(change);
    const std::string identifier = room->getIdentifier();
    start(std::move(request), [identifier](bool success) {
        if (!success)
            log(LogLevel::Warning, LogDomain, "the server of " + identifier + " refused a change");
    });
    return true;
}

void ChatManager::conferenceAddressKnown(const std::shared_ptr<ChatRoomImpl> &room, const std::string &uri) {
    const auto peer = bareAddress(address::AddressImpl::parse(uri));
    auto &row = room->row();
    if (!peer || !peer->isValid() || row.id != 0) {
        conferenceCreationFailed(room);
        return;
    }
    row.peerAddress = peer->asString();
    row.identifier = row.localAddress + "~" + row.peerAddress;
    if (!mStore.insertRoom(row)) {
        log(LogLevel::Error, LogDomain, "cannot store the chat room " + row.identifier);
        conferenceCreationFailed(room);
        return;
    }
    room->setPeer(peer);
    log(LogLevel::Message, LogDomain, "chat room " + row.identifier + " made at its server");
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) { listener.onConferenceAddressGeneration(handle); });
    room->conference()->subscribe(peer->asStringUriOnly());
}

void ChatManager::conferenceCreationFailed(const std::shared_ptr<ChatRoomImpl> &room) {
    changeRoomState(room, ChatRoom::State::CreationFailed);
}

void ChatManager::takeInvitation(const Incoming &incoming, std::string_view xml) {
    const auto document = focus::readConferenceDocument(xml);
    const auto server = bareAddress(incoming.from);
    const auto account = accountOf(incoming.local);
    const auto params = account ? account->getParams() : nullptr;
    const std::string me = conference::identityOf(*bareAddress(incoming.local));
    // Only the account's own chat server makes rooms here, and only rooms it names itself as.
    const auto factory = params ? params->getConferenceFactoryAddress() : nullptr;
    const bool fromFactoryHost = factory && hostPortOf(factory) == hostPortOf(server);
    const bool listsMe = document && std::any_of(document->users.begin(), document->users.end(),
                                                 [&](const focus::UserEntry &user) { return user.entity == me; });
    const auto named = document ? bareAddress(address::AddressImpl::parse(document->entity)) : nullptr;
    if (!document || !server || !fromFactoryHost || !listsMe || !named || !named->weakEqual(server)) {
        log(LogLevel::Message, LogDomain, "chat room invitation ignored");
        return;
    }
    auto room = conferenceRoomOf(incoming.local, server);
    if (room && room->getState() == ChatRoom::State::Created)
        return;
    if (!room) {
        RoomRow row;
        row.localAddress = bareAddress(incoming.local)->asString();
        row.peerAddress = server->asString();
        row.identifier = row.localAddress + "~" + row.peerAddress;
        row.capabilities = conferenceCapabilities(focus::hasKeyword(*document, "one-to-one"),
                                                  focus::hasKeyword(*document, "encrypted"));
        row.creationTime = std::time(nullptr);
        row.lastUpdateTime = row.creationTime;
        row.subject = document->subject.value_or("");
        row.state = static_cast<int>(ChatRoom::State::Instantiated);
        if (!mStore.insertRoom(row)) {
            log(LogLevel::Error, LogDomain, "cannot store the chat room " + row.identifier);
            return;
        }
        room = makeConference(std::move(row));
        if (!room)
            return;
        log(LogLevel::Message, LogDomain, "invited into chat room " + room->getIdentifier());
    }
    // Known now, a call from the focus that comes next finds its conversation at once.
    if (const auto call = focus::conferenceUriFor(*document, "participation"); !call.empty())
        conferenceLinked(room, call);
    changeRoomState(room, ChatRoom::State::CreationPending);
    room->conference()->subscribe(server->asStringUriOnly());
}

void ChatManager::conferenceJoined(const std::shared_ptr<ChatRoomImpl> &room) {
    MessageRow row;
    row.notice = static_cast<int>(EventLog::Type::ConferenceCreated);
    const auto event = addNotice(room, std::move(row), true);
    changeRoomState(room, ChatRoom::State::Created);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) { listener.onConferenceJoined(handle, event); });
    takeEarly(room);
}

void ChatManager::conferenceLeft(const std::shared_ptr<ChatRoomImpl> &room) {
    MessageRow row;
    row.notice = static_cast<int>(EventLog::Type::ConferenceTerminated);
    const auto event = addNotice(room, std::move(row), true);
    changeRoomState(room, ChatRoom::State::Terminated);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) { listener.onConferenceLeft(handle, event); });
}

void ChatManager::conferenceSubject(const std::shared_ptr<ChatRoomImpl> &room, const std::string &subject, bool tell) {
    room->row().subject = subject;
    mStore.setSubject(room->storageId(), subject);
    if (!tell)
        return;
    MessageRow row;
    row.notice = static_cast<int>(EventLog::Type::ConferenceSubjectChanged);
    row.noticeText = subject;
    const auto event = addNotice(room, std::move(row), true);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) { listener.onSubjectChanged(handle, event); });
}

void ChatManager::conferenceLinked(const std::shared_ptr<ChatRoomImpl> &room, const std::string &conferenceUri) {
    const auto conference = bareAddress(address::AddressImpl::parse(conferenceUri));
    auto &row = room->row();
    if (!conference || !conference->isValid() || conference->asString() == row.conferenceAddress)
        return;
    // A server speaks for its own conferences only.
    if (hostPortOf(conference) != hostPortOf(room->getPeerAddress())) {
        log(LogLevel::Warning, LogDomain,
            "the server of " + room->getIdentifier() + " links it to another server's call");
        return;
    }
    row.conferenceAddress = conference->asString();
    mStore.setConferenceAddress(room->storageId(), row.conferenceAddress);
    log(LogLevel::Message, LogDomain,
        "chat room " + room->getIdentifier() + " is the conversation of " + conferenceUri);
}

std::shared_ptr<ChatRoomImpl> ChatManager::conversationOf(const std::string &me, const std::string &conferenceUri,
                                                          const std::string &chatUri) const {
    const auto chat = chatUri.empty() ? nullptr : bareAddress(address::AddressImpl::parse(chatUri));
    const auto conference = conferenceUri.empty() ? nullptr : bareAddress(address::AddressImpl::parse(conferenceUri));
    for (const auto &room : mRooms) {
        if (!room->conference() || room->storageId() == 0 || room->conference()->me() != me)
            continue;
        if (chat && room->getPeerAddress()->weakEqual(chat))
            return room;
        const auto linked = room->row().conferenceAddress;
        if (conference && !linked.empty() && conference->weakEqual(address::AddressImpl::parse(linked)))
            return room;
    }
    return nullptr;
}

void ChatManager::conferenceKind(const std::shared_ptr<ChatRoomImpl> &room, bool oneToOne, bool encrypted) {
    auto &capabilities = room->row().capabilities;
    const unsigned wanted = conferenceCapabilities(oneToOne, encrypted) |
                            (capabilities & static_cast<unsigned>(ChatRoom::Capabilities::Encrypted));
    if (capabilities == wanted)
        return;
    capabilities = wanted;
    mDb->run("UPDATE chat_rooms SET capabilities = ? WHERE id = ?", static_cast<std::int64_t>(wanted),
             room->storageId());
}

void ChatManager::conferenceNotice(const std::shared_ptr<ChatRoomImpl> &room, EventLog::Type type,
                                   const std::string &participant) {
    using Type = EventLog::Type;
    MessageRow row;
    row.notice = static_cast<int>(type);
    row.fromAddress = participant;
    const auto event = addNotice(room, std::move(row), true);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) {
        switch (type) {
        case Type::ConferenceParticipantAdded:
            listener.onParticipantAdded(handle, event);
            break;
        case Type::ConferenceParticipantRemoved:
            listener.onParticipantRemoved(handle, event);
            break;
        case Type::ConferenceParticipantSetAdmin:
        case Type::ConferenceParticipantUnsetAdmin:
            listener.onParticipantAdminStatusChanged(handle, event);
            break;
        default:
            break;
        }
    });
}

void ChatManager::conferenceDeviceNotice(const std::shared_ptr<ChatRoomImpl> &room, bool added,
                                         const std::string &participant, const std::string &device,
                                         ParticipantDevice::State state) {
    MessageRow row;
    row.notice = static_cast<int>(added ? EventLog::Type::ConferenceParticipantDeviceAdded
                                        : EventLog::Type::ConferenceParticipantDeviceRemoved);
    row.fromAddress = participant;
    row.toAddress = device;
    // Each device follows the room on its own schedule: kept, these would make members' histories differ.
    const auto event = addNotice(room, std::move(row), false);
    if (added)
        endToEndDeviceAdded(room, participant);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) {
        if (added)
            listener.onParticipantDeviceAdded(handle, event);
        else
            listener.onParticipantDeviceRemoved(handle, event);
        listener.onParticipantDeviceStateChanged(handle, event, state);
    });
}

std::shared_ptr<const EventLog> ChatManager::addNotice(const std::shared_ptr<ChatRoomImpl> &room, MessageRow row,
                                                       bool kept) {
    row.room = room->storageId();
    row.outgoing = true;
    row.read = true;
    row.time = std::time(nullptr);
    if (kept && row.room != 0 && !mStore.insertMessage(row))
        log(LogLevel::Error, LogDomain, "cannot store a notice of " + room->getIdentifier());
    if (!kept)
        row.id = 0;
    std::shared_ptr<const EventLog> event = room->noticeOf(row);
    if (!kept)
        return event;
    room->touch(row.time);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) { listener.onNewEvent(handle, event); });
    const std::list<std::shared_ptr<const EventLog>> events{event};
    room->notify([&](ChatRoomListener &listener) { listener.onNewEvents(handle, events); });
    return event;
}

void ChatManager::participantNotice(const std::shared_ptr<ChatRoomImpl> &room,
                                    const std::shared_ptr<ChatMessageImpl> &message,
                                    const std::shared_ptr<const Address> &from, ImdnNotice::Kind kind) {
    const auto *conference = room->conference();
    const std::string entity = from ? conference::identityOf(*from) : std::string();
    const auto participant = conference->participant(entity);
    if (!participant || participant == conference->meParticipant())
        return;
    using State = ChatMessage::State;
    const State state = kind == ImdnNotice::Kind::Displayed        ? State::Displayed
                        : kind == ImdnNotice::Kind::DeliveryFailed ? State::NotDelivered
                                                                   : State::DeliveredToUser;
    const auto id = message->row().id;
    const auto told = mStore.imdnStates(id);
    const auto known =
        std::find_if(told.begin(), told.end(), [&](const auto &row) { return row.participant == entity; });
    // A participant's state only moves on: a late delivery notice does not undo a display.
    if (known != told.end() && deliveryRank(static_cast<State>(known->state)) >= deliveryRank(state))
        return;
    const time_t now = std::time(nullptr);
    mStore.setImdnState(id, entity, static_cast<int>(state), now);
    const std::shared_ptr<const ParticipantImdnState> imdn =
        std::make_shared<ParticipantImdnStateImpl>(participant, state, now);
    std::shared_ptr<ChatMessage> handle = message;
    std::shared_ptr<ChatRoom> roomHandle = room;
    message->notify([&](ChatMessageListener &listener) { listener.onParticipantImdnStateChanged(handle, imdn); });
    room->notify([&](ChatRoomListener &listener) {
        listener.onChatMessageParticipantImdnStateChanged(roomHandle, handle, imdn);
    });
    aggregateDelivery(room, message);
}

void ChatManager::aggregateDelivery(const std::shared_ptr<ChatRoomImpl> &room,
                                    const std::shared_ptr<ChatMessageImpl> &message) {
    using State = ChatMessage::State;
    const auto *conference = room->conference();
    const auto participants = conference ? conference->participants() : std::list<std::shared_ptr<Participant>>{};
    // Alone in the room, nobody reads it.
    if (participants.empty())
        return;
    // The message is where its slowest participant is; a participant without a notice is where the server left
    // it, Delivered.
    const auto told = mStore.imdnStates(message->row().id);
    State lowest = State::Displayed;
    for (const auto &other : participants) {
        const std::string name = conference->entityOf(other);
        const auto row = std::find_if(told.begin(), told.end(), [&](const auto &r) { return r.participant == name; });
        const State theirs = row == told.end() ? State::Delivered : static_cast<State>(row->state);
        if (deliveryRank(theirs) < deliveryRank(lowest))
            lowest = theirs;
    }
    const State current = message->getState();
    if (deliveryRank(current) >= 2 && deliveryRank(lowest) > deliveryRank(current)) {
        message->changeState(lowest);
        if (lowest == State::Displayed)
            startCountdown(message);
    }
}

} // namespace parlovox::chat
