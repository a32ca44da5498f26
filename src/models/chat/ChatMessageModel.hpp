/*
 * Turns one engine message into a Qt object for the SDK thread. The engine calls the private
 * overrides and what they hear leaves through the signals, while callers drive the message through
 * the public methods. The order of use is to construct the model, put it in a shared pointer and
 * pass that to setSelf. The getters ask the engine message at each call, so no copy of its data
 * has to be kept up to date here; the model's own state is a timer and a weak reference to the
 * room.
 */
#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstddef>
#include <ctime>
#include <memory>

#include <parlovox/chat_message.hh>

class QTimer;

namespace parlovox {
// Forward declarations are enough, as these types appear in this header only inside shared or weak
// pointers.
class Address;
class Buffer;
class ChatMessageReaction;
class ChatRoom;
class Content;
class ParticipantImdnState;
} // namespace parlovox

// One chat message in the SDK thread: its callbacks come out as signals of the same names, and sending, reading,
// deleting and reacting go through here. While the message's ephemeral countdown runs it reports the expiry time
// every 60 ms, and it deletes the message from its room when the engine says it expired.
class ChatMessageModel : public ::Listener<parlovox::ChatMessage, parlovox::ChatMessageListener>,
                         public parlovox::ChatMessageListener,
                         public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageModel)

public:
    // Gives between 16 and 17 ticks a second for each message whose countdown runs.
    static constexpr int EphemeralTickMs = 60;

    // Must be called in the SDK thread, as must the destructor; both check it.
    explicit ChatMessageModel(const std::shared_ptr<parlovox::ChatMessage> &chatMessage);
    ~ChatMessageModel() override;

    // Registers the model, given as its own shared pointer, as the message's listener.
    void setSelf(const std::shared_ptr<ChatMessageModel> &self);
    // Shares ownership of the message; ChatMessageContentModel starts and cancels transfers
    // through it.
    std::shared_ptr<parlovox::ChatMessage> getMonitor() const { return mMonitor; }

    void send();
    // Also tells CoreModel which room the message was read in.
    void markAsRead();
    // Does nothing once the message has no room.
    void deleteMessage(bool deletedByUser);
    // An empty text withdraws the own reaction.
    void sendReaction(const QString &text);
    void removeReaction();

    parlovox::ChatMessage::State getState() const;
    bool getHasTextContent() const;
    // The text as the engine gives it, whereas getText gives the summary that MessageSummary makes
    // of the message.
    QString getUtf8Text() const;
    QString getText() const;
    QDateTime getTimestamp() const;
    // The address getters give the bare URI, or an empty text when the engine has no address.
    QString getFromAddress() const;
    QString getToAddress() const;
    QString getPeerAddress() const;
    QString getMessageId() const;
    QString getOwnReaction() const;
    bool isRead() const;

