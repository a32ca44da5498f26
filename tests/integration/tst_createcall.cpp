/*
 * Places outgoing calls through the running program and checks them from both ends: the engine's
 * call objects on one side, the SIP messages received by a local SIPp peer on the other. A typical
 * test starts the peer, registers an account at its port, asks for a call with Utils::createCall
 * or ToolModel::createCall, then polls until the call or a toast appears. Engine objects are
 * reached through inSdkThread, while the checks run in the test's own thread. Accounts, calls,
 * toasts and the call wait timeout outlive a single test, so init and cleanup reset them around
 * each one.
 */
#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "Thread.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

using namespace std::chrono_literals;

namespace {
// Upper bound for the polling checks, in milliseconds; a QTRY macro goes on as soon as its
// condition holds, so a passing test rarely waits this long.
constexpr int EventTimeoutMs = 20000;

std::shared_ptr<parlovox::Address> address(const std::string &text) {
    return parlovox::Factory::get()->createAddress(text);
}

// Adds an account of identity `identity`, registering at `registrarPort` (0: not registering).
std::shared_ptr<parlovox::Account> addAccount(const std::string &identity, int registrarPort, bool makeDefault) {
    // The arguments are captured by copy, so the lambda holds nothing that belongs to the calling
    // thread's stack.
    return inSdkThread([=]() {
        auto core = engine();
        auto params = core->createAccountParams();
        params->setIdentityAddress(address(identity));
        if (registrarPort) {
            params->setServerAddress(address("sip:127.0.0.1:" + std::to_string(registrarPort)));
            params->setExpires(3600);
        } else {
            // Without registration the account never reaches the Ok state, which gives the tests
            // an account that stays unable to place a call.
            params->enableRegister(false);
        }
        auto account = core->createAccount(params);
        core->addAccount(account);
        if (makeDefault)
            core->setDefaultAccount(account);
        return account;
    });
}

void removeAccounts() {
    inSdkThread([]() {
        auto core = engine();
        for (const auto &account : core->getAccountList())
            core->removeAccount(account);
        return true;
    });
}

// A registrar and callee that answers the REGISTER after registerDelayMs, then takes one call.
testpeers::Sipp::Options peerOptions(int registerDelayMs) {
    testpeers::Sipp::Options options;
    options.scenario = "registrar-callee.xml";
    options.service = "bob";
    // One for the REGISTER exchange and one for the INVITE dialog: SIPp counts by Call-ID, so a
    // registration uses up a call too.
    options.calls = 2;
    options.timeout = 20s;
    // SIPp's -d sets the default pause length in milliseconds, which is how the delay reaches the
    // scenario; -mp takes a free media port so that a fixed one cannot clash.
    options.extraArguments = {"-d", std::to_string(registerDelayMs), "-mp",
                              std::to_string(testpeers::Sipp::freeMediaPort())};
    return options;
}

// Counts request lines only: the multiline ^ ties the match to a line start, so "INVITE
// sip:bob@..." counts while "CSeq: 20 INVITE" does not. A retransmitted or repeated INVITE in the
// log counts again.
qsizetype countInvites(const std::string &messages) {
    return QString::fromStdString(messages).count(
        QRegularExpression(QStringLiteral("^INVITE sip:"), QRegularExpression::MultilineOption));
}

} // namespace

class CreateCallTest : public QObject {
    Q_OBJECT

    ShownToasts mToasts;

    // Hangs up the one call once it runs and lets the peer finish its scenario.
    void hangUpAndFinish(const std::shared_ptr<parlovox::Call> &call, testpeers::Sipp &peer) {
        // Waits for running media first, so the hang-up ends an established call and not one that
        // is still being set up.
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        inSdkThread([call]() { return call->terminate(); });
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::Released, EventTimeoutMs);
        // Waits for the peer only after the call is released, when the hang-up has gone through.
        // Callers ask wait() again afterwards to read the recorded messages.
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QCOMPARE(countInvites(result.messages), 1);
    }

