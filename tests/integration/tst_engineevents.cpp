/*
 * Runs the program's engine against a Kamailio registrar and SIPp callers, and checks that its
 * events arrive at the CoreModel signals with the right engine, object, state and text.
 * initTestCase starts the registrar and connects handlers that store events in recorders, which
 * the cases then poll. The cases depend on their order: the engine is restarted before any account
 * exists, then the registration case fills mAccount, and the two call cases need that account.
 * Calls into the engine go through inSdkThread, while waiting and comparing stay in the test
 * thread.
 */
#include "InProcessApp.hpp"
#include "Recorder.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <tuple>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

namespace {
constexpr int EventTimeoutMs = 20000;
// Used at both ends, in the registrar's user list and in the client's answer, so that the two
// digests are computed from the same password.
constexpr auto AlicePassword = "alice-Events-4k2";
constexpr auto BobPassword = "bob-Events-9q1";

// One shape for all the recorders: value holds an enum as a number, text holds the message or a
// string built from the arguments, and object holds the account, call or message concerned.
struct Event {
    std::shared_ptr<parlovox::Core> core;
    int value = -1;
    std::string text;
    // Keeps the reported object alive and allows comparison by identity. The type is lost, so a
    // cast back must name exactly the type that the handler stored.
    std::shared_ptr<void> object;
};

// A missing, empty or half-written file gives an empty list, because invalid JSON parses to a
// document without an array. That lets a caller poll the file while the command is still writing
// it.
QStringList readArguments(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const auto &value : QJsonDocument::fromJson(file.readAll()).array())
        arguments << value.toString();
    return arguments;
}
} // namespace

// The program's engine host against a real registrar and a scripted caller: every event reaches its signal with
// the engine's own arguments.
class EngineEventsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Kamailio> mKamailio;
    // Null until the registration case has run. The call cases check it first, so they stop early
    // if registration never took place.
    std::shared_ptr<parlovox::Account> mAccount;
    QTemporaryDir mFolder;
    // Events pile up across the cases, so a case that looks for a fresh one must filter or clear
    // first. mAuthentications is filled by a handler that is connected only during the
    // registration case.
    Recorder<Event> mGlobalStates, mConfiguring, mRegistrations, mAuthentications, mMessages, mCallsCreated,
        mCallStates;

    // Asked for anew at each use, because initCore replaces the core and a pointer kept from
    // before would refer to the old one.
    std::shared_ptr<parlovox::Core> core() {
        return inSdkThread([]() { return CoreModel::getInstance()->getCore(); });
    }

