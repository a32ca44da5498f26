/*
 * Loads each sign-in preset into a fresh parlovox configuration and checks the resulting file,
 * entry by entry, against one table. Data takes a fixed path: loadPreset feeds the preset's bytes
 * to the configuration, sync writes them to disk, readEntries gathers the keys from that file, and
 * expectedEntries builds the same kind of map from presetTable for the comparison. The sync has to
 * come before readEntries, since keys are discovered in the file and not through the configuration
 * object. A second test loads two presets into one configuration and checks how they combine.
 */
#include "models/login/AccountManager.hpp"
#include "models/login/AssistantPreset.hpp"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <map>
#include <optional>
#include <set>
#include <utility>

#include <parlovox/config.hh>
#include <parlovox/factory.hh>

namespace {
using Value = std::optional<QString>;
// An empty string is a value of its own, a listed key that holds nothing; only nullopt stands for
// a key that is not listed.
const Value Absent = std::nullopt;

// One key with the value each of the three presets gives it. The preset columns share one type, so
// a pointer to member such as &Row::other can select a preset.
struct Row {
    const char *section;
    const char *key;
    Value app;
    Value other;
    Value create;
};

// The preset entries as the sign-in expects them: nullopt where a preset does not list the key. This build names no
// service, so the service's presets name no host.
const std::vector<Row> &presetTable() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The maps are compared for equality, so a key added to a preset needs a row here: an
    // extra entry fails the test just as a missing one does.
    static const std::vector<Row> rows = {
        {"app", "auto_download_incoming_files_max_size", "10000000", "10000000", "10000000"},
        {"app", "record_aware", "1", "1", Absent},
        {"proxy_default_values", "avpf", "1", "0", "1"},
        {"proxy_default_values", "dial_escape_plus", "0", "0", "0"},
        {"proxy_default_values", "publish", "1", "0", "1"},
        {"proxy_default_values", "publish_expires", "120", Absent, "120"},
        {"proxy_default_values", "quality_reporting_collector", "", "", ""},
        {"proxy_default_values", "quality_reporting_enabled", "1", "0", "1"},
        {"proxy_default_values", "quality_reporting_interval", "180", "0", "180"},
        {"proxy_default_values", "reg_expires", "600", "3600", "600"},
        {"proxy_default_values", "reg_identity", "", "", ""},
        {"proxy_default_values", "reg_proxy", "", "", ""},
        {"proxy_default_values", "reg_route", "", "", ""},
        {"proxy_default_values", "reg_sendregister", "1", "1", "1"},
        {"proxy_default_values", "nat_policy_ref", "default_nat_policy_values", "", "default_nat_policy_values"},
        {"proxy_default_values", "refkey", Absent, "", Absent},
        {"proxy_default_values", "realm", "", "", ""},
        {"proxy_default_values", "contact_parameters", "message-expires=2419200", Absent, "message-expires=2419200"},
        {"proxy_default_values", "conference_factory_uri", "", "", ""},
        {"proxy_default_values", "audio_video_conference_factory_uri", "", "", ""},
        {"proxy_default_values", "cpim_in_basic_chat_rooms_enabled", "1", Absent, "1"},
        {"proxy_default_values", "rtp_bundle", "1", Absent, "1"},
        {"proxy_default_values", "kest_server_url", "", "", ""},
        {"proxy_default_values", "kest_algo", "c25519", "", "c25519"},
        {"default_nat_policy_values", "stun_server", "", "", ""},
        {"default_nat_policy_values", "protocols", "stun,ice", "", "stun,ice"},
        {"misc", "file_transfer_server_url", "", Absent, ""},
        {"sip", "rls_uri", "", "", ""},
        {"sip", "use_rls_presence", Absent, "", Absent},
        {"sip", "sip_tcp_port", "-2", "-2", Absent},
        {"sip", "sip_udp_port", "-2", "-2", Absent},
        {"sip", "sip_tls_port", "-2", "-2", Absent},
        {"video", "automatically_accept", "1", "1", "1"},
        {"video", "automatically_initiate", "0", "0", "0"},
        {"video", "automatically_accept_direction", "2", "2", "2"},
        {"video", "displaytype", "NFQOGL", "NFQOGL", Absent},
        {"video", "show_local", "0", "0", Absent},
        {"sound", "mic_gain_db", "0", "0", Absent},
        {"sound", "playback_gain_db", "0", "0", Absent},
        {"assistant", "domain", "", "", ""},
        {"assistant", "algorithm", "SHA-256", "MD5", "SHA-256"},
        {"assistant", "password_max_length", "-1", "-1", "-1"},
        {"assistant", "password_min_length", "1", "0", "1"},
        {"assistant", "username_length", "-1", "-1", "-1"},
        {"assistant", "username_max_length", "64", "128", "64"},
        {"assistant", "username_min_length", "1", "1", "1"},
        {"assistant", "username_regex", "^[a-z0-9+_.\\-]*$", "^[a-zA-Z0-9+_.\\-]*$", "^[a-z0-9+_.\\-]*$"},
        {"assistant", "xmlrpc_url", "", Absent, ""},
        {"account_creator", "backend", "1", Absent, "1"},
        {"account_creator", "url", "", Absent, ""},
    };
    return rows;
}

using Entries = std::map<std::pair<QString, QString>, QString>;

// Turns one column of the table into a map and drops the rows where that column is nullopt. For
// publish_expires, &Row::app yields the entry "120" and &Row::other yields no entry.
Entries expectedEntries(Value Row::*preset) {
    Entries entries;
    for (const auto &row : presetTable())
        if (row.*preset)
            entries[{row.section, row.key}] = *(row.*preset);
    return entries;
}

