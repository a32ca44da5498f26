/*
 * Translates between the engine's enumerations, their counterparts for the interface, and the
 * texts or id and name maps shown to the user. Engine values come in through the fromSdk
 * overloads, chosen by argument type, and go back through toSdk; nearly all of these are plain
 * casts that depend on equal numbers on both sides. The string functions then turn the values into
 * translated texts, protocol names or enumerator keys, and the variant functions pair a value with
 * its text for choice lists. Apart from the registration, nothing here keeps state.
 */
#include "ParlovoxEnums.hpp"

#include <QMetaEnum>
#include <QtQml/qqml.h>

namespace ParlovoxEnums {

// Registration makes each type known to Qt's metatype system at run time, which queued signal and
// slot connections need in order to carry such values as arguments between threads.
void registerMetaTypes() {
    qRegisterMetaType<CallState>();
    qRegisterMetaType<CallStatus>();
    qRegisterMetaType<SecurityLevel>();
    qRegisterMetaType<ChatMessageState>();
    qRegisterMetaType<ChatRoomState>();
    qRegisterMetaType<ConferenceLayout>();
    qRegisterMetaType<ConferenceInfoState>();
    qRegisterMetaType<ConferenceSchedulerState>();
    qRegisterMetaType<EventLogType>();
    qRegisterMetaType<FriendCapability>();
    qRegisterMetaType<MediaEncryption>();
    qRegisterMetaType<ParticipantDeviceState>();
    qRegisterMetaType<PlaybackState>();
    qRegisterMetaType<RecorderState>();
    qRegisterMetaType<RegistrationState>();
    qRegisterMetaType<TunnelMode>();
    qRegisterMetaType<TransportType>();
    qRegisterMetaType<VideoSourceScreenSharingType>();
    qRegisterMetaType<Presence>();
    // Declared in the namespace too, for the tools that read the module; the reason only a registration gives.
    qmlRegisterUncreatableMetaObject(staticMetaObject, "Parlovox", 1, 0, "ParlovoxEnums", QStringLiteral("Only enums"));
}

// None of the casts checks its range. Incoming stays 1 on both sides, but an engine number without
// an enumerator here passes through unchanged as an unnamed value, so code that switches on a
// result has to cope with one. When an engine enumeration changes its numbers, the one in the
// header must follow.
CallDir fromSdk(const parlovox::Call::Dir &value) {
    return static_cast<CallDir>(value);
}

CallState fromSdk(const parlovox::Call::State &value) {
    return static_cast<CallState>(value);
}

CallStatus fromSdk(const parlovox::Call::Status &value) {
    return static_cast<CallStatus>(value);
}

ChatMessageState fromSdk(const parlovox::ChatMessage::State &value) {
    return static_cast<ChatMessageState>(value);
}

ChatRoomState fromSdk(const parlovox::ChatRoom::State &value) {
    return static_cast<ChatRoomState>(value);
}

// The enumeration has gaps, for example 17 and 19 to 22. Such a number would come through as it
// is, without a name.
EventLogType fromSdk(const parlovox::EventLog::Type &value) {
    return static_cast<EventLogType>(value);
}

MediaEncryption fromSdk(const parlovox::MediaEncryption &value) {
    return static_cast<MediaEncryption>(value);
}

Reason fromSdk(const parlovox::Reason &value) {
    return static_cast<Reason>(value);
}

RecorderState fromSdk(const parlovox::Recorder::State &value) {
    return static_cast<RecorderState>(value);
}

RegistrationState fromSdk(const parlovox::RegistrationState &value) {
    return static_cast<RegistrationState>(value);
}

// The numbers are not a scale of strength: Unsafe is 0 and None is 1, yet PointToPointEncrypted is
// 4, above EndToEndEncryptedAndVerified at 3. Compare with named values rather than with < or >.
SecurityLevel fromSdk(const parlovox::SecurityLevel &value) {
    return static_cast<SecurityLevel>(value);
}

ConferenceLayout fromSdk(const parlovox::Conference::Layout &value) {
    return static_cast<ConferenceLayout>(value);
}

ParticipantDeviceState fromSdk(const parlovox::ParticipantDevice::State &value) {
    return static_cast<ParticipantDeviceState>(value);
}

ConferenceInfoState fromSdk(const parlovox::ConferenceInfo::State &value) {
    return static_cast<ConferenceInfoState>(value);
}

ConferenceSchedulerState fromSdk(const parlovox::ConferenceScheduler::State &value) {
    return static_cast<ConferenceSchedulerState>(static_cast<int>(value));
}

ParticipantRole fromSdk(const parlovox::Participant::Role &value) {
    return static_cast<ParticipantRole>(value);
}

// AudioOnly has to be caught before the cast, which would otherwise hand the engine a 2 that it
// has no layout for. The mapping is one way: AudioOnly goes out as Grid, and Grid comes back from
// fromSdk as Grid, so whoever needs to know that a call is audio only must learn it from something
// other than the layout.
parlovox::Conference::Layout toSdk(ConferenceLayout value) {
    return value == ConferenceLayout::AudioOnly ? parlovox::Conference::Layout::Grid
                                                : static_cast<parlovox::Conference::Layout>(value);
}

TransportType fromSdk(const parlovox::TransportType &value) {
    return static_cast<TransportType>(value);
}

VideoSourceScreenSharingType fromSdk(const parlovox::VideoSourceScreenSharingType &value) {
    return static_cast<VideoSourceScreenSharingType>(value);
}

AccountManagerServicesRequestType fromSdk(const parlovox::AccountManagerServicesRequest::Type &value) {
    return static_cast<AccountManagerServicesRequestType>(value);
}

parlovox::MagicSearch::Aggregation toSdk(MagicSearchAggregation value) {
    return static_cast<parlovox::MagicSearch::Aggregation>(value);
}

parlovox::MediaEncryption toSdk(MediaEncryption value) {
    return static_cast<parlovox::MediaEncryption>(value);
}

parlovox::TransportType toSdk(TransportType value) {
    return static_cast<parlovox::TransportType>(value);
}

// Mapped by name, since Qt's numbers do not follow severity: QtInfoMsg is numbered after
// QtFatalMsg. With no default branch, a compiler can warn about an unhandled type, while the
// return after the switch still covers unknown numbers.
parlovox::LogLevel toSdk(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return parlovox::LogLevel::Debug;
    case QtWarningMsg:
        return parlovox::LogLevel::Warning;
    case QtCriticalMsg:
        return parlovox::LogLevel::Error;
    case QtFatalMsg:
        return parlovox::LogLevel::Fatal;
    case QtInfoMsg:
        return parlovox::LogLevel::Message;
    }
    return parlovox::LogLevel::Trace;
}

