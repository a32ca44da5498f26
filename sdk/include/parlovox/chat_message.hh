#pragma once

#include <cstddef>
#include <ctime>
#include <list>
#include <memory>
#include <string>

#include <parlovox/listener.hh>

namespace parlovox {

class Address;
class Buffer;
class ChatMessageListener;
class ChatMessageReaction;
class ChatRoom;
class Content;
class Participant;
class ParticipantImdnState;

// One message of a chat room, sent or received. One object per message: the room's history, the callbacks and
// getLastMessageInHistory hand out the same shared_ptr while it is alive.
class ChatMessage {
public:
    enum class State : int {
        Idle = 0,
        InProgress = 1,
        Delivered = 2,
        NotDelivered = 3,
        FileTransferError = 4,
        FileTransferDone = 5,
        DeliveredToUser = 6,
        Displayed = 7,
        FileTransferInProgress = 8,
        PendingDelivery = 9,
        FileTransferCancelling = 10,
    };

    virtual ~ChatMessage();

    ChatMessage(const ChatMessage &) = delete;
    ChatMessage &operator=(const ChatMessage &) = delete;

    // The parts of the body in message order.
    virtual std::list<std::shared_ptr<Content>> getContents() const = 0;
    // Adds a text/plain part to a message not sent yet; ignored once it was sent.
    virtual void addUtf8TextContent(const std::string &text) = 0;
    // Adds a file (from Factory::createContentFromFile or Core::createContent) to a message not sent yet; send()
    // uploads it to the file-transfer server first.
    virtual void addFileContent(std::shared_ptr<Content> content) = 0;
    // Sends a new message, or again one in NotDelivered; the outcome comes as state changes.
    virtual void send() = 0;

    // The text parts, joined.
    virtual std::string getUtf8Text() const = 0;
    // When it was sent or received.
    virtual time_t getTime() const = 0;
    virtual bool isOutgoing() const = 0;
    // Outgoing messages are always read; incoming ones once markAsRead (of the message or its room) ran.
    virtual bool isRead() const = 0;
    virtual void markAsRead() = 0;
    virtual State getState() const = 0;
    // Null once the room is gone.
    virtual std::shared_ptr<ChatRoom> getChatRoom() const = 0;
    virtual std::shared_ptr<const Address> getFromAddress() const = 0;
    virtual std::shared_ptr<const Address> getToAddress() const = 0;
    // The other party: To of an outgoing message, From of an incoming one.
    virtual std::shared_ptr<const Address> getPeerAddress() const = 0;
    // Unique per message; kept across restarts.
    virtual std::string getMessageId() const = 0;
    // Made by ChatRoom::createForwardMessage, here or by the sender.
    virtual bool isForward() const = 0;
    // Answers another message, which getReplyMessage finds while it is stored in the same room (null otherwise).
    virtual bool isReply() const = 0;
    virtual std::shared_ptr<ChatMessage> getReplyMessage() const = 0;

    // Sent while its room had ephemeral messages on: deleted on both sides once its lifetime ran out after it was
    // displayed. The lifetime is in seconds; the expiry time is 0 until the countdown started.
    virtual bool isEphemeral() const = 0;
    virtual long getEphemeralLifetime() const = 0;
    virtual time_t getEphemeralExpireTime() const = 0;

    // An own reaction to send; "" withdraws the one sent before. Never null.
    virtual std::shared_ptr<ChatMessageReaction> createReaction(const std::string &utf8Body) = 0;
    // The local user's reaction; null when none.
    virtual std::shared_ptr<const ChatMessageReaction> getOwnReaction() const = 0;
    // Every participant's reaction, the own one included, oldest first.
    virtual std::list<std::shared_ptr<const ChatMessageReaction>> getReactions() const = 0;

    // Files. Downloads a received file content of this message to the path set by Content::setFilePath (the
    // state is FileTransferInProgress meanwhile); false when refused: no such file content, no path, or a
    // transfer already running.
    virtual bool downloadContent(std::shared_ptr<Content> content) = 0;
    // Stops the running upload (the message ends FileTransferError) or download (it goes back to its state
    // before; nothing stays of the partial file).
    virtual void cancelFileTransfer() = 0;
    // The first file content, downloaded or not; null when the message carries no file.
    virtual std::shared_ptr<Content> getFileTransferInformation() const = 0;
    virtual bool hasConferenceInvitationContent() const = 0;

