#include "HttpJson.hpp"
#include "InProcessApp.hpp"
#include "ProgramWindow.hpp"
#include "RecordingBrowser.hpp"
#include "WindowSuiteMain.hpp"
#include "models/login/AccountManager.hpp"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>

#include <parlovox/config.hh>

#include <testpeers/account_service.hh>
#include <testpeers/xvfb.hh>

// A new user creates an account in the real main window, on a virtual display with a window manager, driven by X
// clicks and keys against the account service of the peers: the form, the captcha step in the browser, the code
// page with a wrong code, a resent code and the right one, and back to the sign-in page.
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;
constexpr auto ServiceDomain = "quilbex7.test";
} // namespace

class NewAccountTest : public ProgramWindow {
    Q_OBJECT

    std::unique_ptr<testpeers::AccountService> mService;
    RecordingBrowser mBrowser;

    QString service(const char *path) const { return QString::fromStdString(mService->url(path)); }

    // The last code the service sent to the account by e-mail.
    QString lastCode(const QString &account) const {
        QString code;
        for (const auto &entry : getJson(service("/control/outbox")).array()) {
            const auto message = entry.toObject();
            if (message["account"].toString() == account && message["kind"].toString() == QLatin1String("email"))
                code = message["code"].toString();
        }
        return code;
    }

    // The toasts the window lists, by title.
    QStringList toastTitles() const {
        auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        QStringList titles;
        if (list)
            for (const auto &value : list->property("popupList").toList())
                if (auto toast = value.value<QObject *>())
                    titles << toast->property("title").toString();
        return titles;
    }

    QStringList toastDescriptions() const {
        auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        QStringList texts;
        if (list)
            for (const auto &value : list->property("popupList").toList())
                if (auto toast = value.value<QObject *>())
                    texts << toast->property("description").toString();
        return texts;
    }

