/*
 * Drives one chat room in the SDK thread: it creates messages, changes members, subject and
 * message lifetime, and reads the history. Calls go to the engine room, and what the engine
 * reports back comes out as signals through the listener callbacks at the end. Changes to members
 * and subject first pass a check that the local participant is an administrator. Some setters emit
 * a signal at once, while others leave that to the engine's callback. Created messages are
 * returned to the caller and not sent here.
 */
#include "ChatModel.hpp"

#include "ChatMessageContentModel.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDebug>

#include <algorithm>
#include <list>
#include <string>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

namespace {
std::string uriOnly(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? address->asStringUriOnly() : std::string();
}

// Compares URI texts letter by letter, so address must be written as asStringUriOnly writes it.
// The first match wins, and an unknown address gives null, which the callers take as nothing to
// do.
std::shared_ptr<parlovox::Participant> findParticipant(const std::shared_ptr<parlovox::ChatRoom> &room,
                                                       const std::string &address) {
    for (const auto &participant : room->getParticipants())
        if (participant && uriOnly(participant->getAddress()) == address)
            return participant;
    return nullptr;
}
} // namespace

ChatModel::ChatModel(const std::shared_ptr<parlovox::ChatRoom> &chatRoom)
    : ::Listener<parlovox::ChatRoom, parlovox::ChatRoomListener>(chatRoom) {
    Thread::mustBeInParlovoxThread(getClassName());
    // CoreModel reports the reading of any room, and comparing the shared pointers picks out our
    // own. Without a CoreModel the connection stays empty and messagesRead comes only from
    // markAsRead.
    if (auto coreModel = CoreModel::getInstance())
        mChatRoomReadConnection =
            connect(coreModel.get(), &CoreModel::chatRoomRead, this,
                    [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &room) {
                        if (room == mMonitor)
                            emit messagesRead();
                    });
}

ChatModel::~ChatModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    // Cut by hand before the members go, so no report reaches a model that is half destroyed; on
    // an empty connection this does nothing.
    disconnect(mChatRoomReadConnection);
}

// A room whose local participant is no administrator: the server refuses the change anyway, so it is not asked.
bool ChatModel::refusedForNonAdmin(const char *request) const {
    // A room that gives no local participant counts as one where we have no rights. True means
    // refused, so callers stop there; request only names the action in the log.
    auto me = mMonitor->getMe();
    if (me && me->isAdmin())
        return false;
    qWarning().noquote() << log().arg(QStringLiteral("%1 refused: the local participant is no administrator of %2")
                                          .arg(QString::fromLatin1(request), getIdentifier()));
    return true;
}

void ChatModel::compose() {
    mMonitor->compose();
}

std::shared_ptr<parlovox::ChatMessage>
ChatModel::createMessage(const QString &text, const QList<std::shared_ptr<ChatMessageContentModel>> &contents) {
    // Files go in first and the text last. Null entries are skipped and an empty text adds no
    // part, so no files and no text gives a message without contents. Null comes back only when
    // the engine made no message.
    auto message = mMonitor->createEmptyMessage();
    if (!message)
        return nullptr;
    for (const auto &content : contents)
        if (content)
            message->addFileContent(content->getContent());
    if (!text.isEmpty())
        message->addUtf8TextContent(TextBridge::toStdString(text));
    return message;
}

bool ChatModel::canSendFiles() const {
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    const auto config = core ? core->getConfig() : nullptr;
    // The default is an empty text: a missing server address and one set to nothing both mean that
    // files cannot be sent. A missing core or configuration gives false as well.
    return config && !config->getString("misc", "file_transfer_server_url", "").empty();
}

std::shared_ptr<parlovox::ChatMessage> ChatModel::createTextMessage(const QString &text) {
    return mMonitor->createMessageFromUtf8(TextBridge::toStdString(text));
}

std::shared_ptr<parlovox::ChatMessage>
ChatModel::createForwardMessage(const std::shared_ptr<parlovox::ChatMessage> &message) {
    return mMonitor->createForwardMessage(message);
}

