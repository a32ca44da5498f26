/*
 * Runs ToolModel inside a real application against a live engine and compares what it returns with
 * fixed expectations. The engine is reached through inSdkThread, which hands the lambda's result
 * back to the test. The account and contact made in initTestCase stay for the whole run, and the
 * look-ups, names and section numbers below are worked out from them. The directory test adds a
 * local LDAP server, and the codec tests use files in the application's codecs folder, which they
 * empty again for one another.
 */
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/payloadtype/DownloadedCodecs.hpp"
#include "models/tool/ToolModel.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/slapd.hh>

namespace {
// Upper bound in milliseconds for the waits on the directory server; a QTRY macro goes on as soon
// as its condition holds.
constexpr int EventTimeoutMs = 20000;

// Goes through the factory, so it needs no engine.
std::shared_ptr<parlovox::Address> address(const std::string &text) {
    return parlovox::Factory::get()->createAddress(text);
}

// Gives a missing address a text of its own, so that a data row can expect null as "<null>". Only
// the URI is kept, without any display name.
QString uriOf(const std::shared_ptr<parlovox::Address> &interpreted) {
    return interpreted ? QString::fromStdString(interpreted->asStringUriOnly()) : QStringLiteral("<null>");
}

// Truncates what was there. The file is closed when the function returns, so a digest taken
// afterwards covers the whole content.
void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}
} // namespace

// Qt Test runs the slots in the order they are declared, on one instance, so mAnn and the engine's
// state carry over from one test to the next. A test that adds an account or a directory has to
// remove it again.
class ToolModelTest : public QObject {
    Q_OBJECT

