#include "App.hpp"
#include "GroupCallPeers.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "cores/call/CallProxy.hpp"
#include "cores/camera/CameraGui.hpp"
#include "cores/conference/ConferenceCore.hpp"
#include "cores/conference/ConferenceGui.hpp"
#include "cores/conference/ParticipantDeviceCore.hpp"
#include "cores/conference/ParticipantDeviceGui.hpp"
#include "cores/conference/ParticipantDeviceList.hpp"
#include "cores/conference/ParticipantDeviceProxy.hpp"
#include "cores/conference/ParticipantGui.hpp"
#include "cores/conference/ParticipantList.hpp"
#include "cores/conference/ParticipantProxy.hpp"
#include "models/call/CallModel.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>
#include <parlovox/conference.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/ldap.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>

#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/sipp.hh>
#include <testpeers/slapd.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>

using namespace std::chrono_literals;
using ParlovoxEnums::CallState;

namespace {
constexpr int EventTimeoutMs = 20000;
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
    // The call a conference server placed to this phone; null before it came.
    std::shared_ptr<parlovox::Call> focusCall() const {
        for (const auto &call : mCalls)
            if (call->getRemoteAddress() && call->getRemoteAddress()->hasUriParam("isfocus"))
                return call;
        return nullptr;
    }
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

// The first call's rows are built twice (once when it is created, once by the reload its start asks for), so calls
// are told apart by their remote address rather than by their core.
QString addressOf(const QSharedPointer<CallCore> &core) {
    return core ? core->getRemoteAddress() : QString();
}
QString currentAddress() {
    return addressOf(callList()->getCurrentCallCore());
}

// The program's side of a call placed by the program itself, found by its row.
QSharedPointer<CallCore> placeCallTo(const PeerPhone &peer,
                                     parlovox::MediaEncryption encryption = parlovox::MediaEncryption::None) {
    const int rows = callList()->rowCount();
    inSdkThread([&peer, encryption]() {
        auto core = programCore();
        auto params = core->createCallParams(nullptr);
        params->setMediaEncryption(encryption);
        return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(peer.uri()), params) != nullptr;
    });
    if (!QTest::qWaitFor([rows]() { return callList()->rowCount() == rows + 1; }, EventTimeoutMs))
        return nullptr;
    return rowCore(rows);
}

// What the interface sees when a call's state reaches QML: the error text must already be there.
struct StateTrace {
    QList<CallState> states;
    QStringList errorsAtState;
    // Last, so that it goes first: a case that fails early leaves no call writing into a trace that is gone.
    QObject context;
};
void trace(CallCore *core, StateTrace &trace) {
    QObject::connect(core, &CallCore::stateChanged, &trace.context, [core, &trace](CallState state) {
        trace.states.append(state);
        trace.errorsAtState.append(core->getLastErrorMessage());
    });
}

// A 16-bit mono WAV file of a 1 kHz tone.
bool writeTone(const QString &path, int seconds) {
    constexpr int Rate = 16000;
    QByteArray samples;
    for (int i = 0; i < Rate * seconds; ++i) {
        const auto value = static_cast<qint16>(8000 * std::sin(2 * M_PI * 1000 * i / Rate));
        samples.append(reinterpret_cast<const char *>(&value), 2);
    }
    QByteArray header("RIFF");
    const auto u32 = [&header](quint32 value) { header.append(reinterpret_cast<const char *>(&value), 4); };
    const auto u16 = [&header](quint16 value) { header.append(reinterpret_cast<const char *>(&value), 2); };
    u32(36 + samples.size());
    header.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(Rate), u32(Rate * 2), u16(2), u16(16);
    header.append("data");
    u32(samples.size());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header + samples) == header.size() + samples.size();
}

// Level of the 16-bit frames [from, to) of a WAV file's data, as a root mean square over every channel.
double levelOf(const QByteArray &wav, int channels, qsizetype fromFrame, qsizetype toFrame) {
    const qsizetype start = 44 + 2 * channels * fromFrame;
    const qsizetype end = std::min<qsizetype>(44 + 2 * channels * toFrame, wav.size());
    double sum = 0;
    qsizetype count = 0;
    for (qsizetype at = start; at + 1 < end; at += 2, ++count) {
        qint16 value;
        std::memcpy(&value, wav.constData() + at, 2);
        sum += double(value) * value;
    }
    return count ? std::sqrt(sum / count) : 0;
}

// The local sounds the engine plays on the file card, counted as the card closes their file: one each.
class PlayedSounds {
public:
    PlayedSounds(const QString &folder, const QString &name)
        : mName(name.toUtf8()), mWatch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Opens are watched too, only so that the closes of sounds in a row are not merged into one event.
        if (mWatch >= 0 && inotify_add_watch(mWatch, folder.toUtf8().constData(), IN_OPEN | IN_CLOSE_WRITE) < 0) {
            ::close(mWatch);
            mWatch = -1;
        }
    }
    ~PlayedSounds() {
        if (mWatch >= 0)
            ::close(mWatch);
    }
    PlayedSounds(const PlayedSounds &) = delete;
    PlayedSounds &operator=(const PlayedSounds &) = delete;

    bool isValid() const { return mWatch >= 0; }

    int count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(mWatch, buffer, sizeof buffer)) > 0;)
            for (char *at = buffer; at < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if ((event->mask & IN_CLOSE_WRITE) && event->len > 0 && mName == event->name)
                    ++mCount;
                at += sizeof(inotify_event) + event->len;
            }
        return mCount;
    }

private:
    QByteArray mName;
    int mWatch;
    int mCount = 0;
};
} // namespace

class CallsTest : public QObject {
    Q_OBJECT

    ShownToasts mToasts;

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

