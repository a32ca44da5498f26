/*
 * Drives the sound player through its handle, core and model on a real engine whose sound cards
 * are files or null devices. main() writes the sound configuration, initTestCase() makes the tone
 * files, and the tests then emit the core's request signals. The engine's work runs in the SDK
 * thread and its answers come back as events, so a test has to let its own event loop run before
 * it compares anything. What was played is judged by the share of the test tone in heard.wav.
 */
#include "InProcessApp.hpp"
#include "QObjectPointer.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/sound/SoundPlayerCore.hpp"
#include "cores/sound/SoundPlayerGui.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/sound/SoundPlayerModel.hpp"
#include "tools/Utils.hpp"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/recorder.hh>

namespace {
// An upper bound only: a wait ends as soon as its condition holds.
constexpr int EventTimeoutMs = 20000;
constexpr int ToneHz = 1000;
// Filled by beforeCore in main(), ahead of the test slots that build paths from it.
QString gFolder;

QString folderFile(const QString &name) {
    return QDir(gFolder).filePath(name);
}

void setSound(const char *key, const QString &value) {
    inSdkThread([key, value]() {
        CoreModel::getInstance()->getCore()->getConfig()->setString("sound", key, value.toStdString());
    });
}

// Whatever the SDK thread was asked before has run, and what it posted back has been delivered.
void settle() {
    // The empty call queues behind earlier requests and returns once they are done. Only then are
    // events processed; the other way round, answers posted during the call would stay
    // undelivered.
    inSdkThread([]() {});
    QCoreApplication::processEvents();
}

// What a player core tells, in order.
class Events : public QObject {
public:
    // With this as context the handlers run in this object's thread and are disconnected when it
    // is destroyed.
    explicit Events(SoundPlayerCore *core) {
        connect(core, &SoundPlayerCore::playbackStateChanged, this, [this](ParlovoxEnums::PlaybackState state) {
            // Indexed by the enum's value, so the order must match the enum: 2 is Stopped and 3 is
            // Error. value() gives an empty string for a number outside the list.
            static const QStringList names = {"Playing", "Paused", "Stopped", "Error"};
            log << names.value(static_cast<int>(state));
        });
        connect(core, &SoundPlayerCore::eofReached, this, [this]() { log << "eof"; });
        connect(core, &SoundPlayerCore::errorChanged, this, [this](const QString &error) { log << "error:" + error; });
    }
    QStringList log;
};

// A handle whose first engine player has been built, on the given file.
std::unique_ptr<SoundPlayerGui> makePlayer(const QString &source) {
    // A player is built twice here: once without a file, then again for the path. Settling after
    // each step keeps those builds out of what a test records later.
    auto player = std::make_unique<SoundPlayerGui>();
    settle();
    player->setSource(source);
    settle();
    return player;
}

// Records the file card's microphone (the tone) into a Matroska file through the engine.
bool recordTone(const QString &path) {
    auto recorder = inSdkThread([path]() {
        auto core = CoreModel::getInstance()->getCore();
        auto params = core->createRecorderParams();
        params->setFileFormat(2);
        auto made = core->createRecorder(params);
        // A recorder that cannot open or start becomes null, so the caller has one failure to
        // check for.
        if (made && (made->open(path.toStdString()) < 0 || made->start() < 0))
            made.reset();
        return made;
    });
    if (!recorder)
        return false;
    // The wait runs in the calling thread and asks the SDK thread for the duration at each poll,
    // which leaves the SDK thread free to record in between. 600 is more than the 500 tone.wav is
    // made with.
    const bool recorded = QTest::qWaitFor(
        [&recorder]() { return inSdkThread([recorder]() { return recorder->getDuration(); }) >= 600; }, EventTimeoutMs);
    // Closed even after a timeout, and before the size is read, so that the file is finished by
    // then.
    inSdkThread([recorder]() { recorder->close(); });
    return recorded && QFileInfo(path).size() > 0;
}

// Reads the file anew on each call. readWav() fills in the rate that toneShare() needs, so it has
// to run first.
double heardToneShare() {
    int rate = 0;
    const auto samples = tonefiles::readWav(folderFile("heard.wav"), &rate);
    return tonefiles::toneShare(samples, rate, ToneHz);
}
} // namespace

