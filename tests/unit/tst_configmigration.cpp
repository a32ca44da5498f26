/*
 * Writes configuration files of several versions, starts the core on them and checks what the
 * migration to version 7 leaves in the accounts, in the settings and on disk. The tests take the
 * same path: stop the running core, empty the configuration folder, write a file, call
 * App::initCore(), then read the result. Engine objects are read inside the SDK thread through
 * blocking calls, while files are read directly from the test thread. One App and one
 * configuration path serve the whole run, so a test has to replace what the previous one left.
 * main() moves the home and XDG folders into a temporary directory before App exists.
 */
#include "App.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/core/ServiceDefaults.hpp"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

#include <memory>

namespace {
// The call returns only once the function has run, so the lambdas below may capture locals by
// reference. Calling it from the SDK thread itself would deadlock, as a blocking queued call waits
// for the very thread that has to run it.
template <typename Function> void runInSdkThread(Function function) {
    QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), function, Qt::BlockingQueuedConnection);
}

// Asks for the location at each call, so the result follows the XDG variables that main() sets and
// the application's name. Caching it in a static initialised before main() would give the user's
// real folder.
QString configFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("parlovoxrc");
}

// What the migration left in one account, read back through the engine.
struct AccountState {
    std::string contactParameters;
    int expires = 0;
    std::string conferenceFactory;
    bool cpim = false;
    bool rtpBundle = false;
    // Only whether an address is set, because the tests do not depend on which one it is.
    bool audioVideoFactory = false;
    int publishExpires = 0;
    // Kept as URI text so that QCOMPARE compares contents; a list of shared address objects would
    // compare pointers.
    std::list<std::string> routes;
    std::string kestAlgo;
};

// Called from within runInSdkThread(). It copies plain values out of the account, so the test
// thread can compare them afterwards without touching an engine object.
AccountState stateOf(const std::shared_ptr<parlovox::Account> &account) {
    const auto params = account->getParams();
    // The values are matched to the fields by position: a field added or moved in AccountState has
    // to be added or moved here too. The routes stay empty at first, since their addresses need
    // converting one by one.
    AccountState state{params->getContactParameters(),
                       params->getExpires(),
                       params->getConferenceFactoryUri(),
                       params->cpimInBasicChatRoomEnabled(),
                       params->rtpBundleEnabled(),
                       params->getAudioVideoConferenceFactoryAddress() != nullptr,
                       params->getPublishExpires(),
                       {},
                       params->getKestAlgo()};
    for (const auto &route : params->getRoutesAddresses())
        state.routes.push_back(route->asStringUriOnly());
    return state;
}
} // namespace

