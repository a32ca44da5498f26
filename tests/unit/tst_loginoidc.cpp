/*
 * Tests the sign-in with OpenID Connect, from pure address and issuer rules up to a whole login in
 * which Sipp plays the registrar and a provider runs on the loopback. The registrar's Bearer
 * challenge names the provider; the program discovers it, opens the browser through
 * QDesktopServices, takes the code on its own loopback listener, exchanges it for tokens and lets
 * the engine register with one. A URL handler stands in for the system browser, either following
 * the address or just noting it. initTestCase() ties lists and counters to CoreModel's signals,
 * and reset() clears the engine's accounts and overrides before each row.
 */
#include "InProcessApp.hpp"
#include "KeptMessages.hpp"
#include "RecordingBrowser.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/login/LoginPage.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/OIDCModel.hpp"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <future>
#include <memory>
#include <tuple>
#include <vector>

#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/glewlwyd.hh>
#include <testpeers/oidc_provider.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

namespace {
// Limits the waits for an outcome that should come soon, and also the run of a registrar that
// handles a single sign-in.
constexpr int EventTimeoutMs = 20000;
// Four registrations, each after the token of the one before ran out.
constexpr int RefreshingTimeoutMs = 120000;
// Short enough to run out between two registrations granted for RegistrationSeconds.
constexpr int TokenSeconds = 2;
// Also the grant handed to eachRegistrationRegistrar(): with 15 seconds against a token life of 2,
// the token is spent whenever the engine registers again.
constexpr int RegistrationSeconds = 15;
// Just a name for the identity and the registrar's scenario. It need not resolve, since each login
// also passes the registrar's address.
constexpr auto Domain = "quilbex7.test";
// Has to match the client_id written in the query of the provider addresses below, because the
// program takes its client id from there.
constexpr auto ClientId = "quilbex7-tests";

// The claims of a signed token (JWT), unchecked.
QJsonObject claimsOf(const QString &token) {
    // A signed token is header, claims and signature joined by dots. Text with another number of
    // parts gives an empty object, so a comparison of its claims fails instead of reading past the
    // list.
    const QStringList parts = token.split('.');
    if (parts.size() != 3)
        return {};
    // The middle part is base64url, whose alphabet has "-" and "_" where plain base64 has "+" and
    // "/"; decoding without that option would spoil some tokens.
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding)).object();
}

// The time and a random number make the value new in each run, so a token found in a record, a
// request or a message can be traced to the test that made it. Base 36 keeps the random part to
// letters and digits.
QString randomToken(const char *prefix) {
    return QString::fromLatin1(prefix) + QString::number(QDateTime::currentMSecsSinceEpoch()) +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}
} // namespace

// The user in the system browser at glewlwyd: its login page (not served here) signs the user in and goes back to
// the authorization it was sent from, as the provider's own page does after the user typed the password.
class GlewlwydBrowser : public QObject {
    Q_OBJECT

public:
    GlewlwydBrowser(QString user, QString password) : mUser(std::move(user)), mPassword(std::move(password)) {}

    // The addresses the program asked to open. Redirects followed by visit() are not added, so the
    // size counts browser sign-ins, not page loads.
    Texts opened;
    // The body of the last page of each visit, or why the visit stopped.
    Texts pages;

public slots:
    // The slot named in setUrlHandler(), called when the program opens an address.
    void open(const QUrl &url) {
        opened.add(url.toString());
        // mNetwork may be used only in the thread this object lives in. With the default
        // connection type the lambda runs there, whichever thread called open().
        QMetaObject::invokeMethod(this, [this, url]() { visit(url); });
    }

private:
    // Follows redirects one request at a time until an answer has none, then keeps that answer's
    // body. After a complete sign-in this is the page of the program's loopback listener.
    void visit(const QUrl &url) {
        QNetworkRequest request(url);
        // Qt would otherwise follow redirects by itself, and the hop to the login page, where the
        // user has to act, would go unseen.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        auto reply = mNetwork.get(request);
        connect(reply, &QNetworkReply::finished, this, [this, reply]() {
            // The reply is still emitting its signal here, so it is deleted later, from the event
            // loop.
            reply->deleteLater();
            const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (target.isEmpty()) {
                pages.add(QString::fromUtf8(reply->readAll()));
                return;
            }
            // A redirect may be relative, so it is resolved against the address that sent it.
            const QUrl next = reply->url().resolved(target);
            // The login page itself is not fetched; its address is enough, as its query says where
            // to go on after signing in.
            if (next.path() == QLatin1String("/login.html"))
                signIn(next);
            else
                visit(next);
        });
    }

