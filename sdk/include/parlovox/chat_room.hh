#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include <parlovox/chat_message.hh>
#include <parlovox/enums.hh>
#include <parlovox/listener.hh>
#include <parlovox/participant_device.hh>

namespace parlovox {

class Account;
class Address;
class ChatMessageReaction;
class ChatRoomListener;
class ConferenceInfo;
class Content;
class EventLog;
class Participant;
class ParticipantImdnState;
class Recorder;

// A conversation. A basic room carries one-to-one messages over SIP MESSAGE between its local address (an own
// identity) and its peer address. A conference room lives at a conference server (the account's chat conference
// factory made it): its peer address is the room's address there, and the server relays its messages and keeps its
// participants, admins and subject. One object per room: every getter and callback hands out the same shared_ptr
// while it is alive, and its identifier stays the same across restarts.
class ChatRoom {
public:
    // The numbers of Conference::State.
    enum class State : int {
        None = 0,
        Instantiated = 1,
        CreationPending = 2,
        Created = 3,
        CreationFailed = 4,
        TerminationPending = 5,
        Terminated = 6,
        TerminationFailed = 7,
        Deleted = 8,
    };
    // Numbers of ChatParams::setBackend.
    enum class Backend : int { Basic = 1, Conference = 2 };
    // Bits of getCapabilities.
    enum class Capabilities : int { Basic = 1, Conference = 4, OneToOne = 32, Encrypted = 64 };
    // Bits of the history filters.
    enum class HistoryFilter : unsigned { None = 0, Call = 1, ChatMessage = 2, Notice = 16 };

    virtual ~ChatRoom();

    ChatRoom(const ChatRoom &) = delete;
    ChatRoom &operator=(const ChatRoom &) = delete;

    virtual std::string getIdentifier() const = 0;
    virtual std::shared_ptr<const Address> getPeerAddress() const = 0;
    virtual std::shared_ptr<const Address> getLocalAddress() const = 0;
    virtual State getState() const = 0;
    virtual unsigned getCapabilities() const = 0;
    virtual bool hasCapability(int capability) const = 0;
    // The account whose identity is the local address; null when none is.
    virtual std::shared_ptr<Account> getAccount() const = 0;
    // For the conversation of a meeting, the stored meeting it belongs to. Null for any other room (a group call's
    // conversation, one that carries an invitation to a meeting) and while no such meeting is stored here.
    virtual std::shared_ptr<ConferenceInfo> getConferenceInfo() const = 0;
    // No message can be sent: the local user left the conference room, or it ended or failed.
    virtual bool isReadOnly() const = 0;

    // Conference rooms. The changes go through the server, which refuses them to non-admins; their outcome comes
    // as events. Basic rooms have no subject, no participants list and no "me".
    virtual std::string getSubject() const = 0;
    virtual void setSubject(const std::string &subject) = 0;
    // The others, in the server's order.
    virtual std::list<std::shared_ptr<Participant>> getParticipants() const = 0;
    virtual std::shared_ptr<Participant> getMe() const = 0;
    // False when nothing could be asked (no address, basic or closed room).
    virtual bool addParticipants(const std::list<std::shared_ptr<Address>> &addresses) = 0;
    virtual void removeParticipant(std::shared_ptr<Participant> participant) = 0;
    virtual void removeParticipants(const std::list<std::shared_ptr<Participant>> &participants) = 0;
    virtual void setParticipantAdminStatus(std::shared_ptr<Participant> participant, bool admin) = 0;
    // Leaves the conference room: TerminationPending, then Terminated, and read-only from then on.
    virtual void leave() = 0;

    // An unsent message holding the text; null when the room cannot take messages.
    virtual std::shared_ptr<ChatMessage> createMessageFromUtf8(const std::string &text) = 0;
    virtual std::shared_ptr<ChatMessage> createEmptyMessage() = 0;
    // An unsent copy of message's text, marked as forwarded; null when message is null or the room is closed.
    virtual std::shared_ptr<ChatMessage> createForwardMessage(std::shared_ptr<ChatMessage> message) = 0;
    // An unsent empty message answering message, to which the caller adds its text.
    virtual std::shared_ptr<ChatMessage> createReplyMessage(std::shared_ptr<ChatMessage> message) = 0;
    // An unsent message holding the closed recorder's file as a voice message with its duration; null while the
    // recorder is not closed or has no file.
    virtual std::shared_ptr<ChatMessage> createVoiceRecordingMessage(std::shared_ptr<Recorder> recorder) = 0;
    // The file contents of the room's messages, oldest first: pictures and videos, and every other file (voice
    // messages are neither).
    virtual std::list<std::shared_ptr<Content>> getMediaContents() const = 0;
    virtual std::list<std::shared_ptr<Content>> getDocumentContents() const = 0;

