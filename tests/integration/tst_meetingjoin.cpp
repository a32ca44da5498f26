/*
 * Qt Test cases click through the program's real windows while a second engine, in the same
 * process, plays the colleague. main hands the suite the users and the conference server to start;
 * initTestCase then books the meeting from the colleague's engine, keeps its URI and calls it
 * once, so that the history's top entry is the meeting the later cases open. The program's engine
 * is read through inSdkThread and the windows from the test's own thread, where a timer drives the
 * colleague's engine as well. A case starts from no call and a hidden calls window, and cleanup
 * brings that state back.
 */
#include "AccountProfile.hpp"
#include "EngineCalls.hpp"
#include "FocusPeer.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "WindowSuiteMain.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/Utils.hpp"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQuickTest/quicktest.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <tuple>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>

// Joining a meeting as a user does, in the real windows on a virtual display: a colleague's engine schedules a
// meeting on the conference server and invites the user; once the user has called into it, the history shows the
// meeting under its subject with its join button, which opens the calls window's waiting room; Join calls the
// meeting with the microphone and camera chosen there, and Cancel leaves the room without a call.
namespace {
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 20000;
// main gives these constants to the suite's user list and the account sections repeat them, so
// both sides of a registration agree on the password.
constexpr auto AlicePassword = "alice-Meeting-3k";
constexpr auto BobPassword = "bob-Meeting-4m";
constexpr auto Subject = "Design review";

// The helpers below dereference this pointer unchecked, so they may run only once it is set.
std::unique_ptr<testpeers::Kamailio> gKamailio;
int gSipPort = 0;
// Lives from startOthers to stopOthers in main. accountSection reads its factory address, so it
// has to exist before an account is written.
std::unique_ptr<FocusPeer> gFocus;

QString addressOf(const char *user) {
    return QStringLiteral("sip:%1@%2").arg(QLatin1String(user), QString::fromStdString(gKamailio->domain()));
}

// The first INVITE the conference server received for the meeting, as its message log shows it; empty when none.
std::string receivedOffer(const std::string &log, const QString &meetingUri) {
    // Only the user part of the URI is searched for. The URI has to parse, as the address is used
    // without a check.
    const std::string user = parlovox::Factory::get()->createAddress(meetingUri.toStdString())->getUsername();
    std::string block;
    bool receiving = false;
    std::size_t from = 0;
    const auto matches = [&user](const std::string &text) {
        return text.find("INVITE sip:") != std::string::npos && text.find(user) != std::string::npos;
    };
    // Reads whole lines only: a last line without its line feed is left out. The log is taken as a
    // sequence of messages, each opened by a line with its direction and size.
    for (std::size_t end; (end = log.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = log.substr(from, end - from);
        const bool received = line.find("recv ") != std::string::npos && line.find(" bytes from ") != std::string::npos;
        const bool sent = line.find("send ") != std::string::npos && line.find(" bytes to ") != std::string::npos;
        if (received || sent) {
            // A new opening line ends the message before it. When a received INVITE is followed by
            // a line such as "send 300 bytes to", its block is complete here and returned, which
            // makes the result the first match.
            if (receiving && matches(block))
                return block;
            block.clear();
            // A sent message switches collecting off, so an INVITE the server sends out itself is
            // not taken for the user's.
            receiving = received;
        }
        if (receiving)
            block += line + "\n";
    }
    // The last message has no opening line after it, so it is tested here.
    return receiving && matches(block) ? block : std::string();
}

QString accountSection(const QString &user, const QString &password) {
    return conferenceAccountSections(*gKamailio, user, password, gFocus->audioVideoFactoryUri());
}

// Becomes peers.beforeCore in main, because the engine has to find the account in its profile when
// it starts. The folder is not needed here: writeProfile takes only the text.
bool writeAccount(const QTemporaryDir &) {
    return writeProfile(engineSections(gSipPort) +
                        accountSection(QStringLiteral("alice"), QString::fromLatin1(AlicePassword)));
}

// The colleague's engine, registered at the same kamailio, from which the meeting is scheduled.
class Organizer {
public:
    Organizer() {
        const std::string path = mFolder.filePath(QStringLiteral("parlovoxrc")).toStdString();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when createCore reads it. The port is a free one, as the program's engine has its own on
        // the same machine.
        std::ofstream(path) << "[sip]\nbind_address=127.0.0.1\nsip_udp_port=" << testpeers::freePort()
                            << "\nsip_tcp_port=-1\nsip_tls_port=-1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                            << accountSection(QStringLiteral("bob"), QString::fromLatin1(BobPassword)).toStdString();
        core = parlovox::Factory::get()->createCore(path, "", nullptr);
        core->start();
        // This engine makes progress only while the test's event loop runs: QTRY and qWaitFor turn
        // it, whereas a blocking wait in this thread would hold up the colleague's side.
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { core->iterate(); });
        mTimer.start();
    }
    // The timer stops first, so that no tick iterates an engine that is being stopped.
    ~Organizer() {
        mTimer.stop();
        core->stop();
    }
    bool registered() const {
        const auto account = core->getDefaultAccount();
        return account && account->getState() == parlovox::RegistrationState::Ok;
    }

    std::shared_ptr<parlovox::Core> core;

private:
    // Holds the engine's configuration file and is removed with this object, after the
    // destructor's body has stopped the engine.
    QTemporaryDir mFolder;
    QTimer mTimer;
};
} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanup after each data row. The helpers stay in the plain private section, since a helper among
// the slots could be run as a case.
class MeetingJoinTest : public QObject {
    Q_OBJECT

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }
    static QQuickWindow *callsWindow() { return App::getInstance()->getCallsWindow(); }

    // Several items may carry one name; the first visible one is returned, and null when the
    // window is missing or shows none.
    static QQuickItem *shownIn(QQuickWindow *in, const QString &name) {
        if (!in)
            return nullptr;
        for (auto item : in->findChildren<QQuickItem *>(name))
            if (item->isVisible())
                return item;
        return nullptr;
    }
    QQuickItem *find(const QString &name) const { return shownIn(window(), name); }
    static QQuickItem *inCallsWindow(const QString &name) { return shownIn(callsWindow(), name); }
    // A missing item reads as an empty text, so a comparison inside a QTRY macro tries again
    // instead of dereferencing null.
    static QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

    static QQuickItem *tabButton(QQuickItem *tabBar, int index) {
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabBar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, index));
        return button;
    }

    // A click in the middle of the shown, enabled item of that name, once its window has laid it out.
    void clickIn(QQuickWindow *(*of)(), const QString &name) {
        // The window is given as a function and asked for anew at each try, because the calls
        // window may appear only while this waits.
        QQuickItem *target = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(of() && (target = shownIn(of(), name)) && target->isEnabled() && target->width() > 0,
                                 EventTimeoutMs);
        // Pending layout is done before the position is read. A failed check returns from this
        // helper only; the case goes on with the failure recorded.
        QVERIFY(QQuickTest::qWaitForPolish(of()));
        // mapToScene turns the item's middle into window coordinates: an item of 120 by 40 placed
        // at 10,20 is clicked at 70,40.
        QTest::mouseClick(of(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    static QQuickWindow *mainWindowOf() { return App::getInstance()->getMainWindow(); }

    static void screenshot(QQuickWindow *of, const QString &name) {
        QVERIFY(QQuickTest::qWaitForPolish(of));
        QVERIFY(of->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/meetingjoin-%1.png").arg(name)));
    }

    // The waiting room once it stands still in the calls window's middle area.
    QQuickItem *waitingRoom() {
        // The result is null when the room does not appear or its stack does not come to rest in
        // time, so callers check it.
        QQuickItem *room = nullptr;
        if (!QTest::qWaitFor([&]() { return (room = inCallsWindow(QStringLiteral("waitingRoom"))) != nullptr; },
                             EventTimeoutMs))
            return nullptr;
        // The enclosing stack is known by its busy property: property() gives an invalid value on
        // an item that has none, and the climb goes on to the next parent.
        auto stack = room->parentItem();
        while (stack && !stack->property("busy").isValid())
            stack = stack->parentItem();
        // While the stack is busy a page may still be moving, and a click could miss its button.
        if (!stack || !QTest::qWaitFor([&]() { return !stack->property("busy").toBool(); }, EventTimeoutMs))
            return nullptr;
        return room;
    }

    // The program's one call, once the conference server has answered it.
    static std::shared_ptr<parlovox::Call> runningCall() {
        // Null also when there are two calls or the one call is still being set up, so the result
        // serves as the condition of a wait. The call's own methods are then used through
        // inSdkThread.
        return inSdkThread([]() -> std::shared_ptr<parlovox::Call> {
            const auto list = engine()->getCalls();
            if (list.size() != 1 || list.front()->getState() != parlovox::Call::State::StreamsRunning)
                return nullptr;
            return list.front();
        });
    }

    void endAllCalls() {
        // terminate only starts the end of a call, hence the wait for the list to empty. Without
        // calls both steps pass at once, so cleanup may repeat them after a case that has already
        // hung up.
        inSdkThread([]() {
            for (const auto &call : engine()->getCalls())
                call->terminate();
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(0), EventTimeoutMs);
    }

    // The Calls tab, its history's top entry selected, and the join button of that entry's detail.
    void openTopEntryOfHistory() {
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("tabbar")), EventTimeoutMs);
        auto calls = tabButton(find(QStringLiteral("tabbar")), 0);
        QVERIFY(calls);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          calls->mapToScene(QPointF(calls->width() / 2, calls->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("historyListView")), EventTimeoutMs);
        auto list = find(QStringLiteral("historyListView"));
        // Index 0 alone would not tell whose entry it is; the detail's address proves that the top
        // one is the meeting. A newer call to somebody else would make this time out.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("currentIndex").toInt() == 0 && find(QStringLiteral("contactDetail")) &&
                                     find(QStringLiteral("contactDetail"))->property("specificAddress").toString() ==
                                         mMeetingUri,
                                 EventTimeoutMs);
    }

    std::unique_ptr<Organizer> mBob;
    // The bare URI without a display name, since it is compared as text with the detail's address.
    QString mMeetingUri;

private slots:
    void initTestCase() {
        // The order counts: the window and the user's registration come first, so that the
        // invitation Bob sends later has somewhere to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getState(); }),
                                  parlovox::RegistrationState::Ok, EventTimeoutMs);
        mBob = std::make_unique<Organizer>();
        QTRY_VERIFY_WITH_TIMEOUT(mBob->registered(), EventTimeoutMs);

        // Bob books the meeting on the conference server and invites the user.
        auto factory = parlovox::Factory::get();
        auto info = factory->createConferenceInfo();
        info->setSubject(Subject);
        info->setDateTime(std::time(nullptr) + 600);
        info->setDuration(45);
        info->setParticipantInfos(
            {factory->createParticipantInfo(factory->createAddress(addressOf("alice").toStdString()))});
        auto scheduler = mBob->core->createConferenceScheduler(nullptr);
        scheduler->setInfo(info);
        // The URI is read from the scheduler's own info, and only after Ready, when the booking is
        // through.
        QTRY_COMPARE_WITH_TIMEOUT(scheduler->getState(), parlovox::ConferenceScheduler::State::Ready, EventTimeoutMs);
        mMeetingUri = QString::fromStdString(scheduler->getInfo()->getUri()->asStringUriOnly());
        auto params = mBob->core->createConferenceParams(nullptr);
        params->enableChat(true);
        scheduler->sendInvitations(params);
        const QString uri = mMeetingUri;
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([uri]() {
                                     return bool(engine()->findConferenceInformationFromUri(
                                         parlovox::Factory::get()->createAddress(uri.toStdString())));
                                 }),
                                 EventTimeoutMs);

        // The camera the user may switch on in the waiting room is the engine's test pattern.
        inSdkThread([]() {
            engine()->reloadNfPlugins(NFVIDEOQT_DIR);
            SettingsModel::getInstance()->setVideoDevice(QString::fromLatin1(VideoPeer::TestPattern));
        });

        // The user has called the meeting once.
        Utils::createCall(mMeetingUri);
        // This call and its end leave the history entry that openTopEntryOfHistory selects, so the
        // cases that start from the history depend on it.
        QTRY_VERIFY_WITH_TIMEOUT(runningCall(), EventTimeoutMs);
        endAllCalls();
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);
    }

    // Bob's engine is stopped here, while the suite still runs, rather than with the test object.
    void cleanupTestCase() { mBob.reset(); }

    // A case that failed half-way leaves no call behind for the next.
    void cleanup() {
        endAllCalls();
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);
    }

    // A meeting that QML makes is organised by the user: the account's own address arrives from the engine.
    void newMeetingIsOrganisedByTheUser() {
        ConferenceInfoGui handle;
        QVERIFY(handle.getCore());
        QTRY_VERIFY_WITH_TIMEOUT(!handle.getCore()->getOrganizerAddress().isEmpty(), EventTimeoutMs);
        const QString organizer = handle.getCore()->getOrganizerAddress();
        QVERIFY2(organizer.startsWith(QStringLiteral("sip:alice@")), qPrintable(organizer));
        QVERIFY2(!organizer.contains(QLatin1Char('<')), qPrintable(organizer));
    }

    // The meeting's entry leads to the waiting room, and Join calls the meeting with the microphone and camera
    // chosen there.
    void joinFromTheHistoryCallsTheMeetingWithTheChosenDevices_data() {
        // The rows expect microphone and camera to be off and off, then on and on. Each moves one
        // device away from its default, so a button that switched both would be noticed.
        QTest::addColumn<bool>("microphoneOff");
        QTest::addColumn<bool>("cameraOn");
        QTest::newRow("microphone off") << true << false;
        QTest::newRow("camera on") << false << true;
    }

    void joinFromTheHistoryCallsTheMeetingWithTheChosenDevices() {
        QFETCH(bool, microphoneOff);
        QFETCH(bool, cameraOn);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        openTopEntryOfHistory();
        auto detail = find(QStringLiteral("contactDetail"));
        QTRY_COMPARE_WITH_TIMEOUT(text(detail->findChild<QQuickItem *>(QStringLiteral("detailName"))),
                                  QString::fromLatin1(Subject), EventTimeoutMs);
        QVERIFY(!find(QStringLiteral("actionRow")));
        screenshot(window(), "history-" + tag);

        // Both windows have a joinButton; the function given says which of them is meant.
        clickIn(&mainWindowOf, QStringLiteral("joinButton"));
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isExposed(), EventTimeoutMs);
        auto room = waitingRoom();
        QVERIFY(room);
        QCOMPARE(text(inCallsWindow(QStringLiteral("subjectText"))), QString::fromLatin1(Subject));
        QTRY_COMPARE_WITH_TIMEOUT(text(inCallsWindow(QStringLiteral("callStatusText"))), QString::fromLatin1(Subject),
                                  EventTimeoutMs);
        QVERIFY(calls().empty());
        screenshot(callsWindow(), "waiting-room-" + tag);

        if (microphoneOff)
            clickIn(&callsWindow, QStringLiteral("microButton"));
        if (cameraOn)
            clickIn(&callsWindow, QStringLiteral("videoButton"));
        QTRY_COMPARE_WITH_TIMEOUT(room->property("microEnabled").toBool(), !microphoneOff, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(room->property("localVideoEnabled").toBool(), cameraOn, EventTimeoutMs);
        // The log already holds the INVITE of initTestCase, and in the second row that of the
        // first, to the same URI. Its length is taken before Join so that only what comes after is
        // searched.
        const std::size_t focusLogBefore = gFocus->log().size();
        clickIn(&callsWindow, QStringLiteral("joinButton"));
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("cancelAfterJoinButton")), EventTimeoutMs);
        screenshot(callsWindow(), "joining-" + tag);

        std::shared_ptr<parlovox::Call> call;
        QTRY_VERIFY_WITH_TIMEOUT((call = runningCall()), EventTimeoutMs);
        // The values are read in one visit to the engine's thread and compared here, because a
        // failing check must return from the case itself.
        const auto [toMeeting, inConference, micEnabled, cameraEnabled, encryption] =
            inSdkThread([call, uri = mMeetingUri]() {
                const auto params = call->getCurrentParams();
                return std::tuple{
                    call->getRemoteAddress()->weakEqual(parlovox::Factory::get()->createAddress(uri.toStdString())),
                    call->getConference() != nullptr, params->micEnabled(), params->cameraEnabled(),
                    params->getMediaEncryption()};
            });
        QVERIFY(toMeeting);
        QVERIFY(inConference);
        QCOMPARE(micEnabled, !microphoneOff);
        QCOMPARE(cameraEnabled, cameraOn);
        // A meeting is called with ZRTP although the user's default is no encryption: the offer that reached the
        // server says so.
        QCOMPARE(inSdkThread([]() { return engine()->getMediaEncryption(); }), parlovox::MediaEncryption::None);
        QCOMPARE(encryption, parlovox::MediaEncryption::ZRTP);
        const auto offer = receivedOffer(gFocus->log().substr(focusLogBefore), mMeetingUri);
        QVERIFY2(!offer.empty(), gFocus->log().substr(focusLogBefore).c_str());
        // This SDP attribute announces ZRTP, so its presence shows that the offer itself asked for
        // it and not only the call's later parameters.
        QVERIFY2(offer.find("a=zrtp-hash:") != std::string::npos, offer.c_str());
        // Connected, the window shows the meeting in place of the room.
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("inCallItem")) &&
                                     !inCallsWindow(QStringLiteral("waitingRoom")),
                                 EventTimeoutMs);
        // The header names the meeting as the conference server calls it.
        QTRY_COMPARE_WITH_TIMEOUT(text(inCallsWindow(QStringLiteral("callStatusText"))), QString::fromLatin1(Subject),
                                  EventTimeoutMs);
        screenshot(callsWindow(), "in-meeting-" + tag);
        // Alone in it, the user is offered the meeting's link: Share link copies it and says so in the window.
        auto conference = callsWindow()->property("conference").value<QObject *>();
        QVERIFY(conference);
        const QString link = conference->property("core").value<QObject *>()->property("uri").toString();
        QVERIFY(!link.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("shareLinkButton")), EventTimeoutMs);
        // Otherwise the second row could pass on a link the first one had copied.
        QGuiApplication::clipboard()->clear();
        clickIn(&callsWindow, QStringLiteral("shareLinkButton"));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), link, EventTimeoutMs);
        // Gives an empty list while the window has no popup layout, so the wait below simply goes
        // on.
        const auto toasts = [window = callsWindow()]() {
            auto layout = window->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
            return layout ? layout->property("popupList").toList() : QVariantList();
        };
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QCOMPARE(toasts().first().value<QObject *>()->property("description").toString(),
                 QStringLiteral("The meeting link has been copied to the clipboard"));
        // Hanging up is part of the case: the calls window has to hide by itself once the meeting
        // is over.
        endAllCalls();
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);
    }

    // A meeting without an address cannot be joined: Join tells so in the calls window and calls nobody, and the
    // room's own Cancel then leaves.
    void joiningAMeetingWithoutAddressTellsTheUser() {
        auto shown = Utils::getOrCreateCallsWindow();
        QVERIFY(shown);
        Utils::smartShowWindow(shown);
        QTRY_VERIFY_WITH_TIMEOUT(shown->isExposed(), EventTimeoutMs);
        auto unsaved = new ConferenceInfoGui();
        unsaved->getCore()->setSubject(QStringLiteral("Not booked yet"));
        QVERIFY(QMetaObject::invokeMethod(shown, "setupConference",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject *>(unsaved))));
        auto room = waitingRoom();
        QVERIFY(room);
        QCOMPARE(text(inCallsWindow(QStringLiteral("subjectText"))), QStringLiteral("Not booked yet"));
        clickIn(&callsWindow, QStringLiteral("joinButton"));
        auto toasts = [shown]() {
            auto layout = shown->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
            return layout ? layout->property("popupList").toList() : QVariantList();
        };
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        const auto toast = toasts().first().value<QObject *>();
        QCOMPARE(toast->property("description").toString(), QStringLiteral("Meeting could start due to URI error."));
        QVERIFY(!toast->property("isSuccess").toBool());
        // After Join the room shows this button, not the cancelJoiningButton of a room still
        // waiting, even though nothing was called.
        QVERIFY(inCallsWindow(QStringLiteral("cancelAfterJoinButton")));
        screenshot(shown, "no-address");
        QVERIFY(calls().empty());
        clickIn(&callsWindow, QStringLiteral("cancelAfterJoinButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);
        QVERIFY(calls().empty());
    }

    // The call-back button of the meeting's row opens its waiting room rather than calling; Cancel there leaves
    // it without calling anybody.
    void callBackButtonOpensTheWaitingRoomAndCancelLeavesIt() {
        openTopEntryOfHistory();
        auto list = find(QStringLiteral("historyListView"));
        QQuickItem *row = nullptr;
        // The row stays null when the list has not made it; row 0 is the selected one.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
        QVERIFY(row);
        // Looked up inside the row and clicked by position, since clickIn would take the first
        // visible item of that name in the whole window.
        auto callBack = row->findChild<QQuickItem *>(QStringLiteral("callBackButton"));
        QVERIFY(callBack && callBack->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          callBack->mapToScene(QPointF(callBack->width() / 2, callBack->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isExposed(), EventTimeoutMs);
        QVERIFY(waitingRoom());
        QCOMPARE(text(inCallsWindow(QStringLiteral("subjectText"))), QString::fromLatin1(Subject));
        QVERIFY(calls().empty());
        screenshot(callsWindow(), "before-cancel");
        clickIn(&callsWindow, QStringLiteral("cancelJoiningButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);
        QVERIFY(calls().empty());
    }
};

int main(int argc, char *argv[]) {
    windowsuite::Peers peers;
    // alice is the user of the program, bob the one Organizer registers.
    peers.users = {{"alice", AlicePassword}, {"bob", BobPassword}};
    peers.startOthers = []() { gFocus = std::make_unique<FocusPeer>(*gKamailio, true); };
    peers.stopOthers = []() { gFocus.reset(); };
    peers.beforeCore = writeAccount;
    return windowsuite::runWithKamailio<MeetingJoinTest>(argc, argv, gKamailio, gSipPort, peers);
}

#include "tst_meetingjoin.moc"