    // Calls to each peer, answered there and then merged into one conference at the focus; the program's one call
    // into it, once it shows the conference with every device.
    QSharedPointer<CallCore> conferenceWith(const std::vector<std::shared_ptr<PeerPhone>> &peers) {
        QSharedPointer<CallCore> previous;
        for (const auto &peer : peers) {
            if (previous) {
                emit previous->lSetPaused(true);
                if (!QTest::qWaitFor([previous]() { return previous->getState() == CallState::Paused; },
                                     EventTimeoutMs))
                    return nullptr;
            }
            auto call = placeCallTo(*peer);
            if (!call ||
                !QTest::qWaitFor([&peer]() { return peer->state() == parlovox::Call::State::IncomingReceived; },
                                 EventTimeoutMs))
                return nullptr;
            peer->call()->accept();
            if (!QTest::qWaitFor([call]() { return call->getState() == CallState::StreamsRunning; }, EventTimeoutMs))
                return nullptr;
            previous = call;
        }
        emit callList()->lMergeAll();
        for (const auto &peer : peers) {
            if (!QTest::qWaitFor(
                    [&peer]() {
                        return peer->focusCall() &&
                               peer->focusCall()->getState() == parlovox::Call::State::IncomingReceived;
                    },
                    EventTimeoutMs))
                return nullptr;
            peer->focusCall()->accept();
        }
        const int devices = static_cast<int>(peers.size()) + 1;
        if (!QTest::qWaitFor(
                [devices]() {
                    auto core = callList()->rowCount() == 1 ? rowCore(0) : nullptr;
                    return core && core->getConferenceCore() &&
                           core->getConferenceCore()->getParticipantDeviceCount() == devices;
                },
                EventTimeoutMs))
            return nullptr;
        return rowCore(0);
    }

private slots:
    void initTestCase() {
        // Toasts show on the program's own main window, once it is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(callList(), EventTimeoutMs);
    }

    void init() { mToasts.clear(); }

    void cleanup() {
        inSdkThread([]() { return programCore()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callList()->getHaveCall(), EventTimeoutMs);
    }

    // Ringing, answered, paused and resumed with the peer's own states, keyed, muted, recorded and hung up.
    void drivesAnIncomingCallFromRingToHangUp() {
        auto peer = makePeer("bob");
        peer->callProgram();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = rowCore(0);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::IncomingReceived, EventTimeoutMs);
        QCOMPARE(addressOf(callList()->getFirstIncomingCall()), core->getRemoteAddress());
        QCOMPARE(core->getDir(), ParlovoxEnums::CallDir::Incoming);
        QCOMPARE(core->getRemoteAddress(), QString::fromStdString(peer->uri()));
        QCOMPARE(core->getRemoteName(), QStringLiteral("bob"));
        QVERIFY(!core->getRecordable());
        QVERIFY(!core->getIsStarted());
        // The configuration names no layout: a new call starts on the engine's default.
        QCOMPARE(core->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::ActiveSpeaker);

        // Listeners of a state see the properties that state sets already set.
        QList<QPair<CallState, QPair<bool, bool>>> seenAtState;
        QStringList startOrder;
        // The call outlives the case when it fails: its states must not reach the lists above once they are gone.
        QObject listening;
        QObject::connect(core.get(), &CallCore::stateChanged, &listening, [core, &seenAtState](CallState state) {
            seenAtState.append({state, {core->getRecordable(), core->getPaused()}});
        });
        QSignalSpy started(core.get(), &CallCore::isStartedChanged);
        // The first positive duration starts the call before it is told.
        QObject::connect(core.get(), &CallCore::isStartedChanged, &listening,
                         [&startOrder]() { startOrder.append(QStringLiteral("started")); });
        QObject::connect(core.get(), &CallCore::durationChanged, &listening,
                         [&startOrder](int duration) { startOrder.append(QString::number(duration)); });
        emit core->lAccept(false);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QVERIFY(core->getRecordable());
        QVERIFY(!core->getLocalVideoEnabled());
        QVERIFY(!core->getCameraEnabled());
        // The peer offered no video stream.
        QVERIFY(!core->getRemoteVideoEnabled());
        QVERIFY(callList()->getHaveCall());
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), core->getRemoteAddress(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsStarted(), EventTimeoutMs);
        QCOMPARE(started.count(), 1);
        QVERIFY2(startOrder.size() >= 2 && startOrder.at(0) == QStringLiteral("started") &&
                     startOrder.at(1).toInt() > 0,
                 qPrintable(startOrder.join(QLatin1Char(' '))));
        // Statistics texts arrive while the call runs.
        QTRY_VERIFY_WITH_TIMEOUT(core->getAudioStats().bandwidth.startsWith(QStringLiteral("Bandwidth : \u2191 ")),
                                 EventTimeoutMs);
        QVERIFY2(core->getAudioStats().codec.startsWith(QStringLiteral("Codec: ")),
                 qPrintable(core->getAudioStats().codec));
        QVERIFY(core->getAudioStats().jitterBufferSize.endsWith(QStringLiteral(" ms")));
        // and keep coming while it runs. Counted where the engine tells them: texts that read the same as before
        // change no property, and a steady call's often do.
        auto audioReports = std::make_shared<std::atomic<int>>(0);
        QVERIFY(inSdkThread([core, audioReports, &listening]() {
            QObject::connect(
                core->getModel().get(), &CallModel::statsUpdated, &listening,
                [audioReports](const std::shared_ptr<parlovox::Call> &,
                               const std::shared_ptr<const parlovox::CallStats> &stats) {
                    if (stats && stats->getType() == parlovox::StreamType::Audio)
                        ++*audioReports;
                },
                Qt::DirectConnection);
            return true;
        }));
        QTRY_VERIFY_WITH_TIMEOUT(*audioReports >= 2, EventTimeoutMs);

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
        const auto seen = [&seenAtState](CallState state) {
            for (const auto &entry : seenAtState)
                if (entry.first == state)
                    return entry.second;
            return QPair<bool, bool>{false, false};
        };
        QCOMPARE(seen(CallState::StreamsRunning), (QPair<bool, bool>{true, false}));
        QCOMPARE(seen(CallState::Paused), (QPair<bool, bool>{false, true}));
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
        QTRY_COMPARE_WITH_TIMEOUT(
            devicesOfCall(), (QStringList{QStringLiteral("Null: null"), QStringLiteral("Null: null")}), EventTimeoutMs);
        QCOMPARE(core->getState(), CallState::StreamsRunning);