signals:
    // Signals from here to ephemeralMessageDeleted carry the arguments of the engine's callbacks;
    // the ones after it are emitted by the model's own methods, its timer and its connection to
    // CoreModel.
    void msgStateChanged(const std::shared_ptr<parlovox::ChatMessage> &message, parlovox::ChatMessage::State state);
    void newMessageReaction(const std::shared_ptr<parlovox::ChatMessage> &message,
                            const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction);
    void reactionRemoved(const std::shared_ptr<parlovox::ChatMessage> &message,
                         const std::shared_ptr<const parlovox::Address> &address);
    void fileTransferTerminated(const std::shared_ptr<parlovox::ChatMessage> &message,
                                const std::shared_ptr<parlovox::Content> &content);
    void fileTransferRecv(const std::shared_ptr<parlovox::ChatMessage> &message,
                          const std::shared_ptr<parlovox::Content> &content,
                          const std::shared_ptr<const parlovox::Buffer> &buffer);
    // Only an announcement: a receiver cannot supply data through it, since the callback behind it
    // returns null.
    void fileTransferSend(const std::shared_ptr<parlovox::ChatMessage> &message,
                          const std::shared_ptr<parlovox::Content> &content, size_t offset, size_t size);
    void fileTransferSendChunk(const std::shared_ptr<parlovox::ChatMessage> &message,
                               const std::shared_ptr<parlovox::Content> &content, size_t offset, size_t size,
                               const std::shared_ptr<parlovox::Buffer> &buffer);
    // Progress is offset against total: 50 of 200 is a quarter done.
    void fileTransferProgressIndication(const std::shared_ptr<parlovox::ChatMessage> &message,
                                        const std::shared_ptr<parlovox::Content> &content, size_t offset, size_t total);
    void participantImdnStateChanged(const std::shared_ptr<parlovox::ChatMessage> &message,
                                     const std::shared_ptr<const parlovox::ParticipantImdnState> &state);
    void ephemeralMessageTimerStarted(const std::shared_ptr<parlovox::ChatMessage> &message);
    void ephemeralMessageDeleted(const std::shared_ptr<parlovox::ChatMessage> &message);

    // Carries what the caller of deleteMessage passed; an expired message gives false.
    void messageDeleted(bool deletedByUser);
    // Comes from markAsRead, or from CoreModel reporting the room read if the message was unread
    // when the model was made.
    void messageRead(const std::shared_ptr<parlovox::ChatMessage> &chatMessage);
    // Comes at each tick, with the same expireTime as long as the engine's value stays the same.
    void ephemeralMessageTimeUpdated(const std::shared_ptr<parlovox::ChatMessage> &message, qint64 expireTime);

private:
    // parlovox::ChatMessageListener
    void onMsgStateChanged(const std::shared_ptr<parlovox::ChatMessage> &message,
                           parlovox::ChatMessage::State state) override;
    // These overrides are private because the engine reaches them through the listener interface;
    // other code connects to the signals.
    void onNewMessageReaction(const std::shared_ptr<parlovox::ChatMessage> &message,
                              const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction) override;
    void onReactionRemoved(const std::shared_ptr<parlovox::ChatMessage> &message,
                           const std::shared_ptr<const parlovox::Address> &address) override;
    void onFileTransferTerminated(const std::shared_ptr<parlovox::ChatMessage> &message,
                                  const std::shared_ptr<parlovox::Content> &content) override;
    void onFileTransferRecv(const std::shared_ptr<parlovox::ChatMessage> &message,
                            const std::shared_ptr<parlovox::Content> &content,
                            const std::shared_ptr<const parlovox::Buffer> &buffer) override;
    std::shared_ptr<parlovox::Buffer> onFileTransferSend(const std::shared_ptr<parlovox::ChatMessage> &message,
                                                         const std::shared_ptr<parlovox::Content> &content,
                                                         size_t offset, size_t size) override;
    void onFileTransferSendChunk(const std::shared_ptr<parlovox::ChatMessage> &message,
                                 const std::shared_ptr<parlovox::Content> &content, size_t offset, size_t size,
                                 const std::shared_ptr<parlovox::Buffer> &buffer) override;
    void onFileTransferProgressIndication(const std::shared_ptr<parlovox::ChatMessage> &message,
                                          const std::shared_ptr<parlovox::Content> &content, size_t offset,
                                          size_t total) override;
    void onParticipantImdnStateChanged(const std::shared_ptr<parlovox::ChatMessage> &message,
                                       const std::shared_ptr<const parlovox::ParticipantImdnState> &state) override;
    void onEphemeralMessageTimerStarted(const std::shared_ptr<parlovox::ChatMessage> &message) override;
    void onEphemeralMessageDeleted(const std::shared_ptr<parlovox::ChatMessage> &message) override;

    // Can be called again while ticking; the timer is made at the first call.
    void startEphemeralTicks();

    // Null until a countdown runs; owned through Qt's parent link, so it is not deleted by hand.
    QTimer *mEphemeralTimer = nullptr;
    // Only to recognise the room when the engine host says a room was read.
    std::weak_ptr<parlovox::ChatRoom> mChatRoom;
};