std::shared_ptr<parlovox::ChatMessage>
ChatModel::createReplyMessage(const std::shared_ptr<parlovox::ChatMessage> &message) {
    return mMonitor->createReplyMessage(message);
}

std::shared_ptr<parlovox::ChatMessage>
ChatModel::createVoiceRecordingMessage(const std::shared_ptr<parlovox::Recorder> &recorder) {
    return mMonitor->createVoiceRecordingMessage(recorder);
}

// Deletion is asked of the core and not of the room, so nothing happens while there is no core.
// The model keeps its reference to the room afterwards, and no signal is emitted here.
void ChatModel::deleteChatRoom() {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    if (auto core = coreModel->getCore())
        core->deleteChatRoom(mMonitor);
}

void ChatModel::deleteHistory() {
    // The signal comes after the deletion, so a receiver that reads the history again does so
    // after the engine was told.
    mMonitor->deleteHistory();
    emit historyDeleted();
}

// Emits nothing, unlike ChatMessageModel::deleteMessage, which tells messageDeleted; a caller that
// needs that signal goes through the message's own model.
void ChatModel::deleteMessage(const std::shared_ptr<parlovox::ChatMessage> &message) {
    mMonitor->deleteMessage(message);
}

void ChatModel::leave() {
    mMonitor->leave();
}

// The connection made in the constructor emits the same signal when CoreModel reports the room, so
// one reading may be told twice and receivers must cope with that.
void ChatModel::markAsRead() {
    mMonitor->markAsRead();
    emit messagesRead();
}

void ChatModel::setMuted(bool muted) {
    mMonitor->setMuted(muted);
    emit mutedChanged(muted);
}

void ChatModel::setEphemeralLifetime(int time) {
    // 0 stands for off: 3600 activates a lifetime of 3600 and emits 3600 and true, while 0
    // deactivates and emits 0 and false.
    if (time != 0)
        mMonitor->activateEphemeral(time);
    else
        mMonitor->deactivateEphemeral();
    emit ephemeralLifetimeChanged(time);
    emit ephemeralEnableChanged(time != 0);
}

// No signal here: subjectChanged comes once the engine reports the new subject, and a refused
// change leaves only the log entry.
void ChatModel::setSubject(const QString &subject) {
    if (refusedForNonAdmin("Subject change"))
        return;
    mMonitor->setSubject(TextBridge::toStdString(subject));
}

void ChatModel::setParticipantAddresses(const QStringList &addresses) {
    // The refusal is told as a failure, so that whoever asked is not left waiting for an answer.
    if (refusedForNonAdmin("Participant change")) {
        emit participantAddressesChanged(mMonitor, false);
        return;
    }
    // Addresses are compared as addresses, not as texts, so that a participant written differently stays (with its
    // rights) instead of being removed and invited anew; the local user is in the room by being in it, never asked.
    auto factory = parlovox::Factory::get();
    const auto local = mMonitor->getLocalAddress();
    // In the end wanted holds those still to invite. With A and B in the room and B and C asked
    // for, it starts as B, C; A is not in it and is removed, B is found and taken out, and C
    // remains to be added.
    std::list<std::shared_ptr<parlovox::Address>> wanted;
    for (const auto &text : addresses) {
        auto address = factory->createAddress(TextBridge::toStdString(text));
        // A text that is no address is passed over, as is the local user; neither counts as a
        // failure.
        if (!address || (local && address->weakEqual(local)))
            continue;
        // An address given twice, perhaps written in two ways, is invited once.
        const bool listed =
            std::any_of(wanted.begin(), wanted.end(), [&](const auto &other) { return other->weakEqual(address); });
        if (!listed)
            wanted.push_back(address);
    }
    // Removals run before invitations, and only for members that are not wanted; one without an
    // address cannot be compared and stays.
    for (const auto &participant : mMonitor->getParticipants()) {
        const auto address = participant ? participant->getAddress() : nullptr;
        if (!address)
            continue;
        auto found =
            std::find_if(wanted.begin(), wanted.end(), [&](const auto &other) { return other->weakEqual(address); });
        if (found != wanted.end())
            wanted.erase(found);
        else
            mMonitor->removeParticipants({participant});
    }
    // The call has to stand before success in the expression: turned round, && would skip every
    // invitation after the first that failed. Results of true, false and true thus try all three
    // and end in false. Nothing to invite leaves true, and removals do not enter the result.
    bool success = true;
    for (const auto &address : wanted)
        success = mMonitor->addParticipants({address}) && success;
    emit participantAddressesChanged(mMonitor, success);
}

