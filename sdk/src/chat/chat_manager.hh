#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sofia-sip/nua.h>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/participant_device.hh>

#include "chat/chat_store.hh"
#include "chat/cpim.hh"
#include "chat/file_transfers.hh"
#include "chat/imdn.hh"
#include "chat/inbound_limiter.hh"
#include "chat/message_transmission.hh"
#include "e2e/end_to_end.hh"
#include "focus/conference_document.hh"

namespace parlovox {
class Account;
class Address;
} // namespace parlovox

namespace parlovox::call {
class CallHost;
}

namespace parlovox::chat {

class ChatMessageImpl;
class ChatRoomImpl;
class ContentImpl;

// The chat of one core: its rooms, incoming SIP MESSAGE requests and the messages going out. The core's view
// for calls (CallHost) serves it as well: stack, credentials, accounts, listeners.
class ChatManager : public std::enable_shared_from_this<ChatManager> {
public:
    // http gives the core's HTTP client, which the core polls; files travel over it. Downloads are written to
    // partFolder until complete ("": the temporary folder).
    ChatManager(call::CallHost &host, std::shared_ptr<storage::Database> db, std::function<http::Client &()> http,
                std::string partFolder);
    ~ChatManager();
    ChatManager(const ChatManager &) = delete;
    ChatManager &operator=(const ChatManager &) = delete;

    // The stored rooms become objects; run once, right after construction.
    void load();

    // The room between local and peer (weak equality), null when none.
    std::shared_ptr<ChatRoomImpl> find(const std::shared_ptr<const Address> &local,
                                       const std::shared_ptr<const Address> &peer) const;
    // The rooms whose local address is local (weak equality), most recently updated first.
    std::list<std::shared_ptr<ChatRoom>> roomsOf(const std::shared_ptr<const Address> &local) const;
    // The same, only those whose subject, peer or other participants contain text (all for "").
    std::list<std::shared_ptr<ChatRoom>> roomsOf(const std::shared_ptr<const Address> &local, std::string_view text);
    // When a new room is told to the core's listeners as Created.
    enum class Announce { Now, NextIterate };
    // The room between local and peer, made and stored when there is none; null for unusable addresses.
    std::shared_ptr<ChatRoomImpl> obtain(const std::shared_ptr<const Address> &local,
                                         const std::shared_ptr<const Address> &peer, Announce announce);
    // The account whose identity is local, null when none.
    std::shared_ptr<Account> accountOf(const std::shared_ptr<const Address> &local) const;
    std::shared_ptr<Account> defaultAccount() const;

    // Deletes the room with its history; it reports Deleted and the core's listeners hear of it.
    void remove(const std::shared_ptr<ChatRoomImpl> &room);
    // An incoming MESSAGE: stored and answered on handle, or refused.
    void takeMessage(nua_handle_t *handle, const sip_t *sip);
    // Writes the message when new and sends it to the room's peer, or keeps it PendingDelivery while its account
    // registers and is not registered yet.
    void send(const std::shared_ptr<ChatMessageImpl> &message);
    // The account is registered: its messages waiting for that go out.
    void accountRegistered(const std::shared_ptr<Account> &account);
    // Display notices for incoming messages of room whose senders asked for them.
    void sendDisplayNotices(const std::shared_ptr<ChatRoomImpl> &room, const std::vector<std::string> &messageIds);
    void sendNotice(const std::shared_ptr<ChatRoomImpl> &room, const std::string &messageId, ImdnNotice::Kind kind);
    // A basic room without CPIM sends plain bodies, which carry no receipts, reactions, reply or forward marks and no
    // lifetimes.
    bool usesCpim(const std::shared_ptr<const ChatRoomImpl> &room) const;
    // Stores the own reaction ("" withdraws it), tells the listeners and sends it to the peer.
    void sendReaction(const std::shared_ptr<ChatMessageImpl> &message, const std::string &body);
    // Turns the room's ephemeral messages on or off or changes their lifetime, tells the listeners when that changed
    // anything, and tells the peer when announce is set.
    void setEphemeral(const std::shared_ptr<ChatRoomImpl> &room, bool enabled, long lifetime, bool announce);
    // The countdown of an ephemeral message begins, unless it runs already.
    void startCountdown(const std::shared_ptr<ChatMessageImpl> &message);
    // The local user typed in room.
    void compose(const std::shared_ptr<ChatRoomImpl> &room);
    // Time-outs of typing announcements, both ways.
    void tick(std::chrono::steady_clock::time_point now);
    std::optional<std::chrono::steady_clock::time_point> nextDue() const;
    // Tells the room's and the core's listeners that the room was read.
    void roomRead(const std::shared_ptr<ChatRoomImpl> &room);
    // The stack is about to go: messages still waiting for their answer end NotDelivered, file transfers stop.
    void stackStopping();
    // Downloads a received file of message to target; false when refused.
    bool download(const std::shared_ptr<ChatMessageImpl> &message, const std::shared_ptr<ContentImpl> &content,
                  const std::string &target);
    void cancelFileTransfer(const ChatMessageImpl &message);

