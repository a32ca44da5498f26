/*
 * Tests the call history as the user interface sees it, inside a running program with a real
 * engine. Rows get there in two ways: written straight into the engine's database with seed() and
 * read by a reload, or made by real calls over the loopback address. The tests then look at them
 * through a CallHistoryProxy in the test's thread, while whatever touches the program's engine
 * goes through inSdkThread(). Loads and deletions finish later than the call that asks for them,
 * hence the many waits. Call logs are cleared before each test, but accounts, the default account
 * and meetings the engine has learnt carry over.
 */
#include "App.hpp"
#include "CallLogSeed.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "SpyWaits.hpp"
#include "cores/callhistory/CallHistoryCore.hpp"
#include "cores/callhistory/CallHistoryGui.hpp"
#include "cores/callhistory/CallHistoryList.hpp"
#include "cores/callhistory/CallHistoryProxy.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "models/core/CoreModel.hpp"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/call_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

using ParlovoxEnums::CallStatus;

namespace {
constexpr int EventTimeoutMs = 20000;
// Chosen once, before main() runs, so the engine's configuration and the SIPp callers agree on the
// port.
const int ProgramPort = testpeers::freePort();
const std::string Own = "alice";
const std::string OwnHost = "history.test";
const std::string Other = "carol";
const std::string OtherHost = "other.test";

std::shared_ptr<parlovox::Core> programCore() {
    return CoreModel::getInstance()->getCore();
}

// The same file the engine uses: what seed() inserts here is what the next reload finds, and what
// countFor() counts is what the engine has stored.
std::string database() {
    return Paths::getDatabaseFilePath().toStdString();
}

// Gives null when no account has that identity. The callers use the result without a check, so
// they depend on initTestCase() having added both accounts.
std::shared_ptr<parlovox::Account> accountOf(const std::string &user, const std::string &host) {
    const auto identity = parlovox::Factory::get()->createAddress("sip:" + user + "@" + host);
    for (const auto &account : programCore()->getAccountList())
        if (account->getParams()->getIdentityAddress()->weakEqual(identity))
            return account;
    return nullptr;
}

// A log on the Own account with the given correspondent. The history is sorted by startTime,
// largest first, so 3000 is shown above 2000. Tests set further fields, such as displayName,
// conference or duration, on the returned value.
calllogseed::Log logWith(const std::string &user, std::int64_t startTime, const std::string &host = "peers.test") {
    return {user, host, Own, OwnHost, true, 0, startTime, 0};
}

// A phone that declines whatever reaches it, on its own engine and UDP port.
class DecliningPhone : public parlovox::CoreListener {
public:
    // The engine takes its port from the file, so the file must be complete before createCore().
    // The stream is a temporary that is flushed and closed at the end of its statement.
    DecliningPhone() : mPort(testpeers::freePort()) {
        const std::string path = mFolder.filePath(QStringLiteral("parlovoxrc")).toStdString();
        std::ofstream(path) << "[sip]\nsip_udp_port=" << mPort
                            << "\nsip_tcp_port=-1\nsip_tls_port=-1\nbind_address=127.0.0.1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n";
        core = parlovox::Factory::get()->createCore(path, "", nullptr);
        core->start();
        mTimer.setInterval(5);
        // The phone's engine moves only when this timer fires, which takes a running event loop in
        // the test's thread. Waits for the phone must therefore process events, as QTest::qWaitFor
        // and the QTRY macros do; a blocking wait would leave the call unanswered.
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { core->iterate(); });
        mTimer.start();
    }
    ~DecliningPhone() override {
        // The timer stops first, so that no further iterate() reaches an engine that has been
        // stopped.
        mTimer.stop();
        core->stop();
    }
    std::string uri() const { return "sip:dave@127.0.0.1:" + std::to_string(mPort); }