        const QString recordFile =
            QString::fromStdString(inSdkThread([core]() { return core->getModel()->getRecordFile(); }));
        QVERIFY2(recordFile.startsWith(Paths::getCapturesDirPath()) &&
                     recordFile.endsWith(QStringLiteral("_alice_.mkv")),
                 qPrintable(recordFile));
        emit core->lStartRecording();
        QTRY_VERIFY_WITH_TIMEOUT(core->getRecording(), EventTimeoutMs);
        QVERIFY(mToasts.popups().empty());
        emit core->lStopRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getRecording(), EventTimeoutMs);
        QFile recorded(recordFile);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // A Matroska file opens with the EBML header.
        QCOMPARE(recorded.read(4), QByteArray::fromHex("1a45dfa3"));
        QTRY_COMPARE_WITH_TIMEOUT(mToasts.popups().size(), size_t(1), EventTimeoutMs);
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Recording ended"));
        QCOMPARE(mToasts.popups().front().description,
                 QStringLiteral("Recording has been saved in file : ") + recordFile);
        QVERIFY(mToasts.popups().front().isSuccess);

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

    // Only the end of a recording that ran is told: a start the engine cannot carry out shows nothing.
    void tellsOnlyTheEndOfARecordingThatRan() {
        auto peer = makePeer("bob");
        auto core = answeredCallFrom(*peer);
        QVERIFY(core);
        const std::string goodFile = inSdkThread([core]() { return core->getModel()->getRecordFile(); });
        QTemporaryDir folder;
        const std::string missingFolderFile = folder.filePath(QStringLiteral("missing/call.mkv")).toStdString();
        // The file is set by an update of the call: it records again once the update is through.
        const auto recordsInto = [core](const std::string &file) {
            inSdkThread([core, file]() { core->getModel()->setRecordFile(file); });
            return QTest::qWaitFor(
                [core, file]() {
                    return inSdkThread([core, file]() {
                        return core->getModel()->getRecordFile() == file &&
                               core->getModel()->getMonitor()->getState() == parlovox::Call::State::StreamsRunning;
                    });
                },
                EventTimeoutMs);
        };
        QVERIFY(recordsInto(missingFolderFile));
        QSignalSpy recording(core.get(), &CallCore::recordingChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Recording did not start")));
        emit core->lStartRecording();
        // The engine's answer is back once a later request to the SDK thread has run and the posts are delivered.
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QVERIFY(!core->getRecording());
        QCOMPARE(recording.count(), 0);
        QVERIFY(mToasts.popups().empty());

        QVERIFY(recordsInto(goodFile));
        emit core->lStartRecording();
        QTRY_VERIFY_WITH_TIMEOUT(core->getRecording(), EventTimeoutMs);
        emit core->lStopRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getRecording(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(mToasts.popups().size(), size_t(1), EventTimeoutMs);
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Recording ended"));
    }

    // A core that a reload replaced still follows its call while something holds it, but it never takes or clears the
    // current call: that stays with the row's core through a pause and a resume.
    void aReplacedCoreNeverChangesTheCurrentCall() {
        auto peer = makePeer("bob");
        QVERIFY(answeredCallFrom(*peer));
        QTRY_VERIFY_WITH_TIMEOUT(rowCore(0) && rowCore(0)->getDuration() > 0, EventTimeoutMs);
        const auto replaced = rowCore(0);
        emit callList()->lUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(rowCore(0) && rowCore(0) != replaced, EventTimeoutMs);
        const auto row = rowCore(0);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->getCurrentCallCore(), row, EventTimeoutMs);

        QList<QSharedPointer<CallCore>> currents;
        QObject context;
        QObject::connect(callList(), &CallList::currentCallChanged, &context,
                         [&currents]() { currents.append(callList()->getCurrentCallCore()); });
        emit row->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(row->getState(), CallState::Paused, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(replaced->getState(), CallState::Paused, EventTimeoutMs);
        emit row->lSetPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(row->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(replaced->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QVERIFY2(!currents.contains(QSharedPointer<CallCore>()) && !currents.contains(replaced),
                 qPrintable(QStringLiteral("%1 changes of the current call").arg(currents.size())));
        QCOMPARE(callList()->getCurrentCallCore(), row);
    }

    // A key the peer sends sounds once however many cores show the call, and every one of their models tells it.
    void playsAReceivedKeyOnceWhateverCoresTheCallHas() {
        auto peer = makePeer("bob");
        const auto replaced = answeredCallFrom(*peer);
        QVERIFY(replaced);
        emit callList()->lUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(rowCore(0) && rowCore(0) != replaced, EventTimeoutMs);
        const auto row = rowCore(0);
        QVERIFY(inSdkThread([row, replaced]() { return row->getModel() != replaced->getModel(); }));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        PlayedSounds tones(folder.path(), QStringLiteral("tone.wav"));
        QVERIFY(tones.isValid());
        QMutex mutex;
        QList<QPair<const CallModel *, int>> told;
        QObject context;
        const QString out = folder.filePath(QStringLiteral("tone.wav"));
        inSdkThread([&]() {
            auto config = programCore()->getConfig();
            config->setString("sound", "file_card_playback", out.toStdString());
            config->setString("sound", "playback_dev_id", "File: file");
            for (const auto &core : {replaced, row}) {
                const CallModel *model = core->getModel().get();
                QObject::connect(
                    model, &CallModel::dtmfReceived, &context,
                    [&mutex, &told, model](const std::shared_ptr<parlovox::Call> &, int key) {
                        QMutexLocker lock(&mutex);
                        told.append({model, key});
                    },
                    Qt::DirectConnection);
            }
            return true;
        });
        const auto toldKeys = [&]() {
            QMutexLocker lock(&mutex);
            return told;
        };
        QVERIFY(peer->call()->sendDtmf('7') == 0);
        QTRY_COMPARE_WITH_TIMEOUT(toldKeys().size(), 2, EventTimeoutMs);
        QCOMPARE(toldKeys().count({replaced->getModel().get(), '7'}), 1);
        QCOMPARE(toldKeys().count({row->getModel().get(), '7'}), 1);
        QTRY_COMPARE_WITH_TIMEOUT(tones.count(), 1, EventTimeoutMs);
        // A tone played after it closes the file after any other tone of that key would have.
        Utils::playDtmf(QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(tones.count(), 2, EventTimeoutMs);
        QCOMPARE(tones.count(), 2);

        inSdkThread([]() {
            auto config = programCore()->getConfig();
            config->setString("sound", "playback_dev_id", "Null: null");
            config->setString("sound", "file_card_playback", "");
            return true;
        });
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
        const qsizetype failed =
            std::max(states.states.indexOf(CallState::Error), states.states.indexOf(CallState::End));
        QVERIFY2(failed >= 0, qPrintable(QDebug::toString(states.states)));
        QCOMPARE(states.errorsAtState.at(failed), text);
        QCOMPARE(core->getLastErrorMessage(), text);
    }

    void showsTheEncryptionOfTheCall_data() {
        QTest::addColumn<int>("encryption");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << int(parlovox::MediaEncryption::None) << QStringLiteral("None");
        QTest::newRow("srtp") << int(parlovox::MediaEncryption::SRTP) << QStringLiteral("SRTP");
    }

    void showsTheEncryptionOfTheCall() {
        QFETCH(int, encryption);
        QFETCH(QString, text);
        auto peer = makePeer("erin");
        auto core = placeCallTo(*peer, static_cast<parlovox::MediaEncryption>(encryption));
        QVERIFY(core);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        peer->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QCOMPARE(int(core->getEncryption()), encryption);
        QCOMPARE(core->getEncryptionString(), text);
        QVERIFY(!core->getTokenVerified());
        QVERIFY(core->getLocalToken().isEmpty());
    }

    void checksTheCodeThePeerReads_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("right") << true;
        QTest::newRow("wrong") << false;
    }

    // The user picks, among the codes offered, the one the peer reads out: the right one verifies the call, any other
    // marks it as a mismatch.
    void checksTheCodeThePeerReads() {
        QFETCH(bool, right);
        auto peer = makePeer(right ? "grace" : "heidi");
        auto core = placeCallTo(*peer, parlovox::MediaEncryption::ZRTP);
        QVERIFY(core);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        peer->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(core->getEncryption(), ParlovoxEnums::MediaEncryption::Zrtp, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!peer->call()->getLocalAuthenticationToken().empty(), EventTimeoutMs);
        const QString peerCode = QString::fromStdString(peer->call()->getLocalAuthenticationToken());
        QTRY_VERIFY_WITH_TIMEOUT(core->getRemoteTokens().size() > 1, EventTimeoutMs);
        QVERIFY2(core->getRemoteTokens().contains(peerCode), qPrintable(core->getRemoteTokens().join(' ')));
        QVERIFY(!core->getLocalToken().isEmpty());
        QVERIFY(!core->getTokenVerified());
        QString pick = peerCode;
        if (!right)
            for (const auto &code : core->getRemoteTokens())
                if (code != peerCode)
                    pick = code;
        QSignalSpy verified(core.get(), &CallCore::tokenVerified);
        emit core->lCheckAuthenticationTokenSelected(pick);
        QTRY_COMPARE_WITH_TIMEOUT(verified.count(), 1, EventTimeoutMs);
        QCOMPARE(core->getTokenVerified(), right);
        QCOMPARE(core->getIsMismatch(), !right);
        QCOMPARE(inSdkThread([core]() { return core->getModel()->getMonitor()->getAuthenticationTokenVerified(); }),
                 right);
        QCOMPARE(core->getState(), CallState::StreamsRunning);

        // A core rebuilt by a reload of the list reads the check from the call, not from a fresh default.
        const auto before = rowCore(0);
        emit callList()->lUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(rowCore(0) && rowCore(0) != before, EventTimeoutMs);
        QCOMPARE(rowCore(0)->getTokenVerified(), right);
    }

    // The quality reads as a whole grade while its signal carries the engine's figure; an unknown one always notifies.
    void gradesTheQuality() {
        auto bob = makePeer("bob");
        auto core = answeredCallFrom(*bob);
        QVERIFY(core);
        QSignalSpy quality(core.get(), &CallCore::qualityChanged);
        core->setQuality(3.9f);
        QCOMPARE(core->property("quality").toInt(), 3);
        QCOMPARE(quality.last().at(0).toFloat(), 3.9f);
        core->setQuality(3.9f);
        QCOMPARE(quality.count(), 1);
        core->setQuality(std::nanf(""));
        core->setQuality(std::nanf(""));
        QCOMPARE(quality.count(), 3);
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

    // With one call paused and one running, the first party is put through to the second.
    void transfersAttendedToTheOtherCall() {
        auto bob = makePeer("bob");
        auto carol = makePeer("carol");
        auto first = placeCallTo(*bob);
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        bob->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::StreamsRunning, EventTimeoutMs);
        emit first->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::Paused, EventTimeoutMs);
        auto second = placeCallTo(*carol);
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(second->getState(), CallState::StreamsRunning, EventTimeoutMs);
        const auto bobFirstCall = bob->call();
        const auto carolFirstCall = carol->call();

        emit first->lTransferCallToAnother(second->getRemoteAddress());
        QTRY_VERIFY_WITH_TIMEOUT(bob->call() != bobFirstCall && carol->call() != carolFirstCall, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QCOMPARE(QString::fromStdString(bob->call()->getRemoteAddress()->getUsername()), QStringLiteral("carol"));
        QCOMPARE(QString::fromStdString(carol->call()->getRemoteAddress()->getUsername()), QStringLiteral("bob"));
        // The program's own calls end once the two parties talk to each other.
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(bobFirstCall->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        bob->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
    }

    // Muting the microphone silences what the peer receives.
    void mutesWhatThePeerHears() {
        QTemporaryDir folder;
        const QString tone = folder.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeTone(tone, 5));
        inSdkThread([tone]() {
            auto config = programCore()->getConfig();
            config->setString("sound", "capture_dev_id", "File: file");
            config->setString("sound", "file_card_capture", tone.toStdString());
        });
        auto bob = makePeer("bob");
        const std::string heard = folder.filePath(QStringLiteral("heard.wav")).toStdString();
        auto params = bob->core->createCallParams(nullptr);
        params->setRecordFile(heard);
        bob->core->inviteAddressWithParams(
            parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1:" + std::to_string(ProgramPort)), params);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = rowCore(0);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::IncomingReceived, EventTimeoutMs);
        emit core->lAccept(false);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        bob->call()->startRecording();

        // The recording is the clock: its size tells how much sound the peer has heard.
        QFile recording(QString::fromStdString(heard));
        QTRY_VERIFY_WITH_TIMEOUT(recording.size() > 44, EventTimeoutMs);
        QVERIFY(recording.open(QIODevice::ReadOnly));
        const QByteArray header = recording.read(44);
        recording.close();
        QCOMPARE(header.mid(0, 4), QByteArray("RIFF"));
        quint32 rate = 0;
        quint16 channels = 0;
        std::memcpy(&channels, header.constData() + 22, 2);
        std::memcpy(&rate, header.constData() + 24, 4);
        QVERIFY(rate >= 8000 && channels >= 1);
        const qsizetype second = rate;
        const auto framesHeard = [&recording, channels]() { return (recording.size() - 44) / (2 * channels); };
        QTRY_VERIFY_WITH_TIMEOUT(framesHeard() > second, EventTimeoutMs);
        // What the file holds before the mute is asked for was heard unmuted; the mute can take effect well before the
        // interface shows it.
        const qsizetype askedAt = framesHeard();
        emit core->lSetMicrophoneMuted(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getMicrophoneMuted(), EventTimeoutMs);
        const qsizetype mutedAt = framesHeard();
        QTRY_VERIFY_WITH_TIMEOUT(framesHeard() > mutedAt + 3 * second / 2, EventTimeoutMs);
        bob->call()->stopRecording();
        emit core->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        inSdkThread([]() { programCore()->getConfig()->setString("sound", "capture_dev_id", "Null: null"); });

        QVERIFY(recording.open(QIODevice::ReadOnly));
        const QByteArray wav = recording.readAll();
        const double before = levelOf(wav, channels, askedAt - second / 2, askedAt);
        const double after = levelOf(wav, channels, mutedAt + second, mutedAt + 3 * second / 2);
        QVERIFY2(before > 1000, qPrintable(QString::number(before)));
        QVERIFY2(after < 50, qPrintable(QString::number(after)));
    }

    // A second call joins at the end and becomes current once it runs; ending it resumes the first.
    void followsTheCurrentCallAcrossTwoCalls() {
        auto bob = makePeer("bob");
        auto carol = makePeer("carol");
        auto first = answeredCallFrom(*bob);
        QVERIFY(first);
        // The reload the first call asked for while it rang left no current call; the running state of its new row,
        // which comes apart from that of the core answered here, sets it again.
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), first->getRemoteAddress(), EventTimeoutMs);
        emit first->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::Paused, EventTimeoutMs);

        CallProxy proxy;
        proxy.setSourceModel(callList());
        QSignalSpy proxyCurrent(&proxy, &CallProxy::currentCallChanged);
        auto second = placeCallTo(*carol);
        QVERIFY(second);
        QCOMPARE(rowCore(1), second);
        QCOMPARE(currentAddress(), first->getRemoteAddress());
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(second->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QCOMPARE(callList()->getCurrentCallCore(), second);
        QCOMPARE(rowCore(0)->getRemoteAddress(), first->getRemoteAddress());
        QTRY_VERIFY_WITH_TIMEOUT(proxyCurrent.count() >= 1, EventTimeoutMs);
        QCOMPARE(proxy.getCurrentCall()->getCore(), second.get());
        QCOMPARE(proxy.getCurrentCall(), proxy.getCurrentCall());
        QVERIFY(proxy.getHaveCall());

        // Filters: the current call hidden, then the remote address matched literally and ignoring case.
        proxy.setShowCurrentCall(false);
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.getAt(0).value<CallGui *>()->getCore()->getRemoteAddress(), first->getRemoteAddress());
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
        const auto addressAt = [&proxy](int row) {
            return proxy.getAt(row).value<CallGui *>()->getCore()->getRemoteAddress();
        };
        proxy.setSortOrder(Qt::DescendingOrder);
        QCOMPARE(addressAt(0), second->getRemoteAddress());
        proxy.setSortOrder(Qt::AscendingOrder);
        QCOMPARE(addressAt(0), first->getRemoteAddress());

        // The hidden row follows the current call: once the second ends, the first is current and left out.
        proxy.setShowCurrentCall(false);
        QCOMPARE(proxy.rowCount(), 1);
        carol->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        QCOMPARE(currentAddress(), first->getRemoteAddress());
        QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 0, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QVERIFY(callList()->getHaveCall());
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        emit first->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callList()->getHaveCall(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!proxy.getHaveCall(), EventTimeoutMs);
    }

    void keepsTheCurrentCallWhenTheOtherCallIsUpdated_data() {
        QTest::addColumn<bool>("holdFirst");
        QTest::newRow("session update") << false;
        QTest::newRow("held and resumed by its peer") << true;
    }

    // Two calls run side by side: whatever the first call's peer does to its session, the foreground stays on the
    // call the user answered last.
    void keepsTheCurrentCallWhenTheOtherCallIsUpdated() {
        QFETCH(bool, holdFirst);
        auto bob = makePeer("bob");
        auto carol = makePeer("carol");
        QVERIFY(answeredCallFrom(*bob));
        auto second = answeredCallFrom(*carol);
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->getCurrentCallCore(), second, EventTimeoutMs);
        // The row of the first call, rebuilt by the reload its start asked for.
        auto first = rowCore(0);
        QCOMPARE(first->getRemoteAddress(), QString::fromStdString(bob->uri()));
        QCOMPARE(first->getState(), CallState::StreamsRunning);

        QSignalSpy current(callList(), &CallList::currentCallChanged);
        QSignalSpy states(first.get(), &CallCore::stateChanged);
        const auto seen = [&states](CallState state) {
            for (const auto &arguments : states)
                if (arguments.at(0).value<CallState>() == state)
                    return true;
            return false;
        };
        if (holdFirst) {
            QCOMPARE(bob->call()->pause(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::PausedByRemote, EventTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::Paused, EventTimeoutMs);
            QCOMPARE(bob->call()->resume(), 0);
        } else {
            QCOMPARE(bob->call()->update(bob->core->createCallParams(bob->call())), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(seen(CallState::UpdatedByRemote) && first->getState() == CallState::StreamsRunning,
                                 EventTimeoutMs);
        QCOMPARE(callList()->getCurrentCallCore(), second);
        QCOMPARE(current.count(), 0);

        // The user's own resume of a call does take the foreground.
        emit first->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::Paused, EventTimeoutMs);
        emit first->lSetPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->getCurrentCallCore(), first, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QCOMPARE(callList()->getCurrentCallCore(), first);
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

    // Two running calls become one conference at the server: the parties are called in and are its members, the
    // program keeps one call that shows the conference, and a later merge brings a third party into the same one.
    void mergesTheCallsIntoOneConferenceAtTheServer() {
        FocusProgram focus;
        QVERIFY2(focus.ready(), focus.log().c_str());
        FactoryAccount account(focus.factory(), ProgramPort);
        auto bob = makePeer("bob");
        auto carol = makePeer("carol");
        auto first = placeCallTo(*bob);
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        bob->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::StreamsRunning, EventTimeoutMs);
        emit first->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), CallState::Paused, EventTimeoutMs);
        auto second = placeCallTo(*carol);
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(second->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QVERIFY(!second->getIsConference());
        QVERIFY(!second->getConferenceGui());
        const auto bobDirect = bob->call();
        const auto carolDirect = carol->call();

        CallProxy proxy;
        proxy.setSourceModel(callList());
        emit proxy.lMergeAll();
        for (const auto &peer : {bob, carol}) {
            QTRY_VERIFY_WITH_TIMEOUT(peer->focusCall(), EventTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(peer->focusCall()->getState(), parlovox::Call::State::IncomingReceived,
                                      EventTimeoutMs);
            peer->focusCall()->accept();
        }
        // The parties' own calls with the program end once they are in.
        QTRY_COMPARE_WITH_TIMEOUT(bobDirect->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(carolDirect->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto joined = rowCore(0);
        QTRY_VERIFY_WITH_TIMEOUT(joined->getIsConference(), EventTimeoutMs);
        auto conference = joined->getConferenceCore();
        QVERIFY(conference);
        QTRY_COMPARE_WITH_TIMEOUT(conference->getParticipantDeviceCount(), 3, EventTimeoutMs);
        QCOMPARE(conference->getSubject(), QStringLiteral("Remote group call"));
        QVERIFY(conference->getIsChatEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!conference->getUri().isEmpty(), EventTimeoutMs);
        QVERIFY(mToasts.popups().empty());
        // This side made the conference: it runs it.
        QTRY_VERIFY_WITH_TIMEOUT(conference->getMe(), EventTimeoutMs);
        QVERIFY(conference->getMe()->getIsAdmin());
        QCOMPARE(conference->getMe()->getUsername(), QStringLiteral("alice"));
        // Each read gives its own handle on the one conference.
        std::unique_ptr<ConferenceGui> handle(joined->getConferenceGui());
        std::unique_ptr<ConferenceGui> again(joined->getConferenceGui());
        QVERIFY(handle.get() != again.get());
        QCOMPARE(handle->getCore(), again->getCore());

        // At the parties: one conference with the same address and three devices, everyone present.
        const auto inConference = [&conference](const PeerPhone &peer, size_t devices) {
            auto call = peer.focusCall();
            auto theirs = call ? call->getConference() : nullptr;
            if (!theirs || theirs->getState() != parlovox::Conference::State::Created ||
                !theirs->getConferenceAddress())
                return false;
            const auto list = theirs->getParticipantDeviceList();
            return list.size() == devices &&
                   std::all_of(list.begin(), list.end(),
                               [](const auto &device) {
                                   return device->getState() == parlovox::ParticipantDevice::State::Present;
                               }) &&
                   QString::fromStdString(theirs->getConferenceAddress()->asStringUriOnly()) == conference->getUri();
        };
        QTRY_VERIFY_WITH_TIMEOUT(inConference(*bob, 3), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(inConference(*carol, 3), EventTimeoutMs);

        // Someone is shown as the active speaker; each device is drawn from its own video, this side's own from the
        // local preview.
        QTRY_VERIFY_WITH_TIMEOUT(conference->getActiveSpeakerDevice(), EventTimeoutMs);
        const auto devices = inSdkThread([joined]() {
            QList<QSharedPointer<ParticipantDeviceCore>> cores;
            for (const auto &device : joined->getModel()->getMonitor()->getConference()->getParticipantDeviceList())
                cores.append(ParticipantDeviceCore::create(device, false));
            return cores;
        });
        QCOMPARE(devices.size(), 3);
        QStringList remote;
        for (const auto &device : devices) {
            CameraGui item;
            item.setParticipantDeviceGui(new ParticipantDeviceGui(device));
            const bool own = device->getAddress().contains(QStringLiteral("alice"));
            QCOMPARE(device->isLocal(), own);
            QCOMPARE(item.getWindowIdLocation(),
                     own ? CameraGui::WindowIdLocation::CorePreview : CameraGui::WindowIdLocation::Device);
            if (!own)
                remote.append(device->getDisplayName());
        }
        // This side's device comes first.
        QVERIFY(devices.front()->isLocal());
        remote.sort();
        QCOMPARE(remote, (QStringList{QStringLiteral("bob"), QStringLiteral("carol")}));

        // The layout follows what the call runs with, not the request; audio only drops the video of the call.
        QTRY_COMPARE_WITH_TIMEOUT(joined->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::ActiveSpeaker,
                                  EventTimeoutMs);
        QSignalSpy layouts(joined.get(), &CallCore::conferenceVideoLayoutChanged);
        joined->setProperty("conferenceVideoLayout", QVariant::fromValue(ParlovoxEnums::ConferenceLayout::AudioOnly));
        QCOMPARE(joined->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::ActiveSpeaker);
        QTRY_COMPARE_WITH_TIMEOUT(joined->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::AudioOnly,
                                  EventTimeoutMs);
        QVERIFY(!inSdkThread([joined]() { return joined->getModel()->videoEnabled(); }));
        emit joined->lSetConferenceVideoLayout(ParlovoxEnums::ConferenceLayout::Grid);
        QTRY_COMPARE_WITH_TIMEOUT(joined->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::Grid,
                                  EventTimeoutMs);
        QCOMPARE(layouts.count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(joined->getState(), CallState::StreamsRunning, EventTimeoutMs);

        // Sharing the screen asks the call to send video and to show the active speaker.
        emit conference->lToggleScreenSharing();
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([joined]() {
                                     auto params = joined->getModel()->getMonitor()->getParams();
                                     const auto direction = params->getVideoDirection();
                                     return params->screenSharingEnabled() && params->videoEnabled() &&
                                            (direction == parlovox::MediaDirection::SendRecv ||
                                             direction == parlovox::MediaDirection::SendOnly);
                                 }),
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(joined->getConferenceVideoLayout(), ParlovoxEnums::ConferenceLayout::ActiveSpeaker,
                                  EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(joined->getState(), CallState::StreamsRunning, EventTimeoutMs);

        // The microphone is muted through the conference.
        emit joined->lSetMicrophoneMuted(true);
        QTRY_VERIFY_WITH_TIMEOUT(joined->getMicrophoneMuted(), EventTimeoutMs);
        QVERIFY(inSdkThread(
            [joined]() { return joined->getModel()->getMonitor()->getConference()->getMicrophoneMuted(); }));
        emit joined->lSetMicrophoneMuted(false);
        QTRY_VERIFY_WITH_TIMEOUT(!joined->getMicrophoneMuted(), EventTimeoutMs);

        // A third party merged later joins the conference this side runs.
        auto dave = makePeer("dave");
        // Leaving the conference puts this side on hold for the others.
        emit joined->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(joined->getState(), CallState::Paused, EventTimeoutMs);
        const auto aliceSeenBy = [](const PeerPhone &peer) {
            for (const auto &device : peer.focusCall()->getConference()->getParticipantDeviceList())
                if (device->getAddress()->getUsername() == "alice")
                    return device->getState();
            return parlovox::ParticipantDevice::State::Left;
        };
        QTRY_COMPARE_WITH_TIMEOUT(aliceSeenBy(*bob), parlovox::ParticipantDevice::State::OnHold, EventTimeoutMs);
        auto third = placeCallTo(*dave);
        QVERIFY(third);
        QTRY_COMPARE_WITH_TIMEOUT(dave->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        dave->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(third->getState(), CallState::StreamsRunning, EventTimeoutMs);
        const auto daveDirect = dave->call();
        emit proxy.lMergeAll();
        QTRY_VERIFY_WITH_TIMEOUT(dave->focusCall(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(dave->focusCall()->getState(), parlovox::Call::State::IncomingReceived,
                                  EventTimeoutMs);
        dave->focusCall()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(daveDirect->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(conference->getParticipantDeviceCount(), 4, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        // Ending the merged call resumed the conference's own.
        QTRY_COMPARE_WITH_TIMEOUT(joined->getState(), CallState::StreamsRunning, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(inConference(*bob, 4), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(inConference(*dave, 4), EventTimeoutMs);
        QVERIFY(mToasts.popups().empty());
    }

    void listsAndManagesTheMembersOfAConference_data() {
        QTest::addColumn<QString>("encryption");
        QTest::addColumn<ParlovoxEnums::SecurityLevel>("level");
        QTest::newRow("plain") << QStringLiteral("none") << ParlovoxEnums::SecurityLevel::None;
        QTest::newRow("srtp") << QStringLiteral("srtp") << ParlovoxEnums::SecurityLevel::PointToPointEncrypted;
    }

    // The participant panel and the video layouts of a conference call: its devices with the local one first, its
    // members with the local user last, each with the security of this side's leg to the server, and the
    // administrator's requests, each seen at the other members' phones.
    void listsAndManagesTheMembersOfAConference() {
        QFETCH(QString, encryption);
        QFETCH(ParlovoxEnums::SecurityLevel, level);
        FocusProgram focus(encryption.toStdString());
        QVERIFY2(focus.ready(), focus.log().c_str());
        FactoryAccount account(focus.factory(), ProgramPort);
        auto bob = makePeer("bob");
        auto carol = makePeer("carol");
        auto dave = makePeer("dave");
        auto joined = conferenceWith({bob, carol});
        QVERIFY(joined);

        ParticipantDeviceProxy devices;
        devices.setQmlName(QStringLiteral("G"));
        QSignalSpy me(&devices, &ParticipantDeviceProxy::meChanged);
        QSignalSpy deviceCall(&devices, &ParticipantDeviceProxy::currentCallChanged);
        QVERIFY(!devices.getMe());
        auto handle = std::make_unique<CallGui>(joined);
        devices.setCurrentCall(handle.get());
        QCOMPARE(deviceCall.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(me.count() >= 1, EventTimeoutMs);
        const auto deviceAt = [&devices](int row) {
            return devices.getAt(row).value<ParticipantDeviceGui *>()->getSharedCore();
        };
        // This side's own device is row 0, the one the layouts draw from the camera preview.
        std::unique_ptr<ParticipantDeviceGui> own(devices.getMe());
        QVERIFY(own);
        QVERIFY(own->getCore()->isLocal());
        QCOMPARE(deviceAt(0).get(), own->getCore());
        QStringList remote;
        for (int row = 1; row < devices.getCount(); ++row)
            remote.append(deviceAt(row)->getDisplayName());
        for (int row = 0; row < devices.getCount(); ++row)
            QCOMPARE(deviceAt(row)->getSecurityLevel(), int(level));
        remote.sort();
        QCOMPARE(remote, (QStringList{QStringLiteral("bob"), QStringLiteral("carol")}));
        // Another handle on the same call changes nothing of the rows.
        QSignalSpy deviceResets(&devices, &QAbstractItemModel::modelReset);
        auto sameCall = std::make_unique<CallGui>(joined);
        devices.setCurrentCall(sameCall.get());
        QCOMPARE(deviceCall.count(), 2);
        devices.setCurrentCall(sameCall.get());
        QCOMPARE(deviceCall.count(), 2);
        QCOMPARE(deviceResets.count(), 0);
        // Only the display role of an existing row has a value.
        auto deviceList = qobject_cast<QSortFilterProxyModel *>(devices.sourceModel())->sourceModel();
        QVERIFY(qobject_cast<ParticipantDeviceList *>(deviceList));
        QVERIFY(!deviceList->data(deviceList->index(0, 0), Qt::DecorationRole).isValid());
        QVERIFY(!deviceList->data(deviceList->index(3, 0), Qt::DisplayRole).isValid());
        QVERIFY(deviceList->data(deviceList->index(2, 0), Qt::DisplayRole).value<ParticipantDeviceGui *>());

        ParticipantProxy members;
        members.setCurrentCall(handle.get());
        const auto memberAt = [&members](int row) { return members.getAt(row).value<ParticipantGui *>()->getCore(); };
        const auto usernames = [&members]() {
            QStringList names;
            for (int row = 0; row < members.getCount(); ++row)
                names.append(members.getAt(row).value<ParticipantGui *>()->getCore()->getUsername());
            return names;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(usernames().size() == 3, qPrintable(usernames().join(' ')), EventTimeoutMs);
        // The local user is the last row and runs the conference.
        QCOMPARE(usernames().last(), QStringLiteral("alice"));
        QVERIFY(memberAt(2)->getIsMe());
        QVERIFY(memberAt(2)->getIsAdmin());
        QVERIFY(!memberAt(0)->getIsMe());
        QVERIFY(!memberAt(0)->getIsAdmin());
        for (int row = 0; row < members.getCount(); ++row)
            QCOMPARE(memberAt(row)->getSecurityLevel(), level);
        members.setShowMe(false);
        QCOMPARE(members.getCount(), 2);
        QVERIFY(!usernames().contains(QStringLiteral("alice")));
        members.setShowMe(true);
        QCOMPARE(members.getCount(), 3);

        // Making bob an administrator: his phone learns it, and his row shows it.
        const int bobRow = static_cast<int>(usernames().indexOf(QStringLiteral("bob")));
        QVERIFY(bobRow >= 0);
        members.setParticipantAdminStatus(nullptr, true);
        members.setParticipantAdminStatus(memberAt(bobRow), true);
        QTRY_VERIFY_WITH_TIMEOUT(bob->focusCall()->getConference()->getMe() &&
                                     bob->focusCall()->getConference()->getMe()->isAdmin(),
                                 EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                const int row = static_cast<int>(usernames().indexOf(QStringLiteral("bob")));
                return row >= 0 && memberAt(row)->getIsAdmin();
            }(),
            EventTimeoutMs);
        QCOMPARE(usernames().last(), QStringLiteral("alice"));

        // Inviting dave, twice over: one row at once, one call at his phone; once in, the engine lists him.
        members.addAddresses({QString::fromStdString(dave->uri()), QString::fromStdString(dave->uri())});
        QCOMPARE(members.getCount(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(dave->focusCall(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(dave->focusCall()->getState(), parlovox::Call::State::IncomingReceived,
                                  EventTimeoutMs);
        dave->focusCall()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 4, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                const int row = static_cast<int>(usernames().indexOf(QStringLiteral("dave")));
                return members.getCount() == 4 && row >= 0 && memberAt(row)->getCreationTime().isValid();
            }(),
            EventTimeoutMs);
        QCOMPARE(usernames().last(), QStringLiteral("alice"));
        // An address already a member is not invited again.
        const auto daveCalls = dave->focusCall();
        members.addAddress(QString::fromStdString(bob->uri()));
        QCOMPARE(members.getCount(), 4);

        // Removing carol: her phone's call to the conference ends, and both lists drop her.
        const auto carolCall = carol->focusCall();
        members.removeParticipant(nullptr);
        members.removeParticipant(memberAt(static_cast<int>(usernames().indexOf(QStringLiteral("carol")))));
        QTRY_COMPARE_WITH_TIMEOUT(carolCall->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        QVERIFY(!usernames().contains(QStringLiteral("carol")));
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        for (int row = 0; row < devices.getCount(); ++row)
            QVERIFY(deviceAt(row)->getDisplayName() != QStringLiteral("carol"));
        QCOMPARE(dave->focusCall(), daveCalls);
        QCOMPARE(daveCalls->getState(), parlovox::Call::State::StreamsRunning);

        // Without a call the lists keep the conference they show.
        devices.setCurrentCall(nullptr);
        members.setCurrentCall(nullptr);
        QCOMPARE(devices.getCount(), 3);
        QCOMPARE(members.getCount(), 3);

        // A call that is no conference shows nobody; back on the conference's call, everyone is there again.
        auto erin = makePeer("erin");
        emit joined->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(joined->getState(), CallState::Paused, EventTimeoutMs);
        auto direct = placeCallTo(*erin);
        QVERIFY(direct);
        auto directHandle = std::make_unique<CallGui>(direct);
        const auto meBefore = me.count();
        devices.setCurrentCall(directHandle.get());
        members.setCurrentCall(directHandle.get());
        QCOMPARE(devices.getCount(), 0);
        QCOMPARE(members.getCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(me.count() > meBefore, EventTimeoutMs);
        QVERIFY(!devices.getMe());
        devices.setCurrentCall(handle.get());
        members.setCurrentCall(handle.get());
        QTRY_COMPARE_WITH_TIMEOUT(devices.getCount(), 3, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(members.getCount(), 3, EventTimeoutMs);
        QCOMPARE(usernames().last(), QStringLiteral("alice"));

        // An address this side already calls gets its row but no call from the server; one invited after it does.
        auto frank = makePeer("frank");
        members.addAddresses({QString::fromStdString(erin->uri()), QString::fromStdString(frank->uri())});
        QCOMPARE(members.getCount(), 5);
        // An invitation that runs out takes only its own row away: nobody is asked to leave the conference.
        ParticipantCore *erinRow = nullptr;
        for (int row = 0; row < members.getCount(); ++row)
            if (memberAt(row)->getSipAddress() == QString::fromStdString(erin->uri()))
                erinRow = memberAt(row);
        QVERIFY(erinRow);
        emit erinRow->invitationTimeout(erinRow);
        QCOMPARE(members.getCount(), 4);
        QStringList addresses;
        for (int row = 0; row < members.getCount(); ++row)
            addresses.append(memberAt(row)->getSipAddress());
        QVERIFY(addresses.contains(QString::fromStdString(frank->uri())));
        QVERIFY(!addresses.contains(QString::fromStdString(erin->uri())));
        QTRY_VERIFY_WITH_TIMEOUT(frank->focusCall(), EventTimeoutMs);
        QVERIFY(!erin->focusCall());
        QCOMPARE(bob->focusCall()->getState(), parlovox::Call::State::StreamsRunning);
        QCOMPARE(dave->focusCall()->getState(), parlovox::Call::State::StreamsRunning);
    }

    // The interface makes its own participant lists: both are QML types of the program.
    void participantListsAreQmlTypes() {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Parlovox 1.0\nItem {\n"
                          "  property ParticipantDeviceProxy devices: ParticipantDeviceProxy { qmlName: 'AS' }\n"
                          "  property ParticipantProxy members: ParticipantProxy { showMe: false }\n}",
                          QUrl(QStringLiteral("qrc:/tst_calls/Lists.qml")));
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        auto devices = item->property("devices").value<ParticipantDeviceProxy *>();
        auto members = item->property("members").value<ParticipantProxy *>();
        QVERIFY(devices && members);
        QCOMPARE(devices->getQmlName(), QStringLiteral("AS"));
        QVERIFY(!members->getShowMe());
        QCOMPARE(devices->getCount(), 0);
        QVERIFY(!members->getCurrentCall());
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
        QTRY_COMPARE_WITH_TIMEOUT(mToasts.popups().size(), size_t(1), EventTimeoutMs);
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Error"));
        QCOMPARE(mToasts.popups().front().description, QStringLiteral("Failed to merge calls !"));
        QVERIFY(!mToasts.popups().front().isSuccess);
        // A key sent afterwards proves that no second report is on its way: it passes through the same threads.
        emit core->lSendDtmf(QStringLiteral("9"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->receivedKeys, std::vector<int>{'9'}, EventTimeoutMs);
        QCOMPARE(mToasts.popups().size(), size_t(1));
        QCOMPARE(core->getState(), CallState::StreamsRunning);
        QCOMPARE(callList()->rowCount(), 1);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    return inprocess::run<CallsTest>(argc, argv, options);
}

#include "tst_calls.moc"