    ChatStore &store() { return mStore; }

    // End-to-end encryption: the account's keys go to its key server (at each registration); encrypted rooms
    // need it to have answered.
    void publishKeys(const std::shared_ptr<Account> &account, std::function<void(bool)> done);
    bool endToEndAvailable(const std::shared_ptr<Account> &account) const;
    // The end-to-end device id of this core under the room's account; "" without a key server.
    std::string endToEndDeviceId(const std::shared_ptr<ChatRoomImpl> &room);
    e2e::EndToEnd &endToEnd() { return mE2e; }

    // Conference rooms. A new room goes CreationPending → Created once the server made it and told its state, or
    // CreationFailed (no factory, or the server refused).
    std::shared_ptr<ChatRoomImpl> createConferenceRoom(const std::shared_ptr<Account> &account,
                                                       const std::string &subject,
                                                       const std::list<std::shared_ptr<Address>> &participants,
                                                       bool oneToOne, bool encrypted);
    // The conference room of local whose other participants (while it is being made: whose invitees) are exactly
    // participants; rooms whose making failed are not; null when none.
    std::shared_ptr<ChatRoomImpl> findConferenceRoom(const std::shared_ptr<const Address> &local,
                                                     const std::list<std::shared_ptr<Address>> &participants,
                                                     bool oneToOne, bool encrypted) const;
    void changeRoomState(const std::shared_ptr<ChatRoomImpl> &room, ChatRoom::State state);
    // The loose route of the room's account towards its proxy, for requests the server must see vouched for; "" for
    // none.
    std::string conferenceRoute(const std::shared_ptr<ChatRoomImpl> &room) const;
    // Sends a change to the server; false when it could not go.
    bool conferenceRequest(const std::shared_ptr<ChatRoomImpl> &room, const focus::ConferenceDocument &change);
    // What the conference side of a room learnt.
    void conferenceAddressKnown(const std::shared_ptr<ChatRoomImpl> &room, const std::string &uri);
    void conferenceCreationFailed(const std::shared_ptr<ChatRoomImpl> &room);
    void conferenceJoined(const std::shared_ptr<ChatRoomImpl> &room);
    void conferenceLeft(const std::shared_ptr<ChatRoomImpl> &room);
    void conferenceSubject(const std::shared_ptr<ChatRoomImpl> &room, const std::string &subject, bool tell);
    // The room's server says which group call or meeting the room is the conversation of.
    void conferenceLinked(const std::shared_ptr<ChatRoomImpl> &room, const std::string &conferenceUri);
    // The conversation of the conference at conferenceUri for the local identity me: the room at chatUri (as the
    // conference's state names it, "" while unknown), else the one its server linked to that conference; null when
    // none is known here yet.
    std::shared_ptr<ChatRoomImpl> conversationOf(const std::string &me, const std::string &conferenceUri,
                                                 const std::string &chatUri) const;
    // encrypted only ever adds: a server cannot turn a room's encryption off.
    void conferenceKind(const std::shared_ptr<ChatRoomImpl> &room, bool oneToOne, bool encrypted);
    // Adds a notice about participant to the history and tells it.
    void conferenceNotice(const std::shared_ptr<ChatRoomImpl> &room, EventLog::Type type,
                          const std::string &participant);
    // Tells that a device of participant came (in the state the server gave) or went (Left); not kept.
    void conferenceDeviceNotice(const std::shared_ptr<ChatRoomImpl> &room, bool added, const std::string &participant,
                                const std::string &device, ParticipantDevice::State state);