    // Open to the tests because they register the phone as its own listener. That takes a shared
    // pointer to the phone, which exists only after construction; until then incoming calls are
    // not declined.
    std::shared_ptr<parlovox::Core> core;

private:
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &call,
                            parlovox::Call::State state, const std::string &) override {
        // Other states are ignored, so the phone declines once, when the call arrives, and the
        // caller's history records it as Declined.
        if (state == parlovox::Call::State::IncomingReceived)
            call->decline(parlovox::Reason::Declined);
    }

    QTemporaryDir mFolder;
    int mPort;
    QTimer mTimer;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and the restart test counts on
// being the last. The static functions above the slots are helpers and are not run as tests.
class CallHistoryTest : public QObject {
    Q_OBJECT

    // The rows as the proxy shows them: remote user names, top first.
    static QStringList users(const CallHistoryProxy &proxy) {
        QStringList names;
        for (int row = 0; row < proxy.rowCount(); ++row) {
            // The handle from getAt() belongs to the caller, and the unique_ptr deletes it at the
            // end of each round.
            std::unique_ptr<CallHistoryGui> gui(qvariant_cast<CallHistoryGui *>(proxy.getAt(row)));
            const QString address = gui->getCore()->getRemoteAddress();
            names << address.mid(4, address.indexOf(QLatin1Char('@')) - 4);
        }
        return names;
    }

    // A reload asked while another load runs follows it: its own reset is the first after the reset is announced.
    static bool reload(CallHistoryProxy &proxy) {
        // Records announcements as A and resets as R. If an earlier load ends first, the record
        // may grow from "R" to "RA" to "RAR"; the first R is passed over, and the wait ends with
        // the R after the A. The context object is destroyed before the string, which cuts the
        // connections, so no later signal writes to a string that is gone.
        QString order;
        QObject context;
        QObject::connect(&proxy, &CallHistoryProxy::listAboutToBeReset, &context, [&order]() { order += 'A'; });
        QObject::connect(&proxy, &QAbstractItemModel::modelReset, &context, [&order]() { order += 'R'; });
        proxy.reload();
        return QTest::qWaitFor(
            [&order]() { return order.contains('A') && order.indexOf('R', order.indexOf('A')) >= 0; }, EventTimeoutMs);
    }

    // A failed QVERIFY returns from this helper only. The test is marked as failed, but its body
    // goes on after the call.
    static void seed(const std::vector<calllogseed::Log> &logs) { QVERIFY(calllogseed::insert(database(), logs)); }

    // A history long enough to be loaded in several steps.
    static std::vector<calllogseed::Log> longHistory() {
        std::vector<calllogseed::Log> logs;
        // Start times run from 1000 to 2999, so a log added with a later time, such as 5000 or
        // 100'000, comes out on top.
        for (int i = 0; i < 2000; ++i)
            logs.push_back(logWith("caller" + std::to_string(i), 1000 + i));
        return logs;
    }

private slots:
    void initTestCase() {
        inSdkThread([]() {
            auto core = programCore();
            // Neither account registers, so their made-up hosts are not contacted. Own becomes the
            // default account, whose calls the history shows; Other is there to prove that its
            // calls stay apart.
            for (const auto &[user, host] : {std::pair{Own, OwnHost}, std::pair{Other, OtherHost}}) {
                auto params = core->createAccountParams();
                params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:" + user + "@" + host));
                params->enableRegister(false);
                core->addAccount(core->createAccount(params));
            }
            core->setDefaultAccount(accountOf(Own, OwnHost));
        });
    }

    // Qt Test calls this before each test and before each data row, so a test sees only the logs
    // that it adds itself.
    void init() {
        inSdkThread([]() {
            accountOf(Own, OwnHost)->clearCallLogs();
            accountOf(Other, OtherHost)->clearCallLogs();
        });
    }

