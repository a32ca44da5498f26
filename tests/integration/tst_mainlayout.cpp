#include "AccountProfile.hpp"
#include "EngineCalls.hpp"
#include "ItemSearch.hpp"
#include "RecordingBrowser.hpp"
#include "SdkThread.hpp"
#include "WindowSuiteMain.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/login/LoginPage.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/account/AccountModel.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/RequestDialog.hpp"
#include "tools/Utils.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/oidc_provider.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

// The real main window of a user with an account on kamailio, on a virtual display: its window services (toasts
// raised from the SDK thread, confirmations asked by native code), the main layout's tabs and contextual pages,
// and the do-not-disturb switch of the top bar.
namespace {
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-Layout-5w1";

std::unique_ptr<testpeers::Kamailio> gKamailio;
// The engine's own SIP port, where the scripted callers and senders reach it.
int gSipPort = 0;

bool writeAccount(const QTemporaryDir &) {
    return writeAliceProfile(*gKamailio, gSipPort, QString::fromLatin1(AlicePassword));
}

// The QML files the engine is asked for while it lives, named from the module's folder.
class QmlFilesSeen : public QQmlAbstractUrlInterceptor {
public:
    explicit QmlFilesSeen(QQmlEngine *engine) : mEngine(engine) { mEngine->addUrlInterceptor(this); }
    ~QmlFilesSeen() override { mEngine->removeUrlInterceptor(this); }
    Q_DISABLE_COPY_MOVE(QmlFilesSeen)

    // Asked on the engine's loader thread too.
    QUrl intercept(const QUrl &url, DataType type) override {
        static const QString Module = QStringLiteral("/qt/qml/Parlovox/");
        if (type == QmlFile && url.path().startsWith(Module)) {
            QMutexLocker lock(&mMutex);
            mFiles << url.path().mid(Module.size());
        }
        return url;
    }

    QStringList files() const {
        QMutexLocker lock(&mMutex);
        return mFiles;
    }

private:
    QQmlEngine *mEngine;
    mutable QMutex mMutex;
    QStringList mFiles;
};
} // namespace

class MainLayoutTest : public QObject {
    Q_OBJECT

    // Made with the suite, before the engine has made the main window.
    QmlFilesSeen mFilesAtStart{App::getInstance()->findChild<QQmlApplicationEngine *>()};

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    template <typename T = QQuickItem> T *find(const QString &name) const {
        if (!window())
            return nullptr;
        for (auto item : window()->findChildren<T *>(name))
            if (!std::is_base_of_v<QQuickItem, T> || qobject_cast<QQuickItem *>(item)->isVisible())
                return item;
        return nullptr;
    }

    QString currentPage() const {
        auto view = window()->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView"));
        auto item = view ? view->property("currentItem").value<QQuickItem *>() : nullptr;
        return item ? item->objectName() + QStringLiteral(" ") + QString::fromLatin1(item->metaObject()->className())
                    : QStringLiteral("no page in ") + QString::fromLatin1(window()->metaObject()->className()) +
                          QStringLiteral(" ") + window()->title() + QStringLiteral(" view ") +
                          (view ? QStringLiteral("found") : QStringLiteral("missing"));
    }

    QQuickItem *tabbar() const { return find(QStringLiteral("tabbar")); }
    int tabIndex() const { return tabbar()->property("currentIndex").toInt(); }

    QQuickItem *tabButton(int index) const {
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabbar(), "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, index));
        return button;
    }

    QString shownPage() const {
        auto area = find(QStringLiteral("mainStackLayout"));
        if (!area)
            return {};
        const int index = area->property("currentIndex").toInt();
        const auto pages = area->childItems();
        return index >= 0 && index < pages.size() ? pages.at(index)->objectName() : QString();
    }

    QString stackTop() const {
        auto stack = find(QStringLiteral("mainStackView"));
        auto top = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return top ? top->objectName() : QString();
    }

