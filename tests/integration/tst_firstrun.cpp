#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "models/core/CoreModel.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/core.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/xvfb.hh>

// A new user's first run, on a virtual display with a window manager, driven by real X clicks and keys: the
// welcome page, the way through the SIP sign-in to the main layout with the account registered on kamailio; then,
// in a second run on the same profile, the program going straight to the main layout.
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-FirstRun-7t2";

// Input as the X server delivers it, not synthesised inside Qt.
void xdotool(const QStringList &arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(tool.waitForFinished(10000) && tool.exitCode() == 0, qPrintable(tool.readAllStandardError()));
}
} // namespace

// The window and its items as a user finds them on the screen.
class ProgramWindow : public QObject {
    Q_OBJECT

protected:
    int mShots = 0;

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    QQuickItem *find(const QString &name) const {
        QObject *root = window();
        if (!root)
            return nullptr;
        // The visible one: a page below the top of a stack keeps its items.
        for (auto item : root->findChildren<QQuickItem *>(name))
            if (item->isVisible())
                return item;
        return nullptr;
    }

    QString currentPage() const {
        auto view = window() ? window()->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView")) : nullptr;
        auto item = view ? view->property("currentItem").value<QQuickItem *>() : nullptr;
        return item ? item->objectName() : QString();
    }

    // The page stack has ended its transition and the layouts have placed everything.
    void settle() {
        auto view = window()->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(!view->property("busy").toBool(), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
    }

    void click(const QString &name) {
        settle();
        QQuickItem *target = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((target = find(name)) && target->width() > 0 && target->isEnabled(), qPrintable(name),
                                  EventTimeoutMs);
        const QPoint centre = target->mapToGlobal(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    }

    void typeInto(const QString &name, const QString &text) {
        // A field may still slide in with its page: click again until it takes the focus.
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&]() {
                click(name);
                return find(name)->hasActiveFocus();
            }(),
            qPrintable(name), EventTimeoutMs);
        xdotool({"type", "--delay", "15", text});
        QTRY_COMPARE_WITH_TIMEOUT(find(name)->property("text").toString(), text, EventTimeoutMs);
    }

    // A screenshot of the window as the X server has it, to look at.
    void screenshot(const QString &step) {
        settle();
        const QString path = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR))
                                 .filePath(QStringLiteral("firstrun-%1-%2.png").arg(++mShots).arg(step));
        QProcess import;
        import.start(QStringLiteral("import"), {"-window", QString::number(window()->winId()), path});
        QVERIFY(import.waitForFinished(20000) && import.exitCode() == 0);
    }

    // A text shown on screen, such as a tab's label, which shows once its icon has loaded.
    bool textShown(const QString &text) const { return textShownIn(window()->contentItem(), text); }

    // Through the item tree: the delegates of repeaters and lists have no object parent.
    static bool textShownIn(QQuickItem *item, const QString &text) {
        if (!item || !item->isVisible())
            return false;
        if (item->property("text").toString() == text)
            return true;
        for (auto child : item->childItems())
            if (textShownIn(child, text))
                return true;
        return false;
    }

    static parlovox::RegistrationState accountState() {
        return inSdkThread([]() {
            auto accounts = engine()->getAccountList();
            return accounts.empty() ? parlovox::RegistrationState::None : accounts.front()->getState();
        });
    }
};

class FirstRunTest : public ProgramWindow {
    Q_OBJECT

    std::unique_ptr<testpeers::Kamailio> mKamailio;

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
        click("useSIPButton");
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("sipLoginPage"), EventTimeoutMs);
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
    }
};

class RestartTest : public ProgramWindow {
    Q_OBJECT

private slots:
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
        testpeers::Xvfb::Options options;
        options.width = 1600;
        options.height = 1050;
        options.windowManager = true;
        display = std::make_unique<testpeers::Xvfb>(options);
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