private slots:
    void initTestCase() {
        // Toasts show on the program's own main window, once it is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), 60000);
        inSdkThread([]() {
            // Both sound directions are set before the first test places a call, so the calls do
            // not depend on the machine's own devices.
            auto config = engine()->getConfig();
            config->setString("sound", "capture_dev_id", "Null: null");
            config->setString("sound", "playback_dev_id", "Null: null");
            return true;
        });
    }

    void init() {
        mToasts.clear();
        // Restored for every test because dropsAWaitingCallAfterTheTimeOut shortens this shared
        // setting to 300 ms.
        ToolModel::setCallWaitTimeout(30s);
    }

    void cleanup() {
        // Runs after failed tests as well, so a call left open cannot spoil the next test. Calls
        // end before the accounts go, because a call still refers to its account.
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_VERIFY_WITH_TIMEOUT(calls().empty(), EventTimeoutMs);
        removeAccounts();
    }

    // The headers and the encryption asked for go with the one INVITE; the recording is named after the callee.
    void placesTheCallWithItsHeadersAndRecordingFile() {
        testpeers::Sipp peer(peerOptions(0));
        // The port must be open before the account is added, since adding it starts the
        // registration.
        QVERIFY(peer.waitListening(20s));
        auto account = addAccount("sip:alice@quilbex7.test", peer.localPort(), true);
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([account]() { return account->getState(); }) ==
                                     parlovox::RegistrationState::Ok,
                                 EventTimeoutMs);

        Utils::createCall(QStringLiteral("bob"), {}, static_cast<int>(parlovox::MediaEncryption::SRTP), {},
                          {{QStringLiteral("X-Quilbex-Case"), QStringLiteral("headers-1")},
                           {QStringLiteral("X-Quilbex-Other"), QStringLiteral("two words")}});
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto call = calls().front();
        // Clones the parameters in the SDK thread, so the checks below read a copy that stays the
        // same while the call moves on.
        const auto params = inSdkThread([call]() { return call->getParams()->clone(); });
        QCOMPARE(params->getMediaEncryption(), parlovox::MediaEncryption::SRTP);
        QCOMPARE(params->getAccount(), account);
        QVERIFY(params->micEnabled());
        QVERIFY(!params->videoEnabled());
        QCOMPARE(params->getVideoDirection(), parlovox::MediaDirection::RecvOnly);
        const QString recordFile = QString::fromStdString(params->getRecordFile());
        // The folder is escaped because its path may hold characters special to a pattern, and the
        // anchoring demands that the whole path match. Folder and file name are joined directly,
        // so the folder must end with its separator.
        const QRegularExpression recordName(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(Paths::getCapturesDirPath()) +
            QStringLiteral("\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_bob_\\.mkv")));
        QVERIFY2(recordName.match(recordFile).hasMatch(), qPrintable(recordFile));
        // The lookup has to come before the hang-up, while the engine still lists the call.
        QCOMPARE(inSdkThread([]() { return ToolModel::getCallByRemoteAddress(QStringLiteral("bob")); }), call);
        QVERIFY(!inSdkThread([]() { return ToolModel::getCallByRemoteAddress(QStringLiteral("carl")); }));

        hangUpAndFinish(call, peer);
        const auto result = peer.wait();
        const QString messages = QString::fromStdString(result.messages);
        QVERIFY2(messages.contains(QStringLiteral("INVITE sip:bob@quilbex7.test")), qPrintable(messages));
        QVERIFY2(messages.contains(QStringLiteral("X-Quilbex-Case: headers-1")), qPrintable(messages));
        QVERIFY2(messages.contains(QStringLiteral("X-Quilbex-Other: two words")), qPrintable(messages));
        // RTP/SAVP with a crypto line means SRTP is offered as required, with the key in the SDP;
        // a plain RTP/AVP offer fails here.
        QVERIFY2(messages.contains(QStringLiteral("m=audio ")) && messages.contains(QStringLiteral(" RTP/SAVP ")) &&
                     messages.contains(QStringLiteral("a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:")),
                 qPrintable(messages));
        QVERIFY(mToasts.popups().empty());
    }

    // Without a choice the call takes the encryption the settings show, also before they are saved.
    void aCallWithoutAChoiceTakesTheEncryptionTheSettingsShow() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getSettings(), EventTimeoutMs);
        const auto settings = App::getInstance()->getSettings();
        // The engine must start out without encryption, or the SRTP found later would not prove
        // that the settings' value was used.
        QCOMPARE(inSdkThread([]() { return engine()->getMediaEncryption(); }), parlovox::MediaEncryption::None);
        settings->setMediaEncryption(
            ParlovoxEnums::mediaEncryptionToVariant(static_cast<int>(ParlovoxEnums::MediaEncryption::Srtp)));
        // The guard undoes the unsaved change on every way out, including the early return of a
        // failed check, so later tests see the former settings.
        const auto restore = qScopeGuard([settings]() { settings->undo(true); });
        testpeers::Sipp peer(peerOptions(0));
        QVERIFY(peer.waitListening(20s));
        auto account = addAccount("sip:alice@quilbex7.test", peer.localPort(), true);
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([account]() { return account->getState(); }) ==
                                     parlovox::RegistrationState::Ok,
                                 EventTimeoutMs);

        // Passing None counts as making no choice, so the call is expected to come out with SRTP.
        Utils::createCall(QStringLiteral("bob"), {}, static_cast<int>(parlovox::MediaEncryption::None), {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto call = calls().front();
        QCOMPARE(inSdkThread([call]() { return call->getParams()->getMediaEncryption(); }),
                 parlovox::MediaEncryption::SRTP);
        // Still None in the engine: the encryption reached the call from the unsaved settings and
        // not by way of a save.
        QCOMPARE(inSdkThread([]() { return engine()->getMediaEncryption(); }), parlovox::MediaEncryption::None);
        hangUpAndFinish(call, peer);
        const QString messages = QString::fromStdString(peer.wait().messages);
        QVERIFY2(messages.contains(QStringLiteral(" RTP/SAVP ")) &&
                     messages.contains(QStringLiteral("a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:")),
                 qPrintable(messages));
    }

    void showsWhyAnAddressCannotBeCalled() {
        testpeers::Sipp peer(peerOptions(0));
        QVERIFY(peer.waitListening(20s));
        auto account = addAccount("sip:alice@quilbex7.test", peer.localPort(), true);
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([account]() { return account->getState(); }) ==
                                     parlovox::RegistrationState::Ok,
                                 EventTimeoutMs);
        // Has to be announced before the call is asked for. The text must match exactly, and the
        // test fails if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg,
                             "[ToolModel] The calling address is not an interpretable SIP address: <<>> @@");
        Utils::createCall(QStringLiteral("<<>> @@"));
        QTRY_COMPARE_WITH_TIMEOUT(mToasts.popups().size(), size_t(1), EventTimeoutMs);
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Error"));
        // The toast has a space before the colon and the log line has none, so the two texts are
        // not interchangeable.
        QCOMPARE(mToasts.popups().front().description,
                 QStringLiteral("The calling address is not an interpretable SIP address : <<>> @@"));
        QVERIFY(!mToasts.popups().front().isSuccess);
        QVERIFY(calls().empty());
        // No INVITE reaches the peer here, so its scenario cannot complete and it is stopped
        // instead of waited for.
        peer.stop();
    }

    // Asked while the account registers: no popup, and only the newest request is placed once it is registered.
    void placesTheNewestWaitingCallOnceRegistered() {
        // The 1500 ms delay leaves time to ask for calls while the registration is still
        // unanswered.
        testpeers::Sipp peer(peerOptions(1500));
        QVERIFY(peer.waitListening(20s));
        addAccount("sip:alice@quilbex7.test", peer.localPort(), true);
        // Both requests and the checks run in one pass on the SDK thread. createCall returns true
        // for a request that is merely waiting, and the second one, bob, takes the place of carl.
        const bool waiting = inSdkThread([]() {
            return ToolModel::createCall(QStringLiteral("carl")) && ToolModel::createCall(QStringLiteral("bob")) &&
                   ToolModel::hasWaitingCall() && engine()->getCalls().empty();
        });
        QVERIFY(waiting);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto call = calls().front();
        QCOMPARE(inSdkThread([call]() { return call->getRemoteAddress()->getUsername(); }), std::string("bob"));
        QVERIFY(!inSdkThread([]() { return ToolModel::hasWaitingCall(); }));
        hangUpAndFinish(call, peer);
        QVERIFY(mToasts.popups().empty());
    }

    void dropsAWaitingCallAfterTheTimeOut() {
        ToolModel::setCallWaitTimeout(300ms);
        // Port 0 turns registration off, so the waiting call can end only through the timeout.
        addAccount("sip:alice@quilbex7.test", 0, true);
        // The pattern may match anywhere in the warning, so the text after "bob" is left open.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No registered account after 300 ms, the call to bob"));
        Utils::createCall(QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(mToasts.popups().size(), size_t(1), EventTimeoutMs);
        QCOMPARE(mToasts.popups().front().description, QStringLiteral("Call could not be created"));
        QVERIFY(!mToasts.popups().front().isSuccess);
        QVERIFY(calls().empty());
        QVERIFY(!inSdkThread([]() { return ToolModel::hasWaitingCall(); }));
    }

    // The call goes through the account it is asked from, even when the default one cannot call.
    void callsThroughTheGivenLocalAccount() {
        testpeers::Sipp peer(peerOptions(0));
        QVERIFY(peer.waitListening(20s));
        // The default account does not register, so a call that wrongly fell back to it would not
        // reach the peer.
        addAccount("sip:idle@quilbex7.test", 0, true);
        auto office = addAccount("sip:office@quilbex7.test", peer.localPort(), false);
        QTRY_VERIFY_WITH_TIMEOUT(
            inSdkThread([office]() { return office->getState(); }) == parlovox::RegistrationState::Ok, EventTimeoutMs);
        Utils::createCall(QStringLiteral("bob"), {}, 0, {}, {}, QStringLiteral("sip:office@quilbex7.test"));
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto call = calls().front();
        // Compares the account objects themselves; the From header below confirms the same choice
        // in what was sent.
        QCOMPARE(inSdkThread([call]() { return call->getParams()->getAccount(); }), office);
        hangUpAndFinish(call, peer);
        const QString messages = QString::fromStdString(peer.wait().messages);
        // The dot does not match a line break, so the address must stand on the From line itself
        // and not in a later header.
        QVERIFY2(messages.contains(QRegularExpression(QStringLiteral("From: .*sip:office@quilbex7.test"))),
                 qPrintable(messages));
    }
};

// The tests need the program's App instance and main window, so they start through inprocess::run
// and not through a plain Qt Test main.
int main(int argc, char *argv[]) {
    return inprocess::run<CreateCallTest>(argc, argv);
}

#include "tst_createcall.moc"