// Every section and key the configuration file holds, with the values the configuration reads back.
Entries readEntries(const QString &path, const std::shared_ptr<parlovox::Config> &config) {
    Entries entries;
    QFile file(path);
    // An unreadable file gives an empty map. Every column of the table has entries, so the
    // comparison in the caller then fails.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QString section;
    static const QRegularExpression sectionLine("^\\[(.+)\\]$");
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        // Trimming also removes a carriage return that splitting at line feeds would leave, which
        // would otherwise keep the pattern from matching.
        const auto match = sectionLine.match(line.trimmed());
        if (match.hasMatch()) {
            // The name holds for all following keys until the next header. Keys before the first
            // header are skipped.
            section = match.captured(1);
        } else if (line.contains('=') && !section.isEmpty()) {
            // Cuts at the first equals sign, because a value may contain more of them:
            // "contact_parameters=message-expires=2419200" gives the key contact_parameters.
            const QString key = line.left(line.indexOf('=')).trimmed();
            // A key that is in the file but unknown to the configuration gets the value
            // "<missing>", which no row of the table expects, so it shows up as a difference.
            entries[{section, key}] =
                QString::fromStdString(config->getString(section.toStdString(), key.toStdString(), "<missing>"));
        }
    }
    return entries;
}

// The configuration loads from a file name while the preset arrives as bytes, so the bytes go
// through a temporary file. Returns -100 when the preset is empty or the copy cannot be written in
// full, otherwise the loader's own result; callers expect 0.
int loadPreset(const std::shared_ptr<parlovox::Config> &config, const QString &name) {
    const QByteArray preset = AssistantPreset::read(QString::fromLatin1(AccountManager::PresetFolder) + name);
    QTemporaryFile copy;
    // The flush matters because the loader opens the file by name and would miss bytes still in
    // this object's buffer. The copy is deleted on return, after the load has finished.
    if (preset.isEmpty() || !copy.open() || copy.write(preset) != preset.size() || !copy.flush())
        return -100;
    return config->loadFromXmlFile(copy.fileName().toStdString());
}

// Lists the entries for a failure message, sorted by section and then key as the map orders them,
// for example "[sip] sip_tcp_port=-2".
QString describe(const Entries &entries) {
    QStringList lines;
    for (const auto &[key, value] : entries)
        lines << QStringLiteral("[%1] %2=%3").arg(key.first, key.second, value);
    return lines.join('\n');
}
} // namespace

class LoginPresetsTest : public QObject {
    Q_OBJECT

private slots:
    // The column is an index into the columns array of the test function, so both must keep the
    // same order.
    void loadingAPresetYieldsExactlyItsEntries_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("column");
        QTest::newRow("use-app") << QStringLiteral("use-app-sip-account.rc") << 0;
        QTest::newRow("use-other") << QStringLiteral("use-other-sip-account.rc") << 1;
        QTest::newRow("create-app") << QStringLiteral("create-app-sip-account.rc") << 2;
    }

    void loadingAPresetYieldsExactlyItsEntries() {
        QFETCH(QString, preset);
        QFETCH(int, column);
        static constexpr Value Row::*columns[] = {&Row::app, &Row::other, &Row::create};
        // Each row gets its own directory, removed at the end of the scope, so no entry of one
        // preset can reach the next row.
        QTemporaryDir folder;
        const QString path = folder.filePath("parlovoxrc");
        auto config = parlovox::Factory::get()->createConfig(path.toStdString());
        QCOMPARE(loadPreset(config, preset), 0);
        QCOMPARE(config->sync(), 0);
        const Entries loaded = readEntries(path, config);
        const Entries expected = expectedEntries(columns[column]);
        QVERIFY2(loaded == expected, qPrintable(describe(loaded)));
    }

    // The other provider's preset clears what the service preset set, and leaves keys it does not list alone.
    void theOtherPresetReplacesTheServiceValuesAndKeepsUnlistedKeys() {
        QTemporaryDir folder;
        const QString path = folder.filePath("parlovoxrc");
        auto config = parlovox::Factory::get()->createConfig(path.toStdString());
        QCOMPARE(loadPreset(config, AccountManager::AppAccountPreset), 0);
        // Order matters: for a key listed in both presets the later load wins, so reg_expires goes
        // from 600 to 3600.
        QCOMPARE(loadPreset(config, AccountManager::OtherAccountPreset), 0);
        QCOMPARE(config->sync(), 0);
        const Entries loaded = readEntries(path, config);
        Entries expected = expectedEntries(&Row::other);
        // Adds back what only the first preset lists. publish_expires has no value in the other
        // column, so its 120 must survive the second load.
        for (const auto &row : presetTable())
            if (!row.other && row.app)
                expected[{row.section, row.key}] = *row.app;
        QVERIFY2(loaded == expected, qPrintable(describe(loaded)));
        QCOMPARE(config->getInt("proxy_default_values", "publish_expires", 0), 120);
        // The fallbacks of these reads differ from the expected values, so a key that is missing
        // altogether fails here too.
        QCOMPARE(config->getString("proxy_default_values", "reg_proxy", "unset"), std::string());
        QCOMPARE(config->getInt("proxy_default_values", "reg_expires", 0), 3600);
    }
};

QTEST_GUILESS_MAIN(LoginPresetsTest)
#include "tst_loginpresets.moc"
