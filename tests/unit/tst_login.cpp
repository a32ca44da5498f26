/*
 * Signs in through LoginPage and AccountManager against a Kamailio registrar started by the suite,
 * then compares the page's state, its message and the engine's accounts with what the attempt
 * should leave behind. main() makes a certificate authority and writes the engine's configuration
 * before the core starts; initTestCase() later starts the registrar with a certificate from that
 * same authority. The tests run in their own thread and reach the core through inSdkThread(),
 * which hands back the lambda's result. init() empties the core before each test function and data
 * row, so the expected counts start from zero.
 */
#include "InProcessApp.hpp"
#include "SdkGate.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/login/LoginPage.hpp"
#include "models/core/CoreModel.hpp"
#include "models/core/ServiceDefaults.hpp"
#include "models/login/AccountManager.hpp"
#include "tools/AccessibilityHelper.hpp"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/process.hh>
#include <testpeers/test_ca.hh>

namespace {
// Made before the core starts: the engine reads its trust store once, at start.
std::shared_ptr<const testpeers::TestCa> gCa;
// An upper bound, not a delay: the QTRY macros return as soon as their condition holds, so a
// passing run does not spend it.
constexpr int EventTimeoutMs = 20000;
// The registrar's user table in initTestCase() and the rows that must register use the same two
// constants, so both ends agree.
constexpr auto AlicePassword = "alice-Pw-4kR8";
constexpr auto BobPassword = "bob-Pw-2mQ7";

// Plain copy of the account parameters the tests compare, taken in the SDK thread so that no
// engine object has to be read from the test's thread. server and route stay empty when the
// account has none.
struct AccountView {
    QString identity;
    QString server;
    QString route;
    int expires = 0;
    bool isDefault = false;
};

// Takes a fresh snapshot in the SDK thread on each call, so a QTRY macro can poll it until the
// list has the expected size.
QList<AccountView> accounts() {
    return inSdkThread([]() {
        QList<AccountView> views;
        auto core = CoreModel::getInstance()->getCore();
        for (const auto &account : core->getAccountList()) {
            const auto params = account->getParams();
            AccountView view;
            view.identity = QString::fromStdString(params->getIdentityAddress()->asStringUriOnly());
            if (params->getServerAddress())
                view.server = QString::fromStdString(params->getServerAddress()->asStringUriOnly());
            const auto routes = params->getRoutesAddresses();
            // Just the first route is kept, which is enough because a row types at most one
            // outbound proxy.
            if (!routes.empty())
                view.route = QString::fromStdString(routes.front()->asStringUriOnly());
            view.expires = params->getExpires();
            // Compares the shared pointers, so it asks whether this is the very same account, not
            // one with equal parameters.
            view.isDefault = core->getDefaultAccount() == account;
            views << view;
        }
        return views;
    });
}

// What the screen reader was last told on behalf of the main window.
QQuickItem *announcer() {
    // Null without a main window, or while its content item has no direct child of that name.
    // announced() and init() both accept null.
    auto window = App::getInstance()->getMainWindow();
    return window ? window->contentItem()->findChild<QQuickItem *>(
                        QString::fromLatin1(AccessibilityHelper::AnnouncerName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// A missing announcer reads as an empty string, just like one whose message is empty, so "nothing
// was announced" is the same check in both cases.
QString announced() {
    auto item = announcer();
    return item ? item->property("message").toString() : QString();
}

// Credentials are counted apart from accounts, since the core lists them separately and one could
// be left behind without the other. The cast lets the result be compared with plain int literals.
int authInfoCount() {
    return inSdkThread(
        []() { return static_cast<int>(CoreModel::getInstance()->getCore()->getAuthInfoList().size()); });
}

// Has openssl make a key and a signing request, then signs the request with the test authority.
// Returns the paths, not the contents, so the folder must outlive the registrar that reads them.
// Throws with openssl's log when a step fails; initTestCase() turns that into a test failure.
testpeers::TestCa::Credentials issueServerCertificate(const testpeers::TestCa &ca,
                                                      const std::filesystem::path &folder) {
    // An output stream does not create missing folders, so this comes before the first write.
    std::filesystem::create_directories(folder);
    const testpeers::TestCa::Credentials issued{folder / "server.crt", folder / "server.key"};
    // The loopback address appears as a DNS name as well as an IP address, because the engine
    // compares DNS names. The temporary stream is closed at the end of the statement, so the
    // extension file is complete before openssl reads it.
    std::ofstream(folder / "server.ext") << "subjectAltName=DNS:127.0.0.1,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                                         << "keyUsage=critical,digitalSignature,keyEncipherment\n"
                                         << "extendedKeyUsage=serverAuth\n";
    // The order matters: the second command reads the server.csr that the first one writes. The
    // key is left without a passphrase (-nodes), so the registrar can load it unattended.
    const std::vector<std::vector<std::string>> steps{
        {"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         issued.privateKey.string(), "-out", (folder / "server.csr").string(), "-subj",
         "/O=Quilbex7 tests/CN=registrar"},
        {"openssl", "x509", "-req", "-in", (folder / "server.csr").string(), "-CA", ca.caCertificate().string(),
         "-CAkey", ca.caPrivateKey().string(), "-set_serial", "4242", "-days", "2", "-extfile",
         (folder / "server.ext").string(), "-out", issued.certificate.string()}};
    int index = 0;
    for (const auto &step : steps) {
        // The counter gives each step its own log, openssl0.log and openssl1.log, so the second
        // does not overwrite the first.
        testpeers::Process openssl({step, {}, folder, folder / ("openssl" + std::to_string(index++) + ".log"), {}});
        // No exit code after 20 seconds counts as a failure, the same as an exit code other than
        // 0.
        const auto code = openssl.wait(std::chrono::seconds(20));
        if (!code || *code != 0)
            throw std::runtime_error("openssl failed: " + openssl.log());
    }
    return issued;
}

// Qt returns the id itself when it finds no translation. A comparison with this result alone would
// then pass on an untranslated message, so callers also check the English text or that the message
// differs from the id.
QString translated(const char *context, const char *id) {
    return QCoreApplication::translate(context, id);
}
} // namespace

class LoginTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Kamailio> mKamailio;
    // The program's windows are not part of this suite: a plain one stands in as the main window.
    QQmlEngine mQml;
    // Declared after mQml and therefore destroyed before it: the window must not outlive the QML
    // engine that made it.
    std::unique_ptr<QQuickWindow> mWindow;

    // Reads mKamailio, so it works only once initTestCase() has succeeded. The _data functions may
    // call it too, because QtTest runs them after initTestCase() and skips them when that failed.
    QString domain() const { return QString::fromStdString(mKamailio->domain()); }
    QString registrar(testpeers::Transport transport) const {
        return QString::fromStdString(mKamailio->proxyUri(transport));
    }

    // Removing the accounts alone could leave their credentials in the core, where they would
    // change the next row's authInfoCount(). Both lists are emptied in one visit to the SDK
    // thread.
    void removeEveryAccount() {
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            for (const auto &account : core->getAccountList())
                core->removeAccount(account);
            for (const auto &info : core->getAuthInfoList())
                core->removeAuthInfo(info);
            return true;
        });
    }

