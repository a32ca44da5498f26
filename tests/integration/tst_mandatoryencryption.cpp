/*
 * Runs the program in-process against a scripted SIP peer and proves that a call requested through
 * a command line message is set up with SRTP. Setup makes SRTP mandatory on the shared engine, and
 * the test then registers an account at the peer, places the call, reads the negotiated encryption
 * and hangs up. Engine objects are touched inside inSdkThread, while the test's own thread polls
 * for each state. The order matters: the account needs the peer's port, and the call needs the
 * registration.
 */
#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QQuickWindow>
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
// Applies to each polled wait separately, so a slow registration does not shorten the time left
// for the call.
constexpr int EventTimeoutMs = 20000;
} // namespace

// The command line asks for no encryption; the "media encryption mandatory" setting still holds.
class MandatoryEncryptionTest : public QObject {
    Q_OBJECT

    QQuickWindow mWindow;

private slots:
    void initTestCase() {
        App::getInstance()->setMainWindow(&mWindow);
        inSdkThread([]() {
            auto core = engine();
            auto config = core->getConfig();
            // Null devices let the call run its streams without sound hardware on the test
            // machine.
            config->setString("sound", "capture_dev_id", "Null: null");
            config->setString("sound", "playback_dev_id", "Null: null");
            core->setMediaEncryption(parlovox::MediaEncryption::SRTP);
            core->setMediaEncryptionMandatory(true);
            return true;
        });
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getGlobalState(); }), parlovox::GlobalState::On,
                                  EventTimeoutMs);
    }

    void aCommandLineCallGoesOutEncrypted() {
        testpeers::Sipp::Options options;
        options.scenario = "registrar-srtp-callee.xml";
        options.service = "bob";
        // SIPp tells calls apart by Call-ID, and the registration and the INVITE carry different
        // ones, so one test call needs two.
        options.calls = 2;
        options.timeout = 20s;
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        options.keys["srtp_key"] = "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNk";
        testpeers::Sipp peer(options);
        // The port read below goes into the account's server address, so the peer has to be
        // listening first.
        QVERIFY(peer.waitListening(20s));
        auto account = inSdkThread([port = peer.localPort()]() {
            auto core = engine();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@quilbex7.test"));
            params->setServerAddress(parlovox::Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(port)));
            params->setExpires(3600);
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            return account;
        });
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([account]() { return account->getState(); }) ==
                                     parlovox::RegistrationState::Ok,
                                 EventTimeoutMs);

        // What a second start hands the running program for `quilbex7 call sip-address=…`.
        emit App::getInstance()->receivedMessage(0, QByteArray("call sip-address=sip:bob@quilbex7.test"));
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        // Holding the pointer keeps the call object alive after the engine drops it from its list,
        // so Released can still be observed.
        const auto call = calls().front();
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        // The current parameters tell what the running call uses, which is why StreamsRunning is
        // awaited first.
        QCOMPARE(inSdkThread([call]() { return call->getCurrentParams()->getMediaEncryption(); }),
                 parlovox::MediaEncryption::SRTP);
        inSdkThread([call]() { return call->terminate(); });
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::Released, EventTimeoutMs);
        // The peer checked the offer: RTP/SAVP with a key.
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<MandatoryEncryptionTest>(argc, argv);
}

#include "tst_mandatoryencryption.moc"
