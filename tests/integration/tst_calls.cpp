#include "App.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "cores/call/CallProxy.hpp"
#include "models/core/CoreModel.hpp"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/ldap.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>
#include <testpeers/slapd.hh>

using namespace std::chrono_literals;
using ParlovoxEnums::CallState;

namespace {
constexpr int EventTimeoutMs = 10000;
const int ProgramPort = testpeers::freePort();

std::shared_ptr<parlovox::Core> programCore() {
    return CoreModel::getInstance()->getCore();
}

// A second phone: its own engine on its own UDP port, driven from the test's thread, calling and called straight.
class PeerPhone : public parlovox::CoreListener, public parlovox::CallListener {
public:
    // The identity is what the other side sees; the phone itself is reached at uri().
    explicit PeerPhone(const std::string &user, const std::string &identity = {})
        : mUser(user), mPort(testpeers::freePort()) {
        const std::string path = mFolder.filePath(QStringLiteral("parlovoxrc")).toStdString();
        std::ofstream(path) << "[sip]\nsip_udp_port=" << mPort
                            << "\nsip_tcp_port=-1\nsip_tls_port=-1\nbind_address=127.0.0.1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n";
        core = parlovox::Factory::get()->createCore(path, "", nullptr);
        core->start();
        auto params = core->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity.empty() ? uri() : identity));
        params->enableRegister(false);
        core->addAccount(core->createAccount(params));
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { core->iterate(); });
        mTimer.start();
    }
    ~PeerPhone() override {
        mTimer.stop();
        core->removeListener(mSelf);
        core->stop();
    }
    void listen(const std::shared_ptr<PeerPhone> &self) {
        mSelf = self;
        core->addListener(self);
    }

    std::string uri() const { return "sip:" + mUser + "@127.0.0.1:" + std::to_string(mPort); }
    std::shared_ptr<parlovox::Call> call() const { return mCalls.empty() ? nullptr : mCalls.back(); }
    parlovox::Call::State state() const { return call() ? call()->getState() : parlovox::Call::State::Idle; }
    std::shared_ptr<parlovox::Call> callProgram() {
        return core->inviteAddressWithParams(
            parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1:" + std::to_string(ProgramPort)),
            core->createCallParams(nullptr));
    }

    std::shared_ptr<parlovox::Core> core;
    std::vector<int> receivedKeys;
    std::vector<parlovox::Call::State> states;

private:
    void onCallCreated(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &call) override {
        mCalls.push_back(call);
        call->addListener(mSelf);
    }
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &,
                            parlovox::Call::State state, const std::string &) override {
        states.push_back(state);
    }
    void onDtmfReceived(const std::shared_ptr<parlovox::Call> &, int dtmf) override { receivedKeys.push_back(dtmf); }

    QTemporaryDir mFolder;
    std::string mUser;
    int mPort;
    QTimer mTimer;
    std::vector<std::shared_ptr<parlovox::Call>> mCalls;
    std::shared_ptr<PeerPhone> mSelf;
};

std::shared_ptr<PeerPhone> makePeer(const std::string &user, const std::string &identity = {}) {
    auto peer = std::make_shared<PeerPhone>(user, identity);
    peer->listen(peer);
    return peer;
}

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}

QSharedPointer<CallCore> rowCore(int row) {
    return qSharedPointerObjectCast<CallCore>(callList()->getAt(row));
}

// The program's side of a call placed by the program itself, found by its row.
QSharedPointer<CallCore> placeCallTo(const PeerPhone &peer) {
    const int rows = callList()->rowCount();
    inSdkThread([&peer]() {
        auto core = programCore();
        return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(peer.uri()),
                                             core->createCallParams(nullptr)) != nullptr;
    });
    if (!QTest::qWaitFor([rows]() { return callList()->rowCount() == rows + 1; }, EventTimeoutMs))
        return nullptr;
    return rowCore(rows);
}

// What the interface sees when a call's state reaches QML: the error text must already be there.
struct StateTrace {
    QList<CallState> states;
    QStringList errorsAtState;
};
void trace(CallCore *core, StateTrace &trace) {
    QObject::connect(core, &CallCore::stateChanged, core, [core, &trace](CallState state) {
        trace.states.append(state);
        trace.errorsAtState.append(core->getLastErrorMessage());
    });
}
} // namespace

class CallsTest : public QObject {
    Q_OBJECT

    QQuickWindow mWindow;

