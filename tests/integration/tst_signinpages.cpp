#include "InProcessApp.hpp"
#include "RecordingBrowser.hpp"
#include "HttpJson.hpp"
#include "SdkThread.hpp"
#include "cores/login/LoginPage.hpp"
#include "cores/register/RegisterPage.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/AccountManager.hpp"
#include "tools/providers/ImageProvider.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/account_service.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/xvfb.hh>

// The pages a user meets before the main layout, each in a window of the main window's size, driven with the
// mouse and the keyboard against the real engine, kamailio and the account service of the peers.
namespace {
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-Secret-1";
constexpr auto ServiceDomain = "quilbex7.test";

std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

QString pageUrl(const char *path) {
    return QStringLiteral("qrc:/qt/qml/Parlovox/view/Page/") + QLatin1String(path);
}

void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
    if (!item)
        return;
    if (item->objectName() == name)
        found << item;
    for (auto child : item->childItems())
        collect(child, name, found);
}
} // namespace

class SignInPagesTest : public QObject {
    Q_OBJECT

    QQmlEngine mQml;
    RecordingBrowser mBrowser;
    std::unique_ptr<testpeers::Kamailio> mKamailio;
    std::unique_ptr<QQuickWindow> mWindow;

    // Shows the page file in a new window of the main window's size.
    QQuickItem *show(const char *path) {
        mWindow.reset();
        QQmlComponent component(&mQml, QUrl::fromLocalFile(QStringLiteral(SIGNIN_QML_DIR "/PageWindow.qml")));
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!mWindow) {
            qWarning() << component.errorString();
            return nullptr;
        }
        mWindow->setProperty("pageSource", pageUrl(path));
        if (!QTest::qWaitForWindowExposed(mWindow.get()))
            return nullptr;
        auto page = mWindow->property("page").value<QQuickItem *>();
        if (!page)
            qWarning() << "the page did not load:" << path;
        return page;
    }

    QQuickItem *find(const QString &name) const {
        QList<QQuickItem *> found;
        collect(mWindow->contentItem(), name, found);
        for (auto item : found)
            if (item->isVisible())
                return item;
        return found.value(0);
    }

    QQuickItem *item(const QString &name) const {
        auto found = find(name);
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }

    QPoint centre(QQuickItem *target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void click(const QString &name) {
        auto target = item(name);
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible() && target->width() > 0);
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, centre(target));
    }

    void typeInto(const QString &name, const QString &text) {
        click(name);
        QTRY_VERIFY(item(name)->hasActiveFocus());
        QTest::keyClicks(mWindow.get(), text);
        QCOMPARE(item(name)->property("text").toString(), text);
    }

    void screenshot(const QString &name) {
        const QString path = QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/signin-%1.png").arg(name);
        QVERIFY(mWindow->grabWindow().save(path));
    }

    static QString text(QQuickItem *target) { return target ? target->property("text").toString() : QString(); }

    static int accountCount() {
        return inSdkThread([]() { return int(engine()->getAccountList().size()); });
    }

    static void removeEveryAccount() {
        inSdkThread([]() {
            auto core = engine();
            for (const auto &account : core->getAccountList())
                core->removeAccount(account);
            for (const auto &info : core->getAuthInfoList())
                core->removeAuthInfo(info);
        });
        QTRY_COMPARE_WITH_TIMEOUT(accountCount(), 0, EventTimeoutMs);
    }

    LoginPage *loginPage() {
        return mQml.singletonInstance<LoginPage *>(qmlTypeId("Parlovox", 1, 0, "LoginPageCpp"));
    }

    RegisterPage *registerPage() {
        return mQml.singletonInstance<RegisterPage *>(qmlTypeId("Parlovox", 1, 0, "RegisterPageCpp"));
    }

    QString registrar() const {
        return QStringLiteral("sip:%1;transport=udp")
            .arg(QString::fromStdString(mKamailio->address(testpeers::Transport::Udp)));
    }

