/*
 * Tests an account's core, the account list and its proxy inside the running program, with a real
 * engine and with sipp scenarios or a Kamailio server at the far end. A typical test adds an
 * account in the SDK thread, waits until the list has loaded its core, acts on that core and waits
 * for the result, since requests and reports cross between the SDK thread and the GUI thread. The
 * engine and the list are shared by the tests, so cleanup empties them after each one. The
 * engine's SIP port is chosen in main, and direct peers send to it.
 */
#include "App.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/account/AccountProxy.hpp"
#include "models/account/AccountModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/EventCountNotifier.hpp"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

using ParlovoxEnums::Presence;
using ParlovoxEnums::RegistrationState;

namespace {
// Upper bound for the waits that run the event loop. They end as soon as their condition holds, so
// a generous limit costs time only when a test fails.
constexpr int EventTimeoutMs = 20000;
// The tests also spell this domain out in their identities, and the Kamailio test looks its
// account up under it, so a change has to be made in all these places.
constexpr auto Domain = "quilbex7.test";
// The engine's own UDP port, where the direct peers send their requests.
std::uint16_t gSipPort = 0;

// To be called in the SDK thread: each use below sits inside an inSdkThread lambda.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

// An account of the engine, made in the SDK thread; adjust sees its parameters before it is added.
std::shared_ptr<parlovox::Account> addAccount(const std::string &identity, const std::string &server,
                                              const std::function<void(parlovox::AccountParams &)> &adjust = {}) {
    // Capturing by reference works because inSdkThread hands back the lambda's result and so
    // returns only after it has run.
    return inSdkThread([&]() {
        auto params = engine()->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity));
        params->setServerAddress(parlovox::Factory::get()->createAddress(server));
        if (adjust)
            adjust(*params);
        auto account = engine()->createAccount(params);
        // The engine answers 0 when it has taken the account. A refusal becomes null, which the
        // tests catch with QVERIFY before they go on.
        return engine()->addAccount(account) == 0 ? account : nullptr;
    });
}

std::string sippServer(const testpeers::Sipp &sipp) {
    return "sip:127.0.0.1:" + std::to_string(sipp.localPort());
}

testpeers::Sipp::Options scenario(const std::string &file) {
    testpeers::Sipp::Options options;
    options.scenario = file;
    options.timeout = std::chrono::seconds(30);
    return options;
}

// Answers every REGISTER until stopped: a change of identity registers under a new Call-ID.
testpeers::Sipp::Options registrarOptions() {
    auto options = scenario("registrar-each.xml");
    // A ceiling, not an expected number: it is far above what one test sends, so the scenario does
    // not run out of calls while a test still needs its registrar.
    options.calls = 1000;
    return options;
}

// What the registrar saw, once it is stopped.
testpeers::Sipp::Result stopped(testpeers::Sipp &registrar) {
    // The stop has to come first. The scenario allows 1000 calls, so wait alone would go on
    // expecting more of them after the test has made its few.
    registrar.stop();
    return registrar.wait();
}

// A peer that sends its requests straight to the engine, for the account user@quilbex7.test.
testpeers::Sipp::Options directPeer(const std::string &file, const std::string &user, unsigned calls = 1) {
    auto options = scenario(file);
    options.target = "127.0.0.1:" + std::to_string(gSipPort);
    options.service = user;
    options.calls = calls;
    options.keys = {{"domain", Domain}};
    // Each peer gets a free media port of its own, and "-l 1" allows one call at a time: with
    // calls set to 3, the second message starts only when the first exchange is over.
    options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort()), "-l", "1"};
    return options;
}

// Every registration report a core relays, with its message.
struct StateRecorder {
    // The state is read from the core while its report is being delivered, and the message is
    // taken from the signal, so each entry pairs what belonged together at that moment. Only
    // reports made after construction are recorded, which lets a test choose where its counting
    // starts.
    explicit StateRecorder(AccountCore *core) {
        QObject::connect(core, &AccountCore::registrationStateChanged, &context, [this, core](const QString &message) {
            states.push_back({core->getRegistrationState(), message});
        });
    }
    int count(RegistrationState state) const {
        return static_cast<int>(
            std::count_if(states.begin(), states.end(), [state](const auto &entry) { return entry.first == state; }));
    }
    // Declared before context and so destroyed after it: the connection has ended before the
    // vector it fills goes away.
    std::vector<std::pair<RegistrationState, QString>> states;
    // Ends the connection with the recorder.
    QObject context;
};

// The Expires header of every REGISTER in a sipp message trace, in order.
QList<int> registerExpiries(const std::string &trace) {
    QList<int> expiries;
    const QString text = QString::fromStdString(trace);
    // With MultilineOption "^" matches at each line start, and the lazy middle part runs across
    // line breaks to the nearest Expires line below a REGISTER request line. This counts on each
    // REGISTER carrying that header. A registration for an hour followed by its removal gives
    // {3600, 0}.
    QRegularExpression request(QStringLiteral("^REGISTER sip:[\\s\\S]*?^Expires: *(\\d+)"),
                               QRegularExpression::MultilineOption);
    for (auto it = request.globalMatch(text); it.hasNext();)
        expiries.append(it.next().captured(1).toInt());
    return expiries;
}
} // namespace

// QtTest runs the private slots in the order of their declaration and calls cleanup after each of
// them. A slot whose name ends in _data supplies the rows for the slot of the same name without
// the ending, which then runs once for each row.
class AccountCoreTest : public QObject {
    Q_OBJECT

    // The one list, as the first proxy QML makes would create it.
    static QSharedPointer<AccountList> list() {
        // App holds the list, so it outlives the proxies and the single tests; main lets go of it
        // when they are over.
        if (!App::getInstance()->getAccountList())
            App::getInstance()->setAccountList(AccountList::create());
        return App::getInstance()->getAccountList();
    }

    // The list's core of the account with this identity, once a reload has brought it.
    QSharedPointer<AccountCore> listedCore(const QString &identity) {
        // The assignment inside the condition is intended: each try stores what the list finds, so
        // the core that ends the wait is the one returned. The event loop runs between the tries,
        // which lets the list's reload arrive. Null after the time limit, so callers verify the
        // result.
        QSharedPointer<AccountCore> core;
        if (!QTest::qWaitFor([&]() { return (core = list()->findAccountByAddress(identity)) != nullptr; },
                             EventTimeoutMs))
            return nullptr;
        return core;
    }

