#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>

#include <parlovox/chat_room.hh>
#include <parlovox/enums.hh>
#include <parlovox/participant_device.hh>

namespace parlovox {
class Address;
class ChatMessage;
class ChatMessageReaction;
class Content;
class EventLog;
class ParticipantImdnState;
class Recorder;
} // namespace parlovox

class ChatMessageContentModel;

// One chat room in the SDK thread: the room's callbacks come out as signals of the same names, and the program's
// operations on the room go through here. It keeps no copy of the room's state: every getter asks the room.
class ChatModel : public ::Listener<parlovox::ChatRoom, parlovox::ChatRoomListener>,
                  public parlovox::ChatRoomListener,
                  public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ChatModel)

public:
    explicit ChatModel(const std::shared_ptr<parlovox::ChatRoom> &chatRoom);
    ~ChatModel() override;

    std::shared_ptr<parlovox::ChatRoom> getMonitor() const { return mMonitor; }

    void compose();
    // Files first, in list order, then the text when there is one; not sent.
    std::shared_ptr<parlovox::ChatMessage>
    createMessage(const QString &text, const QList<std::shared_ptr<ChatMessageContentModel>> &contents);
    std::shared_ptr<parlovox::ChatMessage> createTextMessage(const QString &text);
    // Files go through the file-transfer server: without one set, a message of files cannot go.
    bool canSendFiles() const;
    std::shared_ptr<parlovox::ChatMessage> createForwardMessage(const std::shared_ptr<parlovox::ChatMessage> &message);
    std::shared_ptr<parlovox::ChatMessage> createReplyMessage(const std::shared_ptr<parlovox::ChatMessage> &message);
    std::shared_ptr<parlovox::ChatMessage>
    createVoiceRecordingMessage(const std::shared_ptr<parlovox::Recorder> &recorder);

    void deleteChatRoom();
    void deleteHistory();
    void deleteMessage(const std::shared_ptr<parlovox::ChatMessage> &message);
    void leave();
    void markAsRead();
    void setMuted(bool muted);
    // 0 turns ephemeral messages off.
    void setEphemeralLifetime(int time);
    void setSubject(const QString &subject);
    // One engine request per participant to remove or to add; addresses are compared as URI-only texts.
    void setParticipantAddresses(const QStringList &addresses);
    void removeParticipant(const QString &address);
    void toggleParticipantAdminStatus(const QString &address);

    // Named by the room's kind: the peer of a basic room, the other party of a one-to-one room, else the subject.
    QString getTitle() const;
    int getUnreadMessagesCount() const;
    std::shared_ptr<parlovox::ChatMessage> getLastMessageInHistory() const;
    QDateTime getLastUpdateTime() const;
    unsigned getCapabilities() const;
    bool hasCapability(int capability) const;

    std::list<std::shared_ptr<parlovox::EventLog>> getHistoryRange(int begin, int end);
    std::list<std::shared_ptr<parlovox::EventLog>>
    getHistoryRangeBetween(const std::shared_ptr<const parlovox::EventLog> &first,
                           const std::shared_ptr<const parlovox::EventLog> &last, unsigned filters);
    std::list<std::shared_ptr<parlovox::EventLog>>
    getHistoryRangeNear(unsigned before, unsigned after, const std::shared_ptr<const parlovox::EventLog> &event,
                        unsigned filters);
    int getHistorySizeEvents() const;
    // Null when nothing matches.
    std::shared_ptr<parlovox::EventLog> searchChatMessageByText(const QString &text,
                                                                const std::shared_ptr<const parlovox::EventLog> &from,
                                                                parlovox::SearchDirection direction);
    std::list<std::shared_ptr<parlovox::Content>> getSharedMedias() const;
    std::list<std::shared_ptr<parlovox::Content>> getSharedDocuments() const;
    std::list<std::shared_ptr<parlovox::ChatMessage>> getHistory() const;
    std::list<std::shared_ptr<parlovox::EventLog>> getHistoryEvents() const;
    QString getIdentifier() const;
    QString getPeerAddress() const;
    parlovox::ChatRoom::State getState() const;