private slots:
    void initTestCase() {
        mQml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        mQml.addImageProvider(ImageProvider::ProviderId, new ImageProvider());
        auto context = mQml.rootContext();
        context->setContextProperty("applicationName", QStringLiteral("Quilbex7"));
        context->setContextProperty("applicationVendor", QStringLiteral("Quilbex7"));
        context->setContextProperty("applicationLicence", QStringLiteral("Proprietary"));
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &mBrowser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &mBrowser, "open");
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}};
            options.transports = {testpeers::Transport::Udp};
            mKamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getGlobalState(); }), parlovox::GlobalState::On,
                                  EventTimeoutMs);
    }

    void init() {
        mBrowser.opened.clear();
        mBrowser.follow = false;
        removeEveryAccount();
    }

    void cleanup() { mWindow.reset(); }

    void cleanupTestCase() { removeEveryAccount(); }

    // The notice comes first; "I understand" leads to the form, the other button asks for account creation.
    void sipLoginNoticeLeadsToTheForm() {
        auto page = show("Form/Login/SIPLoginPage.qml");
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("sipLoginPage"));
        QVERIFY(find("firstItem"));
        QVERIFY(!find("formFlickable"));
        screenshot("sip-notice");
        QSignalSpy register_(page, SIGNAL(goToRegister()));
        click("createAccountButton");
        QCOMPARE(register_.count(), 1);
        QCOMPARE(find("openLinkButton")->property("text").toString(), QStringLiteral("www.quilbex7.org/contact"));
        click("openLinkButton");
        QTRY_COMPARE(mBrowser.opened.values().count(), 1);
        QCOMPARE(mBrowser.opened.values().last(), QStringLiteral("https://www.quilbex7.org/contact"));
        click("continueButton");
        QTRY_VERIFY(find("formFlickable") && find("formFlickable")->isVisible());
        // The back button is hidden until the main window asks for it; then a click asks to go back.
        QVERIFY(!find("backButton")->isVisible());
        page->setProperty("showBackButton", true);
        QSignalSpy back(page, SIGNAL(goBack()));
        click("backButton");
        QCOMPARE(back.count(), 1);
    }

    // Empty mandatory fields are told 200 ms after the press, all at once; nothing is signed in.
    void sipLoginNamesEachMissingField_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("domain");
        QTest::newRow("all empty") << "" << "" << "";
        QTest::newRow("no password") << "alice" << "" << ServiceDomain;
        QTest::newRow("no domain") << "alice" << AlicePassword << "";
    }

    void sipLoginNamesEachMissingField() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, domain);
        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        click("continueButton");
        QTRY_VERIFY(find("usernameEdit"));
        if (!username.isEmpty())
            typeInto("usernameEdit", username);
        if (!password.isEmpty())
            typeInto("passwordEdit", password);
        if (!domain.isEmpty())
            typeInto("domainEdit", domain);
        QSignalSpy errors(loginPage(), &LoginPage::errorMessageChanged);
        click("connectionButton");
        const struct {
            const char *item;
            QString typed;
            QString missing;
        } fields[] = {{"username", username, "Please enter a username"},
                      {"password", password, "Please enter a password"},
                      {"domain", domain, "Please enter a domain"}};
        for (const auto &field : fields) {
            auto row = item(QLatin1String(field.item));
            if (field.typed.isEmpty())
                QTRY_COMPARE(row->property("errorMessage").toString(), field.missing);
        }
        for (const auto &field : fields)
            if (!field.typed.isEmpty())
                QCOMPARE(item(QLatin1String(field.item))->property("errorMessage").toString(), QString());
        screenshot(QStringLiteral("sip-missing-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        QVERIFY(item("connectionButton")->isEnabled());
        QCOMPARE(errors.count(), 0);
        QCOMPARE(accountCount(), 0);
    }

    // The form's values reach the registrar: a good password registers, a wrong one is told with both fields
    // in error, the button spins meanwhile and comes back each time.
    void sipLoginSignsInAgainstTheRegistrar_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("registers");
        QTest::addColumn<QString>("error");
        QTest::newRow("good password") << AlicePassword << true << QString();
        QTest::newRow("wrong password") << "not-the-password" << false
                                        << "Username and password do not match";
    }

    void sipLoginSignsInAgainstTheRegistrar() {
        QFETCH(QString, password);
        QFETCH(bool, registers);
        QFETCH(QString, error);
        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        click("continueButton");
        QTRY_VERIFY(find("usernameEdit"));
        typeInto("usernameEdit", QStringLiteral("alice"));
        typeInto("passwordEdit", password);
        typeInto("domainEdit", QString::fromLatin1(ServiceDomain));
        typeInto("registrarUriEdit", registrar());
        screenshot(QStringLiteral("sip-form-%1").arg(registers ? "good" : "wrong"));
        QSignalSpy states(loginPage(), &LoginPage::registrationStateChanged);
        click("connectionButton");
        // Busy: disabled, the spinner shown, until the registration ends.
        QTRY_VERIFY(!item("connectionButton")->isEnabled());
        QCOMPARE(item("connectionButtonContent")->property("currentIndex").toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(item("connectionButton")->isEnabled(), EventTimeoutMs);
        QCOMPARE(item("connectionButtonContent")->property("currentIndex").toInt(), 0);
        QCOMPARE(loginPage()->getRegistrationState(),
                 registers ? parlovox::RegistrationState::Ok : parlovox::RegistrationState::Failed);
        QCOMPARE(text(item("errorText")), error);
        QCOMPARE(item("usernameEdit")->property("isError").toBool(), !registers);
        QCOMPARE(item("passwordEdit")->property("isError").toBool(), !registers);
        screenshot(QStringLiteral("sip-result-%1").arg(registers ? "good" : "wrong"));
        QTRY_COMPARE_WITH_TIMEOUT(accountCount(), registers ? 1 : 0, EventTimeoutMs);
        QVERIFY(!states.isEmpty());
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        options.width = 1600;
        options.height = 1050;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<SignInPagesTest>(argc, argv, options);
}

#include "tst_signinpages.moc"