    static void removeEveryAccount() {
        inSdkThread([]() {
            for (const auto &account : engine()->getAccountList())
                engine()->removeAccount(account);
        });
    }

private slots:
    // First: the proxy that QML makes first finds an engine without accounts.
    void anEmptyEngineHasNoAccount() {
        AccountProxy proxy;
        // In this mode the tester fails the running test itself when the list breaks a rule of the
        // item models, here while the first load comes in.
        QAbstractItemModelTester tester(list().get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY_WITH_TIMEOUT(proxy.isInitialized(), EventTimeoutMs);
        QVERIFY(!proxy.getHaveAccount());
        QCOMPARE(list()->getCount(), 0);
        // The caller owns the handle. With no account the two calls differ: getDefaultAccount
        // still gives a handle, whose core is null, while firstAccount gives no handle at all.
        std::unique_ptr<AccountGui> handle(proxy.getDefaultAccount());
        QVERIFY(handle);
        QVERIFY(!handle->getCore());
        QVERIFY(!proxy.firstAccount());
    }

    // After an OpenID Connect sign-in the list loads again as an initialisation.
    void aBearerAccountReloadsTheListAsAnInitialisation() {
        auto accounts = list();
        QTRY_VERIFY_WITH_TIMEOUT(accounts->isInitialized(), EventTimeoutMs);
        QSignalSpy initialized(accounts.get(), &AccountList::initializedChanged);
        inSdkThread([]() { emit CoreModel::getInstance()->bearerAccountAdded(); });
        // Two reports make one reload: false when it starts and true when it is done. The first
        // load was waited for before the spy was set, so its own report is not among them.
        QTRY_COMPARE_WITH_TIMEOUT(initialized.count(), 2, EventTimeoutMs);
        QCOMPARE(initialized.at(0).at(0).toBool(), false);
        QCOMPARE(initialized.at(1).at(0).toBool(), true);
    }

    void cleanup() {
        removeEveryAccount();
        // A removal reaches the list by way of the SDK thread. Without this wait, a late one would
        // turn up in the next test and upset its row counts and signal spies.
        QTRY_COMPARE_WITH_TIMEOUT(list()->getCount(), 0, EventTimeoutMs);
    }

    // The numbers are cast to the engine's state type in the test. Row 9 is a state the core has
    // no answer for: it gets a single space for both texts, an invalid colour and an empty icon
    // address. The two passing states, 1 and 5, also explain themselves with a single space and
    // not with an empty string, and state 2 is the known one without an icon.
    void registrationStatesGiveTheirTextColourAndIcon_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("explained");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QUrl>("icon");
        const QString disabled = QStringLiteral("Account disabled, you will not receive calls or messages.");
        const QUrl deactivated(QStringLiteral("image://internal/registration_deactivated.svg"));
        const QUrl progress(QStringLiteral("image://internal/registration_progress.svg"));
        QTest::newRow("none") << 0 << "Disabled" << disabled << QColor("#DBB820") << deactivated;
        QTest::newRow("progress") << 1 << "Connecting…"
                                  << " " << QColor("#6C7A87") << progress;
        QTest::newRow("ok") << 2 << "Connected"
                            << "You are online and reachable." << QColor("#4FAE80") << QUrl();
        QTest::newRow("cleared") << 3 << "Disabled" << disabled << QColor("#DBB820") << deactivated;
        QTest::newRow("failed") << 4 << "Error"
                                << "Connection error, check your settings." << QColor("#DD5F5F")
                                << QUrl(QStringLiteral("image://internal/registration_error.svg"));
        QTest::newRow("refreshing") << 5 << "Refreshing…"
                                    << " " << QColor("#6C7A87") << progress;
        QTest::newRow("unknown") << 9 << " "
                                 << " " << QColor() << QUrl();
    }