    // The newest count entries that pass filters (0: all), oldest first.
    virtual std::list<std::shared_ptr<EventLog>> getHistory(int count, unsigned filters) = 0;
    // The newest count entries (0: all), oldest first.
    virtual std::list<std::shared_ptr<EventLog>> getHistoryEvents(int count) = 0;
    // Positions count from the newest entry (0): the entries at positions [begin, end), oldest first. With 45
    // entries, (0, 20), (20, 40) and (40, 45) page through all of them.
    virtual std::list<std::shared_ptr<EventLog>> getHistoryRangeEvents(int begin, int end) = 0;
    // Up to before entries older and after entries newer than event (itself left out), oldest first; empty when
    // event is not of this room.
    virtual std::list<std::shared_ptr<EventLog>>
    getHistoryRangeNear(unsigned before, unsigned after, std::shared_ptr<const EventLog> event, unsigned filters) = 0;
    // From first (included) to last (left out; null: to the newest, included), oldest first.
    virtual std::list<std::shared_ptr<EventLog>> getHistoryRangeBetween(std::shared_ptr<const EventLog> first,
                                                                        std::shared_ptr<const EventLog> last,
                                                                        unsigned filters) = 0;
    virtual int getHistoryEventsSize() const = 0;
    // The nearest message entry past from (null: from the newest going backward, from the oldest going forward)
    // whose text holds text, ignoring case as Unicode folds it ("é" finds "É"); text is taken literally ("50%" is
    // no pattern) and cut to 256 characters. Null when none.
    virtual std::shared_ptr<EventLog> searchChatMessageByText(const std::string &text,
                                                              std::shared_ptr<const EventLog> from,
                                                              SearchDirection direction) = 0;
    // Null for an empty history.
    virtual std::shared_ptr<ChatMessage> getLastMessageInHistory() const = 0;
    virtual int getUnreadMessagesCount() const = 0;
    // Every incoming message becomes read; their senders are told when they asked to be.
    virtual void markAsRead() = 0;

    // A muted room still receives and counts its messages; the application neither rings nor shows them. Local,
    // kept across restarts.
    virtual bool getMuted() const = 0;
    virtual void setMuted(bool muted) = 0;
    // Ephemeral messages: sent while on, a message lives lifetime seconds after it was displayed. Turning them on,
    // off or changing the lifetime is told to the peer, whose room follows.
    virtual bool ephemeralEnabled() const = 0;
    // Kept while off.
    virtual long getEphemeralLifetime() const = 0;
    // -1 for a lifetime below one second or a room that takes no messages.
    virtual int activateEphemeral(long lifetimeSeconds) = 0;
    virtual int deactivateEphemeral() = 0;
    // Deletes here only; harmless for a message that is gone or of another room.
    virtual void deleteMessage(std::shared_ptr<ChatMessage> message) = 0;
    // Deletes every entry of the history here.
    virtual void deleteHistory() = 0;
    // The local user typed: called on every keystroke. The peer is told that the user is typing, again only when
    // the announcement needs a refresh, and that the user stopped once no keystroke came for a while.
    virtual void compose() = 0;
    // Time of the last message.
    virtual time_t getLastUpdateTime() const = 0;

