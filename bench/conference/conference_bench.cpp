// A conference of six video devices through the conference server on loopback, its grid drawn by the program under
// Xvfb with Mesa's software OpenGL, against a one-to-one video call of the same program: the program's CPU per
// second, the frames its calls window draws per second and the longest time between two of them, and the server's
// CPU per forwarded stream (six devices in the grid: each of them gets the five others, thirty streams). The peers
// run in a process of their own, so that the program's figures are its own. Where a frame's drawing goes is reported
// too: the CPU of the render thread and of Mesa's rasteriser threads per frame drawn. Last, how long a peer who
// starts to speak takes to fill the speaker's tile.
// Run by hand: quilbex7_conference_bench [seconds per measure, default 15].
#include "App.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/Utils.hpp"

#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>
#include <testpeers/xvfb.hh>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int Peers = 5;
constexpr int TimeoutMs = 30000;
int gSeconds = 15;
const int ProgramPort = testpeers::freePort();

double ownCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of another process, from /proc.
double processCpuSeconds(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QString line = QString::fromLatin1(stat.readAll());
    // The fields after the command's closing parenthesis: state is the first, utime the 12th, stime the 13th.
    const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

// The peer's microphone: a tone from its file card, or the silent card.
void speaks(VideoPeer &peer, const QString &tone) {
    if (!tone.isEmpty())
        peer.core->getConfig()->setString("sound", "file_card_capture", tone.toStdString());
    peer.core->reloadSoundDevices();
    const std::string wanted = tone.isEmpty() ? "Null: null" : "File: file";
    for (const auto &device : peer.core->getExtendedAudioDevices())
        if (device->getId() == wanted) {
            peer.core->setInputAudioDevice(device);
            if (auto call = peer.call())
                call->setInputAudioDevice(device);
        }
}

// The peers' side: engines with the test-pattern camera, each its own turn of the bars, answering every call with
// video; one line "peer <address>" each once they listen. The peer whose index the file "speaker" of the folder
// holds plays a tone into its call, the others are silent.
int peersMain(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    if (!tonefiles::writeWav(tone, 16000, tonefiles::tone(600, 16000, 4000)))
        return 1;
    std::vector<std::shared_ptr<VideoPeer>> peers;
    for (int index = 0; index < Peers; ++index) {
        peers.push_back(VideoPeer::make("peer" + std::to_string(index)));
        peers.back()->setPatternShift(index + 1);
        std::printf("peer %s\n", peers.back()->uri().c_str());
    }
    std::fflush(stdout);
    QTimer answer;
    QByteArray speaker;
    QObject::connect(&answer, &QTimer::timeout, [&]() {
        for (const auto &peer : peers)
            if (peer->state() == parlovox::Call::State::IncomingReceived)
                peer->acceptWithVideo();
        QFile named(folder.filePath(QStringLiteral("speaker")));
        const QByteArray now = named.open(QIODevice::ReadOnly) ? named.readAll().trimmed() : QByteArray();
        if (now == speaker)
            return;
        speaker = now;
        for (int index = 0; index < Peers; ++index)
            speaks(*peers[index], QByteArray::number(index) == speaker ? tone : QString());
    });
    answer.start(20);
    return app.exec();
}

QQuickWindow *callsWindow() {
    return App::getInstance()->getCallsWindow();
}

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}

