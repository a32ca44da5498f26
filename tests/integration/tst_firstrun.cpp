#include "InProcessApp.hpp"
#include "ProgramWindow.hpp"
#include "WindowSuiteMain.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <memory>

#include <testpeers/kamailio.hh>
#include <testpeers/xvfb.hh>

// A new user's first run, on a virtual display with a window manager, driven by real X clicks and keys: the
// welcome page, the way through the SIP sign-in to the main layout with the account registered on kamailio; then,
// in a second run on the same profile, the program going straight to the main layout.
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-FirstRun-7t2";
} // namespace

class FirstRunTest : public ProgramWindow {
    Q_OBJECT

    std::unique_ptr<testpeers::Kamailio> mKamailio;

public:
    FirstRunTest() : ProgramWindow(QStringLiteral("firstrun")) {}

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}};
            options.transports = {testpeers::Transport::Udp};
            mKamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
    }

    void aNewUserSignsInWithASipAccount() {
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QString(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("welcomeTitle")), StartTimeoutMs);
        screenshot("welcome");
        // Through the slides with the main button, then on to sign in.
        click("startButton");
        click("startButton");
        QTRY_COMPARE_WITH_TIMEOUT(find("startButton")->property("text").toString(), QStringLiteral("Start"),
                                  EventTimeoutMs);
        screenshot("welcome-last-slide");
        click("startButton");
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("loginPage"), EventTimeoutMs);
        screenshot("login");
        // This build names no account service: its sign-in and account creation are not offered, the page says
        // why, and no link leads to the service's web pages.
        QVERIFY(!find("loginForm")->isEnabled());
        QVERIFY(!find("registerButton")->isEnabled());
        QVERIFY(find("noServiceHint")->isVisible());
        QCOMPARE(find("noServiceHint")->property("text").toString(),
                 QStringLiteral("No account service is configured: sign in with a SIP account or fetch a remote "
                                "configuration."));
        const auto hidden = [this](const char *name) {
            auto item = window()->findChild<QQuickItem *>(QString::fromLatin1(name));
            return item && !item->isVisible();
        };
        QVERIFY(hidden("forgottenButton"));
        click("useSIPButton");
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("sipLoginPage"), EventTimeoutMs);
        QVERIFY(!find("createAccountButton")->isEnabled());
        QVERIFY(!find("registerButton")->isEnabled());
        QVERIFY(hidden("openLinkButton"));
        click("continueButton");
        typeInto("usernameEdit", QStringLiteral("alice"));
        typeInto("passwordEdit", QString::fromLatin1(AlicePassword));
        typeInto("domainEdit", QString::fromStdString(mKamailio->domain()));
        typeInto("registrarUriEdit", QStringLiteral("sip:%1;transport=udp")
                                         .arg(QString::fromStdString(mKamailio->address(testpeers::Transport::Udp))));
        screenshot("sip-form");
        click("connectionButton");
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("mainPage"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(accountState(), parlovox::RegistrationState::Ok, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find("tabbar"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(textShown(QStringLiteral("Contacts")), EventTimeoutMs);
        screenshot("main-layout");

        // Opening the settings changes nothing: no toast tells of a save.
        click("settingsMenuButton");
        // The menu's entries are where they stay once it has opened.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("settingsMenuButton"))
                                     ->property("popup")
                                     .value<QObject *>()
                                     ->property("opened")
                                     .toBool(),
                                 EventTimeoutMs);
        click("settingsButton");
        if (!QTest::qWaitFor([this]() { return find(QStringLiteral("echoCancellerSwitch")) != nullptr; },
                             EventTimeoutMs)) {
            screenshot("settings-not-open");
            QFAIL("The settings did not open on the calls form");
        }
        // What the page asked of the settings on its way in has come back.
        inSdkThread([]() {});
        QCoreApplication::sendPostedEvents();
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        screenshot("settings");
        QVERIFY2(!toastTexts().contains(QStringLiteral("Changes have been saved")),
                 qPrintable(toastTexts().join(" | ")));
    }

private:
    QStringList toastTexts() const {
        QStringList texts;
        if (auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
            for (const auto &value : list->property("popupList").toList())
                if (auto popup = value.value<QObject *>())
                    texts << popup->property("description").toString();
        return texts;
    }
};

class RestartTest : public ProgramWindow {
    Q_OBJECT

public:
    RestartTest() : ProgramWindow(QStringLiteral("firstrun")) {}

private:
    // The page of the window's first frame, read while the scene is synchronised for it (the GUI thread waits).
    QString mFirstFramePage;
    std::atomic_bool mFirstFrame = false;

private slots:
    void initTestCase() {
        // The window is made once the event loop runs, which it has not yet.
        QVERIFY(!window());
        connect(App::getInstance(), &App::mainWindowChanged, this, [this]() {
            if (!window())
                return;
            connect(
                window(), &QQuickWindow::beforeSynchronizing, this,
                [this]() {
                    mFirstFramePage = currentPage();
                    mFirstFrame = true;
                },
                static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
        });
    }

    // The window shows its splash screen at once and builds the main layout behind it once that frame is out.
    void theFirstFrameShowsTheSplashScreen() {
        QTRY_VERIFY_WITH_TIMEOUT(mFirstFrame, StartTimeoutMs);
        QCOMPARE(mFirstFramePage, QString());
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("mainPage"), StartTimeoutMs);
    }

    void aRestartGoesStraightToTheMainLayout() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("mainPage"), StartTimeoutMs);
        QVERIFY(!find(QStringLiteral("welcomeTitle")));
        QTRY_VERIFY_WITH_TIMEOUT(find("tabbar"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(textShown(QStringLiteral("Contacts")), EventTimeoutMs);
        screenshot("restart-main-layout");
    }
};

int main(int argc, char *argv[]) {
    // "restart" runs again on the profile the first run left.
    const bool restart = argc > 1 && QByteArray(argv[argc - 1]) == "restart";
    if (restart)
        --argc;
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>(windowsuite::displayOptions());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    const QString profile = QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/firstrun-profile");
    if (!restart)
        QDir(profile).removeRecursively();
    inprocess::Options options;
    options.platform = "xcb";
    options.profile = profile;
    return restart ? inprocess::run<RestartTest>(argc, argv, options)
                   : inprocess::run<FirstRunTest>(argc, argv, options);
}

#include "tst_firstrun.moc"
