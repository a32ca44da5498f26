#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <parlovox/account_manager_services.hh>
#include <parlovox/call.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/enums.hh>
#include <parlovox/logging.hh>
#include <parlovox/magic_search.hh>
#include <parlovox/recorder.hh>

// The engine's states as the interface compares and shows them. Each enumeration that has an engine counterpart
// keeps the engine's numbers, so that a conversion is a cast; the texts are looked up in the context "QObject".
namespace ParlovoxEnums {
Q_NAMESPACE
QML_ELEMENT
// Several enumerations share value names (None, Error, Paused, ...): QML reaches them only through their
// enumeration (ParlovoxEnums.CallState.Paused), so that one never reads another's value.
Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

enum class MediaEncryption { None = 0, Srtp = 1, Zrtp = 2, Dtls = 3 };
Q_ENUM_NS(MediaEncryption)

enum class FriendCapability { None = 0, GroupChat = 1, KestX3Dh = 2, EphemeralMessages = 4 };
Q_ENUM_NS(FriendCapability)

enum class EventLogType {
    None = 0,
    ConferenceCreated = 1,
    ConferenceTerminated = 2,
    ConferenceCallStarted = 3,
    ConferenceCallEnded = 4,
    ConferenceChatMessage = 5,
    ConferenceParticipantAdded = 6,
    ConferenceParticipantRemoved = 7,
    ConferenceParticipantSetAdmin = 8,
    ConferenceParticipantUnsetAdmin = 9,
    ConferenceParticipantDeviceAdded = 10,
    ConferenceParticipantDeviceRemoved = 11,
    ConferenceParticipantDeviceMediaAvailabilityChanged = 23,
    ConferenceSubjectChanged = 12,
    ConferenceAvailableMediaChanged = 18,
    ConferenceSecurityEvent = 13,
    ConferenceEphemeralMessageLifetimeChanged = 14,
    ConferenceEphemeralMessageEnabled = 15,
    ConferenceEphemeralMessageDisabled = 16
};
Q_ENUM_NS(EventLogType)

enum class ChatMessageState {
    StateIdle = 0,
    StateInProgress = 1,
    StateDelivered = 2,
    StateNotDelivered = 3,
    StateFileTransferError = 4,
    StateFileTransferDone = 5,
    StateDeliveredToUser = 6,
    StateDisplayed = 7,
    StateFileTransferInProgress = 8,
    StatePendingDelivery = 9,
    StateFileTransferCancelling = 10
};
Q_ENUM_NS(ChatMessageState)

enum class ChatRoomState {
    None = 0,
    Instantiated = 1,
    CreationPending = 2,
    Created = 3,
    CreationFailed = 4,
    TerminationPending = 5,
    Terminated = 6,
    TerminationFailed = 7,
    Deleted = 8
};
Q_ENUM_NS(ChatRoomState)

enum class CallState {
    Idle = 0,
    IncomingReceived = 1,
    PushIncomingReceived = 2,
    OutgoingInit = 3,
    OutgoingProgress = 4,
    OutgoingRinging = 5,
    OutgoingEarlyMedia = 6,
    Connected = 7,
    StreamsRunning = 8,
    Pausing = 9,
    Paused = 10,
    Resuming = 11,
    Referred = 12,
    Error = 13,
    End = 14,
    PausedByRemote = 15,
    UpdatedByRemote = 16,
    IncomingEarlyMedia = 17,
    Updating = 18,
    Released = 19,
    EarlyUpdatedByRemote = 20,
    EarlyUpdating = 21
};
Q_ENUM_NS(CallState)

enum class CallStatus {
    Declined = 3,
    Missed = 2,
    Success = 0,
    Aborted = 1,
    EarlyAborted = 4,
    AcceptedElsewhere = 5,
    DeclinedElsewhere = 6
};
Q_ENUM_NS(CallStatus)

enum class SecurityLevel {
    None = 1,
    Unsafe = 0,
    EndToEndEncrypted = 2,
    EndToEndEncryptedAndVerified = 3,
    PointToPointEncrypted = 4
};
Q_ENUM_NS(SecurityLevel)

enum class CallDir { Outgoing = 0, Incoming = 1 };
Q_ENUM_NS(CallDir)

enum class Reason {
    None = 0,
    NoResponse = 1,
    Forbidden = 2,
    Declined = 3,
    NotFound = 4,
    NotAnswered = 5,
    Busy = 6,
    UnsupportedContent = 7,
    BadEvent = 8,
    IOError = 9,
    DoNotDisturb = 10,
    Unauthorized = 11,
    NotAcceptable = 12,
    NoMatch = 13,
    MovedPermanently = 14,
    Gone = 15,
    TemporarilyUnavailable = 16,
    AddressIncomplete = 17,
    NotImplemented = 18,
    BadGateway = 19,
    SessionIntervalTooSmall = 20,
    ServerTimeout = 21,
    Unknown = 22,
    Transferred = 23,
    ConditionalRequestFailed = 24,
    SasCheckRequired = 25
};
Q_ENUM_NS(Reason)

// AudioOnly is the interface's own: the engine knows only the two video layouts.
enum class ConferenceLayout { Grid = 0, ActiveSpeaker = 1, AudioOnly = 2 };
Q_ENUM_NS(ConferenceLayout)

enum class ConferenceInfoState { New = 0, Updated = 1, Cancelled = 2 };
Q_ENUM_NS(ConferenceInfoState)

enum class ConferenceSchedulerState { Idle = 0, Error = 1, AllocationPending = 2, Ready = 3, Updating = 4 };
Q_ENUM_NS(ConferenceSchedulerState)

enum class Presence { Undefined = 0, Online = 1, Busy = 2, DoNotDisturb = 3, Offline = 4, Away = 5 };
Q_ENUM_NS(Presence)

enum class MagicSearchAggregation { Friend = 1, None = 0 };
Q_ENUM_NS(MagicSearchAggregation)

enum class MagicSearchSource {
    None = 0,
    Friends = 1,
    CallLogs = 2,
    LdapServers = 4,
    ChatRooms = 8,
    Request = 16,
    FavoriteFriends = 32,
    ConferencesInfo = 64,
    RemoteCardDAV = 128,
    All = -1
};
Q_ENUM_NS(MagicSearchSource)

enum class ParticipantDeviceState {
    Joining = 0,
    Present = 1,
    Leaving = 2,
    Left = 3,
    ScheduledForJoining = 4,
    ScheduledForLeaving = 5,
    OnHold = 6,
    Alerting = 7,
    MutedByFocus = 8
};
Q_ENUM_NS(ParticipantDeviceState)

enum class ParticipantRole { Speaker = 0, Listener = 1, Unknown = 2 };
Q_ENUM_NS(ParticipantRole)

enum class RegistrationState { None = 0, Progress = 1, Ok = 2, Cleared = 3, Failed = 4, Refreshing = 5 };
Q_ENUM_NS(RegistrationState)

enum class TunnelMode { Disable = 0, Enable = 1, Auto = 2 };
Q_ENUM_NS(TunnelMode)

enum class RecorderState { Closed = 0, Paused = 1, Running = 2 };
Q_ENUM_NS(RecorderState)

enum class TransportType { Dtls = 3, Tcp = 1, Tls = 2, Udp = 0 };
Q_ENUM_NS(TransportType)

enum class AccountManagerServicesRequestType {
    SendAccountCreationTokenByPush = 0,
    AccountCreationRequestToken = 1,
    AccountCreationTokenFromAccountCreationRequestToken = 2,
    CreateAccountUsingToken = 3,
    SendPhoneNumberLinkingCodeBySms = 4,
    LinkPhoneNumberUsingCode = 5,
    SendEmailLinkingCodeByEmail = 6,
    LinkEmailUsingCode = 7,
    GetDevicesList = 8,
    DeleteDevice = 9,
    GetCreationTokenAsAdmin = 100,
    GetAccountInfoAsAdmin = 101,
    DeleteAccountAsAdmin = 102
};
Q_ENUM_NS(AccountManagerServicesRequestType)

enum class VideoSourceScreenSharingType {
    VideoSourceScreenSharingTypeArea = 2,
    VideoSourceScreenSharingTypeDisplay = 0,
    VideoSourceScreenSharingTypeWindow = 1
};
Q_ENUM_NS(VideoSourceScreenSharingType)

enum class PlaybackState { PlayingState = 0, PausedState = 1, StoppedState = 2, ErrorState = 3 };
Q_ENUM_NS(PlaybackState)

enum class VersionCheckType { Release = 0, Nightly = 1, Custom = 2 };
Q_ENUM_NS(VersionCheckType)

// Once, in the GUI thread, before any QML is loaded: the metatypes, and the namespace's reason for QML.
void registerMetaTypes();

CallDir fromSdk(const parlovox::Call::Dir &value);
CallState fromSdk(const parlovox::Call::State &value);
CallStatus fromSdk(const parlovox::Call::Status &value);
ChatMessageState fromSdk(const parlovox::ChatMessage::State &value);
ChatRoomState fromSdk(const parlovox::ChatRoom::State &value);
EventLogType fromSdk(const parlovox::EventLog::Type &value);
MediaEncryption fromSdk(const parlovox::MediaEncryption &value);
Reason fromSdk(const parlovox::Reason &value);
RecorderState fromSdk(const parlovox::Recorder::State &value);
RegistrationState fromSdk(const parlovox::RegistrationState &value);
SecurityLevel fromSdk(const parlovox::SecurityLevel &value);
TransportType fromSdk(const parlovox::TransportType &value);
VideoSourceScreenSharingType fromSdk(const parlovox::VideoSourceScreenSharingType &value);
AccountManagerServicesRequestType fromSdk(const parlovox::AccountManagerServicesRequest::Type &value);
ConferenceLayout fromSdk(const parlovox::Conference::Layout &value);
ParticipantDeviceState fromSdk(const parlovox::ParticipantDevice::State &value);
ConferenceInfoState fromSdk(const parlovox::ConferenceInfo::State &value);
ConferenceSchedulerState fromSdk(const parlovox::ConferenceScheduler::State &value);
ParticipantRole fromSdk(const parlovox::Participant::Role &value);

parlovox::MagicSearch::Aggregation toSdk(MagicSearchAggregation value);
parlovox::MediaEncryption toSdk(MediaEncryption value);
parlovox::TransportType toSdk(TransportType value);
// The engine has no audio-only layout: such a call asks for the grid without video.
parlovox::Conference::Layout toSdk(ConferenceLayout value);
// Unknown message types are logged as traces.
parlovox::LogLevel toSdk(QtMsgType type);

// Empty for a value outside the enumeration.
QString chatMessageStateToString(ChatMessageState state);
// Any layout but the two video ones reads as audio only.
QString conferenceLayoutToString(int layout);
QString mediaEncryptionToString(int encryption);
// Not translated: the names of the protocols.
QString transportTypeToString(TransportType type);
// Compared in upper case; any other text is UDP.
void transportTypeFromString(const QString &text, TransportType *type);
TransportType transportTypeFromString(const QString &text);
// The enumerator's key, as stored in the configuration ("Online"); empty for an unknown value.
QString presenceToString(int presence);
QString presenceToString(Presence presence);
// The exact key; any other text is Undefined.
Presence presenceFromString(const QString &text);

// {"id": the value, "display_name": its text}, the form the settings' choice lists take.
QVariantMap conferenceLayoutToVariant(int layout);
// An empty map for a value outside the enumeration.
QVariantMap mediaEncryptionToVariant(int encryption);
QVariantList conferenceLayoutsToVariant(const QList<ConferenceLayout> &layouts);
QVariantList mediaEncryptionsToVariant(const QList<MediaEncryption> &encryptions);
} // namespace ParlovoxEnums
