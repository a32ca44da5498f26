/*
 * Exercises the settings model inside the running application, against a live SDK core, scripted
 * SIP peers and small local servers. The helpers at the top carry work into the SDK thread, read
 * the configuration file back from disk, collect log lines and produce microphone input. A setting
 * is judged from several sides: what the getter returns, how often its signal fires, and what line
 * ends up on disk. One hand-written table drives the checks that are the same for many settings;
 * devices, calls, logs and secure chat have tests of their own. The model and its configuration
 * are shared by the tests and outlive each of them, so tests clear the keys they depend on and
 * close the call-settings forms they opened.
 */
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsEntries.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMetaMethod>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/key_server.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/sipp.hh>
#include <testpeers/wait.hh>

using namespace std::chrono_literals;

using SettingsEntries::Form;
using SettingsEntries::Id;
using SettingsEntries::Signal;
using SettingsEntries::Storage;

namespace {
// Default limit for waitInSdk, in milliseconds. Registrations and call states get 10000 instead,
// because they depend on a peer process.
constexpr int WaitMs = 5000;

// Runs function in the SDK thread and blocks until it has returned, which is why the lambdas may
// capture the caller's locals by reference. It must be called from another thread: a blocking
// queued call to the thread one is already in deadlocks. Code already running in the SDK thread
// therefore uses sdkConfig directly, not config.
template <typename Function> auto inSdk(Function function) {
    if constexpr (std::is_void_v<decltype(function())>) {
        // A void function has no result to carry back, and a variable of type void would not
        // compile, hence the separate branch.
        QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), function, Qt::BlockingQueuedConnection);
    } else {
        // The result is created here and assigned in the other thread, so the function's return
        // type has to be default-constructible and assignable. The blocking call guarantees that
        // the assignment is done before the return below.
        decltype(function()) result{};
        QMetaObject::invokeMethod(
            App::getParlovoxThread()->getContextObject(), [&]() { result = function(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// The single shared instance. What one test stores or selects is still there in the next one.
std::shared_ptr<SettingsModel> model() {
    return SettingsModel::getInstance();
}

// In the SDK thread.
std::shared_ptr<parlovox::Config> sdkConfig() {
    return CoreModel::getInstance()->getCore()->getConfig();
}

// Fetches the pointer through the SDK thread. The test thread may hold it, but the calls made
// through it go inside inSdk.
std::shared_ptr<parlovox::Config> config() {
    return inSdk([]() { return sdkConfig(); });
}

// Polls fn in the SDK thread until it holds or the time is up.
bool waitInSdk(const std::function<bool()> &fn, int timeoutMs = WaitMs) {
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tried before the deadline is looked at, so it runs at least once even with
    // a timeout of 0. It runs again on each round, so a fn with side effects, such as reading the
    // level meter, repeats them.
    while (!inSdk(fn)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Between two polls the SDK thread is free to process its own events, and qWait keeps the
        // test thread's events going as well. A state that comes and goes within these 20 ms can
        // be missed.
        QTest::qWait(20);
    }
    return true;
}

// The value on disk of section/key, after a sync; a null string when it is not there.
QString onDisk(const QString &section, const QString &key) {
    // Changes live in memory until they are written out; without the sync the file could still
    // show the old value.
    inSdk([]() { sdkConfig()->sync(); });
    QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("parlovoxrc"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Name of the section being read. It stays null until the first header, so keys above any
    // header match no named section.
    QString current;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            // Drops the two brackets: "[ui]" has 4 characters, so mid(1, 2) gives "ui".
            current = line.mid(1, line.size() - 2);
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them: "link=a=b"
        // gives the key "link" and the value "a=b".
        const auto equal = line.indexOf('=');
        // equal > 0 rejects both a line without the sign (-1) and one with nothing before it (0).
        // The first match in the section wins.
        if (current == section && equal > 0 && line.left(equal).trimmed() == key)
            return line.mid(equal + 1).trimmed();
    }
    return QString();
}

// Qt messages of any thread, for the lines the model must log.
class MessageLog {
public:
    // The pointer is set before the handler is installed, so a message that arrives at once
    // already has somewhere to go. There is one static pointer for all instances, so only one log
    // may be alive at a time.
    MessageLog() {
        gLog = this;
        mPrevious = qInstallMessageHandler(&MessageLog::handle);
    }
    // Undoes the constructor in reverse: the earlier handler comes back first, then the pointer is
    // cleared.
    ~MessageLog() {
        qInstallMessageHandler(mPrevious);
        gLog = nullptr;
    }
    // Looks for text anywhere inside a collected line, so callers can give just a part of the
    // message.
    bool contains(const QString &text) const {
        // The SDK thread may be adding a line while the test thread searches, so both sides take
        // the mutex.
        QMutexLocker lock(&mMutex);
        for (const auto &line : mLines)
            if (line.contains(text))
                return true;
        return false;
    }

private:
    // Must be static to serve as a Qt message handler, which is why it finds its object through
    // gLog. It doesn't pass messages on to the previous handler, so they don't appear in the test
    // output while a log is alive.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) {
        if (gLog) {
            QMutexLocker lock(&gLog->mMutex);
            gLog->mLines << message;
        }
    }
    static inline MessageLog *gLog = nullptr;
    // Mutable so that the const search can lock it.
    mutable QMutex mMutex;
    QStringList mLines;
    // Handler that was active before, kept so that the destructor can restore it.
    QtMessageHandler mPrevious = nullptr;
};

// Writes a mono 16-bit PCM file: a 44-byte header, then the samples. Numbers are copied as they
// lie in memory, which gives the little-endian order of the format on a little-endian host.
void writeWav(const QString &path, int rate, const std::vector<int16_t> &samples) {
    QByteArray data;
    auto put32 = [&](quint32 v) { data.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&](quint16 v) { data.append(reinterpret_cast<const char *>(&v), 2); };
    // Two bytes per sample: 16000 samples make 32000 bytes.
    const quint32 bytes = quint32(samples.size() * 2);
    data.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts for 36. With
    // 32000 bytes of samples the field holds 32036.
    put32(36 + bytes);
    data.append("WAVEfmt ");
    // Length of the format block that follows, in bytes: 2 + 2 + 4 + 4 + 2 + 2 = 16.
    put32(16);
    // Format 1 is uncompressed PCM; the 1 after it is the number of channels.
    put16(1);
    put16(1);
    put32(quint32(rate));
    // Bytes per second: 16000 samples of 2 bytes give 32000. Then come the bytes per sample frame,
    // 2, and the bits per sample, 16.
    put32(quint32(rate * 2));
    put16(2);
    put16(16);
    data.append("data");
    put32(bytes);
    data.append(reinterpret_cast<const char *>(samples.data()), qsizetype(bytes));
    QFile file(path);
    // A failed check marks the running test as failed but returns only from this helper; the test
    // that called it goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Half a second of silence, then half a second of a 1 kHz tone.
std::vector<int16_t> silenceThenTone(int rate) {
    // At a rate of 16000 this is 8000 zeros followed by 8000 tone samples, one second in all. The
    // silence comes first so that the level meter test can tell the two parts apart.
    std::vector<int16_t> samples(size_t(rate / 2), 0);
    for (int i = 0; i < rate / 2; ++i)
        samples.push_back(int16_t(16000 * std::sin(2 * M_PI * 1000 * i / rate)));
    return samples;
}

// A second of a 1 kHz tone at half the full scale: -9 dB, 0.126 in linear power.
std::vector<int16_t> tone(int rate) {
    std::vector<int16_t> samples;
    // At 16000 samples a second one period of the tone takes 16 samples, so the second holds 1000
    // whole periods and its mean power is steady.
    for (int i = 0; i < rate; ++i)
        samples.push_back(int16_t(16384 * std::sin(2 * M_PI * 1000 * i / rate)));
    return samples;
}

// A scripted peer that answers REGISTERs and calls on 127.0.0.1 (calls: how many of both together).
testpeers::Sipp::Options calleeOptions(unsigned calls) {
    // The number of calls must match what the test will really send, since the tests end by
    // waiting for the peer and checking its result. One registration and two calls make 3.
    testpeers::Sipp::Options options;
    options.scenario = "registrar-callee.xml";
    options.service = "bob";
    options.calls = calls;
    options.timeout = 20s;
    // For SIPp, -d is the length of the scenario's pauses in milliseconds and -mp is the media
    // port. The port is looked up for each peer instead of relying on a fixed one.
    options.extraArguments = {"-d", "10", "-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
    return options;
}

// Calls the peer by host and port, so no account or registration is needed. It returns as soon as
// the invitation is made; callers wait for the state they need with inState.
std::shared_ptr<parlovox::Call> callPeer(const testpeers::Sipp &peer) {
    const std::string uri = "sip:bob@127.0.0.1:" + std::to_string(peer.localPort());
    return inSdk([uri]() {
        auto core = CoreModel::getInstance()->getCore();
        return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(uri),
                                             core->createCallParams(nullptr));
    });
}

// Waits for exactly this state, by polling. Use it for states that last, such as StreamsRunning or
// Released, because a short one can pass between two polls.
bool inState(const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state) {
    return waitInSdk([&]() { return call->getState() == state; }, 10000);
}

// Finds a signal by name without its parameters, so that the tests can then check the parameters
// themselves.
QMetaMethod signalOf(const QByteArray &name) {
    // Starting at methodOffset leaves out what the class inherits, so a QObject signal such as
    // destroyed is not taken for one of the model's.
    const QMetaObject &meta = SettingsModel::staticMetaObject;
    for (int m = meta.methodOffset(); m < meta.methodCount(); ++m)
        if (meta.method(m).methodType() == QMetaMethod::Signal && meta.method(m).name() == name)
            return meta.method(m);
    // An invalid method stands for "not found"; callers check isValid before they use it.
    return QMetaMethod();
}

// What each setting must be, written out by hand: a default, key or setter form changed in the program's own table
// fails here.
struct Expected {
    const char *setting;
    const char *section;
    const char *key;
    // How the value is kept in the file. Bool and IntAsBool both end up as 0 or 1, but only Bool
    // understands words such as "yes".
    Storage storage;
    // The value that readEntry gives when the key is missing. Getters may put something else in
    // its place, as getSavedCallsFolder does for an empty text.
    QVariant byDefault;
    // What the generic setter does: CompareFirst skips a value equal to the present one,
    // WriteAlways stores and signals it again, ReadOnly refuses, and OwnSetter leaves the change
    // to a setter of its own.
    Form form;
    // Whether a change signals nothing, the bare fact, or the new value as the one argument.
    Signal signal;
};

// The rows are built on the first call and kept. That call has to come after the application has
// started, because some defaults are taken from the application font, the log path and the SDK
// factory.
const std::vector<Expected> &expectedSettings() {
    using enum Storage;
    using enum Form;
    using enum Signal;
    const QVariant no(false);
    const QVariant yes(true);
    // A variant that holds an empty string, not an empty variant: the two would not compare as
    // equal with the text that readEntry returns.
    const QVariant empty{QString()};
    // One row per setting, in any order, since they are matched by name. To add a setting, add its
    // row here too, or everySettingIsExpected fails. Defaults that depend on the machine are
    // computed the way they are expected to be, not typed in.
    static const std::vector<Expected> rows = {
        {"disableChatFeature", "ui", "disable_chat_feature", Bool, no, CompareFirst, WithValue},
        {"disableMeetingsFeature", "ui", "disable_meetings_feature", IntAsBool, no, WriteAlways, WithValue},
        {"disableBroadcastFeature", "ui", "disable_broadcast_feature", Bool, yes, CompareFirst, WithValue},
        {"disableCallRecordings", "ui", "disable_call_recordings_feature", Bool, no, CompareFirst, WithValue},
        {"hideSettings", "ui", "hide_settings", Bool, no, CompareFirst, WithValue},
        {"hideAccountSettings", "ui", "hide_account_settings", Bool, no, CompareFirst, WithValue},
        {"hideFps", "ui", "hide_fps", Bool, yes, CompareFirst, WithValue},
        {"hideSipAddresses", "ui", "hide_sip_addresses", Bool, no, CompareFirst, WithValue},
        {"darkModeAllowed", "ui", "dark_mode_allowed", Bool, no, CompareFirst, WithValue},
        {"maxAccount", "ui", "max_account", Int, QVariant(0), CompareFirst, WithValue},
        {"assistantHideCreateAccount", "ui", "assistant_hide_create_account", Bool, no, CompareFirst, WithValue},
        {"assistantDisableQrCode", "ui", "assistant_disable_qr_code", Bool, yes, CompareFirst, WithValue},
        {"assistantHideThirdPartyAccount", "ui", "assistant_hide_third_party_account", Bool, no, CompareFirst,
         WithValue},
        {"assistantGoDirectlyToThirdPartySipAccountLogin", "ui",
         "assistant_go_directly_to_third_party_sip_account_login", Bool, no, CompareFirst, WithValue},
        {"assistantThirdPartySipAccountDomain", "ui", "assistant_third_party_sip_account_domain", Text, empty,
         CompareFirst, WithValue},
        {"assistantThirdPartySipAccountTransport", "ui", "assistant_third_party_sip_account_transport", Text,
         QVariant(QStringLiteral("TLS")), CompareFirst, WithValue},
        {"autoStart", "ui", "auto_start", Bool, no, CompareFirst, WithValue},
        {"exitOnClose", "ui", "exit_on_close", Bool, no, CompareFirst, WithValue},
        {"configLocale", "ui", "locale", Text, empty, CompareFirst, WithValue},
        {"themeMainColor", "ui", "theme_main_color", Text, QVariant(QStringLiteral("orange")), CompareFirst, WithValue},
        {"themeAboutPictureUrl", "ui", "theme_about_picture_url", Text, empty, CompareFirst, WithValue},
        {"windowTitle", "ui", "window_title", Text, empty, CompareFirst, WithValue},
        {"vfsEnabled", "ui", "vfs_enabled", IntAsBool, no, WriteAlways, WithValue},
        {"emojiFontSize", "ui", "emoji_font_size", Int, QVariant(10), ReadOnly, None},
        {"emojiFont", "ui", "emoji_font", Text,
         QVariant(QFont(QStringLiteral("Noto Color Emoji"), -1, -1, false).family()), ReadOnly, None},
        {"textMessageFontSize", "ui", "text_message_font_size", Int, QVariant(10), ReadOnly, None},
        {"textMessageFont", "ui", "text_message_font", Text, QVariant(QApplication::font().family()), ReadOnly, None},
        // The default build names no service.
        {"defaultDomain", "app", "default_domain", Text, empty, ReadOnly, None},
        {"automaticallyRecordCallsEnabled", "ui", "automatically_record_calls", IntAsBool, no, WriteAlways, WithValue},
        {"callForwardToAddress", "ui", "call_forward_to_address", Text, empty, WriteAlways, WithValue},
        {"commandLine", "ui", "command_line", Text, empty, CompareFirst, WithValue},
        {"disableCommandLine", "ui", "disable_command_line", Bool, no, CompareFirst, WithValue},
        {"dnd", "ui", "do_not_disturb", IntAsBool, no, OwnSetter, WithValue},
        {"disableRinging", "sound", "disable_ringing", Int, QVariant(0), OwnSetter, None},
        {"secureChatEnabled", "ui", "secure_chat_enabled", IntAsBool, yes, ReadOnly, None},
        {"standardChatEnabled", "ui", "standard_chat_enabled", IntAsBool, yes, ReadOnly, None},
        {"createEndToEndEncryptedMeetingsAndGroupCalls", "app", "create_e2e_encrypted_conferences", Bool, no,
         WriteAlways, WithValue},
        {"cardDAVMinCharResearch", "carddav_0", "min_characters", Int, QVariant(0), WriteAlways, WithValue},
        {"syncLdapContacts", "ui", "sync_ldap_contacts", Bool, no, CompareFirst, WithValue},
        {"usernameOnlyForLdapLookupsInCalls", "ui", "username_only_for_ldap_lookups_in_calls", Bool, no, CompareFirst,
         WithValue},
        {"usernameOnlyForCardDAVLookupsInCalls", "ui", "username_only_for_carddav_lookups_in_calls", Bool, no,
         CompareFirst, WithValue},
        {"cardDAVListForNewFriends", "ui", "friend_list_to_store_newly_created_contacts", Text, empty, OwnSetter, None},
        {"clearLocalLdapFriendsUponStartup", "ui", "clear_local_ldap_friends_upon_startup", Bool, no, ReadOnly, None},
        {"logsEnabled", "ui", "logs_enabled", IntAsBool, no, OwnSetter, WithValue},
        {"fullLogsEnabled", "ui", "full_logs_enabled", IntAsBool, no, OwnSetter, WithValue},
        {"logsFolder", "ui", "logs_folder", Text, QVariant(Paths::getLogsDirPath()), ReadOnly, None},
        {"logsEmail", "ui", "logs_email", Text, QVariant(QStringLiteral("support@quilbex7.org")), ReadOnly, None},
        {"crashReporterEnabled", "app", "send_logs_to_crashlytics", IntAsBool, yes, OwnSetter, WithValue},
        {"downloadFolder", "ui", "download_folder", Text, empty, CompareFirst, WithValue},
        {"savedCallsFolder", "ui", "saved_calls_folder", Text, empty, ReadOnly, None},
        {"savedVideosFolder", "ui", "saved_videos_folder", Text, empty, ReadOnly, None},
        {"deviceName", "ui", "device_name", Text, QVariant(QSysInfo::machineHostName()), ReadOnly, None},
        {"displayNotificationContent", "ui", "display_notification_content", IntAsBool, yes, WriteAlways, WithValue},
        {"chatNotificationSoundPath", "ui", "chat_sound_notification_file", Text,
         QVariant(QString::fromStdString(parlovox::Factory::get()->getSoundResourcesDir()) + "/incoming_chat.wav"),
         OwnSetter, WithValue},
        {"systrayNotificationBlink", "ui", "systray_notification_blink", IntAsBool, yes, ReadOnly, None},
        {"systrayNotificationFiltered", "ui", "systray_notification_filtered", IntAsBool, no, ReadOnly, None},
        {"systrayNotificationGlobal", "ui", "systray_notification_global", IntAsBool, yes, ReadOnly, None},
        {"versionCheckUrl", "misc", "version_check_url_root", Text, empty, OwnSetter, Bare},
        {"checkForUpdateEnabled", "ui", "check_for_update_enabled", IntAsBool, yes, WriteAlways, Bare},
        {"autoCheckForUpdateOnStart", "ui", "auto_check_for_update_on_start", IntAsBool, yes, WriteAlways, Bare},
        {"shortcutCount", "ui", "shortcut_count", Int, QVariant(0), CompareFirst, WithValue},
    };
    return rows;
}

// Compares the characters of the names, not the pointers, and returns null for an unknown name.
const SettingsEntries::Entry *entryNamed(const QByteArray &setting) {
    for (const auto &entry : SettingsEntries::all())
        if (setting == entry.setting)
            return &entry;
    return nullptr;
}

// A device in the map form that the model's setters and lists use. The id doubles as the display
// name, which holds for the cards these tests choose.
QVariantMap device(const QString &id) {
    return {{"id", id}, {"display_name", id}};
}
} // namespace

// Qt Test runs the slots in the order they are declared, all on the same model. A test that leaves
// a form open or an override set would therefore change the outcome of those after it.
class SettingsModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFiles;

    // Makes the SDK's file card play wav as if it were a microphone. The path is stored before the
    // devices are reloaded, so that the reload finds it. The card still has to be chosen with
    // setCaptureDevice, and the path stays set after the test.
    void useFileMicrophone(const QString &wav) {
        inSdk([wav]() {
            auto engine = CoreModel::getInstance()->getCore();
            engine->getConfig()->setString("sound", "file_card_capture", wav.toStdString());
            engine->reloadSoundDevices();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(model());
        // The model has to live in the SDK thread, because that is where inSdk runs the calls to
        // it.
        QCOMPARE(model()->thread(), App::getParlovoxThread());
        // A second create must hand back the existing instance rather than make another one with
        // its own state.
        QCOMPARE(inSdk([]() { return SettingsModel::create(); }), model());
    }

    // The table and the class agree: ids in order, one signal of the right shape per entry that has one.
    void entryTableMatchesTheModelsSignals() {
        const auto &entries = SettingsEntries::all();
        QSet<QByteArray> names;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto &entry = entries[i];
            // An id equals its position in the table, so an entry inserted in the middle needs its
            // id at the same place in the enumeration.
            QCOMPARE(static_cast<size_t>(entry.id), i);
            // Two entries with one name would hide each other in entryNamed, which stops at the
            // first.
            QVERIFY2(!names.contains(entry.setting), entry.setting);
            names.insert(entry.setting);
            if (entry.signal == SettingsEntries::Signal::None)
                continue;
            // The name comes from the entry itself here; the per-setting test builds it by hand
            // from the setting's name, so both ways have to agree.
            const QMetaMethod signal = signalOf(entry.signalName());
            QVERIFY2(signal.isValid(), entry.signalName().constData());
            if (entry.signal == SettingsEntries::Signal::Bare) {
                QCOMPARE(signal.parameterCount(), 0);
                continue;
            }
            QCOMPARE(signal.parameterCount(), 1);
            // IntAsBool falls to the last case: the file keeps a number, but the signal still
            // carries a bool.
            const int expected = entry.storage == Storage::Int    ? QMetaType::Int
                                 : entry.storage == Storage::Text ? QMetaType::QString
                                                                  : QMetaType::Bool;
            QVERIFY2(signal.parameterType(0) == expected, entry.signalName().constData());
        }
    }

    // Each setting of the program has its written-out expectations, and each expectation its setting.
    void everySettingIsExpected() {
        // Collects the names of the rows, so that the second loop can find entries of the program
        // without a row; the first loop finds rows without an entry.
        QSet<QByteArray> expected;
        for (const auto &row : expectedSettings()) {
            QVERIFY2(entryNamed(row.setting), row.setting);
            expected.insert(row.setting);
        }
        for (const auto &entry : SettingsEntries::all())
            QVERIFY2(expected.contains(entry.setting), entry.setting);
    }

    // Hands over only the index of the row, so that the struct needs no registration as a meta
    // type. The setting's name is the tag shown when a row fails.
    void entryDefaultsKeysAndSetterForms_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < expectedSettings().size(); ++i)
            QTest::newRow(expectedSettings()[i].setting) << static_cast<int>(i);
    }

    // Every setting: its value on an empty configuration, how a yes/no is stored, where a change lands on disk,
    // and how often it signals.
    void entryDefaultsKeysAndSetterForms() {
        QFETCH(int, row);
        const Expected &expected = expectedSettings()[static_cast<size_t>(row)];
        const auto *entry = entryNamed(expected.setting);
        QVERIFY(entry);
        const Id id = entry->id;
        auto settings = model();
        auto cfg = config();
        // Removes the plain key and its "/readonly" companion. Both must go, because the companion
        // wins over the plain key and would hide what the test writes.
        const auto clean = [&]() {
            inSdk([&]() {
                cfg->cleanEntry(expected.section, expected.key);
                cfg->cleanEntry(expected.section, std::string(expected.key) + "/readonly");
            });
        };
        clean();
        // With both keys gone, what is read can only be the built-in default.
        QCOMPARE(inSdk([&]() { return settings->readEntry(id); }), expected.byDefault);

        if (expected.storage == Storage::Bool || expected.storage == Storage::IntAsBool) {
            // A word is a yes/no only to a boolean entry; an integer entry reads it as missing.
            const bool byDefault = expected.byDefault.toBool();
            // The word written is the opposite of the default, so that understanding it and
            // ignoring it give different results. For a default of false, "yes" reads as true from
            // a Bool entry and as false from an IntAsBool entry.
            inSdk([&]() { cfg->setString(expected.section, expected.key, byDefault ? "no" : "yes"); });
            QCOMPARE(inSdk([&]() { return settings->readEntry(id); }),
                     QVariant(expected.storage == Storage::Bool ? !byDefault : byDefault));
            // The word must not stay behind: the steps below count on starting from the default.
            clean();
        }

        QVariant changed;
        QString expectedOnDisk;
        switch (expected.storage) {
        case Storage::Bool:
        case Storage::IntAsBool:
            // The opposite of the default, so that a CompareFirst entry can't skip the write. For
            // hideFps, which defaults to true, this gives false, and "0" on disk.
            changed = !expected.byDefault.toBool();
            expectedOnDisk = changed.toBool() ? "1" : "0";
            break;
        case Storage::Int:
            // Any number other than the default would do: emojiFontSize goes from 10 to 13,
            // maxAccount from 0 to 3.
            changed = expected.byDefault.toInt() + 3;
            expectedOnDisk = changed.toString();
            break;
        case Storage::Text:
            // A text made from the key can't equal the default and shows in a failure which key it
            // belongs to: "value of locale".
            changed = QStringLiteral("value of %1").arg(expected.key);
            expectedOnDisk = changed.toString();
            break;
        }

        const QByteArray signalName = QByteArray(expected.setting) + "Changed";
        if (expected.signal != Signal::None) {
            const QMetaMethod signal = signalOf(signalName);
            QVERIFY2(signal.isValid(), signalName.constData());
            QCOMPARE(signal.parameterCount(), expected.signal == Signal::WithValue ? 1 : 0);
        }
        if (expected.form == Form::ReadOnly) {
            // A refused change returns false and must leave no trace in the file, not even the
            // default.
            QVERIFY(!inSdk([&]() { return settings->setEntry(id, changed); }));
            QVERIFY(onDisk(expected.section, expected.key).isNull());
            // What an administrator writes is read back.
            inSdk([&]() { cfg->setString(expected.section, expected.key, expectedOnDisk.toStdString()); });
            QCOMPARE(inSdk([&]() { return settings->readEntry(id); }), changed);
        } else if (expected.form != Form::OwnSetter) {
            // Only entries with a signal get a spy, so the pointer is null for the others. Entries
            // with a setter of their own don't come here; do-not-disturb and the log switches, for
            // instance, have separate tests below.
            std::unique_ptr<QSignalSpy> spy;
            if (expected.signal != Signal::None)
                spy = std::make_unique<QSignalSpy>(settings.get(), signalOf(signalName));
            QVERIFY(inSdk([&]() { return settings->setEntry(id, changed); }));
            // The same value again: a CompareFirst entry sees no difference and returns false, a
            // WriteAlways entry stores it once more and returns true.
            const bool second = inSdk([&]() { return settings->setEntry(id, changed); });
            QCOMPARE(second, expected.form == Form::WriteAlways);
            QCOMPARE(onDisk(expected.section, expected.key), expectedOnDisk);
            QCOMPARE(inSdk([&]() { return settings->readEntry(id); }), changed);
            if (spy) {
                // The spy is connected directly, so it has counted the signals by the time inSdk
                // returns and no waiting is needed. Two equal writes give 2 signals for
                // WriteAlways and 1 for CompareFirst.
                QCOMPARE(spy->count(), expected.form == Form::WriteAlways ? 2 : 1);
                if (expected.signal == Signal::WithValue)
                    QCOMPARE(spy->first().first(), changed);
            }
        }
        // Leaves the key as missing for the tests that follow.
        clean();
    }

    // The typed getters read the rows they are named after.
    void emptyConfigurationThroughTheGetters() {
        auto s = model();
        // Clears the keys of all entries first, so that each getter below has only its default to
        // return.
        inSdk([&]() {
            for (const auto &entry : SettingsEntries::all())
                sdkConfig()->cleanEntry(entry.section, entry.key);
        });
        QCOMPARE(inSdk([&]() { return s->getDisableChatFeature(); }), false);
        QCOMPARE(inSdk([&]() { return s->getDisableMeetingsFeature(); }), false);
        QCOMPARE(inSdk([&]() { return s->getDisableBroadcastFeature(); }), true);
        QCOMPARE(inSdk([&]() { return s->getDisableCallRecordings(); }), false);
        // Two getters in one check: the result is false only when both are.
        QCOMPARE(inSdk([&]() { return s->getHideSettings() || s->getHideAccountSettings(); }), false);
        QCOMPARE(inSdk([&]() { return s->getHideFps(); }), true);
        QCOMPARE(inSdk([&]() { return s->getHideSipAddresses(); }), false);
        QCOMPARE(inSdk([&]() { return s->getDarkModeAllowed(); }), false);
        QCOMPARE(inSdk([&]() { return s->getAssistantDisableQrCode(); }), true);
        QCOMPARE(inSdk([&]() { return s->getAssistantThirdPartySipAccountTransport(); }), QString("TLS"));
        QCOMPARE(inSdk([&]() { return s->getThemeMainColor(); }), QString("orange"));
        // The size is a setting of its own, separate from the family, and the getter joins the two
        // into one font.
        QCOMPARE(inSdk([&]() { return s->getEmojiFont().pointSize(); }), 10);
        QCOMPARE(inSdk([&]() { return s->getTextMessageFont().pointSize(); }), 10);
        QCOMPARE(inSdk([&]() { return s->getLogsFolder(); }), Paths::getLogsDirPath());
        // True only when both getters return true.
        QCOMPARE(inSdk([&]() { return s->isCheckForUpdateEnabled() && s->autoCheckForUpdateOnStart(); }), true);
    }

    // The plain key says 1 and the override says 0, so the getter's answer shows which of the two
    // was used.
    void readOnlyOverrideWinsOverThePlainKey() {
        auto s = model();
        auto cfg = config();
        inSdk([&]() {
            cfg->setInt("ui", "standard_chat_enabled", 1);
            cfg->cleanEntry("ui", "standard_chat_enabled/readonly");
        });
        // Without an override the setting isn't read-only, and the plain key counts.
        QVERIFY(!inSdk([&]() { return s->isReadOnly("ui", "standard_chat_enabled"); }));
        QVERIFY(inSdk([&]() { return s->getStandardChatEnabled(); }));
        // It is the presence of this key that makes the setting read-only; its value, 0, is what
        // the setting then reads as.
        inSdk([&]() { cfg->setInt("ui", "standard_chat_enabled/readonly", 0); });
        QVERIFY(inSdk([&]() { return s->isReadOnly("ui", "standard_chat_enabled"); }));
        // The full name is the key that the value is really read from, so it changes as soon as
        // the override exists.
        QCOMPARE(inSdk([&]() { return s->getEntryFullName("ui", "standard_chat_enabled"); }),
                 std::string("standard_chat_enabled/readonly"));
        QVERIFY(!inSdk([&]() { return s->getStandardChatEnabled(); }));
        // Left in place, the override would go on forcing the setting to false in later tests,
        // secure chat among them.
        inSdk([&]() { cfg->cleanEntry("ui", "standard_chat_enabled/readonly"); });
    }

    void compareFirstSettersSignalOnceAndWriteAlwaysOnesEveryTime() {
        auto s = model();
        auto cfg = config();
        QSignalSpy autoStart(s.get(), &SettingsModel::autoStartChanged);
        QSignalSpy vfs(s.get(), &SettingsModel::vfsEnabledChanged);
        QSignalSpy maxAccount(s.get(), &SettingsModel::maxAccountChanged);
        inSdk([&]() {
            cfg->cleanEntry("ui", "auto_start");
            cfg->cleanEntry("ui", "vfs_enabled");
            // Sets the value it already has, which is the default. A CompareFirst setter must
            // neither signal nor write it.
            s->setAutoStart(s->getAutoStart());
            // The same for a WriteAlways setter, which must signal once and store the 0 even
            // though nothing changed.
            s->setVfsEnabled(s->getVfsEnabled());
            // The first call goes from 0 to 3 and signals; the second finds 3 already there and
            // doesn't.
            s->setMaxAccount(3);
            s->setMaxAccount(3);
        });
        QCOMPARE(autoStart.count(), 0);
        // The comparison is with the value as read, default included, so the key is still missing
        // afterwards.
        QVERIFY(!inSdk([&]() { return cfg->hasEntry("ui", "auto_start"); }));
        QCOMPARE(vfs.count(), 1);
        QCOMPARE(onDisk("ui", "vfs_enabled"), QString("0"));
        QCOMPARE(maxAccount.count(), 1);
        QCOMPARE(inSdk([&]() { return s->getMaxAccount(); }), 3);
    }

    void doNotDisturbTurnsRingingAndCallTonesOffAndBack() {
        auto s = model();
        QSignalSpy dnd(s.get(), &SettingsModel::dndChanged);
        QSignalSpy tones(s.get(), &SettingsModel::callToneIndicationsEnabledChanged);
        // The tones have to be on at the start, or do-not-disturb would have nothing to turn off.
        // The signals of this step are cleared so that the counts below start at 0.
        inSdk([&]() { s->setCallToneIndicationsEnabled(true); });
        tones.clear();

        inSdk([&]() { s->enableDnd(true); });
        QVERIFY(!inSdk([&]() { return s->getCallToneIndicationsEnabled(); }));
        // Ringing has no signal of its own, so the stored number is the proof.
        QCOMPARE(onDisk("sound", "disable_ringing"), QString("1"));
        QCOMPARE(onDisk("ui", "do_not_disturb"), QString("1"));
        QVERIFY(inSdk([&]() { return s->dndEnabled(); }));
        QCOMPARE(tones.count(), 1);
        QCOMPARE(dnd.count(), 1);
        QCOMPARE(dnd.first().first().toBool(), true);

        // Tones already off: nothing goes to the core for them.
        inSdk([&]() { s->enableDnd(true); });
        QCOMPARE(tones.count(), 1);
        // Do-not-disturb itself signals on each call, even with the same value, while the tones
        // signal only when they change.
        QCOMPARE(dnd.count(), 2);

        inSdk([&]() { s->enableDnd(false); });
        // Switching it off turns the tones back on and allows ringing again.
        QVERIFY(inSdk([&]() { return s->getCallToneIndicationsEnabled(); }));
        QCOMPARE(onDisk("sound", "disable_ringing"), QString("0"));
        QCOMPARE(onDisk("ui", "do_not_disturb"), QString("0"));
        QCOMPARE(dnd.last().first().toBool(), false);
    }

    void shortcutSectionsRoundTrip() {
        auto s = model();
        auto cfg = config();
        // Four sections that test the limits of the name: a plain number, a letter in place of the
        // number with a capital S, no underscore at all, and text after the number.
        inSdk([&]() {
            cfg->setString("shortcut_3", "name", "Three");
            cfg->setString("shortcut_3", "link", "https://three.example");
            cfg->setString("Shortcut_x", "name", "Letter");
            cfg->setString("shortcut", "name", "Not one");
            cfg->setString("shortcut_1_extra", "icon", "one.svg");
        });
        const QVariantList read = inSdk([&]() { return s->getShortcuts(); });
        // Three of the four are read: "shortcut" without an underscore is not a shortcut.
        QCOMPARE(read.size(), 3);
        // A field missing from the section comes back as an empty string, here the icon.
        QCOMPARE(read[0].toMap(),
                 (QVariantMap{{"id", 3}, {"name", "Three"}, {"link", "https://three.example"}, {"icon", QString()}}));
        // The id is the number after the underscore: "x" is not a number and gives 0, while
        // "1_extra" gives 1.
        QCOMPARE(read[1].toMap().value("id").toInt(), 0);
        QCOMPARE(read[2].toMap().value("id").toInt(), 1);
        QCOMPARE(read[2].toMap().value("icon").toString(), QString("one.svg"));

        QSignalSpy changed(s.get(), &SettingsModel::shortcutsChanged);
        // The second shortcut has only a name, to show that a partial map is accepted.
        const QVariantList two = {QVariantMap{{"name", "A"}, {"link", "https://a.example"}, {"icon", "a.svg"}},
                                  QVariantMap{{"name", "B"}}};
        inSdk([&]() { s->setShortcuts(two); });
        QCOMPARE(changed.count(), 1);
        QStringList sections;
        // Asks the configuration itself for its sections, ignoring case, so that a leftover
        // "Shortcut_x" would show up in the list.
        for (const auto &name : inSdk([&]() { return cfg->getSectionsNamesList(); }))
            if (QString::fromStdString(name).startsWith("shortcut", Qt::CaseInsensitive))
                sections << QString::fromStdString(name);
        sections.sort();
        // Setting the list replaces the old sections, whatever their numbers, with new ones
        // counted from 0. The section "shortcut" is not one of them and is left alone.
        QCOMPARE(sections, (QStringList{"shortcut", "shortcut_0", "shortcut_1"}));
        const QVariantList again = inSdk([&]() { return s->getShortcuts(); });
        QCOMPARE(again.size(), 2);
        QCOMPARE(again[0].toMap().value("id").toInt(), 0);
        QCOMPARE(again[0].toMap().value("link").toString(), QString("https://a.example"));
        QCOMPARE(again[1].toMap().value("id").toInt(), 1);
        QCOMPARE(again[1].toMap().value("link").toString(), QString());

        // The list just read back equals what is stored, so nothing is written anew and no signal
        // comes.
        inSdk([&]() { s->setShortcuts(again); });
        QCOMPARE(changed.count(), 1);
        // The count is a separate number and doesn't have to match the list: it takes 4 while two
        // shortcuts exist.
        inSdk([&]() { s->setShortcutCount(4); });
        QCOMPARE(inSdk([&]() { return s->getShortcutCount(); }), 4);
    }

    void logSwitchesWriteAndSignalEveryTime() {
        auto s = model();
        QSignalSpy logs(s.get(), &SettingsModel::logsEnabledChanged);
        inSdk([&]() { s->setLogsEnabled(false); });
        // The switch acts on the SDK's log collection at once, not just on the stored value.
        QCOMPARE(parlovox::Core::logCollectionEnabled(), parlovox::LogCollectionState::Disabled);
        inSdk([&]() { s->setLogsEnabled(true); });
        inSdk([&]() { s->setLogsEnabled(true); });
        // One signal for each of the three calls, although the last one repeats the value.
        QCOMPARE(logs.count(), 3);
        QCOMPARE(onDisk("ui", "logs_enabled"), QString("1"));
        QCOMPARE(parlovox::Core::logCollectionEnabled(), parlovox::LogCollectionState::Enabled);

        QSignalSpy full(s.get(), &SettingsModel::fullLogsEnabledChanged);
        // Both calls go in one trip to the SDK thread, in this order, so the second decides what
        // is stored: 0.
        inSdk([&]() { s->setFullLogsEnabled(true), s->setFullLogsEnabled(false); });
        QCOMPARE(full.count(), 2);
        QCOMPARE(onDisk("ui", "full_logs_enabled"), QString("0"));
    }

    void staticReadersFallBackWithoutAConfiguration() {
        // A null configuration, which the static readers must accept.
        const std::shared_ptr<parlovox::Config> none;
        inSdk([&]() {
            // Without a configuration logging counts as on, whereas an existing configuration
            // without the key gives false, as the logsEnabled row says.
            QVERIFY(SettingsModel::getLogsEnabled(none));
            QVERIFY(!SettingsModel::getFullLogsEnabled(none));
            QVERIFY(!SettingsModel::dndEnabled(none));
            QVERIFY(SettingsModel::getCrashReporterEnabled(none));
            QVERIFY(!SettingsModel::clearLocalLdapFriendsUponStartup(none));
            QCOMPARE(SettingsModel::getLogsFolder(none), Paths::getLogsDirPath());
        });
    }

    void foldersAndChatSound() {
        auto s = model();
        auto cfg = config();
        inSdk([&]() {
            cfg->cleanEntry("ui", "saved_calls_folder");
            cfg->cleanEntry("ui", "saved_videos_folder");
        });
        // cleanPath removes a trailing slash, so exactly one separator is added back. With no
        // folder stored, the getter falls back to the captures folder, although the entry's own
        // default is an empty text.
        const QString captures = QDir::cleanPath(Paths::getCapturesDirPath()) + QDir::separator();
        QCOMPARE(inSdk([&]() { return s->getSavedCallsFolder(); }), captures);
        inSdk([&]() { cfg->setString("ui", "saved_calls_folder", "/tmp/calls//here/"); });
        // The stored text is tidied when it is read: the double slash becomes one, and the path
        // still ends in a single separator.
        QCOMPARE(inSdk([&]() { return s->getSavedCallsFolder(); }), QString("/tmp/calls/here/"));

        QSignalSpy sound(s.get(), &SettingsModel::chatNotificationSoundPathChanged);
        inSdk([&]() { s->setChatNotificationSoundPath("/sounds/./chat//new.wav"); });
        QCOMPARE(sound.count(), 1);
        // The signal and the file both carry the cleaned path, not the text that was passed in:
        // "/./" and "//" are gone.
        QCOMPARE(sound.first().first().toString(), QString("/sounds/chat/new.wav"));
        QCOMPARE(onDisk("ui", "chat_sound_notification_file"), QString("/sounds/chat/new.wav"));
    }

    // The default build names no release directory: nothing is stored until someone names one.
    void versionCheckAddressIsOnlyTheOneNamedAndTrimmed() {
        auto s = model();
        auto cfg = config();
        inSdk([&]() { cfg->cleanEntry("misc", "version_check_url_root"); });
        QCOMPARE(inSdk([&]() { return s->getVersionCheckUrl(); }), QString());
        // Reading the address must not write a default into the configuration.
        QVERIFY(!inSdk([&]() { return cfg->hasEntry("misc", "version_check_url_root"); }));

        QSignalSpy changed(s.get(), &SettingsModel::versionCheckUrlChanged);
        inSdk([&]() { s->setVersionCheckUrl("  https://updates.example/releases  "); });
        QCOMPARE(onDisk("misc", "version_check_url_root"), QString("https://updates.example/releases"));
        // The text with blanks still differs from the stored one.
        inSdk([&]() { s->setVersionCheckUrl("  https://updates.example/releases  "); });
        // The text is compared as given, before it is trimmed. The padded address therefore
        // differs from the stored one both times and signals twice; the exact address below
        // matches and adds nothing.
        QCOMPARE(changed.count(), 2);
        inSdk([&]() { s->setVersionCheckUrl("https://updates.example/releases"); });
        QCOMPARE(changed.count(), 2);
    }

    void deviceListsMatchTheEnginesCards() {
        auto s = model();
        // Builds the expected list straight from the core's devices, in the core's order. It uses
        // the core, so it is called through inSdk.
        auto expected = [](parlovox::AudioDevice::Capabilities capability) {
            QStringList ids;
            for (const auto &d : CoreModel::getInstance()->getCore()->getExtendedAudioDevices())
                if (d->hasCapability(capability))
                    ids << QString::fromStdString(d->getId());
            return ids;
        };
        auto ids = [](const QVariantList &devices) {
            QStringList list;
            for (const auto &d : devices)
                list << d.toMap().value("id").toString();
            return list;
        };
        const QStringList capture = inSdk([&]() { return expected(parlovox::AudioDevice::Capabilities::Record); });
        const QStringList playback = inSdk([&]() { return expected(parlovox::AudioDevice::Capabilities::Play); });
        // Makes sure that both test cards are there; otherwise the comparisons below could pass
        // with two empty lists, and the later tests would have no cards to choose.
        QVERIFY(capture.contains("File: file") && capture.contains("Null: null"));
        QCOMPARE(inSdk([&]() { return ids(s->getCaptureDevices()); }), capture);
        QCOMPARE(inSdk([&]() { return ids(s->getPlaybackDevices()); }), playback);
        // Ringing uses the same devices as playback.
        QCOMPARE(inSdk([&]() { return ids(s->getRingerDevices()); }), playback);
        const QVariantList devices = inSdk([&]() { return s->getCaptureDevices(); });
        // The lists were found equal above, so a position in one is valid in the other.
        QCOMPARE(devices[capture.indexOf("File: file")].toMap().value("display_name").toString(),
                 QString("File: file"));

        QSignalSpy captureChanged(s.get(), &SettingsModel::captureDeviceChanged);
        QSignalSpy ringerChanged(s.get(), &SettingsModel::ringerDeviceChanged);
        inSdk([&]() { s->setCaptureDevice(device("Null: null")); });
        QCOMPARE(captureChanged.count(), 1);
        QCOMPARE(captureChanged.first().first().toMap(), device("Null: null"));
        QCOMPARE(inSdk([&]() { return s->getCaptureDevice().value("id").toString(); }), QString("Null: null"));
        // The choice is also stored, under the section and key that the SDK uses for its sound
        // card.
        QCOMPARE(onDisk("sound", "capture_dev_id"), QString("Null: null"));
        inSdk([&]() { s->setRingerDevice(device("Null: null")); });
        QCOMPARE(ringerChanged.count(), 1);
        QCOMPARE(inSdk([&]() { return s->getRingerDevice().value("id").toString(); }), QString("Null: null"));
    }

    void unknownDeviceIsLoggedAndChangesNothing() {
        auto s = model();
        // Chooses a known card before the spies exist, so that its own signal isn't counted and
        // the last check has a value that must survive.
        inSdk([&]() { s->setPlaybackDevice(device("Null: null")); });
        MessageLog messages;
        QSignalSpy captureChanged(s.get(), &SettingsModel::captureDeviceChanged);
        QSignalSpy playbackChanged(s.get(), &SettingsModel::playbackDeviceChanged);
        inSdk([&]() {
            // Two ways to fail the lookup: an id that no card has, and a map with no id at all.
            s->setCaptureDevice(device("PulseAudio: not plugged"));
            s->setPlaybackDevice({{"display_name", "no id at all"}});
        });
        QCOMPARE(captureChanged.count() + playbackChanged.count(), 0);
        QVERIFY(messages.contains("Cannot set Capture device. The ID cannot be matched with an existant device"));
        QVERIFY(messages.contains("Cannot set Playback device. The ID cannot be matched with an existant device"));
        QCOMPARE(inSdk([&]() { return s->getPlaybackDevice().value("id").toString(); }), QString("Null: null"));
    }

    // The form's level meter, with the file card playing silence then a tone as the microphone.
    void levelMeterReadsToneAndSilence() {
        auto s = model();
        const QString wav = mFiles.filePath("microphone.wav");
        // The file must exist before the file card is pointed at it.
        writeWav(wav, 16000, silenceThenTone(16000));
        useFileMicrophone(wav);
        inSdk([&]() {
            // The null card takes the playback, so the test needs no real sound output.
            s->setCaptureDevice(device("File: file"));
            s->setPlaybackDevice(device("Null: null"));
        });
        QSignalSpy running(s.get(), &SettingsModel::captureGraphRunningChanged);
        inSdk([&]() { s->accessCallSettings(); });
        // Opening a form adds one reference and, being the first, builds and starts the graph.
        QCOMPARE(inSdk([&]() { return s->getCaptureGraphReferences(); }), 1);
        QVERIFY(inSdk([&]() { return s->getCaptureGraphRunning(); }));
        QCOMPARE(running.count(), 1);

        // Both flags outlive a single poll, so they are kept outside the lambda.
        bool heardTone = false;
        bool silenceAfterTone = false;
        QVERIFY(waitInSdk([&]() {
            const float volume = s->getMicVolume();
            // Readings are linear power: the tone's peak of 16000 gives about (16000 / 32768)² / 2
            // = 0.119, far above the limit of 0.01.
            heardTone = heardTone || volume > 0.01f;
            // Silence counts only once the tone has been heard. A meter that has not received any
            // sound yet also reads low, and would otherwise pass at the first poll. The limit of
            // 1e-9 is -90 dB.
            silenceAfterTone = heardTone && volume < 1e-9f;
            return silenceAfterTone;
        }));

        inSdk([&]() { s->closeCallSettings(); });
        QVERIFY(!inSdk([&]() { return s->getCaptureGraph(); }));
        // With neither a graph nor a call there is nothing to measure, and the level is 0.
        QCOMPARE(inSdk([&]() { return s->getMicVolume(); }), 0.0f);
    }

    void gainChangesBelowAThousandthEmitNothing() {
        auto s = model();
        // The gain belongs to the graph, so a form must be open for the setter to have something
        // to act on.
        inSdk([&]() { s->accessCallSettings(); });
        QSignalSpy gain(s.get(), &SettingsModel::captureGainChanged);
        inSdk([&]() { s->setCaptureGain(0.5004f); });
        QCOMPARE(gain.count(), 1);
        // Only 0.0005 above the gain set before, so no signal is due.
        inSdk([&]() { s->setCaptureGain(0.5009f); });
        QCOMPARE(gain.count(), 1);
        // 0.0010 above the first value, which is enough for a second signal. It carries the exact
        // value, not one rounded to thousandths.
        inSdk([&]() { s->setCaptureGain(0.5014f); });
        QCOMPARE(gain.count(), 2);
        QCOMPARE(gain.last().first().toFloat(), 0.5014f);
        QCOMPARE(inSdk([&]() { return s->getCaptureGain(); }), 0.5014f);
        inSdk([&]() { s->closeCallSettings(); });
        // Closing the form takes the graph away and its gain with it, so the getter is back at 0.
        QCOMPARE(inSdk([&]() { return s->getCaptureGain(); }), 0.0f);
    }

    void twoFormsShareOneGraph() {
        auto s = model();
        // Two forms opened in a row: the second must add a reference, not a graph.
        inSdk([&]() { s->accessCallSettings(), s->accessCallSettings(); });
        const CaptureGraph *graph = inSdk([&]() { return s->getCaptureGraph(); });
        QVERIFY(graph);
        QCOMPARE(inSdk([&]() { return s->getCaptureGraphReferences(); }), 2);
        inSdk([&]() { s->closeCallSettings(); });
        // Compares addresses: the remaining form keeps the very same graph, not a new one. Only
        // the last close removes it.
        QCOMPARE(inSdk([&]() { return s->getCaptureGraph(); }), graph);
        QVERIFY(inSdk([&]() { return s->getCaptureGraphRunning(); }));
        inSdk([&]() { s->closeCallSettings(); });
        QVERIFY(!inSdk([&]() { return s->getCaptureGraph(); }));
    }

    void choosingAnotherCaptureDeviceRebuildsARunningGraph() {
        auto s = model();
        // Without an open form a change of device is just stored; a graph is built only while
        // someone needs it.
        inSdk([&]() { s->setCaptureDevice(device("File: file")); });
        QVERIFY2(!inSdk([&]() { return s->getCaptureGraph(); }), "no graph while no form is open");
        inSdk([&]() { s->accessCallSettings(); });
        // Reads the card from the graph itself, not from the setting. It touches the graph, so it
        // has to run inside inSdk, and it gives an empty string when there is no graph.
        auto cardOfGraph = [&]() {
            auto graph = s->getCaptureGraph();
            return graph ? QString::fromStdString(graph->getCaptureCardId()) : QString();
        };
        QCOMPARE(inSdk(cardOfGraph), QString("File: file"));
        // A graph is tied to its card, so the model has to replace it, and the new one must be
        // running again without the form being reopened.
        inSdk([&]() { s->setCaptureDevice(device("Null: null")); });
        QCOMPARE(inSdk(cardOfGraph), QString("Null: null"));
        QVERIFY(inSdk([&]() { return s->getCaptureGraphRunning(); }));
        inSdk([&]() { s->closeCallSettings(); });
    }

    void closingTwiceLogsAndNeverGoesBelowZero() {
        auto s = model();
        inSdk([&]() { s->accessCallSettings(); });
        MessageLog messages;
        QSignalSpy running(s.get(), &SettingsModel::captureGraphRunningChanged);
        // One open form, two closes: the second has no reference left to give back.
        inSdk([&]() { s->closeCallSettings(), s->closeCallSettings(); });
        QVERIFY(messages.contains("Removing too much capture graph reference"));
        QCOMPARE(inSdk([&]() { return s->getCaptureGraphReferences(); }), 0);
        // Each close signals, including the surplus one.
        QCOMPARE(running.count(), 2);
        QCOMPARE(running.first().first().toBool(), false);

        // Shows that the count stopped at 0: had it gone to -1, this form would only bring it back
        // to 0 and no graph would be built.
        inSdk([&]() { s->accessCallSettings(); });
        QVERIFY(inSdk([&]() { return s->getCaptureGraphRunning(); }));
        inSdk([&]() { s->closeCallSettings(); });
        QVERIFY(!inSdk([&]() { return s->getCaptureGraph(); }));
    }

    // A real call takes the test graph down; its end rebuilds it for the forms still open.
    void callRemovesTheGraphAndItsEndRebuildsIt() {
        auto s = model();
        // Two plain calls to the same peer, without a registration.
        testpeers::Sipp peer(calleeOptions(2));
        // The peer must be listening before the first invitation goes out.
        QVERIFY(peer.waitListening(20s));
        inSdk([&]() { s->accessCallSettings(); });
        QVERIFY(!inSdk([&]() { return s->getIsInCall(); }));

        auto call = callPeer(peer);
        QVERIFY(call);
        QVERIFY(inSdk([&]() { return s->getIsInCall(); }));
        // The graph goes as soon as the call exists, but the form's reference stays, because it is
        // what tells the model to rebuild the graph later.
        QVERIFY(!inSdk([&]() { return s->getCaptureGraph(); }));
        QCOMPARE(inSdk([&]() { return s->getCaptureGraphReferences(); }), 1);
        QVERIFY(inState(call, parlovox::Call::State::StreamsRunning));

        // This form raises the count to 2 without building anything, as the count after the call
        // confirms.
        inSdk([&]() { s->accessCallSettings(); });
        QVERIFY2(!inSdk([&]() { return s->getCaptureGraph(); }), "a form opened during a call builds nothing");
        QVERIFY(!inSdk([&]() { return s->getCaptureGraphRunning(); }));

        // Created only now, so that the single signal counted below is the one from the rebuild.
        QSignalSpy running(s.get(), &SettingsModel::captureGraphRunningChanged);
        inSdk([&]() { call->terminate(); });
        QVERIFY(inState(call, parlovox::Call::State::Released));
        QVERIFY(!inSdk([&]() { return s->getIsInCall(); }));
        QVERIFY(inSdk([&]() { return s->getCaptureGraphRunning(); }));
        QCOMPARE(running.count(), 1);
        QCOMPARE(inSdk([&]() { return s->getCaptureGraphReferences(); }), 2);

        // Closes both forms, so that the end of the second call finds no reference.
        inSdk([&]() { s->closeCallSettings(), s->closeCallSettings(); });
        auto second = callPeer(peer);
        QVERIFY(inState(second, parlovox::Call::State::StreamsRunning));
        inSdk([&]() { second->terminate(); });
        QVERIFY(inState(second, parlovox::Call::State::Released));
        QVERIFY2(!inSdk([&]() { return s->getCaptureGraph(); }), "nothing is rebuilt once every form is closed");
        // Waits for the peer to finish both calls. Its result also fails the test if the exchange
        // didn't follow the scenario.
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }

    // Without a test graph the gains and the level meter are the current call's.
    void gainsAndLevelComeFromTheCallWithoutATestGraph() {
        auto s = model();
        const QString wav = mFiles.filePath("tone.wav");
        writeWav(wav, 16000, tone(16000));
        useFileMicrophone(wav);
        inSdk([&]() { s->setCaptureDevice(device("File: file")); });
        // No form and no call: the gain has no source and reads 0.
        QCOMPARE(inSdk([&]() { return s->getCaptureGain(); }), 0.0f);

        testpeers::Sipp peer(calleeOptions(1));
        QVERIFY(peer.waitListening(20s));
        auto call = callPeer(peer);
        QVERIFY(inState(call, parlovox::Call::State::StreamsRunning));
        // A new call starts with both gains at 1.0, that is, unchanged.
        QCOMPARE(inSdk([&]() { return s->getCaptureGain(); }), 1.0f);
        QCOMPARE(inSdk([&]() { return s->getPlaybackGain(); }), 1.0f);
        // The tone's power is 0.5² / 2 = 0.125; the limit of 0.08 leaves room for what the audio
        // path changes.
        QVERIFY(waitInSdk([&]() { return s->getMicVolume() > 0.08f; }));

        QSignalSpy captureGain(s.get(), &SettingsModel::captureGainChanged);
        QSignalSpy playbackGain(s.get(), &SettingsModel::playbackGainChanged);
        inSdk([&]() { s->setCaptureGain(0.1f), s->setPlaybackGain(0.5f); });
        QCOMPARE(captureGain.count(), 1);
        QCOMPARE(playbackGain.count(), 1);
        // Read from the call itself, to prove that the model passed the gains on rather than just
        // remembering them.
        QCOMPARE(inSdk([&]() { return call->getMicrophoneVolumeGain(); }), 0.1f);
        QCOMPARE(inSdk([&]() { return call->getSpeakerVolumeGain(); }), 0.5f);
        QCOMPARE(inSdk([&]() { return s->getPlaybackGain(); }), 0.5f);
        // A tenth of the amplitude is a hundredth of the power.
        QVERIFY(waitInSdk([&]() {
            // The gain of 0.1 turns the power of 0.125 into 0.125 × 0.01 = 0.00125, which lies
            // between the two limits. It is polled, because the meter needs some time to follow
            // the new gain.
            const float volume = s->getMicVolume();
            return volume > 0.0008f && volume < 0.002f;
        }));

        // Reading the level is what emits this signal. The spy is made after the polling above,
        // whose many reads would otherwise be counted too.
        QSignalSpy level(s.get(), &SettingsModel::micVolumeChanged);
        inSdk([&]() { s->getMicVolume(); });
        QCOMPARE(level.count(), 1);

        inSdk([&]() { call->terminate(); });
        QVERIFY(inState(call, parlovox::Call::State::Released));
        QCOMPARE(inSdk([&]() { return s->getMicVolume(); }), 0.0f);
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }

    // A call the user places under do-not-disturb turns its tones on; without do-not-disturb they stay as set.
    // The collected logs go to the upload address; the result comes back through CoreModel.
    void sendLogsUploadsTheCollectedLogs() {
        auto s = model();
        const quint16 port = testpeers::freePort();
        const QString script = mFiles.filePath("receiver.py");
        const QString received = mFiles.filePath("received");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The receiver saves the content type as the first line and the raw body after it,
            // then answers with a download address. That answer is what the info text is compared
            // with below.
            file.write("import http.server, sys\n"
                       "port, out = int(sys.argv[1]), sys.argv[2]\n"
                       "class Handler(http.server.BaseHTTPRequestHandler):\n"
                       "    def do_POST(self):\n"
                       "        body = self.rfile.read(int(self.headers[\"Content-Length\"]))\n"
                       "        with open(out, \"wb\") as f:\n"
                       "            f.write(self.headers[\"Content-Type\"].encode() + b\"\\n\" + body)\n"
                       "        answer = f\"http://127.0.0.1:{port}/uploads/logs.gz\".encode()\n"
                       "        self.send_response(200)\n"
                       "        self.send_header(\"Content-Length\", str(len(answer)))\n"
                       "        self.end_headers()\n"
                       "        self.wfile.write(answer)\n"
                       "http.server.HTTPServer((\"127.0.0.1\", port), Handler).serve_forever()\n");
        }
        testpeers::Process receiver(
            {.command = {"python3", script.toStdString(), std::to_string(port), received.toStdString()},
             .logFile = mFiles.filePath("receiver.log").toStdString()});
        // Python needs a moment to start; an upload sent before the port is bound would fail for
        // the wrong reason.
        QVERIFY(testpeers::waitUntil([&] { return testpeers::portBound(testpeers::Transport::Tcp, port); }, 30s));
        // Kept so that the address can be put back at the end of the test.
        const QString before = inSdk([&]() { return s->getLogsUploadUrl(); });

        struct Case {
            QString url;
            parlovox::Core::LogCollectionUploadState end;
            QString info;
        };
        const QString url = QStringLiteral("http://127.0.0.1:%1/upload").arg(port);
        // One upload that arrives and one that can't: the second address is from a range reserved
        // for documentation, where no server should answer.
        for (const Case &c : {Case{url, parlovox::Core::LogCollectionUploadState::Delivered,
                                   QStringLiteral("http://127.0.0.1:%1/uploads/logs.gz").arg(port)},
                              Case{QStringLiteral("http://192.0.2.1/upload"),
                                   parlovox::Core::LogCollectionUploadState::NotDelivered, QString()}}) {
            // The states arrive in the thread that emits them and are examined elsewhere, so they
            // are guarded by a mutex.
            QMutex mutex;
            QList<parlovox::Core::LogCollectionUploadState> states;
            QString info;
            // The lambda refers to variables of this loop round, so the connection has to be cut
            // before the round ends. Being direct, it records each state at once and misses none
            // between two polls.
            auto connection = connect(
                CoreModel::getInstance().get(), &CoreModel::logCollectionUploadStateChanged, this,
                [&](const std::shared_ptr<parlovox::Core> &, parlovox::Core::LogCollectionUploadState state,
                    const std::string &text) {
                    QMutexLocker lock(&mutex);
                    states << state;
                    info = QString::fromStdString(text);
                },
                Qt::DirectConnection);
            MessageLog messages;
            inSdk([&]() {
                s->setLogsUploadUrl(c.url);
                s->sendLogs();
            });
            const QString folder = QString::fromStdString(parlovox::Core::getLogCollectionPath());
            // Can be checked without waiting: the line is logged during sendLogs, which has
            // returned by now.
            QVERIFY(messages.contains(QStringLiteral("Send logs to: `%1` from `%2`.").arg(c.url, folder)));
            QVERIFY(waitInSdk([&]() {
                QMutexLocker lock(&mutex);
                // The upload is over once the latest state is something other than InProgress; an
                // empty list means that it has not reported yet.
                return !states.isEmpty() && states.last() != parlovox::Core::LogCollectionUploadState::InProgress;
            }));
            disconnect(connection);
            QCOMPARE(states.last(), c.end);
            if (c.end == parlovox::Core::LogCollectionUploadState::Delivered) {
                QCOMPARE(states.first(), parlovox::Core::LogCollectionUploadState::InProgress);
                QCOMPARE(info, c.info);
                QFile upload(received);
                QVERIFY(upload.open(QIODevice::ReadOnly));
                const QByteArray body = upload.readAll();
                // The first line of the saved file is the content type, so the type is at the very
                // start.
                QVERIFY(body.startsWith("multipart/form-data; boundary="));
                // A gzip member follows the part's headers.
                QVERIFY(body.contains(QByteArray("\r\n\r\n\x1f\x8b", 6)));
            } else {
                // The wording of the error isn't fixed; there just has to be one.
                QVERIFY(!info.isEmpty());
            }
        }
        inSdk([&]() { s->setLogsUploadUrl(before); });
    }

    // On the null cards nothing played comes back: the calibration says so and keeps no delay.
    void echoCalibrationReportsThroughTheEngineHost() {
        auto s = model();
        QMutex mutex;
        QList<parlovox::EcCalibratorStatus> statuses;
        auto connection = connect(
            CoreModel::getInstance().get(), &CoreModel::ecCalibrationResult, CoreModel::getInstance().get(),
            [&](const auto &, parlovox::EcCalibratorStatus status, int) {
                QMutexLocker lock(&mutex);
                statuses << status;
            },
            Qt::DirectConnection);
        // Only starts the measurement. The outcome arrives later through the signal, so the test
        // waits for a status that is not InProgress.
        inSdk([&]() { s->startEchoCancellerCalibration(); });
        QVERIFY(waitInSdk([&]() {
            QMutexLocker lock(&mutex);
            return !statuses.isEmpty() && statuses.last() != parlovox::EcCalibratorStatus::InProgress;
        }));
        disconnect(connection);
        QCOMPARE(statuses.first(), parlovox::EcCalibratorStatus::InProgress);
        QCOMPARE(statuses.last(), parlovox::EcCalibratorStatus::DoneNoEcho);
        QCOMPARE(inSdk([&]() { return s->getEchoCancellationCalibration(); }), 0);
    }

    void placingACallUnderDoNotDisturbTurnsTheCallTonesOn() {
        auto s = model();
        // Three exchanges: the account's registration and one call for each of the two cases.
        testpeers::Sipp peer(calleeOptions(3));
        QVERIFY(peer.waitListening(20s));
        const std::string registrar = "sip:127.0.0.1:" + std::to_string(peer.localPort());
        // The calls below give just the name "bob", without a host, so they need a default
        // account. Its server is the scripted peer, which then gets both the registration and the
        // calls.
        auto account = inSdk([registrar]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@quilbex7.test"));
            params->setServerAddress(parlovox::Factory::get()->createAddress(registrar));
            auto created = core->createAccount(params);
            core->addAccount(created);
            core->setDefaultAccount(created);
            return created;
        });
        // The calls must not start before the account is registered.
        QVERIFY(waitInSdk([&]() { return account->getState() == parlovox::RegistrationState::Ok; }, 10000));

        struct Case {
            bool dnd;
            bool tonesAfter;
        };
        for (const Case &c : {Case{true, true}, Case{false, false}}) {
            // The order matters: enableDnd(false) can turn the tones on again, so they are
            // switched off after it. Both cases then start with the tones off.
            inSdk([&]() {
                s->enableDnd(c.dnd);
                s->setCallToneIndicationsEnabled(false);
            });
            // Made after the preparation, so that it counts only what placing the call does.
            QSignalSpy tones(s.get(), &SettingsModel::callToneIndicationsEnabledChanged);
            QVERIFY(inSdk([]() { return ToolModel::createCall(QStringLiteral("bob")); }));
            QCOMPARE(inSdk([&]() { return s->getCallToneIndicationsEnabled(); }), c.tonesAfter);
            // One signal if the call turned the tones on, none if it left them off.
            QCOMPARE(tones.count(), c.tonesAfter ? 1 : 0);
            // The call was placed through ToolModel, so it is fetched from the core in order to be
            // ended.
            auto call = inSdk([]() { return CoreModel::getInstance()->getCore()->getCurrentCall(); });
            QVERIFY(call);
            QVERIFY(inState(call, parlovox::Call::State::StreamsRunning));
            inSdk([&]() { call->terminate(); });
            QVERIFY(inState(call, parlovox::Call::State::Released));
        }
        // Leaves do-not-disturb off for the tests that follow.
        inSdk([&]() { s->enableDnd(false); });
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        inSdk([&]() { CoreModel::getInstance()->getCore()->removeAccount(account); });
    }

    // Secure chat needs every condition: chat on, the switch on, a key server that answered for the default
    // account, and its conference factory.
    void secureChatNeedsTheKeyServerToHaveAnswered() {
        auto s = model();
        auto cfg = config();
        // A real registrar and a key server that know the same user and domain, so that the
        // account can register and then fetch its keys.
        testpeers::Kamailio registrar({.users = {{"alice", "alice-secure-1"}}});
        testpeers::KeyServer keys({registrar.domain(), {{"alice", "alice-secure-1"}}, registrar.domain()});
        const std::string domain = registrar.domain();
        const std::string proxy = registrar.proxyUri(testpeers::Transport::Udp);
        // A port that was just found free, so nothing answers there. The account starts with this
        // address.
        const std::string nobody = "http://127.0.0.1:" + std::to_string(testpeers::freePort());
        auto account = inSdk([&]() {
            auto core = CoreModel::getInstance()->getCore();
            core->addAuthInfo(parlovox::Factory::get()->createAuthInfo("alice", "", "alice-secure-1", "", "", domain));
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@" + domain));
            params->setServerAddress(parlovox::Factory::get()->createAddress(proxy));
            params->setConferenceFactoryAddress(parlovox::Factory::get()->createAddress("sip:chat@" + domain));
            params->setKestServerUrl(nobody);
            auto created = core->createAccount(params);
            core->addAccount(created);
            core->setDefaultAccount(created);
            return created;
        });
        // Registration works although the key server doesn't, so the check below can only fail for
        // want of the keys.
        QVERIFY(waitInSdk([&]() { return account->getState() == parlovox::RegistrationState::Ok; }, 10000));
        // Nobody answers at the key server's address.
        QVERIFY(!inSdk([&]() { return s->getSecureChatEnabled(); }));

        const std::string url = keys.url();
        inSdk([&]() {
            // The parameters are changed on a copy and then given back to the account, which makes
            // the change take effect as a whole.
            auto params = account->getParams()->clone();
            params->setKestServerUrl(url);
            account->setParams(params);
            // A registration again: the keys are checked at each one.
            account->refreshRegister();
        });
        // The answer of the key server takes time, hence the polling. On failure the server's
        // request log is shown, which tells whether it was asked at all.
        QVERIFY2(waitInSdk([&]() { return s->getSecureChatEnabled(); }, 10000), keys.requestLog().c_str());

        struct Case {
            const char *name;
            std::function<void()> change;
            std::function<void()> undo;
        };
        // Each case breaks a single condition and knows how to mend it, so a failure names the
        // condition that was not respected.
        const std::vector<Case> cases{
            {"chat disabled", [&]() { s->setDisableChatFeature(true); }, [&]() { s->setDisableChatFeature(false); }},
            {"secure chat switched off", [&]() { cfg->setInt("ui", "secure_chat_enabled/readonly", 0); },
             [&]() { cfg->cleanEntry("ui", "secure_chat_enabled/readonly"); }},
            {"no conference factory",
             [&]() {
                 auto params = account->getParams()->clone();
                 params->setConferenceFactoryAddress(nullptr);
                 account->setParams(params);
             },
             [&]() {
                 auto params = account->getParams()->clone();
                 params->setConferenceFactoryAddress(parlovox::Factory::get()->createAddress("sip:chat@" + domain));
                 account->setParams(params);
             }},
        };
        for (const auto &c : cases) {
            // Change, reading and undo share one trip to the SDK thread, so nothing else queued
            // there runs in between. The undo comes before the check, so a failure leaves no
            // broken condition behind.
            QVERIFY2(!inSdk([&]() {
                c.change();
                const bool enabled = s->getSecureChatEnabled();
                c.undo();
                return enabled;
            }),
                     c.name);
            // With the condition mended, secure chat is back at once, without another wait for the
            // key server. This shows that the change alone had switched it off.
            QVERIFY2(inSdk([&]() { return s->getSecureChatEnabled(); }), c.name);
        }
        // Takes the account away again, so that later code doesn't find it as the default.
        inSdk([&]() { CoreModel::getInstance()->getCore()->removeAccount(account); });
    }
};

int main(int argc, char *argv[]) {
    // Runs the tests inside the application, whose SDK thread and core the helpers above depend
    // on, and hands the outcome to the shell as the exit code.
    return inprocess::run<SettingsModelTest>(argc, argv);
}

#include "tst_settingsmodel.moc"