void ChatModel::removeParticipant(const QString &address) {
    // The null check stands first because refusedForNonAdmin reads the room.
    if (!mMonitor || refusedForNonAdmin("Participant removal"))
        return;
    // An address that matches nobody leaves the room unchanged; a removal is reported through
    // onParticipantRemoved.
    if (auto participant = findParticipant(mMonitor, TextBridge::toStdString(address)))
        mMonitor->removeParticipant(participant);
}

void ChatModel::toggleParticipantAdminStatus(const QString &address) {
    if (!mMonitor || refusedForNonAdmin("Administrator change"))
        return;
    // The new status is the opposite of what the participant has now, so the caller need not know
    // it. The engine reports the change through onParticipantAdminStatusChanged.
    if (auto participant = findParticipant(mMonitor, TextBridge::toStdString(address)))
        mMonitor->setParticipantAdminStatus(participant, !participant->isAdmin());
}

QString ChatModel::getTitle() const {
    using Capabilities = parlovox::ChatRoom::Capabilities;
    // The order of the tests matters for a room with several capabilities. OneToOne goes before
    // Conference, so a room with both is named after its first participant and not after its
    // subject. A room with none of the three has an empty title.
    if (mMonitor->hasCapability(static_cast<int>(Capabilities::Basic)))
        return ToolModel::getDisplayName(mMonitor->getPeerAddress());
    if (mMonitor->hasCapability(static_cast<int>(Capabilities::OneToOne))) {
        auto participants = mMonitor->getParticipants();
        if (participants.empty() || !participants.front())
            return {};
        return ToolModel::getDisplayName(participants.front()->getAddress());
    }
    if (mMonitor->hasCapability(static_cast<int>(Capabilities::Conference)))
        return TextBridge::toQString(mMonitor->getSubject());
    return {};
}

int ChatModel::getUnreadMessagesCount() const {
    return mMonitor->getUnreadMessagesCount();
}

std::shared_ptr<parlovox::ChatMessage> ChatModel::getLastMessageInHistory() const {
    return mMonitor->getLastMessageInHistory();
}

QDateTime ChatModel::getLastUpdateTime() const {
    return QDateTime::fromSecsSinceEpoch(mMonitor->getLastUpdateTime());
}

unsigned ChatModel::getCapabilities() const {
    return mMonitor->getCapabilities();
}

bool ChatModel::hasCapability(int capability) const {
    return mMonitor->hasCapability(capability);
}

// The range counts events, messages and others alike; getHistorySizeEvents gives the number there
// is to page through.
std::list<std::shared_ptr<parlovox::EventLog>> ChatModel::getHistoryRange(int begin, int end) {
    return mMonitor->getHistoryRangeEvents(begin, end);
}

// Bounded by two events instead of positions, so new arrivals do not shift the range. filters
// takes HistoryFilter values cast to unsigned, as in getHistory.
std::list<std::shared_ptr<parlovox::EventLog>>
ChatModel::getHistoryRangeBetween(const std::shared_ptr<const parlovox::EventLog> &first,
                                  const std::shared_ptr<const parlovox::EventLog> &last, unsigned filters) {
    return mMonitor->getHistoryRangeBetween(first, last, filters);
}

// Reads a window around one event, with before and after as the number of events wanted on either
// side of it.
std::list<std::shared_ptr<parlovox::EventLog>>
ChatModel::getHistoryRangeNear(unsigned before, unsigned after, const std::shared_ptr<const parlovox::EventLog> &event,
                               unsigned filters) {
    return mMonitor->getHistoryRangeNear(before, after, event, filters);
}