// The player of voice messages on the engine's file and null sound cards: the playback card writes what it hears
// into heard.wav, the ringer card is the null card until a test makes it the file card.
class SoundPlayerTest : public QObject {
    Q_OBJECT

private slots:
    // The order matters: tone.wav must exist before the capture card is pointed at it, and the
    // card must be set before anything is recorded. long.wav is eight times as long, so that a
    // player can be interrupted while it still plays.
    void initTestCase() {
        QVERIFY(tonefiles::writeWav(folderFile("tone.wav"), 48000, tonefiles::tone(ToneHz, 48000, 500)));
        QVERIFY(tonefiles::writeWav(folderFile("long.wav"), 48000, tonefiles::tone(ToneHz, 48000, 4000)));
        setSound("file_card_capture", folderFile("tone.wav"));
        QVERIFY(recordTone(folderFile("tone.mka")));
        QVERIFY(recordTone(folderFile("tone.mkv")));
    }

    // Runs before each test and each data row, so a heard.wav found later was written by that run.
    void init() { QFile::remove(folderFile("heard.wav")); }

    // Each row: requests, and after each "=" what the core then tells, in order.
    void followsTheRequests_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("play to the end") << QStringList{"play", "=Playing", "=eof", "=Stopped"};
        QTest::newRow("pause and resume")
            << QStringList{"play", "=Playing", "pause", "=Paused", "play", "=Playing", "=eof", "=Stopped"};
        QTest::newRow("restart while playing")
            << QStringList{"play", "=Playing", "restart", "=Stopped", "=Playing", "=eof", "=Stopped"};
        QTest::newRow("stop while playing") << QStringList{"play", "=Playing", "stop", "=Stopped"};
        // No answer is listed: stopping a stopped player must tell nothing.
        QTest::newRow("stop when stopped") << QStringList{"stop"};
    }

    void followsTheRequests() {
        QFETCH(QStringList, steps);
        auto player = makePlayer(folderFile("tone.wav"));
        SoundPlayerCore *core = player->getCore();
        Events events(core);
        QStringList expected;
        // Answers pile up in expected, and the next request goes out only once the log equals
        // them. For "pause and resume", pause is sent when the log is exactly Playing, and the
        // second play when it is Playing, Paused.
        for (const QString &step : steps) {
            if (step.startsWith('=')) {
                expected << step.mid(1);
                continue;
            }
            QTRY_COMPARE_WITH_TIMEOUT(events.log, expected, EventTimeoutMs);
            if (step == "play")
                emit core->lPlay();
            else if (step == "pause")
                emit core->lPause();
            else if (step == "restart")
                emit core->lRestart();
            else if (step == "stop")
                emit core->lStop();
        }
        QTRY_COMPARE_WITH_TIMEOUT(events.log, expected, EventTimeoutMs);
        // Compared again after settling to catch an event too many. For "stop when stopped" this
        // is the real check, as the wait above passes at once on an empty log.
        settle();
        QCOMPARE(events.log, expected);
    }

    void playsEachFormat_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("WAV") << "tone.wav";
        QTest::newRow("Matroska audio") << "tone.mka";
        QTest::newRow("Matroska") << "tone.mkv";
    }

    void playsEachFormat() {
        QFETCH(QString, file);
        auto player = makePlayer(folderFile(file));
        SoundPlayerCore *core = player->getCore();
        QCOMPARE(core->getBaseName(), QStringLiteral("tone"));
        QVERIFY(core->getCreationDateTime().isValid());
        QSignalSpy eof(player.get(), &SoundPlayerGui::eofReached);
        emit core->lOpen();
        // Opening alone must give the length, before any play. The bound of 400 leaves room below
        // the 500 of the tone for a format that reports a little less.
        QTRY_VERIFY_WITH_TIMEOUT(core->getDuration() >= 400, EventTimeoutMs);
        emit core->lPlay();
        QTRY_COMPARE_WITH_TIMEOUT(eof.size(), 1, EventTimeoutMs);
        // Stopped follows the end of file, so waiting for it keeps heard.wav from being read while
        // the player is still active.
        QTRY_COMPARE_WITH_TIMEOUT(core->getPlaybackState(), ParlovoxEnums::PlaybackState::StoppedState, EventTimeoutMs);
        QVERIFY2(heardToneShare() > 0.5, qPrintable(QString::number(heardToneShare())));
    }

    void aFailingStartGivesTheErrorStateAndText() {
        auto player = makePlayer(folderFile("missing.wav"));
        SoundPlayerCore *core = player->getCore();
        Events events(core);
        QSignalSpy errors(player.get(), &SoundPlayerGui::errorChanged);
        emit core->lPlay();
        // The text comes before the state. Once "Error" is in the log, the handle's own
        // errorChanged can be counted without another wait.
        QTRY_COMPARE_WITH_TIMEOUT(events.log, QStringList({"error:sound_player_play_error", "Error"}), EventTimeoutMs);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("sound_player_play_error"));
    }

    // Without an engine player every operation reports what a refusing player would, and nothing breaks.
    void aModelWithoutPlayerNeverCrashes() {
        // Everything runs inside one call in the SDK thread, so the signals reach the handlers
        // directly and the log keeps the exact order without waits.
        const QStringList told = inSdkThread([]() {
            QStringList log;
            auto model = makeQObject_ptr<SoundPlayerModel>(nullptr);
            QObject::connect(model.get(), &SoundPlayerModel::stopped,
                             [&log](bool force) { log << QStringLiteral("stopped %1").arg(force); });
            // open is overloaded; qOverload<>() picks the signal without arguments.
            QObject::connect(model.get(), qOverload<>(&SoundPlayerModel::open), [&log]() { log << "open"; });
            QObject::connect(model.get(), &SoundPlayerModel::errorChanged,
                             [&log](const QString &error) { log << error; });
            QObject::connect(model.get(), &SoundPlayerModel::positionChanged,
                             [&log](int position) { log << QStringLiteral("position %1").arg(position); });
            QObject::connect(model.get(), &SoundPlayerModel::playbackStateChanged,
                             [&log](ParlovoxEnums::PlaybackState state) {
                                 log << QStringLiteral("state %1").arg(static_cast<int>(state));
                             });
            log << QStringLiteral("play empty %1").arg(model->play(QString(), true));
            log << QStringLiteral("play %1").arg(model->play(QStringLiteral("x.wav"), true));
            model->pause();
            model->seek(QStringLiteral("x.wav"), 5000);
            model->stop(true);
            log << QStringLiteral("duration %1 video %2").arg(model->getDuration()).arg(model->getIsVideoAvailable());
            // This only has to return, since nothing here listens for the end of a file.
            model->onEofReached(nullptr);
            return log;
        });
        // An empty path is refused before any signal. A real path first stops without force
        // ("stopped 0", state 2), then opens, then fails with state 3 and returns false. The seek
        // to 5000 reports position 0, and the last stop passes its force on as "stopped 1".
        QCOMPARE(told, QStringList({"play empty 0", "stopped 0", "state 2", "open", "sound_player_play_error",
                                    "state 3", "play 0", "sound_player_pause_error", "state 3", "open", "position 0",
                                    "stopped 1", "state 2", "duration 0 video 0"}));
    }

    // Only the end of the model's own player is told.
    void anEndOfAnotherPlayerIsNotTold() {
        const int told = inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            auto own = core->createLocalPlayer("Null: null", std::string(), nullptr);
            auto other = core->createLocalPlayer("Null: null", std::string(), nullptr);
            auto model = makeQObject_ptr<SoundPlayerModel>(own);
            int count = 0;
            QObject::connect(model.get(), &SoundPlayerModel::eofReached, [&count]() { ++count; });
            model->onEofReached(other);
            const int fromOther = count;
            model->onEofReached(own);
            // Packs both counts into one number: the tens hold what the other player's end caused.
            // 1 means none from the other and one from its own; had both been told, it would be
            // 12.
            return fromOther * 10 + count;
        });
        QCOMPARE(told, 1);
    }

    // A player made for a new path takes the ringer device when asked to; a new ringer device rebuilds every live
    // player, and one that was playing stops.
    void aNewPathOrRingerDeviceRebuildsThePlayers() {
        // The ringer flag is set before the path, because the device is chosen when the player for
        // that path is built.
        auto ringer = makePlayer(QString());
        ringer->getCore()->setIsRinger(true);
        ringer->setSource(folderFile("tone.wav"));
        settle();
        Events ringerEvents(ringer->getCore());
        emit ringer->getCore()->lPlay();
        QTRY_COMPARE_WITH_TIMEOUT(ringerEvents.log, QStringList({"Playing", "eof", "Stopped"}), EventTimeoutMs);
        // The ringer played to its end on the null card, so nothing may have reached the file
        // card.
        QVERIFY(!QFile::exists(folderFile("heard.wav")));

        auto voice = makePlayer(folderFile("long.wav"));
        Events voiceEvents(voice->getCore());
        emit voice->getCore()->lPlay();
        QTRY_COMPARE_WITH_TIMEOUT(voiceEvents.log, QStringList({"Playing"}), EventTimeoutMs);
        inSdkThread([]() { SettingsModel::getInstance()->setRingerDevice({{"id", "File: file"}}); });
        // No "eof" between the two: the voice player stops because of the rebuild, not because
        // long.wav ended.
        QTRY_COMPARE_WITH_TIMEOUT(voiceEvents.log, QStringList({"Playing", "Stopped"}), EventTimeoutMs);

        // The voice player wrote to this file as well. Removing it means the tone measured below
        // can only come from the ringer.
        QFile::remove(folderFile("heard.wav"));
        ringerEvents.log.clear();
        emit ringer->getCore()->lPlay();
        QTRY_COMPARE_WITH_TIMEOUT(ringerEvents.log, QStringList({"Playing", "eof", "Stopped"}), EventTimeoutMs);
        QVERIFY2(heardToneShare() > 0.5, qPrintable(QString::number(heardToneShare())));
        // The setting is shared by the tests of this run, so the null card is put back.
        inSdkThread([]() { SettingsModel::getInstance()->setRingerDevice({{"id", "Null: null"}}); });
    }

    void aNewPathIsAnnouncedOnceAfterItIsStored() {
        auto player = makePlayer(folderFile("tone.wav"));
        QStringList seen;
        connect(player.get(), &SoundPlayerGui::sourceChanged, this,
                [&seen, &player]() { seen << player->getSource(); });
        // The path is already set, so this must announce nothing. The handler reads getSource()
        // during the signal, which shows that the new path is stored by then.
        player->setSource(folderFile("tone.wav"));
        player->setSource(folderFile("tone.mka"));
        QCOMPARE(seen, QStringList({folderFile("tone.mka")}));
    }

    // A core says when each engine player is built, the first and the one a new path brings: a file opened then
    // tells its length.
    void saysWhenItsPlayerIsBuilt() {
        // Built directly, since makePlayer() would let the first ready pass before a spy could be
        // attached.
        SoundPlayerGui player;
        QSignalSpy ready(player.getCore(), &SoundPlayerCore::ready);
        QVERIFY(ready.isValid());
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, EventTimeoutMs);
        player.setSource(folderFile("tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 2, EventTimeoutMs);
        // A built player knows no length until the file is opened.
        QCOMPARE(player.getCore()->getDuration(), 0);
        emit player.getCore()->lOpen();
        QTRY_VERIFY_WITH_TIMEOUT(player.getCore()->getDuration() >= 450, EventTimeoutMs);
    }

    // A play asked before the engine player exists waits for it, and plays once it is built.
    void aPlayAskedBeforeTheBuildPlaysOnceBuilt() {
        SoundPlayerGui player;
        player.setSource(folderFile("tone.wav"));
        // No event is processed between construction and this request, so it is made before the
        // core has heard of any engine player.
        emit player.getCore()->lPlay();
        QTRY_COMPARE_WITH_TIMEOUT(player.getCore()->getPlaybackState(), ParlovoxEnums::PlaybackState::PlayingState,
                                  EventTimeoutMs);
    }

    // Requests made before the first engine player exists wait for it; a handle that goes first lets its core go
    // at once.
    void aHandleGoneBeforeItsBuildLeavesNothing() {
        QPointer<SoundPlayerCore> core;
        {
            SoundPlayerGui player;
            // Only observed through a QPointer; the handle goes at the end of the block with the
            // play request still waiting.
            core = player.getCore();
            emit core->lPlay();
        }
        settle();
        // processEvents() in settle() does not carry out deferred deletions, so they are sent
        // explicitly, for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY_WITH_TIMEOUT(core.isNull(), EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // Puts capture and playback on the file card and the ringer on the null card. The capture file
    // is left out, as initTestCase() has yet to write it. The config file is closed, and so
    // flushed, when the function returns.
    options.beforeCore = [](const QTemporaryDir &home) {
        gFolder = home.path();
        QFile config(Paths::getConfigFilePath(QString(), true));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("[sound]\ncapture_dev_id=File: file\nplayback_dev_id=File: file\n"
                                    "ringer_dev_id=Null: null\nfile_card_playback=%1\n")
                         .arg(QDir(home.path()).filePath("heard.wav"))
                         .toUtf8());
        return true;
    };
    return inprocess::run<SoundPlayerTest>(argc, argv, options);
}

#include "tst_soundplayer.moc"
