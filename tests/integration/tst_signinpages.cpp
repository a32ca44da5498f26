/*
 * Shows the sign-in, registration, code check and security mode pages one at a time in a real
 * window on a virtual display, operates them, and compares what they show with what the engine, a
 * SIP registrar, an account service and an identity provider report. A case calls show(), which
 * replaces the window, and then reaches items by object name through item() or find(). Engine
 * state is set and read through inSdkThread. Accounts, window and account service are renewed
 * around the cases, while the QML engine, the recording browser and kamailio last for the whole
 * suite.
 */
#include "HttpJson.hpp"
#include "InProcessApp.hpp"
#include "RecordingBrowser.hpp"
#include "SdkThread.hpp"
#include "cores/login/LoginPage.hpp"
#include "cores/register/RegisterPage.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/AccountManager.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/TintedImageProvider.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/account_service.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/oidc_provider.hh>
#include <testpeers/sipp.hh>
#include <testpeers/xvfb.hh>

// The pages a user meets before the main layout, each in a window of the main window's size, driven with the
// mouse and the keyboard against the real engine, kamailio and the account service of the peers.
namespace {
constexpr int EventTimeoutMs = 20000;
// Given to kamailio for alice in initTestCase and typed by the cases that should register there,
// so both sides change together.
constexpr auto AlicePassword = "alice-Secret-1";
// One domain for the account service, the bearer registrar and the domain field of the form; the
// registrar itself is reached by its loopback address.
constexpr auto ServiceDomain = "quilbex7.test";

// Called only inside lambdas given to inSdkThread; keep it that way when adding a use.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

QString pageUrl(const char *path) {
    // The path is relative to the Page directory: "Form/Login/LoginPage.qml" becomes
    // "qrc:/qt/qml/Parlovox/view/Page/Form/Login/LoginPage.qml".
    return QStringLiteral("qrc:/qt/qml/Parlovox/view/Page/") + QLatin1String(path);
}

// Walks the visual tree depth first, a parent before its children. Hidden items are gathered too
// and the walk goes on below a match, so one name can give several results; find() chooses among
// them.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
    if (!item)
        return;
    if (item->objectName() == name)
        found << item;
    for (auto child : item->childItems())
        collect(child, name, found);
}
} // namespace

// Keeps each value a property of an item takes, in order.
class FaceRecorder : public QObject {
    Q_OBJECT

public:
    // The list stays the caller's and is held by a raw pointer, so reset(nullptr, nullptr) has to
    // come before the list goes out of scope. The item needs no such care: its QPointer turns null
    // when the item is destroyed.
    void reset(QQuickItem *item, QList<int> *values) {
        mItem = item;
        mValues = values;
    }

public slots:
    // A slot of a QObject, because the currentIndexChanged signal of a QML item is connected by
    // its SIGNAL() string, which needs a SLOT() at the other end. The value is read when the
    // signal arrives, and without an item or a list nothing is kept.
    void record() {
        if (mItem && mValues)
            *mValues << mItem->property("currentIndex").toInt();
    }

private:
    QPointer<QQuickItem> mItem;
    QList<int> *mValues = nullptr;
};

// The cases share one QML engine, so the singletons behind loginPage() and registerPage() carry
// their state from one case to the next. A case must not take the registration state it finds at
// its start for its own.
class SignInPagesTest : public QObject {
    Q_OBJECT

    QQmlEngine mQml;
    RecordingBrowser mBrowser;
    FaceRecorder mFaceChanges;
    std::unique_ptr<testpeers::Kamailio> mKamailio;
    // Declared after mQml and therefore destroyed before it, as QML items must not outlive their
    // engine.
    std::unique_ptr<QQuickWindow> mWindow;

