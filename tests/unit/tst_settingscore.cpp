/*
 * Runs the settings core inside a live program and checks it against the settings model, the
 * engine and the configuration file. Before the engine starts, main writes a file of chosen
 * values; the first tests compare the core with it, and the later ones edit, save, undo, send
 * direct requests and change the model. The core lives on the test's thread while the model is
 * reached on the SDK thread, so values cross as queued calls and the tests wait for the echo.
 * QTest runs the tests in the order of declaration on one shared core and configuration, so what
 * one test leaves behind is the next one's start.
 */
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "tools/platform/Autostart.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <memory>

#include <parlovox/conference.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/logging.hh>

#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/wait.hh>

using namespace std::chrono_literals;

namespace {
// Upper bound in milliseconds for a single wait. The QTRY macros return as soon as the condition
// holds, so only a failing test takes the full time.
constexpr int WaitMs = 5000;

// Runs the function on the SDK thread and blocks until it has returned. The caller stands still
// meanwhile, so the function may capture locals by reference. Calling this from the SDK thread
// itself would deadlock, as that thread would wait for its own queue.
template <typename Function> auto inSdk(Function function) {
    if constexpr (std::is_void_v<decltype(function())>) {
        QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), function, Qt::BlockingQueuedConnection);
    } else {
        // The result is made first and assigned on the other thread, so the return type must be
        // default-constructible and assignable.
        decltype(function()) result{};
        QMetaObject::invokeMethod(
            App::getParlovoxThread()->getContextObject(), [&]() { result = function(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// The tests call this only within inSdk, which keeps work on the model on the SDK thread.
std::shared_ptr<SettingsModel> model() {
    return SettingsModel::getInstance();
}

std::shared_ptr<parlovox::Config> sdkConfig() {
    return CoreModel::getInstance()->getCore()->getConfig();
}

// Null until the program has built its core; initTestCase waits for that, and the tests after it
// use the pointer unchecked.
SettingsCore *settings() {
    return SettingsCore::getInstance();
}

// The value on disk of section/key after a sync; a null string when it is not there.
QString onDisk(const QString &section, const QString &key) {
    // The engine changes its configuration in memory first. Without the sync, the file read below
    // could still hold the older value.
    inSdk([]() { sdkConfig()->sync(); });
    QFile file(Paths::getConfigFilePath(QString(), true));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString current;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        // A header such as "[ui]" has 4 characters, and the 2 between the brackets name the
        // section for the lines that follow.
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        const auto equal = line.indexOf('=');
        // The first equals sign splits the line, so a value may contain more of them. A position
        // of -1 or 0 means no sign or no key, and such a line is passed over.
        if (current == section && equal > 0 && line.left(equal).trimmed() == key)
            return line.mid(equal + 1).trimmed();
    }
    return QString();
}

QString withSeparator(const QString &folder) {
    // cleanPath drops a trailing separator except on the root. So "/tmp/x/" becomes "/tmp/x" and
    // gets one separator back, while "/" stays as it is instead of becoming "//".
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(QDir::separator()) ? clean : clean + QDir::separator();
}

// One configuration entry the settings mirror: what the file holds, and what the property must then show; and what
// it shows when the entry is missing. Written from what each setting is documented to mean.
struct Mirrored {
    // Looked up by name at run time: a misspelt name compiles, gives an invalid value and fails
    // the comparison.
    const char *property;
    const char *section;
    const char *key;
    // The text exactly as it stands after the equals sign in the file.
    const char *inFile;
    // Its type also decides how shown() reads the id of a choice entry, so an entry with a numeric
    // id needs an int here.
    QVariant fromFile;
    // An invalid value means that the default is unknown, and the comparison with it is skipped.
    QVariant byDefault;
};

// Made anew on each call: the engine's sound folder is known only once the program has set it.
QList<Mirrored> mirrored() {
    // The tests pass row numbers around and call this again to look a row up, so the rows must
    // come in the same order on each call.
    return {
        {"disableChatFeature", "ui", "disable_chat_feature", "1", true, false},
        // Integers read as yes/no: anything but 0 is yes.
        {"disableMeetingsFeature", "ui", "disable_meetings_feature", "2", true, false},
        {"disableBroadcastFeature", "ui", "disable_broadcast_feature", "0", false, true},
        {"hideSettings", "ui", "hide_settings", "1", true, false},
        {"hideAccountSettings", "ui", "hide_account_settings", "1", true, false},
        {"disableCallRecordings", "ui", "disable_call_recordings_feature", "1", true, false},
        {"assistantHideCreateAccount", "ui", "assistant_hide_create_account", "1", true, false},
        {"assistantDisableQrCode", "ui", "assistant_disable_qr_code", "0", false, true},
        {"assistantHideThirdPartyAccount", "ui", "assistant_hide_third_party_account", "1", true, false},
        {"hideSipAddresses", "ui", "hide_sip_addresses", "1", true, false},
        {"darkModeAllowed", "ui", "dark_mode_allowed", "1", true, false},
        {"maxAccount", "ui", "max_account", "3", 3, 0},
        {"assistantGoDirectlyToThirdPartySipAccountLogin", "ui",
         "assistant_go_directly_to_third_party_sip_account_login", "1", true, false},
        {"assistantThirdPartySipAccountDomain", "ui", "assistant_third_party_sip_account_domain", "example.org",
         QStringLiteral("example.org"), QString()},
        {"assistantThirdPartySipAccountTransport", "ui", "assistant_third_party_sip_account_transport", "UDP",
         QStringLiteral("UDP"), QStringLiteral("TLS")},
        {"exitOnClose", "ui", "exit_on_close", "1", true, false},
        {"syncLdapContacts", "ui", "sync_ldap_contacts", "1", true, false},
        // A language the test reads its texts in.
        {"configLocale", "ui", "locale", "en", QStringLiteral("en"), QString()},
        {"disableCommandLine", "ui", "disable_command_line", "1", true, false},
        {"commandLine", "ui", "command_line", "notify-send $1", QStringLiteral("notify-send $1"), QString()},
        {"themeMainColor", "ui", "theme_main_color", "blue", QStringLiteral("blue"), QStringLiteral("orange")},
        {"themeAboutPictureUrl", "ui", "theme_about_picture_url", "https://example.org/a.png",
         QStringLiteral("https://example.org/a.png"), QString()},
        {"windowTitle", "ui", "window_title", "Quilbex7 - bob", QStringLiteral("Quilbex7 - bob"), QString()},
        {"vfsEnabled", "ui", "vfs_enabled", "5", true, false},
        {"displayNotificationContent", "ui", "display_notification_content", "0", false, true},
        {"automaticallyRecordCallsEnabled", "ui", "automatically_record_calls", "1", true, false},
        {"callForwardToAddress", "ui", "call_forward_to_address", "voicemail", QStringLiteral("voicemail"), QString()},
        {"autoStart", "ui", "auto_start", "1", true, false},
        {"hideFps", "ui", "hide_fps", "0", false, true},
        {"createEndToEndEncryptedMeetingsAndGroupCalls", "app", "create_e2e_encrypted_conferences", "1", true, false},
        {"logsEnabled", "ui", "logs_enabled", "1", true, false},
        {"fullLogsEnabled", "ui", "full_logs_enabled", "1", true, false},
        {"crashReporterEnabled", "app", "send_logs_to_crashlytics", "0", false, true},
        {"shortcutCount", "ui", "shortcut_count", "2", 2, 0},
        {"dnd", "ui", "do_not_disturb", "1", true, false},
        // The engine's own keys.
        {"ipv6Enabled", "sip", "use_ipv6", "1", true, false},
        {"mediaEncryption", "sip", "media_encryption", "1", int(ParlovoxEnums::MediaEncryption::Srtp),
         int(ParlovoxEnums::MediaEncryption::None)},
        {"mediaEncryptionMandatory", "sip", "media_encryption_mandatory", "1", true, false},
        {"echoCancellationEnabled", "sound", "echo_cancellation", "0", false, true},
        // Video is on while the engine either captures or displays it.
        {"videoEnabled", "video", "capture", "0", false, true},
        {"videoEnabled", "video", "display", "0", false, true},
        {"callToneIndicationsEnabled", "sound", "tone_indications", "0", false, true},
        // No limit is a yes; the engine's -1 is a no.
        {"autoDownloadReceivedFiles", "app", "auto_download_incoming_files_max_size", "0", true, false},
        {"conferenceLayout", "video", "conference_layout", "0", int(ParlovoxEnums::ConferenceLayout::Grid),
         int(ParlovoxEnums::ConferenceLayout::ActiveSpeaker)},
        {"ringtonePath", "sound", "local_ring", "/nowhere/tones/chime.wav", QStringLiteral("/nowhere/tones/chime.wav"),
         QString::fromStdString(parlovox::Factory::get()->getSoundResourcesDir()) + "/ring.wav"},
        // Without a choice the engine takes a card of the machine: the default is not the test's to know.
        {"captureDevice", "sound", "capture_dev_id", "Null: null", QStringLiteral("Null: null"), QVariant()},
        {"playbackDevice", "sound", "playback_dev_id", "Null: null", QStringLiteral("Null: null"), QVariant()},
        {"ringerDevice", "sound", "ringer_dev_id", "Null: null", QStringLiteral("Null: null"), QVariant()},
    };
}

// What a property shows, in the form the table gives it: a choice entry by its id.
QVariant shown(const QVariant &value, const QVariant &like) {
    // Plain values pass through unchanged; only a map, as used for devices and layouts, is reduced
    // to its id.
    if (value.typeId() != QMetaType::QVariantMap)
        return value;
    const QVariant id = value.toMap().value(QStringLiteral("id"));
    // A layout map with id 0 becomes the int 0 for a row that holds an int, and a device map
    // becomes the text "Null: null" for a row that holds a string.
    return like.typeId() == QMetaType::Int ? QVariant(id.toInt()) : QVariant(id.toString());
}

// Folders are shown as absolute paths ending with a separator, whatever the file holds.
const QString &fileDownloadFolder() {
    // Static, because the function returns a reference that has to outlive the call.
    static const QString folder = QDir::temp().filePath("quilbex7-downloads");
    return folder;
}

bool writeConfigFile() {
    // Collects the keys by section first, because rows of one section are not all adjacent: an
    // "app" row stands between "ui" rows. This way each section header is written once.
    QMap<QString, QStringList> sections;
    sections["sip"] << QStringLiteral("sip_udp_port=-1") << QStringLiteral("sip_tcp_port=-1")
                    << QStringLiteral("sip_tls_port=-1");
    for (const auto &row : mirrored())
        sections[row.section] << QStringLiteral("%1=%2").arg(row.key, row.inFile);
    // Not a row of the table, because the property shows this value in another form, with a
    // separator at the end. foldersFromTheFile checks it instead.
    sections["ui"] << QStringLiteral("download_folder=%1").arg(fileDownloadFolder());
    QString text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        text += QStringLiteral("[%1]\n%2\n").arg(it.key(), it.value().join('\n'));
    QFile config(Paths::getConfigFilePath(QString(), true));
    // Opening a file does not create its folder, so the folder is made first. A failure of either
    // is reported to the caller through the result.
    if (!QDir().mkpath(QFileInfo(config).absolutePath()) || !config.open(QIODevice::WriteOnly))
        return false;
    config.write(text.toUtf8());
    return true;
}

// A settings core built from the model as at start-up, then handed to this thread.
std::unique_ptr<SettingsCore> freshCore() {
    // Taken before the switch of threads: inside the function below, currentThread() would name
    // the SDK thread.
    QThread *gui = QThread::currentThread();
    return std::unique_ptr<SettingsCore>(inSdk([gui]() {
        auto core = new SettingsCore();
        // Qt lets an object be moved away only from the thread it lives in, so the move happens
        // here and not after the return. From then on the test's thread owns the core and also
        // deletes it.
        core->moveToThread(gui);
        return core;
    }));
}

// A second of a 1 kHz tone at half the full scale, as a 16 kHz mono WAV file.
bool writeTone(const QString &path) {
    const int rate = 16000;
    QByteArray samples;
    // 16000 samples make one second, and a 1 kHz wave repeats every 16 of them. At i = 4 the angle
    // is a quarter turn and the sample is at its peak, about 16384.
    for (int i = 0; i < rate; ++i) {
        const auto sample = static_cast<qint16>(16384 * std::sin(2 * M_PI * 1000 * i / rate));
        samples.append(reinterpret_cast<const char *>(&sample), 2);
    }
    QByteArray data;
    // Both helpers append the bytes in the order the machine keeps them. WAV fields are
    // little-endian, so this relies on a little-endian host.
    auto put32 = [&](quint32 v) { data.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&](quint16 v) { data.append(reinterpret_cast<const char *>(&v), 2); };
    data.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 32000 bytes of samples the field holds 32036.
    put32(36 + quint32(samples.size()));
    data.append("WAVEfmt ");
    // The format chunk has 16 bytes: format 1 for plain PCM, 1 channel, 16000 samples a second,
    // 32000 bytes a second, 2 bytes a frame and 16 bits a sample.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(quint32(samples.size()));
    data.append(samples);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Searches the raw bytes of the files directly in the folder, without going into subfolders. A
// file that cannot be opened is passed over, and an empty folder gives false.
bool collectedLogsContain(const QString &folder, const QByteArray &marker) {
    for (const auto &name : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(marker))
            return true;
    }
    return false;
}
} // namespace

class SettingsCoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFiles;
    // One authority for the run: the engine keeps the trust store it loaded first.
    std::unique_ptr<testpeers::TestCa> mCa;
    // The names of the recorded signals in the order they fired; recordOrder empties it and
    // recordSignal fills it.
    QStringList mOrder;
    // Kept so that stopRecording can undo just these connections and leave others on the same core
    // alone.
    QList<QMetaObject::Connection> mOrderConnections;

    // Records, in order, which of the named signals of the live core fire.
    void recordOrder(const QList<QByteArray> &names) {
        mOrder.clear();
        const QMetaObject *meta = settings()->metaObject();
        for (const auto &name : names) {
            // Starting at methodOffset leaves out what is inherited from QObject. A name that
            // matches no signal connects nothing and shows only as missing from the recorded
            // order.
            for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
                const QMetaMethod method = meta->method(m);
                if (method.methodType() != QMetaMethod::Signal || method.name() != name)
                    continue;
                // The signal is known only by its name at run time, so the connection is made
                // through the meta-object. The slot takes no arguments and therefore fits a signal
                // of whatever signature.
                mOrderConnections << connect(settings(), method, this,
                                             metaObject()->method(metaObject()->indexOfSlot("recordSignal()")));
            }
        }
    }
    void stopRecording() {
        for (const auto &connection : mOrderConnections)
            disconnect(connection);
        mOrderConnections.clear();
    }

    // Waits until every post made so far in both directions has run.
    void settle() {
        // Set by a call that runs on this thread, inside the wait below, so it needs no lock.
        bool done = false;
        // Calls posted to one thread run in the order they were posted. This empty blocking call
        // returns after the earlier ones have run on the SDK thread; the trip below then sends its
        // flag back behind the echoes they posted.
        inSdk([] {});
        QMetaObject::invokeMethod(
            App::getParlovoxThread()->getContextObject(),
            [this, &done]() {
                QMetaObject::invokeMethod(
                    this, [&done]() { done = true; }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(done, WaitMs);
    }

public slots:
    // A slot, because recordOrder looks it up with indexOfSlot. It is public because QTest runs
    // private slots as tests.
    void recordSignal() {
        // sender() and senderSignalIndex() mean something only while a signal is calling the slot,
        // so this cannot be called by hand.
        const QMetaMethod method = sender()->metaObject()->method(senderSignalIndex());
        mOrder << QString::fromLatin1(method.name());
    }

private slots:
    void initTestCase() {
        QVERIFY(mFiles.isValid());
        mCa = std::make_unique<testpeers::TestCa>(mFiles.filePath("ca").toStdString());
        // The core appears some time after the start. The wait keeps this thread's events running,
        // so the program can finish setting up meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(settings(), WaitMs);
        // The tests read properties and attach spies directly, which is right only while the core
        // lives on the test's own thread.
        QCOMPARE(settings()->thread(), QThread::currentThread());
    }

    // Passes the row number, as an int needs no meta-type registration. The tag carries section
    // and key as well because videoEnabled stands in two rows.
    void fileValuesShowInTheLiveSettings_data() {
        QTest::addColumn<int>("row");
        const auto rows = mirrored();
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%s [%s] %s", rows[i].property, rows[i].section, rows[i].key) << i;
    }

    // The program started on a configuration file that holds a value other than the default for each entry.
    void fileValuesShowInTheLiveSettings() {
        QFETCH(int, row);
        const Mirrored expected = mirrored()[row];
        QCOMPARE(shown(settings()->property(expected.property), expected.fromFile), expected.fromFile);
    }

    void foldersFromTheFile() {
        QCOMPARE(settings()->getDownloadFolder(), withSeparator(fileDownloadFolder()));
        QCOMPARE(settings()->property("downloadFolder").toString(), withSeparator(fileDownloadFolder()));
    }

    // QTest finds a test's rows by the suffix of this name, so the function must exist even though
    // it only reuses the other rows.
    void defaultsOfAnEmptyConfiguration_data() { fileValuesShowInTheLiveSettings_data(); }

    void defaultsOfAnEmptyConfiguration() {
        QFETCH(int, row);
        const Mirrored expected = mirrored()[row];
        // Only this one entry goes and the rest keep the file's values. For videoEnabled, removing
        // "capture" while "display" is still 0 must already give true.
        inSdk([&]() { sdkConfig()->cleanEntry(expected.section, expected.key); });
        // The live core read its values at start-up, so only a newly built one can show what a
        // missing entry means.
        auto core = freshCore();
        if (expected.byDefault.isValid())
            QCOMPARE(shown(core->property(expected.property), expected.byDefault), expected.byDefault);
        // Put back for the settings that follow; the live core still shows the file's value.
        inSdk([&]() { sdkConfig()->setString(expected.section, expected.key, expected.inFile); });
    }

    void freshCoreState() {
        // Without the entry the core has to fall back to the program's own download folder, which
        // is compared below.
        inSdk([]() { sdkConfig()->cleanEntry("ui", "download_folder"); });
        auto core = freshCore();
        QCOMPARE(core->getDownloadFolder(), withSeparator(Paths::getDownloadDirPath()));
        QCOMPARE(core->getLogsFolder(), inSdk([]() { return model()->getLogsFolder(); }));
        QVERIFY(core->getIsSaved());
        QCOMPARE(core->getMicVolume(), 0.0f);
        QVERIFY(!core->getCaptureGraphRunning());
        QCOMPARE(core->getEchoCancellationCalibration(), 0);
        QVERIFY(!core->getShowAccountDevices());
        const QVariantList layouts = core->getConferenceLayouts();
        QCOMPARE(layouts.size(), 2);
        QCOMPARE(layouts[0].toMap().value("id").toInt(), 0);
        // The names are in English because the configuration file sets the locale to "en".
        QCOMPARE(layouts[0].toMap().value("display_name").toString(), QStringLiteral("Grid"));
        QCOMPARE(layouts[1].toMap().value("display_name").toString(), QStringLiteral("Active speaker"));
        QStringList encryptions;
        for (const auto &entry : core->getMediaEncryptions())
            encryptions << entry.toMap().value("display_name").toString();
        // Whether a ZRTP key agreement is post-quantum is known only in a call.
        QCOMPARE(encryptions, QStringList({"None", "SRTP", "ZRTP", "DTLS"}));
        // The index has to agree with the list even when the current device is not in it; indexOf
        // then gives -1.
        QCOMPARE(core->getVideoDeviceIndex(), core->getVideoDevices().indexOf(core->getVideoDevice()));
        // Puts the entry back to what writeConfigFile wrote, since the configuration is shared
        // with the tests that follow.
        inSdk([]() { sdkConfig()->setString("ui", "download_folder", fileDownloadFolder().toStdString()); });
    }

    void ringtoneNameAndFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        const QString existing = mFiles.filePath("ring.wav");
        // Opening for writing creates an empty file, and the temporary object closes it at once.
        // Only its existence matters here.
        QFile(existing).open(QIODevice::WriteOnly);
        QTest::newRow("existing file") << existing << "ring.wav" << QFileInfo(existing).absolutePath();
        QTest::newRow("missing file") << "/nowhere/sounds/bell.wav"
                                      << "bell.wav"
                                      << "/nowhere/sounds";
        // With no separator in the path, the folder is the text itself, neither empty nor the
        // working directory.
        QTest::newRow("no separator") << "bell.wav"
                                      << "bell.wav"
                                      << "bell.wav";
    }

    void ringtoneNameAndFolder() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        // Works on a copy so that the edit never reaches the live core. Each path differs from the
        // live one, "/nowhere/tones/chime.wav", so exactly one change signal is due.
        SettingsCore copy(*settings());
        QSignalSpy changed(&copy, &SettingsCore::ringtoneChanged);
        copy.setRingtone(path);
        QCOMPARE(copy.getRingtoneName(), name);
        QCOMPARE(copy.getRingtoneFolder(), folder);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!copy.getIsSaved());
    }

    void copyLeavesOutWhatNeitherSaveNorUndoUses() {
        // The live core first gets a volume and a saved state unlike those of a fresh core. A copy
        // that took them over would then show 0.25 and unsaved instead of 0 and saved.
        settings()->setMicVolume(0.25f);
        settings()->setIsSaved(false);
        const SettingsCore copy(*settings());
        QVERIFY(copy.getIsSaved());
        // The live core has "blue" here from the file, so an empty text proves that the copy left
        // it out.
        QVERIFY(copy.getThemeMainColor().isEmpty());
        QVERIFY(copy.getThemeAboutPictureUrl().isEmpty());
        QVERIFY(copy.getRingtoneFolder().isEmpty());
        QCOMPARE(copy.getMicVolume(), 0.0f);
        // From here on, values that the copy does have to carry over.
        QCOMPARE(copy.getMaxAccount(), settings()->getMaxAccount());
        QCOMPARE(copy.getCallForwardToAddress(), settings()->getCallForwardToAddress());
        QCOMPARE(copy.getCaptureDevice(), settings()->getCaptureDevice());
        QCOMPARE(copy.getMediaEncryption(), settings()->getMediaEncryption());
        QCOMPARE(copy.getDnd(), settings()->getDnd());
        // The live core is shared, so both values altered above go back.
        settings()->setMicVolume(0.0f);
        settings()->setIsSaved(true);
    }

    // A direct setting is the model's: the core shows it once the model has taken it, and nothing waits for save.
    void directSettingChangesOnlyAfterItsConfirmation() {
        auto core = settings();
        QSignalSpy saved(core, &SettingsCore::isSavedChanged);
        QSignalSpy changed(core, &SettingsCore::maxAccountChanged);
        const int before = core->getMaxAccount();
        // A true result says only that the property could be written, not that the value has
        // arrived.
        QVERIFY(core->setProperty("maxAccount", before + 4));
        // No events have run on this thread since the request, so the echo cannot have come in yet
        // and the old value must still show. With 3 from the file, the value goes to 7 only in the
        // wait below.
        QCOMPARE(core->getMaxAccount(), before);
        QTRY_COMPARE_WITH_TIMEOUT(core->getMaxAccount(), before + 4, WaitMs);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(onDisk("ui", "max_account"), QString::number(before + 4));

        QVERIFY(core->setProperty("commandLine", QStringLiteral("echo $1")));
        QCOMPARE(core->getCommandLine(), QStringLiteral("notify-send $1"));
        QTRY_COMPARE_WITH_TIMEOUT(core->getCommandLine(), QStringLiteral("echo $1"), WaitMs);
        QCOMPARE(onDisk("ui", "command_line"), QStringLiteral("echo $1"));

        // The same value again: the model takes nothing and says nothing.
        QVERIFY(core->setProperty("maxAccount", before + 4));
        // There is no signal to wait for when nothing should happen, so the queues are run empty
        // before the counts are read.
        settle();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(saved.count(), 0);
        QVERIFY(core->getIsSaved());
    }

    // Edits wait in the core; save writes them all, and says so once their echoes have come back.
    void saveWritesTheEditsAndThenReportsSaved() {
        auto core = settings();
        // Starts from the saved state, whatever the tests before left, so that the unsaved state
        // below can come only from these edits.
        core->setIsSaved(true);
        const bool vfs = core->getVfsEnabled();
        const bool mandatory = core->getMediaEncryptionMandatory();
        core->setVfsEnabled(!vfs);
        core->setCallForwardToAddress(QStringLiteral("sip:desk@example.org"));
        core->setMediaEncryptionMandatory(!mandatory);
        QVERIFY(!core->getIsSaved());
        // Gives a write sent too early the time to arrive; otherwise the two checks below could
        // pass just because it was still on its way.
        settle();
        QCOMPARE(inSdk([]() { return model()->getVfsEnabled(); }), vfs);
        QCOMPARE(onDisk("ui", "call_forward_to_address"), QStringLiteral("voicemail"));

        // Attached after the edits, so that their change to unsaved is not counted and the one
        // signal expected is the return to saved.
        QSignalSpy saved(core, &SettingsCore::isSavedChanged);
        recordOrder({"vfsEnabledChanged", "callForwardToAddressChanged", "mediaEncryptionMandatoryChanged",
                     "isSavedChanged", "autoStartChanged"});
        core->save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, WaitMs);
        stopRecording();
        QCOMPARE(saved.first().first().toBool(), true);
        // Auto start was not edited, yet its signal is expected first. The saved signal has to
        // come last, behind the echoes of the edited settings.
        QCOMPARE(mOrder.first(), QStringLiteral("autoStartChanged"));
        QCOMPARE(mOrder.last(), QStringLiteral("isSavedChanged"));
        QCOMPARE(mOrder.count(QStringLiteral("isSavedChanged")), 1);
        QCOMPARE(inSdk([]() { return model()->getVfsEnabled(); }), !vfs);
        // The switch is written as 1 or 0, even though the file began with 5 for yes.
        QCOMPARE(onDisk("ui", "vfs_enabled"), QString(!vfs ? "1" : "0"));
        QCOMPARE(onDisk("ui", "call_forward_to_address"), QStringLiteral("sip:desk@example.org"));
        QCOMPARE(inSdk([]() { return model()->getMediaEncryptionMandatory(); }), !mandatory);
        QVERIFY(core->getIsSaved());

        // Crash reports follow the logs switch in a save.
        core->setLogsEnabled(false);
        // Asks for crash reports while the logs are off. After the save both the model and the
        // core must have them off, so the echo has to replace the edit.
        core->setCrashReporterEnabled(true);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
        QVERIFY(!inSdk([]() { return model()->getCrashReporterEnabled(); }));
        QVERIFY(!core->getCrashReporterEnabled());

        // Only this setting goes back. The others keep their new values, which is why later tests
        // read the current value first instead of assuming the one from the file.
        core->setMediaEncryptionMandatory(mandatory);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
    }

    // A discard and a save both leave the settings saved; only the save tells of a save.
    void onlyASaveTellsOfASave() {
        auto core = settings();
        const bool vfs = core->getVfsEnabled();
        QSignalSpy saved(core, &SettingsCore::saved);
        core->setVfsEnabled(!vfs);
        // With true, the undo also returns the core to saved once the values are back, which gives
        // the wait below something to see.
        core->undo(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
        QCOMPARE(core->getVfsEnabled(), vfs);
        core->setVfsEnabled(!vfs);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
        // The core has become saved twice by now, once through the undo and once through the save,
        // and only the save may count.
        QCOMPARE(saved.count(), 1);
        // Nothing edited, nothing to tell.
        core->save();
        settle();
        QCOMPARE(saved.count(), 1);
        // Puts the switch back and at the same time shows that a further real save is told again,
        // which makes two.
        core->setVfsEnabled(vfs);
        core->save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 2, WaitMs);
    }

    // Without a layout in the configuration, the engine's default holds, also through a save of something else.
    void anUnrelatedSaveKeepsTheEnginesConferenceLayout() {
        auto core = settings();
        // The file held 0, the grid. Removing the entry leaves only the engine's default, and the
        // undo below makes the core read it.
        inSdk([]() { sdkConfig()->cleanEntry("video", "conference_layout"); });
        core->undo();
        QTRY_COMPARE_WITH_TIMEOUT(core->getConferenceLayout().value("id").toInt(),
                                  int(ParlovoxEnums::ConferenceLayout::ActiveSpeaker), WaitMs);
        const bool vfs = core->getVfsEnabled();
        core->setVfsEnabled(!vfs);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
        // Asks the engine itself, not the core. A save that wrote some fixed layout along with the
        // edit would show up here.
        QCOMPARE(inSdk([]() { return int(CoreModel::getInstance()->getCore()->getDefaultConferenceLayout()); }),
                 int(parlovox::Conference::Layout::ActiveSpeaker));
        core->setVfsEnabled(vfs);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
    }

    void undoBringsBackTheModelsValues() {
        auto core = settings();
        core->setIsSaved(true);
        const bool vfs = core->getVfsEnabled();
        const QString ringtone = core->getRingtonePath();
        core->setVfsEnabled(!vfs);
        // The file is never created: an edit needs only a path.
        core->setRingtone(mFiles.filePath("other.wav"));
        // Both spies start after the edits, so the single signal each must count is the one of the
        // undo.
        QSignalSpy vfsChanged(core, &SettingsCore::vfsEnabledChanged);
        QSignalSpy ringtoneChanged(core, &SettingsCore::ringtoneChanged);
        core->undo();
        QTRY_COMPARE_WITH_TIMEOUT(core->getVfsEnabled(), vfs, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(core->getRingtonePath(), ringtone, WaitMs);
        QCOMPARE(vfsChanged.count(), 1);
        QCOMPARE(ringtoneChanged.count(), 1);
        // Undo alone never counts as saved.
        QVERIFY(!core->getIsSaved());

        // The settings page, when it opens, drops what was left pending.
        core->setVfsEnabled(!vfs);
        // The core is still unsaved from the plain undo above, so this also shows that the
        // argument clears an older mark.
        core->undo(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
        QCOMPARE(core->getVfsEnabled(), vfs);
    }

    void autostartFileFollowsTheSwitchOnSave() {
        auto core = settings();
        const QString file = Autostart::filePath();
        // Checks the place first, because the loop below makes and removes this very file.
        QVERIFY(file.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
        // The configuration starts with the switch on, so each of the three passes is a real
        // change. Ending with off leaves no autostart file behind.
        for (const bool on : {false, true, false}) {
            core->setAutoStart(on);
            core->save();
            QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(QFileInfo::exists(file), on, WaitMs);
            QCOMPARE(onDisk("ui", "auto_start"), QString(on ? "1" : "0"));
        }
    }

    // Whoever changes the model, the core follows; a saved setting then counts as an unsaved edit.
    void modelChangeReachesTheCore() {
        auto core = settings();
        core->setIsSaved(true);
        const bool vfs = core->getVfsEnabled();
        QSignalSpy saved(core, &SettingsCore::isSavedChanged);
        inSdk([vfs]() { model()->setVfsEnabled(!vfs); });
        QTRY_COMPARE_WITH_TIMEOUT(core->getVfsEnabled(), !vfs, WaitMs);
        // The core was set to saved before the spy was attached, so the one signal is the change
        // to unsaved.
        QCOMPARE(saved.count(), 1);
        QVERIFY(!core->getIsSaved());

        // This setting is a direct one that no save writes, so a change in the model must show in
        // the core without marking it unsaved.
        core->setIsSaved(true);
        const bool hide = core->getHideSettings();
        inSdk([hide]() { model()->setHideSettings(!hide); });
        QTRY_COMPARE_WITH_TIMEOUT(core->getHideSettings(), !hide, WaitMs);
        QVERIFY(core->getIsSaved());
        inSdk([hide, vfs]() {
            model()->setHideSettings(hide);
            model()->setVfsEnabled(vfs);
        });
        // The switch put back above marks the core unsaved once more when its echo arrives.
        // Setting it to saved before that echo would be undone by it.
        settle();
        core->setIsSaved(true);
    }

    // A device chosen during a call is the engine's at once: its confirmation is not an edit to save.
    void directRequestDoesNotMarkUnsaved() {
        auto core = settings();
        core->setIsSaved(true);
        const QVariantMap file{{"id", "File: file"}, {"display_name", "File: file"}};
        const QVariantMap null{{"id", "Null: null"}, {"display_name", "Null: null"}};
        // Picks whichever of the two devices is not in use, so that the request is a real change.
        const QVariantMap other = core->getCaptureDevice().value("id") == file.value("id") ? null : file;
        // Emitting this signal sends the request straight to the model, while a setter such as
        // setPlaybackDevice below makes an edit that waits for save.
        emit core->lSetCaptureDevice(other);
        QTRY_COMPARE_WITH_TIMEOUT(core->getCaptureDevice().value("id"), other.value("id"), WaitMs);
        settle();
        QVERIFY(core->getIsSaved());
        QVERIFY(!core->isDirectWritePending());

        // An unknown device changes nothing and leaves no flag that would hide the next edit.
        emit core->lSetCaptureDevice({{"id", "Nothing: none"}});
        settle();
        QVERIFY(!core->isDirectWritePending());
        // An ordinary edit. A pending flag left over from the refused device would make the core
        // take it for a confirmation and stay saved.
        core->setPlaybackDevice(core->getPlaybackDevice().value("id") == file.value("id") ? null : file);
        QVERIFY(!core->getIsSaved());

        // A gain that the engine already has: the request settles without a word back.
        core->setIsSaved(true);
        emit core->lSetCaptureGain(core->getCaptureGain());
        settle();
        QVERIFY(!core->isDirectWritePending());
        // Returns to the device named in the configuration file, and the undo below then drops the
        // playback edit.
        emit core->lSetCaptureDevice(null);
        settle();
        core->undo(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
        QCOMPARE(core->getCaptureDevice().value("id"), null.value("id"));
    }

    void layoutRequestWritesTheEnginesLayout_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("written");
        QTest::newRow("active speaker") << 1 << 1;
        // Follows the row that wrote 1, so the 0 it expects is a visible change and not a value
        // left from before.
        QTest::newRow("audio only becomes grid") << 2 << 0;
        QTest::newRow("grid") << 0 << 0;
    }

    void layoutRequestWritesTheEnginesLayout() {
        QFETCH(int, asked);
        QFETCH(int, written);
        auto core = settings();
        core->setIsSaved(true);
        emit core->lSetConferenceLayout({{"id", asked}});
        settle();
        // Reads the model and then the core, as both must hold the converted value: a request for
        // 2 ends as 0 in either.
        QCOMPARE(inSdk([]() { return model()->getDefaultConferenceLayout(); }), written);
        QCOMPARE(core->getConferenceLayout().value("id").toInt(), written);
        QVERIFY(core->getIsSaved());
    }

    // Opening the media form: the test graph starts, then the lists come back in the model's order.
    void openingTheMediaFormAnnouncesTheDevicesInOrder() {
        auto core = settings();
        core->setIsSaved(true);
        QSignalSpy running(core, &SettingsCore::captureGraphRunningChanged);
        // The three signals for a chosen device are listed although they must not fire. Opening
        // the form changes no choice, so one of them appearing would break the comparison below.
        recordOrder({"captureGraphRunningChanged", "captureDevicesChanged", "playbackDevicesChanged",
                     "playbackDeviceChanged", "ringerDevicesChanged", "ringerDeviceChanged", "captureDeviceChanged"});
        core->accessCallSettings();
        settle();
        stopRecording();
        QCOMPARE(mOrder, QStringList({"captureGraphRunningChanged", "captureDevicesChanged", "playbackDevicesChanged",
                                      "ringerDevicesChanged"}));
        QVERIFY(running.first().first().toBool());
        QVERIFY(core->getCaptureGraphRunning());
        QVERIFY(core->getIsSaved());
        QVERIFY(!core->getCaptureDevices().isEmpty());

        core->closeCallSettings();
        // The first signal came when the graph started and the second must come when it stops,
        // carrying false.
        QTRY_COMPARE_WITH_TIMEOUT(running.count(), 2, WaitMs);
        QVERIFY(!running.last().first().toBool());
        QVERIFY(!core->getCaptureGraphRunning());
    }

    // The level comes only as the signal's value: 0 without a test graph, above 0 with a tone on the file card.
    void microphoneLevel() {
        auto core = settings();
        QSignalSpy level(core, &SettingsCore::micVolumeChanged);
        // The level is asked for, not pushed: each call is answered by one signal, also when no
        // graph runs.
        core->updateMicVolume();
        QTRY_COMPARE_WITH_TIMEOUT(level.count(), 1, WaitMs);
        QCOMPARE(level.first().first().toFloat(), 0.0f);

        const QString wav = mFiles.filePath("tone.wav");
        QVERIFY(writeTone(wav));
        inSdk([wav]() {
            // The file card has to know its file before the devices are reloaded, and only then is
            // it chosen for capture.
            sdkConfig()->setString("sound", "file_card_capture", wav.toStdString());
            CoreModel::getInstance()->getCore()->reloadSoundDevices();
            model()->setCaptureDevice({{"id", "File: file"}});
        });
        core->accessCallSettings();
        QTRY_VERIFY_WITH_TIMEOUT(core->getCaptureGraphRunning(), WaitMs);
        bool heard = false;
        // The first readings may come before any sound has passed through the graph. The loop asks
        // up to 100 times with 20 ms between, so silence fails after about two seconds at the
        // earliest.
        for (int i = 0; i < 100 && !heard; ++i) {
            // Emptied on each round, so that a count of 1 means the answer to this round's
            // request.
            level.clear();
            core->updateMicVolume();
            QTRY_COMPARE_WITH_TIMEOUT(level.count(), 1, WaitMs);
            heard = level.first().first().toFloat() > 0.01f;
            if (!heard)
                QTest::qWait(20);
        }
        QVERIFY(heard);
        QCOMPARE(core->getMicVolume(), 0.0f);
        core->closeCallSettings();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getCaptureGraphRunning(), WaitMs);
        inSdk([]() { model()->setCaptureDevice({{"id", "Null: null"}}); });
        settle();
        // The device was changed in the model, which the core counts as an unsaved edit, so this
        // brings it back to saved.
        core->undo(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getIsSaved(), WaitMs);
    }

    void doNotDisturbTurnsCallTonesOff() {
        auto core = settings();
        // The file starts with do not disturb on, so the first pass is already a change. The last
        // pass leaves it off with the call tones on.
        for (const bool on : {false, true, false}) {
            QVERIFY(core->setProperty("dnd", on));
            QTRY_COMPARE_WITH_TIMEOUT(core->getDnd(), on, WaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(core->getCallToneIndicationsEnabled(), !on, WaitMs);
            QCOMPARE(onDisk("ui", "do_not_disturb"), QString(on ? "1" : "0"));
            // The switch is stored twice: under the program's own key and under the engine's key
            // for ringing.
            QCOMPARE(onDisk("sound", "disable_ringing"), QString(on ? "1" : "0"));
            QCOMPARE(inSdk([]() { return CoreModel::getInstance()->getCore()->callToneIndicationsEnabled(); }), !on);
        }
    }

    void logUploadReportsItsOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("stored") << 200 << true;
        QTest::newRow("server error") << 500 << false;
    }

    // Against an HTTPS server that this run trusts: a stored upload gives its address, a refusal the reason.
    void logUploadReportsItsOutcome() {
        QFETCH(int, status);
        QFETCH(bool, delivered);
        auto core = settings();
        const testpeers::TestCa &ca = *mCa;
        const quint16 port = testpeers::freePort();
        const QString script = mFiles.filePath("upload.py");
        {
            // The inner block closes the file, and so flushes it, before Python is started on it.
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A server with a single answer. It reads the whole body first, then replies with the
            // given status and either the address of the stored file or a short refusal. The
            // length header tells the client where the answer ends.
            file.write("import http.server, ssl, sys\n"
                       "port, status, cert, key = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]\n"
                       "class Handler(http.server.BaseHTTPRequestHandler):\n"
                       "    def do_POST(self):\n"
                       "        self.rfile.read(int(self.headers['Content-Length']))\n"
                       "        answer = (f'https://127.0.0.1:{port}/uploads/logs.gz' if status == 200\n"
                       "                  else 'disk full').encode()\n"
                       "        self.send_response(status)\n"
                       "        self.send_header('Content-Length', str(len(answer)))\n"
                       "        self.end_headers()\n"
                       "        self.wfile.write(answer)\n"
                       "server = http.server.HTTPServer(('127.0.0.1', port), Handler)\n"
                       "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
                       "context.load_cert_chain(cert, key)\n"
                       "server.socket = context.wrap_socket(server.socket, server_side=True)\n"
                       "server.serve_forever()\n");
        }
        testpeers::Process server(
            {.command = {"python3", script.toStdString(), std::to_string(port), std::to_string(status),
                         ca.server().certificate.string(), ca.server().privateKey.string()},
             .logFile = mFiles.filePath("upload.log").toStdString()});
        // Python needs a moment to start. An upload sent before the port is bound would be refused
        // and would fail for the wrong reason.
        QVERIFY(testpeers::waitUntil([&] { return testpeers::portBound(testpeers::Transport::Tcp, port); }, 30s));
        const std::string caFile = ca.caCertificate().string();
        const QString url = QStringLiteral("https://127.0.0.1:%1/upload").arg(port);
        // Hands back the previous root certificates, which the end of the test sets again. The
        // path and address are captured by value.
        const auto before = inSdk([caFile, url]() {
            auto engine = CoreModel::getInstance()->getCore();
            const std::string rootCa = engine->getRootCa();
            // The server's certificate comes from the test's own authority, which the engine has
            // to be told about before it connects.
            engine->setRootCa(caFile);
            model()->setLogsUploadUrl(url);
            return rootCa;
        });
        parlovox::LoggingService::get()->warning("a line for the collected logs");

        QSignalSpy terminated(core, &SettingsCore::logsUploadTerminated);
        core->sendLogs();
        // Waits longer than the usual limit, as the upload needs a TLS connection and a full
        // exchange with another process.
        QTRY_COMPARE_WITH_TIMEOUT(terminated.count(), 1, 20000);
        QCOMPARE(terminated.first().at(0).toBool(), delivered);
        const QString info = terminated.first().at(1).toString();
        // A stored upload must give exactly the address the server sent, whereas a refusal only
        // has to mention the status 500.
        if (delivered)
            QCOMPARE(info, QStringLiteral("https://127.0.0.1:%1/uploads/logs.gz").arg(port));
        else
            QVERIFY2(info.contains(QStringLiteral("500")), qPrintable(info));
        inSdk([before]() { CoreModel::getInstance()->getCore()->setRootCa(before); });
    }

    void cleaningLogsRemovesTheFiles() {
        // Collection follows the debug traces switch, which an earlier save turned off.
        inSdk([]() { model()->setLogsEnabled(true); });
        const QByteArray marker = "a line to be cleaned away";
        parlovox::LoggingService::get()->warning(marker.toStdString());
        const QString folder = inSdk([]() { return QString::fromStdString(parlovox::Core::getLogCollectionPath()); });
        // Seen first and cleaned afterwards: if the line had never been collected, the check for
        // its absence at the end would pass without proving a thing. The file may lag behind the
        // call, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(collectedLogsContain(folder, marker), WaitMs);
        settings()->cleanLogs();
        // The cleaning is posted to the other thread, so the folder is read only after the queues
        // have run empty.
        settle();
        QVERIFY(!collectedLogsContain(folder, marker));
    }

    // The tab shown last reads back at once, reaches the settings file a moment after the click, and is written at
    // the latest when the settings go, as at the program's end.
    void theShownTabReachesTheFile() {
        // Opens the settings anew on each call and falls back to 1 when the entry is missing.
        const auto written = []() { return QSettings().value(QStringLiteral("lastActiveTabIndex"), 1).toInt(); };
        auto core = freshCore();
        const int before = core->getLastActiveTabIndex();
        // Any value unlike the current one will do: 3 if the tab is 2, otherwise 2.
        const int shown = before == 2 ? 3 : 2;
        QSignalSpy changed(core.get(), &SettingsCore::lastActiveTabIndexChanged);
        core->setLastActiveTabIndex(shown);
        QCOMPARE(core->getLastActiveTabIndex(), shown);
        QCOMPARE(changed.count(), 1);
        // No events have run since the click, so the delayed write cannot have happened yet and
        // the file still holds the old tab.
        QCOMPARE(written(), before);
        QTRY_COMPARE_WITH_TIMEOUT(written(), shown, WaitMs);

        core->setLastActiveTabIndex(before);
        // Destroyed right after the change, before the delayed write is due, so only the
        // destructor can have written the value. This also puts the old tab back.
        core.reset();
        QCOMPARE(written(), before);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The file has to exist before the engine reads its configuration. The folder passed in is not
    // needed, as the path comes from Paths.
    options.beforeCore = [](const QTemporaryDir &) { return writeConfigFile(); };
    return inprocess::run<SettingsCoreTest>(argc, argv, options);
}

#include "tst_settingscore.moc"
