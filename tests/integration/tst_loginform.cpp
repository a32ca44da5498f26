#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "ProgramWindow.hpp"
#include "WindowSuiteMain.hpp"
#include "cores/login/LoginPage.hpp"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/xvfb.hh>

// The sign-in form of the service's own accounts, in the real main window on a virtual display, driven by X clicks
// and keys: the user name and password are all it asks, the rest comes from the service's preset (its domain, TLS
// on the default port). A kamailio serving that domain over TLS stands in for the service; the engine reaches it
// through its hosts file, which places the domain's TLS service on the registrar's port, and trusts the test's CA.
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;
constexpr auto ServiceDomain = "service.quilbex7.test";
constexpr auto AlicePassword = "alice-Service-4k9";

testpeers::Kamailio *gRegistrar = nullptr;

// Counts the Return presses the window receives, so a test knows its key has arrived before going on.
class ReturnCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++count;
        return false;
    }
};

// The registrar does nothing while this lives (its processes are stopped): a sign-in stays under way.
class FrozenRegistrar {
public:
    explicit FrozenRegistrar(pid_t group) : mGroup(group) { ::kill(-mGroup, SIGSTOP); }
    ~FrozenRegistrar() { ::kill(-mGroup, SIGCONT); }
    FrozenRegistrar(const FrozenRegistrar &) = delete;
    FrozenRegistrar &operator=(const FrozenRegistrar &) = delete;

private:
    pid_t mGroup;
};
} // namespace

class LoginFormTest : public ProgramWindow {
    Q_OBJECT

    ReturnCounter mReturns;
    qsizetype mLogMark = 0;

public:
    LoginFormTest() : ProgramWindow(QStringLiteral("loginform")) {}

private:
    // REGISTER requests the registrar received since the last mark, with and without credentials.
    QPair<int, int> registersSinceMark() const {
        const QString log = QString::fromStdString(gRegistrar->log()).mid(mLogMark);
        return {int(log.count(QStringLiteral("REGISTER from alice with credentials"))),
                int(log.count(QStringLiteral("REGISTER from alice without credentials")))};
    }

    void markLog() { mLogMark = qsizetype(gRegistrar->log().size()); }

    static int accountCount() {
        return inSdkThread([]() { return int(engine()->getAccountList().size()); });
    }

    // The form's shared message line, when it shows text: the rows have error lines of the same name.
    QQuickItem *shownText(const QString &text) const {
        for (auto item : window()->findChildren<QQuickItem *>(QStringLiteral("errorText")))
            if (item->isVisible() && item->property("text").toString() == text)
                return item;
        return nullptr;
    }

    LoginPage *loginPage() const {
        return qmlEngine(window())->singletonInstance<LoginPage *>(qmlTypeId("Parlovox", 1, 0, "LoginPageCpp"));
    }

    QQuickItem *connectionButton() const { return find(QStringLiteral("connectionButton")); }

    bool busy() const {
        auto face = find(QStringLiteral("connectionButtonContent"));
        return connectionButton() && !connectionButton()->isEnabled() && face &&
               face->property("currentIndex").toInt() == 1;
    }

    // Return pressed in the focused field, once the window has it.
    void pressReturn() {
        const int before = mReturns.count;
        programwindow::xdotool({"key", "Return"});
        QTRY_COMPARE_WITH_TIMEOUT(mReturns.count, before + 1, EventTimeoutMs);
    }