    // End-to-end security of encrypted conference rooms (chat_manager_security.cc): follows the device trust.
    void watchTrust();
    // Sets the levels of the room's participants and devices; a participant first seen over the device limit, or
    // who went over it, gets a security notice, and with tell one whose level went down.
    void conferenceSecurity(const std::shared_ptr<ChatRoomImpl> &room, bool tell);
    // The room's history holds a notice that participant has too many devices.
    bool notedOverLimit(const ChatRoomImpl &room, const std::string &participant);

    // A message moved to state: when it was the one of its room's outbox on its way and that is as far as
    // sending takes it, the next one goes.
    void messageStateChanged(const std::shared_ptr<ChatMessageImpl> &message, ChatMessage::State state);

    // For the transmissions.
    call::CallHost &host() { return mHost; }
    void delivered(const std::shared_ptr<ChatMessageImpl> &message, bool success);
    void finished(MessageTransmission *transmission);

private:
    struct Incoming {
        // The author: the SIP sender, or in a conference room the member the server relays for.
        std::shared_ptr<const Address> from;
        // The conference room the server relays for; null for a basic room's peer.
        std::shared_ptr<ChatRoomImpl> room;
        std::shared_ptr<const Address> to;
        // The identity of the account it is for.
        std::shared_ptr<const Address> local;
        // Sent by another device of the local user.
        bool outgoing = false;
        CpimMessage cpim;
        std::vector<ContentRow> contents;
    };
    // What a MESSAGE is answered: status, with an Accept or a Retry-After when given.
    struct Answer {
        int status;
        const char *accept = nullptr;
        const char *retryAfter = nullptr;
    };
    struct Stored {
        int status;
        std::shared_ptr<ChatRoomImpl> room;
        // Null when nothing new was stored.
        std::shared_ptr<ChatMessageImpl> message;
    };