    void showsNewestFirstAndKeepsTheOrderAcrossFilters() {
        seed({logWith("first", 1000), logWith("second", 2000), logWith("third", 3000)});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        QCOMPARE(users(proxy), (QStringList{"third", "second", "first"}));
        auto list = App::getInstance()->getCallHistoryList();
        QCOMPARE(list->entryAt(0)->getRemoteAddress(), QStringLiteral("sip:third@peers.test"));

        proxy.setFilterText(QStringLiteral("SECOND"));
        QCOMPARE(users(proxy), QStringList{"second"});
        proxy.setFilterText(QString());
        QCOMPARE(users(proxy), (QStringList{"third", "second", "first"}));
    }

    // A view keeps its rows through a search: the page's rows change in place, and only the rows past a shorter
    // page leave or come back, never a new layout, which a view meets by making every row again.
    void aSearchChangesThePageRowsInPlace() {
        std::vector<calllogseed::Log> logs;
        // Every third log, from 0 to 27, is called "third", which makes ten of them among thirty.
        // With the newest first and a page of eight, the unfiltered page runs from 29 down to 22.
        for (int i = 0; i < 30; ++i)
            logs.push_back(logWith((i % 3 ? "plain" : "third") + std::to_string(i), 1000 + i));
        seed(logs);
        CallHistoryProxy proxy;
        proxy.setInitialDisplayItems(8);
        QVERIFY(reload(proxy));
        QCOMPARE(users(proxy),
                 (QStringList{"plain29", "plain28", "third27", "plain26", "plain25", "third24", "plain23", "plain22"}));
        // The spies start after the reload, so its reset is not counted and only the searches are
        // measured.
        QSignalSpy layouts(&proxy, &QAbstractItemModel::layoutChanged);
        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);