signals:
    void isComposingReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                             const std::shared_ptr<const parlovox::Address> &remoteAddress, bool isComposing);
    void messageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                         const std::shared_ptr<parlovox::ChatMessage> &message);
    void messagesReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                          const std::list<std::shared_ptr<parlovox::ChatMessage>> &chatMessages);
    void newEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                  const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void newEvents(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                   const std::list<std::shared_ptr<const parlovox::EventLog>> &eventLogs);
    void chatMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                             const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void chatMessagesReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                              const std::list<std::shared_ptr<const parlovox::EventLog>> &eventLogs);
    void chatMessageSending(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void chatMessageSent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                         const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void participantAdded(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                          const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void participantRemoved(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void participantAdminStatusChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                       const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void stateChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom, parlovox::ChatRoom::State newState);
    void securityEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                       const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void subjectChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                        const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void undecryptableMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                      const std::shared_ptr<parlovox::ChatMessage> &message);
    void participantDeviceAdded(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void participantDeviceRemoved(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                  const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void participantDeviceStateChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                       const std::shared_ptr<const parlovox::EventLog> &eventLog,
                                       parlovox::ParticipantDevice::State state);
    void participantDeviceMediaAvailabilityChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                   const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void conferenceJoined(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                          const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void conferenceLeft(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                        const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void ephemeralEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                        const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void ephemeralMessageTimerStarted(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                      const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void ephemeralMessageDeleted(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                 const std::shared_ptr<const parlovox::EventLog> &eventLog);
    void conferenceAddressGeneration(const std::shared_ptr<parlovox::ChatRoom> &chatRoom);
    void
    participantRegistrationSubscriptionRequested(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                 const std::shared_ptr<const parlovox::Address> &participantAddress);
    void
    participantRegistrationUnsubscriptionRequested(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                   const std::shared_ptr<const parlovox::Address> &participantAddress);
    void chatMessageShouldBeStored(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                   const std::shared_ptr<parlovox::ChatMessage> &message);
    void chatMessageParticipantImdnStateChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                const std::shared_ptr<parlovox::ChatMessage> &message,
                                                const std::shared_ptr<const parlovox::ParticipantImdnState> &state);
    void chatRoomRead(const std::shared_ptr<parlovox::ChatRoom> &chatRoom);
    // Reactions come through the message model and the engine host instead; never emitted.
    void newMessageReaction(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::shared_ptr<parlovox::ChatMessage> &message,
                            const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction);

    void historyDeleted();
    void messagesRead();
    // Never emitted: the conversation core learns of a deletion from the room's state.
    void deleted();
    void mutedChanged(bool muted);
    void ephemeralEnableChanged(bool enable);
    void ephemeralLifetimeChanged(int time);
    void participantAddressesChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom, bool success);

private:
    // parlovox::ChatRoomListener
    void onIsComposingReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                               const std::shared_ptr<const parlovox::Address> &remoteAddress,
                               bool isComposing) override;
    void onMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                           const std::shared_ptr<parlovox::ChatMessage> &message) override;
    void onMessagesReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::list<std::shared_ptr<parlovox::ChatMessage>> &chatMessages) override;
    void onNewEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                    const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onNewEvents(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                     const std::list<std::shared_ptr<const parlovox::EventLog>> &eventLogs) override;
    void onChatMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                               const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onChatMessagesReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                const std::list<std::shared_ptr<const parlovox::EventLog>> &eventLogs) override;
    void onChatMessageSending(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                              const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onChatMessageSent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                           const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onParticipantAdded(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onParticipantRemoved(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                              const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onParticipantAdminStatusChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                         const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onStateChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                        parlovox::ChatRoom::State newState) override;
    void onSecurityEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                         const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onSubjectChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                          const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onUndecryptableMessageReceived(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                        const std::shared_ptr<parlovox::ChatMessage> &message) override;
    void onParticipantDeviceAdded(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                  const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onParticipantDeviceRemoved(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                    const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onParticipantDeviceStateChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                         const std::shared_ptr<const parlovox::EventLog> &eventLog,
                                         parlovox::ParticipantDevice::State state) override;
    void
    onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onConferenceJoined(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onConferenceLeft(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                          const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onEphemeralEvent(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                          const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onEphemeralMessageTimerStarted(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                        const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onEphemeralMessageDeleted(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                   const std::shared_ptr<const parlovox::EventLog> &eventLog) override;
    void onConferenceAddressGeneration(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) override;
    void onParticipantRegistrationSubscriptionRequested(
        const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
        const std::shared_ptr<const parlovox::Address> &participantAddress) override;
    void onParticipantRegistrationUnsubscriptionRequested(
        const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
        const std::shared_ptr<const parlovox::Address> &participantAddress) override;
    void onChatMessageShouldBeStored(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                     const std::shared_ptr<parlovox::ChatMessage> &message) override;
    void onChatMessageParticipantImdnStateChanged(
        const std::shared_ptr<parlovox::ChatRoom> &chatRoom, const std::shared_ptr<parlovox::ChatMessage> &message,
        const std::shared_ptr<const parlovox::ParticipantImdnState> &state) override;
    void onChatRoomRead(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) override;
    void onNewMessageReaction(const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                              const std::shared_ptr<parlovox::ChatMessage> &message,
                              const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction) override;

    bool refusedForNonAdmin(const char *request) const;

    QMetaObject::Connection mChatRoomReadConnection;
};