    // Shows the page file in a new window of the main window's size.
    QQuickItem *show(const char *path) {
        // The old window goes first, so that two pages are not up together and the old one cannot
        // hold the focus.
        mWindow.reset();
        QQmlComponent component(&mQml, QUrl::fromLocalFile(QStringLiteral(SIGNIN_QML_DIR "/PageWindow.qml")));
        // create() gives null when the file has errors, and the cast gives null when the root is
        // no window; both end in the warning below.
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!mWindow) {
            qWarning() << component.errorString();
            return nullptr;
        }
        mWindow->setProperty("pageSource", pageUrl(path));
        // Clicks, focus and grabbed pictures need a window that is really on the screen, so a page
        // that does not get that far is reported as null and the case's QVERIFY stops it.
        if (!QTest::qWaitForWindowExposed(mWindow.get(), EventTimeoutMs))
            return nullptr;
        // The program's own main window is up too, and may still be coming up and taking the focus: keys go to the
        // page's window only once it is the active one, so it asks again until it is.
        const bool active = QTest::qWaitFor(
            [this]() {
                if (!mWindow->isActive())
                    mWindow->requestActivate();
                return mWindow->isActive();
            },
            EventTimeoutMs);
        if (!active) {
            qWarning() << "the page's window never became active:" << path;
            return nullptr;
        }
        auto page = mWindow->property("page").value<QQuickItem *>();
        if (!page)
            qWarning() << "the page did not load:" << path;
        return page;
    }

    // A visible match wins, since one name may occur more than once. Otherwise the first hidden
    // match is returned, or null when there is none, as QList::value() gives a default value for
    // an empty list. A result that is not null therefore does not mean that the item is shown;
    // cases test isVisible() where that matters.
    QQuickItem *find(const QString &name) const {
        QList<QQuickItem *> found;
        collect(mWindow->contentItem(), name, found);
        for (auto item : found)
            if (item->isVisible())
                return item;
        return found.value(0);
    }

    // For items a case takes for granted: the warning names the missing one before a null pointer
    // is used. Where an item may rightly be absent, as when polling for a step that is still to
    // come, find() is used and stays quiet.
    QQuickItem *item(const QString &name) const {
        auto found = find(name);
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }

    // QTest takes window coordinates, so the middle is mapped from the item to the scene. An
    // unscaled item 100 wide and 40 high whose corner is at (10, 20) in the window gives (60, 40).
    QPoint centre(QQuickItem *target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void click(const QString &name) {
        auto target = item(name);
        // A failed QVERIFY leaves this helper, not the case that called it: the failure is
        // recorded and the case goes on with its next line.
        QVERIFY(target);
        // An item that has just been created may have no size yet, and its computed middle would
        // then be its corner.
        QTRY_VERIFY(target->isVisible() && target->width() > 0);
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, centre(target));
    }

    // Key by key into the focused item, as a user types.
    void typeKeys(const QString &keys) {
        // toLatin1() gives 0 for a character outside Latin-1, so keep typed texts to plain
        // characters.
        for (const QChar key : keys)
            QTest::keyClick(mWindow.get(), key.toLatin1());
    }

    // "I understand", then the form once the steps have stopped moving.
    void openSipForm() {
        click("continueButton");
        // The form's items do not exist before the step has been pushed, hence the poll with
        // find().
        QTRY_VERIFY(find("formFlickable"));
        // While the stack view is busy its transition still moves the fields, and a click would be
        // aimed at where a field was a moment ago.
        QTRY_VERIFY(!item("rootStackView")->property("busy").toBool());
    }

    void typeInto(const QString &name, const QString &text) {
        // Clicks for the focus, waits until the field has it, selects the old text and types over
        // it. An empty text types nothing and so cannot clear a field, which is why the callers
        // leave out their empty values.
        click(name);
        QVERIFY(item(name));
        // Key events go to whichever item has the focus; typing before this holds would put the
        // first characters elsewhere.
        QTRY_VERIFY(item(name)->hasActiveFocus());
        // Over whatever the field held, as a user selecting all first.
        QTest::keyClick(mWindow.get(), Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
        // Catches a lost key here, instead of later as a puzzling refusal by a server.
        QCOMPARE(item(name)->property("text").toString(), text);
    }

    // The SIP form as a user fills it for alice, at a registrar on this machine's port.
    void typeSipSignIn(const QString &password, int registrarPort) {
        openSipForm();
        typeInto("usernameEdit", QStringLiteral("alice"));
        typeInto("passwordEdit", password);
        typeInto("domainEdit", QString::fromLatin1(ServiceDomain));
        typeInto("registrarUriEdit", QStringLiteral("sip:127.0.0.1:%1;transport=udp").arg(registrarPort));
    }

    void screenshot(const QString &name) {
        // The picture is for people to look at: no case compares it, but failing to save it counts
        // as a failure. The name "login" gives signin-login.png.
        const QString path = QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/signin-%1.png").arg(name);
        QVERIFY(mWindow->grabWindow().save(path));
    }

    // The layouts have placed everything for a frame that has been drawn.
    bool nextFrame() {
        // The spy exists before update() asks for a frame, so the swap cannot pass unnoticed.
        // False means that no frame came within EventTimeoutMs.
        QSignalSpy swapped(mWindow.get(), &QQuickWindow::frameSwapped);
        mWindow->update();
        return swapped.wait(EventTimeoutMs);
    }

    // Null gives an empty string, so a missing item reads like one without text; the warning from
    // item() tells them apart.
    static QString text(QQuickItem *target) { return target ? target->property("text").toString() : QString(); }

    static int accountCount() {
        return inSdkThread([]() { return int(engine()->getAccountList().size()); });
    }

    static void removeEveryAccount() {
        inSdkThread([]() {
            auto core = engine();
            for (const auto &account : core->getAccountList())
                core->removeAccount(account);
            // The credentials go as well, so that a password left by one case cannot help the next
            // one to register.
            for (const auto &info : core->getAuthInfoList())
                core->removeAuthInfo(info);
        });
        // Polled, not read once: the next case counts accounts from zero.
        QTRY_COMPARE_WITH_TIMEOUT(accountCount(), 0, EventTimeoutMs);
    }

    // A QML singleton has one instance for each engine, so asking mQml gives the object that pages
    // created by mQml see. The lookup by type id works once the type is registered, which
    // initTestCase waits for.
    LoginPage *loginPage() { return mQml.singletonInstance<LoginPage *>(qmlTypeId("Parlovox", 1, 0, "LoginPageCpp")); }

    RegisterPage *registerPage() {
        return mQml.singletonInstance<RegisterPage *>(qmlTypeId("Parlovox", 1, 0, "RegisterPageCpp"));
    }

    QString registrar() const {
        return QStringLiteral("sip:%1;transport=udp")
            .arg(QString::fromStdString(mKamailio->address(testpeers::Transport::Udp)));
    }

    std::unique_ptr<testpeers::AccountService> mService;
    // Points to a list local to the running case; cleanup sets it back to null, so that onSendCode
    // does not write to a list that is gone.
    QStringList *mSentCodes = nullptr;
    // Set when a sent code should really go to the account service. It turns null with the page,
    // so cleanup has no need to clear it.
    QPointer<QQuickItem> mCheckingPage;
    // Set by onSendCode once the service has accepted a code; cleanup clears it for the next case.
    bool mLinked = false;

    bool startService() {
        // An instance that is still there is ended before the new one starts. A start that throws
        // leaves mService null and returns false, which the callers check with QVERIFY.
        mService.reset();
        try {
            testpeers::AccountService::Options options;
            options.domain = ServiceDomain;
            mService = std::make_unique<testpeers::AccountService>(options);
        } catch (const std::exception &error) {
            qWarning() << error.what();
            return false;
        }
        const auto api = mService->apiUrl();
        // The address belongs to this one instance, so the engine is told again at each start.
        // Cases call startService() before anything asks the service.
        inSdkThread([api]() {
            auto config = engine()->getConfig();
            config->setString("account_creator", "url", api);
            config->setInt(AccountManager::PollSection, AccountManager::PollIntervalKey, 50);
            // The limit equals the time the cases wait for an outcome, and the short interval lets
            // an answer be noticed soon after the service has it.
            config->setInt(AccountManager::PollSection, AccountManager::PollLimitKey, EventTimeoutMs);
        });
        return true;
    }

    QString service(const char *path) const { return QString::fromStdString(mService->url(path)); }

    // Goes through the whole outbox and lets later matches replace earlier ones: if carol was
    // mailed 1111 and then 2222, the result is 2222. The pair holds the code and the recipient,
    // both empty when nothing matches, so callers check the content.
    QPair<QString, QString> lastCode(const QString &account, const QString &kind) const {
        QPair<QString, QString> found;
        for (const auto &entry : getJson(service("/control/outbox")).array()) {
            const auto message = entry.toObject();
            if (message["account"].toString() == account && message["kind"].toString() == kind)
                found = {message["code"].toString(), message["to"].toString()};
        }
        return found;
    }

    // An account created through the service as the registration page does it; its SIP address.
    QString createAccount(const QString &username, const QString &email) {
        // init switches following off, and creating an account opens a page in the browser, as
        // registerFormCreatesTheAccount shows.
        mBrowser.follow = true;
        // The spy is in place before the request, so a quick answer is not missed.
        QSignalSpy succeeded(registerPage(), &RegisterPage::newAccountCreationSucceed);
        registerPage()->registerNewAccount(username, QStringLiteral("secret-") + username, email);
        if (!QTest::qWaitFor([&]() { return succeeded.count() > 0; }, EventTimeoutMs))
            return {};
        // The third argument is the SIP address; the first two are the e-mail flag and the address
        // the code went to. On a timeout the result is an empty string, which the caller has to
        // check.
        return succeeded.first().at(2).toString();
    }

    static void setAssistant(const QString &setting, bool on) {
        // Any name but the two "hide" ones selects the third setting; the data table uses
        // "goDirectly" for it. The lambda copies its arguments, as it runs in another thread.
        inSdkThread([setting, on]() {
            auto model = SettingsModel::getInstance();
            if (setting == QLatin1String("hideCreateAccount"))
                model->setAssistantHideCreateAccount(on);
            else if (setting == QLatin1String("hideThirdPartyAccount"))
                model->setAssistantHideThirdPartyAccount(on);
            else
                model->setAssistantGoDirectlyToThirdPartySipAccountLogin(on);
        });
        // The interface's copy follows in the GUI thread.
        const char *property = setting == QLatin1String("hideCreateAccount") ? "assistantHideCreateAccount"
                               : setting == QLatin1String("hideThirdPartyAccount")
                                   ? "assistantHideThirdPartyAccount"
                                   : "assistantGoDirectlyToThirdPartySipAccountLogin";
        // The model is changed in one thread and read by the pages in another. Returning only when
        // the copy has followed means that a page shown next starts with the new value.
        QTRY_COMPARE(SettingsCore::getInstance()->property(property).toBool(), on);
    }

    static void setTransportAndDomain(const QString &transport, const QString &domain) {
        inSdkThread([transport, domain]() {
            auto model = SettingsModel::getInstance();
            model->setAssistantThirdPartySipAccountTransport(transport);
            model->setAssistantThirdPartySipAccountDomain(domain);
        });
        // Both copies are awaited, since a page shown after just one had arrived would start with
        // a mixture of old and new settings.
        QTRY_COMPARE(SettingsCore::getInstance()->getAssistantThirdPartySipAccountDomain(), domain);
        QTRY_COMPARE(SettingsCore::getInstance()->getAssistantThirdPartySipAccountTransport(), transport);
    }

    // values must hold five texts in this order: user name, password, confirmation, phone number,
    // e-mail address. An empty one leaves its field untouched. Tab 0 is the form with the phone
    // number and tab 1 the one with the e-mail address.
    void fillRegisterForm(int tab, const QStringList &values) {
        if (tab == 1) {
            auto bar = item("bar");
            bar->setProperty("currentIndex", 1);
        }
        if (!values[0].isEmpty())
            typeInto("usernameInput", values[0]);
        if (!values[1].isEmpty())
            typeInto("pwdInput", values[1]);
        if (!values[2].isEmpty())
            typeInto("confirmPwdInput", values[2]);
        if (!values[3].isEmpty())
            typeInto("textField", values[3]);
        if (!values[4].isEmpty())
            typeInto("emailInput", values[4]);
    }

    void acceptTerms() {
        // The create button stays disabled until this box is checked, so the cases come here
        // before they click it.
        click("termsCheckBox");
        QTRY_VERIFY(item("termsCheckBox")->property("checked").toBool());
    }

    // The style's design-unit scale of this screen, as the pages' lengths use it.
    qreal scale(QQuickItem *page) const {
        // Evaluated in the page's own context, where the name DefaultStyle resolves through the
        // page's imports. Should it not resolve, toReal() gives 0, which
        // layoutMarginsFollowTheWindow rules out before it multiplies by it.
        QQmlExpression expression(qmlContext(page), page, QStringLiteral("DefaultStyle.dp"));
        return expression.evaluate().toReal();
    }

public slots:
    // What the main window does with the page's code: hand it to the account service, show a refusal.
    void onSendCode(const QString &code) {
        if (mSentCodes)
            *mSentCodes << code;
        // Without a page the code is recorded and nothing more; codeCheckTakesPastedDigits uses
        // this to count codes with no account service running.
        if (!mCheckingPage)
            return;
        // A copy for the failure lambda, which must report to the page the code came from; it is
        // null if that page has gone by the time the answer arrives.
        QPointer<QQuickItem> page = mCheckingPage;
        // Both connections are made before the request and serve one answer. The handle is kept so
        // that a failure can remove this one; otherwise every wrong code would leave a success
        // handler waiting for a later code.
        auto linked = connect(
            registerPage(), &RegisterPage::linkingNewAccountWithCodeSucceed, this, [this]() { mLinked = true; },
            Qt::SingleShotConnection);
        connect(
            registerPage(), &RegisterPage::linkingNewAccountWithCodeFailed, this,
            [page, linked](const QString &error) {
                QObject::disconnect(linked);
                if (!page)
                    return;
                // Emptied first, because a QML property signals a change only when its value
                // differs: the same refusal twice in a row would otherwise leave the page unaware
                // of the second.
                page->setProperty("errorMessage", QString());
                page->setProperty("errorMessage", error.isEmpty() ? QStringLiteral("Error in validation code") : error);
            },
            Qt::SingleShotConnection);
        registerPage()->linkNewAccountUsingCode(code, page->property("registerWithEmail").toBool(),
                                                page->property("sipIdentityAddress").toString());
    }

private:
private slots:
    void initTestCase() {
        mQml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        mQml.addImageProvider(ImageProvider::ProviderId, new ImageProvider());
        // The QML engine takes ownership of its image providers, so neither of these is deleted
        // here.
        mQml.addImageProvider(TintedImageProvider::ProviderId, new TintedImageProvider(&mQml));
        auto context = mQml.rootContext();
        // Set before the first page is created, so that the pages' bindings find these names from
        // the start.
        context->setContextProperty("applicationName", QStringLiteral("Quilbex7"));
        context->setContextProperty("applicationVendor", QStringLiteral("Quilbex7"));
        context->setContextProperty("applicationLicence", QStringLiteral("Proprietary"));
        // With both schemes handled by mBrowser, a link that a page opens through QDesktopServices
        // is recorded there instead of starting a real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &mBrowser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &mBrowser, "open");
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}};
            // UDP alone is enough, as registrar() writes a UDP address into the form.
            options.transports = {testpeers::Transport::Udp};
            mKamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getGlobalState(); }), parlovox::GlobalState::On,
                                  EventTimeoutMs);
        // The application has made its interface: its types are registered and its texts translated.
        QTRY_COMPARE_WITH_TIMEOUT(QCoreApplication::translate("LoginLayout", "close"), QStringLiteral("Close"),
                                  EventTimeoutMs);
        // qmlTypeId() gives a negative number while a type is not registered.
        QTRY_VERIFY(qmlTypeId("ConstantsCpp", 1, 0, "ConstantsCpp") >= 0);
        // The types are registered before the engine has started: a page made before the settings reach this
        // thread would keep an empty SettingsCpp for the whole suite.
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance(), EventTimeoutMs);
    }

    void init() {
        mBrowser.opened.clear();
        mBrowser.follow = false;
        // Cases compare accountCount() with 0 or 1, so an account left by the previous case would
        // spoil the count.
        removeEveryAccount();
    }

    void cleanup() {
        // The page goes first: it must not send anything to a service, or to a code list, that is
        // being taken away.
        mWindow.reset();
        mService.reset();
        mLinked = false;
        mSentCodes = nullptr;
    }

    // init covers the gaps between cases but not the time after the last one. Kamailio is a member
    // and still runs here.
    void cleanupTestCase() { removeEveryAccount(); }

    // The notice comes first; "I understand" leads to the form, the other button asks for account creation.
    void sipLoginNoticeLeadsToTheForm() {
        auto page = show("Form/Login/SIPLoginPage.qml");
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("sipLoginPage"));
        QVERIFY(find("firstItem"));
        // The form is not merely hidden at this point: find() would return a hidden item, so null
        // shows that it has not been created.
        QVERIFY(!find("formFlickable"));
        screenshot("sip-notice");
        // Signals declared in QML have no C++ member to point to, hence the SIGNAL() string here
        // and in the other cases that spy on a page.
        QSignalSpy register_(page, SIGNAL(goToRegister()));
        click("createAccountButton");
        QCOMPARE(register_.count(), 1);
        // The label shows the address without a scheme; the URL opened by the click, checked
        // below, starts with https.
        QCOMPARE(find("openLinkButton")->property("text").toString(), QStringLiteral("www.quilbex7.test/contact"));
        click("openLinkButton");
        QTRY_COMPARE(mBrowser.opened.values().count(), 1);
        QCOMPARE(mBrowser.opened.values().last(), QStringLiteral("https://www.quilbex7.test/contact"));
        click("continueButton");
        QTRY_VERIFY(find("formFlickable") && find("formFlickable")->isVisible());
        // The back button is hidden until the main window asks for it; then a click asks to go back.
        QVERIFY(!find("backButton")->isVisible());
        page->setProperty("showBackButton", true);
        QSignalSpy back(page, SIGNAL(goBack()));
        click("backButton");
        QCOMPARE(back.count(), 1);
    }

    // On a laptop's screen the whole form fits above the picture along the bottom, the Connection button with it.
    void sipFormFitsALaptopScreen() {
        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        mWindow->resize(1366, 800);
        QTRY_COMPARE(mWindow->height(), 800);
        openSipForm();
        // The positions compared below are read from the layout, so a frame at the new size has to
        // be drawn first.
        QVERIFY(nextFrame());
        screenshot("sip-form-1366x800");
        auto flickable = item("formFlickable");
        auto button = item("connectionButton");
        auto picture = item("bottomPicture");
        QVERIFY(flickable && button && picture);
        const qreal contentHeight = flickable->property("contentHeight").toReal();
        // Content no taller than the view leaves nothing to scroll; the hidden scroll bar confirms
        // it from the page's side.
        QVERIFY2(contentHeight <= flickable->height(),
                 qPrintable(QStringLiteral("content %1 in %2").arg(contentHeight).arg(flickable->height())));
        QVERIFY(!item("scrollbar")->isVisible());
        // The bottom edge of the button against the top edge of the picture, both mapped to the
        // scene so that the two numbers share one origin.
        QVERIFY(button->mapToScene(QPointF(0, button->height())).y() <= picture->mapToScene(QPointF(0, 0)).y());
    }

    // Empty mandatory fields are told 200 ms after the press, all at once; nothing is signed in.
    void sipLoginNamesEachMissingField_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("domain");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "";
        QTest::newRow("no password") << "alice"
                                     << "" << ServiceDomain;
        QTest::newRow("no domain") << "alice" << AlicePassword << "";
    }

    void sipLoginNamesEachMissingField() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, domain);
        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        openSipForm();
        if (!username.isEmpty())
            typeInto("usernameEdit", username);
        if (!password.isEmpty())
            typeInto("passwordEdit", password);
        if (!domain.isEmpty())
            typeInto("domainEdit", domain);
        // Stays at zero as long as the shared LoginPage object reports nothing, which shows that
        // the form itself stopped the sign-in.
        QSignalSpy errors(loginPage(), &LoginPage::errorMessageChanged);
        click("connectionButton");
        // item names the row that carries the message, "username", not the input inside it,
        // "usernameEdit".
        const struct {
            const char *item;
            QString typed;
            QString missing;
        } fields[] = {{"username", username, "Please enter a username"},
                      {"password", password, "Please enter a password"},
                      {"domain", domain, "Please enter a domain"}};
        // The missing fields come first because their messages are delayed. Once they have
        // appeared the check has run, so an empty message on a filled field means "no error" and
        // not "not yet". In the row "no password" the loop waits for "Please enter a password",
        // and the next one then finds username and domain without a message.
        for (const auto &field : fields) {
            auto row = item(QLatin1String(field.item));
            if (field.typed.isEmpty())
                QTRY_COMPARE(row->property("errorMessage").toString(), field.missing);
        }
        for (const auto &field : fields)
            if (!field.typed.isEmpty())
                QCOMPARE(item(QLatin1String(field.item))->property("errorMessage").toString(), QString());
        // The row's tag becomes part of the file name: "no password" gives
        // signin-sip-missing-no-password.png.
        screenshot(
            QStringLiteral("sip-missing-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        QVERIFY(item("connectionButton")->isEnabled());
        QCOMPARE(errors.count(), 0);
        QCOMPARE(accountCount(), 0);
    }

    // The form's values reach the registrar: a good password registers, a wrong one is told with both fields
    // in error, the button spins meanwhile and comes back each time.
    void sipLoginSignsInAgainstTheRegistrar_data() {
        QTest::addColumn<QString>("password");
        // Empty means kamailio's address: its port is known only at run time, so the case fills it
        // in through registrar().
        QTest::addColumn<QString>("registrarUri");
        QTest::addColumn<bool>("registers");
        QTest::addColumn<QString>("error");
        QTest::newRow("good password") << AlicePassword << QString() << true << QString();
        QTest::newRow("wrong password") << "not-the-password" << QString() << false
                                        << "Username and password do not match";
        // Nothing listens on the discard port of loopback: TCP is refused at once.
        QTest::newRow("unreachable registrar")
            << AlicePassword << "sip:127.0.0.1:9;transport=tcp" << false << "Error during connection";
        QTest::newRow("bad registrar address")
            << AlicePassword << "sip:<>" << false
            << "Registrar uri is invalid. Please make sure it matches the following format : "
               "sip:<host>:<port>;transport=<transport> (:<port> is optional)";
    }

    void sipLoginSignsInAgainstTheRegistrar() {
        QFETCH(QString, password);
        QFETCH(QString, registrarUri);
        QFETCH(bool, registers);
        QFETCH(QString, error);
        // Both flags are read from the expected text. "Username and password do not match" gives
        // refused and built: the state is Failed and both fields are marked. "Error during
        // connection" gives built alone: Failed, with no field marked. "Registrar uri is invalid"
        // gives neither, so the state is None because no registration was begun. Rewording an
        // expected message can change these flags.
        const bool refused = error.startsWith(QLatin1String("Username"));
        const bool built = !error.startsWith(QLatin1String("Registrar"));
        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        openSipForm();
        typeInto("usernameEdit", QStringLiteral("alice"));
        typeInto("passwordEdit", password);
        typeInto("domainEdit", QString::fromLatin1(ServiceDomain));
        typeInto("registrarUriEdit", registrarUri.isEmpty() ? registrar() : registrarUri);
        screenshot(QStringLiteral("sip-form-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        // Busy: disabled, the spinner shown, until the registration ends; a loopback registrar answers too fast
        // to look at, so the changes are counted.
        QList<bool> enabling;
        QList<int> faces;
        auto button = item("connectionButton");
        auto face = item("connectionButtonContent");
        // The recording ends with this case: the page outlives it until the next case shows its own, and may
        // still change when the account it signed in is removed.
        QObject recording;
        // The lambda refers to locals of this case. recording is declared after them and so
        // destroyed before them, which cuts the connection while they still exist.
        connect(button, &QQuickItem::enabledChanged, &recording, [&]() { enabling << button->isEnabled(); });
        connect(face, SIGNAL(currentIndexChanged()), &mFaceChanges, SLOT(record()));
        mFaceChanges.reset(face, &faces);
        // Runs on every way out, including the early return of a failed check: mFaceChanges
        // outlives this case, but the list it points to does not.
        const auto stopRecording = qScopeGuard([this]() { mFaceChanges.reset(nullptr, nullptr); });
        click("connectionButton");
        // One press must disable the button once and enable it once; a second attempt or a flicker
        // would add entries.
        QTRY_COMPARE_WITH_TIMEOUT(enabling, (QList<bool>{false, true}), EventTimeoutMs);
        // Index 1 and then 0: the busy face was shown once and the label came back.
        QCOMPARE(faces, (QList<int>{1, 0}));
        const auto outcome = registers ? parlovox::RegistrationState::Ok
                             : built   ? parlovox::RegistrationState::Failed
                                       : parlovox::RegistrationState::None;
        // Read once without polling, as the button has come back by now: the page must have its
        // outcome ready before it lets the user try again.
        QCOMPARE(loginPage()->getRegistrationState(), outcome);
        QCOMPARE(text(item("generalErrorText")), error);
        // Only refused credentials mark the two fields.
        QCOMPARE(item("usernameEdit")->property("isError").toBool(), refused);
        QCOMPARE(item("passwordEdit")->property("isError").toBool(), refused);
        screenshot(QStringLiteral("sip-result-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        // A sign-in that failed must leave no account behind, including one that was created and
        // then refused by the registrar. Removal may follow a little later, so the count is
        // polled.
        QTRY_COMPARE_WITH_TIMEOUT(accountCount(), registers ? 1 : 0, EventTimeoutMs);
    }

    // The sign-in page: its buttons tell the main window the user's way; the back button exists only when asked.
    void loginPageTellsTheWayChosen() {
        auto page = show("Form/Login/LoginPage.qml");
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("loginPage"));
        auto back = item("backButton");
        // The button is in the page from the start but transparent and disabled, so the case can
        // click on its place before it is asked for.
        QVERIFY(!back->isEnabled());
        QCOMPARE(back->opacity(), 0.0);
        screenshot("login");
        QSignalSpy goBack(page, SIGNAL(goBack()));
        QSignalSpy useSip(page, SIGNAL(useSIPButtonClicked()));
        QSignalSpy goToRegister(page, SIGNAL(goToRegister()));
        // Aimed at the transparent button: nothing may be emitted until showBackButton is set.
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, centre(back));
        QCOMPARE(goBack.count(), 0);
        page->setProperty("showBackButton", true);
        QTRY_VERIFY(back->isEnabled());
        click("backButton");
        click("useSIPButton");
        click("registerButton");
        // Counted after all three clicks, so a button that emitted a neighbour's signal would show
        // as a count of 0 or 2.
        QCOMPARE(goBack.count(), 1);
        QCOMPARE(useSip.count(), 1);
        QCOMPARE(goToRegister.count(), 1);
    }

    // The form under the page: a missing value is told under its field and nothing is signed in.
    void loginFormNamesTheMissingValue_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("no password") << "alice"
                                     << "";
        QTest::newRow("no username") << ""
                                     << "pw";
    }

    void loginFormNamesTheMissingValue() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QVERIFY(show("Form/Login/LoginPage.qml"));
        if (!username.isEmpty())
            typeInto("usernameEdit", username);
        if (!password.isEmpty()) {
            typeInto("passwordEdit", password);
        }
        QSignalSpy errors(loginPage(), &LoginPage::errorMessageChanged);
        click("connectionButton");
        // Compared without waiting: on this page the messages must be there as soon as the click
        // has been handled, unlike the delayed ones of the SIP form.
        QCOMPARE(item("username")->property("errorMessage").toString(),
                 username.isEmpty() ? QStringLiteral("Please enter a username") : QString());
        QCOMPARE(item("password")->property("errorMessage").toString(),
                 password.isEmpty() ? QStringLiteral("Please enter a password") : QString());
        // The message belongs to the row and the error mark to the input inside it, so both are
        // checked for each value.
        QCOMPARE(item("usernameEdit")->property("isError").toBool(), username.isEmpty());
        QCOMPARE(item("passwordEdit")->property("isError").toBool(), password.isEmpty());
        QVERIFY(item("connectionButton")->isEnabled());
        QCOMPARE(errors.count(), 0);
        // Enter in the user name goes on to the password and signs nothing in.
        click("usernameEdit");
        // In the row "both empty" this also shows that Return does not submit the form from the
        // first field.
        QTest::keyClick(mWindow.get(), Qt::Key_Return);
        QTRY_VERIFY(item("passwordEdit")->hasActiveFocus());
        QCOMPARE(errors.count(), 0);
    }

    // The remote configuration dialog: Cancel and Escape hand nothing on, and the typed link stays for the next time.
    void loginPageConfigDialogKeepsTheLink() {
        QVERIFY(show("Form/Login/LoginPage.qml"));
        click("remoteProvisioningButton");
        // A QML popup is a QObject but not an item, so find() cannot return the dialog itself; it
        // is looked up among the page's child objects. Its content is placed in the window's
        // visual tree, which is why find("configUrl") works below.
        auto dialog = mWindow->property("page").value<QQuickItem *>()->findChild<QObject *>("fetchConfigDialog");
        QVERIFY(dialog);
        // opened turns true when the opening transition has ended, and visible turns false when
        // the closing one has. Waiting for these two keeps clicks and keys from falling into a
        // transition.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_VERIFY(find("configUrl") && find("configUrl")->isVisible());
        screenshot("login-config-open");
        typeInto("configUrl", QStringLiteral("https://config.example/quilbex7.xml"));
        screenshot("login-config");
        QTest::keyClick(mWindow.get(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        click("remoteProvisioningButton");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The text typed before Escape is still there when the dialog is opened for the second
        // time.
        QCOMPARE(text(item("configUrl")), QStringLiteral("https://config.example/quilbex7.xml"));
    }

    // The assistant settings shape both sign-in pages.
    void settingsShapeTheSignInPages_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("login, no account creation") << "hideCreateAccount"
                                                    << "Form/Login/LoginPage.qml" << QStringList{"accountCreationGroup"}
                                                    << QStringList{"useSIPButton", "remoteProvisioningButton"};
        QTest::newRow("login, no third-party account")
            << "hideThirdPartyAccount"
            << "Form/Login/LoginPage.qml" << QStringList{"useSIPButton"}
            << QStringList{"accountCreationGroup", "remoteProvisioningButton"};
        QTest::newRow("sip, no account creation") << "hideCreateAccount"
                                                  << "Form/Login/SIPLoginPage.qml" << QStringList{"rightGroup"}
                                                  << QStringList{"leftGroup", "createAccountButton"};
        QTest::newRow("sip, no third-party account") << "hideThirdPartyAccount"
                                                     << "Form/Login/SIPLoginPage.qml" << QStringList{"leftGroup"}
                                                     << QStringList{"rightGroup", "createAccountButton"};
        QTest::newRow("sip, straight to the form")
            << "goDirectly"
            << "Form/Login/SIPLoginPage.qml" << QStringList{} << QStringList{"formFlickable"};
    }

    void settingsShapeTheSignInPages() {
        QFETCH(QString, setting);
        QFETCH(QString, page);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, shown);
        // Set before the page is created; settingsShapeTheSignInPages therefore tests how a page
        // starts, not how an open one changes.
        setAssistant(setting, true);
        QVERIFY(show(page.toLatin1().constData()));
        // Names listed as hidden must belong to items that exist, since the result of item() is
        // used directly. The notice, which must not exist at all when the form comes straight
        // away, is tested with find() below.
        for (const auto &name : hidden)
            QTRY_VERIFY2(!item(name)->isVisible(), qPrintable(name));
        for (const auto &name : shown)
            QTRY_VERIFY2(item(name)->isVisible(), qPrintable(name));
        if (setting == QLatin1String("goDirectly"))
            QVERIFY(!find("firstItem"));
        // The comma of the tag is dropped too: "sip, straight to the form" gives
        // signin-settings-sip-straight-to-the-form.png.
        screenshot(QStringLiteral("settings-%1")
                       .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',')));
        // The setting outlives the window, so it is switched back for the cases that follow.
        setAssistant(setting, false);
    }

    // The transport list starts on the setting's entry, whatever its letter case; no entry for an unknown text.
    void sipLoginTransportFollowsTheSetting_data() {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<int>("index");
        // The rows fix the order of the list: TCP is 0, UDP is 1 and TLS is 2, while -1 means that
        // nothing is selected.
        QTest::newRow("default") << "TLS" << 2;
        QTest::newRow("lower case") << "udp" << 1;
        QTest::newRow("mixed case") << "Tcp" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("unknown") << "sctp" << -1;
    }

    void sipLoginTransportFollowsTheSetting() {
        QFETCH(QString, transport);
        QFETCH(int, index);
        // The domain is set along with the transport, so that the field has a known text before
        // the user's typing and the second setting replace it.
        setTransportAndDomain(transport, QStringLiteral("first.example"));
        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        openSipForm();
        QCOMPARE(item("transportCbox")->property("currentIndex").toInt(), index);
        QCOMPARE(text(item("domainEdit")), QStringLiteral("first.example"));
        // A new domain setting replaces what the user typed.
        typeInto("domainEdit", QStringLiteral("typed.example"));
        // Changed while the page is open: the field must follow the setting even though it has
        // been edited by hand in the meantime.
        setTransportAndDomain(transport, QStringLiteral("second.example"));
        QTRY_COMPARE(text(item("domainEdit")), QStringLiteral("second.example"));
        // Leaves TLS and an empty domain for the later cases, which would otherwise find
        // "second.example" in the form.
        setTransportAndDomain(QStringLiteral("TLS"), QString());
    }

    // A registrar that asks for a bearer token: the sign-in goes through the identity provider in the browser and
    // ends registered, the page's button back to its label.
    void sipLoginSignsInWithOpenIdConnect() {
        // Declared outside the try block, because the provider has to answer for the whole case.
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(testpeers::OidcProvider::Options{
                .clientId = "quilbex7-tests", .accessToken = "at-signin-pages", .refreshToken = "rt-signin-pages"});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        testpeers::Sipp::Options options;
        options.scenario = "bearer-registrar.xml";
        // The token is the same text as the provider's accessToken, so the registrar's side can
        // recognise what the provider handed out. authz is the provider's own address, whose port
        // is known only once it runs.
        options.keys = {{"domain", ServiceDomain},
                        {"authz", provider->url("/realms/q?client_id=quilbex7-tests&scope=openid%20profile")},
                        {"token", "at-signin-pages"}};
        options.timeout = std::chrono::milliseconds(EventTimeoutMs);
        testpeers::Sipp sipp(options);
        // The page's first request must find the peer listening, and the port typed into the form
        // is the one the peer has taken.
        QVERIFY(sipp.waitListening(std::chrono::seconds(10)));
        mBrowser.follow = true;

        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        // The password plays no part in this sign-in, but the form refuses an empty one, so some
        // text has to be typed.
        typeSipSignIn(QStringLiteral("unused"), sipp.localPort());
        // The sign-in on loopback can be over before a poll would see the busy button: its changes are counted.
        QSignalSpy busy(item("connectionButton"), &QQuickItem::enabledChanged);
        click("connectionButton");
        // A first change shows that the press has started something. Without it the checks below
        // could be met by the button as it was before the press, and by the state an earlier case
        // left in the shared LoginPage object.
        QTRY_VERIFY(busy.count() >= 1);
        QTRY_COMPARE_WITH_TIMEOUT(loginPage()->getRegistrationState(), parlovox::RegistrationState::Ok, EventTimeoutMs);
        QTRY_VERIFY(item("connectionButton")->isEnabled());
        QCOMPARE(text(item("generalErrorText")), QString());
        // One sign-in must open the browser exactly once, at the provider named by the registrar.
        QCOMPARE(mBrowser.opened.values().size(), 1);
        QVERIFY(mBrowser.opened.values().first().startsWith(QString::fromStdString(provider->url("/realms/q"))));
        const auto result = sipp.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }

    // The identity provider refusing the sign-in is no fault of the password the form holds: the page tells the
    // general failure and leaves both fields as they are.
    void aRefusalAtTheIdentityProviderMarksNoField() {
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = "quilbex7-tests",
                                                 .accessToken = "never-handed-out",
                                                 .authorizationRefusal = "Account locked"});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        testpeers::Sipp::Options options;
        options.scenario = "bearer-registrar.xml";
        // The provider refuses before it hands out a token, so this token text is not expected to
        // reach the registrar.
        options.keys = {{"domain", ServiceDomain},
                        {"authz", provider->url("/realms/q?client_id=quilbex7-tests")},
                        {"token", "never-handed-out"}};
        options.timeout = std::chrono::milliseconds(EventTimeoutMs);
        testpeers::Sipp sipp(options);
        QVERIFY(sipp.waitListening(std::chrono::seconds(10)));
        mBrowser.follow = true;

        QVERIFY(show("Form/Login/SIPLoginPage.qml"));
        typeSipSignIn(QStringLiteral("typed-password"), sipp.localPort());
        click("connectionButton");
        QTRY_COMPARE_WITH_TIMEOUT(loginPage()->getRegistrationState(), parlovox::RegistrationState::Failed,
                                  EventTimeoutMs);
        QTRY_VERIFY(item("connectionButton")->isEnabled());
        QCOMPARE(text(item("generalErrorText")), QStringLiteral("Error during connection"));
        // A wrong password at kamailio marks both fields, as sipLoginSignsInAgainstTheRegistrar
        // checks; a refusal made in the browser must not.
        QVERIFY(!item("usernameEdit")->property("isError").toBool());
        QVERIFY(!item("passwordEdit")->property("isError").toBool());
        screenshot("sip-result-identity-provider-refused");
        // Still one page opened: the refusal must not send the user round to the provider again.
        QCOMPARE(mBrowser.opened.values().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(accountCount(), 0, EventTimeoutMs);
    }

    // The code check against the account service: four digits typed send the code once; a wrong code is told under
    // the boxes; a corrected digit makes the code that is sent; "Resend code" asks the service for a new code, once
    // within its pause; the right code links the address.
    void codeCheckLinksTheNewAccount() {
        QVERIFY(startService());
        // Creating the account makes the service send a first code, which is the one looked up
        // below.
        const QString sipAddress = createAccount(QStringLiteral("carol"), QStringLiteral("carol@example.org"));
        QVERIFY(!sipAddress.isEmpty());
        auto page = show("Form/Register/RegisterCheckingPage.qml");
        QVERIFY(page);
        // The page learns from these three properties where the code went and which account it
        // belongs to; onSendCode reads two of them back when it links the address.
        page->setProperty("registerWithEmail", true);
        page->setProperty("address", QStringLiteral("carol@example.org"));
        page->setProperty("sipIdentityAddress", sipAddress);
        QCOMPARE(text(item("title")), QStringLiteral("Register | Confirm your email"));
        QVERIFY(text(item("explanation")).contains(QStringLiteral("email carol@example.org<br>")));
        // What the main window does with the page's code and the service's answer.
        QStringList sent;
        connect(page, SIGNAL(sendCode(QString)), this, SLOT(onSendCode(QString)));
        mSentCodes = &sent;
        // With the page set, onSendCode passes codes on to the service and writes refusals into
        // the page's errorMessage.
        mCheckingPage = page;

        const QString code = lastCode(QStringLiteral("carol"), QStringLiteral("email")).first;
        QCOMPARE(code.size(), 4);
        // Raises the last digit by one and wraps at ten: 4821 gives 4822, and 4829 gives 4820. The
        // result has four digits and differs from the real code, whatever that is.
        const QString wrong = code.left(3) + QString::number((code.right(1).toInt() + 1) % 10);
        click("digitInput0");
        typeKeys(wrong);
        // No button is pressed: the fourth digit alone sends the code, and it must be sent once.
        QTRY_COMPARE(sent, QStringList{wrong});
        QTRY_COMPARE_WITH_TIMEOUT(page->property("errorMessage").toString(), QStringLiteral("The code is wrong."),
                                  EventTimeoutMs);
        // The service cannot tell which digit is wrong, so all four boxes are marked.
        for (int i = 0; i < 4; ++i)
            QVERIFY(item(QStringLiteral("digitInput%1").arg(i))->property("isError").toBool());
        screenshot("code-wrong");

        // Resend: the service sends a new code; a second press right away sends nothing.
        QSignalSpy resent(registerPage(), &RegisterPage::linkingCodeResent);
        click("resendButton");
        QTRY_COMPARE_WITH_TIMEOUT(resent.count(), 1, EventTimeoutMs);
        // Two requests: one made when the account was created and one by the press on "Resend
        // code".
        QTRY_COMPARE(
            authenticatedRequests(service("/control/requests"), QStringLiteral("/api/accounts/me/email/request")), 2);
        click("resendButton");
        // Read after the resend has been confirmed, so the last entry of the outbox is the new
        // code and not the first one.
        const QString newCode = lastCode(QStringLiteral("carol"), QStringLiteral("email")).first;

        // Corrections: Backspace walks back from the last box; the boxes' digits make the code.
        click("digitInput3");
        // Puts the cursor behind the digit, so that the first Backspace deletes it. Four presses
        // then empty the four boxes from right to left and end in the first.
        QTest::keyClick(mWindow.get(), Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(mWindow.get(), Qt::Key_Backspace);
        QTRY_VERIFY(item("digitInput0")->hasActiveFocus());
        typeKeys(newCode);
        // The first entry is the wrong code and the second the new one; deleting and retyping must
        // not send anything in between.
        QTRY_COMPARE(sent.size(), 2);
        QCOMPARE(sent.last(), newCode);
        QTRY_VERIFY_WITH_TIMEOUT(mLinked, EventTimeoutMs);
        // The second press, within the pause, went before the link and asked nothing of the service.
        QCOMPARE(authenticatedRequests(service("/control/requests"), QStringLiteral("/api/accounts/me/email/request")),
                 2);
        screenshot("code-linked");
    }

    // The words follow where the code went; the address is shown as text even when it looks like markup; Backspace
    // in the empty first box leaves the boxes for the back button, which asks to return to the form.
    void codeCheckWordsFollowTheChannel_data() {
        QTest::addColumn<bool>("withEmail");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("email") << true << "carol@example.org"
                               << "Register | Confirm your email"
                               << "your email carol@example.org<br> Please";
        QTest::newRow("phone") << false << "+33612345678"
                               << "Register | Confirm your phone number"
                               << "your phone number +33612345678<br> Please";
        // The address holds bold tags. In the explanation, which is rich text, each angle bracket
        // must arrive as its HTML entity with the invisible separator U+2063 in front, so that the
        // tags are shown as characters and make nothing bold.
        QTest::newRow("markup in the address")
            << true << "<b>x</b>@example.org"
            << "Register | Confirm your email"
            << "your email \u2063&lt;b\u2063&gt;x\u2063&lt;/b\u2063&gt;@example.org<br>";
    }

    void codeCheckWordsFollowTheChannel() {
        QFETCH(bool, withEmail);
        QFETCH(QString, address);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        auto page = show("Form/Register/RegisterCheckingPage.qml");
        QVERIFY(page);
        page->setProperty("registerWithEmail", withEmail);
        page->setProperty("address", address);
        QCOMPARE(text(item("title")), title);
        // contains() is enough here, as the row gives just the part of the sentence around the
        // address.
        QVERIFY2(text(item("explanation")).contains(shown), qPrintable(text(item("explanation"))));
        QSignalSpy back(page, SIGNAL(returnToRegister()));
        // The box is empty, so Backspace has nothing to delete and moves the focus to the back
        // button. Space then presses the focused button, and the user gets back to the form by
        // keyboard alone.
        click("digitInput0");
        QTest::keyClick(mWindow.get(), Qt::Key_Backspace);
        QTRY_VERIFY(item("backButton")->hasActiveFocus());
        QTest::keyClick(mWindow.get(), Qt::Key_Space);
        QTRY_COMPARE(back.count(), 1);
    }

    // A code pasted with Control+V fills the boxes when it is made of digits only; four digits are sent once.
    void codeCheckTakesPastedDigits_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("four digits") << "4821"
                                     << "4821" << QStringList{"4821"};
        QTest::newRow("two digits") << "48"
                                    << "48" << QStringList{};
        // One character that is no digit rejects the whole text: the boxes stay empty, where
        // keeping the digits alone would have left 481. The next row treats a trailing line break
        // the same way.
        QTest::newRow("letter among digits") << "48a1"
                                             << "" << QStringList{};
        QTest::newRow("line break after") << "4821\n"
                                          << "" << QStringList{};
    }

    void codeCheckTakesPastedDigits() {
        QFETCH(QString, clipboard);
        QFETCH(QString, boxes);
        QFETCH(QStringList, sent);
        auto page = show("Form/Register/RegisterCheckingPage.qml");
        QVERIFY(page);
        QStringList codes;
        mSentCodes = &codes;
        // No page is set, so onSendCode records the codes and contacts no service.
        mCheckingPage = nullptr;
        connect(page, SIGNAL(sendCode(QString)), this, SLOT(onSendCode(QString)));
        QGuiApplication::clipboard()->setText(clipboard);
        click("digitInput0");
        // Control is held around the V and then released; the last check wants the page to have
        // noticed the release, or later keys could be taken for shortcuts.
        QTest::keyPress(mWindow.get(), Qt::Key_Control);
        QTest::keyClick(mWindow.get(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyRelease(mWindow.get(), Qt::Key_Control);
        QString shown;
        // Reads the boxes from left to right; an empty box adds nothing, so "48" is two filled
        // boxes followed by two empty ones.
        for (int i = 0; i < 4; ++i)
            shown += text(item(QStringLiteral("digitInput%1").arg(i)));
        QCOMPARE(shown, boxes);
        QCOMPARE(codes, sent);
        QVERIFY(!page->property("ctrlIsPressed").toBool());
    }

    // The form's checks, in order, each under its own field; nothing is sent while one fails.
    void registerFormTellsTheFirstMissingValue_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << 0 << QStringList{"", "", "", "", ""} << "usernameItem"
                                   << "Please enter a username";
        // From here on the rows get one check further each time: the user name is there, then the
        // password, then a matching confirmation, so each row ends at the next check.
        QTest::newRow("no password") << 0 << QStringList{"dave", "", "", "", ""} << "passwordItem"
                                     << "Please enter a password";
        QTest::newRow("passwords differ") << 0 << QStringList{"dave", "secret1", "secret2", "", ""} << "passwordItem"
                                          << "Passwords do not match";
        QTest::newRow("no phone number") << 0 << QStringList{"dave", "secret1", "secret1", "", ""} << "phoneNumberInput"
                                         << "Please enter a phone number";
        QTest::newRow("no email") << 1 << QStringList{"dave", "secret1", "secret1", "", ""} << "emailItem"
                                  << "Please enter an email";
    }

    void registerFormTellsTheFirstMissingValue() {
        QFETCH(int, tab);
        QFETCH(QStringList, values);
        QFETCH(QString, field);
        QFETCH(QString, message);
        auto page = show("Form/Register/RegisterPage.qml");
        QVERIFY(page);
        fillRegisterForm(tab, values);
        QSignalSpy validation(page, SIGNAL(browserValidationRequested()));
        // Disabled before the terms are accepted, so the click below tests the form's checks and
        // not the box.
        QVERIFY(!item("createButton")->isEnabled());
        acceptTerms();
        click("createButton");
        QTRY_COMPARE(item(field)->property("errorMessage").toString(), message);
        // find() also returns hidden items, which covers the field on the tab that is not shown.
        // The row whose message was expected is skipped.
        for (const char *other : {"usernameItem", "passwordItem", "phoneNumberInput", "emailItem"})
            if (field != QLatin1String(other))
                QCOMPARE(find(QLatin1String(other))->property("errorMessage").toString(), QString());
        // Neither the request for browser validation nor an opened page may follow a failed check.
        QCOMPARE(validation.count(), 0);
        QVERIFY(mBrowser.opened.values().isEmpty());
        screenshot(QStringLiteral("register-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }

    // The terms sentence: a click beside the links toggles the box, a click on a link opens it and leaves the box.
    void registerTermsSentenceTogglesAndOpensLinks() {
        QVERIFY(show("Form/Register/RegisterPage.qml"));
        auto sentence = item("privacyLinkText");
        auto box = item("termsCheckBox");
        // Three units in from the left edge, which lies on the plain words before the first link.
        const QPoint end = sentence->mapToScene(QPointF(3, sentence->height() / 2)).toPoint();
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, end);
        QTRY_VERIFY(box->property("checked").toBool());
        QVERIFY(item("createButton")->isEnabled());
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, end);
        QTRY_VERIFY(!box->property("checked").toBool());
        // "I accept the " comes before the first link.
        QPoint link;
        // Where the first link begins depends on the font, so the middle line of the sentence is
        // probed unit by unit until linkAt() returns an address. The click then goes three units
        // further in, away from the link's edge. A null point means "not found yet".
        for (int x = 0; x < sentence->width() && link.isNull(); ++x) {
            QString href;
            QMetaObject::invokeMethod(sentence, "linkAt", Q_RETURN_ARG(QString, href), Q_ARG(qreal, x),
                                      Q_ARG(qreal, sentence->height() / 2));
            if (!href.isEmpty())
                link = sentence->mapToScene(QPointF(x + 3, sentence->height() / 2)).toPoint();
        }
        QVERIFY(!link.isNull());
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, link);
        QTRY_COMPARE(mBrowser.opened.values(), QStringList{"https://www.quilbex7.test/terms-of-use"});
        // The click before left the box unchecked, so it would be checked now if the link had
        // toggled it as well.
        QVERIFY(!box->property("checked").toBool());
    }

    // Creation by e-mail against the account service: the captcha page opens, the account is created and the code
    // sent; a user name the service refuses is told under the user name.
    void registerFormCreatesTheAccount_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("created");
        QTest::newRow("accepted") << "erin" << true;
        // This name passes the form's own checks, as validation is requested in both rows; the
        // refusal comes from the service.
        QTest::newRow("refused user name") << "E!" << false;
    }

    void registerFormCreatesTheAccount() {
        QFETCH(QString, username);
        QFETCH(bool, created);
        QVERIFY(startService());
        mBrowser.follow = true;
        auto page = show("Form/Register/RegisterPage.qml");
        QVERIFY(page);
        // Tab 1 is the e-mail form. The phone number is left empty and its field is not touched.
        fillRegisterForm(1, {username, "secret-erin", "secret-erin", "", "erin@example.org"});
        acceptTerms();
        QSignalSpy validation(page, SIGNAL(browserValidationRequested()));
        // The spies exist before the click, so that an answer from the local service cannot come
        // too early for them.
        QSignalSpy succeeded(registerPage(), &RegisterPage::newAccountCreationSucceed);
        QSignalSpy refused(registerPage(), &RegisterPage::errorInField);
        click("createButton");
        QCOMPARE(validation.count(), 1);
        if (created) {
            // The signal must carry the e-mail flag and the typed address, and the service's
            // outbox must show the code going to that same address.
            QTRY_COMPARE_WITH_TIMEOUT(succeeded.count(), 1, EventTimeoutMs);
            QCOMPARE(succeeded.first().at(0).toBool(), true);
            QCOMPARE(succeeded.first().at(1).toString(), QStringLiteral("erin@example.org"));
            QCOMPARE(lastCode(QStringLiteral("erin"), QStringLiteral("email")).second,
                     QStringLiteral("erin@example.org"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(refused.count() > 0, EventTimeoutMs);
            QTRY_COMPARE(item("usernameItem")->property("errorMessage").toString(),
                         QStringLiteral("The given data was invalid."));
            // Checked after the refusal has arrived, so a success before it would have been
            // counted.
            QCOMPARE(succeeded.count(), 0);
        }
        screenshot(QStringLiteral("register-created-%1").arg(created ? "yes" : "no"));
    }

    // Continue reports the index of the checked card; a click on the checked card changes nothing.
    void securityModeReportsTheCheckedCard_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("index");
        QTest::newRow("untouched") << QStringList{} << 0;
        QTest::newRow("interoperable") << QStringList{"modeCard1"} << 1;
        QTest::newRow("back to the first") << QStringList{"modeCard1", "modeCard0"} << 0;
        // A second click on the checked card must not uncheck it, or Continue would have no mode
        // to report.
        QTest::newRow("checked card again") << QStringList{"modeCard1", "modeCard1"} << 1;
    }

    void securityModeReportsTheCheckedCard() {
        QFETCH(QStringList, clicks);
        QFETCH(int, index);
        auto page = show("Form/Security/SecurityModePage.qml");
        QVERIFY(page);
        for (const auto &card : clicks)
            click(card);
        // The two comparisons together require exactly one checked card.
        QCOMPARE(item("modeCard0")->property("checked").toBool(), index == 0);
        QCOMPARE(item("modeCard1")->property("checked").toBool(), index == 1);
        QSignalSpy selected(page, SIGNAL(modeSelected(int)));
        click("continueButton");
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), index);
        if (clicks.isEmpty())
            screenshot("security-mode");
    }

    // The frame's margins follow the window: floors at its minimum size, design values at the design size.
    void layoutMarginsFollowTheWindow_data() {
        QTest::addColumn<bool>("minimum");
        QTest::newRow("minimum size") << true;
        QTest::newRow("design size") << false;
    }

    void layoutMarginsFollowTheWindow() {
        QFETCH(bool, minimum);
        auto page = show("Form/Security/SecurityModePage.qml");
        QVERIFY(page);
        // The minimum comes from the window itself, so the case follows if that size is changed.
        const int width = minimum ? mWindow->minimumWidth() : 1512;
        const int height = minimum ? mWindow->minimumHeight() : 1007;
        mWindow->resize(width, height);
        QTRY_COMPARE(mWindow->height(), height);
        auto about = item("aboutButton");
        auto title = item("titleLayout");
        auto centre = item("centerLayout");
        const qreal dp = scale(page);
        QVERIFY(dp > 0);
        // Takes the design length and the floor, and scales the one that applies. With dp at 0.5,
        // expected(42, 5) is 21 at the design size and 3, rounded from 2.5, at the minimum.
        auto expected = [&](int design, int floor) { return qRound((minimum ? floor : design) * dp); };
        // The space to the right of the button: the window's width less the scene position of the
        // button's right edge.
        QTRY_COMPARE(qRound(mWindow->width() - about->mapToScene(QPointF(about->width(), 0)).x()), expected(42, 5));
        // The layout follows the window's new size at its next polish.
        QTRY_COMPARE(qRound(page->height()), height);
        QTRY_COMPARE(qRound(about->parentItem()->y()), expected(25, 5));
        // The gap between the bottom of the row holding the About button and the top of the title:
        // with the row at 25 and 20 high, a title at 85 gives 40.
        QTRY_COMPARE(qRound(title->y() - (about->parentItem()->y() + about->parentItem()->height())), expected(40, 10));
        QTRY_COMPARE(qRound(centre->y() - (title->y() + title->height())), expected(70, 15));
        screenshot(minimum ? "layout-minimum" : "layout-design");
    }

    // The About button opens the dialog with the product's name; Close closes it; the privacy line is a link.
    void layoutAboutDialogOpensAndCloses() {
        QVERIFY(show("Form/Security/SecurityModePage.qml"));
        QCOMPARE(text(item("aboutButton")), QStringLiteral("About Quilbex7"));
        click("aboutButton");
        QTRY_VERIFY(item("aboutCloseButton") && item("aboutCloseButton")->isVisible());
        screenshot("about");
        click("aboutLineMouseArea");
        QTRY_COMPARE(mBrowser.opened.values(), QStringList{"https://www.quilbex7.test/privacy-policy"});
        auto dialog = mWindow->property("page").value<QQuickItem *>()->findChild<QObject *>("aboutPopup");
        // The dialog must still be open after the click on the link, as only the Close button
        // below may end it.
        QVERIFY(dialog && dialog->property("opened").toBool());
        click("aboutCloseButton");
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }
};

// Starts the virtual display before anything of Qt, and returns 1 without running a case if that
// fails. display lives until main returns, so it outlasts the application that draws on it.
int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        // Large enough for the biggest window of the cases, 1512 by 1007.
        options.width = 1600;
        options.height = 1050;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    // The xcb platform reads the display from the environment when the application is made, so
    // this has to come before run().
    display->exportEnvironment();
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<SignInPagesTest>(argc, argv, options);
}

#include "tst_signinpages.moc"
