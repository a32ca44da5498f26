/*
 * Passes calls through to one engine message and turns the engine's callbacks into signals. The
 * constructor prepares what depends on the message's present state: a ticking timer if its
 * countdown already runs, and a connection to CoreModel if it is still unread. setSelf has to
 * follow before callbacks are expected, because registration needs a shared pointer to the model.
 * A countdown ends in onEphemeralMessageDeleted, which stops the ticks and removes the message
 * from its room.
 */
#include "ChatMessageModel.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/MessageSummary.hpp"
#include "models/text/TextBridge.hpp"

#include <QTimer>

#include <parlovox/address.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/content.hh>

ChatMessageModel::ChatMessageModel(const std::shared_ptr<parlovox::ChatMessage> &chatMessage)
    : ::Listener<parlovox::ChatMessage, parlovox::ChatMessageListener>(chatMessage) {
    Thread::mustBeInParlovoxThread(getClassName());
    // A non-zero expiry time means the countdown was running before this model was made, so the
    // ticks cannot wait for the callback that announces its start.
    if (chatMessage && chatMessage->getEphemeralExpireTime() != 0)
        startEphemeralTicks();
    if (chatMessage)
        mChatRoom = chatMessage->getChatRoom();
    // A message once read stays read: only an unread one waits for its room to be read.
    if (auto coreModel = CoreModel::getInstance(); coreModel && chatMessage && !chatMessage->isRead())
        connect(coreModel.get(), &CoreModel::chatRoomRead, this,
                [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &room) {
                    if (!mMonitor)
                        return;
                    // The report comes for any room: the message must belong to the one that was
                    // read and be read itself. Once the room is gone, lock gives null and nothing
                    // is told.
                    auto ownRoom = mChatRoom.lock();
                    if (ownRoom && room == ownRoom && mMonitor->isRead())
                        emit messageRead(mMonitor);
                });
}

ChatMessageModel::~ChatMessageModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    mChatRoom.reset();
}

// Made once a countdown runs: most messages never have one, and a history holds thousands of them.
void ChatMessageModel::startEphemeralTicks() {
    if (!mEphemeralTimer) {
        // As a child of the model the timer is deleted with it, so its callback cannot outlive
        // this.
        mEphemeralTimer = new QTimer(this);
        mEphemeralTimer->setInterval(EphemeralTickMs);
        connect(mEphemeralTimer, &QTimer::timeout, this, [this]() {
            // The value is the moment of expiry, not the time left; what remains has to be worked
            // out against the clock.
            emit ephemeralMessageTimeUpdated(mMonitor, static_cast<qint64>(mMonitor->getEphemeralExpireTime()));
        });
    }
    // Starting a timer that already runs restarts its interval, so a second call leaves one timer
    // ticking.
    mEphemeralTimer->start();
}

// Cannot be part of the constructor: no shared pointer owns the object there yet.
void ChatMessageModel::setSelf(const std::shared_ptr<ChatMessageModel> &self) {
    setListener(self);
}

void ChatMessageModel::send() {
    mMonitor->send();
}

void ChatMessageModel::markAsRead() {
    // The engine is told first, so that both signals follow the change. The second goes through
    // CoreModel and names the room, for listeners that do not know this message.
    mMonitor->markAsRead();
    emit messageRead(mMonitor);
    if (auto coreModel = CoreModel::getInstance())
        emit coreModel->messageReadInChatRoom(mMonitor->getChatRoom());
}

void ChatMessageModel::deleteMessage(bool deletedByUser) {
    // A message without a room emits nothing either; deletedByUser only travels on in the signal
    // and does not change the deletion.
    auto room = mMonitor->getChatRoom();
    if (!room)
        return;
    room->deleteMessage(mMonitor);
    emit messageDeleted(deletedByUser);
}

void ChatMessageModel::sendReaction(const QString &text) {
    auto reaction = mMonitor->createReaction(TextBridge::toStdString(text));
    // Without a reaction object there is nothing to send; the call ends with a warning in the log
    // and no signal.
    if (!reaction) {
        qWarning().noquote() << log().arg(QStringLiteral("The engine made no reaction to send"));
        return;
    }
    reaction->send();
}

void ChatMessageModel::removeReaction() {
    sendReaction(QString());
}

parlovox::ChatMessage::State ChatMessageModel::getState() const {
    return mMonitor->getState();
}

// A message can hold several contents, such as a file and a text; one text part is enough, and
// null entries are skipped.
bool ChatMessageModel::getHasTextContent() const {
    for (const auto &content : mMonitor->getContents())
        if (content && content->isText())
            return true;
    return false;
}

QString ChatMessageModel::getUtf8Text() const {
    return TextBridge::toQString(mMonitor->getUtf8Text());
}