    std::shared_ptr<parlovox::Account> mAnn;

private slots:
    // One account at quilbex7.test without registration, and one contact in the application's list.
    void initTestCase() {
        mAnn = inSdkThread([]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createAccountParams();
            params->setIdentityAddress(address("\"Ann Account\" <sip:ann@quilbex7.test>"));
            // Without registration the account needs no server behind quilbex7.test.
            params->enableRegister(false);
            auto account = engine->createAccount(params);
            engine->addAccount(account);
            engine->setDefaultAccount(account);
            auto carol = engine->createFriend();
            carol->setName("Carol Contact");
            carol->setAddress(address("sip:carol@quilbex7.test"));
            ToolModel::getAppFriendList()->addFriend(carol);
            return account;
        });
        // A failure here makes Qt Test skip every test function, so the others can use mAnn
        // without checking it.
        QVERIFY(mAnn);
    }

    void interpretsTypedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user at host") << "bob@elsewhere.test"
                                      << "sip:bob@elsewhere.test";
        QTest::newRow("bare name takes the default domain") << "bob"
                                                            << "sip:bob@quilbex7.test";
        // The spaces go and the number is marked as a phone: "+33 1 23 45" gives the user +3312345
        // with user=phone.
        QTest::newRow("phone number") << "+33 1 23 45"
                                      << "sip:+3312345@quilbex7.test;user=phone";
        QTest::newRow("full address") << "sip:bob@elsewhere.test:5070"
                                      << "sip:bob@elsewhere.test:5070";
        QTest::newRow("garbage") << "<<>> @@"
                                 << "<null>";
        QTest::newRow("empty") << ""
                               << "<null>";
        // A scheme with nothing after it gives no address, and its capitals bring no second
        // attempt.
        QTest::newRow("capital scheme is not retried") << "SIP:"
                                                       << "<null>";
    }
    // The address is turned into text within the SDK thread, so only a string comes back to the
    // test.
    void interpretsTypedText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(inSdkThread([text]() { return uriOf(ToolModel::interpretUrl(text)); }), expected);
    }

    // The rows go down the rules in order: contact, display name in the address, account, user
    // name, then the URI itself. Each row is built so that the earlier rules find nothing for it.
    void namesAnAddressByTheFirstRuleThatGivesOne_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("contact name") << "sip:carol@quilbex7.test"
                                      << "Carol Contact";
        QTest::newRow("contact found by its bare name") << "carol"
                                                        << "Carol Contact";
        // Only the first letter of each word is raised; the other letters and the double space
        // stay, so "bETA" becomes "BETA".
        QTest::newRow("address display name, words capitalised") << "\"alpha bETA  gamma\" <sip:dave@quilbex7.test>"
                                                                 << "Alpha BETA  Gamma";
        // Ann is no contact and the text holds no display name, so the name comes from the
        // account's identity address.
        QTest::newRow("account name") << "sip:ann@quilbex7.test"
                                      << "Ann Account";
        QTest::newRow("user name") << "sip:erin@quilbex7.test"
                                   << "Erin";
        // With no user part the whole URI serves as the name, and its first letter is raised like
        // that of any other name.
        QTest::newRow("URI without user") << "sip:quilbex7.test"
                                          << "Sip:quilbex7.test";
        QTest::newRow("uninterpretable text comes back") << "<<>> @@"
                                                         << "<<>> @@";
    }
    void namesAnAddressByTheFirstRuleThatGivesOne() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(inSdkThread([text]() { return ToolModel::getDisplayName(text); }), expected);
    }

    // The overload taking an address leaves capitals alone: it gives "sip:quilbex7.test" where the
    // text overload gives "Sip:quilbex7.test". A null address gives an empty name.
    void addressFormKeepsTheNameAsFound() {
        const auto name = inSdkThread([]() {
            return ToolModel::getDisplayName(std::shared_ptr<const parlovox::Address>(address("sip:quilbex7.test")));
        });
        QCOMPARE(name, QStringLiteral("sip:quilbex7.test"));
        QCOMPARE(inSdkThread([]() { return ToolModel::getDisplayName(std::shared_ptr<const parlovox::Address>()); }),
                 QString());
    }

    // A bare name is completed with the default domain, and the host is compared without regard to
    // case. No account comes back either for a valid address that has none ("zed") or for text
    // that is no address ("<<>>").
    void findsTheAccountOfAnAddress() {
        QCOMPARE(inSdkThread([]() { return ToolModel::findAccount(QStringLiteral("ann")); }), mAnn);
        QCOMPARE(inSdkThread([]() { return ToolModel::findAccount(QStringLiteral("sip:ann@QUILBEX7.test")); }), mAnn);
        QVERIFY(!inSdkThread([]() { return ToolModel::findAccount(QStringLiteral("zed")); }));
        QVERIFY(!inSdkThread([]() { return ToolModel::findAccount(QStringLiteral("<<>>")); }));
    }

    // Asking for the application's list twice must give the same object, not a second list. The
    // directory's list is the one the engine holds under "ldap_friends", and its type sets it
    // apart as a cache.
    void keepsTheTwoFriendListsOfTheApplication() {
        const auto lists = inSdkThread([]() {
            auto app = ToolModel::getAppFriendList();
            auto appAgain = ToolModel::getAppFriendList();
            auto ldap = ToolModel::getLdapFriendList();
            return std::make_tuple(app, appAgain, ldap,
                                   CoreModel::getInstance()->getCore()->getFriendListByName("ldap_friends"));
        });
        const auto &[app, appAgain, ldap, ldapByName] = lists;
        QVERIFY(app);
        QCOMPARE(app, appAgain);
        QCOMPARE(ldap, ldapByName);
        QCOMPARE(ldap->getType(), parlovox::FriendList::Type::ApplicationCache);
        QCOMPARE(app->getType(), parlovox::FriendList::Type::Default);
        const auto carol = inSdkThread(
            []() { return CoreModel::getInstance()->getCore()->findFriend(address("sip:carol@quilbex7.test")); });
        // Capturing by reference works because inSdkThread returns only once it has the lambda's
        // result. Carol was put in the application's list alone, and a null list counts as not
        // holding her.
        QVERIFY(inSdkThread([&]() { return ToolModel::friendIsInFriendList(app, carol); }));
        QVERIFY(!inSdkThread([&]() { return ToolModel::friendIsInFriendList(ldap, carol); }));
        QVERIFY(!inSdkThread([&]() { return ToolModel::friendIsInFriendList(nullptr, carol); }));
    }

    // The number is the account's position in the engine: Ann, added first, is proxy_0 and the
    // next one proxy_1. An account the engine no longer holds has no position and gets the plain
    // "account". An account left behind by an earlier test would shift these numbers.
    void namesTheConfigurationSectionOfAnAccount() {
        QCOMPARE(inSdkThread([this]() { return ToolModel::configAccountSection(mAnn); }), std::string("proxy_0"));
        const auto removed = inSdkThread([]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createAccountParams();
            params->setIdentityAddress(address("sip:gone@quilbex7.test"));
            params->enableRegister(false);
            auto account = engine->createAccount(params);
            engine->addAccount(account);
            // Read before the removal, while the account still has its position.
            const auto section = ToolModel::configAccountSection(account);
            engine->removeAccount(account);
            return std::make_pair(section, ToolModel::configAccountSection(account));
        });
        QCOMPARE(removed.first, std::string("proxy_1"));
        QCOMPARE(removed.second, std::string("account"));
    }

    // An address nobody knows is asked of the directory once; the answer is kept for the next look-ups.
    void resolvesAnUnknownAddressThroughOneDirectorySearch() {
        // Declared outside the try block so that the server lives until the end of the test.
        std::unique_ptr<testpeers::Slapd> slapd;
        try {
            slapd = std::make_unique<testpeers::Slapd>(
                testpeers::Slapd::Options{{{"Frank Directory", "Directory", {"sip:frank@quilbex7.test"}}},
                                          "secret",
                                          {},
                                          std::chrono::seconds(20)});
        } catch (const std::exception &error) {
            // QFAIL leaves the test, so slapd is not null from here on.
            QFAIL(error.what());
        }
        const std::string url = slapd->url();
        const auto directory = inSdkThread([url]() {
            auto engine = CoreModel::getInstance()->getCore();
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
            // Kept so that the same directory can be taken out at the end.
            return created;
        });

        // One look-up gives what is known at that moment, an empty string if nothing, and does not
        // wait for the directory.
        const auto lookUp = [](const QString &text) {
            return inSdkThread([text]() {
                auto found = ToolModel::findFriendByAddress(text);
                return found ? QString::fromStdString(found->getName()) : QString();
            });
        };
        // Nothing is known yet: this look-up starts the search, and its answer arrives later.
        QCOMPARE(lookUp(QStringLiteral("sip:frank@quilbex7.test")), QString());
        // Polls with the bare name, which stands for the same address. However many polls it
        // takes, they must not add searches, as the count below shows.
        QTRY_COMPARE_WITH_TIMEOUT(lookUp(QStringLiteral("frank")), QStringLiteral("Frank Directory"), EventTimeoutMs);
        QCOMPARE(inSdkThread([]() { return ToolModel::getDisplayName(QStringLiteral("frank")); }),
                 QStringLiteral("Frank Directory"));

        QCOMPARE(lookUp(QStringLiteral("sip:nobody@quilbex7.test")), QString());
        // Two searches so far: one for frank, one for nobody.
        QTRY_VERIFY_WITH_TIMEOUT(slapd->searchFilters().size() == 2, EventTimeoutMs);
        // An address the directory does not have must not be searched again either.
        QCOMPARE(lookUp(QStringLiteral("sip:nobody@quilbex7.test")), QString());
        QCOMPARE(lookUp(QStringLiteral("sip:frank@quilbex7.test")), QStringLiteral("Frank Directory"));
        // A new name searched afterwards: a search that should not have started would reach the server before it.
        QCOMPARE(lookUp(QStringLiteral("sip:marker@quilbex7.test")), QString());
        // Waits for three or more, not exactly three: with a surplus search the wait still ends,
        // and the exact comparison below reports the count.
        QTRY_VERIFY_WITH_TIMEOUT(slapd->searchFilters().size() >= 3, EventTimeoutMs);
        const auto filters = slapd->searchFilters();
        QCOMPARE(filters.size(), size_t(3));
        QVERIFY2(filters[0].find("frank") != std::string::npos, filters[0].c_str());
        QVERIFY2(filters[1].find("nobody") != std::string::npos, filters[1].c_str());
        QVERIFY2(filters[2].find("marker") != std::string::npos, filters[2].c_str());

        // Later tests look addresses up in the same engine, so the directory goes before the
        // server does.
        inSdkThread([directory]() {
            CoreModel::getInstance()->getCore()->removeRemoteContactDirectory(directory);
            return true;
        });
    }

    // A file named like a library plus ".in" takes the place of that library. The digest is taken
    // after each write, so the one for "old" could not match the content "new".
    void promotesDownloadedReplacements() {
        const QString folder = Paths::getCodecsDirPath();
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/libcodec.so", "old");
        QVERIFY(DownloadedCodecs::trust(folder + "/libcodec.so"));
        writeFile(folder + "/libcodec.so.in", "new");
        QVERIFY(DownloadedCodecs::trust(folder + "/libcodec.so.in"));
        // Neither this name nor the next ends in ".so.in", so both files must stay as they are.
        writeFile(folder + "/notes.in", "left alone");
        writeFile(folder + "/libcodec.so.txt.in", "left alone");
        inSdkThread([]() {
            ToolModel::updateCodecs();
            return true;
        });
        // The replacement's digest came along with it.
        QVERIFY(DownloadedCodecs::isIntact(folder + "/libcodec.so"));
        // The exact list also shows that libcodec.so.in is gone.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 QStringList({"libcodec.so", "libcodec.so.txt.in", "notes.in"}));
        QFile promoted(folder + "/libcodec.so");
        QVERIFY(promoted.open(QIODevice::ReadOnly));
        QCOMPARE(promoted.readAll(), QByteArray("new"));
        // The next test loads whatever lies in this same folder, so it must start empty.
        QDir(folder).removeRecursively();
    }

    // A library of the folder ends up in the process and the engine takes its codec up; a broken one is reported
    // and the others still load.
    void loadsTheLibrariesOfTheCodecsFolder() {
        const QString folder = Paths::getCodecsDirPath();
        QVERIFY(QDir().mkpath(folder));
        const QString library = folder + "/libnfh264.so";
        QVERIFY(QFile::copy(QStringLiteral(QUILBEX7_TEST_PLUGIN), library));
        QVERIFY(DownloadedCodecs::trust(library));
        // Loadable libraries that are not what was installed: one changed since, one never installed.
        const QString tampered = folder + "/libtampered.so";
        QVERIFY(QFile::copy(QStringLiteral(QUILBEX7_TEST_PLUGIN), tampered));
        // Recorded first and changed afterwards: the byte appended below makes the content differ
        // from its digest.
        QVERIFY(DownloadedCodecs::trust(tampered));
        QFile changed(tampered);
        QVERIFY(changed.open(QIODevice::Append));
        changed.write("x");
        changed.close();
        const QString stranger = folder + "/libstranger.so";
        // The same library as the accepted one, but without a recorded digest, which alone must be
        // enough to refuse it.
        QVERIFY(QFile::copy(QStringLiteral(QUILBEX7_TEST_PLUGIN), stranger));
        const auto listsH264 = []() {
            return inSdkThread([]() {
                for (const auto &type : CoreModel::getInstance()->getCore()->getVideoPayloadTypes())
                    if (type->getMimeType() == "H264")
                        return true;
                return false;
            });
        };
        // Without this check, the same question after loading would prove nothing.
        QVERIFY(!listsH264());
        writeFile(folder + "/libbroken.so", "not an ELF file");
        // Recorded like a proper library, so that it gets past the digest check and fails only
        // when it is loaded.
        QVERIFY(DownloadedCodecs::trust(folder + "/libbroken.so"));
        writeFile(folder + "/video.txt", "http://codec.test/1.0");
        // Expected messages have to be announced before the call; the test fails if one of them
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to load `libbroken.so` symbols\\."));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refusing codec `libtampered.so`"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refusing codec `libstranger.so`"));
        inSdkThread([]() {
            ToolModel::loadDownloadedCodecs();
            return true;
        });
        // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads
        // it itself. A handle obtained this way counts as a reference, hence the dlclose.
        void *handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
        QVERIFY2(handle, "the codec library is not in the process");
        dlclose(handle);
        for (const QString &refused : {tampered, stranger})
            QVERIFY2(!dlopen(refused.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD), qPrintable(refused));
        QVERIFY(listsH264());
        QDir(folder).removeRecursively();
    }

    void buildsTheUserAgent() {
        const auto config = inSdkThread([]() { return CoreModel::getInstance()->getCore()->getConfig(); });
        inSdkThread([config]() {
            config->setString("ui", "device_name", "desk (o'neil) \\ %3");
            return true;
        });
        // Joined with + rather than arg(), which would take the %3 for a placeholder. Spaces
        // become dashes in the system's name and are removed from its version.
        const QString expected = QStringLiteral("Quilbex7-Desktop/") + QCoreApplication::applicationVersion() +
                                 QStringLiteral(" (desk \\(oneil\\) \\\\ %3) ") +
                                 QSysInfo::productType().replace(' ', '-') + '/' +
                                 QSysInfo::productVersion().remove(' ') + QStringLiteral(" Qt/") + qVersion() +
                                 QStringLiteral(" ParlovoxSDK");
        QCOMPARE(inSdkThread([config]() { return ToolModel::computeUserAgent(config); }), expected);
    }
};

// What inprocess::run returns becomes the exit code of the process.
int main(int argc, char *argv[]) {
    return inprocess::run<ToolModelTest>(argc, argv);
}

#include "tst_toolmodel.moc"
