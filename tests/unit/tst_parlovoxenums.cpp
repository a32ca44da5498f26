/*
 * Holds the program's enumerations against what has to agree with them: the engine's enumerators,
 * the texts shown or stored for them, and the values QML reads. initTestCase runs first; it starts
 * collecting warnings in a shared list, calls the program's interface set-up and installs the
 * English texts that later comparisons expect. Conversions are tested from tables that set numbers
 * or texts outside an enumeration beside the valid ones. The QML tests compile short snippets
 * through create and read the properties back, while one test searches the interface's sources as
 * plain text. Qt Test runs the functions in the order they are declared, which matters for the
 * shared list.
 */
#include "App.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "tools/EnumsToString.hpp"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <utility>
#include <vector>

using namespace ParlovoxEnums;

namespace {
// Every enumerator of the program's enumeration, written next to the engine's enumerator of the same name, so
// that a renumbering on either side shows; the pairs must cover the program's enumeration.
template <typename Program, typename Sdk>
QStringList mismatches(const std::vector<std::pair<Sdk, Program>> &pairs, bool convertsBack = false) {
    // Failures are gathered instead of stopping at the first one, so a single run lists each value
    // that is out of step.
    QStringList failures;
    // Works for enumerations known to Qt's meta-object system, which supplies both the names for
    // the messages and the list of values that has to be covered.
    const auto meta = QMetaEnum::fromType<Program>();
    for (const auto &[sdk, program] : pairs) {
        const QString name = QString::fromLatin1(meta.valueToKey(static_cast<int>(program)));
        // The argument's type picks the fromSdk overload, so the same line serves each enumeration
        // passed in.
        if (fromSdk(sdk) != program)
            failures << QStringLiteral("%1 from the engine").arg(name);
        // Not each enumeration needs a toSdk overload. Where there is none, the requires
        // expression is false and the block is dropped during compilation; with a plain if the
        // template would not compile for that type.
        if constexpr (requires { toSdk(program); }) {
            // The way back is tested when the caller asks for it, and asking has an effect only
            // where a toSdk overload exists.
            if (convertsBack && toSdk(program) != sdk)
                failures << QStringLiteral("%1 to the engine").arg(name);
        }
    }
    // Correct pairs may still be incomplete. This pass goes through the enumeration itself, so an
    // enumerator added to the program without a pair in the test is reported. The comparison is by
    // value, so two names for one number are covered by a single pair.
    for (int i = 0; i < meta.keyCount(); ++i) {
        const auto value = static_cast<Program>(meta.value(i));
        const bool covered =
            std::any_of(pairs.begin(), pairs.end(), [value](const auto &pair) { return pair.second == value; });
        if (!covered)
            failures << QStringLiteral("%1 has no engine counterpart").arg(QString::fromLatin1(meta.key(i)));
    }
    return failures;
}

// Loads a language from the program's resources and installs it for the whole application. Qt asks
// the translator installed last first, so a language installed over English takes precedence. The
// caller has to keep the returned pointer for as long as the texts are needed, because destroying
// a QTranslator takes it out of the application. Null means that loading or installing failed.
std::unique_ptr<QTranslator> install(const QString &language) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(language, QStringLiteral(":/data/languages/")) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

// What was warned about since the test began.
QStringList qmlWarnings;
// Kept outside the handler because a lambda with captures cannot be turned into the plain function
// pointer Qt asks for.
QtMessageHandler previousHandler = nullptr;

// The object, or null when creation failed, with the error text copied out, since the component
// that reported it is gone once create returns.
struct Created {
    std::unique_ptr<QObject> object;
    QString errors;
};

// Puts the imports in front of the snippet, compiles it and creates its object. The engine has to
// outlive that object, so callers declare the engine first.
Created create(QQmlEngine &engine, const QByteArray &body) {
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Parlovox\nimport EnumsToStringCpp\n" + body, QUrl("qrc:/Enums.qml"));
    // Members of a braced list are evaluated from left to right, so the object is created before
    // the errors are read and errors from the creation itself are included.
    return {std::unique_ptr<QObject>(component.create()), component.errorString()};
}
} // namespace

class ParlovoxEnumsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTranslator> mEnglish;