    // A call from peer answered by the program, with both sides running.
    QSharedPointer<CallCore> answeredCallFrom(PeerPhone &peer) {
        const int rows = callList()->rowCount();
        peer.callProgram();
        if (!QTest::qWaitFor([rows]() { return callList()->rowCount() == rows + 1; }, EventTimeoutMs))
            return nullptr;
        auto core = rowCore(rows);
        if (!QTest::qWaitFor([core]() { return core->getState() == CallState::IncomingReceived; }, EventTimeoutMs))
            return nullptr;
        emit core->lAccept(false);
        if (!QTest::qWaitFor(
                [&peer, core]() {
                    return core->getState() == CallState::StreamsRunning &&
                           peer.state() == parlovox::Call::State::StreamsRunning;
                },
                EventTimeoutMs))
            return nullptr;
        return core;
    }

private slots:
    void initTestCase() {
        App::getInstance()->setMainWindow(&mWindow);
        QTRY_VERIFY_WITH_TIMEOUT(callList(), EventTimeoutMs);
    }

    void cleanup() {
        inSdkThread([]() { return programCore()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callList()->getHaveCall(), EventTimeoutMs);
    }

    // Ringing, answered, paused and resumed with the peer's own states, keyed, muted, recorded and hung up.
    void drivesAnIncomingCallFromRingToHangUp() {
        QAbstractItemModelTester tester(callList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto peer = makePeer("bob");
        peer->callProgram();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = rowCore(0);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::IncomingReceived, EventTimeoutMs);
        QCOMPARE(callList()->getFirstIncomingCall(), core);
        QCOMPARE(callList()->getCurrentCallCore(), core);
        QCOMPARE(core->getDir(), ParlovoxEnums::CallDir::Incoming);
        QCOMPARE(core->getRemoteAddress(), QString::fromStdString(peer->uri()));
        QCOMPARE(core->getRemoteName(), QStringLiteral("bob"));
        QVERIFY(!core->getRecordable());
        QVERIFY(!core->getIsStarted());

        QSignalSpy started(core.get(), &CallCore::isStartedChanged);
        emit core->lAccept(false);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QVERIFY(core->getRecordable());
        QVERIFY(!core->getLocalVideoEnabled());
        QVERIFY(!core->getCameraEnabled());
        QVERIFY(callList()->getHaveCall());
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsStarted(), EventTimeoutMs);
        QCOMPARE(started.count(), 1);
        // Statistics texts arrive while the call runs.
        QTRY_VERIFY_WITH_TIMEOUT(core->getAudioStats().bandwidth.startsWith(QStringLiteral("Bandwidth : \u2191 ")),
                                 EventTimeoutMs);
        QVERIFY2(core->getAudioStats().codec.startsWith(QStringLiteral("Codec: ")), qPrintable(core->getAudioStats().codec));
        QVERIFY(core->getAudioStats().jitterBufferSize.endsWith(QStringLiteral(" ms")));

        // Pause: the property follows the engine's state, not the request.
        QSignalSpy paused(core.get(), &CallCore::pausedChanged);
        core->setProperty("paused", true);
        QVERIFY(!core->getPaused());
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::Paused, EventTimeoutMs);
        QVERIFY(core->getPaused());
        QVERIFY(!core->getRecordable());
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::PausedByRemote, EventTimeoutMs);
        emit core->lSetPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QVERIFY(!core->getPaused());
        QCOMPARE(paused.count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);

        // Only the first key of the text is sent.
        emit core->lSendDtmf(QStringLiteral("5#"));
        QTRY_COMPARE_WITH_TIMEOUT(peer->receivedKeys, std::vector<int>{'5'}, EventTimeoutMs);

        emit core->lSetMicrophoneMuted(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getMicrophoneMuted(), EventTimeoutMs);
        QVERIFY(inSdkThread([core]() { return core->getModel()->getMonitor()->getMicrophoneMuted(); }));
        emit core->lSetSpeakerMuted(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getSpeakerMuted(), EventTimeoutMs);

        // Devices are switched on the running call; an id no capturing device has changes nothing.
        const auto devicesOfCall = [core]() {
            return inSdkThread([core]() {
                auto input = core->getModel()->getInputAudioDevice();
                auto output = core->getModel()->getOutputAudioDevice();
                return QStringList{input ? QString::fromStdString(input->getId()) : QString(),
                                   output ? QString::fromStdString(output->getId()) : QString()};
            });
        };
        emit core->lSetInputAudioDevice(QStringLiteral("No such card"));
        emit core->lSetInputAudioDevice(QStringLiteral("Null: null"));
        emit core->lSetOutputAudioDevice(QStringLiteral("Null: null"));
        QTRY_COMPARE_WITH_TIMEOUT(devicesOfCall(), (QStringList{QStringLiteral("Null: null"), QStringLiteral("Null: null")}),
                                  EventTimeoutMs);
        QCOMPARE(core->getState(), CallState::StreamsRunning);

        const QString recordFile =
            QString::fromStdString(inSdkThread([core]() { return core->getModel()->getRecordFile(); }));
        QVERIFY2(recordFile.startsWith(Paths::getCapturesDirPath()) && recordFile.endsWith(QStringLiteral("_alice_.mkv")),
                 qPrintable(recordFile));
        emit core->lStartRecording();
        QTRY_VERIFY_WITH_TIMEOUT(core->getRecording(), EventTimeoutMs);
        emit core->lStopRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getRecording(), EventTimeoutMs);
        QVERIFY(QFileInfo(recordFile).size() > 0);

        StateTrace states;
        trace(core.get(), states);
        emit core->lTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(peer->state() == parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QVERIFY(states.states.contains(CallState::End));
        QCOMPARE(states.states.last(), CallState::Released);
        QCOMPARE(core->getLastErrorMessage(), QString());
        QVERIFY(!callList()->getCurrentCallCore());
        QTRY_VERIFY_WITH_TIMEOUT(!callList()->getHaveCall(), EventTimeoutMs);
    }

    // Declining a ringing call answers 603 on the wire.
    void declinesWith603() {
        testpeers::Sipp::Options options;
        options.scenario = "direct-declined.xml";
        options.target = "127.0.0.1:" + std::to_string(ProgramPort);
        options.service = "alice";
        options.calls = 1;
        options.timeout = 20s;
        testpeers::Sipp sipp(options);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = rowCore(0);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::IncomingReceived, EventTimeoutMs);
        emit core->lDecline();
        const auto result = sipp.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QVERIFY2(QString::fromStdString(result.messages).contains(QStringLiteral("SIP/2.0 603 Decline")),
                 result.messages.c_str());
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
    }

    void showsWhyTheCallFailed_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("603") << int(parlovox::Reason::Declined) << QStringLiteral("User declined the call");
        QTest::newRow("486") << int(parlovox::Reason::Busy) << QStringLiteral("User is busy");
        QTest::newRow("404") << int(parlovox::Reason::NotFound) << QStringLiteral("User was not found");
        QTest::newRow("480") << int(parlovox::Reason::TemporarilyUnavailable)
                             << QStringLiteral("Temporarily unavailable");
        QTest::newRow("600") << int(parlovox::Reason::DoNotDisturb) << QStringLiteral("User cannot be disturbed");
    }

    // The peer refuses the program's call; the text is set before the failed state reaches the interface.
    void showsWhyTheCallFailed() {
        QFETCH(int, reason);
        QFETCH(QString, text);
        auto peer = makePeer("carol");
        auto core = placeCallTo(*peer);
        QVERIFY(core);
        QCOMPARE(core->getDir(), ParlovoxEnums::CallDir::Outgoing);
        StateTrace states;
        trace(core.get(), states);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::OutgoingRinging, EventTimeoutMs);
        peer->call()->decline(static_cast<parlovox::Reason>(reason));
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        const qsizetype failed = std::max(states.states.indexOf(CallState::Error), states.states.indexOf(CallState::End));
        QVERIFY2(failed >= 0, qPrintable(QDebug::toString(states.states)));
        QCOMPARE(states.errorsAtState.at(failed), text);
        QCOMPARE(core->getLastErrorMessage(), text);
    }

    // A target that is no address, or no current call, changes nothing.
    void ignoresTransferToGarbage() {
        auto peer = makePeer("dave");
        auto core = answeredCallFrom(*peer);
        QVERIFY(core);
        QSignalSpy transfer(core.get(), &CallCore::transferStateChanged);
        const auto before = peer->states.size();
        emit core->lTransferCall(QStringLiteral("<<>> @@"));
        emit core->lTransferCallToAnother(QStringLiteral("sip:nobody@127.0.0.1"));
        // A key sent afterwards arrives only once the two requests have been handled in order.
        emit core->lSendDtmf(QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(peer->receivedKeys, std::vector<int>{'1'}, EventTimeoutMs);
        QCOMPARE(transfer.count(), 0);
        QCOMPARE(core->getTransferState(), CallState::Idle);
        QCOMPARE(peer->states.size(), before);
        QCOMPARE(core->getState(), CallState::StreamsRunning);
    }

    // The peer is sent to a third phone, which ends up talking with it.
    void transfersBlindToAThirdParty() {
        auto bob = makePeer("bob");
        auto carol = makePeer("carol");
        auto core = answeredCallFrom(*bob);
        QVERIFY(core);
        emit core->lTransferCall(QString::fromStdString(carol->uri()));
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QCOMPARE(QString::fromStdString(carol->call()->getRemoteAddress()->getUsername()), QStringLiteral("bob"));
        QTRY_VERIFY_WITH_TIMEOUT(core->getTransferState() == CallState::Connected ||
                                     core->getTransferState() == CallState::StreamsRunning,
                                 EventTimeoutMs);
        carol->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
    }

    // A second call joins at the end and becomes current once it runs; ending it resumes the first.
    void followsTheCurrentCallAcrossTwoCalls() {
        auto bob = makePeer("bob");
        auto carol = makePeer("carol");
        auto first = answeredCallFrom(*bob);
        QVERIFY(first);
        QCOMPARE(callList()->getCurrentCallCore(), first);
        emit first->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::Paused, EventTimeoutMs);

        CallProxy proxy;
        proxy.setSourceModel(callList());
        QSignalSpy proxyCurrent(&proxy, &CallProxy::currentCallChanged);
        auto second = placeCallTo(*carol);
        QVERIFY(second);
        QCOMPARE(rowCore(1), second);
        QCOMPARE(callList()->getCurrentCallCore(), first);
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(second->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QCOMPARE(callList()->getCurrentCallCore(), second);
        QTRY_VERIFY_WITH_TIMEOUT(proxyCurrent.count() >= 1, EventTimeoutMs);
        QCOMPARE(proxy.getCurrentCall()->getCore(), second.get());
        QCOMPARE(proxy.getCurrentCall(), proxy.getCurrentCall());
        QVERIFY(proxy.getHaveCall());

        // Filters: the current call hidden, then the remote address matched literally and ignoring case.
        proxy.setShowCurrentCall(false);
        proxy.invalidate();
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.getAt(0).value<CallGui *>()->getCore(), first.get());
        proxy.setShowCurrentCall(true);
        proxy.setFilterText(QStringLiteral("CAROL"));
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.getAt(0).value<CallGui *>()->getCore(), second.get());
        proxy.setFilterText(QStringLiteral("bob@127.0.0."));
        QCOMPARE(proxy.rowCount(), 1);
        proxy.setFilterText(QStringLiteral("bob@127.0.0.1."));
        QCOMPARE(proxy.rowCount(), 0);
        proxy.setFilterText(QStringLiteral("bob@127x0"));
        QCOMPARE(proxy.rowCount(), 0);
        proxy.setFilterText(QStringLiteral("*"));
        QCOMPARE(proxy.rowCount(), 2);

        carol->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        QCOMPARE(callList()->getCurrentCallCore(), first);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QVERIFY(callList()->getHaveCall());
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        emit first->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callList()->getHaveCall(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!proxy.getHaveCall(), EventTimeoutMs);
    }

    // A caller no local contact knows is named from the directory.
    void namesTheCallerFromTheDirectory() {
        testpeers::Slapd slapd(testpeers::Slapd::Options{
            {{"Frank Directory", "Directory", {"sip:frank@quilbex7.test"}}}, "secret", {}, std::chrono::seconds(20)});
        const std::string url = slapd.url();
        const auto directory = inSdkThread([url]() {
            auto engine = programCore();
            auto params = engine->createLdapParams();
            params->setBaseObject(testpeers::Slapd::Base);
            params->setFilter("(|(cn=*)(mail=*))");
            params->setNameAttribute("cn");
            params->setSipAttribute("mail");
            params->enableTls(false);
            params->setAuthMethod(parlovox::Ldap::AuthMethod::Anonymous);
            auto created = engine->createLdapRemoteContactDirectory(params);
            created->setServerUrl(url);
            engine->addRemoteContactDirectory(created);
            return created;
        });
        auto frank = makePeer("frank", "sip:frank@quilbex7.test");
        frank->callProgram();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = rowCore(0);
        QCOMPARE(core->getRemoteAddress(), QStringLiteral("sip:frank@quilbex7.test"));
        QTRY_COMPARE_WITH_TIMEOUT(core->getRemoteName(), QStringLiteral("Frank Directory"), EventTimeoutMs);
        inSdkThread([directory]() {
            programCore()->removeRemoteContactDirectory(directory);
            return true;
        });
    }

    // No conference can be made of the calls: the failure is told once.
    void tellsOnceThatCallsCannotBeMerged() {
        auto bob = makePeer("bob");
        auto core = answeredCallFrom(*bob);
        QVERIFY(core);
        CallProxy proxy;
        proxy.setSourceModel(callList());
        QTest::ignoreMessage(QtWarningMsg, "[CallList]: Failed to merge calls");
        emit proxy.lMergeAll();
        // The popup is queued to the window after the warning; the call itself is left as it was.
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QCOMPARE(callList()->rowCount(), 1);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    return inprocess::run<CallsTest>(argc, argv, options);
}

#include "tst_calls.moc"