        // A page as long as before, then a shorter one, then the whole page again.
        proxy.setFilterText(QStringLiteral("third"));
        // Ten rows match but the page holds eight, so third3 and third0 stay out of sight.
        QCOMPARE(users(proxy),
                 (QStringList{"third27", "third24", "third21", "third18", "third15", "third12", "third9", "third6"}));
        proxy.setFilterText(QStringLiteral("third1"));
        // Only 12, 15 and 18 both begin with a 1 and divide by three; log 1 itself is called
        // "plain1". The page shrinks from eight rows to three.
        QCOMPARE(users(proxy), (QStringList{"third18", "third15", "third12"}));
        proxy.setFilterText(QString());
        QCOMPARE(users(proxy),
                 (QStringList{"plain29", "plain28", "third27", "plain26", "plain25", "third24", "plain23", "plain22"}));
        QCOMPARE(layouts.count(), 0);
        QCOMPARE(resets.count(), 0);
        // Three filter changes each put other entries into rows that stay, so at least three
        // change signals are expected. How they are split into ranges is left open.
        QVERIFY(changed.count() >= 3);
    }

    void filtersLiterallyIgnoringCase_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // The order is that of the start times seeded by the test, from team at 500 down to anna
        // at 100.
        const QStringList all{"team", "plus", "axb", "a.b", "anna"};
        QTest::newRow("empty") << QString() << all;
        // A single star counts as no filter at all, whereas two stars are searched for as text,
        // which no entry here contains.
        QTest::newRow("star") << QStringLiteral("*") << all;
        QTest::newRow("two stars are text") << QStringLiteral("**") << QStringList{};
        // Read as a pattern, "a.b" would also find "axb"; the single expected row shows that it is
        // taken literally.
        QTest::newRow("full stop is literal") << QStringLiteral("a.b") << QStringList{"a.b"};
        QTest::newRow("capitals") << QStringLiteral("A.B") << QStringList{"a.b"};
        QTest::newRow("plus is literal") << QStringLiteral("+33") << QStringList{"plus"};
        QTest::newRow("bracket is literal") << QStringLiteral("[") << QStringList{"team"};
        QTest::newRow("name in mixed case") << QStringLiteral("aNNa b") << QStringList{"anna"};
        // This log has no display name of its own, so the match must come from the address,
        // whatever the case of the host.
        QTest::newRow("address only") << QStringLiteral("axb@PEERS") << QStringList{"axb"};
    }

    void filtersLiterallyIgnoringCase() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        auto anna = logWith("anna", 100);
        anna.displayName = "Anna Bell";
        auto team = logWith("team", 500);
        team.displayName = "Team [ops]";
        auto plus = logWith("plus", 400);
        plus.displayName = "+33 1 23";
        seed({anna, logWith("a.b", 200), logWith("axb", 300), plus, team});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        // A load asked for before the seeding may still be the one that just ended.
        QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 5, EventTimeoutMs);
        proxy.setFilterText(filter);
        QCOMPARE(users(proxy), expected);
    }

    // Deleting one correspondent's history leaves look-alike addresses alone, and an empty text deletes nothing.
    void removeEntriesWithFilterRemovesExactlyThatAddress() {
        // Host names ignore case and user names do not: the first two logs are one correspondent,
        // while "Bob" is another. "bobby" and "xbob" would be caught by a search for part of the
        // text.
        seed({logWith("bob", 100), logWith("bob", 200, "PEERS.test"), logWith("bobby", 300), logWith("Bob", 400),
              logWith("xbob", 500)});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        QCOMPARE(proxy.rowCount(), 5);

        proxy.removeEntriesWithFilter(QString());
        QVERIFY(reload(proxy));
        QCOMPARE(proxy.rowCount(), 5);

        proxy.removeEntriesWithFilter(QStringLiteral("sip:bob@peers.test"));
        QTRY_COMPARE_WITH_TIMEOUT(users(proxy), (QStringList{"xbob", "Bob", "bobby"}), EventTimeoutMs);
        // The shown rows are already right here. Reading them again from the store proves that the
        // two calls were deleted there and do not come back.
        QVERIFY(reload(proxy));
        QCOMPARE(users(proxy), (QStringList{"xbob", "Bob", "bobby"}));
        QCOMPARE(calllogseed::countFor(database(), Own, OwnHost), 3);
    }

    // The detail pane's list: the calls with one correspondent, never with a look-alike.
    void addressFilterShowsOneCorrespondent() {
        seed({logWith("bob", 100), logWith("bob", 200, "PEERS.test"), logWith("bobby", 300), logWith("Bob", 400)});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        proxy.setFilterType(CallHistoryProxy::AddressFilter);
        proxy.setFilterText(QStringLiteral("sip:bob@peers.test"));
        QCOMPARE(users(proxy), (QStringList{"bob", "bob"}));
        // Both the filter type and its text have to outlast a reload, which replaces the rows
        // beneath the proxy.
        QVERIFY(reload(proxy));
        QCOMPARE(users(proxy), (QStringList{"bob", "bob"}));
    }

    void deleteAllEmptiesTheStoreForGood() {
        seed({logWith("one", 100), logWith("two", 200)});
        // This call belongs to the Other account. It must not be shown now, and it must still be
        // stored after the deletion.
        seed({{"else", "peers.test", Other, OtherHost, true, 0, 300, 0}});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        QCOMPARE(proxy.rowCount(), 2);
        proxy.removeAllEntries();
        // The view is empty at once, without a wait, while the database follows in its own time
        // and is polled below.
        QCOMPARE(proxy.rowCount(), 0);
        // What the next start of the engine reads: nothing for this account, the other account untouched.
        QTRY_COMPARE_WITH_TIMEOUT(calllogseed::countFor(database(), Own, OwnHost), 0, EventTimeoutMs);
        QCOMPARE(calllogseed::countFor(database(), Other, OtherHost), 1);
        QVERIFY(reload(proxy));
        QCOMPARE(proxy.rowCount(), 0);
    }

    void changeOfDefaultAccountShowsItsHistory() {
        seed({logWith("mine", 100)});
        seed({{"theirs", "peers.test", Other, OtherHost, true, 0, 200, 0}});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        QCOMPARE(users(proxy), QStringList{"mine"});
        QSignalSpy aboutToReset(&proxy, &CallHistoryProxy::listAboutToBeReset);
        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        // Changing the default account is all that is done here: the list has to notice it and
        // load by itself, with exactly one announcement before the reset.
        inSdkThread([]() { programCore()->setDefaultAccount(accountOf(Other, OtherHost)); });
        QVERIFY(waitForCount(reset, 1, EventTimeoutMs));
        QCOMPARE(aboutToReset.count(), 1);
        QCOMPARE(users(proxy), QStringList{"theirs"});
        // Later tests expect Own to be the default account. Waiting for its rows also lets the
        // load finish before the proxy goes away.
        inSdkThread([]() { programCore()->setDefaultAccount(accountOf(Own, OwnHost)); });
        QTRY_COMPARE_WITH_TIMEOUT(users(proxy), QStringList{"mine"}, EventTimeoutMs);
    }

    // A call placed now reaches the top of the history when it ends, with nobody asking for a reload.
    // A call into a meeting that the user was invited to is shown as that meeting, under its subject; a conference
    // whose meeting the engine does not know, and a plain call, have no meeting.
    void meetingCallIsShownAsItsMeeting() {
        const std::string conference = "sip:weekly-review@conf.test";
        testpeers::Sipp::Options invitation;
        invitation.scenario = "direct-invitation.xml";
        invitation.target = "127.0.0.1:" + std::to_string(ProgramPort);
        invitation.service = Own;
        invitation.keys = {{"domain", OwnHost}, {"subject", "Weekly review"}, {"conference", conference}};
        invitation.timeout = std::chrono::seconds(20);
        const auto invited = testpeers::Sipp::run(invitation);
        QVERIFY2(invited.success, invited.describe().c_str());
        // The end of the SIPp run says that the exchange went well, not that the engine has stored
        // the meeting. The rows are seeded only once the engine can find it.
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([conference]() {
                                     return bool(programCore()->findConferenceInformationFromUri(
                                         parlovox::Factory::get()->createAddress(conference)));
                                 }),
                                 EventTimeoutMs);

        auto meetingCall = logWith("weekly-review", 3000, "conf.test");
        meetingCall.conference = true;
        meetingCall.duration = 95;
        auto groupCall = logWith("group", 2000, "conf.test");
        groupCall.conference = true;
        // Start times 3000, 2000 and 1000 put the meeting in row 0, the unknown conference in row
        // 1 and the plain call in row 2.
        seed({logWith("bob", 1000), groupCall, meetingCall});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 3, EventTimeoutMs);

        std::unique_ptr<CallHistoryGui> meetingRow(qvariant_cast<CallHistoryGui *>(proxy.getAt(0)));
        auto entry = meetingRow->getCore();
        QVERIFY(entry->getIsConference());
        QCOMPARE(entry->getRemoteAddress(), QString::fromStdString(conference));
        QCOMPARE(entry->getDisplayName(), QStringLiteral("Weekly review"));
        QCOMPARE(entry->getDuration(), 95);
        // Each call hands out a new handle that the caller must delete, yet both handles share one
        // core object. Two unique_ptrs are right here because the pointers differ.
        std::unique_ptr<ConferenceInfoGui> first(entry->getConferenceInfoGui());
        std::unique_ptr<ConferenceInfoGui> second(entry->getConferenceInfoGui());
        QVERIFY(first && second && first != second);
        QCOMPARE(first->getCore(), second->getCore());
        QCOMPARE(first->thread(), App::getInstance()->thread());
        auto meeting = first->getCore();
        QCOMPARE(meeting->thread(), App::getInstance()->thread());
        QCOMPARE(meeting->getSubject(), QStringLiteral("Weekly review"));
        QCOMPARE(meeting->getUri(), QString::fromStdString(conference));
        // The sender's port changes from run to run, so only the part before it is compared.
        QVERIFY2(meeting->getOrganizerAddress().startsWith(QStringLiteral("sip:organizer@127.0.0.1:")),
                 qPrintable(meeting->getOrganizerAddress()));
        // The start is held in UTC and the duration in minutes: 60 minutes from 10:00 end at 11:00
        // UTC, which getEndDateTime() gives in local time.
        const QDateTime start(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC);
        QCOMPARE(meeting->getDateTimeUtc(), start);
        QCOMPARE(meeting->getDuration(), 60);
        QCOMPARE(meeting->getEndDateTime(), start.addSecs(3600).toLocalTime());
        QVERIFY(meeting->isScheduled());
        QCOMPARE(meeting->getConferenceInfoState(), ParlovoxEnums::ConferenceInfoState::New);
        // A handle that native code makes in the SDK thread is the GUI thread's when it is handed over.
        auto record = entry->getConferenceInfo();
        // The constructor runs in the SDK thread, while the unique_ptr deletes the handle in this
        // one. A QObject must be deleted in the thread it belongs to, so its thread is checked
        // here as well.
        std::unique_ptr<ConferenceInfoGui> madeInSdkThread(
            inSdkThread([record]() { return new ConferenceInfoGui(record); }));
        QCOMPARE(madeInSdkThread->thread(), App::getInstance()->thread());
        QCOMPARE(madeInSdkThread->getCore(), meeting);

        std::unique_ptr<CallHistoryGui> groupRow(qvariant_cast<CallHistoryGui *>(proxy.getAt(1)));
        QVERIFY(groupRow->getCore()->getIsConference());
        // The call is marked as a conference, but the engine knows no meeting at its address, so
        // the handle is null. Users of a row must not take getIsConference() as a promise of a
        // meeting.
        QVERIFY(!groupRow->getCore()->getConferenceInfoGui());
        QCOMPARE(groupRow->getCore()->getRemoteAddress(), QStringLiteral("sip:group@conf.test"));
        std::unique_ptr<CallHistoryGui> plainRow(qvariant_cast<CallHistoryGui *>(proxy.getAt(2)));
        QVERIFY(!plainRow->getCore()->getIsConference());
        QVERIFY(!plainRow->getCore()->getConferenceInfoGui());
    }

    void finishedCallAppearsWithoutReload() {
        seed({logWith("earlier", 100)});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        auto peer = std::make_shared<DecliningPhone>();
        peer->core->addListener(peer);
        // Set up after the reload, so that a count of zero at the end means that the new call was
        // added to the rows and not brought in by a fresh load.
        QSignalSpy aboutToReset(&proxy, &CallHistoryProxy::listAboutToBeReset);
        inSdkThread([&peer]() {
            auto core = programCore();
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(peer->uri()),
                                                 core->createCallParams(nullptr)) != nullptr;
        });
        // Looks at address and status together, so that a top row without its final status does
        // not end the wait. An empty list is simply not there yet, and getAt() is not asked for a
        // row that does not exist.
        const auto topIs = [&proxy](const QString &address, CallStatus status) {
            if (proxy.rowCount() == 0)
                return false;
            std::unique_ptr<CallHistoryGui> gui(qvariant_cast<CallHistoryGui *>(proxy.getAt(0)));
            return gui->getCore()->getRemoteAddress() == address && gui->getCore()->getStatus() == status;
        };
        QVERIFY(QTest::qWaitFor([&]() { return topIs(QString::fromStdString(peer->uri()), CallStatus::Declined); },
                                EventTimeoutMs));
        std::unique_ptr<CallHistoryGui> top(qvariant_cast<CallHistoryGui *>(proxy.getAt(0)));
        QVERIFY(top->getCore()->getIsOutgoing());
        QCOMPARE(top->getCore()->getDuration(), 0);
        QCOMPARE(users(proxy).last(), QStringLiteral("earlier"));
        QCOMPARE(aboutToReset.count(), 0);
        peer->core->removeListener(peer);
    }

    // A call that ends while a search is shown joins the rows the search finds, and only if the search finds it.
    void aFinishedCallJoinsTheSearchShown() {
        seed({logWith("davey", 100), logWith("earlier", 200)});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 2, EventTimeoutMs);
        // The phone's user is "dave", so its call matches this search just as "davey" does, and
        // "earlier" stays hidden.
        proxy.setFilterText(QStringLiteral("DAVE"));
        QCOMPARE(users(proxy), QStringList{"davey"});
        auto peer = std::make_shared<DecliningPhone>();
        peer->core->addListener(peer);
        inSdkThread([&peer]() {
            auto core = programCore();
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(peer->uri()),
                                                 core->createCallParams(nullptr)) != nullptr;
        });
        // The new call is far later than the seeded start times of 100 and 200, so it goes above
        // "davey" and not to the end of the found rows.
        QTRY_COMPARE_WITH_TIMEOUT(users(proxy), (QStringList{"dave", "davey"}), EventTimeoutMs);
        proxy.setFilterText(QStringLiteral("earl"));
        QCOMPARE(users(proxy), QStringList{"earlier"});
        peer->core->removeListener(peer);
    }

    // While a call rings its outcome is not known: the history lists it only once the caller gave up, as missed.
    void ringingCallIsListedOnlyWhenItEnds() {
        seed({logWith("earlier", 100)});
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        testpeers::Sipp::Options options;
        options.scenario = "direct-cancelled-later.xml";
        options.target = "127.0.0.1:" + std::to_string(ProgramPort);
        options.service = Own;
        options.keys = {{"domain", OwnHost}};
        options.timeout = std::chrono::seconds(20);
        // The caller runs beside the test from here on; wait() further down collects its result.
        // In between, the call can be looked at while it rings.
        testpeers::Sipp caller(options);
        // Waits until the engine itself reports one ringing call. Without this, the reload below
        // could run before the call arrived and would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([]() {
                                     const auto calls = programCore()->getCalls();
                                     return calls.size() == 1 &&
                                            calls.front()->getState() == parlovox::Call::State::IncomingReceived;
                                 }),
                                 EventTimeoutMs);
        // A fresh read of the store while the phone rings must not bring the unfinished call in
        // either.
        QVERIFY(reload(proxy));
        QCOMPARE(users(proxy), QStringList{QStringLiteral("earlier")});

        const auto result = caller.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QTRY_COMPARE_WITH_TIMEOUT(users(proxy), (QStringList{QStringLiteral("caller"), QStringLiteral("earlier")}),
                                  EventTimeoutMs);
        std::unique_ptr<CallHistoryGui> top(qvariant_cast<CallHistoryGui *>(proxy.getAt(0)));
        QCOMPARE(top->getCore()->getStatus(), CallStatus::Missed);
        QVERIFY(!top->getCore()->getIsOutgoing());
    }

    // However many reloads are asked for while one runs, a single one more follows it, and it sees what changed.
    void requestsDuringALoadGiveOneMoreLoad() {
        seed(longHistory());
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        auto list = App::getInstance()->getCallHistoryList();
        // Watches the list, not the proxy, so each finished load counts as one reset.
        QSignalSpy reset(list.get(), &QAbstractItemModel::modelReset);
        // Starts the load that is meant to be running. The new log is stored after this request,
        // and the four requests that follow must become a single second load: two resets in all,
        // and 2000 + 1 rows.
        emit list->lUpdate(false);
        seed({logWith("latest", 100'000)});
        for (int request = 0; request < 4; ++request)
            emit list->lUpdate(false);
        QVERIFY(waitForCount(reset, 2, EventTimeoutMs));
        // Whatever load was still asked of the engine has run by now and its rows are delivered.
        inSdkThread([]() {});
        QCoreApplication::sendPostedEvents(list.get());
        QCOMPARE(reset.count(), 2);
        QCOMPARE(proxy.rowCount(), 2001);
        QCOMPARE(users(proxy).first(), QStringLiteral("latest"));
    }

    // A long history is loaded in steps: the engine's thread does other work in between, calls included.
    void aLongLoadLetsTheEngineThreadWorkMeanwhile() {
        seed(longHistory());
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        auto list = App::getInstance()->getCallHistoryList();
        // Notes in which order two things reach this thread: the rows of the load, and a message
        // sent by way of the engine's thread after the load was asked for. A load done in one go
        // would deliver "rows" first and leave "other work" last, and the wait would run out.
        QStringList order;
        // Declared after the list of notes and so destroyed before it: calls still queued for it
        // are dropped and cannot write to a list that is gone.
        QObject receiver;
        connect(list.get(), &QAbstractItemModel::modelReset, &receiver, [&order]() { order << "rows"; });
        emit list->lUpdate(false);
        QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), [&receiver, &order]() {
            QMetaObject::invokeMethod(&receiver, [&order]() { order << "other work"; });
        });
        // The rows of this load come after the other work, whatever load the proxy still had running.
        QTRY_VERIFY_WITH_TIMEOUT(order.contains("other work") && order.last() == "rows", EventTimeoutMs);
        QCOMPARE(proxy.rowCount(), 2000);
    }

    // The engine may forget a correspondent's calls between two steps of a load that has already read them: the rows
    // of that load are not the last word.
    void historyDeletedDuringALoadStaysDeleted() {
        auto logs = longHistory();
        // With start time 5000 this is the newest of 2001 logs.
        logs.push_back(logWith("gone", 5000));
        seed(logs);
        CallHistoryProxy proxy;
        QVERIFY(reload(proxy));
        auto list = App::getInstance()->getCallHistoryList();
        QSignalSpy reset(list.get(), &QAbstractItemModel::modelReset);
        emit list->lUpdate(false);
        // Asked for right behind the load, so that the deletion meets it under way.
        list->removeEntriesWithFilter(QStringLiteral("sip:gone@peers.test"));
        QVERIFY(waitForCount(reset, 1, EventTimeoutMs));
        // The first reset may still carry the deleted call. The row count has to settle at 2001 -
        // 1 = 2000, which takes a correction after it.
        QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 2000, EventTimeoutMs);
        QVERIFY(!users(proxy).contains(QStringLiteral("gone")));
    }

    // Last: a restart, as a remote configuration applied makes, replaces the engine; the history shows its calls
    // again without being asked.
    void theHistoryIsShownAgainAfterARestart() {
        seed({logWith("before", 100), logWith("kept", 200)});
        {
            // Lives only in this block, so this proxy is gone before the restart and the later one
            // has to find the rows by itself.
            CallHistoryProxy proxy;
            QVERIFY(reload(proxy));
            QCOMPARE(users(proxy), (QStringList{"kept", "before"}));
        }
        auto app = App::getInstance();
        QSignalSpy started(app, &App::coreStartedChanged);
        app->restart();
        // The engine still counts as started just after restart() is called, so that state alone
        // proves nothing. Two changes, down and up again, together with a started engine show that
        // the restart is over.
        QVERIFY(QTest::qWaitFor([&]() { return started.count() >= 2 && app->isCoreStarted(); }, EventTimeoutMs));
        CallHistoryProxy proxy;
        // No reload() is called on this proxy; the rows have to come from what the program does by
        // itself after the restart.
        QTRY_COMPARE_WITH_TIMEOUT(users(proxy), (QStringList{"kept", "before"}), EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The configuration has to be written before the engine is created, so that it listens on the
    // port which the SIPp callers aim at.
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    return inprocess::run<CallHistoryTest>(argc, argv, options);
}

#include "tst_callhistory.moc"