    // Signs in from the page and waits for the attempt's last word.
    void signIn(LoginPage &page, const QStringList &fields, LoginPage::TransportType transport) {
        // The spy has to exist before login() is called, or a signal emitted during the call would
        // be missed.
        QSignalSpy states(&page, &LoginPage::reasonChanged);
        // The fields are user, password, domain, registrar, outbound proxy and auth id. value()
        // gives an empty string past the end, so a caller may stop early: three fields leave the
        // registrar, the proxy and the auth id empty.
        page.login(fields.value(0), fields.value(1), QString(), fields.value(2), transport, fields.value(3),
                   fields.value(4), fields.value(5));
        // The state alone is not enough. On a page that has signed in before, it still reads Ok
        // when the second attempt starts, and the wait would end at once; a signal since the call
        // shows that this attempt has reported something.
        QTRY_VERIFY_WITH_TIMEOUT(
            !states.isEmpty() && page.getRegistrationState() != parlovox::RegistrationState::Progress, EventTimeoutMs);
    }

private slots:
    void initTestCase() {
        QQmlComponent component(&mQml);
        component.setData("import QtQuick\nWindow {}\n", QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        // create() gives null when the QML text fails to compile or load, and the component's
        // error string then says why.
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        // App gets a plain pointer and mWindow keeps the ownership, so cleanupTestCase() has to
        // take the window back from App.
        App::getInstance()->setMainWindow(mWindow.get());
        // Both the certificate and the registrar can throw. QFAIL fails initTestCase() with the
        // reason, and QtTest then skips the tests that would need mKamailio.
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}, {"bob", BobPassword}};
            options.ca = gCa;
            // The engine matches a server's certificate against its DNS names only.
            const auto server = issueServerCertificate(*gCa, gCa->caCertificate().parent_path() / "registrar");
            // Points the registrar's tls module at the certificate just issued, which carries the
            // loopback address as a DNS name.
            options.extraConfig = "modparam(\"tls\", \"certificate\", \"" + server.certificate.string() + "\")\n" +
                                  "modparam(\"tls\", \"private_key\", \"" + server.privateKey.string() + "\")\n";
            mKamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    // The announcer lives in the window that serves the whole suite, so its last message would
    // otherwise still be there for the next row's announced().
    void init() {
        removeEveryAccount();
        if (auto item = announcer())
            item->setProperty("message", QString());
    }