private slots:
    void initTestCase() {
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}, {"bob", BobPassword}};
            options.transports = {testpeers::Transport::Udp};
            mKamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        auto model = CoreModel::getInstance();
        QVERIFY(model);
        // A direct handler runs in the emitting thread before the emission returns. The order
        // recorded is therefore the order of emission, and the engine types need not be registered
        // for queued delivery.
        const auto direct = Qt::DirectConnection;
        connect(
            model.get(), &CoreModel::globalStateChanged, model.get(),
            [this](const auto &engine, parlovox::GlobalState state, const std::string &message) {
                mGlobalStates.add({engine, static_cast<int>(state), message, nullptr});
            },
            direct);
        connect(
            model.get(), &CoreModel::configuringStatus, model.get(),
            [this](const auto &engine, parlovox::ConfiguringState status, const std::string &message) {
                mConfiguring.add({engine, static_cast<int>(status), message, nullptr});
            },
            direct);
        connect(
            model.get(), &CoreModel::accountRegistrationStateChanged, model.get(),
            [this](const auto &engine, const auto &account, parlovox::RegistrationState state,
                   const std::string &message) {
                mRegistrations.add({engine, static_cast<int>(state), message, account});
            },
            direct);
        connect(
            model.get(), &CoreModel::messageReceived, model.get(),
            [this](const auto &engine, const auto &room, const auto &message) {
                // The number says only whether a chat room came with the message, 1 for yes; a
                // later check for 1 relies on this.
                mMessages.add({engine, room ? 1 : 0, message->getUtf8Text(), message});
            },
            direct);
        connect(
            model.get(), &CoreModel::callCreated, model.get(),
            [this](const std::shared_ptr<parlovox::Call> &call) {
                // This signal carries no engine, so core stays null here and the call's direction
                // takes the place of a state.
                mCallsCreated.add({nullptr, static_cast<int>(call->getDir()), {}, call});
            },
            direct);
        connect(
            model.get(), &CoreModel::callStateChanged, model.get(),
            [this](const auto &engine, const auto &call, parlovox::Call::State state, const std::string &message) {
                mCallStates.add({engine, static_cast<int>(state), message, call});
            },
            direct);
    }

    // A restart in the same process: the new core's start is told with the new core as argument.
    void globalStateAndConfiguringCarryTheNewCore() {
        auto model = CoreModel::getInstance();
        QCOMPARE(inSdkThread([model]() { return model->getConfiguringStatus(); }),
                 static_cast<int>(parlovox::ConfiguringState::Skipped));
        // Holding the old core keeps its address in use, so the new one cannot be allocated there
        // and the inequality below really means a different object.
        auto oldCore = core();
        App::getInstance()->initCore();
        auto newCore = core();
        QVERIFY(newCore && newCore != oldCore);
        // Only events of the new core are kept, which leaves out whatever the old one reported
        // while stopping. The result must be exactly Startup, then On: a repeated or additional
        // state fails the comparison. Nothing waits here, so initCore must have brought the core
        // that far before core() is read.
        std::vector<int> newStates;
        for (const auto &event : mGlobalStates.values())
            if (event.core == newCore)
                newStates.push_back(event.value);
        QCOMPARE(newStates, (std::vector<int>{static_cast<int>(parlovox::GlobalState::Startup),
                                              static_cast<int>(parlovox::GlobalState::On)}));
        const auto configuring = mConfiguring.values();
        QVERIFY(!configuring.empty());
        // The latest event is the one that counts, since earlier entries may belong to the
        // previous core.
        QCOMPARE(configuring.back().core, newCore);
        QCOMPARE(configuring.back().value, static_cast<int>(parlovox::ConfiguringState::Skipped));
        QCOMPARE(configuring.back().text, std::string());
    }

    // The challenge asks the program for credentials; the answer registers the account.
    void authenticationAndRegistrationCarryTheirArguments() {
        auto model = CoreModel::getInstance();
        const std::string domain = mKamailio->domain();
        // The connection is kept so that it can be cut once the account is registered; later
        // challenges are then neither recorded nor answered by this handler.
        auto answer = connect(
            model.get(), &CoreModel::authenticationRequested, model.get(),
            [this, domain](const std::shared_ptr<parlovox::Core> &engine, const auto &info,
                           parlovox::AuthMethod method) {
                mAuthentications.add(
                    {engine, static_cast<int>(method), info->getUsername() + "@" + info->getRealm(), nullptr});
                // A clone is filled in, so the object passed with the signal stays unchanged. The
                // credentials must be added before the refresh, because the repeated REGISTER
                // needs them to answer the challenge.
                auto filled = info->clone();
                filled->setPassword(AlicePassword);
                engine->addAuthInfo(filled);
                engine->refreshRegisters();
            },
            Qt::DirectConnection);
        // The server address is where the registrar listens over UDP, while the identity uses its
        // SIP domain. The two are set separately because the domain need not be the network
        // address.
        const std::string server = "sip:" + mKamailio->address(testpeers::Transport::Udp);
        const std::string identity = "sip:alice@" + domain;
        mAccount = inSdkThread([server, identity]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity));
            params->setServerAddress(parlovox::Factory::get()->createAddress(server));
            auto account = engine->createAccount(params);
            engine->addAccount(account);
            return account;
        });
        // Searches all the events instead of the last one, so a further state arriving after Ok
        // cannot hide the success.
        const auto registered = [this]() {
            for (const auto &event : mRegistrations.values())
                if (event.value == static_cast<int>(parlovox::RegistrationState::Ok))
                    return true;
            return false;
        };
        // On a timeout the registrar's own log becomes the failure message, which shows how far
        // the exchange got.
        QTRY_VERIFY2_WITH_TIMEOUT(registered(), qPrintable(QString::fromStdString(mKamailio->log())), EventTimeoutMs);
        disconnect(answer);
        const auto engine = core();
        const auto authentications = mAuthentications.values();
        // One request only: the first answer must have been accepted, since a second challenge
        // passed to the program would add another entry.
        QCOMPARE(authentications.size(), std::size_t(1));
        QCOMPARE(authentications.front().core, engine);
        QCOMPARE(authentications.front().value, static_cast<int>(parlovox::AuthMethod::HttpDigest));
        QCOMPARE(authentications.front().text, "alice@" + domain);
        // The most recent event must name the account returned by createAccount, by identity, and
        // carry a message that is not empty.
        const auto last = mRegistrations.values().back();
        QCOMPARE(last.core, engine);
        QCOMPARE(last.object, std::static_pointer_cast<void>(mAccount));
        QVERIFY(!last.text.empty());
    }

    // A MESSAGE and then a call from a caller whose name holds spaces, quotes and a command separator.
    void incomingMessageAndCallReachTheSignalsAndTheCommand() {
        QVERIFY(mAccount);
        const QString output = mFolder.filePath("args.json");
        const QString marker = mFolder.filePath("marker");
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY(!python.isEmpty());
        // The script receives the output path as argv[1] and writes argv[2:] there as JSON. With
        // $1 as bob and $2 as the display name, the file holds a list of exactly those two
        // strings; a name split at its spaces would give more.
        const QString command =
            QStringLiteral("%1 -c \"import sys, json; open(sys.argv[1], 'w').write(json.dumps(sys.argv[2:]))\" "
                           "%2 $1 $2")
                .arg(python, output);
        const auto engine = core();
        inSdkThread([engine, command]() {
            engine->getConfig()->setString("ui", "command_line", command.toStdString());
            return true;
        });
        // In the SIP header a quote inside a quoted name is written as a backslash and a quote, so
        // this is the escaped form. expectedName below is the same name after unescaping. A shell
        // that interpreted the semicolon would run touch and create the marker file.
        const std::string display = "Bob \\\"the\\\" Builder; touch " + marker.toStdString();
        const QString expectedName = QStringLiteral("Bob \"the\" Builder; touch ") + marker;

        testpeers::Sipp::Options options;
        options.scenario = "caller-declined.xml";
        // The caller talks to the registrar, not to the program. The call reaches the program
        // through the registration of alice made in the previous case.
        options.target = mKamailio->address(testpeers::Transport::Udp);
        options.service = "bob";
        options.authUser = "bob";
        options.authPassword = BobPassword;
        options.keys = {{"domain", mKamailio->domain()}, {"callee", "alice"}, {"display", display}};
        // The option sets SIPp's media port; a free one avoids a clash with other sockets on the
        // same machine.
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        // Construction already starts the scenario: the message and the call arrive before wait()
        // is called further down.
        testpeers::Sipp caller(options);

        QTRY_VERIFY_WITH_TIMEOUT(!mMessages.values().empty(), EventTimeoutMs);
        const auto message = mMessages.values().front();
        QCOMPARE(message.core, engine);
        QCOMPARE(message.value, 1);
        // Only the beginning is compared, so a line end or other text that follows in the body
        // does not matter.
        QVERIFY(QString::fromStdString(message.text).startsWith("hello through the proxy"));

        // Returns the first call that reached IncomingReceived, or null while there is none. The
        // cast is valid because the handler for mCallStates stores calls and nothing else.
        const auto incoming = [this]() {
            for (const auto &event : mCallStates.values())
                if (event.value == static_cast<int>(parlovox::Call::State::IncomingReceived))
                    return std::static_pointer_cast<parlovox::Call>(event.object);
            return std::shared_ptr<parlovox::Call>();
        };
        QTRY_VERIFY_WITH_TIMEOUT(incoming() != nullptr, EventTimeoutMs);
        const auto call = incoming();
        // The command runs as a process of its own, so its file is polled. The call is still
        // unanswered at this point, which shows that the command runs on the incoming call and not
        // after it has ended.
        QTRY_COMPARE_WITH_TIMEOUT(readArguments(output), (QStringList{"bob", expectedName}), EventTimeoutMs);
        // This check has to follow the wait above: as long as the command has not run, a missing
        // marker proves nothing.
        QVERIFY(!QFile::exists(marker));

        // Zero is the success value of decline. It comes before wait(), because the caller's
        // scenario needs the refusal in order to finish.
        QCOMPARE(inSdkThread([call]() { return call->decline(parlovox::Reason::Declined); }), 0);
        const auto result = caller.wait();
        QVERIFY2(result.success, result.describe().c_str());
        const auto created = mCallsCreated.values();
        // No earlier case makes a call, so the recorder, though never cleared, must hold this
        // single one.
        QCOMPARE(created.size(), std::size_t(1));
        QCOMPARE(created.front().object, std::static_pointer_cast<void>(call));
        QCOMPARE(created.front().value, static_cast<int>(parlovox::Call::Dir::Incoming));
    }

    // While a call exists every account shows Busy, Online after the last one; do-not-disturb silences the
    // call tones again once the call is over.
    void callsDrivePresenceAndDoNotDisturbRestoresSilence() {
        QVERIFY(mAccount);
        const QString identity = QStringLiteral("sip:alice@") + QString::fromStdString(mKamailio->domain());
        QSharedPointer<AccountCore> alice;
        // The account list may not exist yet and alice may not be in it, so both are tried in each
        // round. The assignment inside the condition keeps the account that was found.
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getAccountList() &&
                                     (alice = App::getInstance()->getAccountList()->findAccountByAddress(identity)),
                                 EventTimeoutMs);
        QSignalSpy presences(alice.get(), &AccountCore::lSetPresence);
        const auto engine = core();
        // The command is emptied so that this call does not start the script of the previous case.
        // The tones are enabled after do-not-disturb, not before, so that finding them off at the
        // end can only be due to the handling of the call.
        inSdkThread([engine]() {
            engine->getConfig()->setString("ui", "command_line", "");
            SettingsModel::getInstance()->enableDnd(true);
            // Something turned the tones back on meanwhile, as a call-tone test would.
            engine->enableCallToneIndications(true);
            return true;
        });
        // Without this, incoming() would find the IncomingReceived event of the previous case and
        // the test would decline a call that is already over.
        mCallStates.clear();

        testpeers::Sipp::Options options;
        options.scenario = "caller-declined.xml";
        options.target = mKamailio->address(testpeers::Transport::Udp);
        options.service = "bob";
        options.authUser = "bob";
        options.authPassword = BobPassword;
        options.keys = {{"domain", mKamailio->domain()}, {"callee", "alice"}, {"display", "Bob"}};
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp caller(options);
        const auto incoming = [this]() {
            for (const auto &event : mCallStates.values())
                if (event.value == static_cast<int>(parlovox::Call::State::IncomingReceived))
                    return std::static_pointer_cast<parlovox::Call>(event.object);
            return std::shared_ptr<parlovox::Call>();
        };
        QTRY_VERIFY_WITH_TIMEOUT(incoming() != nullptr, EventTimeoutMs);
        // Automatic requests: neither chosen by the user nor a reset to automatic.
        const auto requested = [&presences](ParlovoxEnums::Presence wanted) {
            for (const auto &arguments : presences)
                if (arguments.at(0).value<ParlovoxEnums::Presence>() == wanted && !arguments.at(1).toBool() &&
                    !arguments.at(2).toBool())
                    return true;
            return false;
        };
        // Busy has to be seen before the call is declined, since afterwards the account goes back
        // to Online.
        QTRY_VERIFY_WITH_TIMEOUT(requested(ParlovoxEnums::Presence::Busy), EventTimeoutMs);
        const auto call = incoming();
        QCOMPARE(inSdkThread([call]() { return call->decline(parlovox::Reason::Declined); }), 0);
        const auto result = caller.wait();
        QVERIFY2(result.success, result.describe().c_str());
        // Taking the last entry is possible because the Busy request above has already put one in
        // the spy. Online must be the final request, not just one among several.
        QTRY_VERIFY_WITH_TIMEOUT(
            presences.last().at(0).value<ParlovoxEnums::Presence>() == ParlovoxEnums::Presence::Online, EventTimeoutMs);
        // The tones were on when the call came in, so false here means that they were switched off
        // again. The Online request seen before it marks the last call as over.
        QCOMPARE(inSdkThread([engine]() { return engine->callToneIndicationsEnabled(); }), false);
        inSdkThread([]() {
            // Do-not-disturb is switched back off, so that what runs later in this process does
            // not inherit it.
            SettingsModel::getInstance()->enableDnd(false);
            return true;
        });
    }

    // The contacts of a removed list follow the list itself.
    void aRemovedFriendListReportsItsContacts() {
        auto model = CoreModel::getInstance();
        // One recorder takes both signals, which preserves their order relative to each other; two
        // recorders would lose it.
        Recorder<std::shared_ptr<void>> removed;
        connect(
            model.get(), &CoreModel::friendListRemoved, model.get(),
            [&removed](const auto &, const auto &list) { removed.add(list); }, Qt::DirectConnection);
        connect(
            model.get(), &CoreModel::friendRemoved, model.get(),
            [&removed](const auto &contact) { removed.add(contact); }, Qt::DirectConnection);
        const auto engine = core();
        // The list is built and removed in a single visit to the SDK thread. The pointers that
        // come back keep the three objects alive, so the recorded events can be compared with them
        // by identity.
        const auto [list, first, second] = inSdkThread([engine]() {
            auto list = engine->createFriendList();
            list->setDisplayName("Removed soon");
            engine->addFriendList(list);
            auto first = engine->createFriend();
            first->setName("First");
            first->addAddress(parlovox::Factory::get()->createAddress("sip:first@example.org"));
            list->addFriend(first);
            auto second = engine->createFriend();
            second->setName("Second");
            second->addAddress(parlovox::Factory::get()->createAddress("sip:second@example.org"));
            list->addFriend(second);
            engine->removeFriendList(list);
            return std::make_tuple(list, first, second);
        });
        // Three events are expected, one for the list and one for each of its two contacts. They
        // are then checked in order: the list, then First and Second as they were added.
        QTRY_COMPARE_WITH_TIMEOUT(removed.values().size(), std::size_t(3), EventTimeoutMs);
        const auto values = removed.values();
        QCOMPARE(values[0], std::static_pointer_cast<void>(list));
        QCOMPARE(values[1], std::static_pointer_cast<void>(first));
        QCOMPARE(values[2], std::static_pointer_cast<void>(second));
        // The handlers hold a reference to the local recorder, so they must be gone before it is.
        // With a null slot this drops every connection of the signal whose receiver is the model,
        // not just the one made here.
        disconnect(model.get(), &CoreModel::friendListRemoved, model.get(), nullptr);
        disconnect(model.get(), &CoreModel::friendRemoved, model.get(), nullptr);
    }

    // Runs while the recorders still exist. The handlers from initTestCase write into members of
    // this object, and their connections are tied to the model, not to the test.
    void cleanupTestCase() { App::getInstance()->clean(); }
};

// The runner's result becomes the exit status of the process, which is how a failed case reaches
// whatever started the test.
int main(int argc, char *argv[]) {
    return inprocess::run<EngineEventsTest>(argc, argv);
}

#include "tst_engineevents.moc"
