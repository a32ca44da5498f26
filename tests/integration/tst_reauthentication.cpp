/*
 * Drives the password dialog of the main window against a kamailio registrar, with mouse clicks
 * and key presses on a virtual display. Before the application starts, main brings up the display
 * and the registrar, and a configuration with two accounts, alice without a password and bob with
 * one the registrar refuses, is written for the core to read. Each test causes a challenge, finds
 * the dialog in the window's object tree, answers or cancels it and checks the registration state
 * in the SDK thread. The tests share one application and run in order, and each closes the dialog
 * it caused.
 */
#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "WindowSuiteMain.hpp"
#include "models/core/CoreModel.hpp"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/xvfb.hh>

// The password dialog of the real main window, as a user meets it: the registrar refuses an account that has no
// password, the dialog asks for it, and the password typed there registers the account on kamailio.
namespace {
// Covers the start of the whole application; the single steps afterwards have EventTimeoutMs.
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-Again-8qT";
constexpr auto BobPassword = "bob-Fresh-3wZ";

// Made in main before the application starts, because writeAccount needs its domain and address,
// and kept until the run is over.
std::unique_ptr<testpeers::Kamailio> gKamailio;
// The program's own SIP port, chosen in main and written into the configuration.
int gSipPort = 0;

// An account on kamailio whose password the program does not know; it registers once the test asks.
bool writeAccount(const QTemporaryDir &) {
    // Runs before the core is created, so the core finds the file when it starts. The result is
    // false when the folder or the file cannot be made.
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("quilbex7");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + "/parlovoxrc");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString domain = QString::fromStdString(gKamailio->domain());
    // The numbers name the arguments, not their place in the text: %1 is the domain, %2 the
    // registrar's address and %3 the local port. One arg call fills all three, so a value that
    // contains a percent sign is not replaced again. Both accounts have reg_sendregister=0 and
    // stay silent until a test enables them. Only bob has an auth_info section, and its password
    // differs from BobPassword.
    file.write(
        QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=%3\nsip_tls_port=-1\n"
                       "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\nringer_dev_id=Null: null\n"
                       "[proxy_0]\nreg_identity=sip:alice@%1\nreg_proxy=sip:%2\nreg_sendregister=0\n"
                       "[proxy_1]\nreg_identity=sip:bob@%1\nreg_proxy=sip:%2\nreg_sendregister=0\n"
                       "[auth_info_0]\nusername=bob\npasswd=bob-Old-1xY\ndomain=%1\n")
            .arg(domain, QString::fromStdString(gKamailio->address(testpeers::Transport::Udp)),
                 QString::number(gSipPort))
            .toUtf8());
    return true;
}

// Alice's account is read as the default one. Without a default account the state is None, which
// can never pass for Ok.
parlovox::RegistrationState aliceState() {
    return inSdkThread([]() {
        const auto account = engine()->getDefaultAccount();
        return account ? account->getState() : parlovox::RegistrationState::None;
    });
}

// Searches by user name and gives null when no account matches.
std::shared_ptr<parlovox::Account> bob() {
    return inSdkThread([]() {
        for (const auto &account : engine()->getAccountList())
            if (account->getParams()->getIdentityAddress()->getUsername() == "bob")
                return account;
        // The null is typed because a lambda without a stated return type needs the same type from
        // each return.
        return std::shared_ptr<parlovox::Account>();
    });
}

// Needs bob's account to exist; the test checks that before it first asks for the state.
parlovox::RegistrationState bobState() {
    const auto account = bob();
    return inSdkThread([account]() { return account->getState(); });
}
} // namespace

class ReauthenticationTest : public QObject {
    Q_OBJECT

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    // The open password dialog of the main window, or null.
    QObject *dialog() const {
        // There may be no window yet, and callers poll this function, so null simply means not
        // open.
        if (!window())
            return nullptr;
        // The engine appends a suffix of its own to the class name of a QML type, so only the
        // beginning is compared. A dialog that exists but is not opened does not count.
        for (auto object : window()->findChildren<QObject *>())
            if (QByteArray(object->metaObject()->className()).startsWith("AuthenticationDialog") &&
                object->property("opened").toBool())
                return object;
        return nullptr;
    }