    std::shared_ptr<ChatRoomImpl> make(RoomRow row);
    // A CPIM message, from a peer or relayed by a room's server; respond answers it (at once, or not at all for one
    // taken earlier).
    void takeCpim(Incoming incoming, CpimMessage cpim, const std::function<void(const Answer &)> &respond);
    // Reads what the room's server relayed before it told who the members are, now that they are known.
    void takeEarly(const std::shared_ptr<ChatRoomImpl> &room);
    // Stores a message with its contents, answers it and tells of it.
    void keep(const Incoming &incoming, const std::function<void(const Answer &)> &respond);
    std::size_t incomingSizeLimit() const;
    Stored store(const Incoming &incoming);
    void takeNotice(const Incoming &incoming, const std::string &xml);
    void takeComposing(const Incoming &incoming, std::string_view xml);
    void takeReaction(const Incoming &incoming, const CpimMessage &cpim);
    void takeEphemeral(const Incoming &incoming, const CpimMessage &cpim);
    // A chat room's server tells us we are one of its members.
    void takeInvitation(const Incoming &incoming, std::string_view xml);
    // A stored conference room the local user is in, or was joining when the core stopped, follows its server
    // again once its account is registered: what changed meanwhile comes as its full state, and a server that no
    // longer knows the room fails its creation.
    void followConferenceAgain(const std::shared_ptr<ChatRoomImpl> &room);
    // Asks the account's chat factory, once a run, to invite this device into the rooms its user belongs to.
    void askForRooms(const std::shared_ptr<Account> &account);
    // The conference room of local at the server address from; null when none.
    std::shared_ptr<ChatRoomImpl> conferenceRoomOf(const std::shared_ptr<const Address> &local,
                                                   const std::shared_ptr<const Address> &from) const;
    // A conference room made from its row (stored or new).
    std::shared_ptr<ChatRoomImpl> makeConference(RoomRow row);
    // A participant's delivery notice of an outgoing message of a conference room.
    void participantNotice(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message,
                           const std::shared_ptr<const Address> &from, ImdnNotice::Kind kind);
    // Moves an outgoing message of a conference room to the lowest state of its participants, never back.
    void aggregateDelivery(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message);
    // Adds a notice to the history (stored unless kept is false) and tells onNewEvent; returns its entry.
    std::shared_ptr<const EventLog> addNotice(const std::shared_ptr<ChatRoomImpl> &room, MessageRow row, bool kept);
    // Deletes the messages that expired at or before last.
    void deleteExpired(time_t last);
    std::shared_ptr<ChatRoomImpl> roomById(std::int64_t id) const;
    // Stores a participant's reaction and tells the listeners; false when nothing changed.
    bool applyReaction(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message,
                       const std::shared_ptr<const Address> &from, const std::string &body);
    void sendComposing(const std::shared_ptr<ChatRoomImpl> &room, bool active, int refreshSeconds);
    // The peer of room is typing (for lasts, unless refreshed) or not any more; told only when that changes.
    void remoteComposing(const std::shared_ptr<ChatRoomImpl> &room, bool active,
                         std::chrono::seconds lasts = std::chrono::seconds(0),
                         std::shared_ptr<const Address> remote = nullptr);
    struct ComposingTimes {
        std::chrono::milliseconds idle;
        std::chrono::milliseconds refresh;
    };
    ComposingTimes composingTimes() const;
    // A display notice of the local user's other device, about a message of one of its basic rooms.
    void readElsewhere(const std::shared_ptr<const Address> &local, const ImdnNotice &notice);
    // The same about a message of room; false when room has no such incoming message.
    bool readElsewhereIn(const std::shared_ptr<ChatRoomImpl> &room, const ImdnNotice &notice);
    // A display notice addressed to the local user reaches the user's other devices, which then count the room read
    // up to messageId.
    void tellOwnDevicesRead(const std::shared_ptr<ChatRoomImpl> &room, const std::string &messageId);
    bool waitsForRegistration(const std::shared_ptr<Account> &account) const;
    MessageTransmission::Request requestTo(const std::shared_ptr<ChatRoomImpl> &room) const;
    void transmit(const std::shared_ptr<ChatMessageImpl> &message);
    // A CPIM request of an encrypted room goes once it is sealed for every device of the other participants, or
    // fails: it never goes in clear.
    void startSealed(const std::shared_ptr<ChatRoomImpl> &room, MessageTransmission::Request request, CpimMessage cpim,
                     MessageTransmission::Done done);
    // Sends cpim to the room: sealed when the room is encrypted.
    void sendEnveloped(const std::shared_ptr<ChatRoomImpl> &room, MessageTransmission::Request request,
                       CpimMessage cpim, MessageTransmission::Done done);
    // Replaces the sealed content of a message of an encrypted room by what it holds; false when it does not open
    // here (or came in clear), after telling the room's listeners.
    bool unseal(const Incoming &incoming, CpimMessage &cpim);
    // Whom a message of an encrypted room is sealed for: its participants, the local one included, each with the
    // devices the room lists for it.
    std::vector<e2e::EndToEnd::Member> endToEndMembers(const std::shared_ptr<ChatRoomImpl> &room) const;
    // A device joined an encrypted room: its user's device list is brought up to date before the next message.
    void endToEndDeviceAdded(const std::shared_ptr<ChatRoomImpl> &room, const std::string &participant);
    // The key server of the account, as the account; nothing without one.
    std::optional<e2e::KeyServerClient::Target> keyServerOf(const std::shared_ptr<Account> &account) const;
    // The outbox of a conference room (chat_manager_outbox.cc). True when message does not go now: it waits in
    // the outbox, or ended NotDelivered because the room will never carry it.
    bool holdBack(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message);
    // Sends the next waiting message of a Created room once the one before it is through.
    void sendNextHeld(const std::shared_ptr<ChatRoomImpl> &room);
    // The room will carry no more messages: those still waiting end NotDelivered.
    void dropHeld(const std::shared_ptr<ChatRoomImpl> &room);
    // Sends a message whose files are all on the server, or keeps it for the registration.
    void dispatch(const std::shared_ptr<ChatMessageImpl> &message);
    // Starts the upload of the message's next file that is not on the server yet; false when there is none.
    bool uploadNext(const std::shared_ptr<ChatMessageImpl> &message);
    void uploadFinished(const std::shared_ptr<ChatMessageImpl> &message, const std::shared_ptr<ContentImpl> &content,
                        const FileTransfers::Uploaded &result);
    // Received files up to the configured size go to the download folder at once.
    void autoDownload(const std::shared_ptr<ChatMessageImpl> &message);
    FileTransfers::Limits transferLimits() const;
    // The digest answer of the room's account to a file-transfer server's 401 for a POST to url; "" when none.
    std::string uploadAuthorization(const std::shared_ptr<ChatRoomImpl> &room, const http::Response &challenge,
                                    const std::string &url);
    void start(MessageTransmission::Request request, MessageTransmission::Done done);
    // False when the rate limits turned the message down (answered 486 or 503 on handle).
    bool admitted(nua_t *nua, nua_handle_t *handle, const std::string &sender);
    // Who a MESSAGE counts against in the rate limits: its From, or for a conference room the account is in, the
    // member the room relays for. Nothing for what the room relays of the user's own: the user's devices are not
    // the crowd the limits hold back, and a busy device must not turn its own copies away.
    std::optional<std::string> limiterSender(const std::shared_ptr<const Address> &local,
                                             const std::shared_ptr<const Address> &from, std::string_view mime,
                                             std::string_view body) const;
    void received(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message);
    void deliverBatches();