// The literals are translation keys, and tr() returns the key itself when no translation is found.
// A key changed here must change in the translation files as well. Leaving out the default branch
// lets a compiler point out a newly added state that has no text.
QString chatMessageStateToString(ChatMessageState state) {
    switch (state) {
    case ChatMessageState::StateIdle:
        return QObject::tr("message_state_idle");
    case ChatMessageState::StateInProgress:
        return QObject::tr("message_state_in_progress");
    case ChatMessageState::StateDelivered:
        return QObject::tr("message_state_delivered");
    case ChatMessageState::StateNotDelivered:
        return QObject::tr("message_state_not_delivered");
    case ChatMessageState::StateFileTransferError:
        return QObject::tr("message_state_file_transfer_error");
    case ChatMessageState::StateFileTransferDone:
        return QObject::tr("message_state_file_transfer_done");
    case ChatMessageState::StateDeliveredToUser:
        return QObject::tr("message_state_delivered_to_user");
    case ChatMessageState::StateDisplayed:
        return QObject::tr("message_state_displayed");
    case ChatMessageState::StateFileTransferInProgress:
        return QObject::tr("message_state_file_transfer__in_progress");
    case ChatMessageState::StatePendingDelivery:
        return QObject::tr("message_state_pending_delivery");
    case ChatMessageState::StateFileTransferCancelling:
        return QObject::tr("message_state_file_transfer_cancelling");
    }
    return QString();
}

// Takes an int, so any number may arrive: 1 gives the active speaker text, while 2 and an unknown
// 7 both end in the default branch.
QString conferenceLayoutToString(int layout) {
    switch (static_cast<ConferenceLayout>(layout)) {
    case ConferenceLayout::ActiveSpeaker:
        return QObject::tr("conference_layout_active_speaker");
    case ConferenceLayout::Grid:
        return QObject::tr("conference_layout_grid");
    default:
        return QObject::tr("conference_layout_audio_only");
    }
}