    // The name of the first contact the search results list, or nothing.
    // A contact of the program's own list, with one address.
    static void addContact(const char *name, const std::string &address) {
        inSdkThread([name, address]() {
            auto contact = engine()->createFriend();
            contact->setName(name);
            contact->setAddress(parlovox::Factory::get()->createAddress(address));
            FriendLists::appList()->addFriend(contact);
        });
    }
    static QString firstResultOf(QQuickItem *results) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(results, "getFirstContact", Q_RETURN_ARG(QQuickItem *, item));
        return item ? item->property("displayName").toString() : QString();
    }

    void click(QQuickItem *target) {
        QVERIFY(target);
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible() && target->width() > 0, EventTimeoutMs);
        // Where the layouts have placed it by now.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // The toasts the window lists, oldest first.
    QList<QObject *> toasts() const {
        auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        QList<QObject *> result;
        if (list)
            for (const auto &value : list->property("popupList").toList())
                result << value.value<QObject *>();
        return result;
    }

    static int badge(QQuickItem *button) {
        for (auto child : button->childItems())
            if (child->property("unread").isValid())
                return child->isVisible() ? child->property("unread").toInt() : 0;
        return -2;
    }

    // A click in the top bar's search field, again while a window that is going away still holds the keyboard.
    void focusSearchField(QQuickItem *field) {
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                click(field);
                return window()->isActive() && field->hasActiveFocus();
            }(),
            EventTimeoutMs);
    }

    // Switches the presence watch of the user's contacts, and gives it back as it was at the end of the scope.
    static auto watchPresence(bool enabled) {
        const bool before = inSdkThread([enabled]() {
            const bool was = FriendLists::appList()->subscriptionsEnabled();
            FriendLists::appList()->enableSubscriptions(enabled);
            return was;
        });
        return qScopeGuard(
            [before]() { inSdkThread([before]() { FriendLists::appList()->enableSubscriptions(before); }); });
    }

    static testpeers::Sipp::Options directPeer(const std::string &file, unsigned calls) {
        testpeers::Sipp::Options options;
        options.scenario = file;
        options.target = "127.0.0.1:" + std::to_string(gSipPort);
        options.service = "alice";
        options.calls = calls;
        options.keys = {{"domain", gKamailio->domain()}};
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort()), "-l", "1"};
        return options;
    }

    void screenshot(const QString &name) {
        QVERIFY(window()->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/mainlayout-%1.png").arg(name)));
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(tabbar(), qPrintable(currentPage()), StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getState(); }),
                                  parlovox::RegistrationState::Ok, EventTimeoutMs);
    }

    void firstStartOpensTheContactsTab() {
        QCOMPARE(tabIndex(), 1);
        QCOMPARE(shownPage(), QStringLiteral("contactPage"));
        screenshot("contacts");
    }

    // The tab bar passes the first tab on its way to the saved one: the start still loads no page but the shown one.
    void theStartLoadsOnlyTheShownTabsPage() {
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("contactPage"))->property("item").value<QObject *>(),
                                 EventTimeoutMs);
        const QStringList loaded = mFilesAtStart.files();
        const QByteArray files = loaded.join(QLatin1Char(' ')).toUtf8();
        QVERIFY2(loaded.contains(QStringLiteral("view/Page/Main/Contact/ContactPage.qml")), files.constData());
        QVERIFY2(!loaded.contains(QStringLiteral("view/Page/Main/Call/CallPage.qml")), files.constData());
    }

    // A tab's page, and the types only it uses, are loaded when the tab is first shown: the start loads only the
    // page shown.
    void aTabLoadsItsPageWhenFirstShown() {
        QmlFilesSeen seen(qmlEngine(window()));
        click(tabButton(2));
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QStringLiteral("chatPage"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("chatPage"))->property("item").value<QObject *>(), EventTimeoutMs);
        const QStringList loaded = seen.files();
        const QByteArray files = loaded.join(QLatin1Char(' ')).toUtf8();
        QVERIFY2(loaded.contains(QStringLiteral("view/Page/Main/Chat/ChatPage.qml")), files.constData());
        QVERIFY2(loaded.contains(QStringLiteral("view/Control/Display/Chat/ChatMessagesListView.qml")),
                 files.constData());
        screenshot("conversations-first-shown");
    }

    // Each tab shows its page, only that one exists, and the choice is kept for the next start.
    void eachTabShowsItsPage_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("page");
        QTest::newRow("calls") << 0 << "callPage";
        QTest::newRow("conversations") << 2 << "chatPage";
        QTest::newRow("contacts") << 1 << "contactPage";
    }

    void eachTabShowsItsPage() {
        QFETCH(int, tab);
        QFETCH(QString, page);
        click(tabButton(tab));
        QTRY_COMPARE_WITH_TIMEOUT(tabIndex(), tab, EventTimeoutMs);
        QCOMPARE(shownPage(), page);
        int loaded = 0;
        for (auto page : find(QStringLiteral("mainStackLayout"))->childItems())
            loaded += page->property("item").value<QObject *>() != nullptr;
        QCOMPARE(loaded, 1);
        QCOMPARE(SettingsCore::getInstance()->getLastActiveTabIndex(), tab);
    }

    // The layout's dial-pad request is passed on to the call page while that page is loaded.
    void theNumPadRequestReachesTheCallPage() {
        click(tabButton(0));
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QStringLiteral("callPage"), EventTimeoutMs);
        auto loader = find(QStringLiteral("callPage"));
        QVERIFY(loader);
        QTRY_VERIFY_WITH_TIMEOUT(loader->property("item").value<QObject *>(), EventTimeoutMs);
        auto page = loader->property("item").value<QObject *>();
        QObject *layout = loader->parent();
        while (layout && layout->metaObject()->indexOfSignal("openNumPadRequest()") < 0)
            layout = layout->parent();
        QVERIFY(layout);
        QSignalSpy request(page, SIGNAL(openNumPadRequest()));
        QVERIFY(QMetaObject::invokeMethod(layout, "openNumPadRequest"));
        QCOMPARE(request.count(), 1);
    }

    // Missed calls and received messages mark the calls and conversations tabs; opening the calls tab clears its
    // mark.
    void missedCallsAndMessagesMarkTheirTabs() {
        click(tabButton(1));
        QTRY_COMPARE_WITH_TIMEOUT(tabIndex(), 1, EventTimeoutMs);
        QCOMPARE(badge(tabButton(0)), 0);
        testpeers::Sipp sender(directPeer("direct-message.xml", 2));
        const auto sent = sender.wait();
        QVERIFY2(sent.success, sent.describe().c_str());
        testpeers::Sipp caller(directPeer("direct-cancelled.xml", 1));
        const auto called = caller.wait();
        QVERIFY2(called.success, called.describe().c_str());
        QTRY_COMPARE_WITH_TIMEOUT(badge(tabButton(0)), 1, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(badge(tabButton(2)), 2, EventTimeoutMs);
        QCOMPARE(badge(tabButton(1)), 0);
        screenshot("badges");
        click(tabButton(0));
        QTRY_COMPARE_WITH_TIMEOUT(badge(tabButton(0)), 0, EventTimeoutMs);
        QCOMPARE(badge(tabButton(2)), 2);
    }

    // Without a meeting server on the account, the meetings tab keeps its place but is not shown.
    void theMeetingsTabWaitsForAMeetingServer() {
        QVERIFY(tabButton(3));
        QVERIFY(!tabButton(3)->isVisible());
        QCOMPARE(tabbar()->property("visibleCount").toInt(), 3);
    }

    // The options menu makes its entries when it first opens, shows them, and keeps them for the next time.
    void theOptionsMenuMakesItsEntriesWhenFirstOpened() {
        QVERIFY(!window()->findChild<QObject *>(QStringLiteral("helpButton")));
        auto menu = find(QStringLiteral("settingsMenuButton"));
        click(menu);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("helpButton")), EventTimeoutMs);
        for (const auto name : {"accountButton", "dndButton", "settingsButton", "helpButton", "quitButton"})
            QVERIFY2(find(QLatin1String(name))->height() > 0, name);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        screenshot("options-menu");
        auto entry = find(QStringLiteral("helpButton"));
        click(menu);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("checked").toBool(), EventTimeoutMs);
        click(menu);
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("helpButton")), entry, EventTimeoutMs);
        click(menu);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("checked").toBool(), EventTimeoutMs);
    }

    // The help page lies over the tabs, which mark none while it is open and come back as they were.
    void helpLiesOverThePagesAndGoesBack() {
        click(find(QStringLiteral("settingsMenuButton")));
        click(find(QStringLiteral("helpButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("helpPage"), EventTimeoutMs);
        QCOMPARE(tabIndex(), -1);
        QVERIFY(!find(QStringLiteral("settingsMenuButton"))->property("checked").toBool());
        screenshot("help");
        // Settings replace help: one contextual page at a time.
        click(find(QStringLiteral("settingsMenuButton")));
        click(find(QStringLiteral("settingsButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("settingsPage"), EventTimeoutMs);
        QCOMPARE(find(QStringLiteral("mainStackView"))->property("depth").toInt(), 2);
        QCOMPARE(tabIndex(), -1);
        // A tab closes it and is the one shown.
        click(tabButton(0));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("mainStackLayout"), EventTimeoutMs);
        QCOMPARE(tabIndex(), 0);
        QCOMPARE(shownPage(), QStringLiteral("callPage"));
        click(find(QStringLiteral("settingsMenuButton")));
        click(find(QStringLiteral("helpButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("helpPage"), EventTimeoutMs);
        const int held = tabIndex();
        QCOMPARE(held, -1);
        // Back: the tab marked before comes back.
        click(find(QStringLiteral("backButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("mainStackLayout"), EventTimeoutMs);
        QCOMPARE(tabIndex(), 0);
        QCOMPARE(shownPage(), QStringLiteral("callPage"));
    }

    // The help page's right pane holds one troubleshooting form however often it is chosen; a link entry removes it
    // before the link goes to the desktop's browser, the version entry leaves it.
    void helpKeepsOneTroubleshootingFormAndLinksClearIt() {
        RecordingBrowser browser;
        browser.follow = false;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        const auto unset = qScopeGuard([]() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        click(find(QStringLiteral("settingsMenuButton")));
        click(find(QStringLiteral("helpButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("helpPage"), EventTimeoutMs);
        auto help = find(QStringLiteral("helpPage"));
        auto pane = help->property("rightPanelStackView").value<QQuickItem *>();
        QVERIFY(pane);
        QCOMPARE(pane->property("depth").toInt(), 0);
        for (int i = 0; i < 2; ++i) {
            click(find(QStringLiteral("troubleshootingButton")));
            QTRY_COMPARE_WITH_TIMEOUT(pane->property("depth").toInt(), 1, EventTimeoutMs);
        }
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QCOMPARE(pane->property("depth").toInt(), 1);
        QCOMPARE(pane->property("currentItem").value<QObject *>()->property("titleText").toString(),
                 QStringLiteral("Troubleshooting"));
        screenshot("help-troubleshooting");
        click(find(QStringLiteral("versionButton")));
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QCOMPARE(pane->property("depth").toInt(), 1);
        click(find(QStringLiteral("privacyPolicyButton")));
        QTRY_COMPARE_WITH_TIMEOUT(browser.opened.values(),
                                  QStringList{QStringLiteral("https://www.quilbex7.test/privacy-policy")},
                                  EventTimeoutMs);
        QCOMPARE(pane->property("depth").toInt(), 0);
        click(find(QStringLiteral("backButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("mainStackLayout"), EventTimeoutMs);
    }

    // The menu switches do-not-disturb through the settings, and the bell of the top bar follows.
    void doNotDisturbFromTheMenuAndTheBell() {
        auto settings = SettingsCore::getInstance();
        QVERIFY(!settings->getDnd());
        QVERIFY(!find(QStringLiteral("deactivateDndButton")));
        click(find(QStringLiteral("settingsMenuButton")));
        QCOMPARE(find(QStringLiteral("dndButton"))->property("text").toString(),
                 QStringLiteral("Enable do not disturb"));
        click(find(QStringLiteral("dndButton")));
        QTRY_VERIFY_WITH_TIMEOUT(settings->getDnd(), EventTimeoutMs);
        QVERIFY(inSdkThread([]() { return engine()->getConfig()->getBool("ui", "do_not_disturb", false); }));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("deactivateDndButton")), EventTimeoutMs);
        screenshot("dnd");
        // The menu now offers to switch it off, and does.
        click(find(QStringLiteral("settingsMenuButton")));
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("dndButton"))->property("text").toString(),
                                  QStringLiteral("Disable do not disturb"), EventTimeoutMs);
        click(find(QStringLiteral("dndButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!settings->getDnd(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("deactivateDndButton")), EventTimeoutMs);
    }

    // The bell is made only while do-not-disturb is on; its own menu switches it off, and the bell goes.
    void theBellIsMadeWhileDoNotDisturbIsOnAndSwitchesItOff() {
        auto settings = SettingsCore::getInstance();
        QVERIFY(!settings->getDnd());
        QVERIFY(!window()->findChild<QObject *>(QStringLiteral("deactivateDndButton")));
        settings->setDnd(true);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("deactivateDndButton")), EventTimeoutMs);
        click(find(QStringLiteral("deactivateDndButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("disableDndButton")), EventTimeoutMs);
        click(find(QStringLiteral("disableDndButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!settings->getDnd(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!window()->findChild<QObject *>(QStringLiteral("deactivateDndButton")),
                                 EventTimeoutMs);
    }

    // A long press of the right button on the menu button opens the debug menu, which is made only then.
    void aLongRightPressOnTheMenuButtonOpensTheDebugMenu() {
        const auto crashButton = [this]() {
            return qobject_cast<QQuickItem *>(findMadeAnywhere(window(), [](QObject *object) {
                return qobject_cast<QQuickItem *>(object) &&
                       object->property("text").toString() == QStringLiteral("debug: force crash");
            }));
        };
        QVERIFY(!crashButton());
        auto menu = find(QStringLiteral("settingsMenuButton"));
        QVERIFY(menu);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        const QPoint centre = menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2)).toPoint();
        QTest::mousePress(window(), Qt::RightButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(crashButton() && crashButton()->isVisible(), EventTimeoutMs);
        QTest::mouseRelease(window(), Qt::RightButton, {}, centre);
        auto debugMenu = window()->findChild<QObject *>(QStringLiteral("debugPopup"));
        QVERIFY(debugMenu);
        QMetaObject::invokeMethod(debugMenu, "close");
        QTRY_VERIFY_WITH_TIMEOUT(!crashButton()->isVisible(), EventTimeoutMs);
    }

    // The search results are made by the first letter typed, not with the layout, and that letter already searches.
    void theSearchResultsAreMadeByTheFirstLetterTyped() {
        addContact("Zoe First", "sip:zoe@quilbex7.test");
        auto bar = find(QStringLiteral("magicSearchBar"));
        QVERIFY(!bar->findChild<QObject *>(QStringLiteral("searchResults")));
        auto field = bar->findChild<QQuickItem *>(QStringLiteral("searchField"));
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        focusSearchField(field);
        QTest::keyClick(window(), 'z');
        QPointer<QQuickItem> results;
        QTRY_VERIFY_WITH_TIMEOUT(results = bar->findChild<QQuickItem *>(QStringLiteral("searchResults")),
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(firstResultOf(results), QStringLiteral("Zoe First"), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        screenshot("search-first-letter");
        QMetaObject::invokeMethod(bar, "clearText");
        QTRY_VERIFY_WITH_TIMEOUT(!bar->findChild<QObject *>(QStringLiteral("listPopup"))->property("visible").toBool(),
                                 EventTimeoutMs);
        QCOMPARE(bar->findChild<QQuickItem *>(QStringLiteral("searchResults")), results.data());
    }

    // Text typed into the top bar's search opens the results under it, each contact with its call buttons; an
    // emptied field closes them.
    void theSearchBarListsMatchingContactsUnderIt() {
        addContact("Dora Search", "sip:dora@quilbex7.test");
        auto bar = find(QStringLiteral("magicSearchBar"));
        auto field = bar->findChild<QQuickItem *>(QStringLiteral("searchField"));
        auto popup = bar->findChild<QObject *>(QStringLiteral("listPopup"));
        // The results' shadow, two effects and two textures, is made only while they show.
        auto shadow =
            popup->property("background").value<QQuickItem *>()->findChild<QQuickItem *>(QStringLiteral("shadow"));
        QVERIFY(shadow);
        QVERIFY(!shadow->property("item").value<QQuickItem *>());
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        click(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), EventTimeoutMs);
        for (const char key : {'d', 'o', 'r', 'a'})
            QTest::keyClick(window(), key);
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), EventTimeoutMs);
        QVERIFY(shadow->property("item").value<QQuickItem *>());
        auto results = bar->findChild<QQuickItem *>(QStringLiteral("searchResults"));
        QVERIFY(results);
        auto contacts = results->findChild<QQuickItem *>(QStringLiteral("contactsList"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (QMetaObject::invokeMethod(contacts, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0)),
             row && row->property("displayName").toString() == QStringLiteral("Dora Search")),
            EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(row->findChild<QQuickItem *>(QStringLiteral("callButton"))->isVisible(),
                                 EventTimeoutMs);
        QVERIFY(!row->findChild<QQuickItem *>(QStringLiteral("friendPopup"))->isVisible());
        screenshot("search");
        QMetaObject::invokeMethod(bar, "clearText");
        QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!shadow->property("item").value<QQuickItem *>(), EventTimeoutMs);
    }

    // A result's message button opens the conversation with that contact and leaves the search: the results close
    // rather than stay over the conversation's header.
    void aResultsMessageButtonOpensTheConversationAndClosesTheResults() {
        addContact("Mira Message", "sip:mira@quilbex7.test");
        click(tabButton(1));
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QStringLiteral("contactPage"), EventTimeoutMs);
        auto bar = find(QStringLiteral("magicSearchBar"));
        auto field = bar->findChild<QQuickItem *>(QStringLiteral("searchField"));
        auto popup = bar->findChild<QObject *>(QStringLiteral("listPopup"));
        focusSearchField(field);
        for (const char key : {'m', 'i', 'r', 'a'})
            QTest::keyClick(window(), key);
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), EventTimeoutMs);
        auto results = bar->findChild<QQuickItem *>(QStringLiteral("searchResults"));
        QVERIFY(results);
        QTRY_COMPARE_WITH_TIMEOUT(firstResultOf(results), QStringLiteral("Mira Message"), EventTimeoutMs);
        QQuickItem *row = nullptr;
        QVERIFY(QMetaObject::invokeMethod(results, "getFirstContact", Q_RETURN_ARG(QQuickItem *, row)));
        QVERIFY(row);
        click(row->findChild<QQuickItem *>(QStringLiteral("chatButton")));
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QStringLiteral("chatPage"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), EventTimeoutMs);
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!field->hasActiveFocus());
        screenshot("search-message");
    }

    // On an empty search the dial-pad button leads to the new-call form with its pad open, and closes the pad again.
    // Return in the search calls the first contact found, on the wire; the call just placed empties the search, takes
    // the focus from it and turns the calls tab back to its history.
    void theSearchBarHandsOffTheCallToTheCallPage() {
        click(tabButton(1));
        QTRY_COMPARE_WITH_TIMEOUT(tabIndex(), 1, EventTimeoutMs);
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);

        auto bar = find(QStringLiteral("magicSearchBar"));
        auto field = bar->findChild<QQuickItem *>(QStringLiteral("searchField"));
        auto dialer = bar->findChild<QQuickItem *>(QStringLiteral("dialerButton"));
        QVERIFY(dialer);
        click(dialer);
        QTRY_COMPARE_WITH_TIMEOUT(tabIndex(), 0, EventTimeoutMs);
        QCOMPARE(shownPage(), QStringLiteral("callPage"));
        const auto listPage = [this]() {
            auto list = find(QStringLiteral("listStackView"));
            auto page = list ? list->property("currentItem").value<QQuickItem *>() : nullptr;
            return page ? page->objectName() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(listPage(), QStringLiteral("newCallItem"), EventTimeoutMs);
        // The form takes the focus once it has slid in: type only after that, as a user would.
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
        QPointer<QObject> pad = bar->property("numericPadPopup").value<QObject *>();
        QVERIFY(pad);
        QTRY_VERIFY_WITH_TIMEOUT(pad->property("visible").toBool(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(dialer->property("checked").toBool(), EventTimeoutMs);
        screenshot("search-dialpad");
        click(dialer);
        QTRY_VERIFY_WITH_TIMEOUT(!pad->property("visible").toBool(), EventTimeoutMs);

        // The callee answers within its own time limit: started once the user is about to call.
        testpeers::Sipp::Options calleeOptions;
        calleeOptions.scenario = "direct-callee.xml";
        calleeOptions.service = "ezra";
        calleeOptions.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp callee(calleeOptions);
        QVERIFY(callee.waitListening(std::chrono::seconds(10)));
        const std::string address = "sip:ezra@127.0.0.1:" + std::to_string(callee.localPort());
        // The callee answers calls only: the contact's presence is not watched.
        const auto watching = watchPresence(false);
        addContact("Ezra Handoff", address);
        focusSearchField(field);
        for (const char key : {'e', 'z', 'r', 'a'})
            QTest::keyClick(window(), key);
        auto popup = bar->findChild<QObject *>(QStringLiteral("listPopup"));
        auto results = bar->findChild<QQuickItem *>(QStringLiteral("searchResults"));
        QVERIFY(results);
        QTRY_COMPARE_WITH_TIMEOUT(firstResultOf(results), QStringLiteral("Ezra Handoff"), EventTimeoutMs);
        QVERIFY(!dialer->isVisible());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto call = calls().front();
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QVERIFY(!inSdkThread([call]() { return call->getParams()->videoEnabled(); }));
        // The calls window took the call; the main window's search and call page are ready for the next one.
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QString(), EventTimeoutMs);
        QVERIFY(!field->hasActiveFocus());
        QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(listPage(), QStringLiteral("historyListItem"), EventTimeoutMs);
        QCOMPARE(tabIndex(), 0);
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_VERIFY_WITH_TIMEOUT(calls().empty(), EventTimeoutMs);
        const auto called = callee.wait();
        QVERIFY2(called.success, called.describe().c_str());
        QVERIFY2(called.messages.find("INVITE " + address + " SIP/2.0") != std::string::npos, called.messages.c_str());
    }

    // A contact with two addresses is called through the window's chooser, on the address the user picks.
    void aContactWithTwoAddressesIsCalledOnTheChosenOne() {
        testpeers::Sipp::Options calleeOptions;
        calleeOptions.scenario = "direct-callee.xml";
        calleeOptions.service = "gina";
        calleeOptions.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp callee(calleeOptions);
        QVERIFY(callee.waitListening(std::chrono::seconds(10)));
        const std::string office = "sip:gina-office@127.0.0.1:" + std::to_string(testpeers::freePort());
        const std::string home = "sip:gina@127.0.0.1:" + std::to_string(callee.localPort());
        const auto watching = watchPresence(false);
        inSdkThread([office, home]() {
            auto contact = engine()->createFriend();
            contact->setName("Gina Twice");
            contact->addAddress(parlovox::Factory::get()->createAddress(office));
            contact->addAddress(parlovox::Factory::get()->createAddress(home));
            FriendLists::appList()->addFriend(contact);
        });
        auto bar = find(QStringLiteral("magicSearchBar"));
        auto field = bar->findChild<QQuickItem *>(QStringLiteral("searchField"));
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        focusSearchField(field);
        for (const char key : {'g', 'i', 'n', 'a'})
            QTest::keyClick(window(), key);
        auto results = bar->findChild<QQuickItem *>(QStringLiteral("searchResults"));
        QVERIFY(results);
        QTRY_COMPARE_WITH_TIMEOUT(firstResultOf(results), QStringLiteral("Gina Twice"), EventTimeoutMs);
        QTest::keyClick(window(), Qt::Key_Return);

        QPointer<QObject> chooser;
        QTRY_VERIFY_WITH_TIMEOUT((chooser = window()->findChild<QObject *>(QStringLiteral("addressChooserPopup"))) &&
                                     chooser->property("opened").toBool(),
                                 EventTimeoutMs);
        QVERIFY(calls().empty());
        auto list = chooser->findChild<QQuickItem *>(QStringLiteral("popuplist"));
        QVERIFY(list);
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 2, EventTimeoutMs);
        // The rows come with the list's next layout.
        QQuickItem *second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, second), Q_ARG(int, 1)), second),
            EventTimeoutMs);
        QCOMPARE(second->property("address").toString(), QString::fromStdString(home));
        // Centred in the window, with both addresses inside its card.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        const auto card = chooser->property("background").value<QQuickItem *>();
        QVERIFY(card);
        const QRectF cardRect(card->mapToScene(QPointF(0, 0)), QSizeF(card->width(), card->height()));
        QVERIFY2(qAbs(cardRect.center().x() - window()->width() / 2.0) <= 1 &&
                     qAbs(cardRect.center().y() - window()->height() / 2.0) <= 1,
                 qPrintable(QDebug::toString(cardRect)));
        const QRectF secondRect(second->mapToScene(QPointF(0, 0)), QSizeF(second->width(), second->height()));
        QVERIFY2(cardRect.contains(secondRect), qPrintable(QDebug::toString(cardRect) + QDebug::toString(secondRect)));
        screenshot("address-chooser");
        click(second);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto call = calls().front();
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        // Closed once chosen, and released.
        QTRY_VERIFY_WITH_TIMEOUT(chooser.isNull() || !chooser->property("visible").toBool(), EventTimeoutMs);
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_VERIFY_WITH_TIMEOUT(calls().empty(), EventTimeoutMs);
        const auto called = callee.wait();
        QVERIFY2(called.success, called.describe().c_str());
        QVERIFY2(called.messages.find("INVITE " + home + " SIP/2.0") != std::string::npos, called.messages.c_str());
    }

    // The voicemail indicator: hidden while nothing waits and no account has a voicemail address; the count of a
    // message-waiting notice; a click calls the voicemail address, or says that there is none.
    void theVoicemailIndicatorSumsWaitingMessagesAndCallsTheVoicemail() {
        auto indicator = window()->findChild<QQuickItem *>(QStringLiteral("voicemail"));
        QVERIFY(indicator);
        QVERIFY(!indicator->isVisible());
        testpeers::Sipp::Options options;
        options.scenario = "voicemail-count.xml";
        options.keys = {{"new_messages", "3"}};
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp voicemail(options);
        QVERIFY(voicemail.waitListening(std::chrono::seconds(10)));
        const auto setParams = [](const std::function<void(parlovox::AccountParams &)> &change) {
            inSdkThread([change]() {
                auto account = engine()->getDefaultAccount();
                auto params = account->getParams()->clone();
                change(*params);
                return account->setParams(params);
            });
        };
        const std::string server = "sip:voicemail@127.0.0.1:" + std::to_string(voicemail.localPort());
        setParams([server](parlovox::AccountParams &params) {
            params.setMwiServerAddress(parlovox::Factory::get()->createAddress(server));
        });
        QTRY_VERIFY_WITH_TIMEOUT(indicator->isVisible(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(indicator->property("voicemailCount").toInt(), 3, EventTimeoutMs);
        QVERIFY(indicator->property("showMwi").toBool());
        const auto notified = voicemail.wait();
        QVERIFY2(notified.success, notified.describe().c_str());
        screenshot("voicemail");
        // Beside the account button, not under it.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        const auto avatar = find(QStringLiteral("avatarButton"));
        QVERIFY(indicator->mapToScene(QPointF(indicator->width(), 0)).x() <= avatar->mapToScene(QPointF(0, 0)).x());

        // One account without a voicemail address: the click only says so.
        click(indicator->findChild<QQuickItem *>(QStringLiteral("voicemailButton")));
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QCOMPARE(toasts().first()->property("title").toString(), QStringLiteral("Error"));
        QCOMPARE(toasts().first()->property("description").toString(),
                 QStringLiteral("The voicemail URI is not defined."));
        QVERIFY(calls().empty());
        QMetaObject::invokeMethod(toasts().first(), "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), EventTimeoutMs);

        // With an address, the click calls it.
        testpeers::Sipp::Options calleeOptions;
        calleeOptions.scenario = "direct-callee.xml";
        calleeOptions.service = "voicemail";
        calleeOptions.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp callee(calleeOptions);
        QVERIFY(callee.waitListening(std::chrono::seconds(10)));
        const int voicemailPort = callee.localPort();
        auto account = App::getInstance()->getAccountList()->getDefaultAccountCore();
        QVERIFY(account);
        const auto model = account->getModel();
        inSdkThread([model, voicemailPort]() {
            model->setVoicemailAddress(QStringLiteral("sip:voicemail@127.0.0.1:%1").arg(voicemailPort));
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(!account->property("voicemailAddress").toString().isEmpty(), EventTimeoutMs);
        click(indicator->findChild<QQuickItem *>(QStringLiteral("voicemailButton")));
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(calls().front()), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_VERIFY_WITH_TIMEOUT(calls().empty(), EventTimeoutMs);
        const auto called = callee.wait();
        QVERIFY2(called.success, called.describe().c_str());
        QVERIFY2(called.messages.find("INVITE sip:voicemail@127.0.0.1:" + std::to_string(voicemailPort) + " SIP/2.0") !=
                     std::string::npos,
                 called.messages.c_str());
        inSdkThread([model]() {
            model->setVoicemailAddress(QString());
            return true;
        });
        setParams([](parlovox::AccountParams &params) { params.setMwiServerAddress(nullptr); });
    }

    // Toasts raised from the SDK thread reach the main window and stack upwards, the oldest lowest.
    void toastsFromTheSdkThreadStackOnTheMainWindow() {
        inSdkThread([]() {
            Utils::showInformationPopup(QStringLiteral("First"), QStringLiteral("one"), true);
            Utils::showInformationPopup(QStringLiteral("Second"), QStringLiteral("two"), false);
            return true;
        });
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 2, EventTimeoutMs);
        const auto list = toasts();
        QCOMPARE(list[0]->property("title").toString(), QStringLiteral("First"));
        QCOMPARE(list[1]->property("isSuccess").toBool(), false);
        const qreal windowHeight = window()->height();
        const qreal first = list[0]->property("height").toReal();
        const qreal second = list[1]->property("height").toReal();
        // The lowest is held 20 inside the window by its margin; the next stacks on its computed place.
        QCOMPARE(list[0]->property("y").toReal(), windowHeight - first - 20);
        QCOMPARE(list[1]->property("y").toReal(), windowHeight - first - 15 - second);
        screenshot("toasts");
        // The lower one closes: the other takes its place and index.
        QMetaObject::invokeMethod(list[0], "close");
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QCOMPARE(toasts().first()->property("index").toInt(), 0);
        QCOMPARE(toasts().first()->property("y").toReal(), windowHeight - second - 20);
        QMetaObject::invokeMethod(toasts().first(), "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), EventTimeoutMs);
    }

    // Settings saved from any page show "Saved" on the main window; an edit that is not saved yet shows nothing.
    void savingSettingsShowsTheSavedToast() {
        auto settings = SettingsCore::getInstance();
        QVERIFY(settings);
        const QString before = settings->getDownloadFolder();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        settings->setDownloadFolder(folder.path());
        QVERIFY(!settings->getIsSaved());
        QVERIFY(toasts().isEmpty());
        settings->save();
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        const auto toast = toasts().first();
        QCOMPARE(toast->property("title").toString(), QStringLiteral("Saved"));
        QCOMPARE(toast->property("description").toString(), QStringLiteral("Changes have been saved"));
        QVERIFY(toast->property("isSuccess").toBool());
        screenshot("saved-toast");
        QMetaObject::invokeMethod(toast, "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), EventTimeoutMs);

        settings->setDownloadFolder(before);
        QVERIFY(!settings->getIsSaved());
        // Whatever the change to unsaved would show is on screen by now.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QVERIFY(toasts().isEmpty());
        settings->save();
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QMetaObject::invokeMethod(toasts().first(), "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), EventTimeoutMs);
    }

    // After a sign-in the window offers the video codecs the program can download, from the downloadable video list
    // only, and attaches that list once.
    void theCodecOfferFollowsTheDownloadableVideoList() {
        auto downloader = window()->findChild<QObject *>(QStringLiteral("codecDownloader"));
        QVERIFY(downloader);
        QVERIFY(QMetaObject::invokeMethod(window(), "proposeH264CodecsDownload"));
        auto list = downloader->property("model").value<QObject *>();
        QVERIFY(list);
        QCOMPARE(list->metaObject()->className(), "PayloadTypeProxy");
        QCOMPARE(list->property("filterType").toInt(), 4 | 16);
        QCOMPARE(downloader->property("count").toInt(), qobject_cast<QAbstractItemModel *>(list)->rowCount());
        QVERIFY(QMetaObject::invokeMethod(window(), "proposeH264CodecsDownload"));
        QCOMPARE(downloader->property("model").value<QObject *>(), list);
    }

    // The banner names the call in progress, not one still ringing in, and goes with the call.
    void theBannerNamesTheCallInProgress() {
        auto banner = window()->findChild<QObject *>(QStringLiteral("currentCallNotif"));
        QVERIFY(banner);
        // The end of an earlier test's call reaches the banner through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!banner->property("visible").toBool(), EventTimeoutMs);
        auto options = directPeer("direct-answered-kept.xml", 1);
        options.timeout = std::chrono::milliseconds(EventTimeoutMs);
        testpeers::Sipp caller(options);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        auto call = calls().front();
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QVERIFY(!banner->property("visible").toBool());
        inSdkThread([call]() { return call->accept(); });
        QTRY_VERIFY_WITH_TIMEOUT(banner->property("visible").toBool(), EventTimeoutMs);
        auto button = window()->findChild<QQuickItem *>(QStringLiteral("currentCallButton"));
        QVERIFY(button);
        QTRY_COMPARE_WITH_TIMEOUT(button->property("text").toString(), QStringLiteral("Call in progress: Sipp Caller"),
                                  EventTimeoutMs);
        // Centred on the layout, over the pages.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, 0));
        QVERIFY2(qAbs(centre.x() - window()->width() / 2.0) <= 1, qPrintable(QString::number(centre.x())));
        screenshot("current-call");
        inSdkThread([call]() { return call->terminate(); });
        QTRY_VERIFY_WITH_TIMEOUT(!banner->property("visible").toBool(), EventTimeoutMs);
        const auto result = caller.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }

    // A question native code asks: the left button confirms, the right refuses, and so does Escape, since the
    // asker waits for an answer.
    void aNativeConfirmationAnswersItsRequest_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("answer");
        QTest::newRow("confirm") << "firstButton" << 1 << 1;
        QTest::newRow("cancel") << "secondButton" << 1 << 0;
        QTest::newRow("escape") << "" << 1 << 0;
    }

    void aNativeConfirmationAnswersItsRequest() {
        QFETCH(QString, button);
        QFETCH(int, answers);
        QFETCH(int, answer);
        auto request = new RequestDialog(QStringLiteral("Apply this?"), QStringLiteral("https://example.test/c"));
        QSignalSpy results(request, &RequestDialog::result);
        QVERIFY(QMetaObject::invokeMethod(window(), "showConfirmationPopup",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject *>(request))));
        QQuickItem *target = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("firstButton")), EventTimeoutMs);
        QCOMPARE(find(QStringLiteral("firstButton"))->property("text").toString(), QStringLiteral("Confirm"));
        QCOMPARE(find(QStringLiteral("secondButton"))->property("text").toString(), QStringLiteral("Cancel"));
        screenshot("confirmation");
        if (button.isEmpty()) {
            QPointer<QObject> dialog;
            for (auto object : window()->findChildren<QObject *>())
                if (object->property("requestDialog").value<QObject *>() == request)
                    dialog = object;
            QVERIFY(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), EventTimeoutMs);
            // Keys reach the dialog only in the active window, as they do for a user.
            window()->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(window(), EventTimeoutMs));
            QTest::keyClick(window(), Qt::Key_Escape);
            // The window destroys the dialog once it has closed.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || !dialog->property("visible").toBool(), EventTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(results.count(), answers, EventTimeoutMs);
            QCOMPARE(results.first().first().toInt(), answer);
        } else {
            target = find(button);
            click(target);
            QTRY_COMPARE_WITH_TIMEOUT(results.count(), answers, EventTimeoutMs);
            QCOMPARE(results.first().first().toInt(), answer);
        }
        QCOMPARE(results.count(), answers);
        delete request;
    }

    // Quit asks first; refused, the program goes on with the layout as it was.
    void quitAsksFirstAndARefusalKeepsTheProgram() {
        const int tab = tabIndex();
        click(find(QStringLiteral("settingsMenuButton")));
        click(find(QStringLiteral("quitButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("firstButton")), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("defaultText"))->property("text").toString(),
                                  QStringLiteral("Quit Quilbex7 ?"), EventTimeoutMs);
        QCOMPARE(find(QStringLiteral("firstButton"))->property("text").toString(), QStringLiteral("Confirm"));
        QCOMPARE(find(QStringLiteral("secondButton"))->property("text").toString(), QStringLiteral("Cancel"));
        QVERIFY(!find(QStringLiteral("settingsMenuButton"))->property("checked").toBool());
        screenshot("quit-question");
        click(find(QStringLiteral("secondButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("firstButton")), EventTimeoutMs);
        QVERIFY(window()->isVisible());
        QCOMPARE(stackTop(), QStringLiteral("mainStackLayout"));
        QCOMPARE(tabIndex(), tab);
    }

    // The single-sign-on waiting page as the program opens it while a sign-in waits on the browser: it counts the time
    // left down, and its Cancel ends the sign-in at once.
    void theSingleSignOnPageCountsDownAndCancelAbortsTheSignIn() {
        std::unique_ptr<testpeers::OidcProvider> provider;
        try {
            provider = std::make_unique<testpeers::OidcProvider>(
                testpeers::OidcProvider::Options{.clientId = "quilbex7-tests", .accessToken = "never-handed-out"});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        RecordingBrowser browser;
        browser.follow = false;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        const auto unset = qScopeGuard([]() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); });
        inSdkThread([]() { engine()->getConfig()->setInt("app", "oidc_timeout_ms", 60000); });
        testpeers::Sipp::Options options;
        options.scenario = "bearer-registrar.xml";
        options.keys = {{"domain", "oidc.quilbex7.test"},
                        {"authz", provider->url("/realms/q?client_id=quilbex7-tests")},
                        {"token", "never-handed-out"}};
        options.timeout = std::chrono::milliseconds(EventTimeoutMs);
        testpeers::Sipp registrar(options);
        QVERIFY(registrar.waitListening(std::chrono::seconds(10)));
        const int accounts = inSdkThread([]() { return int(engine()->getAccountList().size()); });

        LoginPage signIn;
        signIn.login("olga", "", "", "oidc.quilbex7.test", LoginPage::TransportType::Udp,
                     QStringLiteral("sip:127.0.0.1:%1;transport=udp").arg(registrar.localPort()));
        QTRY_COMPARE_WITH_TIMEOUT(browser.opened.values().size(), 1, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->isOidcCountdownActive(), EventTimeoutMs);
        QVERIFY(QMetaObject::invokeMethod(window(), "openSSOPage"));
        QTRY_VERIFY_WITH_TIMEOUT(currentPage().startsWith(QStringLiteral("ssoPage ")), EventTimeoutMs);
        auto remaining = find(QStringLiteral("ssoRemainingTime"));
        QVERIFY(remaining);
        // A zero duration until the program's first report of the time left.
        QTRY_VERIFY_WITH_TIMEOUT(remaining->property("text").toString().startsWith(QStringLiteral("00:5")),
                                 EventTimeoutMs);
        const QString first = remaining->property("text").toString();
        QTRY_VERIFY_WITH_TIMEOUT(remaining->property("text").toString() != first, EventTimeoutMs);
        QVERIFY2(remaining->property("text").toString() < first, qPrintable(remaining->property("text").toString()));
        screenshot("single-sign-on");

        click(find(QStringLiteral("ssoCancelButton")));
        QTRY_COMPARE_WITH_TIMEOUT(signIn.getRegistrationState(), parlovox::RegistrationState::Failed, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!App::getInstance()->isOidcCountdownActive(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return int(engine()->getAccountList().size()); }), accounts,
                                  EventTimeoutMs);
        // The page stays until something replaces it, as the program's routing does.
        QVERIFY(currentPage().startsWith(QStringLiteral("ssoPage ")));
        QVERIFY(QMetaObject::invokeMethod(window(), "openMainPage", Q_ARG(QVariant, QVariant())));
        QTRY_VERIFY_WITH_TIMEOUT(currentPage().startsWith(QStringLiteral("mainPage ")), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(tabbar(), EventTimeoutMs);
    }

    // "Add an account" leaves the layout for the sign-in page, which offers a way back since an account exists; back
    // makes a new layout on the tab the user had.
    void addingAnAccountGoesToSignInAndBack() {
        click(tabButton(2));
        QTRY_COMPARE_WITH_TIMEOUT(tabIndex(), 2, EventTimeoutMs);
        QPointer<QQuickItem> layout = find(QStringLiteral("mainPage"));
        QVERIFY(layout);
        click(find(QStringLiteral("settingsMenuButton")));
        click(find(QStringLiteral("addAccountButton")));
        QTRY_VERIFY_WITH_TIMEOUT(currentPage().startsWith(QStringLiteral("loginPage ")), EventTimeoutMs);
        auto stack = find(QStringLiteral("mainWindowStackView"));
        QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(layout.isNull(), EventTimeoutMs);
        auto back = find(QStringLiteral("backButton"));
        QVERIFY(back);
        QTRY_VERIFY_WITH_TIMEOUT(back->isEnabled() && back->opacity() > 0, EventTimeoutMs);
        screenshot("add-account");
        click(back);
        QTRY_VERIFY_WITH_TIMEOUT(currentPage().startsWith(QStringLiteral("mainPage ")), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(tabbar(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(tabIndex(), 2, EventTimeoutMs);
        QCOMPARE(shownPage(), QStringLiteral("chatPage"));
    }

    // A shortcut tab of the configuration follows the page tabs; selecting it opens its link in the desktop's browser
    // and leaves the page shown and the saved tab as they were, and it opens again after another tab.
    void aShortcutTabOpensItsLinkAndKeepsThePage() {
        const auto setShortcuts = [](const QVariantList &shortcuts) {
            inSdkThread([shortcuts]() {
                SettingsModel::getInstance()->setShortcuts(shortcuts);
                SettingsModel::getInstance()->setShortcutCount(int(shortcuts.size()));
            });
            QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getShortcutCount(), int(shortcuts.size()),
                                      EventTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getShortcuts().size(), shortcuts.size(),
                                      EventTimeoutMs);
        };
        const QString link = QStringLiteral("https://docs.quilbex7.test/start");
        setShortcuts({QVariantMap{{"name", "Docs"}, {"link", link}, {"icon", "image://internal/world.svg"}}});
        const auto restore = qScopeGuard([&]() { setShortcuts({}); });
        RecordingBrowser browser;
        browser.follow = false;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        const auto unset = qScopeGuard([]() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });

        // The shortcut tabs are read when the layout is made: a new one, as after adding an account.
        QVERIFY(QMetaObject::invokeMethod(window(), "goToLogin"));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("tabbar")), EventTimeoutMs);
        QVERIFY(QMetaObject::invokeMethod(window(), "openMainPage", Q_ARG(QVariant, QVariant())));
        QTRY_VERIFY_WITH_TIMEOUT(tabbar(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(tabbar()->property("count").toInt(), 5, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(tabButton(4) && tabButton(4)->isVisible(), EventTimeoutMs);
        click(tabButton(1));
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QStringLiteral("contactPage"), EventTimeoutMs);

        click(tabButton(4));
        QTRY_COMPARE_WITH_TIMEOUT(browser.opened.values(), QStringList{link}, EventTimeoutMs);
        QCOMPARE(tabIndex(), 4);
        QCOMPARE(shownPage(), QStringLiteral("contactPage"));
        QCOMPARE(SettingsCore::getInstance()->getLastActiveTabIndex(), 1);
        screenshot("shortcut-tab");
        // Marked already: a second press opens nothing; after another tab it opens again.
        click(tabButton(4));
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QCOMPARE(browser.opened.values().size(), 1);
        click(tabButton(0));
        QTRY_COMPARE_WITH_TIMEOUT(shownPage(), QStringLiteral("callPage"), EventTimeoutMs);
        click(tabButton(4));
        QTRY_COMPARE_WITH_TIMEOUT(browser.opened.values().size(), 2, EventTimeoutMs);
        QCOMPARE(shownPage(), QStringLiteral("callPage"));
        QCOMPARE(SettingsCore::getInstance()->getLastActiveTabIndex(), 0);
    }
};

int main(int argc, char *argv[]) {
    windowsuite::Peers peers;
    peers.users = {{"alice", AlicePassword}};
    peers.beforeCore = writeAccount;
    return windowsuite::runWithKamailio<MainLayoutTest>(argc, argv, gKamailio, gSipPort, peers);
}

#include "tst_mainlayout.moc"
