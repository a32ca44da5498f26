#include "App.hpp"
#include "ChatPeers.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "cores/call/CallProxy.hpp"
#include "cores/conference/ConferenceCore.hpp"
#include "cores/conference/ParticipantDeviceCore.hpp"
#include "cores/conference/ParticipantDeviceGui.hpp"
#include "cores/conference/ParticipantDeviceProxy.hpp"
#include "cores/conference/ParticipantGui.hpp"
#include "cores/conference/ParticipantProxy.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>
#include <parlovox/video.hh>

// Group calls of the program at the headless conference server, everyone signed in at kamailio, each member a phone
// of its own with the engine's test-pattern camera: the device list and its proxy, the member list, the active speaker
// and each device's video as the program's cores show them, and what every member's phone sees of the same conference.
using ParlovoxEnums::CallState;

namespace {
constexpr int EventTimeoutMs = 20000;

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}

// A member's phone, signed in at kamailio.
std::shared_ptr<VideoPeer> phone(const std::string &user) {
    auto peer = VideoPeer::make(user, chatpeers::environment().kamailio.get(), chatpeers::passwordOf(user));
    return QTest::qWaitFor([&peer]() { return peer->registered(); }, EventTimeoutMs) ? peer : nullptr;
}

bool calledByTheFocus(const VideoPeer &peer) {
    auto call = peer.call();
    return call && call->getRemoteAddress() && call->getRemoteAddress()->hasUriParam("isfocus") &&
           call->getState() == parlovox::Call::State::IncomingReceived;
}

// Answers the server's call with the camera on, once it rings.
bool answerTheFocus(VideoPeer &peer) {
    return QTest::qWaitFor([&peer]() { return calledByTheFocus(peer); }, EventTimeoutMs) && peer.acceptWithVideo() == 0;
}

// The conference as a member's phone knows it; null before that phone is in.
std::shared_ptr<parlovox::Conference> conferenceAt(const VideoPeer &peer) {
    auto call = peer.call();
    auto conference = call ? call->getConference() : nullptr;
    return conference && conference->getState() == parlovox::Conference::State::Created ? conference : nullptr;
}

// The user names of the members a phone lists, itself included, sorted.
QStringList membersSeenBy(const VideoPeer &peer) {
    QStringList names;
    if (auto conference = conferenceAt(peer)) {
        for (const auto &member : conference->getParticipantList())
            if (!member->isFocus())
                names.append(QString::fromStdString(member->getAddress()->getUsername()));
        if (auto me = conference->getMe())
            names.append(QString::fromStdString(me->getAddress()->getUsername()));
    }
    names.sort();
    return names;
}

bool isAdminAt(const VideoPeer &peer, const std::string &user) {
    auto conference = conferenceAt(peer);
    if (!conference)
        return false;
    auto members = conference->getParticipantList();
    if (auto me = conference->getMe())
        members.push_back(me);
    for (const auto &member : members)
        if (member->getAddress()->getUsername() == user)
            return member->isAdmin();
    return false;
}

ParticipantDeviceCore *deviceAt(const ParticipantDeviceProxy &devices, int row) {
    auto handle = devices.getAt(row).value<ParticipantDeviceGui *>();
    return handle ? handle->getCore() : nullptr;
}

// The user part of each row's device address, in the rows' order.
QStringList deviceUsers(const ParticipantDeviceProxy &devices) {
    QStringList users;
    for (int row = 0; row < devices.getCount(); ++row)
        if (auto device = deviceAt(devices, row))
            users.append(device->getAddress().section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0));
    return users;
}

ParticipantDeviceCore *deviceOf(const ParticipantDeviceProxy &devices, const QString &user) {
    const int row = static_cast<int>(deviceUsers(devices).indexOf(user));
    return row < 0 ? nullptr : deviceAt(devices, row);
}