// A number outside the enumeration, such as 4, matches no case and gives an empty string.
QString mediaEncryptionToString(int encryption) {
    switch (static_cast<MediaEncryption>(encryption)) {
    case MediaEncryption::None:
        return QObject::tr("media_encryption_none");
    case MediaEncryption::Srtp:
        return QObject::tr("media_encryption_srtp");
    case MediaEncryption::Zrtp:
        // Whether the key agreement was post-quantum is known only in a call; the call says so itself.
        return QObject::tr("media_encryption_zrtp");
    case MediaEncryption::Dtls:
        return QObject::tr("media_encryption_dtls");
    }
    return QString();
}

QString transportTypeToString(TransportType type) {
    switch (type) {
    case TransportType::Udp:
        return QStringLiteral("UDP");
    case TransportType::Tcp:
        return QStringLiteral("TCP");
    case TransportType::Tls:
        return QStringLiteral("TLS");
    case TransportType::Dtls:
        return QStringLiteral("DTLS");
    }
    return QString();
}

// The pointer is written on every path and not checked, so it must not be null. Case is ignored
// but spaces are not trimmed: "tls" gives Tls, whereas " tls" falls through to Udp, as does an
// empty text.
void transportTypeFromString(const QString &text, TransportType *type) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("TCP"))
        *type = TransportType::Tcp;
    else if (upper == QLatin1String("TLS"))
        *type = TransportType::Tls;
    else if (upper == QLatin1String("DTLS"))
        *type = TransportType::Dtls;
    else
        *type = TransportType::Udp;
}

TransportType transportTypeFromString(const QString &text) {
    TransportType type = TransportType::Udp;
    transportTypeFromString(text, &type);
    return type;
}

// valueToKey returns a null pointer for an unknown number, which fromLatin1 turns into an empty
// string. The keys are the enumerator names, so renaming an enumerator also changes the text that
// gets stored.
QString presenceToString(int presence) {
    return QString::fromLatin1(QMetaEnum::fromType<Presence>().valueToKey(presence));
}

QString presenceToString(Presence presence) {
    return presenceToString(static_cast<int>(presence));
}

Presence presenceFromString(const QString &text) {
    bool ok = false;
    // The ok flag decides, not the number, because keyToValue also returns -1 when it finds
    // nothing. "Away" gives 5; "away" differs in case, is not found and becomes Undefined.
    const int value = QMetaEnum::fromType<Presence>().keyToValue(text.toUtf8().constData(), &ok);
    return ok ? static_cast<Presence>(value) : Presence::Undefined;
}

QVariantMap conferenceLayoutToVariant(int layout) {
    // The id keeps the enumeration's own type inside the variant instead of becoming an int. The
    // number is not checked: 7 would keep 7 as its id beside the audio only text.
    return {{QStringLiteral("id"), QVariant::fromValue(static_cast<ConferenceLayout>(layout))},
            {QStringLiteral("display_name"), conferenceLayoutToString(layout)}};
}

QVariantMap mediaEncryptionToVariant(int encryption) {
    // The bounds work because the values run without gaps from None at 0 to Dtls at 3. An
    // encryption added after Dtls needs the upper bound moved, or it will yield an empty map.
    if (encryption < static_cast<int>(MediaEncryption::None) || encryption > static_cast<int>(MediaEncryption::Dtls))
        return {};
    return {{QStringLiteral("id"), QVariant::fromValue(static_cast<MediaEncryption>(encryption))},
            {QStringLiteral("display_name"), mediaEncryptionToString(encryption)}};
}

// Keeps the order and any duplicates of the input, so the caller decides how the choices are
// arranged.
QVariantList conferenceLayoutsToVariant(const QList<ConferenceLayout> &layouts) {
    QVariantList list;
    for (const auto layout : layouts)
        list << conferenceLayoutToVariant(static_cast<int>(layout));
    return list;
}

QVariantList mediaEncryptionsToVariant(const QList<MediaEncryption> &encryptions) {
    QVariantList list;
    // An encryption outside the enumeration adds an empty map instead of being skipped, so
    // positions in the result match those in the input.
    for (const auto encryption : encryptions)
        list << mediaEncryptionToVariant(static_cast<int>(encryption));
    return list;
}

} // namespace ParlovoxEnums
