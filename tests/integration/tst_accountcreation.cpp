/*
 * Runs account registration end to end: a RegisterPage, or an AccountManager directly, talks to an
 * account service started inside the test, and signal spies record the outcome. For most tests,
 * startService() launches that service and writes its address into the SDK configuration, which
 * has to happen before a registration begins. The tests then compare three views of the same
 * attempt: the signals emitted, the addresses handed to the replaced browser, and the requests and
 * codes the service reports through its control pages. Configuration and the core are shared by
 * all tests, so init() and cleanup() reset polling, recorders, credentials and service around each
 * run.
 */
#include "HttpJson.hpp"
#include "InProcessApp.hpp"
#include "KeptMessages.hpp"
#include "RecordingBrowser.hpp"
#include "SdkThread.hpp"
#include "SpyWaits.hpp"
#include "Thread.hpp"
#include "cores/register/RegisterPage.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/AccountManager.hpp"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/account_service.hh>
#include <testpeers/ports.hh>

// Account creation and linking against the account service of the peers, the browser replaced by a recorder.
namespace {
// Also the polling limit that init() sets, so in ordinary tests the conversion polling does not
// give up before a wait of this length does.
constexpr int EventTimeoutMs = 20000;
// Given to the service by startService() and expected again in the SIP address of the created
// account.
constexpr auto Domain = "quilbex7.test";
// Searched for in every kept log message, so it has to stay a text that no unrelated message would
// contain.
constexpr auto Password = "correct-horse-battery";

// Reaches the configuration through the shared core; the helpers below call it only inside
// inSdkThread().
std::shared_ptr<parlovox::Config> config() {
    return CoreModel::getInstance()->getCore()->getConfig();
}
} // namespace

// Brings a manager's signals from the SDK thread to the test's thread.
class Relay : public QObject {
    Q_OBJECT

signals:
    // Connected signal to signal. The relay lives in the test's thread, so an emission from the
    // SDK thread is queued and reaches the spies through the test's event loop.
    void failed(const QString &error);
    void converted(const QString &token);
};

// Qt Test runs the private slots as tests, one run per data row, with init() before and cleanup()
// after each. Helpers stay outside that section so they are not taken for tests.
class AccountCreationTest : public QObject {
    Q_OBJECT

    RecordingBrowser mBrowser;
    // Null until startService() succeeds and again after cleanup(). service(), lastCode() and
    // requestsTo() dereference it, so they may be called only in between.
    std::unique_ptr<testpeers::AccountService> mService;

    // Turns an exception at start into false, so the caller's QVERIFY ends the test before
    // anything touches the null service. A domain passed in the options is overwritten.
    bool startService(testpeers::AccountService::Options options = {}) {
        options.domain = Domain;
        try {
            mService = std::make_unique<testpeers::AccountService>(options);
        } catch (const std::exception &error) {
            qWarning() << error.what();
            return false;
        }
        useService(QString::fromStdString(mService->apiUrl()));
        return true;
    }

    // The setting outlives the test, so a test that does not call startService() has to call this
    // itself, as the unreachable-service test does.
    static void useService(const QString &apiUrl) {
        inSdkThread([apiUrl]() { config()->setString("account_creator", "url", apiUrl.toStdString()); });
    }

    // Both values are in milliseconds and are stored under the manager's own key constants. With
    // 50 and 400 there is room for several conversion requests before the attempt is given up.
    static void setPolling(int intervalMs, int limitMs) {
        inSdkThread([intervalMs, limitMs]() {
            config()->setInt(AccountManager::PollSection, AccountManager::PollIntervalKey, intervalMs);
            config()->setInt(AccountManager::PollSection, AccountManager::PollLimitKey, limitMs);
        });
    }

    QString service(const char *path) const { return QString::fromStdString(mService->url(path)); }

    // The last code the service sent to the account by kind ("email", "phone"), with where it went.
    QPair<QString, QString> lastCode(const QString &account, const QString &kind) const {
        // The loop runs to the end and lets later matches overwrite earlier ones, which gives the
        // last code. Without a match both strings stay empty, which is why callers check the code
        // first.
        QPair<QString, QString> found;
        for (const auto &entry : getJson(service("/control/outbox")).array()) {
            const auto message = entry.toObject();
            if (message["account"].toString() == account && message["kind"].toString() == kind)
                found = {message["code"].toString(), message["to"].toString()};
        }
        return found;
    }

