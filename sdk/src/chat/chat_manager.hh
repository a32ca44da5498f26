#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <sofia-sip/nua.h>

#include <parlovox/chat_room.hh>

#include "chat/chat_store.hh"
#include "chat/inbound_limiter.hh"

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
class MessageTransmission;

// The chat of one core: its rooms, incoming SIP MESSAGE requests and the messages going out. The core's view
// for calls (CallHost) serves it as well: stack, credentials, accounts, listeners.
class ChatManager : public std::enable_shared_from_this<ChatManager> {
public:
    ChatManager(call::CallHost &host, std::shared_ptr<storage::Database> db);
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
    // When a new room is told to the core's listeners as Created.
    enum class Announce { Now, NextIterate };
    // The room between local and peer, made and stored when there is none; null for unusable addresses.
    std::shared_ptr<ChatRoomImpl> obtain(const std::shared_ptr<const Address> &local,
                                         const std::shared_ptr<const Address> &peer, Announce announce);
    // The account whose identity is local, null when none.
    std::shared_ptr<Account> accountOf(const std::shared_ptr<const Address> &local) const;
    std::shared_ptr<Account> defaultAccount() const;

    // An incoming MESSAGE: stored and answered on handle, or refused.
    void takeMessage(nua_handle_t *handle, const sip_t *sip);
    // Writes the message when new and sends it to the room's peer.
    void send(const std::shared_ptr<ChatMessageImpl> &message);
    // The stack is about to go: messages still waiting for their answer end NotDelivered.
    void stackStopping();

    ChatStore &store() { return mStore; }

    // For the transmissions.
    call::CallHost &host() { return mHost; }
    void delivered(const std::shared_ptr<ChatMessageImpl> &message, bool success);
    void finished(MessageTransmission *transmission);

private:
    std::shared_ptr<ChatRoomImpl> make(RoomRow row);
    // False when the rate limits turned the message down (answered 486 or 503 on handle).
    bool admitted(nua_t *nua, nua_handle_t *handle, const std::shared_ptr<const Address> &from);
    void received(const std::shared_ptr<ChatRoomImpl> &room, const std::shared_ptr<ChatMessageImpl> &message);
    void deliverBatches();

    call::CallHost &mHost;
    std::shared_ptr<storage::Database> mDb;
    ChatStore mStore;
    InboundLimiter mLimiter;
    std::vector<std::shared_ptr<ChatRoomImpl>> mRooms;
    std::vector<std::unique_ptr<MessageTransmission>> mSending;
    // Incoming messages of the current iterate, per room, while aggregation is on.
    std::vector<std::pair<std::shared_ptr<ChatRoomImpl>, std::list<std::shared_ptr<ChatMessage>>>> mBatches;
};

// "sip:user@host" of an address: no display name, parameters or headers. Rooms are keyed by it.
std::shared_ptr<Address> bareAddress(const std::shared_ptr<const Address> &address);

} // namespace parlovox::chat