ParticipantCore *memberOf(const ParticipantProxy &members, const QString &user) {
    for (int row = 0; row < members.getCount(); ++row)
        if (auto handle = members.getAt(row).value<ParticipantGui *>();
            handle && handle->getCore()->getUsername() == user)
            return handle->getCore();
    return nullptr;
}
} // namespace

class ConferenceTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFolder;

    // A group call started as the call page's group pane starts one, answered with video at every phone; the
    // program's call once its conference shows every device.
    static QSharedPointer<CallCore> groupCallWith(const std::vector<std::shared_ptr<VideoPeer>> &peers) {
        QStringList addresses;
        for (const auto &peer : peers)
            addresses.append(QString::fromStdString(peer->uri()));
        const bool started = inSdkThread([addresses]() {
            QString error;
            return ToolModel::createGroupCall(QStringLiteral("Team sync"), addresses, &error);
        });
        if (!started)
            return nullptr;
        for (const auto &peer : peers)
            if (!answerTheFocus(*peer))
                return nullptr;
        const int devices = static_cast<int>(peers.size()) + 1;
        QSharedPointer<CallCore> call;
        const bool shown = QTest::qWaitFor(
            [&call, devices]() {
                call = callList()->rowCount() == 1 ? qSharedPointerObjectCast<CallCore>(callList()->getAt(0)) : nullptr;
                return call && call->getConferenceCore() &&
                       call->getConferenceCore()->getParticipantDeviceCount() == devices;
            },
            EventTimeoutMs);
        return shown ? call : nullptr;
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(callList(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(chatpeers::programRegistered(), EventTimeoutMs);
    }

    void cleanup() {
        inSdkThread([]() { return CoreModel::getInstance()->getCore()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
    }

    // The video layouts' devices: this side's own first, then the others in the engine's order; a device that joins
    // is one row more at the end, one that leaves one row less, and the rows of the others stay as they were.
    void devicesJoinAndLeaveInTheEnginesOrder() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        auto dave = phone("dave");
        QVERIFY(bob && carol && dave);
        auto call = groupCallWith({bob, carol});
        QVERIFY(call);
        ParticipantDeviceProxy devices;
        devices.setQmlName(QStringLiteral("G"));
        auto handle = std::make_unique<CallGui>(call);
        devices.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QCOMPARE(deviceUsers(devices),
                 (QStringList{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}));
        QVERIFY(deviceAt(devices, 0)->isLocal());
        QVERIFY(!deviceAt(devices, 1)->isLocal());
        std::unique_ptr<ParticipantDeviceGui> me(devices.getMe());
        QVERIFY(me);
        QCOMPARE(me->getCore(), deviceAt(devices, 0));
        QCOMPARE(deviceAt(devices, 1)->getDisplayName(), QStringLiteral("bob"));

        // Dave is invited from the participant panel and answers: his device comes last, by one inserted row.
        QSignalSpy resets(&devices, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&devices, &QAbstractItemModel::rowsInserted);
        ParticipantProxy members;
        members.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        members.addAddress(QString::fromStdString(dave->uri()));
        // While his phone rings his device is there, still joining.
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 4, EventTimeoutMs);
        const auto daveState = [&devices]() {
            auto device = deviceOf(devices, QStringLiteral("dave"));
            return device ? device->getState() : ParlovoxEnums::ParticipantDeviceState::Left;
        };
        QVERIFY2(daveState() == ParlovoxEnums::ParticipantDeviceState::Joining ||
                     daveState() == ParlovoxEnums::ParticipantDeviceState::Alerting,
                 qPrintable(QString::number(int(daveState()))));
        QVERIFY(answerTheFocus(*dave));
        QTRY_COMPARE_WITH_TIMEOUT(daveState(), ParlovoxEnums::ParticipantDeviceState::Present, EventTimeoutMs);
        QCOMPARE(deviceUsers(devices), (QStringList{QStringLiteral("alice"), QStringLiteral("bob"),
                                                    QStringLiteral("carol"), QStringLiteral("dave")}));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(call->getConferenceCore()->getParticipantDeviceCount(), 4, EventTimeoutMs);

        // Carol hangs up: only her row goes.
        QSignalSpy removed(&devices, &QAbstractItemModel::rowsRemoved);
        carol->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QCOMPARE(deviceUsers(devices),
                 (QStringList{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("dave")}));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 2);
        QCOMPARE(resets.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(call->getConferenceCore()->getParticipantDeviceCount(), 3, EventTimeoutMs);
        QVERIFY(deviceAt(devices, 0)->isLocal());

        // Every member's phone lists the same members.
        const QStringList everyone{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("dave")};
        QTRY_COMPARE_WITH_TIMEOUT(membersSeenBy(*bob), everyone, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(membersSeenBy(*dave), everyone, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        QVERIFY(!memberOf(members, QStringLiteral("carol")));
    }

    // Two running calls merged from the call list become one conference of three at the server: the parties' own
    // calls end, the program keeps one call, and its lists show this side's device first and everyone at every phone.
    void mergingTwoCallsMakesAConferenceOfThree() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        const auto callAndAnswer = [](VideoPeer &peer) {
            const int rows = callList()->rowCount();
            if (!inSdkThread([uri = QString::fromStdString(peer.uri())]() {
                    return ToolModel::createCall(uri, {{QStringLiteral("localVideoEnabled"), true}}, {}, {},
                                                 parlovox::MediaEncryption::None, nullptr);
                }) ||
                !QTest::qWaitFor([&peer]() { return peer.state() == parlovox::Call::State::IncomingReceived; },
                                 EventTimeoutMs) ||
                peer.acceptWithVideo() != 0)
                return QSharedPointer<CallCore>();
            QSharedPointer<CallCore> call;
            const bool running = QTest::qWaitFor(
                [&call, rows]() {
                    call = callList()->rowCount() == rows + 1
                               ? qSharedPointerObjectCast<CallCore>(callList()->getAt(rows))
                               : nullptr;
                    return call && call->getState() == CallState::StreamsRunning;
                },
                EventTimeoutMs);
            return running ? call : QSharedPointer<CallCore>();
        };
        auto first = callAndAnswer(*bob);
        QVERIFY(first);
        emit first->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::Paused, EventTimeoutMs);
        QVERIFY(callAndAnswer(*carol));
        const auto bobDirect = bob->call();
        const auto carolDirect = carol->call();

        emit callList()->lMergeAll();
        QVERIFY(answerTheFocus(*bob));
        QVERIFY(answerTheFocus(*carol));
        QTRY_COMPARE_WITH_TIMEOUT(bobDirect->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(carolDirect->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto joined = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_VERIFY_WITH_TIMEOUT(joined->getConferenceCore() &&
                                     joined->getConferenceCore()->getParticipantDeviceCount() == 3,
                                 EventTimeoutMs);

        auto handle = std::make_unique<CallGui>(joined);
        ParticipantDeviceProxy devices;
        devices.setCurrentCall(handle.get());
        ParticipantProxy members;
        members.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QCOMPARE(deviceUsers(devices),
                 (QStringList{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}));
        QVERIFY(deviceAt(devices, 0)->isLocal());
        QCOMPARE(deviceOf(devices, QStringLiteral("carol"))->getDisplayName(), QStringLiteral("carol"));
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        QVERIFY(members.getAt(2).value<ParticipantGui *>()->getCore()->getIsMe());
        const QStringList everyone{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")};
        QTRY_COMPARE_WITH_TIMEOUT(membersSeenBy(*bob), everyone, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(membersSeenBy(*carol), everyone, EventTimeoutMs);
    }

    // A call placed to a conference someone else runs, as the user calls a group call back, is no conference until
    // the server answers it: the lists of a panel already set on that call are empty, and fill, this side's device
    // first and the user last, once it is.
    void listsFollowACallIntoItsConference() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        auto params = bob->account->getParams()->clone();
        params->setAudioVideoConferenceFactoryAddress(
            parlovox::Factory::get()->createAddress(chatpeers::environment().focus->audioVideoFactoryUri()));
        QCOMPARE(bob->account->setParams(params), 0);
        auto conferenceParams = bob->core->createConferenceParams(nullptr);
        conferenceParams->enableVideo(true);
        conferenceParams->setSubject("Bob's room");
        auto theirs = bob->core->createConferenceWithParams(conferenceParams);
        QVERIFY(theirs);
        const auto program = chatpeers::programUri();
        QCOMPARE(theirs->inviteParticipants({parlovox::Factory::get()->createAddress(carol->uri()),
                                             parlovox::Factory::get()->createAddress(program)},
                                            bob->core->createCallParams(nullptr)),
                 0);
        QVERIFY(answerTheFocus(*carol));
        // The user answers the server's call, then hangs up: the room is one the user may call back.
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto invited = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_COMPARE_WITH_TIMEOUT(invited->getState(), CallState::IncomingReceived, EventTimeoutMs);
        emit invited->lAccept(false);
        QTRY_VERIFY_WITH_TIMEOUT(theirs->getConferenceAddress() && theirs->getParticipantDeviceList().size() == 3,
                                 EventTimeoutMs);
        const QString room = QString::fromStdString(theirs->getConferenceAddress()->asStringUriOnly());
        emit invited->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(theirs->getParticipantDeviceList().size(), size_t(2), EventTimeoutMs);

        QVERIFY(inSdkThread(
            [room]() { return ToolModel::createCall(room, {}, {}, {}, parlovox::MediaEncryption::None, nullptr); }));
        // Bound as the calls window binds its panels: to the current call, whichever core the list gives it. The
        // call's first core is replaced by the list's reload as the call starts.
        CallProxy calls;
        calls.setSourceModel(callList());
        ParticipantDeviceProxy devices;
        ParticipantProxy members;
        QSignalSpy me(&devices, &ParticipantDeviceProxy::meChanged);
        int boundBeforeConference = 0;
        const auto follow = [&]() {
            auto current = calls.getCurrentCall();
            devices.setCurrentCall(current);
            members.setCurrentCall(current);
            if (current && current->getCore() && !current->getCore()->getConferenceCore()) {
                ++boundBeforeConference;
                QCOMPARE(devices.getCount(), 0);
                QCOMPARE(members.getCount(), 0);
            }
        };
        connect(&calls, &CallProxy::currentCallChanged, this, follow);
        follow();
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QCOMPARE(deviceUsers(devices).first(), QStringLiteral("alice"));
        QVERIFY(deviceAt(devices, 0)->isLocal());
        QTRY_VERIFY_WITH_TIMEOUT(me.count() >= 1, EventTimeoutMs);
        std::unique_ptr<ParticipantDeviceGui> own(devices.getMe());
        QVERIFY(own && own->getCore()->isLocal());
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        auto last = members.getAt(2).value<ParticipantGui *>();
        QVERIFY(last && last->getCore()->getIsMe());
        QCOMPARE(last->getCore()->getUsername(), QStringLiteral("alice"));
        // The one who made the room runs it; the user does not.
        QVERIFY(memberOf(members, QStringLiteral("bob"))->getIsAdmin());
        QVERIFY(!last->getCore()->getIsAdmin());
        auto call = calls.getCurrentCall()->getCore();
        QTRY_COMPARE_WITH_TIMEOUT(call->getConferenceCore()->getSubject(), QStringLiteral("Bob's room"),
                                  EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            membersSeenBy(*carol),
            (QStringList{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}), EventTimeoutMs);
        // On loopback the server may answer before the panels are bound; mostly it does not.
        qInfo() << "Panels bound before the call was a conference:" << boundBeforeConference;
        disconnect(&calls, nullptr, this, nullptr);
    }

    // A member who speaks (a tone on its phone's microphone) becomes the conference's active speaker, and its
    // device says it speaks while the others' do not; once it is silent its device no longer speaks.
    void aMemberSpeakingBecomesTheActiveSpeaker() {
        const QString tone = mFolder.filePath(QStringLiteral("speech.wav"));
        QVERIFY(tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, 4000)));
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        auto config = carol->core->getConfig();
        config->setString("sound", "capture_dev_id", "File: file");
        config->setString("sound", "file_card_capture", tone.toStdString());
        auto call = groupCallWith({bob, carol});
        QVERIFY(call);
        auto conference = call->getConferenceCore();
        QSignalSpy speakerChanges(conference.get(), &ConferenceCore::activeSpeakerDeviceChanged);
        QTRY_VERIFY_WITH_TIMEOUT(
            conference->getActiveSpeakerDevice() &&
                conference->getActiveSpeakerDevice()->getAddress().contains(QStringLiteral("carol")),
            EventTimeoutMs);
        QVERIFY(speakerChanges.count() >= 1);
        std::unique_ptr<ParticipantDeviceGui> speaker(conference->getActiveSpeakerDeviceGui());
        QVERIFY(speaker);
        QCOMPARE(speaker->getCore()->getDisplayName(), QStringLiteral("carol"));

        ParticipantDeviceProxy devices;
        auto handle = std::make_unique<CallGui>(call);
        devices.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(deviceOf(devices, QStringLiteral("carol"))->isSpeaking(), EventTimeoutMs);
        QVERIFY(!deviceOf(devices, QStringLiteral("bob"))->isSpeaking());
        QVERIFY(!deviceOf(devices, QStringLiteral("alice"))->isSpeaking());

        // Carol's microphone goes quiet: her device stops speaking.
        auto carolDevice = deviceOf(devices, QStringLiteral("carol"));
        QSignalSpy speaking(carolDevice, &ParticipantDeviceCore::isSpeakingChanged);
        carol->call()->setMicrophoneMuted(true);
        QTRY_VERIFY_WITH_TIMEOUT(!carolDevice->isSpeaking(), EventTimeoutMs);
        QCOMPARE(speaking.count(), 1);
    }

    // While nobody speaks, the speaker's place goes to the first device that is not the user's own: the server
    // names the user's device by the account's identity, not by the contact address it registered.
    void withoutASpeakerTheFirstOtherDeviceIsShown() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        auto call = groupCallWith({bob, carol});
        QVERIFY(call);
        // The user's account registered a contact address of its own.
        QVERIFY(inSdkThread(
            []() { return CoreModel::getInstance()->getCore()->getDefaultAccount()->getContactAddress() != nullptr; }));
        // A change of the devices is when the place is given: carol leaves, bob is the one other device.
        auto conference = call->getConferenceCore();
        carol->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(conference->getParticipantDeviceCount(), 2, EventTimeoutMs);
        // Bob may have had the place already: his tile then stays as it is.
        QTRY_VERIFY_WITH_TIMEOUT(
            conference->getActiveSpeakerDevice() &&
                conference->getActiveSpeakerDevice()->getAddress().contains(QStringLiteral("sip:bob@")),
            EventTimeoutMs);
        QVERIFY2(conference->getActiveSpeakerDevice()->getAddress().contains(QStringLiteral("sip:bob@")),
                 qPrintable(conference->getActiveSpeakerDevice()->getAddress()));
        QVERIFY(!conference->getActiveSpeakerDevice()->isLocal());
    }

    // A member who puts the conference on hold is shown paused, and no longer once it is back.
    void aMemberOnHoldIsShownPaused() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        auto call = groupCallWith({bob, carol});
        QVERIFY(call);
        ParticipantDeviceProxy devices;
        auto handle = std::make_unique<CallGui>(call);
        devices.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        auto bobDevice = deviceOf(devices, QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(bobDevice->getState(), ParlovoxEnums::ParticipantDeviceState::Present,
                                  EventTimeoutMs);
        QVERIFY(!bobDevice->isPaused());
        QSignalSpy paused(bobDevice, &ParticipantDeviceCore::isPausedChanged);

        QCOMPARE(bob->call()->pause(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(bobDevice->getState(), ParlovoxEnums::ParticipantDeviceState::OnHold, EventTimeoutMs);
        QVERIFY(bobDevice->isPaused());
        QVERIFY(!deviceOf(devices, QStringLiteral("carol"))->isPaused());
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::Paused, EventTimeoutMs);
        QCOMPARE(bob->call()->resume(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(bobDevice->getState(), ParlovoxEnums::ParticipantDeviceState::Present,
                                  EventTimeoutMs);
        QVERIFY(!bobDevice->isPaused());
        QCOMPARE(paused.count(), 2);
    }

    // A member who turns its camera off is shown without video, the others keep theirs; on again, it has video.
    void aMemberTurningItsCameraOffLosesItsVideo() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        auto call = groupCallWith({bob, carol});
        QVERIFY(call);
        ParticipantDeviceProxy devices;
        auto handle = std::make_unique<CallGui>(call);
        devices.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(deviceOf(devices, QStringLiteral("bob"))->isVideoEnabled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(deviceOf(devices, QStringLiteral("carol"))->isVideoEnabled(), EventTimeoutMs);
        auto bobDevice = deviceOf(devices, QStringLiteral("bob"));
        QSignalSpy video(bobDevice, &ParticipantDeviceCore::videoEnabledChanged);

        // As the program's own camera button does it: the call keeps receiving video and sends none.
        const auto camera = [&bob](bool on) {
            auto params = bob->core->createCallParams(bob->call());
            params->enableCamera(on);
            params->setVideoDirection(on ? parlovox::MediaDirection::SendRecv : parlovox::MediaDirection::RecvOnly);
            return bob->call()->update(params);
        };
        QCOMPARE(camera(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!bobDevice->isVideoEnabled(), EventTimeoutMs);
        QCOMPARE(video.count(), 1);
        QVERIFY(deviceOf(devices, QStringLiteral("carol"))->isVideoEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QCOMPARE(camera(true), 0);
        QTRY_VERIFY_WITH_TIMEOUT(bobDevice->isVideoEnabled(), EventTimeoutMs);
        QCOMPARE(video.count(), 2);
    }

    // A member sharing a screen: the conference says someone shares and that it is not the user, and the user's
    // grid gives way to the active speaker's view, as for any share; the share's end is told too.
    void aMemberSharingAScreenTurnsTheGridIntoTheSpeakersView() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        auto call = groupCallWith({bob, carol});
        QVERIFY(call);
        auto conference = call->getConferenceCore();
        emit call->lSetConferenceVideoLayout(ParlovoxEnums::ConferenceLayout::Grid);
        QTRY_COMPARE_WITH_TIMEOUT(call->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::Grid,
                                  EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(call->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QVERIFY(!conference->getIsScreenSharingEnabled());

        // Bob's phone shares its first screen, as the program's own share form asks its engine to.
        const auto share = [&bob](bool on) {
            auto screen = std::make_shared<parlovox::VideoSourceDescriptor>();
            screen->setScreenSharing(parlovox::VideoSourceScreenSharingType::Display, nullptr);
            bob->call()->setVideoSource(screen);
            auto params = bob->core->createCallParams(bob->call());
            params->enableScreenSharing(on);
            params->enableVideo(true);
            params->setVideoDirection(parlovox::MediaDirection::SendRecv);
            return bob->call()->update(params);
        };
        QCOMPARE(share(true), 0);
        QTRY_VERIFY_WITH_TIMEOUT(conference->getIsScreenSharingEnabled(), EventTimeoutMs);
        QVERIFY(!conference->getIsLocalScreenSharing());
        QTRY_COMPARE_WITH_TIMEOUT(call->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::ActiveSpeaker,
                                  EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QCOMPARE(share(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!conference->getIsScreenSharingEnabled(), EventTimeoutMs);
        // The view stays the speaker's: nothing turns it back into the grid.
        QCOMPARE(call->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::ActiveSpeaker);
    }

    // Members are named after the user's contacts: a contact known before the call names the member and its device,
    // and one saved during the call renames the member at once.
    void namesMembersFromTheContactBook() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        QVERIFY(bob && carol);
        const auto saveContact = [](const QString &given, const QString &family, const std::string &uri) {
            auto handle = std::make_unique<FriendGui>();
            FriendCore *contact = handle->getCore();
            contact->setGivenName(given);
            contact->setFamilyName(family);
            contact->appendAddress(QString::fromStdString(uri));
            if (!QTest::qWaitFor([contact]() { return contact->getAddresses().size() == 1; }, EventTimeoutMs))
                return false;
            QSignalSpy saved(contact, &FriendCore::saved);
            contact->save();
            return QTest::qWaitFor([&saved]() { return saved.count() == 1; }, EventTimeoutMs);
        };
        QVERIFY(saveContact(QStringLiteral("Carol"), QStringLiteral("Singer"), carol->uri()));
        auto call = groupCallWith({bob, carol});
        QVERIFY(call);
        auto handle = std::make_unique<CallGui>(call);
        ParticipantProxy members;
        members.setCurrentCall(handle.get());
        ParticipantDeviceProxy devices;
        devices.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QCOMPARE(memberOf(members, QStringLiteral("carol"))->getDisplayName(), QStringLiteral("Carol Singer"));
        QCOMPARE(deviceOf(devices, QStringLiteral("carol"))->getDisplayName(), QStringLiteral("Carol Singer"));
        auto bobMember = memberOf(members, QStringLiteral("bob"));
        QCOMPARE(bobMember->getDisplayName(), QStringLiteral("bob"));

        QSignalSpy renamed(bobMember, &ParticipantCore::displayNameChanged);
        QVERIFY(saveContact(QStringLiteral("Bob"), QStringLiteral("Builder"), bob->uri()));
        QTRY_COMPARE_WITH_TIMEOUT(bobMember->getDisplayName(), QStringLiteral("Bob Builder"), EventTimeoutMs);
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(memberOf(members, QStringLiteral("carol"))->getDisplayName(), QStringLiteral("Carol Singer"));
    }

    // The administrator's requests from the participant panel reach every member's phone: a member made
    // administrator is one everywhere, a member removed is gone everywhere.
    void adminRequestsReachEveryMember() {
        auto bob = phone("bob");
        auto carol = phone("carol");
        auto dave = phone("dave");
        QVERIFY(bob && carol && dave);
        auto call = groupCallWith({bob, carol, dave});
        QVERIFY(call);
        ParticipantProxy members;
        auto handle = std::make_unique<CallGui>(call);
        members.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 4, EventTimeoutMs);
        QVERIFY(memberOf(members, QStringLiteral("alice"))->getIsAdmin());
        QVERIFY(!memberOf(members, QStringLiteral("bob"))->getIsAdmin());

        members.setParticipantAdminStatus(memberOf(members, QStringLiteral("bob")), true);
        for (const auto &phone : {bob, carol, dave})
            QTRY_VERIFY_WITH_TIMEOUT(isAdminAt(*phone, "bob"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(memberOf(members, QStringLiteral("bob")) &&
                                     memberOf(members, QStringLiteral("bob"))->getIsAdmin(),
                                 EventTimeoutMs);
        QVERIFY(!isAdminAt(*carol, "carol"));

        members.removeParticipant(memberOf(members, QStringLiteral("carol")));
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
        const QStringList left{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("dave")};
        QTRY_COMPARE_WITH_TIMEOUT(membersSeenBy(*bob), left, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(membersSeenBy(*dave), left, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        QVERIFY(!memberOf(members, QStringLiteral("carol")));
        // The administrator bob stays one.
        QVERIFY(isAdminAt(*dave, "bob"));
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    options.users = {"bob", "carol", "dave"};
    options.conferenceServer = true;
    // A member's phone shares a screen of the virtual display.
    options.display = true;
    return chatpeers::run<ConferenceTest>(argc, argv, options);
}

#include "tst_conference.moc"
