/*
 * Runs the voice recorder and the sound player against a real engine whose sound devices are
 * files, so that what is recorded and played can be checked on disk. main() writes the device
 * settings before the core starts, initTestCase() supplies the tone to capture, and init() gives
 * each test an empty folder for its recordings. The tests send requests as signals from this
 * thread while the work happens on the SDK thread, so results are awaited with a time limit. Where
 * a test expects nothing more to happen, it first calls settle() to let late events arrive.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/recorder/RecorderCore.hpp"
#include "cores/recorder/RecorderGui.hpp"
#include "cores/sound/SoundPlayerCore.hpp"
#include "cores/sound/SoundPlayerGui.hpp"
#include "models/core/CoreModel.hpp"
#include "models/recorder/RecorderModel.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <parlovox/config.hh>
#include <parlovox/core.hh>

namespace {
constexpr int EventTimeoutMs = 20000;
constexpr int ToneHz = 1000;
// Set in main() before the tests run; every path built by folderFile() depends on it.
QString gFolder;

QString folderFile(const QString &name) {
    return QDir(gFolder).filePath(name);
}

void setSavedCallsFolder(const QString &folder) {
    inSdkThread([folder]() {
        CoreModel::getInstance()->getCore()->getConfig()->setString("ui", "saved_calls_folder", folder.toStdString());
    });
}

// An empty task passes through the SDK thread first, then this thread handles the events waiting
// for it. The order matters: processing events first could miss replies posted by the SDK thread.
void settle() {
    inSdkThread([]() {});
    QCoreApplication::processEvents();
}

// A handle whose recorder has been built.
std::unique_ptr<RecorderGui> makeRecorder() {
    // Waiting keeps this thread's events running until ready arrives. A timeout gives nullptr
    // instead of a failed check, since QVERIFY cannot be used in a function that returns a value;
    // callers verify the pointer before using it.
    auto recorder = std::make_unique<RecorderGui>();
    QSignalSpy ready(recorder.get(), &RecorderGui::ready);
    if (!QTest::qWaitFor([&ready]() { return !ready.isEmpty(); }, EventTimeoutMs))
        return nullptr;
    return recorder;
}

// Bare file names sorted by name, read from disk on each call, so a test can compare the folder
// before and after a step.
QStringList recordings() {
    return QDir(folderFile("calls")).entryList(QDir::Files, QDir::Name);
}
} // namespace

// Voice messages recorded from the engine's file card, whose microphone plays a 1 kHz tone, into the folder for saved
// calls; they play back on the file card, which writes what it hears into heard.wav.
class RecorderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(tonefiles::writeWav(folderFile("tone.wav"), 48000, tonefiles::tone(ToneHz, 48000, 1000)));
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setString("sound", "file_card_capture",
                                                                        folderFile("tone.wav").toStdString());
        });
    }

    // Runs before each test and each data row. Both halves are needed: one test leaves up to 100
    // files behind, and another points the setting at a path where no file can be created.
    void init() {
        QDir(folderFile("calls")).removeRecursively();
        QVERIFY(QDir().mkpath(folderFile("calls")));
        setSavedCallsFolder(folderFile("calls"));
    }

    void recordsAVoiceMessageThatPlaysBack() {
        auto recorder = makeRecorder();
        QVERIFY(recorder);
        RecorderCore *core = recorder->getCore();
        QCOMPARE(core->getState(), ParlovoxEnums::RecorderState::Closed);
        // Attached once the recorder is ready, so only the changes caused by the start and the
        // stop are counted.
        QSignalSpy states(recorder.get(), &RecorderGui::stateChanged);
        emit core->lStart();
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), ParlovoxEnums::RecorderState::Running, EventTimeoutMs);
        static const QRegularExpression name(
            QStringLiteral("^vocal_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d-\\d{3}\\.mka$"));
        QCOMPARE(recordings().size(), 1);
        QVERIFY2(name.match(recordings().first()).hasMatch(), qPrintable(recordings().first()));
        // Canonical paths let the two sides match even when the temporary folder is reached
        // through a symbolic link.
        QCOMPARE(QFileInfo(core->getFile()).canonicalFilePath(),
                 QFileInfo(folderFile("calls/" + recordings().first())).canonicalFilePath());
        // The comma expression asks for a refresh on every poll and then reads the duration. The
        // value may still be the one from before that request; a later poll picks up the newer
        // one.
        QTRY_VERIFY_WITH_TIMEOUT((emit core->lRefresh(), core->getDuration() >= 800), EventTimeoutMs);
        emit core->lStop();
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), ParlovoxEnums::RecorderState::Closed, EventTimeoutMs);
        // One change to Running and one back to Closed.
        QCOMPARE(states.size(), 2);

        // The calls to settle() keep the steps apart: work queued by building the player is
        // handled before the source is set, and work queued by the source before the file is
        // opened.
        SoundPlayerGui player;
        settle();
        player.setSource(core->getFile());
        settle();
        QSignalSpy eof(&player, &SoundPlayerGui::eofReached);
        emit player.getCore()->lOpen();
        QTRY_VERIFY_WITH_TIMEOUT(player.getCore()->getDuration() > 0, EventTimeoutMs);
        emit player.getCore()->lPlay();
        QTRY_COMPARE_WITH_TIMEOUT(eof.size(), 1, EventTimeoutMs);
        // The end of the file is reported separately from the stopped state, so both are awaited
        // before heard.wav is read.
        QTRY_COMPARE_WITH_TIMEOUT(player.getCore()->getPlaybackState(), ParlovoxEnums::PlaybackState::StoppedState,
                                  EventTimeoutMs);
        int rate = 0;
        const auto heard = tonefiles::readWav(folderFile("heard.wav"), &rate);
        // Uses the rate reported for heard.wav, which need not be the 48000 that tone.wav was
        // written with.
        const double share = tonefiles::toneShare(heard, rate, ToneHz);
        QVERIFY2(share > 0.5, qPrintable(QString::number(share)));
    }

    // The file is named after the start's date and time; taken names get " (1)" up to " (99)", then the start fails.
    void aTakenNameGetsTheNextNumber_data() {
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("free") << 0 << "vocal_2025-03-07_14-05-09-042.mka" << QString();
        QTest::newRow("taken once") << 1 << "vocal_2025-03-07_14-05-09-042 (1).mka" << QString();
        // The plain name counts as taken too: 99 files are the plain one and (1) to (98), which
        // leaves (99) free. With 100 files, (99) is gone as well.
        QTest::newRow("taken up to 98") << 99 << "vocal_2025-03-07_14-05-09-042 (99).mka" << QString();
        QTest::newRow("taken up to 99") << 100 << QString()
                                        << "Unable to create safe file path for : vocal_2025-03-07_14-05-09-042.mka.";
    }

    void aTakenNameGetsTheNextNumber() {
        QFETCH(int, taken);
        QFETCH(QString, file);
        QFETCH(QString, error);
        // n = 0 creates the plain name and every later n the numbered one, so taken = 1 creates
        // only the plain file.
        for (int n = 0; n < taken; ++n) {
            QFile existing(folderFile(n == 0 ? "calls/vocal_2025-03-07_14-05-09-042.mka"
                                             : QStringLiteral("calls/vocal_2025-03-07_14-05-09-042 (%1).mka").arg(n)));
            QVERIFY(existing.open(QIODevice::WriteOnly));
        }
        auto recorder = makeRecorder();
        QVERIFY(recorder);
        RecorderCore *core = recorder->getCore();
        QSignalSpy errors(recorder.get(), &RecorderGui::errorChanged);
        QSignalSpy files(core, &RecorderCore::fileChanged);
        auto model = core->getModel();
        // Starting through the model allows a fixed time to be passed, which lStart() does not
        // take. 14:05:09 and 42 ms become 14-05-09-042, the name already occupied by the files
        // above.
        inSdkThread([model]() { model->start(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 42))); });
        if (error.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(core->getState(), ParlovoxEnums::RecorderState::Running, EventTimeoutMs);
            QCOMPARE(QFileInfo(core->getFile()).fileName(), file);
            emit core->lStop();
            QTRY_COMPARE_WITH_TIMEOUT(core->getState(), ParlovoxEnums::RecorderState::Closed, EventTimeoutMs);
            QCOMPARE(errors.size(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, EventTimeoutMs);
            QCOMPARE(errors.first().first().toString(), error);
            // The error may arrive before other events of the failed start, so these are let
            // through before checking that the state, the file and the folder are unchanged.
            settle();
            QCOMPARE(core->getState(), ParlovoxEnums::RecorderState::Closed);
            QCOMPARE(core->getFile(), QString());
            QCOMPARE(recordings().size(), taken);
        }
    }

    // A regular file stands where a parent folder would be needed, so nothing can be created
    // beneath it. No name is taken there either, hence the open error and not the one for
    // exhausted names.
    void aFolderThatCannotHoldTheFileGivesTheOpenError() {
        QFile blocker(folderFile("calls/not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setSavedCallsFolder(folderFile("calls/not-a-folder/voice"));
        auto recorder = makeRecorder();
        QVERIFY(recorder);
        QSignalSpy errors(recorder.get(), &RecorderGui::errorChanged);
        emit recorder->getCore()->lStart();
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, EventTimeoutMs);
        static const QRegularExpression text(
            QStringLiteral("^Unable to open safe file path for : vocal_[-_0-9]+\\.mka\\.$"));
        QVERIFY2(text.match(errors.first().first().toString()).hasMatch(),
                 qPrintable(errors.first().first().toString()));
        settle();
        QCOMPARE(recorder->getCore()->getState(), ParlovoxEnums::RecorderState::Closed);
    }

    // The capture volume is kept as an integer truncated toward zero; a value with a fraction is told every time.
    void keepsTheCaptureVolumeTruncated_data() {
        QTest::addColumn<QList<float>>("volumes");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<int>("told");
        QTest::newRow("whole, twice") << QList<float>{2.0f, 2.0f} << QList<int>{2, 2} << 1;
        // The second 2.5 is told again although the kept value is 2 before and after it, whereas
        // the second 2.0 above is silent.
        QTest::newRow("with a fraction, twice") << QList<float>{2.5f, 2.5f} << QList<int>{2, 2} << 2;
        // Truncation gives -3, where rounding down would give -4.
        QTest::newRow("negative") << QList<float>{-3.7f} << QList<int>{-3} << 1;
        QTest::newRow("unchanged zero") << QList<float>{0.0f} << QList<int>{0} << 0;
    }

    void keepsTheCaptureVolumeTruncated() {
        QFETCH(QList<float>, volumes);
        QFETCH(QList<int>, kept);
        QFETCH(int, told);
        RecorderGui recorder;
        RecorderCore *core = recorder.getCore();
        QSignalSpy changes(core, &RecorderCore::captureVolumeChanged);
        settle();
        QCoreApplication::processEvents();
        // The build's own first value comes from a recorder that has captured nothing yet.
        core->setCaptureVolume(0.0f);
        // Dropping what was told so far makes the count start from a kept value of 0, which the
        // "unchanged zero" row relies on.
        changes.clear();
        for (qsizetype i = 0; i < volumes.size(); ++i) {
            core->setCaptureVolume(volumes[i]);
            QCOMPARE(core->property("captureVolume").toInt(), kept[i]);
        }
        QCOMPARE(changes.size(), told);
    }

    // A start asked before the recorder exists is lost, and ready comes once.
    void aStartBeforeReadyIsLost() {
        // The SDK thread is held until the start has been asked, so the recorder cannot be built before it.
        QSemaphore held, release;
        // Queued, because a blocking call would never return: the task waits for a release that
        // this thread gives only further down.
        QMetaObject::invokeMethod(
            App::getParlovoxThread()->getContextObject(),
            [&]() {
                held.release();
                release.acquire();
            },
            Qt::QueuedConnection);
        // Returns once the SDK thread is inside the task, so nothing queued from here on can run
        // before the release.
        held.acquire();
        RecorderGui recorder;
        QSignalSpy ready(&recorder, &RecorderGui::ready);
        emit recorder.getCore()->lStart();
        release.release();
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, EventTimeoutMs);
        // Gives a second ready or a delayed start the chance to show up before their absence is
        // checked.
        settle();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(recorder.getCore()->getState(), ParlovoxEnums::RecorderState::Closed);
        QCOMPARE(recordings(), QStringList());
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    options.beforeCore = [](const QTemporaryDir &home) {
        gFolder = home.path();
        QFile config(Paths::getConfigFilePath(QString(), true));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // The ringer uses the null card, so heard.wav gets only the output of the playback device.
        // The capture file is left to initTestCase(), which creates it first.
        config.write(QStringLiteral("[sound]\ncapture_dev_id=File: file\nplayback_dev_id=File: file\n"
                                    "ringer_dev_id=Null: null\nfile_card_playback=%1\n")
                         .arg(QDir(home.path()).filePath("heard.wav"))
                         .toUtf8());
        // The config file is closed on return, which flushes the text to disk before the core is
        // started.
        return true;
    };
    return inprocess::run<RecorderTest>(argc, argv, options);
}

#include "tst_recorder.moc"