    void registrationStatesGiveTheirTextColourAndIcon() {
        QFETCH(int, state);
        // Registering is off, so the account sends nothing to its server address and no real
        // report from the engine mixes with the one made by hand below.
        auto account = addAccount("sip:carol@quilbex7.test", "sip:127.0.0.1:9",
                                  [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(account);
        // A core made for this test alone, not the list's. Its slot is called directly, so the
        // report and the new values can be checked on the next line without a wait.
        auto core = inSdkThread([account]() { return AccountCore::create(account); });
        QSignalSpy changes(core.get(), &AccountCore::registrationStateChanged);
        core->onRegistrationStateChanged(account, static_cast<parlovox::RegistrationState>(state), "why");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("why"));
        QFETCH(QString, text);
        QFETCH(QString, explained);
        QFETCH(QColor, colour);
        QFETCH(QUrl, icon);
        QCOMPARE(core->getHumaneReadableRegistrationState(), text);
        QCOMPARE(core->getHumaneReadableRegistrationStateExplained(), explained);
        QCOMPARE(core->getRegistrationColor(), colour);
        QCOMPARE(core->getRegistrationIcon(), icon);
        // Read through the meta-object as QML does.
        QCOMPARE(core->property("registrationColor").value<QColor>(), colour);
    }

    // 3 unread messages and 2 missed calls: 5, 2 and 3; then "mark all as read" brings the engine's counts back.
    void unreadCountsFollowTheModelAndMarkAllAsReadResetsThem() {
        auto account = addAccount("sip:erin@quilbex7.test", "sip:127.0.0.1:9",
                                  [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(account);
        auto core = listedCore(QStringLiteral("sip:erin@quilbex7.test"));
        QVERIFY(core);
        // The spies are set after the list has delivered the core, so what the core reported while
        // it was being loaded is not counted.
        QSignalSpy total(core.get(), &AccountCore::unreadNotificationsChanged);
        QSignalSpy calls(core.get(), &AccountCore::unreadCallNotificationsChanged);
        QSignalSpy messages(core.get(), &AccountCore::unreadMessageNotificationsChanged);
        QSignalSpy relayed(list().get(), &AccountList::unreadNotificationsChanged);
        auto model = core->getModel();
        // The signal carries the messages first and the calls second: 3 and 2 make the total of 5
        // that the core reports.
        inSdkThread([model]() { emit model->unreadNotificationsChanged(3, 2); });
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, EventTimeoutMs);
        // Compared without another wait: the total, the calls and the messages all have to come
        // out of the one model report, each exactly once.
        QCOMPARE(total.count(), 1);
        QCOMPARE(total.at(0).at(0).toInt(), 5);
        QCOMPARE(calls.count(), 1);
        QCOMPARE(calls.at(0).at(0).toInt(), 2);
        QCOMPARE(messages.at(0).at(0).toInt(), 3);
        // The list passes the total on once as well, which is what a listener on the list rather
        // than on one core depends on.
        QCOMPARE(relayed.count(), 1);

        list()->resetMissedCalls();
        list()->resetUnreadMessages();
        // The 3 and the 2 existed only in the emitted signal. The engine held neither a message
        // nor a missed call, so going back to its own counts gives 0.
        QTRY_COMPARE_WITH_TIMEOUT(core->getUnreadNotifications(), 0, EventTimeoutMs);
        QCOMPARE(core->getUnreadCallNotifications(), 0);
        QCOMPARE(core->getUnreadMessageNotifications(), 0);
        QCOMPARE(inSdkThread([account]() { return account->getMissedCallsCount(); }), 0);
    }

    // The same with real traffic: 3 MESSAGE requests and 2 calls cancelled while ringing give 5, 2 and 3, also to
    // a core made afterwards; the tray's "mark all as read" marks the conversation read in the engine.
    void unreadCountsComeFromRealMessagesAndMissedCalls() {
        auto account = addAccount("sip:olga@quilbex7.test", "sip:127.0.0.1:9",
                                  [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(account);
        auto core = listedCore(QStringLiteral("sip:olga@quilbex7.test"));
        QVERIFY(core);
        QCOMPARE(core->getUnreadNotifications(), 0);
        QSignalSpy total(core.get(), &AccountCore::unreadNotificationsChanged);

        testpeers::Sipp sender(directPeer("direct-message.xml", "olga", 3));
        // Each peer runs to its end before the counts are read, so a scenario that failed is
        // reported with its own description and not as a wrong number further down.
        const auto sent = sender.wait();
        QVERIFY2(sent.success, sent.describe().c_str());
        testpeers::Sipp caller(directPeer("direct-cancelled.xml", "olga", 2));
        const auto called = caller.wait();
        QVERIFY2(called.success, called.describe().c_str());

        // 3 messages and 2 missed calls. The total climbs as the reports come in, so the test
        // waits for 5; the parts are compared only after that.
        QTRY_COMPARE_WITH_TIMEOUT(core->getUnreadNotifications(), 5, EventTimeoutMs);
        QCOMPARE(core->getUnreadCallNotifications(), 2);
        QCOMPARE(core->getUnreadMessageNotifications(), 3);
        QCOMPARE(total.last().at(0).toInt(), 5);
        // Made when the traffic is over, so it has seen none of the reports: its 5 can only come
        // from asking the engine while it is being created.
        auto later = inSdkThread([account]() { return AccountCore::create(account); });
        QCOMPARE(later->getUnreadNotifications(), 5);
        // The tray's badge shows the same waiting events, and "mark all as read" clears it.
        App::getInstance()->setSysTrayIcon();
        const auto badge = App::getInstance()->getEventCountNotifier();
        QVERIFY(badge);
        QTRY_COMPARE_WITH_TIMEOUT(badge->getShownCount(), 5, EventTimeoutMs);

        App::getInstance()->markAllAsRead();
        // The core and the badge are waited for separately, since the badge follows the account's
        // count and may still show the old number when the core has reached 0.
        QTRY_COMPARE_WITH_TIMEOUT(core->getUnreadNotifications(), 0, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(badge->getShownCount(), 0, EventTimeoutMs);
        QCOMPARE(core->getUnreadCallNotifications(), 0);
        QCOMPARE(core->getUnreadMessageNotifications(), 0);
        // Collected in one visit to the SDK thread, so the four numbers belong to the same moment:
        // rooms, unread messages summed over the rooms, unread messages of the account, missed
        // calls. The expected {1, 0, 0, 0} also says that the three messages went into a single
        // conversation, which is kept when it is marked read.
        const auto engineCounts = inSdkThread([account]() {
            const auto rooms = account->getChatRooms();
            int roomUnread = 0;
            for (const auto &room : rooms)
                roomUnread += room->getUnreadMessagesCount();
            return std::vector<int>{static_cast<int>(rooms.size()), roomUnread, account->getUnreadChatMessageCount(),
                                    account->getMissedCallsCount()};
        });
        QCOMPARE(engineCounts, (std::vector<int>{1, 0, 0, 0}));
    }

    // Messages to another account of the same engine are not this account's.
    void unreadMessagesBelongToTheAddressedAccount() {
        auto addressed = addAccount("sip:rosa@quilbex7.test", "sip:127.0.0.1:9",
                                    [](parlovox::AccountParams &params) { params.enableRegister(false); });
        auto other = addAccount("sip:saul@quilbex7.test", "sip:127.0.0.1:9",
                                [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(addressed && other);
        auto addressedCore = listedCore(QStringLiteral("sip:rosa@quilbex7.test"));
        auto otherCore = listedCore(QStringLiteral("sip:saul@quilbex7.test"));
        QVERIFY(addressedCore && otherCore);
        QSignalSpy otherReports(otherCore.get(), &AccountCore::unreadNotificationsChanged);
        testpeers::Sipp sender(directPeer("direct-message.xml", "rosa", 2));
        const auto sent = sender.wait();
        QVERIFY2(sent.success, sent.describe().c_str());
        // Waiting for the 2 first gives the zeros below their meaning: by then both messages have
        // been counted, and neither of them for the other account.
        QTRY_COMPARE_WITH_TIMEOUT(addressedCore->getUnreadMessageNotifications(), 2, EventTimeoutMs);
        QCOMPARE(otherCore->getUnreadMessageNotifications(), 0);
        QCOMPARE(otherCore->getUnreadNotifications(), 0);
        // The other account must not get an empty conversation either, which its unread counts
        // alone would not show.
        QCOMPARE(inSdkThread([other]() { return static_cast<int>(other->getChatRooms().size()); }), 0);
    }

    // The automatic presence is Busy while a call exists and Online without one; a reset also drops the user's
    // explicit choice.
    void resetToAutomaticPresenceFollowsTheCalls() {
        auto account = addAccount("sip:pia@quilbex7.test", "sip:127.0.0.1:9", [](parlovox::AccountParams &params) {
            params.enableRegister(false);
            // Publishing is switched on although the account does not register: the test looks at
            // the presence the core works out and not at what goes out on the wire.
            params.enablePublish(true);
        });
        QVERIFY(account);
        auto core = listedCore(QStringLiteral("sip:pia@quilbex7.test"));
        QVERIFY(core);
        core->setProperty("presence", QVariant::fromValue(Presence::Away));
        // The explicit choice has to be in place before the reset, or the later check for
        // Undefined would hold without the reset having done anything.
        QTRY_COMPARE_WITH_TIMEOUT(core->getExplicitPresence(), Presence::Away, EventTimeoutMs);

        testpeers::Sipp caller(directPeer("direct-declined.xml", "pia"));
        // The peer is not waited for yet. Its call has to stay open while the reset is tested, and
        // its scenario ends only with the decline further down.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getCallsNb(); }), 1, EventTimeoutMs);
        core->resetToAutomaticPresence();
        // With a call open the automatic presence is Busy. It replaces the chosen Away, so the
        // reset has really worked the presence out again.
        QTRY_COMPARE_WITH_TIMEOUT(core->getPresence(), Presence::Busy, EventTimeoutMs);
        QCOMPARE(core->getExplicitPresence(), Presence::Undefined);
        // "-" is the default handed to getString. Getting it back shows that the entry is gone
        // from the account's section and not merely written as an empty value.
        QCOMPARE(inSdkThread([]() { return engine()->getConfig()->getString("proxy_0", "explicit_presence", "-"); }),
                 std::string("-"));

        QCOMPARE(inSdkThread([]() { return engine()->getCalls().front()->decline(parlovox::Reason::Declined); }), 0);
        const auto declined = caller.wait();
        QVERIFY2(declined.success, declined.describe().c_str());
        // The peer's scenario can end before the engine has let go of the call. A reset made while
        // the call still counts would give Busy again instead of Online.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getCallsNb(); }), 0, EventTimeoutMs);
        // Chosen again after the call, so that only the reset can bring the automatic presence back.
        core->setProperty("presence", QVariant::fromValue(Presence::Away));
        QTRY_COMPARE_WITH_TIMEOUT(core->getExplicitPresence(), Presence::Away, EventTimeoutMs);
        // Away has to be shown as well as chosen before the second reset, so that the Online after
        // it is a change.
        QTRY_COMPARE_WITH_TIMEOUT(core->getPresence(), Presence::Away, EventTimeoutMs);
        core->resetToAutomaticPresence();
        QTRY_COMPARE_WITH_TIMEOUT(core->getPresence(), Presence::Online, EventTimeoutMs);
        QCOMPARE(core->getExplicitPresence(), Presence::Undefined);
    }

    // Changing the expiry is seen in the next REGISTER; the account is saved once.
    void savedExpiryIsSeenInTheNextRegister() {
        testpeers::Sipp registrar(registrarOptions());
        // The registrar has to listen before the account is added, because the engine sends its
        // first REGISTER as soon as it has the account.
        QVERIFY(registrar.waitListening(std::chrono::seconds(10)));
        QVERIFY(addAccount("sip:frank@quilbex7.test", sippServer(registrar)));
        auto core = listedCore(QStringLiteral("sip:frank@quilbex7.test"));
        QVERIFY(core);
        // Written out instead of using a QTRY macro: on failure the registrar has to be stopped
        // first, so that its own description of the exchange can serve as the failure message.
        if (!QTest::qWaitFor([&]() { return core->getRegistrationState() == RegistrationState::Ok; }, EventTimeoutMs)) {
            registrar.stop();
            QFAIL(registrar.wait().describe().c_str());
        }
        QCOMPARE(core->getExpire(), 3600);
        // Set up after the first registration has reported Ok, so its counts start at 0 and an Ok
        // seen below belongs to the saved expiry.
        StateRecorder recorder(core.get());
        QSignalSpy saved(core.get(), &AccountCore::isSavedChanged);
        QSignalSpy failures(core.get(), &AccountCore::setValueFailed);

        core->setExpire(600);
        QVERIFY(!core->getIsSaved());
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), EventTimeoutMs);
        // Two changes in all: to unsaved when the expiry is set, and back to saved when the
        // account has taken it. A third would mean that the account was saved twice.
        QCOMPARE(saved.count(), 2);
        QCOMPARE(core->getExpire(), 600);
        QCOMPARE(failures.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.count(RegistrationState::Ok) >= 1, EventTimeoutMs);

        // Done here and not left to cleanup, which runs after the registrar of this test is gone:
        // the closing REGISTER needs someone to answer it.
        removeEveryAccount();
        // Cleared: the un-REGISTER has been answered.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.count(RegistrationState::Cleared) == 1, EventTimeoutMs);
        const auto result = stopped(registrar);
        const auto expiries = registerExpiries(result.messages);
        // Registered, then the saved expiry (saving writes the registrar address again, which may take the first
        // binding down before the new one), then the removal.
        const auto saved600 = expiries.indexOf(600);
        // indexOf gives -1 when 600 was not sent at all and 0 when nothing went before it, so a
        // value above 0 rules out both. {3600, 600, 0} gives 1 and {3600, 0, 600, 0} gives 2; both
        // sequences pass.
        QVERIFY2(saved600 > 0 && expiries.size() >= 3, result.messages.c_str());
        QCOMPARE(expiries.first(), 3600);
        QVERIFY2(!expiries.mid(0, saved600).contains(600), result.messages.c_str());
        QCOMPARE(expiries.last(), 0);
    }

    // An empty error marks a value that has to be accepted, and shown is compared only for such
    // rows. The refused value is a web address, which cannot be read as a SIP address.
    void parameterValues_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        const QString bad = QStringLiteral("http://example.org/box");
        QTest::newRow("registrar") << QByteArray("registrarUri") << "sip:127.0.0.1:7;transport=tcp"
                                   << "sip:127.0.0.1:7;transport=tcp" << QString();
        // The message ends in "from " with nothing behind it, because the refused address is
        // itself empty. The texts are compared character by character, including the spaces.
        QTest::newRow("registrar empty") << QByteArray("registrarUri") << "" << QString()
                                         << "Unable to set server address, failed creating address from ";
        QTest::newRow("proxy") << QByteArray("outboundProxyUri") << "sip:127.0.0.1:8"
                               << "sip:127.0.0.1:8" << QString();
        QTest::newRow("proxy garbage")
            << QByteArray("outboundProxyUri") << bad << QString()
            << "Unable to set outbound proxy uri from address " + bad +
                   ". Please make sure it matches the following format : sip:host>:<port>;transport=<transport> "
                   "(:<port> is optional)";
        QTest::newRow("conference factory") << QByteArray("conferenceFactoryAddress") << "sip:chat@quilbex7.test"
                                            << "sip:chat@quilbex7.test" << QString();
        QTest::newRow("conference factory garbage")
            << QByteArray("conferenceFactoryAddress") << bad << QString()
            << "Unable to set the conversation server address, failed creating address from " + bad;
        QTest::newRow("voicemail") << QByteArray("voicemailAddress") << "sip:vm@quilbex7.test"
                                   << "sip:vm@quilbex7.test" << QString();
        QTest::newRow("voicemail garbage") << QByteArray("voicemailAddress") << bad << QString()
                                           << "Unable to set voicemail address, failed creating address from " + bad;
        QTest::newRow("mwi") << QByteArray("mwiServerAddress") << "sip:mwi@quilbex7.test"
                             << "sip:mwi@quilbex7.test" << QString();
        QTest::newRow("mwi garbage") << QByteArray("mwiServerAddress") << bad << QString()
                                     << "Unable to set voicemail server address, failed creating address from " + bad;
    }

    // A valid value is saved and shown as the account holds it; a refused one gives one error, keeps the account
    // unsaved and comes back as the account's value.
    void parameterValues() {
        QFETCH(QByteArray, property);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        auto account = addAccount("sip:gina@quilbex7.test", "sip:127.0.0.1:9",
                                  [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(account);
        auto core = listedCore(QStringLiteral("sip:gina@quilbex7.test"));
        QVERIFY(core);
        // Taken before the change, since a refused value has to give way to exactly this one
        // again, whether it is empty or not.
        const QString before = core->property(property.constData()).toString();
        QSignalSpy failures(core.get(), &AccountCore::setValueFailed);
        QSignalSpy saved(core.get(), &AccountCore::isSavedChanged);
        // setProperty gives false for a name that is not declared as a property, so a misspelt row
        // fails here and not later as a missing value.
        QVERIFY(core->setProperty(property.constData(), value));
        QVERIFY(!core->getIsSaved());
        core->save();
        if (error.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), EventTimeoutMs);
            QCOMPARE(failures.count(), 0);
            QCOMPARE(core->property(property.constData()).toString(), shown);
            auto model = core->getModel();
            // Asked of the model in the SDK thread, to show that the value reached the account and
            // not only the core's copy. A name without a branch of its own falls through to the
            // conference factory address, so a row for a further property needs a branch here.
            const QString held = inSdkThread([model, property]() {
                return property == "mwiServerAddress"   ? model->getMwiServerAddress()
                       : property == "registrarUri"     ? model->getRegistrarUri()
                       : property == "outboundProxyUri" ? model->getOutboundProxyUri()
                       : property == "voicemailAddress" ? model->getVoicemailAddress()
                                                        : model->getConferenceFactoryAddress();
            });
            QCOMPARE(held, shown);
        } else {
            // Any reload of the account brings its value back too, so the refusal is what to wait for.
            QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, EventTimeoutMs);
            // The refused text stays in the core until the account's own value is read back, which
            // can come after the error report, hence a second wait.
            QTRY_COMPARE_WITH_TIMEOUT(core->property(property.constData()).toString(), before, EventTimeoutMs);
            QCOMPARE(failures.at(0).at(0).toString(), error);
            QVERIFY(!core->getIsSaved());
            // The one change is the step to unsaved when the property was set. A refusal must not
            // be followed by a report that the account was saved.
            QCOMPARE(saved.count(), 1);
        }
    }

    void undoRestoresTheModelValuesAndStaysUnsaved() {
        auto account = addAccount("sip:hank@quilbex7.test", "sip:127.0.0.1:9",
                                  [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(account);
        auto core = listedCore(QStringLiteral("sip:hank@quilbex7.test"));
        QVERIFY(core);
        // Until save is called these three values live in the core alone, and the account keeps
        // its old ones; the last line of the test checks this for the expiry.
        core->setExpire(42);
        core->setStunServer(QStringLiteral("stun.quilbex7.test"));
        core->setTransport(QStringLiteral("tls"));
        QVERIFY(!core->getIsSaved());
        core->undo();
        // Undo fetches the values through the SDK thread, so the first is waited for. The other
        // two are compared right after it, because they have to come back in the same step.
        QTRY_COMPARE_WITH_TIMEOUT(core->getExpire(), 3600, EventTimeoutMs);
        QCOMPARE(core->getStunServer(), QString());
        QCOMPARE(core->getTransport(), QStringLiteral("UDP"));
        // The values equal the account's again, but the flag stays as the setters left it: undo
        // does not count as a save.
        QVERIFY(!core->getIsSaved());
        QCOMPARE(inSdkThread([account]() { return account->getParams()->getExpires(); }), 3600);
    }

    // A live registration, an unregistration and a registration again each reach the core, repeats included.
    void liveRegistrationReachesTheCoreEachTime() {
        // Declared outside the try block so that the server lives until the end of the test. Its
        // constructor throws when it cannot be set up, and the text of the exception becomes the
        // failure message.
        std::unique_ptr<testpeers::Kamailio> kamailio;
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", "alice-Secret-4"}};
            options.transports = {testpeers::Transport::Udp};
            kamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // The credentials go in before the account, so they are at hand when the server answers
        // the first REGISTER with a challenge.
        inSdkThread([&]() {
            engine()->addAuthInfo(
                parlovox::Factory::get()->createAuthInfo("alice", "", "alice-Secret-4", "", "", kamailio->domain()));
        });
        QVERIFY(addAccount("sip:alice@" + kamailio->domain(), "sip:" + kamailio->address(testpeers::Transport::Udp)));
        // The account was added under the server's own domain, so this lookup succeeds only while
        // that domain and Domain are the same name.
        auto core = listedCore(QStringLiteral("sip:alice@") + Domain);
        QVERIFY(core);
        StateRecorder recorder(core.get());
        QTRY_VERIFY2_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::Ok, kamailio->log().c_str(),
                                  EventTimeoutMs);
        QCOMPARE(core->getHumaneReadableRegistrationState(), QStringLiteral("Connected"));

        emit core->lSetRegisterEnabled(false);
        // Emitting the signal only asks for the change. The core's getter follows when the answer
        // has come back, so it is waited for and not read at once.
        QTRY_VERIFY_WITH_TIMEOUT(!core->getRegisterEnabled(), EventTimeoutMs);
        // An unregistration may end in either state. The core shows both as "Disabled", as the
        // rows for 0 and 3 in the table above also expect, so the next check holds for both.
        QTRY_VERIFY_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::None ||
                                     core->getRegistrationState() == RegistrationState::Cleared,
                                 EventTimeoutMs);
        QCOMPARE(core->getHumaneReadableRegistrationState(), QStringLiteral("Disabled"));

        // The first registration may report Ok more than once (challenge, refresh): count from here.
        const int okBefore = recorder.count(RegistrationState::Ok);
        emit core->lSetRegisterEnabled(true);
        // Compared with the number noted before and not with 1, because the recorder already holds
        // what the first registration reported.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.count(RegistrationState::Ok) > okBefore, EventTimeoutMs);
        QVERIFY(core->getRegisterEnabled());
        QVERIFY(recorder.count(RegistrationState::Progress) >= 1);
    }

    // The account unregisters on the wire; the core relays removed once, then the registration state.
    void removalUnregistersAndRelaysRemovedThenTheState() {
        testpeers::Sipp registrar(registrarOptions());
        QVERIFY(registrar.waitListening(std::chrono::seconds(10)));
        QVERIFY(addAccount("sip:ivan@quilbex7.test", sippServer(registrar)));
        auto core = listedCore(QStringLiteral("sip:ivan@quilbex7.test"));
        QVERIFY(core);
        QTRY_VERIFY_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::Ok, EventTimeoutMs);
        // Declared before context, so the connections end before the list they write to is
        // destroyed.
        QStringList events;
        QObject context;
        connect(core.get(), &AccountCore::removed, &context, [&events]() { events << QStringLiteral("removed"); });
        // The state is read at the moment of the report and stored as a number: 3 for cleared, 0
        // for none.
        connect(core.get(), &AccountCore::registrationStateChanged, &context,
                [&events, core]() { events << QStringLiteral("state %1").arg(int(core->getRegistrationState())); });
        core->removeAccount();
        QTRY_VERIFY_WITH_TIMEOUT(events.contains(QStringLiteral("removed")), EventTimeoutMs);
        // The list drops its row only after the account has gone. When it is empty the order of
        // the events can be examined without more waiting.
        QTRY_COMPARE_WITH_TIMEOUT(list()->getCount(), 0, EventTimeoutMs);
        QCOMPARE(events.count(QStringLiteral("removed")), 1);
        const auto removedAt = events.indexOf(QStringLiteral("removed"));
        // The entry right after "removed" has to be a state of an account that is no longer
        // registered. The size is tested first, because at() must not be asked for an index past
        // the end.
        QVERIFY2(removedAt + 1 < events.size() && (events.at(removedAt + 1) == QStringLiteral("state 3") ||
                                                   events.at(removedAt + 1) == QStringLiteral("state 0")),
                 qPrintable(events.join(", ")));
        const auto result = stopped(registrar);
        const auto expiries = registerExpiries(result.messages);
        // An Expires of 0 in the last REGISTER is the unregistration, so the account left the
        // server and was not just dropped from the engine.
        QVERIFY2(!expiries.isEmpty() && expiries.last() == 0, result.messages.c_str());
    }

    // Removing the first account moves the second one's own settings with it.
    void settingsStayWithTheirAccountWhenAnotherIsRemoved() {
        auto first = addAccount("sip:judy@quilbex7.test", "sip:127.0.0.1:9",
                                [](parlovox::AccountParams &params) { params.enableRegister(false); });
        // Added second, so its settings start out in the section proxy_1. The sections are
        // numbered by the account's place and not by its name, which is why removing the first
        // account has to move them to proxy_0.
        auto second = addAccount("sip:kent@quilbex7.test", "sip:127.0.0.1:9", [](parlovox::AccountParams &params) {
            params.enableRegister(false);
            params.enablePublish(true);
        });
        QVERIFY(first && second);
        auto core = listedCore(QStringLiteral("sip:kent@quilbex7.test"));
        QVERIFY(core);
        core->setPresenceNote(QStringLiteral("in the lab"));
        emit core->lSetPresence(Presence::Busy);
        // Only the presence is waited for. The note was set before it, and the fresh core at the
        // end shows that it arrived as well.
        QTRY_COMPARE_WITH_TIMEOUT(core->getExplicitPresence(), Presence::Busy, EventTimeoutMs);
        QCOMPARE(inSdkThread([]() { return engine()->getConfig()->getString("proxy_1", "explicit_presence", ""); }),
                 std::string("Busy"));

        inSdkThread([first]() { engine()->removeAccount(first); });
        QTRY_COMPARE_WITH_TIMEOUT(list()->getCount(), 1, EventTimeoutMs);
        // The list keeps the account's core; a core made afresh reads the settings where they moved.
        QCOMPARE(listedCore(QStringLiteral("sip:kent@quilbex7.test")), core);
        auto reloaded = inSdkThread([second]() { return AccountCore::create(second); });
        QCOMPARE(reloaded->getExplicitPresence(), Presence::Busy);
        QCOMPARE(reloaded->getPresenceNote(), QStringLiteral("in the lab"));
        // The default is an empty string here, so "Busy" can only have been read from the section
        // the settings moved to.
        QCOMPARE(inSdkThread([]() { return engine()->getConfig()->getString("proxy_0", "explicit_presence", ""); }),
                 std::string("Busy"));
    }

    // The user's choice is published; an automatic change does not override it; a reset applies.
    void presenceChosenByTheUserIsPublished() {
        testpeers::Sipp registrar(registrarOptions());
        testpeers::Sipp agent(scenario("presence-choices.xml"));
        QVERIFY(registrar.waitListening(std::chrono::seconds(10)));
        QVERIFY(agent.waitListening(std::chrono::seconds(10)));
        // The identity names the agent's own port while the server address is the registrar's, so
        // PUBLISH and REGISTER requests end up in two separate scenarios.
        const std::string identity = "sip:lena@127.0.0.1:" + std::to_string(agent.localPort());
        QVERIFY(addAccount(identity, sippServer(registrar), [](parlovox::AccountParams &params) {
            // Registering starts switched off and is enabled further down. This leaves time to
            // choose Busy first, so that the first PUBLISH already carries the choice.
            params.enableRegister(false);
            params.enablePublish(true);
        }));
        auto core = listedCore(QString::fromStdString(identity));
        QVERIFY(core);
        QVERIFY(core->getPublishEnabled());
        core->setProperty("presence", QVariant::fromValue(Presence::Busy));
        QTRY_COMPARE_WITH_TIMEOUT(core->getExplicitPresence(), Presence::Busy, EventTimeoutMs);
        QCOMPARE(core->getPresence(), Presence::Busy);

        QSignalSpy changes(core.get(), &AccountCore::presenceChanged);
        QSignalSpy refreshed(core.get(), &AccountCore::unreadNotificationsChanged);
        // The request for Away is made as an automatic change, not as the user's choice. Busy was
        // chosen explicitly, so this must leave no trace: no report and the same presence.
        emit core->lSetPresence(Presence::Away, false, false);
        // Posted behind the automatic request, in both threads: once it is in, any answer to the request is too.
        auto model = core->getModel();
        inSdkThread([model]() { emit model->unreadNotificationsChanged(0, 1); });
        QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, EventTimeoutMs);
        // A count of 0 proves something only because the marker sent behind the request has
        // already arrived; checked earlier, it would hold even if a change were still on its way.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(core->getPresence(), Presence::Busy);

        emit core->lSetRegisterEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::Ok, EventTimeoutMs);
        // Registered: the first PUBLISH, which says busy, went out in the same engine step. The reset publishes
        // plain open.
        core->resetToAutomaticPresence();
        QTRY_COMPARE_WITH_TIMEOUT(core->getExplicitPresence(), Presence::Undefined, EventTimeoutMs);
        QCOMPARE(core->getPresence(), Presence::Online);
        // The scenario succeeds only when it has received the publications it expects, so this is
        // the check of what went out on the wire.
        const auto published = agent.wait();
        QVERIFY2(published.success, published.describe().c_str());
        // Removed while the registrar can still answer; by the time cleanup runs, it has been
        // destroyed.
        removeEveryAccount();
    }