    // Over what the field held, as a user selecting all first.
    void replaceText(const QString &name, const QString &text) {
        click(name);
        QTRY_VERIFY_WITH_TIMEOUT(find(name)->hasActiveFocus(), EventTimeoutMs);
        programwindow::xdotool({"key", "ctrl+a", "BackSpace"});
        QTRY_COMPARE_WITH_TIMEOUT(find(name)->property("text").toString(), QString(), EventTimeoutMs);
        typeInto(name, text);
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        window()->installEventFilter(&mReturns);
        // The welcome slides, then the sign-in page.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("welcomeTitle")), StartTimeoutMs);
        click("startButton");
        click("startButton");
        QTRY_COMPARE_WITH_TIMEOUT(find("startButton")->property("text").toString(), QStringLiteral("Start"),
                                  EventTimeoutMs);
        click("startButton");
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("loginPage"), EventTimeoutMs);
        screenshot("login");
    }

    // Empty fields are named each under its own field, and the registrar hears nothing.
    void emptyFieldsSendNothing() {
        markLog();
        click("connectionButton");
        QTRY_COMPARE_WITH_TIMEOUT(find("username")->property("errorMessage").toString(),
                                  QStringLiteral("Please enter a username"), EventTimeoutMs);
        QCOMPARE(find("password")->property("errorMessage").toString(), QStringLiteral("Please enter a password"));
        QVERIFY(find("usernameEdit")->property("isError").toBool());
        QVERIFY(find("passwordEdit")->property("isError").toBool());
        QVERIFY(connectionButton()->isEnabled());
        screenshot("empty-fields");
        QCOMPARE(accountCount(), 0);
        QCOMPARE(registersSinceMark(), qMakePair(0, 0));
    }

    // A wrong password: the button is busy, then the service's text shows under the password, both fields look
    // wrong, and the registrar got one REGISTER with the credentials (after the one it challenged), never more.
    void wrongPasswordIsToldUnderTheField() {
        typeInto("usernameEdit", QStringLiteral("alice"));
        // Enter in the user name only moves on to the password.
        markLog();
        pressReturn();
        QTRY_VERIFY_WITH_TIMEOUT(find("passwordEdit")->hasActiveFocus(), EventTimeoutMs);
        typeInto("passwordEdit", QStringLiteral("not-alice-password"));
        QCOMPARE(registersSinceMark(), qMakePair(0, 0));
        {
            FrozenRegistrar frozen(gRegistrar->pid());
            pressReturn();
            QTRY_VERIFY_WITH_TIMEOUT(busy(), EventTimeoutMs);
            screenshot("busy");
        }
        QQuickItem *errorText = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((errorText = shownText(QStringLiteral("Username and password do not match"))),
                                 EventTimeoutMs);
        QCOMPARE(find("username")->property("errorMessage").toString(), QString());
        QCOMPARE(find("password")->property("errorMessage").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!busy() && connectionButton()->isEnabled(), EventTimeoutMs);
        const QQuickItem *password = find("passwordEdit");
        QVERIFY(errorText->mapToScene(QPointF(0, 0)).y() >= password->mapToScene(QPointF(0, password->height())).y());
        QVERIFY(find("usernameEdit")->property("isError").toBool());
        QVERIFY(find("passwordEdit")->property("isError").toBool());
        QCOMPARE(currentPage(), QStringLiteral("loginPage"));
        screenshot("wrong-password");
        // The failed account goes; whatever it would still send has gone out by then.
        QTRY_COMPARE_WITH_TIMEOUT(accountCount(), 0, EventTimeoutMs);
        QCOMPARE(registersSinceMark(), qMakePair(1, 1));
    }

    // The right password: busy until the registrar answers, and a second Enter meanwhile starts nothing; then the
    // main layout with the account registered on the service's domain over TLS, one REGISTER with credentials.
    void goodCredentialsRegisterOnceOverTls() {
        replaceText("passwordEdit", QString::fromLatin1(AlicePassword));
        markLog();
        QSignalSpy errors(loginPage(), &LoginPage::errorMessageChanged);
        {
            FrozenRegistrar frozen(gRegistrar->pid());
            pressReturn();
            QTRY_VERIFY_WITH_TIMEOUT(busy(), EventTimeoutMs);
            pressReturn();
            // Whatever the second press could have posted to the SDK thread has been handled there and answered.
            QCOMPARE(accountCount(), 1);
            QCoreApplication::sendPostedEvents();
            QVERIFY(busy());
        }
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("mainPage"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(accountState(), parlovox::RegistrationState::Ok, EventTimeoutMs);
        QCOMPARE(accountCount(), 1);
        // Only the clearing of the last attempt's message at the start of this one.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), QString());
        const auto account = inSdkThread([]() {
            auto params = engine()->getAccountList().front()->getParams();
            return QStringList{QString::fromStdString(params->getIdentityAddress()->asStringUriOnly()),
                               QString::fromStdString(params->getServerAddress()->asStringUriOnly())};
        });
        QCOMPARE(account.value(0), QStringLiteral("sip:alice@%1").arg(QLatin1String(ServiceDomain)));
        QVERIFY2(account.value(1).contains(QLatin1String(ServiceDomain)) &&
                     account.value(1).contains(QStringLiteral("transport=tls")),
                 qPrintable(account.value(1)));
        QTRY_VERIFY_WITH_TIMEOUT(gRegistrar->log().find("register alice expires") != std::string::npos, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find("tabbar"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(textShown(QStringLiteral("Contacts")), EventTimeoutMs);
        screenshot("main-layout");
        QCOMPARE(registersSinceMark(), qMakePair(1, 1));
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    std::unique_ptr<testpeers::Kamailio> registrar;
    try {
        display = std::make_unique<testpeers::Xvfb>(windowsuite::displayOptions());
        testpeers::Kamailio::Options service;
        service.users = {{"alice", AlicePassword}};
        service.transports = {testpeers::Transport::Tls};
        service.domain = ServiceDomain;
        service.tlsNames = {ServiceDomain};
        service.presence = true;
        registrar = std::make_unique<testpeers::Kamailio>(service);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Peers did not start: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    gRegistrar = registrar.get();
    inprocess::Options options;
    options.platform = "xcb";
    // The service's names lead to the test's registrar; its other servers (STUN) to loopback, never outside.
    options.beforeCore = [&registrar](const QTemporaryDir &home) {
        QFile hosts(home.filePath(QStringLiteral("hosts")));
        QFile config(Paths::getConfigFilePath(QString(), true));
        if (!hosts.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly))
            return false;
        hosts.write(QStringLiteral("127.0.0.1 %1 _sips._tcp.%1:%2 stun.quilbex7.test\n")
                        .arg(QLatin1String(ServiceDomain))
                        .arg(registrar->port(testpeers::Transport::Tls))
                        .toUtf8());
        config.write(QStringLiteral("[sip]\nhosts_file=%1\nroot_ca=%2\n")
                         .arg(hosts.fileName(), QString::fromStdString(registrar->ca()->caCertificate().string()))
                         .toUtf8());
        return true;
    };
    return inprocess::run<LoginFormTest>(argc, argv, options);
}

#include "tst_loginform.moc"
