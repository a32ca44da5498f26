#pragma once

#include <memory>
#include <vector>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>

#include "chat/chat_store.hh"
#include "core/listener_list.hh"

namespace parlovox::chat {

class ChatRoomImpl;
class ContentImpl;

// A message over its row. Its room keeps one object per row; an unsent message has no row until send().
class ChatMessageImpl final : public ChatMessage, public std::enable_shared_from_this<ChatMessageImpl> {
public:
    ChatMessageImpl(std::weak_ptr<ChatRoomImpl> room, MessageRow row);

    std::list<std::shared_ptr<Content>> getContents() const override;
    void addUtf8TextContent(const std::string &text) override;
    void addFileContent(std::shared_ptr<Content> content) override;
    void send() override;
    std::string getUtf8Text() const override;
    time_t getTime() const override { return mRow.time; }
    bool isOutgoing() const override { return mRow.outgoing; }
    bool isRead() const override { return mRow.outgoing || mRow.read; }
    void markAsRead() override;
    State getState() const override { return static_cast<State>(mRow.state); }
    std::shared_ptr<ChatRoom> getChatRoom() const override;
    std::shared_ptr<const Address> getFromAddress() const override { return mFrom; }
    std::shared_ptr<const Address> getToAddress() const override { return mTo; }
    std::shared_ptr<const Address> getPeerAddress() const override { return mRow.outgoing ? mTo : mFrom; }
    std::string getMessageId() const override { return mRow.messageId; }
    bool isForward() const override { return mRow.forwarded; }
    bool isReply() const override { return !mRow.replyTo.empty(); }
    bool isEphemeral() const override { return mRow.ephemeralLifetime > 0; }
    long getEphemeralLifetime() const override { return mRow.ephemeralLifetime; }
    time_t getEphemeralExpireTime() const override { return mRow.ephemeralExpire; }
    std::shared_ptr<ChatMessage> getReplyMessage() const override;
    std::shared_ptr<ChatMessageReaction> createReaction(const std::string &utf8Body) override;
    std::shared_ptr<const ChatMessageReaction> getOwnReaction() const override;
    std::list<std::shared_ptr<const ChatMessageReaction>> getReactions() const override;
    bool downloadContent(std::shared_ptr<Content> content) override;
    void cancelFileTransfer() override;
    std::shared_ptr<Content> getFileTransferInformation() const override;
    bool hasConferenceInvitationContent() const override;
    std::list<std::shared_ptr<const ParticipantImdnState>> getParticipantsByImdnState(State state) const override;
    void addListener(std::shared_ptr<ChatMessageListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<ChatMessageListener> listener) override { mListeners.remove(listener); }

    // For the engine.
    MessageRow &row() { return mRow; }
    std::shared_ptr<ChatRoomImpl> room() const { return mRoom.lock(); }
    void setAddresses(std::shared_ptr<const Address> from, std::shared_ptr<const Address> to);
    // Stores the state and tells the message's listeners.
    void changeState(State state);
    // The message's history entry: the same object while someone holds it.
    std::shared_ptr<EventLog> event();
    // The text parts, joined.
    std::string body() const;
    // The parts as rows, for the store and the wire; stored() takes the ids the store gave them.
    std::vector<ContentRow> contentRows() const;
    void stored(const std::vector<ContentRow> &rows);
    const std::vector<std::shared_ptr<ContentImpl>> &contents() const { return mContents; }
    template <typename F> void notify(F &&call) { mListeners.notify(std::forward<F>(call)); }

private:
    std::weak_ptr<ChatRoomImpl> mRoom;
    // The row's contents live here, one object per part.
    MessageRow mRow;
    std::vector<std::shared_ptr<ContentImpl>> mContents;
    std::shared_ptr<const Address> mFrom;
    std::shared_ptr<const Address> mTo;
    core::ListenerList<ChatMessageListener> mListeners;
    std::weak_ptr<EventLog> mEvent;
};

// A notice of a room's history: ephemeral messages on, off or a new lifetime, and the changes of a conference room.
class NoticeEventLog final : public EventLog {
public:
    // row: a notice row (its id is 0 for a notice that is told and not kept).
    NoticeEventLog(std::int64_t room, const MessageRow &row);
    Type getType() const override { return mType; }
    time_t getCreationTime() const override { return mTime; }
    std::shared_ptr<ChatMessage> getChatMessage() const override { return nullptr; }
    long getEphemeralMessageLifetime() const override { return mLifetime; }
    std::shared_ptr<const Address> getParticipantAddress() const override { return mParticipant; }
    std::shared_ptr<const Address> getDeviceAddress() const override { return mDevice; }
    std::string getSubject() const override { return mSubject; }
    int getSecurityEventType() const override { return mSecurityEvent; }
    std::shared_ptr<const Address> getSecurityEventFaultyDeviceAddress() const override {
        return mSecurityEvent != 0 ? mDevice : nullptr;
    }

    std::int64_t room() const { return mRoom; }
    std::int64_t rowId() const { return mRowId; }

private:
    std::int64_t mRoom;
    std::int64_t mRowId;
    Type mType;
    time_t mTime;
    long mLifetime;
    std::shared_ptr<const Address> mParticipant;
    std::shared_ptr<const Address> mDevice;
    std::string mSubject;
    int mSecurityEvent = 0;
};

// Where one participant is with an outgoing message of a conference room.
class ParticipantImdnStateImpl final : public ParticipantImdnState {
public:
    ParticipantImdnStateImpl(std::shared_ptr<Participant> participant, ChatMessage::State state, time_t time)
        : mParticipant(std::move(participant)), mState(state), mTime(time) {}
    std::shared_ptr<Participant> getParticipant() const override { return mParticipant; }
    ChatMessage::State getState() const override { return mState; }
    time_t getStateChangeTime() const override { return mTime; }

private:
    std::shared_ptr<Participant> mParticipant;
    ChatMessage::State mState;
    time_t mTime;
};

// The order of delivery states in a conference room: a message is as far as its slowest participant.
int deliveryRank(ChatMessage::State state);

// The history entry of one message.
class MessageEventLog final : public EventLog {
public:
    explicit MessageEventLog(std::shared_ptr<ChatMessage> message) : mMessage(std::move(message)) {}
    Type getType() const override { return Type::ConferenceChatMessage; }
    time_t getCreationTime() const override { return mMessage->getTime(); }
    std::shared_ptr<ChatMessage> getChatMessage() const override { return mMessage; }

private:
    std::shared_ptr<ChatMessage> mMessage;
};

} // namespace parlovox::chat