    void signIn(const QUrl &loginPage) {
        // An absolute path replaces the login page's path and query but keeps its scheme, host and
        // port.
        QNetworkRequest request(loginPage.resolved(QUrl(QStringLiteral("/api/auth/"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QJsonObject body{{"username", mUser}, {"password", mPassword}};
        // Sent with the same network manager as the visits, so cookies set by this answer go along
        // with the requests that follow.
        auto reply = mNetwork.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        connect(reply, &QNetworkReply::finished, this, [this, reply, loginPage]() {
            reply->deleteLater();
            // Qt reports HTTP error statuses here as well, so a refused password also ends the
            // visit, with its reason in pages where the tests print it.
            if (reply->error() != QNetworkReply::NoError) {
                pages.add(QStringLiteral("sign-in at the provider failed: ") + reply->errorString());
                return;
            }
            // The callback is a whole address packed into one query value, so it has to be decoded
            // before it can be visited.
            const QString callback = QUrlQuery(loginPage).queryItemValue("callback_url", QUrl::FullyDecoded);
            // Joined with "&" because the callback already carries the query of the authorization
            // request.
            visit(QUrl(callback + QStringLiteral("&g_continue")));
        });
    }

    QString mUser;
    QString mPassword;
    QNetworkAccessManager mNetwork;
};

class LoginOidcTest : public QObject {
    Q_OBJECT

    RecordingBrowser mBrowser;
    // The texts of failed requests, in order. Tests compare the whole list, so a failure reported
    // twice would be noticed too.
    Texts mFailures;
    // One entry for each registration state, the state's number followed by the engine's message,
    // as in "4 Authentication aborted".
    Texts mRegistrations;
    // The counters are atomic because direct connections raise them in the thread that emits the
    // signal, while the tests read them in their own.
    std::atomic<int> mTimerStarts{0};
    std::atomic<int> mTimerStops{0};
    std::atomic<int> mBearerAccounts{0};
    // Not cleared by reset(): runningCountdowns() uses the difference between two readings, so the
    // starting value does not matter.
    std::atomic<int> mCountdowns{0};

    // How many sign-ins report a running countdown now.
    int runningCountdowns() {
        // Asks the model to report the remaining times again and counts the positive ones.
        // inSdkThread() returns after the refresh, and the connection is direct, so the counter is
        // up to date when it is read again.
        const int before = mCountdowns;
        inSdkThread([]() {
            CoreModel::getInstance()->refreshOidcRemainingTime();
            return true;
        });
        return mCountdowns - before;
    }

    // Called before each row and once more at the end, so neither accounts nor settings of one
    // sign-in reach the next.
    void reset() {
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            for (const auto &account : core->getAccountList())
                core->removeAccount(account);
            for (const auto &info : core->getAuthInfoList())
                core->removeAuthInfo(info);
            // Some tests set these entries for themselves. Removing them brings the defaults back,
            // also when the test stopped half-way.
            core->getConfig()->cleanEntry("app", "oidc_timeout_ms");
            core->getConfig()->cleanEntry("app", "oidc_use_id_token");
            core->getConfig()->cleanEntry("app", "oidc_redirect_uri_port");
            return true;
        });
        // The lists and counters are cleared after the accounts are removed, so whatever the
        // removal reported is dropped as well.
        mBrowser.opened.clear();
        mBrowser.pages.clear();
        // When true the browser visits the address it is given; a test sets it to false to leave
        // the sign-in waiting after the browser was opened.
        mBrowser.follow = true;
        mFailures.clear();
        mRegistrations.clear();
        mTimerStarts = 0;
        mTimerStops = 0;
        mBearerAccounts = 0;
    }

    // Without a token: one that accepts whatever bearer token comes.
    std::unique_ptr<testpeers::Sipp> bearerRegistrar(const std::string &authz, const std::string &token = {}) {
        // Starts a registrar that answers with a Bearer challenge. authz is the provider's address
        // in that challenge, with client_id and scope in its query. Given a token, the scenario
        // accepts just that one. Returns null when the port does not open, which the callers
        // check.
        testpeers::Sipp::Options options;
        options.scenario = token.empty() ? "bearer-any-registrar.xml" : "bearer-registrar.xml";
        options.keys = {{"domain", Domain}, {"authz", authz}};
        if (!token.empty())
            options.keys["token"] = token;
        options.timeout = std::chrono::milliseconds(EventTimeoutMs);
        auto sipp = std::make_unique<testpeers::Sipp>(options);
        // The login must not start before the port is open, or the first REGISTER would find
        // nobody there.
        if (!sipp->waitListening(std::chrono::seconds(10)))
            return nullptr;
        return sipp;
    }

    // Challenges each of four registrations with Bearer and grants each for expires seconds.
    std::unique_ptr<testpeers::Sipp> eachRegistrationRegistrar(const std::string &authz, int expires) {
        // Like bearerRegistrar(), but the run covers four registrations and the grant's length is
        // the caller's choice.
        testpeers::Sipp::Options options;
        options.scenario = "bearer-each-registrar.xml";
        options.keys = {{"domain", Domain}, {"authz", authz}, {"expires", std::to_string(expires)}};
        // Three further registrations at most 15 seconds apart come to 45 seconds, well within
        // this limit but beyond EventTimeoutMs.
        options.timeout = std::chrono::milliseconds(RefreshingTimeoutMs);
        auto sipp = std::make_unique<testpeers::Sipp>(options);
        if (!sipp->waitListening(std::chrono::seconds(10)))
            return nullptr;
        return sipp;
    }

    // Sipp's end, with the events of this thread (the browser's among them) handled while it runs.
    static testpeers::Sipp::Result finishedRun(testpeers::Sipp &sipp) {
        // wait() blocks until the scenario ends, so it runs in another thread. Called here, it
        // would stop the browser's network replies, and the sign-in the scenario waits for could
        // not finish.
        auto run = std::async(std::launch::async, [&sipp]() { return sipp.wait(); });
        while (run.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Gives the scenario's result, or throws again here what wait() threw in the other thread.
        return run.get();
    }

    // The bearer tokens the registrar was given, in order.
    static QStringList presentedTokens(const testpeers::Sipp::Result &result) {
        // Looks through the text log of the scenario's actions; lines without the marker are
        // passed over.
        QStringList tokens;
        for (const QString &line : QString::fromStdString(result.actions).split('\n')) {
            const auto at = line.indexOf(QStringLiteral("presented Bearer "));
            if (at >= 0)
                tokens << line.mid(at + 17).trimmed();
        }
        return tokens;
    }

    // Sipp picks the port, so the address is known only after it has started. The transport
    // matches the Udp that each login here chooses.
    static QString registrarOf(const testpeers::Sipp &sipp) {
        return QStringLiteral("sip:127.0.0.1:%1;transport=udp").arg(sipp.localPort());
    }

    // The first credentials in the core that hold an access token, or null. Credentials made from
    // a typed password have none and are passed over.
    static std::shared_ptr<const parlovox::AuthInfo> tokenRecord() {
        return inSdkThread([]() {
            for (const auto &info : CoreModel::getInstance()->getCore()->getAuthInfoList())
                if (info->getAccessToken())
                    return info;
            return std::shared_ptr<const parlovox::AuthInfo>();
        });
    }

    // To be called before the login, so that the setting is in place when the tokens arrive.
    // reset() takes it away again.
    static void useIdToken() {
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setBool("app", "oidc_use_id_token", true);
            return true;
        });
    }

private slots:
    void initTestCase() {
        // After QtTest's own handler, which it forwards to.
        gPreviousHandler = qInstallMessageHandler(keepMessage);
        // The providers here are served over plain http on the loopback, so this one scheme is
        // enough to keep the system's browser out of the tests.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &mBrowser, "open");
        auto model = CoreModel::getInstance();
        // Direct connections, here and below, run the lambda in the emitting thread at once.
        // Queued ones could arrive after a test has read its counters.
        connect(
            model.get(), &CoreModel::oidcRequestFailed, model.get(),
            [this](const QString &error) { mFailures.add(error); }, Qt::DirectConnection);
        connect(
            model.get(), &CoreModel::timeoutTimerStarted, model.get(), [this]() { ++mTimerStarts; },
            Qt::DirectConnection);
        connect(
            model.get(), &CoreModel::timeoutTimerStopped, model.get(), [this]() { ++mTimerStops; },
            Qt::DirectConnection);
        connect(
            model.get(), &CoreModel::oidcRemainingTimeBeforeTimeoutChanged, model.get(),
            [this](int remaining) {
                // A report of zero says that no time is left, so it does not count as a running
                // countdown.
                if (remaining > 0)
                    ++mCountdowns;
            },
            Qt::DirectConnection);
        connect(
            model.get(), &CoreModel::bearerAccountAdded, model.get(), [this]() { ++mBearerAccounts; },
            Qt::DirectConnection);
        connect(
            model.get(), &CoreModel::accountRegistrationStateChanged, model.get(),
            [this](const auto &, const auto &, parlovox::RegistrationState state, const std::string &message) {
                // The number and the text go into one string, so a test can look for a state
                // together with its reason.
                mRegistrations.add(QStringLiteral("%1 %2").arg(int(state)).arg(QString::fromStdString(message)));
            },
            Qt::DirectConnection);
    }

    void init() { reset(); }

    // The well-known path goes after the server's path and before its query. Slashes are not
    // merged: "/realms/q/" becomes "/realms/q//.well-known/...".
    void discoveryAddressKeepsTheServerQuery_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("discovery");
        QTest::newRow("plain") << "https://idp.example/realms/q"
                               << "https://idp.example/realms/q/.well-known/openid-configuration";
        QTest::newRow("trailing slash") << "https://idp.example/realms/q/"
                                        << "https://idp.example/realms/q//.well-known/openid-configuration";
        QTest::newRow("query kept") << "https://idp.example/r?client_id=app&scope=openid%20profile"
                                    << "https://idp.example/r/.well-known/openid-configuration?client_id=app&scope="
                                       "openid%20profile";
    }