    // A device's trust moved: every encrypted room its user is in is brought up to date.
    void deviceTrustChanged(const std::string &user, const std::string &device, bool keyChanged);
    void securityNotice(const std::shared_ptr<ChatRoomImpl> &room, EventLog::SecurityEventType type,
                        const std::string &participant, const std::string &device);
    struct SecurityState {
        SecurityLevel level;
        std::size_t devices;
    };
    // The last level and device count of each participant, by room identifier and participant entity.
    std::map<std::pair<std::string, std::string>, SecurityState> mSecurity;
    // The identities whose rooms were asked for.
    std::set<std::string> mRoomsAsked;

    call::CallHost &mHost;
    std::shared_ptr<storage::Database> mDb;
    ChatStore mStore;
    InboundLimiter mLimiter;
    std::vector<std::shared_ptr<ChatRoomImpl>> mRooms;
    std::vector<std::unique_ptr<MessageTransmission>> mSending;
    FileTransfers mFiles;
    e2e::EndToEnd mE2e;
    // The earliest expiry of an ephemeral message (time_t); 0 when no countdown runs.
    time_t mNextExpiry = 0;
    // What rooms' servers relayed before the rooms' members were known, by room storage id, at most EarlyPerRoom
    // each.
    struct Early {
        Incoming incoming;
        CpimMessage cpim;
    };
    static constexpr std::size_t EarlyPerRoom = 50;
    std::map<std::int64_t, std::vector<Early>> mEarly;
    // Incoming messages of the current iterate, per room, while aggregation is on.
    std::vector<std::pair<std::shared_ptr<ChatRoomImpl>, std::list<std::shared_ptr<ChatMessage>>>> mBatches;
};

// "sip:user@host" of an address: no display name, parameters or headers. Rooms are keyed by it.
std::shared_ptr<Address> bareAddress(const std::shared_ptr<const Address> &address);

} // namespace parlovox::chat
