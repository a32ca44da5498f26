/*
 * Builds one history item from an engine event, entirely in the SDK thread, then hands it to the
 * GUI thread. The constructor takes one of three paths: a message gets a message core, a call gets
 * a call core, and other events get a text and flags from fillEventDetails. EventLogList later
 * reads isHandled to decide which conversation events become rows.
 */
#include "EventLogCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "cores/callhistory/CallHistoryCore.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/chat/EventLogModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>

namespace {
using Type = parlovox::EventLog::Type;

// A room without the one-to-one capability but with the conference one is a group. A one-to-one
// room that also has the conference capability is not, and neither is a null room.
bool isGroup(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) {
    return chatRoom && !chatRoom->hasCapability(int(parlovox::ChatRoom::Capabilities::OneToOne)) &&
           chatRoom->hasCapability(int(parlovox::ChatRoom::Capabilities::Conference));
}
} // namespace

QSharedPointer<EventLogCore> EventLogCore::create(const std::shared_ptr<const parlovox::EventLog> &eventLog,
                                                  const std::shared_ptr<parlovox::ChatRoom> &chatRoom) {
    // The last reference may be dropped in either thread; deleteLater leaves the deletion to the
    // thread the item lives in.
    QSharedPointer<EventLogCore> core(new EventLogCore(eventLog, chatRoom), &QObject::deleteLater);
    core->setSelf(core);
    // Qt lets an object be pushed only from the thread it lives in, so this happens here, in the
    // SDK thread that built it.
    core->moveToThread(App::getInstance()->thread());
    return core;
}

EventLogCore::EventLogCore(const std::shared_ptr<const parlovox::EventLog> &eventLog,
                           const std::shared_ptr<parlovox::ChatRoom> &chatRoom)
    : QObject(nullptr) {
    Thread::mustBeInParlovoxThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    mEventLogType = ParlovoxEnums::fromSdk(eventLog->getType());
    mEventLogModel = makeQObject_ptr<EventLogModel>(eventLog);
    // The creation time is in seconds. It is widened before the multiplication because 1700000000
    // * 1000 does not fit in 32 bits.
    mTimestamp = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(eventLog->getCreationTime()) * 1000);
    // For a message the message's own time replaces the event's. mHandled stays false on this
    // path, so code that filters items has to test for a message as well as for isHandled.
    if (auto message = eventLog->getChatMessage()) {
        mChatMessageCore = ChatMessageCore::create(message);
        mTimestamp = QDateTime::fromSecsSinceEpoch(message->getTime());
    } else if (auto callLog = eventLog->getCallLog()) {
        mCallHistoryCore = CallHistoryCore::create(callLog);
    } else {
        fillEventDetails(eventLog, chatRoom);
    }
}

EventLogCore::~EventLogCore() = default;

void EventLogCore::setSelf(QSharedPointer<EventLogCore>) {}

ChatMessageGui *EventLogCore::getChatMessageGui() const {
    return mChatMessageCore ? new ChatMessageGui(mChatMessageCore) : nullptr;
}

void EventLogCore::fillEventDetails(const std::shared_ptr<const parlovox::EventLog> &eventLog,
                                    const std::shared_ptr<parlovox::ChatRoom> &chatRoom) {
    Thread::mustBeInParlovoxThread(getClassName());
    // These are the values for an ordinary event with a text; the cases below change only what
    // differs.
    mHandled = true;
    mImportant = false;
    mEphemeralEvent = false;
    const auto participant = eventLog->getParticipantAddress();
    switch (eventLog->getType()) {
    case Type::ConferenceCreated:
        // Outside a group the text is still set, but the event counts as not handled and gets no
        // row.
        mHandled = isGroup(chatRoom);
        mEventDetails = tr("conference_created_event");
        break;
    case Type::ConferenceTerminated:
        mHandled = isGroup(chatRoom);
        mImportant = true;
        mEventDetails = tr("conference_created_terminated");
        break;
    case Type::ConferenceParticipantAdded:
        mEventDetails = tr("conference_participant_added_event").arg(ToolModel::getDisplayName(participant));
        break;
    case Type::ConferenceParticipantRemoved:
        mImportant = true;
        mEventDetails = tr("conference_participant_removed_event").arg(ToolModel::getDisplayName(participant));
        break;
    case Type::ConferenceParticipantSetAdmin:
        mEventDetails = tr("conference_participant_set_admin_event").arg(ToolModel::getDisplayName(participant));
        break;
    case Type::ConferenceParticipantUnsetAdmin:
        mEventDetails = tr("conference_participant_unset_admin_event").arg(ToolModel::getDisplayName(participant));
        break;
    case Type::ConferenceSubjectChanged:
        mEventDetails = tr("conference_subject_changed_event").arg(Utils::toQString(eventLog->getSubject()));
        break;
    case Type::ConferenceSecurityEvent:
        // Of the security events only a lowered level is told; the others are marked as not
        // handled.
        if (eventLog->getSecurityEventType() == int(parlovox::EventLog::SecurityEventType::SecurityLevelDowngraded)) {
            mImportant = true;
            auto faulty = eventLog->getSecurityEventFaultyDeviceAddress();
            // The faulty device is named when the event gives one, otherwise the participant is.
            auto culprit = faulty ? faulty : participant;
            if (culprit)
                mEventDetails = tr("conference_security_event").arg(ToolModel::getDisplayName(culprit));
        } else {
            mHandled = false;
        }
        break;
    case Type::ConferenceEphemeralMessageLifetimeChanged:
        // A lifetime of 0 is not told as a change of lifetime, whereas 3600 is.
        mHandled = eventLog->getEphemeralMessageLifetime() != 0;
        mEphemeralEvent = true;
        mEventDetails = tr("conference_ephemeral_message_lifetime_changed_event")
                            .arg(Utils::getEphemeralFormatedTime(int(eventLog->getEphemeralMessageLifetime())));
        break;
    case Type::ConferenceEphemeralMessageEnabled:
        mEphemeralEvent = true;
        mEventDetails = tr("conference_ephemeral_message_enabled_event")
                            .arg(Utils::getEphemeralFormatedTime(int(eventLog->getEphemeralMessageLifetime())));
        break;
    case Type::ConferenceEphemeralMessageDisabled:
        mImportant = true;
        mEphemeralEvent = true;
        mEventDetails = tr("conference_ephemeral_message_disabled_event");
        break;
    // A type without a text of its own is not handled, so buildBatch leaves it out.
    default:
        mHandled = false;
        break;
    }
}