int ChatModel::getHistorySizeEvents() const {
    return mMonitor->getHistoryEventsSize();
}

// The event found can be given to getHistoryRangeNear to load what surrounds it.
std::shared_ptr<parlovox::EventLog>
ChatModel::searchChatMessageByText(const QString &text, const std::shared_ptr<const parlovox::EventLog> &from,
                                   parlovox::SearchDirection direction) {
    return mMonitor->searchChatMessageByText(TextBridge::toStdString(text), from, direction);
}

std::list<std::shared_ptr<parlovox::Content>> ChatModel::getSharedMedias() const {
    return mMonitor->getMediaContents();
}

std::list<std::shared_ptr<parlovox::Content>> ChatModel::getSharedDocuments() const {
    return mMonitor->getDocumentContents();
}

std::list<std::shared_ptr<parlovox::ChatMessage>> ChatModel::getHistory() const {
    // The filter already limits the events to messages; the null test below still passes over an
    // event that gives none. The order of the engine's list is kept.
    std::list<std::shared_ptr<parlovox::ChatMessage>> messages;
    for (const auto &event :
         mMonitor->getHistory(0, static_cast<unsigned>(parlovox::ChatRoom::HistoryFilter::ChatMessage)))
        if (auto message = event->getChatMessage())
            messages.push_back(message);
    return messages;
}

std::list<std::shared_ptr<parlovox::EventLog>> ChatModel::getHistoryEvents() const {
    return mMonitor->getHistoryEvents(0);
}

QString ChatModel::getIdentifier() const {
    return TextBridge::toQString(mMonitor->getIdentifier());
}

QString ChatModel::getPeerAddress() const {
    return TextBridge::toQString(uriOnly(mMonitor->getPeerAddress()));
}

parlovox::ChatRoom::State ChatModel::getState() const {
    return mMonitor->getState();
}

// parlovox::ChatRoomListener: each callback only becomes the signal of its name.

void ChatModel::onIsComposingReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                      const std::shared_ptr<const parlovox::Address> &remoteAddress, bool isComposing) {
    emit isComposingReceived(chatRoom, remoteAddress, isComposing);
}

void ChatModel::onMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                  const std::shared_ptr<parlovox::ChatMessage> &message) {
    emit messageReceived(chatRoom, message);
}

void ChatModel::onMessagesReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                   const std::list<std::shared_ptr<parlovox::ChatMessage>> &chatMessages) {
    emit messagesReceived(chatRoom, chatMessages);
}

void ChatModel::onNewEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                           const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit newEvent(chatRoom, eventLog);
}

void ChatModel::onNewEvents(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::list<std::shared_ptr<const parlovox::EventLog>> &eventLogs) {
    emit newEvents(chatRoom, eventLogs);
}

void ChatModel::onChatMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                      const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    // Carries the history event and not the message, which a receiver gets with getChatMessage, as
    // getHistory does.
    emit chatMessageReceived(chatRoom, eventLog);
}

void ChatModel::onChatMessagesReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                       const std::list<std::shared_ptr<const parlovox::EventLog>> &eventLogs) {
    emit chatMessagesReceived(chatRoom, eventLogs);
}

void ChatModel::onChatMessageSending(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                     const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit chatMessageSending(chatRoom, eventLog);
}

void ChatModel::onChatMessageSent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                  const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit chatMessageSent(chatRoom, eventLog);
}

void ChatModel::onParticipantAdded(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                   const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit participantAdded(chatRoom, eventLog);
}

void ChatModel::onParticipantRemoved(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                     const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit participantRemoved(chatRoom, eventLog);
}

void ChatModel::onParticipantAdminStatusChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit participantAdminStatusChanged(chatRoom, eventLog);
}

void ChatModel::onStateChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                               parlovox::ChatRoom::State newState) {
    emit stateChanged(chatRoom, newState);
}

void ChatModel::onSecurityEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit securityEvent(chatRoom, eventLog);
}

