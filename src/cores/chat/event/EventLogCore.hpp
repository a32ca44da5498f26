#pragma once

#include "AbstractObject.hpp"
#include "cores/callhistory/CallHistoryCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class EventLogModel;

namespace parlovox {
class ChatRoom;
class EventLog;
} // namespace parlovox

// One item of a conversation's history: a message, a call or a conversation event with its text. Everything is
// read in the SDK thread at construction; the item never changes afterwards.
class EventLogCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(EventLogCore)

    Q_PROPERTY(ParlovoxEnums::EventLogType type READ getType CONSTANT FINAL)
    // A new handle at each read; null for an item without a message.
    Q_PROPERTY(ChatMessageGui *chatMessageGui READ getChatMessageGui CONSTANT FINAL)
    Q_PROPERTY(CallHistoryCore *callLog READ getCallLog CONSTANT FINAL)
    Q_PROPERTY(bool important READ isImportant CONSTANT FINAL)
    Q_PROPERTY(bool handled READ isHandled CONSTANT FINAL)
    Q_PROPERTY(QString eventDetails READ getEventDetails CONSTANT FINAL)
    Q_PROPERTY(QDateTime timestamp READ getTimestamp CONSTANT FINAL)

public:
    // SDK thread: builds the item and moves it to the GUI thread.
    static QSharedPointer<EventLogCore> create(const std::shared_ptr<const parlovox::EventLog> &eventLog,
                                               const std::shared_ptr<parlovox::ChatRoom> &chatRoom);

    EventLogCore(const std::shared_ptr<const parlovox::EventLog> &eventLog,
                 const std::shared_ptr<parlovox::ChatRoom> &chatRoom);
    ~EventLogCore() override;

    // The item follows no change of its event, so it has nothing to join.
    void setSelf(QSharedPointer<EventLogCore> me);

    ParlovoxEnums::EventLogType getType() const { return mEventLogType; }
    ChatMessageGui *getChatMessageGui() const;
    CallHistoryCore *getCallLog() const { return mCallHistoryCore.get(); }
    bool isImportant() const { return mImportant; }
    bool isHandled() const { return mHandled; }
    QString getEventDetails() const { return mEventDetails; }
    QDateTime getTimestamp() const { return mTimestamp; }
    bool isEphemeralEvent() const { return mEphemeralEvent; }

    QSharedPointer<ChatMessageCore> getChatMessageCore() const { return mChatMessageCore; }
    QSharedPointer<CallHistoryCore> getCallHistoryCore() const { return mCallHistoryCore; }
    // Used in the SDK thread only: the anchor of history pages and searches.
    std::shared_ptr<EventLogModel> getModel() const { return mEventLogModel; }

private:
    void fillEventDetails(const std::shared_ptr<const parlovox::EventLog> &eventLog,
                          const std::shared_ptr<parlovox::ChatRoom> &chatRoom);

    QSharedPointer<ChatMessageCore> mChatMessageCore;
    QSharedPointer<CallHistoryCore> mCallHistoryCore;
    ParlovoxEnums::EventLogType mEventLogType = ParlovoxEnums::EventLogType::None;
    bool mHandled = false;
    bool mImportant = false;
    bool mEphemeralEvent = false;
    QString mEventDetails;
    QDateTime mTimestamp;
    std::shared_ptr<EventLogModel> mEventLogModel;
};