private slots:
    // Qt Test calls this once before the first test. The message handler goes in first, so
    // warnings given during the set-up after it are kept as well. English stays installed for the
    // whole run because the test object owns the translator.
    void initTestCase() {
        previousHandler =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                // Warnings are copied to the list and nothing else is; each message is then passed
                // on, so the usual output of the run stays as it was.
                if (type == QtWarningMsg)
                    qmlWarnings << text;
                previousHandler(type, context, text);
            });
        App::initCppInterfaces();
        mEnglish = install("en");
        QVERIFY(mEnglish);
    }

    void everyValueMatchesTheEngineByName() {
        using C = parlovox::Call;
        // One list for all the enumerations. Both types are written out at each call, since a
        // braced list of pairs gives the compiler nothing to deduce them from.
        QStringList failures;
        failures << mismatches<CallDir, C::Dir>(
            {{C::Dir::Outgoing, CallDir::Outgoing}, {C::Dir::Incoming, CallDir::Incoming}});
        failures << mismatches<CallState, C::State>({
            {C::State::Idle, CallState::Idle},
            {C::State::IncomingReceived, CallState::IncomingReceived},
            {C::State::PushIncomingReceived, CallState::PushIncomingReceived},
            {C::State::OutgoingInit, CallState::OutgoingInit},
            {C::State::OutgoingProgress, CallState::OutgoingProgress},
            {C::State::OutgoingRinging, CallState::OutgoingRinging},
            {C::State::OutgoingEarlyMedia, CallState::OutgoingEarlyMedia},
            {C::State::Connected, CallState::Connected},
            {C::State::StreamsRunning, CallState::StreamsRunning},
            {C::State::Pausing, CallState::Pausing},
            {C::State::Paused, CallState::Paused},
            {C::State::Resuming, CallState::Resuming},
            {C::State::Referred, CallState::Referred},
            {C::State::Error, CallState::Error},
            {C::State::End, CallState::End},
            {C::State::PausedByRemote, CallState::PausedByRemote},
            {C::State::UpdatedByRemote, CallState::UpdatedByRemote},
            {C::State::IncomingEarlyMedia, CallState::IncomingEarlyMedia},
            {C::State::Updating, CallState::Updating},
            {C::State::Released, CallState::Released},
            {C::State::EarlyUpdatedByRemote, CallState::EarlyUpdatedByRemote},
            {C::State::EarlyUpdating, CallState::EarlyUpdating},
        });
        failures << mismatches<CallStatus, C::Status>({
            {C::Status::Success, CallStatus::Success},
            {C::Status::Aborted, CallStatus::Aborted},
            {C::Status::Missed, CallStatus::Missed},
            {C::Status::Declined, CallStatus::Declined},
            {C::Status::EarlyAborted, CallStatus::EarlyAborted},
            {C::Status::AcceptedElsewhere, CallStatus::AcceptedElsewhere},
            {C::Status::DeclinedElsewhere, CallStatus::DeclinedElsewhere},
        });
        // The names differ in case here, SRTP against Srtp, so the pairs state which belong
        // together. The closing true also checks the conversion towards the engine, as it does for
        // the transports further down.
        failures << mismatches<MediaEncryption, parlovox::MediaEncryption>(
            {{parlovox::MediaEncryption::None, MediaEncryption::None},
             {parlovox::MediaEncryption::SRTP, MediaEncryption::Srtp},
             {parlovox::MediaEncryption::ZRTP, MediaEncryption::Zrtp},
             {parlovox::MediaEncryption::DTLS, MediaEncryption::Dtls}},
            true);
        using R = parlovox::Reason;
        failures << mismatches<Reason, R>({
            {R::None, Reason::None},
            {R::NoResponse, Reason::NoResponse},
            {R::Forbidden, Reason::Forbidden},
            {R::Declined, Reason::Declined},
            {R::NotFound, Reason::NotFound},
            {R::NotAnswered, Reason::NotAnswered},
            {R::Busy, Reason::Busy},
            {R::UnsupportedContent, Reason::UnsupportedContent},
            {R::BadEvent, Reason::BadEvent},
            {R::IOError, Reason::IOError},
            {R::DoNotDisturb, Reason::DoNotDisturb},
            {R::Unauthorized, Reason::Unauthorized},
            {R::NotAcceptable, Reason::NotAcceptable},
            {R::NoMatch, Reason::NoMatch},
            {R::MovedPermanently, Reason::MovedPermanently},
            {R::Gone, Reason::Gone},
            {R::TemporarilyUnavailable, Reason::TemporarilyUnavailable},
            {R::AddressIncomplete, Reason::AddressIncomplete},
            {R::NotImplemented, Reason::NotImplemented},
            {R::BadGateway, Reason::BadGateway},
            {R::SessionIntervalTooSmall, Reason::SessionIntervalTooSmall},
            {R::ServerTimeout, Reason::ServerTimeout},
            {R::Unknown, Reason::Unknown},
            {R::Transferred, Reason::Transferred},
            {R::ConditionalRequestFailed, Reason::ConditionalRequestFailed},
            {R::SasCheckRequired, Reason::SasCheckRequired},
        });
        using Rec = parlovox::Recorder::State;
        failures << mismatches<RecorderState, Rec>({{Rec::Closed, RecorderState::Closed},
                                                    {Rec::Paused, RecorderState::Paused},
                                                    {Rec::Running, RecorderState::Running}});
        using Reg = parlovox::RegistrationState;
        failures << mismatches<RegistrationState, Reg>({{Reg::None, RegistrationState::None},
                                                        {Reg::Progress, RegistrationState::Progress},
                                                        {Reg::Ok, RegistrationState::Ok},
                                                        {Reg::Cleared, RegistrationState::Cleared},
                                                        {Reg::Failed, RegistrationState::Failed},
                                                        {Reg::Refreshing, RegistrationState::Refreshing}});
        using S = parlovox::SecurityLevel;
        failures << mismatches<SecurityLevel, S>(
            {{S::Unsafe, SecurityLevel::Unsafe},
             {S::None, SecurityLevel::None},
             {S::EndToEndEncrypted, SecurityLevel::EndToEndEncrypted},
             {S::EndToEndEncryptedAndVerified, SecurityLevel::EndToEndEncryptedAndVerified},
             {S::PointToPointEncrypted, SecurityLevel::PointToPointEncrypted}});
        using T = parlovox::TransportType;
        failures << mismatches<TransportType, T>({{T::Udp, TransportType::Udp},
                                                  {T::Tcp, TransportType::Tcp},
                                                  {T::Tls, TransportType::Tls},
                                                  {T::Dtls, TransportType::Dtls}},
                                                 true);
        using V = parlovox::VideoSourceScreenSharingType;
        // The program's enumerators repeat the type's name in front, so Display on the engine's
        // side belongs to the one ending in Display.
        failures << mismatches<VideoSourceScreenSharingType, V>(
            {{V::Display, VideoSourceScreenSharingType::VideoSourceScreenSharingTypeDisplay},
             {V::Window, VideoSourceScreenSharingType::VideoSourceScreenSharingTypeWindow},
             {V::Area, VideoSourceScreenSharingType::VideoSourceScreenSharingTypeArea}});
        using A = parlovox::AccountManagerServicesRequest::Type;
        using AT = AccountManagerServicesRequestType;
        failures << mismatches<AT, A>({
            {A::SendAccountCreationTokenByPush, AT::SendAccountCreationTokenByPush},
            {A::AccountCreationRequestToken, AT::AccountCreationRequestToken},
            {A::AccountCreationTokenFromAccountCreationRequestToken,
             AT::AccountCreationTokenFromAccountCreationRequestToken},
            {A::CreateAccountUsingToken, AT::CreateAccountUsingToken},
            {A::SendPhoneNumberLinkingCodeBySms, AT::SendPhoneNumberLinkingCodeBySms},
            {A::LinkPhoneNumberUsingCode, AT::LinkPhoneNumberUsingCode},
            {A::SendEmailLinkingCodeByEmail, AT::SendEmailLinkingCodeByEmail},
            {A::LinkEmailUsingCode, AT::LinkEmailUsingCode},
            {A::GetDevicesList, AT::GetDevicesList},
            {A::DeleteDevice, AT::DeleteDevice},
            {A::GetCreationTokenAsAdmin, AT::GetCreationTokenAsAdmin},
            {A::GetAccountInfoAsAdmin, AT::GetAccountInfoAsAdmin},
            {A::DeleteAccountAsAdmin, AT::DeleteAccountAsAdmin},
        });
        using CS = parlovox::ConferenceScheduler::State;
        failures << mismatches<ConferenceSchedulerState, CS>({
            {CS::Idle, ConferenceSchedulerState::Idle},
            {CS::Error, ConferenceSchedulerState::Error},
            {CS::AllocationPending, ConferenceSchedulerState::AllocationPending},
            {CS::Ready, ConferenceSchedulerState::Ready},
            {CS::Updating, ConferenceSchedulerState::Updating},
        });
        // Verified once at the end, so that a mismatch in the first enumeration does not hide
        // those in the later ones.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(", ")));
    }

    // Written value by value because mismatches begins with a conversion from the engine, while
    // this test is about the way to it. A further aggregation needs its own line here.
    void aggregationGoesToTheEngineUnchanged() {
        QCOMPARE(toSdk(MagicSearchAggregation::None), parlovox::MagicSearch::Aggregation::None);
        QCOMPARE(toSdk(MagicSearchAggregation::Friend), parlovox::MagicSearch::Aggregation::Friend);
    }

    void qtMessageTypesBecomeEngineLogLevels_data() {
        QTest::addColumn<int>("type");
        // Both columns are plain numbers, so a row can also hold a message type that Qt does not
        // define.
        QTest::addColumn<int>("level");
        QTest::newRow("debug") << int(QtDebugMsg) << int(parlovox::LogLevel::Debug);
        QTest::newRow("warning") << int(QtWarningMsg) << int(parlovox::LogLevel::Warning);
        QTest::newRow("critical") << int(QtCriticalMsg) << int(parlovox::LogLevel::Error);
        QTest::newRow("fatal") << int(QtFatalMsg) << int(parlovox::LogLevel::Fatal);
        // Qt numbers info after fatal, so the numbers do not rise with severity and each type
        // needs its own level.
        QTest::newRow("info") << int(QtInfoMsg) << int(parlovox::LogLevel::Message);
        // Numbers beyond either end of Qt's message types become Trace, not the level of a
        // neighbour.
        QTest::newRow("unknown") << 7 << int(parlovox::LogLevel::Trace);
        QTest::newRow("negative") << -1 << int(parlovox::LogLevel::Trace);
    }
    void qtMessageTypesBecomeEngineLogLevels() {
        QFETCH(int, type);
        QFETCH(int, level);
        QCOMPARE(static_cast<int>(toSdk(static_cast<QtMsgType>(type))), level);
    }

    void valuesTheEngineBindsKeepTheirNumbers() {
        // Stored in the configuration and compared by number across the program.
        QCOMPARE(int(MagicSearchSource::All), -1);
        QCOMPARE(int(MagicSearchSource::RemoteCardDAV), 128);
        // A number late in an enumeration moves when something is inserted before it without
        // explicit values, so pinning one late value also watches over the ones ahead of it.
        QCOMPARE(int(EventLogType::ConferenceParticipantDeviceMediaAvailabilityChanged), 23);
        QCOMPARE(int(EventLogType::ConferenceAvailableMediaChanged), 18);
        QCOMPARE(int(ChatRoomState::Deleted), 8);
        QCOMPARE(int(ChatMessageState::StateFileTransferCancelling), 10);
        QCOMPARE(int(ParticipantDeviceState::MutedByFocus), 8);
        QCOMPARE(int(ConferenceSchedulerState::Updating), 4);
        QCOMPARE(int(FriendCapability::EphemeralMessages), 4);
    }

    void messageStatesHaveTheirTexts_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        // States are given as numbers here, so a renumbered state would show the wrong text and
        // fail. The expected words are the English ones installed by initTestCase.
        QTest::newRow("idle") << 0 << "idle";
        QTest::newRow("in progress") << 1 << "delivery in progress";
        QTest::newRow("delivered") << 2 << "sent";
        QTest::newRow("not delivered") << 3 << "error";
        QTest::newRow("file transfer error") << 4 << "cannot get file from server";
        QTest::newRow("file transfer done") << 5 << "file transfer has been completed successfully";
        QTest::newRow("delivered to user") << 6 << "received";
        QTest::newRow("displayed") << 7 << "read";
        QTest::newRow("file transfer in progress") << 8 << "file transfer in progress";
        QTest::newRow("pending delivery") << 9 << "pending delivery";
        QTest::newRow("file transfer cancelling") << 10 << "file transfer canceled";
        // One past the last state and one below the first give an empty text, not that of another
        // state.
        QTest::newRow("outside") << 11 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void messageStatesHaveTheirTexts() {
        QFETCH(int, state);
        QFETCH(QString, text);
        QCOMPARE(chatMessageStateToString(static_cast<ChatMessageState>(state)), text);
    }

    // One number is put through two conversions with different rules, so each row has two expected
    // texts.
    void layoutsAndEncryptionsHaveTheirTexts_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("encryption");
        QTest::newRow("0") << 0 << "Grid"
                           << "None";
        QTest::newRow("1") << 1 << "Active speaker"
                           << "SRTP";
        // ZRTP is named as such: whether its key agreement was post-quantum is a property of a call.
        QTest::newRow("2") << 2 << "Audio only"
                           << "ZRTP";
        // From here on the rules part. A layout other than 0 or 1 reads as audio only, so 3, 7 and
        // -1 all do, while encryption has a text for 0 to 3 and gives an empty one outside that
        // range.
        QTest::newRow("3") << 3 << "Audio only"
                           << "DTLS";
        QTest::newRow("7") << 7 << "Audio only"
                           << "";
        QTest::newRow("-1") << -1 << "Audio only"
                            << "";
    }
    void layoutsAndEncryptionsHaveTheirTexts() {
        QFETCH(int, value);
        QFETCH(QString, layout);
        QFETCH(QString, encryption);
        QCOMPARE(conferenceLayoutToString(value), layout);
        QCOMPARE(mediaEncryptionToString(value), encryption);
    }

    // Each id is translated in German and French: a missing entry would show the id itself.
    void textsExistInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }
    void textsExistInEveryLanguage() {
        QFETCH(QString, language);
        // Installed on top of English and therefore asked first. The translator is destroyed when
        // the row ends, and the tests that follow get English again.
        auto translator = install(language);
        QVERIFY(translator);
        QStringList texts;
        // The ranges stop at the last number with a text. A state of 11 or an encryption of 4
        // would give an empty text and fail the check below.
        for (int state = 0; state <= 10; ++state)
            texts << chatMessageStateToString(static_cast<ChatMessageState>(state));
        for (int value = 0; value <= 3; ++value)
            texts << conferenceLayoutToString(value) << mediaEncryptionToString(value);
        EnumsToString strings;
        texts << strings.dirToString(CallDir::Outgoing) << strings.dirToString(CallDir::Incoming);
        // An underscore is taken as the sign of an id shown in place of its text, so a genuine
        // translation must not contain one.
        for (const auto &text : std::as_const(texts))
            QVERIFY2(!text.isEmpty() && !text.contains('_'), qPrintable(text));
        // One known text for each language shows that the language asked for is the one in use,
        // which the general check above cannot tell.
        QCOMPARE(conferenceLayoutToString(2), language == "de" ? "Nur Audio" : "Audio uniquement");
    }

    void transportsReadAndWriteTheirNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("transport");
        QTest::newRow("UDP") << "UDP" << int(TransportType::Udp);
        QTest::newRow("tcp") << "tcp" << int(TransportType::Tcp);
        QTest::newRow("tls") << "tls" << int(TransportType::Tls);
        QTest::newRow("Dtls") << "Dtls" << int(TransportType::Dtls);
        // Reading has a fallback: an empty text, an unknown name and a name with a space in front
        // all become Udp. Upper and lower case make no difference, as the rows before show.
        QTest::newRow("empty") << "" << int(TransportType::Udp);
        QTest::newRow("other") << "SCTP" << int(TransportType::Udp);
        QTest::newRow("padded") << " TLS" << int(TransportType::Udp);
    }
    void transportsReadAndWriteTheirNames() {
        QFETCH(QString, text);
        QFETCH(int, transport);
        // Starts as Tls, so a row that expects Udp shows that the fallback is written through the
        // pointer too, not just returned.
        TransportType read = TransportType::Tls;
        transportTypeFromString(text, &read);
        QCOMPARE(int(read), transport);
        // The pointer may be left out; the returned value has to be the same either way.
        QCOMPARE(int(transportTypeFromString(text)), transport);
        // Names are written in upper case, so the text can differ from the one read, as with Dtls
        // and DTLS. The value has to survive the round trip.
        QCOMPARE(transportTypeFromString(transportTypeToString(read)), read);
    }

    void transportNamesAreTheProtocols() {
        QCOMPARE(transportTypeToString(TransportType::Udp), "UDP");
        QCOMPARE(transportTypeToString(TransportType::Tcp), "TCP");
        QCOMPARE(transportTypeToString(TransportType::Tls), "TLS");
        QCOMPARE(transportTypeToString(TransportType::Dtls), "DTLS");
        // Writing has no fallback to Udp as reading has: an unknown number gives an empty text.
        QCOMPARE(transportTypeToString(static_cast<TransportType>(4)), QString());
    }

    void presenceIsStoredByItsExactKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("presence");
        QTest::newRow("Online") << "Online" << int(Presence::Online);
        QTest::newRow("DoNotDisturb") << "DoNotDisturb" << int(Presence::DoNotDisturb);
        QTest::newRow("Away") << "Away" << int(Presence::Away);
        // Case counts here, unlike in the transport names, and a text that does not match becomes
        // Undefined instead of a usable presence.
        QTest::newRow("lower case") << "online" << int(Presence::Undefined);
        QTest::newRow("empty") << "" << int(Presence::Undefined);
        // Busy is itself a key of Presence, so the space at the end is what makes this text
        // unknown.
        QTest::newRow("other enumeration") << "Busy " << int(Presence::Undefined);
    }
    void presenceIsStoredByItsExactKey() {
        QFETCH(QString, text);
        QFETCH(int, presence);
        QCOMPARE(int(presenceFromString(text)), presence);
    }

    void everyPresenceRoundTripsThroughItsText() {
        // The values come from the meta-object, so a presence added later is tested without a
        // change here.
        const auto meta = QMetaEnum::fromType<Presence>();
        for (int i = 0; i < meta.keyCount(); ++i) {
            const auto presence = static_cast<Presence>(meta.value(i));
            // The text is asked for once by number and once, on the next line, by enumerator. Both
            // have to give the exact key, because presenceFromString accepts nothing else.
            QCOMPARE(presenceToString(meta.value(i)), QString::fromLatin1(meta.key(i)));
            QCOMPARE(presenceFromString(presenceToString(presence)), presence);
        }
        // A number without a key gives an empty text, which presenceFromString would read as
        // Undefined.
        QCOMPARE(presenceToString(6), QString());
    }

    void choicesCarryTheirValueAndText() {
        // An unknown layout still makes a usable choice: it takes the fallback text but keeps its
        // own number, so the 7 is not turned into another layout.
        const auto unknownLayout = conferenceLayoutToVariant(7);
        QCOMPARE(unknownLayout.value("display_name").toString(), "Audio only");
        // The id has to carry the enumeration's own type. A bare int would pass the number check
        // on the next line and still lose the type.
        QCOMPARE(unknownLayout.value("id").metaType(), QMetaType::fromType<ConferenceLayout>());
        QCOMPARE(unknownLayout.value("id").toInt(), 7);
        // An unknown encryption has no text to offer, so the whole map is empty, id included.
        QVERIFY(mediaEncryptionToVariant(7).isEmpty());
        QVERIFY(mediaEncryptionToVariant(-1).isEmpty());

        const auto layouts = conferenceLayoutsToVariant({ConferenceLayout::ActiveSpeaker, ConferenceLayout::Grid});
        QCOMPARE(layouts.size(), 2);
        // The order given is kept: active speaker, which is 1, stays ahead of grid, which is 0.
        QCOMPARE(layouts[0].toMap().value("id").value<ConferenceLayout>(), ConferenceLayout::ActiveSpeaker);
        QCOMPARE(layouts[1].toMap().value("display_name").toString(), "Grid");

        const auto encryptions =
            mediaEncryptionsToVariant({MediaEncryption::Dtls, static_cast<MediaEncryption>(9), MediaEncryption::None});
        QCOMPARE(encryptions.size(), 3);
        QCOMPARE(encryptions[0].toMap().value("id").value<MediaEncryption>(), MediaEncryption::Dtls);
        QCOMPARE(encryptions[0].toMap().value("display_name").toString(), "DTLS");
        // An unknown value leaves an empty map in its place. It is not dropped, so the entries
        // after it keep their positions and the size matches the input.
        QVERIFY(encryptions[1].toMap().isEmpty());
        QCOMPARE(encryptions[2].toMap().value("display_name").toString(), "None");
    }

    void callDirectionsAndStatusesHaveTheirTexts() {
        EnumsToString strings;
        QCOMPARE(strings.dirToString(CallDir::Outgoing), "Outgoing");
        QCOMPARE(strings.dirToString(CallDir::Incoming), "Incoming");
        // A direction outside the enumeration gives an empty text, and so does an unknown status
        // at the end of this test.
        QCOMPARE(strings.dirToString(static_cast<CallDir>(2)), QString());
        QCOMPARE(strings.statusToString(CallStatus::Success), "Success");
        // The status text is the enumerator's name, written as one word.
        QCOMPARE(strings.statusToString(CallStatus::EarlyAborted), "EarlyAborted");
        QCOMPARE(strings.statusToString(CallStatus::DeclinedElsewhere), "DeclinedElsewhere");
        QCOMPARE(strings.statusToString(static_cast<CallStatus>(7)), QString());
    }

    void qmlReadsTheEnumerationsAndTheirTexts() {
        // Declared before the created object and so destroyed after it.
        QQmlEngine engine;
        const auto created = create(engine, R"(QtObject {
            property int state: ParlovoxEnums.CallState.StreamsRunning
            property int all: ParlovoxEnums.MagicSearchSource.All
            property string dir: EnumsToStringCpp.dirToString(ParlovoxEnums.CallDir.Incoming)
            property string status: EnumsToStringCpp.statusToString(ParlovoxEnums.CallStatus.Missed)
        })");
        QVERIFY2(created.object, qPrintable(created.errors));
        // Compared with literal numbers, so a renumbering shows even when C++ and QML still agree
        // with each other. The two strings prove that a value read in QML can be handed back to a
        // C++ method.
        QCOMPARE(created.object->property("state").toInt(), 8);
        QCOMPARE(created.object->property("all").toInt(), -1);
        QCOMPARE(created.object->property("dir").toString(), "Incoming");
        QCOMPARE(created.object->property("status").toString(), "Missed");
    }

    // Values of one enumeration named like another's (None, Error, Paused, ...) must not replace each other in
    // QML: each is read through its own enumeration, and a bare value name reads nothing.
    void qmlKeepsEveryEnumerationApart() {
        // Needs the warnings collected since initTestCase, so it has to stay ahead of
        // typesUsingTheEnumerationsKeepThemApart, which clears the list.
        QQmlEngine engine;
        const auto created = create(engine, R"(QtObject {
            property int paused: ParlovoxEnums.CallState.Paused
            property int recorderPaused: ParlovoxEnums.RecorderState.Paused
            property int noEncryption: ParlovoxEnums.MediaEncryption.None
            property int noRegistration: ParlovoxEnums.RegistrationState.None
            property int busy: ParlovoxEnums.Presence.Busy
            property int busyReason: ParlovoxEnums.Reason.Busy
            property bool bareNameReadsNothing: ParlovoxEnums.Paused === undefined
        })");
        QVERIFY2(created.object, qPrintable(created.errors));
        // The engine reads a type's enumerations once, when QML first uses one: any test may have been first.
        const auto clashes = qmlWarnings.filter("will be overwritten");
        // Joined into the failure message, so each clashing name can be read from the test's
        // output.
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
        const QObject &object = *created.object;
        // Compared with the C++ enumerators in pairs that share a name. Had one replaced the other
        // in QML, one of the two would read the wrong number wherever their numbers differ.
        QCOMPARE(object.property("paused").toInt(), int(CallState::Paused));
        QCOMPARE(object.property("recorderPaused").toInt(), int(RecorderState::Paused));
        QCOMPARE(object.property("noEncryption").toInt(), int(MediaEncryption::None));
        QCOMPARE(object.property("noRegistration").toInt(), int(RegistrationState::None));
        QCOMPARE(object.property("busy").toInt(), int(Presence::Busy));
        QCOMPARE(object.property("busyReason").toInt(), int(Reason::Busy));
        QVERIFY(object.property("bareNameReadsNothing").toBool());
    }

    // The interface names an enumeration before each value it compares with.
    // A type whose properties take these enumerations must not bring their values into its own scope either, where
    // the names clash the same way.
    void typesUsingTheEnumerationsKeepThemApart_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("contact search") << QByteArray("MagicSearchProxy");
        QTest::newRow("delivery states") << QByteArray("ImdnStatusProxy");
    }

    void typesUsingTheEnumerationsKeepThemApart() {
        QFETCH(QByteArray, type);
        // Cleared so that warnings caused by other types are not counted against the one in this
        // row.
        qmlWarnings.clear();
        QQmlEngine engine;
        // The snippet is built around the type's name and reads Paused and None from it, two names
        // that several of the enumerations share. Both have to be undefined for the property to be
        // true.
        const auto created = create(engine, "QtObject { property bool bareNameReadsNothing: " + type +
                                                ".Paused === undefined && " + type + ".None === undefined }");
        QVERIFY2(created.object, qPrintable(created.errors));
        const auto clashes = qmlWarnings.filter("will be overwritten");
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
        QVERIFY(created.object->property("bareNameReadsNothing").toBool());
    }

    // Searches the interface's sources as text, so a wrong name is also found in code that no test
    // runs.
    void interfaceReachesValuesThroughTheirEnumeration() {
        QStringList enumerations;
        // The names are taken from the namespace's own meta-object, so a new enumeration is
        // accepted without a change here.
        const QMetaObject &enums = ParlovoxEnums::staticMetaObject;
        for (int i = 0; i < enums.enumeratorCount(); ++i)
            enumerations << QString::fromLatin1(enums.enumerator(i).name());
        // Captures the word after the namespace and, if there is one, the next word with its dot.
        // ParlovoxEnums.CallState.Paused gives CallState and .Paused. ParlovoxEnums.Paused gives
        // Paused and an empty second part, and is a fault because Paused names no enumeration.
        static const QRegularExpression use(QStringLiteral("ParlovoxEnums\\.(\\w+)(\\.\\w+)?"));
        QStringList faults;
        int uses = 0;
        // The source folder comes from the build as a string literal and is joined to the path
        // during compilation, so the source tree has to be present when the test runs.
        QDirIterator files(QStringLiteral(QUILBEX7_SOURCE_DIR "/src/view"), {"*.qml", "*.js"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // The loop's step counts the matches, faulty or not, for the check after the loop.
            for (auto match = use.globalMatch(text); match.hasNext(); ++uses) {
                const auto found = match.next();
                // The first part has to be a known enumeration and a value has to follow it.
                // Whether that value exists in the enumeration is not looked at.
                if (!enumerations.contains(found.captured(1)) || found.captured(2).isEmpty())
                    faults << QFileInfo(file).fileName() + ": " + found.captured(0);
            }
        }
        // With no match at all the list of faults would be empty too, so a moved folder or a
        // pattern that no longer fits would pass unnoticed without this line.
        QVERIFY(uses > 0);
        QCOMPARE(faults, QStringList());
    }

    void qmlCannotCreateTheNamespace() {
        QQmlEngine engine;
        const auto created = create(engine, "ParlovoxEnums {}");
        QVERIFY(!created.object);
        // The reason is checked as well, since a missing import or a misspelt name would also
        // leave no object.
        QVERIFY2(created.errors.contains("Only enums"), qPrintable(created.errors));
    }

    void enumerationsTravelInQueuedSignals() {
        // A queued connection can carry the value only when its metatype is registered.
        QVERIFY(QMetaType::fromName("ParlovoxEnums::CallState").isValid());
        // The lookup goes by the written name, scope included, and gives an invalid type when
        // nothing is registered under it.
        QVERIFY(QMetaType::fromName("ParlovoxEnums::Presence").isValid());
    }
};

// The application has to exist before the tests run, because translators are installed into it and
// the QML engines need it. The test object is declared after it and so destroyed first, which lets
// the English translator be removed while the application is still there.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    ParlovoxEnumsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_parlovoxenums.moc"