    void discoveryAddressKeepsTheServerQuery() {
        QFETCH(QString, server);
        QFETCH(QString, discovery);
        // Compared in encoded form, so that a "%20" turned into a space would show as a
        // difference.
        QCOMPARE(OIDCModel::discoveryUrl(QUrl(server)).toString(QUrl::FullyEncoded), discovery);
    }

    // Without a scope the program asks for "offline_access". A scope that is present is split at
    // each single space, so an empty value gives one empty token and "a%20%20b" gives "a", "" and
    // "b".
    void scopesComeFromTheServerQuery_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("scopes");
        QTest::newRow("none") << "https://idp.example/r" << QStringList{"offline_access"};
        QTest::newRow("two") << "https://idp.example/r?scope=openid%20profile" << QStringList{"openid", "profile"};
        QTest::newRow("empty value") << "https://idp.example/r?scope=" << QStringList{""};
        QTest::newRow("double space") << "https://idp.example/r?scope=a%20%20b" << QStringList{"a", "", "b"};
    }

    void scopesComeFromTheServerQuery() {
        QFETCH(QString, server);
        QFETCH(QStringList, scopes);
        QCOMPARE(OIDCModel::scopeTokens(QUrl(server)), scopes);
    }

    // The query of the server's address and a closing slash of the issuer do not count. Scheme,
    // host and path must agree, and an empty issuer matches nothing.
    void theIssuerMustBeTheProviderAddress_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("same");
        QTest::newRow("as typed") << "https://idp.example/realms/q"
                                  << "https://idp.example/realms/q" << true;
        QTest::newRow("query of the server address")
            << "https://idp.example/realms/q"
            << "https://idp.example/realms/q?client_id=app&scope=openid" << true;
        QTest::newRow("trailing slash") << "https://idp.example/realms/q/"
                                        << "https://idp.example/realms/q" << true;
        QTest::newRow("another realm") << "https://idp.example/realms/other"
                                       << "https://idp.example/realms/q" << false;
        QTest::newRow("another host") << "https://evil.example/realms/q"
                                      << "https://idp.example/realms/q" << false;
        QTest::newRow("another scheme") << "http://idp.example/realms/q"
                                        << "https://idp.example/realms/q" << false;
        QTest::newRow("none") << ""
                              << "https://idp.example/realms/q" << false;
    }

    void theIssuerMustBeTheProviderAddress() {
        QFETCH(QString, issuer);
        QFETCH(QString, server);
        QFETCH(bool, same);
        QCOMPARE(OIDCModel::isIssuerOf(issuer, QUrl(server)), same);
    }

    // https is accepted for a named host, and http just for the loopback, by number or as
    // localhost. A private network address is not the loopback, so http to it is refused.
    void onlySecureOrLoopbackEndpointsAreUsed_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("secure");
        QTest::newRow("https") << "https://idp.example/token" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/token" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:8080/token" << true;
        QTest::newRow("http localhost") << "http://localhost/token" << true;
        QTest::newRow("http elsewhere") << "http://idp.example/token" << false;
        QTest::newRow("http private address") << "http://10.0.0.1/token" << false;
        QTest::newRow("other scheme") << "ftp://idp.example/token" << false;
        // Three slashes leave the host empty, so the scheme alone does not make the address
        // acceptable.
        QTest::newRow("no host") << "https:///token" << false;
    }

    void onlySecureOrLoopbackEndpointsAreUsed() {
        QFETCH(QString, url);
        QFETCH(bool, secure);
        QCOMPARE(OIDCModel::isSecureEndpoint(QUrl(url)), secure);
    }

    // The whole road: Bearer challenge, discovery, browser with PKCE, code on the loopback listener, token
    // exchange with the verifier, and a REGISTER whose token the registrar checks.
    void aBearerChallengeSignsInThroughTheBrowser() {
        const QString accessToken = randomToken("at-");
        const QString refreshToken = randomToken("rt-");
        std::unique_ptr<testpeers::OidcProvider> provider;
        // The constructor throws when the provider cannot be started, and QFAIL then ends the test
        // with its reason. The pointer is declared outside the block so that the provider lives
        // until the end of the test.
        try {
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = ClientId,
                                                 .accessToken = accessToken.toStdString(),
                                                 .refreshToken = refreshToken.toStdString()});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // The program learns its client id and its scopes from this query, which reaches it
        // through the registrar's challenge.
        const std::string authz = provider->url("/realms/q?client_id=quilbex7-tests&scope=openid%20profile");
        // The registrar is told the expected token, so an accepted registration already shows that
        // the right one was presented.
        auto sipp = bearerRegistrar(authz, accessToken.toStdString());
        QVERIFY(sipp);

        LoginPage page;
        // The password is left empty: the token has to come from the browser alone.
        page.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        // When it fails, the registration states, the failure texts and the provider's request log
        // are printed, which together show how far the sign-in came.
        QTRY_VERIFY2_WITH_TIMEOUT(page.getRegistrationState() == parlovox::RegistrationState::Ok,
                                  qPrintable(mRegistrations.values().join('\n') + "\n" + mFailures.values().join('\n') +
                                             "\n" + QString::fromStdString(provider->requestLog())),
                                  EventTimeoutMs);
        QVERIFY(mFailures.values().isEmpty());
        QCOMPARE(mBearerAccounts.load(), 1);
        // At least two starts, as the timer starts with the sign-in and again when the browser
        // opens. Lower bounds are used, so further restarts do no harm.
        QVERIFY(mTimerStarts >= 2);
        QVERIFY(mTimerStops >= 1);

        // What the browser was sent to: our client, PKCE S256, a native application, our loopback listener.
        QCOMPARE(mBrowser.opened.values().size(), 1);
        // Parsed from the address the program opened, before any redirect of the provider.
        const QUrlQuery browserQuery(QUrl(mBrowser.opened.values().first()));
        QCOMPARE(browserQuery.queryItemValue("client_id"), QString::fromLatin1(ClientId));
        QCOMPARE(browserQuery.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        // 43 is the length of 32 bytes in base64url without padding: 256 bits at 6 bits a
        // character make 42.7, rounded up. A SHA-256 challenge has exactly that size.
        QCOMPARE(browserQuery.queryItemValue("code_challenge").size(), 43);
        QCOMPARE(browserQuery.queryItemValue("nonce").size(), 43);
        QCOMPARE(browserQuery.queryItemValue("application_type"), QStringLiteral("native"));
        QCOMPARE(browserQuery.queryItemValue("scope", QUrl::FullyDecoded), QStringLiteral("openid profile"));
        // As hard to guess as the nonce: 128 bits at least, base64url.
        QVERIFY2(browserQuery.queryItemValue("state").size() >= 22, qPrintable(browserQuery.queryItemValue("state")));
        // No listener port is configured in this test, so the port is not known beforehand and
        // only the start of the address is compared.
        QVERIFY(QUrl(browserQuery.queryItemValue("redirect_uri", QUrl::FullyDecoded))
                    .toString()
                    .startsWith(QStringLiteral("http://127.0.0.1:")));
        // The verifier goes to the token endpoint, not to the browser, so the provider's log is
        // the place to find it.
        QVERIFY(provider->requestLog().find("\"code_verifier\"") != std::string::npos);
        // The ID token that came with the openid scope was checked against the provider's key set.
        QVERIFY(provider->requestLog().find("\"kind\": \"jwks\"") != std::string::npos);
        // The browser came back to a page that says so.
        QTRY_COMPARE_WITH_TIMEOUT(mBrowser.pages.values().size(), 1, EventTimeoutMs);
        QVERIFY2(mBrowser.pages.values().first().contains(QStringLiteral("Sign-in received.")),
                 qPrintable(mBrowser.pages.values().first()));

        // The record the engine keeps for the refreshes.
        const auto record = inSdkThread([]() {
            for (const auto &info : CoreModel::getInstance()->getCore()->getAuthInfoList())
                if (info->getAccessToken())
                    return info;
            return std::shared_ptr<const parlovox::AuthInfo>();
        });
        QVERIFY(record);
        // The engine's record holds exactly the token the provider handed out, and so does the
        // refresh token checked below.
        QCOMPARE(QString::fromStdString(record->getAccessToken()->getToken()), accessToken);
        // A lower bound instead of an exact time leaves room for the seconds that passed since the
        // provider answered.
        QVERIFY(record->getAccessToken()->getExpirationTime() > std::time(nullptr) + 3000);
        QVERIFY(record->getRefreshToken());
        QCOMPARE(QString::fromStdString(record->getRefreshToken()->getToken()), refreshToken);
        QVERIFY(record->getRefreshToken()->getExpirationTime() > std::time(nullptr) + 80000);
        QCOMPARE(QString::fromStdString(record->getClientId()), QString::fromLatin1(ClientId));
        // The engine needs this address, with the client id, to refresh the token later without
        // going through discovery or the browser.
        QCOMPARE(QString::fromStdString(record->getTokenEndpointUri()),
                 QString::fromStdString(provider->url("/realms/q/token")));

        // The registrar's own verdict. The page's Ok says that the registration was accepted,
        // while this also covers the rest of the scenario.
        const auto result = sipp->wait();
        QVERIFY2(result.success, result.describe().c_str());
        // No token in any message of the program.
        for (const QString &message : gMessages.values()) {
            // reset() does not clear gMessages, so messages of earlier tests may be searched as
            // well. That does no harm, as both tokens are new.
            QVERIFY2(!message.contains(accessToken), qPrintable(message));
            QVERIFY2(!message.contains(refreshToken), qPrintable(message));
        }
    }

    // With oidc_use_id_token the registrar gets the ID token, the one of this sign-in (its nonce).
    void theCheckedIdTokenGoesToTheRegistrar() {
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(testpeers::OidcProvider::Options{
                .clientId = ClientId, .accessToken = randomToken("at-").toStdString()});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        useIdToken();
        // The provider signs the ID token during the sign-in, so it is not known yet when Sipp
        // starts. The registrar accepts any token here, and the test compares it afterwards.
        auto sipp = bearerRegistrar(provider->url("/realms/q?client_id=quilbex7-tests&scope=openid"));
        QVERIFY(sipp);
        LoginPage page;
        page.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        QTRY_VERIFY2_WITH_TIMEOUT(page.getRegistrationState() == parlovox::RegistrationState::Ok,
                                  qPrintable(mRegistrations.values().join('\n') + "\n" + mFailures.values().join('\n')),
                                  EventTimeoutMs);
        const auto record = tokenRecord();
        QVERIFY(record);
        // In this mode the ID token takes the access token's place in the engine's record, so it
        // is read from there.
        const QString token = QString::fromStdString(record->getAccessToken()->getToken());
        const QUrlQuery browserQuery(QUrl(mBrowser.opened.values().value(0)));
        QCOMPARE(browserQuery.queryItemValue("nonce").size(), 43);
        // The nonce went out with the browser's address. Finding it in the token shows that the
        // token was made for this sign-in and not for an earlier one.
        QCOMPARE(claimsOf(token).value("nonce").toString(), browserQuery.queryItemValue("nonce"));
        QCOMPARE(claimsOf(token).value("aud").toString(), QString::fromLatin1(ClientId));
        const auto result = sipp->wait();
        QVERIFY2(result.success, result.describe().c_str());
        QVERIFY2(QString::fromStdString(result.actions).contains(QStringLiteral("presented Bearer ") + token),
                 result.actions.c_str());
    }

    // A provider's configuration for another issuer, or an ID token that fails one check, ends the sign-in
    // before any token reaches the engine.
    void aProviderOrIdTokenThatFailsACheckIsRefused_data() {
        // An empty discoveryIssuer or fault means that the provider behaves normally in that
        // respect, so each row has a single deviation.
        QTest::addColumn<QString>("discoveryIssuer");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("logged");
        // The user reads the same sentence for every token that fails a check; the logged column
        // tells the checks apart.
        const QString badToken = QStringLiteral("The identity provider's ID token is not valid");
        QTest::newRow("discovery names another issuer") << "https://idp.elsewhere.test/realms/q"
                                                        << ""
                                                        << "The identity provider's configuration names another issuer"
                                                        << "Issuer of the OpenID configuration";
        QTest::newRow("token of another issuer") << ""
                                                 << "issuer" << badToken << "ID token refused: WrongIssuer";
        QTest::newRow("token for another client") << ""
                                                  << "audience" << badToken << "ID token refused: WrongAudience";
        QTest::newRow("forged signature") << ""
                                          << "signature" << badToken << "ID token refused: BadSignature";
        QTest::newRow("nonce of another sign-in") << ""
                                                  << "nonce" << badToken << "ID token refused: WrongNonce";
        QTest::newRow("expired token") << ""
                                       << "expired" << badToken << "ID token refused: Expired";
        // A missing ID token is refused just because the openid scope was asked for, which
        // promises one.
        QTest::newRow("no ID token for the openid scope") << ""
                                                          << "missing"
                                                          << "The identity provider sent no ID token"
                                                          << "No ID token in the answer to the openid scope";
    }

    void aProviderOrIdTokenThatFailsACheckIsRefused() {
        QFETCH(QString, discoveryIssuer);
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(QString, logged);
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = ClientId,
                                                 .accessToken = "never-used",
                                                 .idTokenFault = fault.toStdString(),
                                                 .discoveryIssuer = discoveryIssuer.toStdString()});
        } catch (const std::exception &exception) {
            QFAIL(exception.what());
        }
        useIdToken();
        // The registrar expects the access token, which must not reach it here.
        auto sipp = bearerRegistrar(provider->url("/realms/q?client_id=quilbex7-tests&scope=openid"), "never-used");
        QVERIFY(sipp);
        // Several rows look for similar log lines, so messages from the rows before have to go
        // first.
        gMessages.clear();
        LoginPage page;
        page.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        QTRY_COMPARE_WITH_TIMEOUT(page.getRegistrationState(), parlovox::RegistrationState::Failed, EventTimeoutMs);
        // One entry and no more: the failure must be reported once, with this text.
        QCOMPARE(mFailures.values(), QStringList{error});
        // The engine holds the registration back while it waits for a token. It must be told to
        // give up, or the page would stay in Progress.
        QVERIFY2(mRegistrations.values().contains(QStringLiteral("4 Authentication aborted")),
                 qPrintable(mRegistrations.values().join('\n')));
        QVERIFY2(gMessages.values().join('\n').contains(logged), qPrintable(gMessages.values().join('\n')));
        QCOMPARE(mBearerAccounts.load(), 0);
        // No credentials with a token may be left behind, not even those refused.
        QVERIFY(!tokenRecord());
        // A wrong issuer in the configuration is found before the browser opens, so nothing was
        // opened. The ID token arrives after the browser step, so those rows have one visit.
        QCOMPARE(mBrowser.opened.values().size(), discoveryIssuer.isEmpty() ? 1 : 0);
    }

    // The provider's own words reach the user (as text: the popup escapes them) and, for a refusal in the
    // browser, the page the browser comes back to.
    void aRefusalShowsTheProviderText_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("page");
        // The page is HTML, so the provider's markup has to arrive escaped: "<b>" as "&lt;b&gt;",
        // and the ampersand and the quotes likewise.
        QTest::newRow("in the browser") << "authorization"
                                        << "The identity provider refused the sign-in: Account "
                                           "&lt;b&gt;locked&lt;/b&gt; &amp; &quot;disabled&quot;";
        // The listener answers the browser when the code arrives, before the exchange is refused.
        // The page therefore tells of a received sign-in, and the refusal shows in the program
        // alone.
        QTest::newRow("at the token endpoint") << "token"
                                               << "Sign-in received.";
    }

    void aRefusalShowsTheProviderText() {
        QFETCH(QString, where);
        QFETCH(QString, page);
        // Holds angle brackets, an ampersand and quotes, the characters that would change an HTML
        // page if they were not escaped.
        const std::string description = "Account <b>locked</b> & \"disabled\"";
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(testpeers::OidcProvider::Options{
                .clientId = ClientId,
                .accessToken = "never-used",
                .authorizationRefusal = where == "authorization" ? description : std::string(),
                .tokenRefusal = where == "token" ? description : std::string()});
        } catch (const std::exception &exception) {
            QFAIL(exception.what());
        }
        auto sipp = bearerRegistrar(provider->url("/realms/q?client_id=quilbex7-tests"), "never-used");
        QVERIFY(sipp);
        LoginPage login;
        login.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        QTRY_COMPARE_WITH_TIMEOUT(login.getRegistrationState(), parlovox::RegistrationState::Failed, EventTimeoutMs);
        // The program's own report keeps the text as the provider sent it; escaping is left to
        // whoever shows it.
        QCOMPARE(mFailures.values(), QStringList{QStringLiteral("The identity provider refused the sign-in: ") +
                                                 QString::fromStdString(description)});
        // The browser may finish loading its page after the login page has already failed, so this
        // is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(mBrowser.pages.values().size(), 1, EventTimeoutMs);
        QVERIFY2(mBrowser.pages.values().first().contains(page), qPrintable(mBrowser.pages.values().first()));
        QCOMPARE(mBearerAccounts.load(), 0);
    }

    // Against an independent provider: discovery, code with PKCE and nonce, the ID token checked against its key
    // set and handed to the registrar.
    void signsInAtGlewlwyd() {
        // Glewlwyd is told the redirect address when it starts, so the port is chosen first and
        // then given to both sides: to the provider here, to the program through
        // oidc_redirect_uri_port.
        const quint16 listenerPort = testpeers::freePort();
        std::unique_ptr<testpeers::Glewlwyd> provider;
        try {
            provider = std::make_unique<testpeers::Glewlwyd>(testpeers::Glewlwyd::Options{
                .clientId = ClientId,
                .redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(listenerPort).toStdString()});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // Set before the login, as the program needs the port when it opens its listener and
        // builds the redirect address.
        inSdkThread([listenerPort]() {
            auto config = CoreModel::getInstance()->getCore()->getConfig();
            config->setInt("app", "oidc_redirect_uri_port", listenerPort);
            config->setBool("app", "oidc_use_id_token", true);
            return true;
        });
        GlewlwydBrowser browser(QString::fromStdString(provider->options().user),
                                QString::fromStdString(provider->options().password));
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        // Puts the recording browser back on every way out, including the early returns of the
        // check macros. Declared after browser, so it runs before that object is destroyed.
        const auto restore = qScopeGuard([this]() { QDesktopServices::setUrlHandler("http", &mBrowser, "open"); });
        // Kept without the query, which belongs to the challenge alone; the token's "iss" claim is
        // compared with this form later.
        const std::string issuer = provider->url("/api/oidc");
        auto sipp = bearerRegistrar(issuer + "?client_id=quilbex7-tests&scope=openid");
        QVERIFY(sipp);

        LoginPage page;
        page.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        QTRY_VERIFY2_WITH_TIMEOUT(page.getRegistrationState() == parlovox::RegistrationState::Ok,
                                  qPrintable(mRegistrations.values().join('\n') + "\n" + mFailures.values().join('\n') +
                                             "\n" + browser.pages.values().join('\n') + "\n" +
                                             QString::fromStdString(provider->log()).right(4000)),
                                  EventTimeoutMs);
        QVERIFY(mFailures.values().isEmpty());
        QCOMPARE(mBearerAccounts.load(), 1);

        // One address was opened, although the visit goes through several redirects and the login.
        QCOMPARE(browser.opened.values().size(), 1);
        const QUrlQuery browserQuery(QUrl(browser.opened.values().first()));
        QCOMPARE(browserQuery.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        QCOMPARE(browserQuery.queryItemValue("nonce").size(), 43);
        QTRY_COMPARE_WITH_TIMEOUT(browser.pages.values().size(), 1, EventTimeoutMs);
        QVERIFY2(browser.pages.values().first().contains(QStringLiteral("Sign-in received.")),
                 qPrintable(browser.pages.values().first()));

        // The record holds glewlwyd's ID token of this sign-in, and what the engine needs to refresh it.
        const auto record = tokenRecord();
        // Null would mean that no credentials with a token were stored, and the lines below would
        // read through it.
        QVERIFY(record);
        const QString token = QString::fromStdString(record->getAccessToken()->getToken());
        const QJsonObject claims = claimsOf(token);
        QCOMPARE(claims.value("iss").toString(), QString::fromStdString(issuer));
        QCOMPARE(claims.value("nonce").toString(), browserQuery.queryItemValue("nonce"));
        // The standard allows "aud" to be one string or an array. toString() gives an empty string
        // for an array, and toArray() an empty array for a string, so exactly the fitting half of
        // the check can succeed.
        const QJsonValue audience = claims.value("aud");
        QVERIFY2(audience.toString() == QLatin1String(ClientId) ||
                     audience.toArray().contains(QJsonValue(QLatin1String(ClientId))),
                 qPrintable(QJsonDocument(claims).toJson()));
        // Without a refresh token each expiry would lead back to the browser.
        QVERIFY(record->getRefreshToken());
        QCOMPARE(QString::fromStdString(record->getTokenEndpointUri()),
                 QString::fromStdString(provider->url("/api/oidc/token")));

        const auto result = sipp->wait();
        QVERIFY2(result.success, result.describe().c_str());
        // Ties both ends together: the token in the engine's record is the one the registrar saw.
        QVERIFY2(QString::fromStdString(result.actions).contains(QStringLiteral("presented Bearer ") + token),
                 result.actions.c_str());
    }

    // The password typed in the window stays beside the tokens of the sign-in it led to: each registration after
    // the token ran out is answered with a refresh grant, never with another sign-in in the browser.
    void aPasswordSignInKeepsRegisteringWithRefreshGrantsOnly() {
        // As in signsInAtGlewlwyd(), the provider and the program must agree on the listener's
        // port before either is used.
        const quint16 listenerPort = testpeers::freePort();
        std::unique_ptr<testpeers::Glewlwyd> provider;
        try {
            provider = std::make_unique<testpeers::Glewlwyd>(testpeers::Glewlwyd::Options{
                .clientId = ClientId,
                .redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(listenerPort).toStdString(),
                .accessTokenDuration = TokenSeconds});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        inSdkThread([listenerPort]() {
            CoreModel::getInstance()->getCore()->getConfig()->setInt("app", "oidc_redirect_uri_port", listenerPort);
            return true;
        });
        GlewlwydBrowser browser(QString::fromStdString(provider->options().user),
                                QString::fromStdString(provider->options().password));
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        const auto restore = qScopeGuard([this]() { QDesktopServices::setUrlHandler("http", &mBrowser, "open"); });
        // The scenario challenges every registration, so the engine must have a valid token each
        // time and cannot rely on the first.
        auto sipp = eachRegistrationRegistrar(provider->url("/api/oidc?client_id=quilbex7-tests&scope=openid"),
                                              RegistrationSeconds);
        QVERIFY(sipp);

        LoginPage page;
        // A password is typed although the registrar asks for Bearer. The engine then has both
        // kinds of credentials and must choose the token's.
        page.login("alice", "sip-password", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        // finishedRun() and not wait(), because GlewlwydBrowser needs this thread's event loop
        // while the scenario runs.
        const auto result = finishedRun(*sipp);
        QVERIFY2(result.success,
                 qPrintable(QString::fromStdString(result.describe()) + "\n" + mRegistrations.values().join('\n') +
                            "\n" + mFailures.values().join('\n') + "\n" + browser.pages.values().join('\n')));
        // One visit for four registrations: the three later ones were settled without the user.
        QCOMPARE(browser.opened.values().size(), 1);
        QCOMPARE(mBearerAccounts.load(), 1);
        QVERIFY(mFailures.values().isEmpty());
        // A new access token for each registration: the three after the first came from refresh grants.
        const QStringList tokens = presentedTokens(result);
        QCOMPARE(tokens.size(), 4);
        // A set drops duplicates, so four entries mean that no token was presented twice.
        QCOMPARE(QSet<QString>(tokens.begin(), tokens.end()).size(), 4);
        QCOMPARE(page.getRegistrationState(), parlovox::RegistrationState::Ok);
    }

    // With oidc_use_id_token a refresh grant gives the registrar an ID token: the new one once it is checked
    // (the provider's address keeps its query), or the last one checked when the grant brings none.
    void aRefreshGivesTheRegistrarAnIdToken_data() {
        // The two rows share the sign-in and the timing; they differ just in what the provider's
        // refresh answers contain.
        QTest::addColumn<bool>("idTokenOnRefresh");
        QTest::newRow("no ID token in the grant") << false;
        QTest::newRow("a new ID token in the grant") << true;
    }

    void aRefreshGivesTheRegistrarAnIdToken() {
        QFETCH(bool, idTokenOnRefresh);
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            // The short expiresIn makes the token run out between two registrations, which forces
            // a refresh grant before each of the later three.
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = ClientId,
                                                 .accessToken = randomToken("at-").toStdString(),
                                                 .refreshToken = randomToken("rt-").toStdString(),
                                                 .expiresIn = TokenSeconds,
                                                 .idTokenOnRefresh = idTokenOnRefresh});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        useIdToken();
        auto sipp = eachRegistrationRegistrar(provider->url("/realms/q?client_id=quilbex7-tests&scope=openid"),
                                              RegistrationSeconds);
        QVERIFY(sipp);
        LoginPage page;
        page.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        const auto result = finishedRun(*sipp);
        QVERIFY2(result.success, qPrintable(QString::fromStdString(result.describe()) + "\n" +
                                            mRegistrations.values().join('\n') + "\n" + mFailures.values().join('\n') +
                                            "\n" + QString::fromStdString(provider->requestLog())));
        QCOMPARE(mBrowser.opened.values().size(), 1);
        QVERIFY(mFailures.values().isEmpty());
        const QString log = QString::fromStdString(provider->requestLog());
        // The first of the four registrations uses the token from the code exchange, and each of
        // the other three needs one refresh grant: 4 - 1 = 3.
        QCOMPARE(log.count(QStringLiteral("\"refresh_token\":")), 3);

        const QStringList tokens = presentedTokens(result);
        QCOMPARE(tokens.size(), 4);
        // The nonce belongs to the browser step, so just the first token is compared with it.
        // Later ones are checked for issuer and audience.
        const QString nonce = QUrlQuery(QUrl(mBrowser.opened.values().first())).queryItemValue("nonce");
        QCOMPARE(claimsOf(tokens.first()).value("nonce").toString(), nonce);
        for (const QString &token : tokens) {
            const QJsonObject claims = claimsOf(token);
            QCOMPARE(claims.value("iss").toString(), QString::fromStdString(provider->url("/realms/q")));
            QCOMPARE(claims.value("aud").toString(), QString::fromLatin1(ClientId));
        }
        if (idTokenOnRefresh) {
            // Four different tokens, and a key set request for each check: one at the sign-in and
            // three at the refreshes make the four counted below.
            QCOMPARE(QSet<QString>(tokens.begin(), tokens.end()).size(), 4);
            // Each new one was checked against the key set, found through the discovery document.
            QCOMPARE(log.count(QStringLiteral("\"kind\": \"jwks\"")), 4);
        } else {
            // Without a new ID token the first one is presented again each time, so the list is
            // the same token four times.
            QCOMPARE(tokens, QStringList(4, tokens.first()));
        }
    }

    // A provider's text longer than the listener reads ends the sign-in at once, shown cut, the whole of it
    // logged; the browser gets a page, not an empty error.
    void anOverlongRefusalEndsTheSignInAtOnce() {
        // One repeated letter that needs no escaping in HTML or in an address, so the lengths
        // below can be counted exactly.
        const std::string description(20000, 'x');
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(testpeers::OidcProvider::Options{
                .clientId = ClientId, .accessToken = "never-used", .authorizationRefusal = description});
        } catch (const std::exception &exception) {
            QFAIL(exception.what());
        }
        auto sipp = bearerRegistrar(provider->url("/realms/q?client_id=quilbex7-tests"), "never-used");
        QVERIFY(sipp);
        // The long run of letters has to be found in messages of this test, not in older ones.
        gMessages.clear();
        LoginPage login;
        login.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        QTRY_COMPARE_WITH_TIMEOUT(login.getRegistrationState(), parlovox::RegistrationState::Failed, EventTimeoutMs);
        // One report: the cut text and the whole text must not arrive as two failures.
        QCOMPARE(mFailures.values().size(), 1);
        const QString shown = mFailures.values().first();
        const QString prefix = QStringLiteral("The identity provider refused the sign-in: ");
        QVERIFY2(shown.startsWith(prefix + QStringLiteral("xxxx")), qPrintable(shown.left(200)));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // The ellipsis is part of the allowed length: with a limit of n, the user sees n - 1
        // characters of the provider's text and then the ellipsis.
        QCOMPARE(shown.size(), prefix.size() + OIDCModel::MaxShownProviderText);
        // The log has what the listener could read of it: more than is shown.
        QVERIFY(gMessages.values().join('\n').contains(QString(10000, 'x')));
        QTRY_COMPARE_WITH_TIMEOUT(mBrowser.pages.values().size(), 1, EventTimeoutMs);
        // The browser's page carries the same sentence, so the user is told in both places.
        QVERIFY2(mBrowser.pages.values().first().contains(prefix + QStringLiteral("xxxx")),
                 qPrintable(mBrowser.pages.values().first().left(300)));
        QCOMPARE(mBearerAccounts.load(), 0);
    }

    // What reaches the loopback listener before the provider's redirect (another state, no code, another page)
    // is answered and dropped; the real redirect still signs in.
    void aStrayRequestToTheListenerLeavesTheSignInWaiting() {
        // The test talks to the listener itself, so it must know the port; otherwise it would have
        // to read it out of the redirect address.
        const quint16 listenerPort = testpeers::freePort();
        std::unique_ptr<testpeers::OidcProvider> provider;
        const QString accessToken = randomToken("at-");
        try {
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = ClientId, .accessToken = accessToken.toStdString()});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        inSdkThread([listenerPort]() {
            CoreModel::getInstance()->getCore()->getConfig()->setInt("app", "oidc_redirect_uri_port", listenerPort);
            return true;
        });
        // The address is noted and not visited, which holds the sign-in at the browser step while
        // the stray requests are sent.
        mBrowser.follow = false;
        auto sipp = bearerRegistrar(provider->url("/realms/q?client_id=quilbex7-tests"), accessToken.toStdString());
        QVERIFY(sipp);
        LoginPage page;
        page.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        // Once the browser has been sent away the listener is expecting its return, so the
        // requests below meet a sign-in that is really waiting.
        QTRY_COMPARE_WITH_TIMEOUT(mBrowser.opened.values().size(), 1, EventTimeoutMs);

        QNetworkAccessManager network;
        const QString listener = QStringLiteral("http://127.0.0.1:%1").arg(listenerPort);
        // Each entry holds a path, the expected status and a text of the answer. The empty text of
        // the last one is found in any body, so there the status decides.
        for (const auto &[path, status, text] :
             {std::tuple{QStringLiteral("/?code=forged&state=not-ours"), 200,
                         QStringLiteral("OAuth callback not verified")},
              std::tuple{QStringLiteral("/"), 200, QStringLiteral("OAuth callback not verified")},
              std::tuple{QStringLiteral("/favicon.ico"), 404, QString()}}) {
            auto reply = network.get(QNetworkRequest(QUrl(listener + path)));
            // Polls while the event loop runs, which the reply needs in order to finish.
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), EventTimeoutMs);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
            QVERIFY2(QString::fromUtf8(reply->readAll()).contains(text), qPrintable(path));
            reply->deleteLater();
        }
        // Nothing failed and one countdown still runs, so the strays neither ended the sign-in nor
        // started another.
        QVERIFY(mFailures.values().isEmpty());
        QCOMPARE(runningCountdowns(), 1);

        mBrowser.follow = true;
        // Opens the address noted before, now for real. It carries the state this sign-in waits
        // for, so its redirect is accepted where the others were not.
        mBrowser.open(QUrl(mBrowser.opened.values().first()));
        QTRY_COMPARE_WITH_TIMEOUT(page.getRegistrationState(), parlovox::RegistrationState::Ok, EventTimeoutMs);
        QCOMPARE(mBearerAccounts.load(), 1);
    }

    // Each way of ending without a token reports its text and aborts the engine's waiting authentication.
    void aSignInWithoutTokenEndsAndAborts_data() {
        // "how" is not shown to the program; the test reads it to choose the provider, the time
        // limit and whether to cancel.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("no token endpoint") << "no token endpoint"
                                           << ""
                                           << "No token endpoint found in OpenID configuration";
        QTest::newRow("insecure provider") << "insecure"
                                           << ""
                                           << "The identity provider's address is not secure";
        QTest::newRow("cancel") << "cancel"
                                << ""
                                << "Timeout: Not authenticated";
        // Cancelling and running out of time share one text, because cancelling is done by forcing
        // the time-out.
        QTest::newRow("time-out") << "time-out"
                                  << ""
                                  << "Timeout: Not authenticated";
        // The window sends what is in its password field: the registrar asked for no password at all.
        QTest::newRow("cancel, a password typed") << "cancel"
                                                  << "typed-password"
                                                  << "Timeout: Not authenticated";
        // A typed password must not change the outcome: the sign-in still ends with the provider's
        // fault and not with one about credentials.
        QTest::newRow("no token endpoint, a password typed") << "no token endpoint"
                                                             << "typed-password"
                                                             << "No token endpoint found in OpenID configuration";
    }

    void aSignInWithoutTokenEndsAndAborts() {
        QFETCH(QString, how);
        QFETCH(QString, password);
        QFETCH(QString, error);
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = ClientId,
                                                 .accessToken = "never-handed-out",
                                                 .withoutTokenEndpoint = how == "no token endpoint"});
        } catch (const std::exception &exception) {
            QFAIL(exception.what());
        }
        // The insecure row uses a plain http address outside the loopback, the kind
        // isSecureEndpoint() refuses. The provider started above goes unused there.
        const std::string authz =
            how == "insecure" ? "http://10.0.0.1/realms/q" : provider->url("/realms/q?client_id=quilbex7-tests");
        // Nobody completes the browser step, so the rows that get as far as the browser can end
        // only by the time-out or the cancel.
        mBrowser.follow = false;
        if (how == "time-out")
            inSdkThread([]() {
                // Short enough for the row to end long before EventTimeoutMs, so the failure comes
                // from the sign-in's own timer and not from the test's wait.
                CoreModel::getInstance()->getCore()->getConfig()->setInt("app", "oidc_timeout_ms", 1500);
                return true;
            });
        auto sipp = bearerRegistrar(authz, "never-handed-out");
        QVERIFY(sipp);

        LoginPage page;
        page.login("alice", password, "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        if (how == "cancel") {
            // The cancel is sent after the browser was opened, when there is a pending sign-in
            // with a countdown to stop.
            QTRY_COMPARE_WITH_TIMEOUT(mBrowser.opened.values().size(), 1, EventTimeoutMs);
            QCOMPARE(runningCountdowns(), 1);
            emit CoreModel::getInstance()->forceOidcTimeout();
        }
        QTRY_COMPARE_WITH_TIMEOUT(page.getRegistrationState(), parlovox::RegistrationState::Failed, EventTimeoutMs);
        // One text for each ending, compared as a whole list, so an ending that reported both a
        // fault and a time-out would be caught.
        QCOMPARE(mFailures.values(), QStringList{error});
        QVERIFY2(mRegistrations.values().contains(QStringLiteral("4 Authentication aborted")),
                 qPrintable(mRegistrations.values().join('\n')));
        // Not a wrong password: the page shows the general failure and leaves the fields alone.
        QCOMPARE(page.getErrorMessage(), QStringLiteral("Error during connection"));
        // Were the fields marked as wrong, the user would be led to retype a password that was not
        // the cause.
        QVERIFY(!page.getBadIds());
        QCOMPARE(mBearerAccounts.load(), 0);
        // Other rows must have stopped a timer. The insecure one is let off, as it may end before
        // any timer has started.
        QVERIFY(how == "insecure" || mTimerStops > 0);
        QCOMPARE(runningCountdowns(), 0);
        // Cancel and time-out happen at the browser step, after one visit was asked for; the other
        // rows end before the browser opens.
        QCOMPARE(mBrowser.opened.values().size(), how == "cancel" || how == "time-out" ? 1 : 0);
    }

    // What the waiting page shows: App's remaining time, one lower value a second while the browser step is
    // pending, until its cancel button aborts the engine's authentication and the countdown stops.
    void theSingleSignOnWaitCountsDownAndCancelAborts() {
        // Leaves time for the first tick and the three measured ones, with their tolerance, before
        // the sign-in would run out by itself.
        constexpr int SignInTimeoutMs = 15000;
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = ClientId, .accessToken = "never-handed-out"});
        } catch (const std::exception &exception) {
            QFAIL(exception.what());
        }
        mBrowser.follow = false;
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setInt("app", "oidc_timeout_ms", SignInTimeoutMs);
            return true;
        });
        auto sipp = bearerRegistrar(provider->url("/realms/q?client_id=quilbex7-tests"), "never-handed-out");
        QVERIFY(sipp);

        auto app = App::getInstance();
        // Also shows that the sign-ins of earlier tests left no countdown behind in App.
        QVERIFY(!app->isOidcCountdownActive());
        LoginPage page;
        page.login("alice", "", "", Domain, LoginPage::TransportType::Udp, registrarOf(*sipp));
        QTRY_COMPARE_WITH_TIMEOUT(mBrowser.opened.values().size(), 1, EventTimeoutMs);
        // App learns of the countdown through signals, possibly later than the browser opens, so
        // the flag is polled.
        QTRY_VERIFY_WITH_TIMEOUT(app->isOidcCountdownActive(), EventTimeoutMs);

        // The sign-in timer restarts when the browser opens: count from the first tick after that.
        QSignalSpy changed(app, &App::remainingTimeBeforeOidcTimeoutChanged);
        // Lines the clock up with a tick; started at any other moment, the first interval would be
        // shorter than a full second.
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 3000);
        QElapsedTimer clock;
        clock.start();
        int previous = app->property("remainingTimeBeforeOidcTimeout").toInt();
        QVERIFY2(previous > 0 && previous <= SignInTimeoutMs, qPrintable(QString::number(previous)));
        for (int tick = 0; tick < 3; ++tick) {
            // Remembered before the wait, so that only a tick after this point ends it.
            const auto before = changed.count();
            QTRY_VERIFY_WITH_TIMEOUT(changed.count() > before, 3000);
            const qint64 interval = clock.restart();
            const int remaining = app->property("remainingTimeBeforeOidcTimeout").toInt();
            // The value is in milliseconds and falls: from 14000 to 13000 gives a step of 1000.
            const int step = previous - remaining;
            // The nominal second gets wide bounds, because the wait polls and a busy machine may
            // deliver a tick late. They still catch a countdown that runs twice as fast or stands
            // still.
            QVERIFY2(interval >= 800 && interval <= 2500, qPrintable(QString::number(interval)));
            QVERIFY2(step >= 800 && step <= 2500, qPrintable(QStringLiteral("%1 -> %2").arg(previous).arg(remaining)));
            previous = remaining;
        }

        // The timer may have been stopped before, for instance when it was restarted, so a further
        // stop is counted from here.
        const int stops = mTimerStops;
        // Sent through App, unlike the cancel row of aSignInWithoutTokenEndsAndAborts(), so the
        // way from App to the model is covered too.
        emit app->lForceOidcTimeout();
        QTRY_COMPARE_WITH_TIMEOUT(page.getRegistrationState(), parlovox::RegistrationState::Failed, EventTimeoutMs);
        QVERIFY2(mRegistrations.values().contains(QStringLiteral("4 Authentication aborted")),
                 qPrintable(mRegistrations.values().join('\n')));
        QCOMPARE(mFailures.values(), QStringList{QStringLiteral("Timeout: Not authenticated")});
        QVERIFY(mTimerStops > stops);
        // App follows the model with a delay, so its flag is awaited, while runningCountdowns()
        // asks the model directly.
        QTRY_VERIFY_WITH_TIMEOUT(!app->isOidcCountdownActive(), EventTimeoutMs);
        QCOMPARE(runningCountdowns(), 0);
        // The page keeps showing the last value; nothing resets it.
        const int shown = app->property("remainingTimeBeforeOidcTimeout").toInt();
        // One more tick may have come between the last measurement and the cancel, so the value
        // may be lower than previous but not higher, and not zero.
        QVERIFY2(shown > 0 && shown <= previous, qPrintable(QString::number(shown)));
        QCOMPARE(mBearerAccounts.load(), 0);
    }

    // reset() needs the running core and so comes before clean(). The URL handler is taken away
    // while mBrowser still exists, and the message handler goes last, so messages written during
    // clean() are still kept.
    void cleanupTestCase() {
        reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        App::getInstance()->clean();
        qInstallMessageHandler(gPreviousHandler);
    }
};

int main(int argc, char *argv[]) {
    // No preparation before the core starts, unlike the registrar tests: the peers here use plain
    // http and UDP on the loopback, so no certificate authority is needed.
    return inprocess::run<LoginOidcTest>(argc, argv);
}

#include "tst_loginoidc.moc"