    // The rows fix three rules: a leading "sip:" is dropped even when repeated, the last at sign
    // ends the user part ("a@b@c" gives "a@b"), and "sips:" is not a prefix to drop.
    void usernameIsTheUserPartOfWhatWasTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("username");
        QTest::newRow("plain") << "alice"
                               << "alice";
        QTest::newRow("full address") << "sip:alice@quilbex7.test"
                                      << "alice";
        QTest::newRow("scheme repeated") << "sip:sip:x"
                                         << "x";
        QTest::newRow("last at sign") << "a@b@c"
                                      << "a@b";
        QTest::newRow("sips kept") << "sips:bob@host"
                                   << "sips:bob";
    }

    void usernameIsTheUserPartOfWhatWasTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, username);
        QCOMPARE(AccountManager::normalizedUsername(typed), username);
    }

    // Each row signs in from an empty core: user, password, domain, registrar, outbound proxy, auth id.
    void signInAgainstTheRegistrar_data() {
        QTest::addColumn<QStringList>("fields");
        // The transport is carried as an int and cast back to the page's enum in the test.
        QTest::addColumn<int>("transport");
        QTest::addColumn<bool>("registers");
        using T = testpeers::Transport;
        using P = LoginPage::TransportType;
        const QString d = domain();
        // The registrar helper and the page have separate transport enums, so each row names the
        // same transport twice: once for the address to reach, once for the choice on the page.
        QTest::newRow("udp registrar") << QStringList{"alice", AlicePassword, d, registrar(T::Udp), "", ""}
                                       << int(P::Udp) << true;
        QTest::newRow("tcp registrar") << QStringList{"alice", AlicePassword, d, registrar(T::Tcp), "", ""}
                                       << int(P::Tcp) << true;
        QTest::newRow("tls registrar") << QStringList{"alice", AlicePassword, d, registrar(T::Tls), "", ""}
                                       << int(P::Tls) << true;
        // The registrar's address goes in the proxy field here and the registrar field stays
        // empty, so the test compares the account's route instead of its server.
        QTest::newRow("udp outbound proxy")
            << QStringList{"alice", AlicePassword, d, "", registrar(T::Udp), ""} << int(P::Udp) << true;
        QTest::newRow("tls outbound proxy")
            << QStringList{"bob", BobPassword, d, "", registrar(T::Tls), ""} << int(P::Tls) << true;
        QTest::newRow("typed as address")
            << QStringList{"sip:bob@" + d, BobPassword, d, registrar(T::Tcp), "", ""} << int(P::Tcp) << true;
        QTest::newRow("auth id") << QStringList{"alice", AlicePassword, d, registrar(T::Udp), "", "alice"}
                                 << int(P::Udp) << true;
        // The registrar knows bob, but with another password than the one typed here, so this has
        // to end like a wrong password.
        QTest::newRow("auth id of another user")
            << QStringList{"alice", AlicePassword, d, registrar(T::Udp), "", "bob"} << int(P::Udp) << false;
        QTest::newRow("wrong password") << QStringList{"alice", "not-the-password", d, registrar(T::Tcp), "", ""}
                                        << int(P::Tcp) << false;
    }

    // Rows that register must leave exactly one default account and no message; rows that do not
    // must leave a message, an announcement and, in the end, an empty core.
    void signInAgainstTheRegistrar() {
        QFETCH(QStringList, fields);
        QFETCH(int, transport);
        QFETCH(bool, registers);
        LoginPage page;
        signIn(page, fields, static_cast<LoginPage::TransportType>(transport));
        const auto views = accounts();
        if (registers) {
            // A failure prints the page's own message and the last 3000 characters of the
            // registrar's log, which tells a refusal from a request that did not arrive.
            QVERIFY2(page.getRegistrationState() == parlovox::RegistrationState::Ok,
                     qPrintable(page.getErrorMessage() + "\n" + QString::fromStdString(mKamailio->log()).right(3000)));
            QCOMPARE(page.getErrorMessage(), QString());
            QVERIFY(!page.getBadIds());
            // An announcement would have been posted before the outcome the page has seen.
            QCOMPARE(announced(), QString());
            QCOMPARE(views.size(), 1);
            // The identity is built from the normalized name: "sip:bob@" plus the domain is typed,
            // and the account must be "sip:bob@" plus the domain, with the scheme and the domain
            // there once.
            QCOMPARE(views[0].identity,
                     QStringLiteral("sip:%1@%2").arg(AccountManager::normalizedUsername(fields[0]), domain()));
            QVERIFY(views[0].isDefault);
            // The other provider's preset: its expiry, the registrar or the proxy as typed.
            QCOMPARE(views[0].expires, 3600);
            // Only a field the row filled in is compared, as an empty one leaves the value to the
            // preset.
            if (!fields[3].isEmpty())
                QCOMPARE(views[0].server, fields[3]);
            if (!fields[4].isEmpty())
                QCOMPARE(views[0].route, fields[4]);
        } else {
            QCOMPARE(page.getRegistrationState(), parlovox::RegistrationState::Failed);
            QCOMPARE(page.getErrorMessage(), translated("AccountManager", "assistant_account_login_forbidden_error"));
            // The comparison with the translated id shows which message was chosen; the one with
            // the English text shows that the id has a translation at all.
            QCOMPARE(page.getErrorMessage(), QStringLiteral("Username and password do not match"));
            QVERIFY(page.getBadIds());
            QCOMPARE(announced(), QStringLiteral("Username and password do not match"));
            // The failed account and its credentials are taken away again.
            QTRY_COMPARE_WITH_TIMEOUT(accounts().size(), 0, EventTimeoutMs);
            // The page hears of the failure before the clean-up is over, so the counts are polled
            // rather than read once.
            QTRY_COMPARE_WITH_TIMEOUT(authInfoCount(), 0, EventTimeoutMs);
        }
    }

    // The identity counts, not how it was typed: letter case, or the port the scheme implies written out.
    void theSameIdentityTypedAnotherWayIsAlreadyConnected_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("typedDomain");
        // Both halves of the identity differ in letter case, the user name and the domain.
        QTest::newRow("other letter case") << "ALICE" << domain().toUpper();
        // 5060 is the standard port for the sip scheme, so writing it out does not make another
        // identity.
        QTest::newRow("default port written out") << "alice" << domain() + ":5060";
    }

    void theSameIdentityTypedAnotherWayIsAlreadyConnected() {
        QFETCH(QString, username);
        QFETCH(QString, typedDomain);
        LoginPage page;
        signIn(page, {"alice", AlicePassword, domain(), registrar(testpeers::Transport::Udp)},
               LoginPage::TransportType::Udp);
        QCOMPARE(page.getRegistrationState(), parlovox::RegistrationState::Ok);

        // These spies are made after the first sign-in, so they count the second one alone.
        QSignalSpy errors(&page, &LoginPage::errorMessageChanged);
        QSignalSpy states(&page, &LoginPage::registrationStateChanged);
        signIn(page, {username, AlicePassword, typedDomain, registrar(testpeers::Transport::Udp)},
               LoginPage::TransportType::Udp);
        // The refusal comes before any registration: the state goes from Ok straight to None, one
        // change, without passing through Progress or Failed.
        QCOMPARE(page.getRegistrationState(), parlovox::RegistrationState::None);
        QCOMPARE(page.getErrorMessage(), QStringLiteral("The account is already connected"));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(states.size(), 1);
        QVERIFY(!page.getBadIds());
        // The refusal must neither add a second account nor take away the one that is connected,
        // nor its credentials.
        QCOMPARE(accounts().size(), 1);
        QCOMPARE(authInfoCount(), 1);
    }

    // A domain typed with a port is where the account registers, and the identity it signs in as.
    void aDomainWithAPortIsTheIdentityTyped() {
        // Host and port of the registrar. No registrar field is passed below, so the domain has to
        // serve for both the identity and the server.
        const QString typed = QString::fromStdString(mKamailio->address(testpeers::Transport::Udp));
        LoginPage page;
        signIn(page, {"alice", AlicePassword, typed}, LoginPage::TransportType::Udp);
        QVERIFY2(page.getRegistrationState() == parlovox::RegistrationState::Ok,
                 qPrintable(page.getErrorMessage() + "\n" + QString::fromStdString(mKamailio->log()).right(3000)));
        const auto views = accounts();
        QCOMPARE(views.size(), 1);
        // If "host:5070" is typed, the identity is "sip:alice@host:5070" and the server
        // "sip:host:5070": the port is kept in both.
        QCOMPARE(views[0].identity, QStringLiteral("sip:alice@%1").arg(typed));
        QCOMPARE(views[0].server, QStringLiteral("sip:%1").arg(typed));
    }

    // Addresses that cannot be read: nothing is added, and the page says which one.
    void anUnreadableAddressIsRefused_data() {
        QTest::addColumn<QString>("registrarUri");
        QTest::addColumn<QString>("proxyUri");
        QTest::addColumn<QString>("error");
        QTest::newRow("registrar") << "sip:<>"
                                   << ""
                                   << "assistant_account_login_registrar_uri_error";
        QTest::newRow("outbound proxy") << ""
                                        << "sip:<>"
                                        << "assistant_account_login_outbound_proxy_uri_error";
        // With both addresses empty the test types an unreadable domain instead of the real one;
        // that is how this row differs from the other two.
        QTest::newRow("domain") << ""
                                << ""
                                << "assistant_account_login_proxy_address_error";
    }

    void anUnreadableAddressIsRefused() {
        QFETCH(QString, registrarUri);
        QFETCH(QString, proxyUri);
        QFETCH(QString, error);
        const QString typedDomain = registrarUri.isEmpty() && proxyUri.isEmpty() ? "bad domain<>" : domain();
        LoginPage page;
        signIn(page, {"alice", AlicePassword, typedDomain, registrarUri, proxyUri}, LoginPage::TransportType::Udp);
        // None, not Failed: the attempt ends before there is an account that could fail to
        // register.
        QCOMPARE(page.getRegistrationState(), parlovox::RegistrationState::None);
        QCOMPARE(page.getErrorMessage(), translated("AccountManager", error.toLatin1().constData()));
        // Catches an id without a translation, for which translated() would return the id and the
        // comparison above would still pass.
        QVERIFY(!page.getErrorMessage().isEmpty() && page.getErrorMessage() != error);
        QCOMPARE(accounts().size(), 0);
        QCOMPARE(authInfoCount(), 0);
    }

    // A sign-in started while an earlier one is still on its way replaces it: the page shows only the newer outcome,
    // not the error the earlier one reports afterwards.
    void aNewerSignInReplacesTheOneOnItsWay() {
        LoginPage page;
        QSignalSpy errors(&page, &LoginPage::errorMessageChanged);
        {
            // Both attempts wait in the SDK thread, so the first reports its error after the second was made.
            SdkGate gate;
            // Without a closed gate the first attempt could be over before the second is made, and
            // the test would prove nothing. The gate has to leave its scope before the wait below,
            // which needs the SDK thread running again.
            QVERIFY(gate.isClosed());
            // login() is called directly because signIn() would wait for this attempt to end
            // before the next one could start.
            page.login("alice", AlicePassword, QString(), "bad domain<>", LoginPage::TransportType::Udp);
            page.login("alice", AlicePassword, QString(), domain(), LoginPage::TransportType::Udp,
                       registrar(testpeers::Transport::Udp));
        }
        QTRY_COMPARE_WITH_TIMEOUT(page.getRegistrationState(), parlovox::RegistrationState::Ok, EventTimeoutMs);
        QCOMPARE(page.getErrorMessage(), QString());
        // Looks at each emission and not just the final message, so an error of the older attempt
        // that showed briefly would be caught too.
        for (const auto &emitted : errors)
            QCOMPARE(emitted.at(0).toString(), QString());
        QCOMPARE(accounts().size(), 1);
    }

    // A manager serves one sign-in: while its account registers, a second login is refused and says nothing.
    void aSecondLoginOnTheSameManagerIsRefused() {
        const QString server = registrar(testpeers::Transport::Udp);
        const QString d = domain();
        // Both logins are made in one visit to the SDK thread, so the first is still pending when
        // the second is tried. The manager is destroyed when the lambda returns; its account stays
        // in the core, as the last check shows.
        const auto outcome = inSdkThread([server, d]() {
            AccountManager manager;
            // A marker value: it shows that neither the accepted nor the refused login wrote to
            // the error.
            QString error = QStringLiteral("untouched");
            const bool first =
                manager.login("alice", AlicePassword, "", d, parlovox::TransportType::Udp, &error, server);
            const bool second = manager.login("bob", BobPassword, "", d, parlovox::TransportType::Udp, &error, server);
            return std::make_tuple(first, second, error);
        });
        QVERIFY(std::get<0>(outcome));
        QVERIFY(!std::get<1>(outcome));
        QCOMPARE(std::get<2>(outcome), QStringLiteral("untouched"));
        QCOMPARE(accounts().size(), 1);
    }

    // After a failed registration the manager stays busy until its account is gone, then serves again.
    void aFailedSignInHoldsTheManagerUntilItsAccountIsRemoved() {
        const QString server = registrar(testpeers::Transport::Udp);
        const QString d = domain();
        // Written in the SDK thread and polled here, hence atomic. The lambdas share ownership
        // because the manager's connection can outlive this function when a check returns early.
        auto failed = std::make_shared<std::atomic<bool>>(false);
        auto refusedWhileFailing = std::make_shared<std::atomic<bool>>(false);
        AccountManager *manager = inSdkThread([=]() {
            // Made on the heap in the SDK thread, so that it belongs to that thread and lasts over
            // several visits; it is deleted there as well.
            auto made = new AccountManager();
            QObject::connect(made, &AccountManager::registrationStateChanged, made,
                             [=](parlovox::RegistrationState state, parlovox::Reason, const QString &) {
                                 // Acts on the first failure alone: once failed is set, later
                                 // failures leave the recorded result as it is.
                                 if (state != parlovox::RegistrationState::Failed || *failed)
                                     return;
                                 // At this moment the failed account has not been removed yet, so
                                 // the login must be refused with the error left alone. The result
                                 // is stored before failed is set, so the test's thread reads it
                                 // complete.
                                 QString error = QStringLiteral("untouched");
                                 *refusedWhileFailing = !made->login("bob", BobPassword, "", d,
                                                                     parlovox::TransportType::Udp, &error, server) &&
                                                        error == QStringLiteral("untouched");
                                 *failed = true;
                             });
            QString error;
            made->login("alice", "not-the-password", "", d, parlovox::TransportType::Udp, &error, server);
            return made;
        });
        QTRY_VERIFY_WITH_TIMEOUT(*failed, EventTimeoutMs);
        QVERIFY(*refusedWhileFailing);
        QTRY_COMPARE_WITH_TIMEOUT(accounts().size(), 0, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(authInfoCount(), 0, EventTimeoutMs);
        // The same manager is used again: with the account and its credentials gone, its login()
        // must return true.
        QVERIFY(inSdkThread([=]() {
            QString error;
            return manager->login("bob", BobPassword, "", d, parlovox::TransportType::Udp, &error, server);
        }));
        // The size is tested first, so the first element is not read from an empty list.
        QTRY_VERIFY_WITH_TIMEOUT(accounts().size() == 1 && accounts()[0].isDefault, EventTimeoutMs);
        inSdkThread([manager]() {
            delete manager;
            return true;
        });
    }

    // Our own service's preset gives the new account the domain, servers and expiry this build names for the
    // service, and adds nothing.
    void theServicePresetMakesAnAccountOfOurService() {
        // Reads everything inside the SDK thread and brings back plain values. The tuple holds the
        // domain, the expiry, the number of accounts in the core, the server, the conference
        // factory and the kest server URL, in that order.
        const auto made = inSdkThread([]() {
            AccountManager manager;
            auto account = manager.createAccount(AccountManager::AppAccountPreset);
            const auto params = account->getParams();
            return std::make_tuple(QString::fromStdString(params->getIdentityAddress()->getDomain()),
                                   params->getExpires(),
                                   static_cast<int>(CoreModel::getInstance()->getCore()->getAccountList().size()),
                                   QString::fromStdString(params->getServerAddress()->asStringUriOnly()),
                                   QString::fromStdString(params->getConferenceFactoryUri()),
                                   QString::fromStdString(params->getKestServerUrl()));
        });
        QCOMPARE(std::get<0>(made), QString::fromUtf8(ServiceDefaults::domain()));
        // 600 seconds, against the 3600 that signInAgainstTheRegistrar() expects for accounts of
        // another provider.
        QCOMPARE(std::get<1>(made), 600);
        // createAccount() hands the account to its caller without putting it in the core, which
        // init() left empty.
        QCOMPARE(std::get<2>(made), 0);
        QCOMPARE(std::get<3>(made), QStringLiteral("sip:%1;transport=tls").arg(ServiceDefaults::domain()));
        QCOMPARE(std::get<4>(made), QString::fromUtf8(ServiceDefaults::chatConferenceFactoryUri()));
        QCOMPARE(std::get<5>(made), QString::fromUtf8(ServiceDefaults::kestServerUrl()));
    }

    // The order counts: App lets go of the window before mWindow destroys it, and the accounts are
    // removed while the core is still there, before clean().
    void cleanupTestCase() {
        App::getInstance()->setMainWindow(nullptr);
        removeEveryAccount();
        App::getInstance()->clean();
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // Called when the temporary home exists and the core does not yet, the one moment when the
    // trust store's path can still be set.
    options.beforeCore = [](const QTemporaryDir &home) {
        gCa = std::make_shared<testpeers::TestCa>(home.filePath("ca").toStdString());
        // writableLocation() only names the folder, so mkpath() has to create it before the file
        // can be opened.
        const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(configFolder);
        QFile config(QDir(configFolder).filePath("parlovoxrc"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // Makes the engine trust the test authority, so the TLS rows pass with certificate
        // checking at work. The file is closed when the lambda returns, before the core reads it.
        config.write("[sip]\nroot_ca=" + QByteArray::fromStdString(gCa->caCertificate().string()) + "\n");
        return true;
    };
    return inprocess::run<LoginTest>(argc, argv, options);
}

#include "tst_login.moc"