    // A NOTIFY with 3 new messages gives 3 voicemails, also to a core made afterwards.
    void messageWaitingIndicationGivesTheVoicemailCount() {
        testpeers::Sipp registrar(registrarOptions());
        auto options = scenario("voicemail-count.xml");
        // Fills the scenario's new_messages key, so the 3 expected below is set in this one place
        // and not in the scenario.
        options.keys = {{"new_messages", "3"}};
        testpeers::Sipp voicemail(options);
        QVERIFY(registrar.waitListening(std::chrono::seconds(10)));
        QVERIFY(voicemail.waitListening(std::chrono::seconds(10)));
        auto account =
            addAccount("sip:mona@quilbex7.test", sippServer(registrar), [&](parlovox::AccountParams &params) {
                // The server for the message waiting indication is the voicemail peer on its own
                // port, apart from the registrar that takes the REGISTER requests.
                params.setMwiServerAddress(parlovox::Factory::get()->createAddress(
                    "sip:voicemail@127.0.0.1:" + std::to_string(voicemail.localPort())));
            });
        QVERIFY(account);
        auto core = listedCore(QStringLiteral("sip:mona@quilbex7.test"));
        QVERIFY(core);
        QTRY_COMPARE_WITH_TIMEOUT(core->getVoicemailCount(), 3, EventTimeoutMs);
        QVERIFY(core->getShowMwi());
        const auto notified = voicemail.wait();
        QVERIFY2(notified.success, notified.describe().c_str());

        // This core is created after the NOTIFY has passed, so it has to read the count from what
        // the account's model side still knows and cannot wait for another one.
        auto later = inSdkThread([account]() { return AccountCore::create(account); });
        QCOMPARE(later->getVoicemailCount(), 3);
        QVERIFY(later->getShowMwi());
        removeEveryAccount();
    }