QString ChatMessageModel::getText() const {
    return MessageSummary::fromMessage(mMonitor);
}

QDateTime ChatMessageModel::getTimestamp() const {
    return QDateTime::fromSecsSinceEpoch(mMonitor->getTime());
}

namespace {
// Gives an empty text for a null address, so the address getters below need no check of their own.
QString uriOnly(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? TextBridge::toQString(address->asStringUriOnly()) : QString();
}
} // namespace

QString ChatMessageModel::getFromAddress() const {
    return uriOnly(mMonitor->getFromAddress());
}

QString ChatMessageModel::getToAddress() const {
    return uriOnly(mMonitor->getToAddress());
}

QString ChatMessageModel::getPeerAddress() const {
    return uriOnly(mMonitor->getPeerAddress());
}

QString ChatMessageModel::getMessageId() const {
    return TextBridge::toQString(mMonitor->getMessageId());
}

QString ChatMessageModel::getOwnReaction() const {
    auto reaction = mMonitor->getOwnReaction();
    // No reaction of our own reads as an empty text, the same text that withdraws one in
    // sendReaction.
    return reaction ? TextBridge::toQString(reaction->getBody()) : QString();
}

bool ChatMessageModel::isRead() const {
    return mMonitor->isRead();
}

// parlovox::ChatMessageListener: each callback becomes the signal of its name, the ephemeral ones after their own work.

void ChatMessageModel::onMsgStateChanged(const std::shared_ptr<parlovox::ChatMessage> &message,
                                         parlovox::ChatMessage::State state) {
    // ChatMessageContentModel listens to this signal to report the state for its file.
    emit msgStateChanged(message, state);
}

void ChatMessageModel::onNewMessageReaction(const std::shared_ptr<parlovox::ChatMessage> &message,
                                            const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction) {
    emit newMessageReaction(message, reaction);
}

void ChatMessageModel::onReactionRemoved(const std::shared_ptr<parlovox::ChatMessage> &message,
                                         const std::shared_ptr<const parlovox::Address> &address) {
    emit reactionRemoved(message, address);
}

void ChatMessageModel::onFileTransferTerminated(const std::shared_ptr<parlovox::ChatMessage> &message,
                                                const std::shared_ptr<parlovox::Content> &content) {
    emit fileTransferTerminated(message, content);
}

void ChatMessageModel::onFileTransferRecv(const std::shared_ptr<parlovox::ChatMessage> &message,
                                          const std::shared_ptr<parlovox::Content> &content,
                                          const std::shared_ptr<const parlovox::Buffer> &buffer) {
    emit fileTransferRecv(message, content, buffer);
}

// The engine reads uploads from the content's file itself: nothing to hand it here.
std::shared_ptr<parlovox::Buffer>
ChatMessageModel::onFileTransferSend(const std::shared_ptr<parlovox::ChatMessage> &message,
                                     const std::shared_ptr<parlovox::Content> &content, size_t offset, size_t size) {
    emit fileTransferSend(message, content, offset, size);
    return nullptr;
}

void ChatMessageModel::onFileTransferSendChunk(const std::shared_ptr<parlovox::ChatMessage> &message,
                                               const std::shared_ptr<parlovox::Content> &content, size_t offset,
                                               size_t size, const std::shared_ptr<parlovox::Buffer> &buffer) {
    emit fileTransferSendChunk(message, content, offset, size, buffer);
}

void ChatMessageModel::onFileTransferProgressIndication(const std::shared_ptr<parlovox::ChatMessage> &message,
                                                        const std::shared_ptr<parlovox::Content> &content,
                                                        size_t offset, size_t total) {
    emit fileTransferProgressIndication(message, content, offset, total);
}

void ChatMessageModel::onParticipantImdnStateChanged(
    const std::shared_ptr<parlovox::ChatMessage> &message,
    const std::shared_ptr<const parlovox::ParticipantImdnState> &state) {
    emit participantImdnStateChanged(message, state);
}

void ChatMessageModel::onEphemeralMessageTimerStarted(const std::shared_ptr<parlovox::ChatMessage> &message) {
    startEphemeralTicks();
    emit ephemeralMessageTimerStarted(message);
}

void ChatMessageModel::onEphemeralMessageDeleted(const std::shared_ptr<parlovox::ChatMessage> &message) {
    // The ticks stop first, so none reports on a message that is being deleted. The timer is null
    // if no countdown was started in this model.
    if (mEphemeralTimer)
        mEphemeralTimer->stop();
    // False, because the expiry removes the message and not the user. With a room present,
    // messageDeleted comes before ephemeralMessageDeleted.
    deleteMessage(false);
    emit ephemeralMessageDeleted(message);
}