void ChatModel::onSubjectChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                 const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    // The answer to setSubject, which emits nothing itself.
    emit subjectChanged(chatRoom, eventLog);
}

void ChatModel::onUndecryptableMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                               const std::shared_ptr<parlovox::ChatMessage> &message) {
    emit undecryptableMessageReceived(chatRoom, message);
}

void ChatModel::onParticipantDeviceAdded(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                         const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    // A device is not a participant: one person may be in the room with several, so this need not
    // mean a new member.
    emit participantDeviceAdded(chatRoom, eventLog);
}

void ChatModel::onParticipantDeviceRemoved(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                           const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit participantDeviceRemoved(chatRoom, eventLog);
}

void ChatModel::onParticipantDeviceStateChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                const std::shared_ptr<const parlovox::EventLog> &eventLog,
                                                parlovox::ParticipantDevice::State state) {
    emit participantDeviceStateChanged(chatRoom, eventLog, state);
}

void ChatModel::onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                            const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit participantDeviceMediaAvailabilityChanged(chatRoom, eventLog);
}

void ChatModel::onConferenceJoined(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                   const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit conferenceJoined(chatRoom, eventLog);
}

void ChatModel::onConferenceLeft(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                 const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit conferenceLeft(chatRoom, eventLog);
}

void ChatModel::onEphemeralEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                 const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit ephemeralEvent(chatRoom, eventLog);
    // Also a change another member made: what the room holds now is told.
    const bool enabled = chatRoom->ephemeralEnabled();
    // While disabled the lifetime is told as 0, whatever value the room still keeps. This gives
    // the same pairs as setEphemeralLifetime: 3600 and true, or 0 and false. After a change of our
    // own the pair can come a second time.
    emit ephemeralLifetimeChanged(enabled ? static_cast<int>(chatRoom->getEphemeralLifetime()) : 0);
    emit ephemeralEnableChanged(enabled);
}

void ChatModel::onEphemeralMessageTimerStarted(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                               const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    emit ephemeralMessageTimerStarted(chatRoom, eventLog);
}

void ChatModel::onEphemeralMessageDeleted(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                          const std::shared_ptr<const parlovox::EventLog> &eventLog) {
    // Here only a signal: removing the expired message is done by its ChatMessageModel.
    emit ephemeralMessageDeleted(chatRoom, eventLog);
}

void ChatModel::onConferenceAddressGeneration(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) {
    emit conferenceAddressGeneration(chatRoom);
}

void ChatModel::onParticipantRegistrationSubscriptionRequested(
    const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
    const std::shared_ptr<const parlovox::Address> &participantAddress) {
    emit participantRegistrationSubscriptionRequested(chatRoom, participantAddress);
}

void ChatModel::onParticipantRegistrationUnsubscriptionRequested(
    const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
    const std::shared_ptr<const parlovox::Address> &participantAddress) {
    emit participantRegistrationUnsubscriptionRequested(chatRoom, participantAddress);
}

void ChatModel::onChatMessageShouldBeStored(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                            const std::shared_ptr<parlovox::ChatMessage> &message) {
    emit chatMessageShouldBeStored(chatRoom, message);
}

void ChatModel::onChatMessageParticipantImdnStateChanged(
    const std::shared_ptr<parlovox::ChatRoom> &chatRoom, const std::shared_ptr<parlovox::ChatMessage> &message,
    const std::shared_ptr<const parlovox::ParticipantImdnState> &state) {
    emit chatMessageParticipantImdnStateChanged(chatRoom, message, state);
}

void ChatModel::onChatRoomRead(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) {
    // Stays apart from messagesRead, which follows CoreModel's report and markAsRead.
    emit chatRoomRead(chatRoom);
}

// Emits nothing for the room; ChatMessageModel has a callback of the same name that reports the
// reactions to its own message.
void ChatModel::onNewMessageReaction(const std::shared_ptr<parlovox::ChatRoom> &,
                                     const std::shared_ptr<parlovox::ChatMessage> &,
                                     const std::shared_ptr<const parlovox::ChatMessageReaction> &) {}