    QQuickItem *pageOnTop() const {
        auto view = window()->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView"));
        return view ? view->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    void typeDigits(const QString &digits) { programwindow::xdotool({"type", "--delay", "30", digits}); }

public:
    NewAccountTest() : ProgramWindow(QStringLiteral("newaccount")) {}

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        try {
            testpeers::AccountService::Options options;
            options.domain = ServiceDomain;
            mService = std::make_unique<testpeers::AccountService>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const auto api = mService->apiUrl();
        inSdkThread([api]() {
            auto config = engine()->getConfig();
            config->setString("account_creator", "url", api);
            config->setInt(AccountManager::PollSection, AccountManager::PollIntervalKey, 50);
            config->setInt(AccountManager::PollSection, AccountManager::PollLimitKey, EventTimeoutMs);
        });
        mBrowser.follow = true;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &mBrowser, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    void aNewUserCreatesAnAccountAndChecksItsCode() {
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("welcomeTitle")), StartTimeoutMs);
        click("skipButton");
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("loginPage"), EventTimeoutMs);
        click("registerButton");
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("createButton")), EventTimeoutMs);
        click("tab1");
        typeInto("usernameInput", QStringLiteral("frank"));
        typeInto("emailInput", QStringLiteral("frank@example.org"));
        typeInto("pwdInput", QStringLiteral("secret-frank"));
        typeInto("confirmPwdInput", QStringLiteral("secret-frank"));
        click("termsCheckBox");
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("termsCheckBox"))->property("checked").toBool(), EventTimeoutMs);
        screenshot("register-form");
        click("createButton");

        // The captcha goes to the browser while the window waits; the service then sends the code and the window
        // shows the code page over the form.
        QTRY_COMPARE_WITH_TIMEOUT(mBrowser.opened.values().size(), 1, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("digitInput0")), EventTimeoutMs);
        auto checking = pageOnTop();
        QVERIFY(checking);
        QCOMPARE(checking->property("registerWithEmail").toBool(), true);
        QCOMPARE(checking->property("address").toString(), QStringLiteral("frank@example.org"));
        QTRY_VERIFY_WITH_TIMEOUT(!lastCode(QStringLiteral("frank")).isEmpty(), EventTimeoutMs);
        const QString code = lastCode(QStringLiteral("frank"));
        QCOMPARE(code.size(), 4);
        screenshot("code-page");

        // A wrong code: sent once when the fourth digit is in, and the service's refusal is told on the page.
        QSignalSpy sent(checking, SIGNAL(sendCode(QString)));
        const QString wrong = code.left(3) + QString::number((code.right(1).toInt() + 1) % 10);
        click("digitInput0");
        typeDigits(wrong);
        QTRY_COMPARE_WITH_TIMEOUT(sent.count(), 1, EventTimeoutMs);
        QCOMPARE(sent.first().first().toString(), wrong);
        QTRY_COMPARE_WITH_TIMEOUT(checking->property("errorMessage").toString(), QStringLiteral("The code is wrong."),
                                  EventTimeoutMs);
        screenshot("code-wrong");

        // "Resend code" asks the service again, which sends a new code.
        const int requested =
            authenticatedRequests(service("/control/requests"), QStringLiteral("/api/accounts/me/email/request"));
        click("resendButton");
        QTRY_COMPARE_WITH_TIMEOUT(
            authenticatedRequests(service("/control/requests"), QStringLiteral("/api/accounts/me/email/request")),
            requested + 1, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(lastCode(QStringLiteral("frank")) != code, EventTimeoutMs);
        const QString newCode = lastCode(QStringLiteral("frank"));

        // The boxes emptied from the last one, the new code typed: the account is linked and the window goes on
        // to sign in, with the account-created toast.
        click("digitInput3");
        programwindow::xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("digitInput0"))->hasActiveFocus(), EventTimeoutMs);
        typeDigits(newCode);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("loginPage"), EventTimeoutMs);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.last().first().toString(), newCode);
        QTRY_VERIFY_WITH_TIMEOUT(toastTitles().contains(QStringLiteral("Account created")), EventTimeoutMs);
        screenshot("account-created");
    }

    // The service's refusal is told in a toast as the service wrote it, mark-up and all.
    void aRefusalOfTheServiceShowsAsItReads() {
        const QString refusal = QStringLiteral("<b>Closed</b> for <i>maintenance</i> & more");
        std::unique_ptr<testpeers::AccountService> refusing;
        try {
            testpeers::AccountService::Options options;
            options.domain = ServiceDomain;
            options.seed = QJsonDocument(QJsonObject{{"refuse_creation", refusal}}).toJson().toStdString();
            refusing = std::make_unique<testpeers::AccountService>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const auto api = refusing->apiUrl();
        inSdkThread([api]() { engine()->getConfig()->setString("account_creator", "url", api); });
        const auto restore = qScopeGuard([this]() {
            const auto api = mService->apiUrl();
            inSdkThread([api]() { engine()->getConfig()->setString("account_creator", "url", api); });
        });
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("loginPage"), EventTimeoutMs);
        click("registerButton");
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("createButton")), EventTimeoutMs);
        click("tab1");
        typeInto("usernameInput", QStringLiteral("grace"));
        typeInto("emailInput", QStringLiteral("grace@example.org"));
        typeInto("pwdInput", QStringLiteral("secret-grace"));
        typeInto("confirmPwdInput", QStringLiteral("secret-grace"));
        if (!find(QStringLiteral("termsCheckBox"))->property("checked").toBool())
            click("termsCheckBox");
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("termsCheckBox"))->property("checked").toBool(), EventTimeoutMs);
        click("createButton");
        QTRY_VERIFY2_WITH_TIMEOUT(
            toastDescriptions().contains(
                refusal.toHtmlEscaped().replace("&lt;", "\u2063&lt;").replace("&gt;", "\u2063&gt;")),
            qPrintable(toastDescriptions().join(" | ")), EventTimeoutMs);
        screenshot("refused");
        QVERIFY(QMetaObject::invokeMethod(window(), "goToLogin"));
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("loginPage"), EventTimeoutMs);
    }

    // On a sign-in page, with no account yet: a placed call's notice changes nothing, while a request for a
    // conversation makes the main layout and opens its conversations tab.
    void theSignInPageLeavesOnlyForAPartOfTheMainLayout() {
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("loginPage"), EventTimeoutMs);
        QVERIFY(QMetaObject::invokeMethod(window(), "callCreated"));
        settle();
        QCOMPARE(currentPage(), QStringLiteral("loginPage"));
        QVERIFY(QMetaObject::invokeMethod(window(), "displayChatPage",
                                          Q_ARG(QVariant, QStringLiteral("sip:ida@quilbex7.test"))));
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("mainPage"), EventTimeoutMs);
        auto tabbar = find(QStringLiteral("tabbar"));
        QVERIFY(tabbar);
        QCOMPARE(tabbar->property("currentIndex").toInt(), 2);
        auto area = find(QStringLiteral("mainStackLayout"));
        QVERIFY(area);
        QCOMPARE(area->property("currentIndex").toInt(), 2);
        screenshot("conversations-without-account");
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>(windowsuite::displayOptions());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<NewAccountTest>(argc, argv, options);
}

#include "tst_newaccount.moc"