    // Returns the "auth" text of each matching request, so the size tells how often the path was
    // called and the contents how the calls were authenticated. A request without that field still
    // counts, as an empty string.
    QStringList requestsTo(const QString &method, const QString &path) const {
        QStringList auths;
        for (const auto &entry : getJson(service("/control/requests")).array()) {
            const auto request = entry.toObject();
            if (request["method"].toString() == method && request["path"].toString() == path)
                auths << request["auth"].toString();
        }
        return auths;
    }

private slots:
    void initTestCase() {
        gPreviousHandler = qInstallMessageHandler(keepMessage);
        // The handler applies to one scheme: http addresses passed to QDesktopServices::openUrl()
        // now reach the recorder's "open" slot and no real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &mBrowser, "open");
    }

    // Undoes what a previous test may have changed: pollingStopsAtItsLimit() turns following off
    // and shortens the limit. Clearing the messages confines the log checks to the current run.
    void init() {
        mBrowser.opened.clear();
        mBrowser.follow = true;
        gMessages.clear();
        setPolling(50, EventTimeoutMs);
    }

    // Runs after a failed test too. The core outlives each test, and several rows create "alice"
    // in the same domain, so kept credentials would otherwise carry over into the next run.
    void cleanup() {
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            for (const auto &info : core->getAuthInfoList())
                core->removeAuthInfo(info);
        });
        mService.reset();
    }

    // Covers the edges of the split at the last slash: nothing after it gives an empty token and
    // an unchanged loggable address; no slash at all makes the whole text the token and leaves
    // nothing to log.
    void requestTokenIsTheLastPathSegment_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("logged");
        QTest::newRow("page") << "https://accounts.example/validate/abc123"
                              << "abc123"
                              << "https://accounts.example/validate/";
        QTest::newRow("trailing slash") << "https://accounts.example/validate/"
                                        << ""
                                        << "https://accounts.example/validate/";
        QTest::newRow("no slash") << "abc123"
                                  << "abc123"
                                  << "";
    }

    void requestTokenIsTheLastPathSegment() {
        QFETCH(QString, url);
        QFETCH(QString, token);
        QFETCH(QString, logged);
        QCOMPARE(AccountManager::requestTokenOf(url), token);
        QCOMPARE(AccountManager::loggableValidationUrl(url), logged);
        // Every string contains the empty string, so without the first condition the "trailing
        // slash" row would fail.
        QVERIFY(token.isEmpty() || !AccountManager::loggableValidationUrl(url).contains(token));
    }

    // token → validation page → polled conversion → creation → code → linked, by e-mail and by SMS.
    void createsAndLinksAnAccount_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("callingCode");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("registerAddress");
        QTest::newRow("e-mail") << "alice@example.org"
                                << ""
                                << ""
                                << "email"
                                << "alice@example.org";
        // The national number is joined to its calling code: 06 12 34 56 78 loses its spaces and
        // leading 0 and gets +33, giving +33612345678.
        QTest::newRow("phone, formatted by the country's plan") << ""
                                                                << "33"
                                                                << "06 12 34 56 78"
                                                                << "phone"
                                                                << "+33612345678";
        QTest::newRow("e-mail wins over a phone number") << "alice@example.org"
                                                         << "33"
                                                         << "0612345678"
                                                         << "email"
                                                         << "alice@example.org";
    }

    void createsAndLinksAnAccount() {
        QFETCH(QString, email);
        QFETCH(QString, callingCode);
        QFETCH(QString, phone);
        QFETCH(QString, kind);
        QFETCH(QString, registerAddress);
        QVERIFY(startService());

        RegisterPage page;
        // The spies are created before the request, since a spy records only what is emitted after
        // its construction.
        QSignalSpy created(&page, &RegisterPage::newAccountCreationSucceed);
        QSignalSpy failed(&page, &RegisterPage::registerNewAccountFailed);
        QSignalSpy fieldErrors(&page, &RegisterPage::errorInField);
        QSignalSpy converted(&page, &RegisterPage::tokenConversionSucceed);
        page.registerNewAccount("alice", Password, email, callingCode, phone);
        // On failure the service's own log is printed, which shows how far the attempt got.
        QVERIFY2(waitForCount(created, 1), qPrintable(QString::fromStdString(mService->log())));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(fieldErrors.count(), 0);
        QCOMPARE(converted.count(), 1);

        // The browser was sent to the service's validation page, once.
        const QStringList opened = mBrowser.opened.values();
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened.first().startsWith(service("/validate/")), qPrintable(opened.first()));
        // Kept for the log check at the end, where this token must not appear.
        const QString requestToken = AccountManager::requestTokenOf(opened.first());
        // Conversion was asked until the visit validated it.
        QVERIFY(!requestsTo("POST", "/api/account-creation-tokens").isEmpty());

        const auto arguments = created.takeFirst();
        // The first argument tells the page whether the code went out by e-mail (true) or by SMS
        // (false); linkNewAccountUsingCode() takes the same flag below.
        QCOMPARE(arguments.at(0).toBool(), kind == "email");
        QCOMPARE(arguments.at(1).toString(), registerAddress);
        const QString sipAddress = arguments.at(2).toString();
        QCOMPARE(sipAddress, QStringLiteral("sip:alice@%1").arg(Domain));
        const auto [code, sentTo] = lastCode("alice", kind);
        QVERIFY(!code.isEmpty());
        QCOMPARE(sentTo, registerAddress);

        // A wrong code is refused with the service's text; the right one links.
        QSignalSpy linked(&page, &RegisterPage::linkingNewAccountWithCodeSucceed);
        QSignalSpy linkFailed(&page, &RegisterPage::linkingNewAccountWithCodeFailed);
        // Differs from the real code in every case: if the service happened to send 1111, 2222 is
        // tried.
        const QString wrongCode = code == "1111" ? "2222" : "1111";
        page.linkNewAccountUsingCode(wrongCode, kind == "email", sipAddress);
        QVERIFY(waitForCount(linkFailed, 1));
        // takeFirst() also empties the spy, so the zero count checked after the second attempt
        // concerns that attempt alone.
        QCOMPARE(linkFailed.takeFirst().at(0).toString(), QStringLiteral("The code is wrong."));
        page.linkNewAccountUsingCode(code, kind == "email", sipAddress);
        QVERIFY(waitForCount(linked, 1));
        QCOMPARE(linkFailed.count(), 0);
        // Requests about the new account were signed with the credentials kept at its creation.
        const QString linkPath = QStringLiteral("/api/accounts/me/%1").arg(kind);
        QVERIFY(requestsTo("POST", linkPath).contains(QStringLiteral("Digest")));

        // No secret of the flow in any log line.
        for (const QString &message : gMessages.values()) {
            QVERIFY2(!message.contains(QLatin1String(Password)), qPrintable(message));
            QVERIFY2(!message.contains(requestToken), qPrintable(message));
            // The word boundaries avoid false alarms from longer numbers: a code 1234 is found in
            // "code 1234" but not in "51234".
            QVERIFY2(!message.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(code))), qPrintable(message));
        }
    }

    // The service's refusals of one request: one errorInField per rejected field, all with the request's message,
    // and the attempt's token kept, so a retry for the same address skips the validation page.
    void fieldErrorsEmitOneErrorInFieldPerKey_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("fields");
        // The order of the names matters, because the test compares them as a list with the order
        // in which the signals arrive.
        QTest::newRow("user name and password") << "A!"
                                                << "short"
                                                << "carol@example.org" << QStringList{"username", "password"};
        QTest::newRow("user name taken") << "bob" << Password << "carol@example.org" << QStringList{"username"};
        // Name and password are acceptable here, so the account is created first and only the
        // address is refused afterwards.
        QTest::newRow("e-mail, after the creation") << "carol" << Password << "no-at-sign" << QStringList{"email"};
    }

    void fieldErrorsEmitOneErrorInFieldPerKey() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(QStringList, fields);
        // The seeded "bob" is what makes the "user name taken" row fail.
        QVERIFY(startService({.seed = R"({"accounts": [{"username": "bob", "password": "bob-password"}]})"}));

        RegisterPage page;
        QSignalSpy fieldErrors(&page, &RegisterPage::errorInField);
        QSignalSpy failed(&page, &RegisterPage::registerNewAccountFailed);
        QSignalSpy converted(&page, &RegisterPage::tokenConversionSucceed);
        QSignalSpy created(&page, &RegisterPage::newAccountCreationSucceed);
        page.registerNewAccount(username, password, email);
        QTRY_COMPARE_WITH_TIMEOUT(fieldErrors.count(), fields.size(), EventTimeoutMs);
        QStringList seen;
        // std::as_const keeps the range loop from detaching, and so copying, the spy's list.
        for (const auto &arguments : std::as_const(fieldErrors)) {
            seen << arguments.at(0).toString();
            QCOMPARE(arguments.at(1).toString(), QStringLiteral("The given data was invalid."));
        }
        QCOMPARE(seen, fields);
        // Refused fields are reported through errorInField only, not also as a general failure.
        QCOMPARE(failed.count(), 0);
        QCOMPARE(created.count(), 0);
        QCOMPARE(mBrowser.opened.values().size(), 1);

        if (fields.contains("email"))
            return; // the account exists now; a retry would be refused by its user name
        // Retry with what the service wants, for the same address: the kept token, no second validation page.
        page.registerNewAccount("carol", Password, email);
        QVERIFY(waitForCount(created, 1));
        // The count covers both attempts: tokenConversionSucceed is emitted for the retry too,
        // although its token was kept and the browser count below stays at one.
        QCOMPARE(converted.count(), 2);
        QCOMPARE(mBrowser.opened.values().size(), 1);
    }

    void tokenIsReusedOnlyForTheSameAddress() {
        QVERIFY(startService());
        RegisterPage page;
        QSignalSpy fieldErrors(&page, &RegisterPage::errorInField);
        QSignalSpy created(&page, &RegisterPage::newAccountCreationSucceed);
        page.registerNewAccount("A!", Password, "dave@example.org");
        QVERIFY(waitForCount(fieldErrors, 1));
        // Another letter case is another address: the validation page again.
        page.registerNewAccount("dave", Password, "Dave@example.org");
        QVERIFY(waitForCount(created, 1));
        QCOMPARE(mBrowser.opened.values().size(), 2);
    }

    // Nobody visits the validation page: the conversion is asked until the limit, then the attempt fails.
    void pollingStopsAtItsLimit() {
        QVERIFY(startService());
        mBrowser.follow = false;
        setPolling(50, 400);

        // The manager is used without a page so that isPolling() can be queried. It is created,
        // called and deleted in the SDK thread; the QPointer does not own it and turns null on
        // deletion.
        QPointer<AccountManager> manager = inSdkThread([]() { return new AccountManager(); });
        Relay relay;
        connect(manager.data(), &AccountManager::registerNewAccountFailed, &relay, &Relay::failed);
        connect(manager.data(), &AccountManager::tokenConversionSucceed, &relay, &Relay::converted);
        QSignalSpy failed(&relay, &Relay::failed);
        QSignalSpy converted(&relay, &Relay::converted);
        QElapsedTimer elapsed;
        // Started before the request, so the measured time includes the whole polling period and
        // cannot fall below the 400 ms limit if that limit is respected.
        elapsed.start();
        inSdkThread([manager]() {
            manager->registerNewAccount("erin", Password, AccountManager::Email, "erin@example.org", QString());
        });
        QVERIFY(waitForCount(failed, 1));
        QVERIFY(elapsed.elapsed() >= 400);
        QCOMPARE(failed.takeFirst().at(0).toString(),
                 QStringLiteral("The account was not validated in time. Please try again."));
        QCOMPARE(converted.count(), 0);
        // At least two requests show that the conversion was repeated; the exact number depends on
        // timing.
        QVERIFY(requestsTo("POST", "/api/account-creation-tokens").size() >= 2);
        QVERIFY(!inSdkThread([manager]() { return manager->isPolling(); }));
        inSdkThread([manager]() { delete manager.data(); });
    }

    // A validation page that is neither https nor on this machine is never opened.
    void anInsecureValidationPageIsRefused() {
        // Plain http with a host other than this machine, which is the combination the manager
        // refuses.
        QVERIFY(startService({.validationBase = "http://accounts.example.org"}));
        RegisterPage page;
        QSignalSpy failed(&page, &RegisterPage::registerNewAccountFailed);
        page.registerNewAccount("frank", Password, "frank@example.org");
        QVERIFY(waitForCount(failed, 1));
        QCOMPARE(failed.takeFirst().at(0).toString(),
                 QStringLiteral("The account service gave an unsafe address for its validation page."));
        QVERIFY(mBrowser.opened.values().isEmpty());
        // No conversion request either: the refusal comes before polling starts.
        QVERIFY(requestsTo("POST", "/api/account-creation-tokens").isEmpty());
    }

    void anUnreachableServiceFailsTheAttempt() {
        // Uses a free port, where no service of this test listens. mService stays null, so the
        // request helpers cannot be used here.
        useService(QStringLiteral("http://127.0.0.1:%1/api/").arg(testpeers::freePort()));
        RegisterPage page;
        QSignalSpy failed(&page, &RegisterPage::registerNewAccountFailed);
        page.registerNewAccount("grace", Password, "grace@example.org");
        QVERIFY(waitForCount(failed, 1));
        // Only the presence of a text is required, not its wording.
        QVERIFY(!failed.takeFirst().at(0).toString().isEmpty());
        QVERIFY(mBrowser.opened.values().isEmpty());
    }

    // Removes the process-wide hooks set in initTestCase(); the URL handler refers to mBrowser,
    // which goes away with this object.
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        qInstallMessageHandler(gPreviousHandler);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<AccountCreationTest>(argc, argv);
}

#include "tst_accountcreation.moc"