// The slots share the running App, so none may assume a fresh core or an empty folder: they stop
// the one and wipe the other first.
class ConfigMigrationTest : public QObject {
    Q_OBJECT

private slots:
    // One row for each version from 0 to 6, so that every boundary between two migration steps is
    // crossed once.
    void migratesToVersion7_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("preset");
        for (int version = 0; version <= 6; ++version)
            QTest::addRow("version %d", version) << version << false;
        // Shows that values already in the file win: version 3 is old enough to be given the
        // service route, but the existing route has to survive.
        QTest::addRow("version 3 with route and factory") << 3 << true;
        // A version above 7 must be left alone: no value changes, the number stays 9 and no copy
        // is made.
        QTest::addRow("too new") << 9 << false;
    }

    // The expectations form a ladder: a step applies when the file is older than the version that
    // brought it. Version 3, for example, gets the RTP bundle (3 < 4), the audio/video factory (3
    // < 5) and the publish time of 120 (3 < 6), but neither CPIM (3 < 3 is false) nor the expiry
    // of 600.
    void migratesToVersion7() {
        QFETCH(int, version);
        QFETCH(bool, preset);
        const QString domain = QString::fromLatin1(ServiceDefaults::domain());
        // The first account is on the service's domain and so gets the full migration. With
        // reg_sendregister=0 no registration is sent, so no server is needed. Passing the URL and
        // the domain in one arg() call fills %2 and %3 together, so a percent sign in the URL
        // cannot be taken for a placeholder.
        QString text = QStringLiteral("[ui]\nrc_version=%1\n\n[misc]\nlog_collection_upload_server_url=%2\n\n"
                                      "[video]\nautomatically_accept=0\n\n"
                                      "[proxy_0]\nreg_identity=sip:alice@%3\nreg_proxy=sip:127.0.0.1:9\n"
                                      "reg_sendregister=0\npublish_expires=60\n")
                           .arg(version)
                           .arg(QString::fromLatin1(ServiceDefaults::formerLogUploadUrl()), domain);
        // Has to come before the next section is appended: the text still ends inside [proxy_0],
        // and these keys belong to that account.
        if (preset)
            text += "reg_route=sip:127.0.0.1:9\nconference_factory_uri=sip:factory@127.0.0.1\n";
        text += "\n[proxy_1]\nreg_identity=sip:bob@other.example\nreg_proxy=sip:127.0.0.1:9\nreg_sendregister=0\n"
                "publish_expires=60\n";

        // The running core would write its own copy over the file when it stops.
        runInSdkThread([]() { CoreModel::getInstance()->getCore()->stop(); });
        const QString path = configFile();
        // Also removes the copies left by earlier rows, which would upset the checks on the
        // folder. The folder is made again because opening a QFile does not create missing
        // parents.
        QDir(QFileInfo(path).path()).removeRecursively();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Flushes the text to disk before the core starts and reads it.
        file.close();

        App::getInstance()->initCore();

        AccountState service, other;
        // With -1 as the default, a key that is missing can be told from one stored as 0.
        int rcVersion = 0, accept = -1, initiate = -1, direction = -1;
        std::string uploadUrl;
        runInSdkThread([&]() {
            auto core = CoreModel::getInstance()->getCore();
            const auto accounts = core->getAccountList();
            // Relies on the list keeping the order of the sections: [proxy_0] at the front,
            // [proxy_1] at the back.
            service = stateOf(accounts.front());
            other = stateOf(accounts.back());
            auto config = core->getConfig();
            rcVersion = config->getInt("ui", "rc_version", 0);
            accept = config->getInt("video", "automatically_accept", -1);
            initiate = config->getInt("video", "automatically_initiate", -1);
            direction = config->getInt("video", "automatically_accept_direction", -1);
            uploadUrl = core->getLogCollectionUploadServerUrl();
        });

        const bool migrates = version < 7;
        QCOMPARE(rcVersion, migrates ? 7 : version);
        QCOMPARE(service.contactParameters, std::string(version < 1 ? "message-expires=2419200" : ""));
        // The file names no expiry, so 3600 is what an account reports when the migration has not
        // set one.
        QCOMPARE(service.expires, version < 1 ? 600 : 3600);
        // The preset row starts at version 3, past the step that sets a factory, so its own
        // factory must simply still be there. In the other rows a factory appears only below
        // version 2.
        if (preset)
            QCOMPARE(service.conferenceFactory, std::string("sip:factory@127.0.0.1"));
        else
            QCOMPARE(!service.conferenceFactory.empty(), version < 2);
        QCOMPARE(service.cpim, version < 3);
        QCOMPARE(service.rtpBundle, version < 4);
        QCOMPARE(service.audioVideoFactory, version < 5);
        QCOMPARE(service.publishExpires, version < 6 ? 120 : 60);
        // The preset route must not be replaced or joined by a second one, hence the comparison of
        // the whole list. Without a preset, any version below 7 gets exactly the TLS route of the
        // service's domain.
        if (preset)
            QCOMPARE(service.routes, std::list<std::string>{"sip:127.0.0.1:9"});
        else if (migrates)
            QCOMPARE(service.routes, std::list<std::string>{"sip:" + domain.toStdString() + ";transport=tls"});
        else
            QVERIFY(service.routes.empty());
        QCOMPARE(uploadUrl,
                 std::string(migrates ? ServiceDefaults::logUploadUrl() : ServiceDefaults::formerLogUploadUrl()));
        QCOMPARE(service.kestAlgo, std::string(migrates ? "c25519" : ""));

        // An account of another domain only gets the key algorithm.
        QCOMPARE(other.kestAlgo, std::string(migrates ? "c25519" : ""));
        QCOMPARE(other.contactParameters, std::string());
        QVERIFY(!other.rtpBundle && !other.cpim && !other.audioVideoFactory && other.routes.empty());
        // Stays at the 60 of the file even in rows where the service account goes up to 120.
        QCOMPARE(other.publishExpires, 60);

        // The 0 in the file is kept. The migration adds the two missing keys beside it, while
        // version 9 leaves them missing, which reads as -1.
        QCOMPARE(accept, 0);
        QCOMPARE(initiate, migrates ? 0 : -1);
        QCOMPARE(direction, migrates ? 2 : -1);

        // Saved at once, as a whole file, with the old one kept beside it.
        const QDir folder(QFileInfo(path).path());
        QCOMPARE(folder.entryList({"parlovoxrc.tmp-*"}, QDir::Files), QStringList());
        // Opens the file anew instead of asking the core, whose configuration in memory would not
        // show whether the change had been saved.
        const auto saved = parlovox::Factory::get()->createConfig(path.toStdString());
        QCOMPARE(saved->getInt("ui", "rc_version", 0), migrates ? 7 : version);
        // The name carries the version the file had before: version 3 is kept as
        // parlovoxrc.v3.bak, so copies of different versions do not overwrite each other.
        const QString copy = path + QStringLiteral(".v%1.bak").arg(version);
        QCOMPARE(QFile::exists(copy), migrates);
        if (migrates) {
            QFile kept(copy);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            // This configuration holds no password, so nothing is taken out of the copy and it
            // must equal the written text.
            QCOMPARE(QString::fromUtf8(kept.readAll()), text);
            QCOMPARE(kept.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                     QFileDevice::Permissions());
        }
    }

    // The copy kept before migrating holds what the live file held; once the engine has replaced a clear
    // password by its digests, the copies follow at the next start, and copies of older versions are cleaned too.
    void configurationCopiesFollowTheLiveFilesSecrets() {
        runInSdkThread([]() { CoreModel::getInstance()->getCore()->stop(); });
        const QString path = configFile();
        QDir(QFileInfo(path).path()).removeRecursively();
        QDir().mkpath(QFileInfo(path).path());
        // Alice's entry names a realm and bob's does not. That decides which password the engine
        // can turn into digests without asking a server.
        const QByteArray live = "[ui]\nrc_version=0\n\n"
                                "[proxy_0]\nreg_identity=sip:alice@example.org\nreg_proxy=sip:127.0.0.1:9\n"
                                "reg_sendregister=0\n\n"
                                "[auth_info_0]\nusername=alice\npasswd=alice-secret\nrealm=example.org\n"
                                "domain=example.org\n\n"
                                "[auth_info_1]\nusername=bob\npasswd=bob-secret\ndomain=other.example\n";
        // Carol appears in this older copy only, so no entry of the live file vouches for her
        // password.
        const QByteArray older = "[ui]\nrc_version=3\n\n"
                                 "[auth_info_0]\nusername=carol\npasswd=carol-secret\ndomain=gone.example\n";
        for (const auto &[name, content] : {std::pair{path, live}, std::pair{path + ".v3.bak", older}}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            // Both files start out readable by everyone, so the later isPrivate() checks show that
            // the start itself restricted them.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        App::getInstance()->initCore();
        const QString copy = path + ".v0.bak";
        // Opens the file at each call and so sees its current content. A missing key gives an
        // empty string, the same as an empty value.
        const auto readCopy = [](const QString &file, const char *section, const char *key) {
            return parlovox::Factory::get()->createConfig(file.toStdString())->getString(section, key, "");
        };
        const auto isPrivate = [](const QString &file) {
            return (QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                     QFile::WriteOther)) == QFile::Permissions();
        };
        // While the live file still keeps both passwords, the new copy may too; the account that is gone loses it.
        QCOMPARE(readCopy(copy, "auth_info_0", "passwd"), std::string("alice-secret"));
        QCOMPARE(readCopy(copy, "auth_info_1", "passwd"), std::string("bob-secret"));
        QCOMPARE(readCopy(path + ".v3.bak", "auth_info_0", "passwd"), std::string());
        // Only the secret goes: the rest of carol's entry has to stay in the copy.
        QCOMPARE(readCopy(path + ".v3.bak", "auth_info_0", "username"), std::string("carol"));
        QVERIFY(isPrivate(copy));
        QVERIFY(isPrivate(path + ".v3.bak"));

        // The realm being known, the engine keeps only the digests of alice's password.
        std::string liveHa1;
        // Adding a clone of alice's entry makes the engine store it again, now as digests. The
        // digest is read before stop(), and stopping writes the configuration out, so the next
        // start finds a live file without the clear password.
        runInSdkThread([&]() {
            auto core = CoreModel::getInstance()->getCore();
            for (const auto &info : core->getAuthInfoList())
                if (info->getUsername() == "alice")
                    core->addAuthInfo(info->clone());
            liveHa1 = core->getConfig()->getString("auth_info_0", "ha1", "");
            QVERIFY(core->getConfig()->getString("auth_info_0", "passwd", "").empty());
            core->stop();
        });
        QVERIFY(!liveHa1.empty());

        // The file is at version 7 by now, so this start migrates nothing. It only brings the
        // existing version 0 copy in line with the live file.
        App::getInstance()->initCore();
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray text = kept.readAll();
        // Searches the raw text rather than one key, so the password would be found in whatever
        // section it had ended up.
        QVERIFY2(!text.contains("alice-secret"), text.constData());
        QCOMPARE(readCopy(copy, "auth_info_0", "ha1"), liveHa1);
        QCOMPARE(readCopy(copy, "auth_info_0", "realm"), std::string("example.org"));
        // Without a realm bob's password is still clear in the live file, so the copy keeps it as
        // well.
        QCOMPARE(readCopy(copy, "auth_info_1", "passwd"), std::string("bob-secret"));
        QCOMPARE(readCopy(copy, "proxy_0", "reg_identity"), std::string("sip:alice@example.org"));
        QVERIFY(isPrivate(copy));
    }

    // The password the engine turns into digests at the first challenge of the account's server leaves the copy at
    // that moment, not at the next stop: a crash meanwhile must not leave it there. Whichever request is challenged
    // first: a registration, or a message sent without one.
    void aPasswordTurnedIntoDigestsLeavesTheCopyAtOnce_data() {
        QTest::addColumn<bool>("registers");
        QTest::newRow("registration") << true;
        QTest::newRow("message") << false;
    }

    void aPasswordTurnedIntoDigestsLeavesTheCopyAtOnce() {
        QFETCH(bool, registers);
        // Declared outside the try block so that the server lives until the end of the test.
        std::unique_ptr<testpeers::Kamailio> kamailio;
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", "alice-registrar-secret"}};
            options.transports = {testpeers::Transport::Udp};
            kamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        runInSdkThread([]() { CoreModel::getInstance()->getCore()->stop(); });
        const QString path = configFile();
        QDir(QFileInfo(path).path()).removeRecursively();
        QDir().mkpath(QFileInfo(path).path());
        const QString domain = QString::fromStdString(kamailio->domain());
        const QString proxy = QString::fromStdString(kamailio->address(testpeers::Transport::Udp));
        // The entry names no realm, so the clear password stays until a challenge supplies one. In
        // the message row reg_sendregister is 0, which leaves the message as the first request to
        // be challenged. %2 occurs twice and is filled in both places.
        const QString live = QStringLiteral("[ui]\nrc_version=0\n\n"
                                            "[proxy_0]\nreg_identity=sip:alice@%1\nreg_proxy=sip:%2\n"
                                            "reg_route=sip:%2;lr\nreg_sendregister=%3\n\n"
                                            "[auth_info_0]\nusername=alice\npasswd=alice-registrar-secret\n"
                                            "domain=%1\n")
                                 .arg(domain, proxy, registers ? QStringLiteral("1") : QStringLiteral("0"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(live.toUtf8());
        file.close();

        App::getInstance()->initCore();
        const QString copy = path + ".v0.bak";
        // A copy that cannot be opened gives an empty text, which would also lack the password.
        // The digest check at the end therefore asks for a copy that really holds the entry.
        const auto copyText = [&copy] {
            QFile kept(copy);
            return kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray();
        };
        if (registers) {
            const auto registered = [] {
                bool ok = false;
                runInSdkThread([&]() {
                    const auto accounts = CoreModel::getInstance()->getCore()->getAccountList();
                    ok = !accounts.empty() && accounts.front()->getState() == parlovox::RegistrationState::Ok;
                });
                return ok;
            };
            QTRY_VERIFY_WITH_TIMEOUT(registered(), 20000);
            // The core still runs.
            const QByteArray text = copyText();
            // Checked without a retry: by the time the registration is seen as Ok, the copy must
            // already have been cleaned.
            QVERIFY2(!text.contains("alice-registrar-secret"), text.constData());
        } else {
            // Nothing has been challenged yet, so the password must still be there. This ties its
            // later disappearance to the message.
            QVERIFY(copyText().contains("alice-registrar-secret"));
            runInSdkThread([&domain]() {
                auto core = CoreModel::getInstance()->getCore();
                auto params = core->createConferenceParams(nullptr);
                params->enableChat(true);
                auto room = core->createChatRoom(
                    params, {parlovox::Factory::get()->createAddress("sip:alice@" + domain.toStdString())});
                // Leaves only the lambda when it fails, which keeps the next line from using a
                // null room.
                QVERIFY(room);
                // Sending does not wait for the server's challenge, so the copy is polled
                // afterwards.
                room->createMessageFromUtf8("to myself")->send();
            });
            // Nothing else happens on the account that would have cleaned the copy: no registration, no call.
            QTRY_VERIFY_WITH_TIMEOUT(!copyText().contains("alice-registrar-secret"), 10000);
        }
        QVERIFY(
            !parlovox::Factory::get()->createConfig(copy.toStdString())->getString("auth_info_0", "ha1", "").empty());
        // Stops the core while the server is still up, as the server is destroyed when this
        // function returns.
        runInSdkThread([]() { CoreModel::getInstance()->getCore()->stop(); });
    }
};

int main(int argc, char *argv[]) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before App is created, so that the paths worked out by Qt and the engine lie in the
    // temporary directory. It is declared first and so removed last, after App is gone.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("TMPDIR", home.path().toUtf8());

    // App sees only the program's name; the real arguments are for QtTest, which would otherwise
    // share its options with the application.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    // The tests begin by stopping a running core, so one has to exist before the first of them.
    app.initCore();
    ConfigMigrationTest test;
    const int result = QTest::qExec(&test, argc, argv);
    app.clean();
    return result;
}

#include "tst_configmigration.moc"