    // In a conference room, the participants whose delivery notices put them in state now: Displayed,
    // DeliveredToUser, Delivered (no notice yet) or NotDelivered. The message's own state is the lowest of them.
    // Empty for incoming messages and basic rooms.
    virtual std::list<std::shared_ptr<const ParticipantImdnState>> getParticipantsByImdnState(State state) const = 0;

    virtual void addListener(std::shared_ptr<ChatMessageListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<ChatMessageListener> listener) = 0;

protected:
    ChatMessage() = default;
};

// Events of one message, delivered on the thread that calls Core::iterate.
class ChatMessageListener : public Listener {
public:
    virtual void onMsgStateChanged(const std::shared_ptr<ChatMessage> &message, ChatMessage::State state) {
        (void)message, (void)state;
    }
    // A new or changed reaction, the own one included.
    virtual void onNewMessageReaction(const std::shared_ptr<ChatMessage> &message,
                                      const std::shared_ptr<const ChatMessageReaction> &reaction) {
        (void)message, (void)reaction;
    }
    // The countdown of an ephemeral message began: it was displayed here (incoming) or by the peer (outgoing).
    virtual void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatMessage> &message) { (void)message; }
    // Its lifetime ran out and it was deleted from the store.
    virtual void onEphemeralMessageDeleted(const std::shared_ptr<ChatMessage> &message) { (void)message; }
    // A participant withdrew its reaction.
    virtual void onReactionRemoved(const std::shared_ptr<ChatMessage> &message,
                                   const std::shared_ptr<const Address> &address) {
        (void)message, (void)address;
    }

    // A download finished: the file is at the content's path.
    virtual void onFileTransferTerminated(const std::shared_ptr<ChatMessage> &message,
                                          const std::shared_ptr<Content> &content) {
        (void)message, (void)content;
    }
    // Chunk callbacks, for logs. The engine streams files between disk and network itself and raises neither;
    // onFileTransferSend may return null, and the engine then reads the upload from the content's file.
    virtual void onFileTransferRecv(const std::shared_ptr<ChatMessage> &message,
                                    const std::shared_ptr<Content> &content,
                                    const std::shared_ptr<const Buffer> &buffer) {
        (void)message, (void)content, (void)buffer;
    }
    virtual std::shared_ptr<Buffer> onFileTransferSend(const std::shared_ptr<ChatMessage> &message,
                                                       const std::shared_ptr<Content> &content, std::size_t offset,
                                                       std::size_t size) = 0;
    virtual void onFileTransferSendChunk(const std::shared_ptr<ChatMessage> &message,
                                         const std::shared_ptr<Content> &content, std::size_t offset, std::size_t size,
                                         const std::shared_ptr<Buffer> &buffer) {
        (void)message, (void)content, (void)offset, (void)size, (void)buffer;
    }
    // Bytes of the content sent or received so far, of total.
    virtual void onFileTransferProgressIndication(const std::shared_ptr<ChatMessage> &message,
                                                  const std::shared_ptr<Content> &content, std::size_t offset,
                                                  std::size_t total) {
        (void)message, (void)content, (void)offset, (void)total;
    }
    // A participant of a conference room told that it got or displayed the message, or could not take it.
    virtual void onParticipantImdnStateChanged(const std::shared_ptr<ChatMessage> &message,
                                               const std::shared_ptr<const ParticipantImdnState> &state) {
        (void)message, (void)state;
    }
};

// Where one participant of a conference room is with one outgoing message.
class ParticipantImdnState {
public:
    virtual ~ParticipantImdnState() = default;
    // Null once the participant left the room.
    virtual std::shared_ptr<Participant> getParticipant() const = 0;
    virtual ChatMessage::State getState() const = 0;
    virtual time_t getStateChangeTime() const = 0;
};

} // namespace parlovox