QList<QQuickItem *> namedItems(QQuickItem *item, const QString &prefix) {
    QList<QQuickItem *> found;
    if (!item->isVisible())
        return found;
    if (item->objectName().startsWith(prefix))
        found << item;
    for (auto child : item->childItems())
        found << namedItems(child, prefix);
    return found;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs = TimeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// CPU seconds of this process's Qt Quick render threads and of Mesa's rasteriser threads; threads that end during a
// measure are not counted.
struct DrawingCpu {
    double render = 0;
    double raster = 0;
};

DrawingCpu drawingCpuSeconds() {
    DrawingCpu cpu;
    for (const auto &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const qsizetype open = line.indexOf(QLatin1Char('(')), close = line.lastIndexOf(QLatin1Char(')'));
        const QString name = line.mid(open + 1, close - open - 1);
        const QStringList fields = line.mid(close + 2).split(QLatin1Char(' '));
        if (fields.size() < 13)
            continue;
        const double seconds = (fields[11].toDouble() + fields[12].toDouble()) / double(::sysconf(_SC_CLK_TCK));
        if (name == QLatin1String("QSGRenderThread"))
            cpu.render += seconds;
        else if (name.startsWith(QLatin1String("llvmpipe")))
            cpu.raster += seconds;
    }
    return cpu;
}

struct Figures {
    double cpuPerSecond = 0;
    double framesPerSecond = 0;
    double longestFrameMs = 0;
    int framesOver50Ms = 0;
    double renderCpuPerFrameMs = 0;
    double rasterCpuPerFrameMs = 0;
    double focusCpuPerSecond = 0;
};

// What the calls window costs while it shows its video for the measure's time.
Figures measure(QQuickWindow *window, pid_t focus) {
    // The window swaps on its render thread: the count lives as long as the last emission that reaches it.
    struct Frames {
        std::mutex mutex;
        QElapsedTimer sinceLast;
        int count = 0;
        int over50Ms = 0;
        qint64 longest = 0;
    };
    auto frames = std::make_shared<Frames>();
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [frames]() {
            std::lock_guard lock(frames->mutex);
            if (frames->sinceLast.isValid()) {
                const qint64 gap = frames->sinceLast.nsecsElapsed();
                frames->longest = std::max(frames->longest, gap);
                if (gap > 50'000'000)
                    ++frames->over50Ms;
            }
            frames->sinceLast.start();
            ++frames->count;
        },
        Qt::DirectConnection);
    const double cpuBefore = ownCpuSeconds();
    const DrawingCpu drawingBefore = drawingCpuSeconds();
    const double focusBefore = focus > 0 ? processCpuSeconds(focus) : 0;
    QElapsedTimer clock;
    clock.start();
    // An event loop as the program's own, which handles each event as it comes: QTest::qWait sleeps 10 ms between
    // its passes, so the video items' clock and the window's hand-over of each frame to its render thread would wait
    // for it.
    QEventLoop loop;
    QTimer::singleShot(gSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    QObject::disconnect(connection);
    const DrawingCpu drawingAfter = drawingCpuSeconds();
    Figures figures;
    figures.cpuPerSecond = (ownCpuSeconds() - cpuBefore) / elapsed;
    figures.focusCpuPerSecond = focus > 0 ? (processCpuSeconds(focus) - focusBefore) / elapsed : 0;
    std::lock_guard lock(frames->mutex);
    figures.framesPerSecond = frames->count / elapsed;
    figures.longestFrameMs = double(frames->longest) / 1e6;
    figures.framesOver50Ms = frames->over50Ms;
    const double drawn = std::max(1, frames->count);
    figures.renderCpuPerFrameMs = 1000 * (drawingAfter.render - drawingBefore.render) / drawn;
    figures.rasterCpuPerFrameMs = 1000 * (drawingAfter.raster - drawingBefore.raster) / drawn;
    return figures;
}

bool endCalls() {
    inSdkThread([]() { return CoreModel::getInstance()->getCore()->terminateAllCalls(); });
    return waitFor([]() { return callList()->rowCount() == 0 && !callsWindow(); });
}

class ConferenceBench : public QObject {
    Q_OBJECT

private slots:
    void run() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), TimeoutMs);
        testpeers::TempDir folder("conference-bench");
        testpeers::Process::Options peerOptions;
        peerOptions.command = {QCoreApplication::applicationFilePath().toStdString(), "--peers",
                               folder.path().string()};
        peerOptions.logFile = folder.path() / "peers.log";
        testpeers::Process peerProcess(peerOptions);
        QStringList peers;
        QVERIFY(waitFor([&]() {
            peers.clear();
            static const QRegularExpression line(QStringLiteral("^peer (\\S+)$"), QRegularExpression::MultilineOption);
            for (auto match = line.globalMatch(QString::fromStdString(peerProcess.log())); match.hasNext();)
                peers << match.next().captured(1);
            return peers.size() == Peers;
        }));

        const auto config = folder.path() / "focus.conf";
        const int focusPort = testpeers::freePort();
        std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\nsip_port=" << focusPort
                              << "\nmedia_encryption=srtp\n";
        testpeers::Process::Options focusOptions;
        focusOptions.command = {QUILBEX7_FOCUS_PROGRAM, "--config", config.string()};
        focusOptions.logFile = folder.path() / "focus.log";
        testpeers::Process focus(focusOptions);
        QVERIFY(waitFor([&]() { return focus.log().find("ready ") != std::string::npos; }));
        const std::string factory = "sip:conference-factory@127.0.0.1:" + std::to_string(focusPort);

        inSdkThread([factory]() {
            auto core = CoreModel::getInstance()->getCore();
            core->reloadNfPlugins(NFVIDEOQT_DIR);
            SettingsModel::getInstance()->setVideoDevice(QString::fromLatin1(VideoPeer::TestPattern));
            auto params = core->createAccountParams();
            params->setIdentityAddress(
                parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1:" + std::to_string(ProgramPort)));
            params->enableRegister(false);
            params->setAudioVideoConferenceFactoryAddress(parlovox::Factory::get()->createAddress(factory));
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            return true;
        });

        // One-to-one: the program and the first peer, both cameras on.
        // The account places its calls without registering, straight from the engine.
        QVERIFY(inSdkThread([uri = peers.first().toStdString()]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createCallParams(nullptr);
            params->enableVideo(true);
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(uri), params) != nullptr;
        }));
        QVERIFY(waitFor([]() { return callsWindow() && callsWindow()->isVisible(); }));
        QVERIFY(waitFor([]() {
            auto core = callList()->getCurrentCallCore();
            return core && core->getState() == ParlovoxEnums::CallState::StreamsRunning;
        }));
        QVERIFY(waitFor([]() {
            const auto tiles = namedItems(callsWindow()->contentItem(), QStringLiteral("activeSpeakerSticker"));
            return !tiles.isEmpty() && tiles.first()->property("videoShown").toBool();
        }));
        const Figures single = measure(callsWindow(), -1);
        QVERIFY(endCalls());

        // The conference: the program and the five peers, in the grid.
        Utils::createGroupCall(QStringLiteral("Bench"), peers);
        QVERIFY(waitFor([]() { return callsWindow() && callsWindow()->isVisible(); }));
        QVERIFY(waitFor([]() {
            auto core = callList()->getCurrentCallCore();
            return core && core->getIsConference() && core->getState() == ParlovoxEnums::CallState::StreamsRunning;
        }));
        emit callList()->getCurrentCallCore()->lSetConferenceVideoLayout(ParlovoxEnums::ConferenceLayout::Grid);
        QVERIFY2(waitFor([]() {
                     const auto tiles = namedItems(callsWindow()->contentItem(), QStringLiteral("gridTile"));
                     if (tiles.size() != Peers + 1)
                         return false;
                     for (auto tile : tiles)
                         if (!tile->property("videoShown").toBool())
                             return false;
                     return true;
                 }),
                 "the grid did not show six tiles with video");
        const Figures grid = measure(callsWindow(), focus.pid());
        // What was measured, to look at: the grid as the window drew it.
        callsWindow()->grabWindow().save(QStringLiteral("conference_bench_grid.png"));
        const int streams = (Peers + 1) * Peers;

        // The speaker's tile: each peer in turn speaks alone, from the moment its tone starts until the big tile
        // shows its device. Its voice crosses its capture's restart, the server's detection and its notice.
        emit callList()->getCurrentCallCore()->lSetConferenceVideoLayout(
            ParlovoxEnums::ConferenceLayout::ActiveSpeaker);
        const auto speakerShown = []() {
            const auto tiles = namedItems(callsWindow()->contentItem(), QStringLiteral("activeSpeakerSticker"));
            auto device = tiles.isEmpty() ? nullptr : tiles.first()->property("participantDevice").value<QObject *>();
            auto core = device ? device->property("core").value<QObject *>() : nullptr;
            return core ? core->property("address").toString() : QString();
        };
        QVERIFY(waitFor([&]() { return !speakerShown().isEmpty(); }));
        std::vector<double> switches;
        for (int turn = 0; turn < Peers; ++turn) {
            const int index = (turn + 1) % Peers;
            std::ofstream(folder.path() / "speaker") << index << "\n";
            QElapsedTimer clock;
            clock.start();
            const QString wanted = QStringLiteral("sip:peer%1@").arg(index);
            QVERIFY2(
                waitFor([&]() { return speakerShown().startsWith(wanted); }),
                qPrintable(QStringLiteral("the speaker's tile shows %1, not peer%2").arg(speakerShown()).arg(index)));
            switches.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(switches.begin(), switches.end());
        QVERIFY(endCalls());

        std::printf("conference of %d video devices, grid of %d tiles, %d s per measure (program under Xvfb/Mesa)\n",
                    Peers + 1, Peers + 1, gSeconds);
        std::printf("%-44s %10s %10s   %s\n", "figure", "1-to-1", "grid", "target");
        std::printf("%-44s %10.3f %10.3f   grid <= 2 x 1-to-1 = %.3f (%s)\n", "program CPU (cores)",
                    single.cpuPerSecond, grid.cpuPerSecond, 2 * single.cpuPerSecond,
                    grid.cpuPerSecond <= 2 * single.cpuPerSecond ? "met" : "MISSED");
        std::printf("%-44s %10.1f %10.1f   (reported)\n", "frames drawn per second", single.framesPerSecond,
                    grid.framesPerSecond);
        std::printf("%-44s %10.1f %10.1f   <= 50 ms (%s)\n", "longest time between two frames (ms)",
                    single.longestFrameMs, grid.longestFrameMs, grid.longestFrameMs <= 50 ? "met" : "MISSED");
        std::printf("%-44s %10d %10d   0\n", "frames after more than 50 ms", single.framesOver50Ms,
                    grid.framesOver50Ms);
        std::printf("%-44s %10.2f %10.2f   (reported)\n", "render thread CPU per frame (ms)",
                    single.renderCpuPerFrameMs, grid.renderCpuPerFrameMs);
        std::printf("%-44s %10.2f %10.2f   (reported)\n", "Mesa rasteriser CPU per frame (ms)",
                    single.rasterCpuPerFrameMs, grid.rasterCpuPerFrameMs);
        std::printf("%-44s %10s %10.4f   (reported; %d streams, SRTP)\n", "server CPU per forwarded stream (cores)",
                    "-", grid.focusCpuPerSecond / streams, streams);
        std::printf("%-44s %10s %10.0f   (reported; median of %d, longest %.0f)\n",
                    "a new speaker in the speaker's tile (ms)", "-", switches[switches.size() / 2],
                    int(switches.size()), switches.back());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && std::string(argv[1]) == "--peers")
        return peersMain(argc, argv);
    if (argc > 1)
        gSeconds = std::max(1, std::atoi(argv[1]));
    qputenv("LANGUAGE", "en");
    testpeers::Xvfb display(testpeers::Xvfb::Options{.width = 1600, .height = 1050, .windowManager = true});
    display.exportEnvironment();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    inprocess::Options options;
    options.platform = "xcb";
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    char *benchArgv[] = {argv[0], nullptr};
    return inprocess::run<ConferenceBench>(1, benchArgv, options);
}

#include "conference_bench.moc"