    virtual void addListener(std::shared_ptr<ChatRoomListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<ChatRoomListener> listener) = 0;

protected:
    ChatRoom() = default;
};

// Events of one room, room first, delivered on the thread that calls Core::iterate.
class ChatRoomListener : public Listener {
public:
    // Each incoming message, while aggregation is off; with it on, onMessagesReceived tells them per iterate.
    virtual void onMessageReceived(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<ChatMessage> &message) {
        (void)room, (void)message;
    }
    virtual void onMessagesReceived(const std::shared_ptr<ChatRoom> &room,
                                    const std::list<std::shared_ptr<ChatMessage>> &messages) {
        (void)room, (void)messages;
    }
    // Every incoming message as its history entry, aggregation or not.
    virtual void onChatMessageReceived(const std::shared_ptr<ChatRoom> &room,
                                       const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // The incoming messages as history entries, together: one call per message while aggregation is off, one per
    // iterate with aggregation on.
    virtual void onChatMessagesReceived(const std::shared_ptr<ChatRoom> &room,
                                        const std::list<std::shared_ptr<const EventLog>> &events) {
        (void)room, (void)events;
    }
    // An outgoing message starts going out; its entry is the newest of the history.
    virtual void onChatMessageSending(const std::shared_ptr<ChatRoom> &room,
                                      const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // The peer took it.
    virtual void onChatMessageSent(const std::shared_ptr<ChatRoom> &room,
                                   const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onStateChanged(const std::shared_ptr<ChatRoom> &room, ChatRoom::State state) {
        (void)room, (void)state;
    }
    // The peer starts or stops typing; stopping is also told when its announcement runs out.
    virtual void onIsComposingReceived(const std::shared_ptr<ChatRoom> &room,
                                       const std::shared_ptr<const Address> &remote, bool isComposing) {
        (void)room, (void)remote, (void)isComposing;
    }
    // A new or changed reaction to one of the room's messages, the own one included.
    virtual void onNewMessageReaction(const std::shared_ptr<ChatRoom> &room,
                                      const std::shared_ptr<ChatMessage> &message,
                                      const std::shared_ptr<const ChatMessageReaction> &reaction) {
        (void)room, (void)message, (void)reaction;
    }
    // Every notice entry (ephemeral on, off or lifetime changed, by the local user or the peer).
    virtual void onNewEvent(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // The same notices, together: one call per notice.
    virtual void onNewEvents(const std::shared_ptr<ChatRoom> &room,
                             const std::list<std::shared_ptr<const EventLog>> &events) {
        (void)room, (void)events;
    }
    virtual void onEphemeralEvent(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // The countdown of the message of event began, or ran out and the message was deleted.
    virtual void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatRoom> &room,
                                                const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onEphemeralMessageDeleted(const std::shared_ptr<ChatRoom> &room,
                                           const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // The room's incoming messages were read, here or on another device of the same user.
    virtual void onChatRoomRead(const std::shared_ptr<ChatRoom> &room) { (void)room; }

    // Conference rooms: each change the server tells, as the history entry that records it.
    virtual void onParticipantAdded(const std::shared_ptr<ChatRoom> &room,
                                    const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onParticipantRemoved(const std::shared_ptr<ChatRoom> &room,
                                      const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // Also when the local user became or stopped being an admin.
    virtual void onParticipantAdminStatusChanged(const std::shared_ptr<ChatRoom> &room,
                                                 const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onSubjectChanged(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // Devices come and go as they follow the room; these entries are told but not kept in the history.
    virtual void onParticipantDeviceAdded(const std::shared_ptr<ChatRoom> &room,
                                          const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onParticipantDeviceRemoved(const std::shared_ptr<ChatRoom> &room,
                                            const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onParticipantDeviceStateChanged(const std::shared_ptr<ChatRoom> &room,
                                                 const std::shared_ptr<const EventLog> &event,
                                                 ParticipantDevice::State state) {
        (void)room, (void)event, (void)state;
    }
    virtual void onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<ChatRoom> &room,
                                                             const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    // The local user is in the room (its first full state came), or is out of it.
    virtual void onConferenceJoined(const std::shared_ptr<ChatRoom> &room,
                                    const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onConferenceLeft(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onSecurityEvent(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<const EventLog> &event) {
        (void)room, (void)event;
    }
    virtual void onUndecryptableMessageReceived(const std::shared_ptr<ChatRoom> &room,
                                                const std::shared_ptr<ChatMessage> &message) {
        (void)room, (void)message;
    }
    // The server gave the room its address.
    virtual void onConferenceAddressGeneration(const std::shared_ptr<ChatRoom> &room) { (void)room; }
    virtual void onParticipantRegistrationSubscriptionRequested(const std::shared_ptr<ChatRoom> &room,
                                                                const std::shared_ptr<const Address> &address) {
        (void)room, (void)address;
    }
    virtual void onParticipantRegistrationUnsubscriptionRequested(const std::shared_ptr<ChatRoom> &room,
                                                                  const std::shared_ptr<const Address> &address) {
        (void)room, (void)address;
    }
    // An incoming message went into the store; it is told as received next.
    virtual void onChatMessageShouldBeStored(const std::shared_ptr<ChatRoom> &room,
                                             const std::shared_ptr<ChatMessage> &message) {
        (void)room, (void)message;
    }
    // A participant's delivery or display notice for an outgoing message of a conference room.
    virtual void onChatMessageParticipantImdnStateChanged(const std::shared_ptr<ChatRoom> &room,
                                                          const std::shared_ptr<ChatMessage> &message,
                                                          const std::shared_ptr<const ParticipantImdnState> &state) {
        (void)room, (void)message, (void)state;
    }
};

} // namespace parlovox
