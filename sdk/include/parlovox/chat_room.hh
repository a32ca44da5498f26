#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include <parlovox/chat_message.hh>
#include <parlovox/listener.hh>

namespace parlovox {

class Account;
class Address;
class ChatRoomListener;
class EventLog;

// A conversation. A basic room carries one-to-one messages over SIP MESSAGE between its local address (an own
// identity) and its peer address. One object per room: every getter and callback hands out the same shared_ptr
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

    // An unsent message holding the text; null when the room cannot take messages.
    virtual std::shared_ptr<ChatMessage> createMessageFromUtf8(const std::string &text) = 0;
    virtual std::shared_ptr<ChatMessage> createEmptyMessage() = 0;

    // The newest count entries that pass filters (0: all), oldest first.
    virtual std::list<std::shared_ptr<EventLog>> getHistory(int count, unsigned filters) = 0;
    virtual int getHistoryEventsSize() const = 0;
    // Null for an empty history.
    virtual std::shared_ptr<ChatMessage> getLastMessageInHistory() const = 0;
    virtual int getUnreadMessagesCount() const = 0;
    // Every incoming message becomes read.
    virtual void markAsRead() = 0;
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
};

} // namespace parlovox