    // Looks only inside the open dialog and gives null once it has closed. Tests ask again for
    // each part, so none is taken from an earlier dialog.
    QQuickItem *part(const char *name) const {
        return dialog() ? dialog()->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
    }

    // The object name of the page on top of the stack. It is empty while the window, the stack or
    // the page is missing, so waiting for mainPage simply goes on.
    QString shownPage() const {
        auto stack = window() ? window()->findChild<QQuickItem *>("mainWindowStackView") : nullptr;
        auto top = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return top ? top->objectName() : QString();
    }

    // Accepts the null that part() gives and fails the test then. An item can exist before it has
    // a size, so the click waits until it is visible and wider than zero, then hits its centre.
    void click(QQuickItem *target) {
        QVERIFY(target);
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible() && target->width() > 0, EventTimeoutMs);
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // The name asked gives reauthentication-asked.png in the output folder.
    void screenshot(const QString &name) {
        QVERIFY(
            window()->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/reauthentication-%1.png").arg(name)));
    }

    // The answer's carrier the open dialog holds; the dialog disposes of it with itself.
    QPointer<QObject> callback() const {
        // Has to be fetched while the dialog is open. The guarded pointer then turns null when the
        // object is destroyed, which shows that the closed dialog left nothing behind.
        return dialog() ? dialog()->property("callback").value<QObject *>() : nullptr;
    }

private slots:
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs); }

    // A challenge for a user or a domain that is none of our accounts asks nothing; one for an account asks for its
    // password, once.
    void onlyAChallengeForOneOfOurAccountsAsks() {
        QTRY_VERIFY_WITH_TIMEOUT(shownPage() == QLatin1String("mainPage"), EventTimeoutMs);
        const std::string domain = gKamailio->domain();
        // Raises the core model's signal directly, so no registrar takes part and no account has
        // to be enabled. Each of the first two challenges has one wrong half: mallory with the
        // right domain, then alice with a wrong one.
        inSdkThread([domain]() {
            const auto ask = [](const std::string &user, const std::string &where) {
                emit CoreModel::getInstance()->authenticationRequested(
                    engine(), std::make_shared<parlovox::AuthInfo>(user, "", "", "", where, where),
                    parlovox::AuthMethod::HttpDigest);
            };
            ask("mallory", domain);
            ask("alice", "elsewhere.test");
            // Posted after the other two: once its dialog is up, theirs would have come first.
            ask("alice", domain);
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), EventTimeoutMs);
        // Identity and domain together show that the dialog belongs to the third challenge.
        QCOMPARE(dialog()->property("identity").toString(), QStringLiteral("alice"));
        QCOMPARE(dialog()->property("domain").toString(), QString::fromStdString(domain));
        const QPointer<QObject> carrier = callback();
        QVERIFY(carrier);
        // Cancelling leaves no dialog for the next test, which waits for one of its own.
        click(part("cancelButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(carrier.isNull(), EventTimeoutMs);
    }

    void aRefusedAccountAsksForItsPasswordAndRegistersWithIt() {
        // The window asks nothing while it shows a sign-in page: the account registers once the main page is up.
        QTRY_VERIFY_WITH_TIMEOUT(shownPage() == QLatin1String("mainPage"), EventTimeoutMs);
        // The account's parameters are changed on a copy and handed back. Enabling registration
        // there is what sends the first request, and the registrar refuses it because alice has no
        // password.
        inSdkThread([]() {
            const auto account = engine()->getDefaultAccount();
            auto params = account->getParams()->clone();
            params->enableRegister(true);
            return account->setParams(params);
        });
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), EventTimeoutMs);
        QVERIFY(aliceState() != parlovox::RegistrationState::Ok);
        // The message may appear after the dialog, so it is polled before its text is read.
        QTRY_VERIFY_WITH_TIMEOUT(part("message") && part("message")->isVisible(), EventTimeoutMs);
        QCOMPARE(part("message")->property("text").toString(),
                 QStringLiteral("Login failed for account alice. You can enter your password again or check your "
                                "account settings."));
        screenshot(QStringLiteral("asked"));

        // An empty password is refused in place.
        click(part("connectButton"));
        QCOMPARE(part("passwordItem")->property("errorMessage").toString(), QStringLiteral("Please enter a password"));
        QVERIFY(dialog());

        auto field = part("passwordEdit");
        QVERIFY(field);
        click(field);
        // Keys go to the item that has the focus, so typing before this point would lose
        // characters.
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), EventTimeoutMs);
        for (const char *key = AlicePassword; *key; ++key)
            QTest::keyClick(window(), *key);
        // Shows that every key arrived, so a failed registration further down cannot come from a
        // mistyped password.
        QCOMPARE(field->property("text").toString(), QString::fromLatin1(AlicePassword));
        screenshot(QStringLiteral("typed"));
        // Taken before the click, because the dialog that gives access to it closes afterwards.
        const QPointer<QObject> carrier = callback();
        QVERIFY(carrier);
        click(part("connectButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(carrier.isNull(), EventTimeoutMs);
        // The dialog closes before the registrar has answered, so the state is polled.
        QTRY_COMPARE_WITH_TIMEOUT(aliceState(), parlovox::RegistrationState::Ok, EventTimeoutMs);
        screenshot(QStringLiteral("registered"));
    }

    // A stored password the registrar refuses: the dialog asks for a new one. Cancel hands nothing over and the
    // registration fails; the next attempt asks again, and the password typed then registers the account.
    void aRefusedPasswordIsAskedAgainUntilTheUserGivesIt() {
        // Makes sure that the dialog found below is bob's and not one that is still closing.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog(), EventTimeoutMs);
        const auto account = bob();
        QVERIFY(account);
        inSdkThread([account]() {
            // Set ahead of enableRegister, so the registration started there already runs under
            // it.
            engine()->getConfig()->setInt("sip", "auth_request_timeout_ms", 2000);
            auto params = account->getParams()->clone();
            params->enableRegister(true);
            return account->setParams(params);
        });
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(part("message") && part("message")->isVisible(), EventTimeoutMs);
        QCOMPARE(part("message")->property("text").toString(),
                 QStringLiteral("Login failed for account bob. You can enter your password again or check your "
                                "account settings."));
        click(part("cancelButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog(), EventTimeoutMs);
        // Without an answer the registration has to end as Failed. Waiting for that also separates
        // the first attempt from the next one.
        QTRY_COMPARE_WITH_TIMEOUT(bobState(), parlovox::RegistrationState::Failed, EventTimeoutMs);

        // The next attempt asks again.
        inSdkThread([]() {
            // Starts another attempt without changing the account's parameters.
            engine()->refreshRegisters();
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), EventTimeoutMs);
        auto field = part("passwordEdit");
        QVERIFY(field);
        click(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), EventTimeoutMs);
        // Typed one character at a time into the new dialog, whose field was looked up again after
        // the first one closed.
        for (const char *key = BobPassword; *key; ++key)
            QTest::keyClick(window(), *key);
        click(part("connectButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog(), EventTimeoutMs);
        // Ok is reached only with the typed password, since the stored one was refused before.
        QTRY_COMPARE_WITH_TIMEOUT(bobState(), parlovox::RegistrationState::Ok, EventTimeoutMs);
        screenshot(QStringLiteral("registered-again"));
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        // The display and the registrar have to be up before the application. If either cannot
        // start, the program reports the reason and returns 1 without running a test.
        display = std::make_unique<testpeers::Xvfb>(windowsuite::displayOptions());
        testpeers::Kamailio::Options kamailio;
        // The registrar knows both users with the passwords that the tests type. It offers UDP
        // only, the transport whose address writeAccount puts into the configuration.
        kamailio.users = {{"alice", AlicePassword}, {"bob", BobPassword}};
        kamailio.transports = {testpeers::Transport::Udp};
        gKamailio = std::make_unique<testpeers::Kamailio>(kamailio);
        gSipPort = testpeers::freePort();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No peers: %s\n", error.what());
        return 1;
    }
    // The xcb platform reads the display from the environment when the application is created, so
    // this has to come before the run.
    display->exportEnvironment();
    // The tests compare texts of the dialog word for word in English.
    qputenv("LANGUAGE", "en");
    inprocess::Options options;
    options.platform = "xcb";
    // Handed over as a callback, since the configuration folder is only set up during the run.
    options.beforeCore = writeAccount;
    const int result = inprocess::run<ReauthenticationTest>(argc, argv, options);
    // Released only after the run, as the accounts need the registrar throughout, and while the
    // display still exists.
    gKamailio.reset();
    return result;
}

#include "tst_reauthentication.moc"