    // A second account: one row more; the default follows the engine's; the proxy filters and sorts.
    void theListFollowsTheEngineAndTheProxySortsAndFilters() {
        AccountProxy proxy;
        auto first = addAccount("sip:zoe@quilbex7.test", "sip:127.0.0.1:9",
                                [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(list()->getCount(), 1, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getHaveAccount(), EventTimeoutMs);
        // Set when the first account already has its row, so the spies see only what the second
        // one causes: one insertion and no reset.
        QSignalSpy resets(list().get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(list().get(), &QAbstractItemModel::rowsInserted);
        auto second = addAccount("sip:Adam@quilbex7.test", "sip:127.0.0.1:9",
                                 [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(list()->getCount(), 2, EventTimeoutMs);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 1);

        inSdkThread([second]() { engine()->setDefaultAccount(second); });
        QTRY_VERIFY_WITH_TIMEOUT(list()->getDefaultAccountCore() &&
                                     list()->getDefaultAccountCore()->getIdentityAddress() ==
                                         QStringLiteral("sip:Adam@quilbex7.test"),
                                 EventTimeoutMs);
        // Each call gives a new handle that the test owns, while the core behind it is the list's
        // own; comparing the pointers shows that no second core was made.
        std::unique_ptr<AccountGui> handle(proxy.getDefaultAccount());
        QCOMPARE(handle->getCore(), list()->getDefaultAccountCore().get());
        QTRY_VERIFY_WITH_TIMEOUT(handle->getCore()->getIsDefaultAccount(), EventTimeoutMs);

        // getAt wraps a new handle in a QVariant, and the unique_ptr deletes it once the address
        // is read. A row without a handle or a core gives an empty string, which then fails the
        // comparison instead of crashing the test.
        const auto identityAt = [&proxy](int row) {
            std::unique_ptr<AccountGui> gui(proxy.getAt(row).value<AccountGui *>());
            return gui && gui->getCore() ? gui->getCore()->getIdentityAddress() : QString();
        };
        QCOMPARE(proxy.getCount(), 2);
        // Adam was added second and shown first: the proxy sorts by name and not by the order in
        // which the accounts came.
        QCOMPARE(identityAt(0), QStringLiteral("sip:Adam@quilbex7.test"));
        QCOMPARE(identityAt(1), QStringLiteral("sip:zoe@quilbex7.test"));
        // firstAccount goes by the list's order and not by the sorted view, so it gives zoe
        // although Adam stands in row 0.
        std::unique_ptr<AccountGui> firstHandle(proxy.firstAccount());
        QCOMPARE(firstHandle->getCore()->getIdentityAddress(), QStringLiteral("sip:zoe@quilbex7.test"));

        // The filter ignores case, and "*" stands for any text. A dot is only a dot: as a regular
        // expression "quilbex7.tes." would match both accounts, but here it has to match none. An
        // empty filter shows everything again.
        const struct {
            const char *filter;
            QStringList shown;
        } filters[] = {{"ZOE", {"sip:zoe@quilbex7.test"}},
                       {"adam", {"sip:Adam@quilbex7.test"}},
                       {"*", {"sip:Adam@quilbex7.test", "sip:zoe@quilbex7.test"}},
                       {"zoe@quilbex7.test", {"sip:zoe@quilbex7.test"}},
                       {"quilbex7.tes.", {}},
                       {"", {"sip:Adam@quilbex7.test", "sip:zoe@quilbex7.test"}}};
        for (const auto &row : filters) {
            proxy.setFilterText(QString::fromLatin1(row.filter));
            QStringList shown;
            // The count is read right after the filter is set, with no wait, so the proxy has to
            // apply a new filter at once.
            for (int i = 0; i < proxy.getCount(); ++i)
                shown << identityAt(i);
            QCOMPARE(shown, row.shown);
        }
    }

    // Rows follow the engine one by one: an added account inserts its row and a removed one removes its row, and a
    // reload keeps every core it shows.
    void rowsFollowTheAccountsWithoutAReset() {
        // Each read of a row makes a new handle, so the tester's checks that a row reads the same before and after
        // a change cannot hold; every other failure of the tester fails the test.
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("^FAIL! (?!variant\\.canConvert<QString>\\(\\)|Compared values are not the same:\\s+"
                           "Actual \\(model->data\\(model->index\\(start)")));
        // In Warning mode the tester writes its failures as warnings, which the pattern above can
        // sort. The mode used in the first test would fail at once, also on the two messages that
        // are expected here.
        QAbstractItemModelTester tester(list().get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        QVERIFY(addAccount("sip:nora@quilbex7.test", "sip:127.0.0.1:9",
                           [](parlovox::AccountParams &params) { params.enableRegister(false); }));
        auto nora = listedCore(QStringLiteral("sip:nora@quilbex7.test"));
        QVERIFY(nora);
        QSignalSpy resets(list().get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(list().get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removedRows(list().get(), &QAbstractItemModel::rowsRemoved);

        QVERIFY(addAccount("sip:olga@quilbex7.test", "sip:127.0.0.1:9",
                           [](parlovox::AccountParams &params) { params.enableRegister(false); }));
        auto olga = listedCore(QStringLiteral("sip:olga@quilbex7.test"));
        QVERIFY(olga);
        QCOMPARE(list()->getCount(), 2);
        QCOMPARE(inserted.count(), 1);
        // The arguments of rowsInserted are the parent, the first and the last row. 1 and 1 mean
        // that a single row was added behind the one of nora.
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(list()->findAccountByAddress(QStringLiteral("sip:nora@quilbex7.test")), nora);

        // A reload with nothing changed moves no row and makes no core.
        list()->setInitialized(false);
        emit list()->lUpdate(true);
        // The flag was lowered by hand before the request, so it can come back only with this
        // reload. Without that step the wait would end at once on the earlier load.
        QTRY_VERIFY_WITH_TIMEOUT(list()->isInitialized(), EventTimeoutMs);
        // Shared pointers are compared, so these lines ask for the very same cores and not for new
        // ones with equal addresses.
        QCOMPARE(list()->findAccountByAddress(QStringLiteral("sip:nora@quilbex7.test")), nora);
        QCOMPARE(list()->findAccountByAddress(QStringLiteral("sip:olga@quilbex7.test")), olga);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(removedRows.count(), 0);

        auto noraAccount = nora->getModel()->getAccount();
        inSdkThread([noraAccount]() { engine()->removeAccount(noraAccount); });
        QTRY_COMPARE_WITH_TIMEOUT(list()->getCount(), 1, EventTimeoutMs);
        QCOMPARE(removedRows.count(), 1);
        // The account of nora stood in row 0, so exactly the rows 0 to 0 go, and the core of olga
        // stays although its row moves up.
        QCOMPARE(removedRows.at(0).at(1).toInt(), 0);
        QCOMPARE(removedRows.at(0).at(2).toInt(), 0);
        QCOMPARE(list()->findAccountByAddress(QStringLiteral("sip:olga@quilbex7.test")), olga);
        QCOMPARE(resets.count(), 0);
    }

    // The core of a removed account goes with its model, none left listening to its account; a reload before that
    // keeps it.
    void aRemovedAccountLeavesNoCoreAlive() {
        auto account = addAccount("sip:nora@quilbex7.test", "sip:127.0.0.1:9",
                                  [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(account);
        // Both watch without keeping anything alive: QPointer turns null when the core is deleted,
        // and the weak pointer expires with the last owner of the model.
        QPointer<AccountCore> old;
        std::weak_ptr<AccountModel> oldModel;
        {
            // The block ends the life of the test's own shared pointer. Held any longer, it would
            // keep the core alive and the wait below could not succeed.
            auto core = listedCore(QStringLiteral("sip:nora@quilbex7.test"));
            QVERIFY(core);
            old = core.get();
            oldModel = core->getModel();
        }
        list()->setInitialized(false);
        emit list()->lUpdate(true);
        QTRY_VERIFY_WITH_TIMEOUT(list()->isInitialized(), EventTimeoutMs);
        // The reload has to leave the same core in the list. Otherwise the null pointer awaited
        // below could stem from the reload and not from the removal.
        QCOMPARE(list()->findAccountByAddress(QStringLiteral("sip:nora@quilbex7.test")).get(), old.data());

        inSdkThread([account]() { engine()->removeAccount(account); });
        // Handles that the main window's lists gave to QML go with the script engine's next collection.
        auto qml = qmlEngine(App::getInstance()->getMainWindow());
        // The comma operator runs a collection on each try and then gives the value of isNull. One
        // collection before the wait would miss handles that become free only while the removal is
        // being worked through.
        QTRY_VERIFY_WITH_TIMEOUT((qml ? qml->collectGarbage() : void(), old.isNull()), EventTimeoutMs);
        // The test still holds the account itself, so this shows that the model goes without
        // waiting for its account to be destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(oldModel.expired(), EventTimeoutMs);
        QVERIFY(!list()->findAccountByAddress(QStringLiteral("sip:nora@quilbex7.test")));
    }

    // The default account's meeting server steers the meetings switch through the settings, so whatever shows the
    // switch follows; another account's leaves it alone.
    void savingTheMeetingServerSetsTheMeetingsSwitch_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isDefault");
        // The values that the switch for disabling meetings may report: true when the default
        // account has no server, false when it has one, and an empty list when nothing may be
        // reported at all.
        QTest::addColumn<QList<bool>>("switches");
        QTest::newRow("default, none") << QString() << true << QList<bool>{true};
        QTest::newRow("default, a server") << QStringLiteral("sip:meet@quilbex7.test") << true << QList<bool>{false};
        QTest::newRow("another account") << QStringLiteral("sip:meet@quilbex7.test") << false << QList<bool>{};
    }

    void savingTheMeetingServerSetsTheMeetingsSwitch() {
        QFETCH(QString, address);
        QFETCH(bool, isDefault);
        QFETCH(QList<bool>, switches);
        auto settings = SettingsModel::getInstance();
        QVERIFY(settings);
        auto paul = addAccount("sip:paul@quilbex7.test", "sip:127.0.0.1:9",
                               [](parlovox::AccountParams &params) { params.enableRegister(false); });
        QVERIFY(paul);
        QVERIFY(addAccount("sip:quinn@quilbex7.test", "sip:127.0.0.1:9",
                           [](parlovox::AccountParams &params) { params.enableRegister(false); }));
        inSdkThread([paul]() { engine()->setDefaultAccount(paul); });
        auto core = listedCore(isDefault ? QStringLiteral("sip:paul@quilbex7.test")
                                         : QStringLiteral("sip:quinn@quilbex7.test"));
        QVERIFY(core);
        // The core learns from the engine which account is the default, so the test waits until it
        // knows; saved too early, the address could be handled as that of the wrong kind of
        // account.
        QTRY_COMPARE_WITH_TIMEOUT(core->getIsDefaultAccount(), isDefault, EventTimeoutMs);

        QList<bool> seen;
        QObject context;
        // context lives in the test's thread, so a report from the SDK thread is queued to this
        // one and seen is written and read here only.
        connect(settings.get(), &SettingsModel::disableMeetingsFeatureChanged, &context,
                [&seen](bool value) { seen.append(value); });
        core->setAudioVideoConferenceFactoryAddress(address);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), EventTimeoutMs);
        // Each hop of the closing undo and of a switch it posts: SDK thread, GUI thread, and again.
        for (int hop = 0; hop < 2; ++hop) {
            // An empty visit serves as a barrier: when it returns, the SDK thread has got past
            // what was posted to it before. processEvents then delivers what was posted back.
            inSdkThread([]() {});
            QCoreApplication::processEvents();
        }
        QCOMPARE(core->getAudioVideoConferenceFactoryAddress(), address);
        // The save's report and the undo's each write the switch, with the same value.
        QCOMPARE(seen.isEmpty(), switches.isEmpty());
        // first() is reached only when seen has an entry, and the comparison before has then shown
        // that switches has one as well.
        for (const bool value : std::as_const(seen))
            QCOMPARE(value, switches.first());
        // For another account there is no expected value to compare with: the switch keeps
        // whatever it had before.
        if (isDefault)
            QCOMPARE(inSdkThread([settings]() { return settings->getDisableMeetingsFeature(); }), switches.first());
    }

    void aRefusedRegistrationShowsTheErrorWithTheServerPhrase() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("forbidden.xml"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A registrar written for this test: it takes one REGISTER and refuses it. The [last_...]
        // fields copy the headers of the request into the reply, as SIP requires, so the engine
        // can match the reply to its request.
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<scenario name=\"forbidden\">\n"
                  "  <recv request=\"REGISTER\" />\n  <send><![CDATA[\n\n"
                  "      SIP/2.0 403 Forbidden\n      [last_Via:]\n      [last_From:]\n"
                  "      [last_To:];tag=[pid]SIPpTag01[call_number]\n      [last_Call-ID:]\n      [last_CSeq:]\n"
                  "      Content-Length: 0\n\n  ]]></send>\n</scenario>\n");
        // Closing writes out what is still buffered, so sipp finds the whole scenario when it
        // starts.
        out.close();
        testpeers::Sipp registrar(scenario(file.toStdString()));
        QVERIFY(registrar.waitListening(std::chrono::seconds(10)));
        // Named already, so that the 403 answers the only REGISTER.
        QVERIFY(addAccount("\"Dave\" <sip:dave@quilbex7.test>", sippServer(registrar),
                           [](parlovox::AccountParams &params) { params.enableRegister(false); }));
        auto core = listedCore(QStringLiteral("sip:dave@quilbex7.test"));
        QVERIFY(core);
        StateRecorder recorder(core.get());
        // The account was added with registering off, which leaves time to attach the recorder
        // before the refusal can arrive.
        emit core->lSetRegisterEnabled(true);
        // Searches all the recorded reports for the pair of state and phrase, so progress reports
        // before the refusal do not disturb it. The phrase has to be the one from the server's
        // status line.
        const auto forbidden = [&recorder]() {
            return std::find(recorder.states.begin(), recorder.states.end(),
                             std::make_pair(RegistrationState::Failed, QStringLiteral("Forbidden"))) !=
                   recorder.states.end();
        };
        QTRY_VERIFY_WITH_TIMEOUT(forbidden(), EventTimeoutMs);
        QCOMPARE(core->getHumaneReadableRegistrationState(), QStringLiteral("Error"));
        // Called without a stop: the scenario ends by itself after its one exchange, and success
        // means that it took place as written.
        QVERIFY(registrar.wait().success);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The port is chosen before the engine exists and written to its configuration, so the engine
    // listens where directPeer sends its requests. The tests read gSipPort only after this has
    // run.
    options.beforeCore = [](const QTemporaryDir &) {
        gSipPort = testpeers::freePort();
        return inprocess::writeDirectPeerConfig(gSipPort);
    };
    // Lets go of the list that App has held since the first call of list(), so that the list and
    // its cores do not stay with App beyond the tests.
    options.afterTests = []() { App::getInstance()->setAccountList(nullptr); };
    return inprocess::run<AccountCoreTest>(argc, argv, options);
}

#include "tst_accountcore.moc"
