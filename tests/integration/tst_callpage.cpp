#include "AccountProfile.hpp"
#include "CallLogSeed.hpp"
#include "EngineCalls.hpp"
#include "FocusPeer.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "WindowSuiteMain.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/contact/FriendModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/Utils.hpp"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtQuickTest/quicktest.h>

#include <fstream>
#include <functional>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>

// The Calls tab of the real main window on a virtual display, used as a user would: a call typed into the new-call
// form reaches a second engine through kamailio, and the history then shows it with its detail; a group call named
// and peopled in the group pane reaches its participants through the conference server; the new-call form offers
// the other current calls as transfer targets.
namespace {
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-History-7q";
constexpr auto BobPassword = "bob-History-8r";
constexpr auto CarolPassword = "carol-History-9s";

std::unique_ptr<testpeers::Kamailio> gKamailio;
int gSipPort = 0;
std::unique_ptr<FocusPeer> gFocus;

QString addressOf(const char *user) {
    return QStringLiteral("sip:%1@%2").arg(QLatin1String(user), QString::fromStdString(gKamailio->domain()));
}

QString accountSection(const QString &user, const QString &password) {
    return conferenceAccountSections(*gKamailio, user, password, gFocus->audioVideoFactoryUri());
}

bool writeAccount(const QTemporaryDir &) {
    return writeProfile(engineSections(gSipPort) +
                        accountSection(QStringLiteral("alice"), QString::fromLatin1(AlicePassword)));
}

// Another user's phone: an engine registered at the same kamailio, answering every call.
class AnsweringPhone : public parlovox::CoreListener {
public:
    AnsweringPhone(const QString &user, const char *password) {
        const std::string path = mFolder.filePath(QStringLiteral("parlovoxrc")).toStdString();
        std::ofstream(path) << "[sip]\nbind_address=127.0.0.1\nsip_udp_port=" << testpeers::freePort()
                            << "\nsip_tcp_port=-1\nsip_tls_port=-1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                            << accountSection(user, QString::fromLatin1(password)).toStdString();
        core = parlovox::Factory::get()->createCore(path, "", nullptr);
        core->start();
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { core->iterate(); });
        mTimer.start();
    }
    ~AnsweringPhone() override {
        mTimer.stop();
        core->stop();
    }
    bool registered() const {
        const auto account = core->getDefaultAccount();
        return account && account->getState() == parlovox::RegistrationState::Ok;
    }

    std::shared_ptr<parlovox::Core> core;
    std::shared_ptr<parlovox::Call> call;

private:
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &incoming,
                            parlovox::Call::State state, const std::string &) override {
        if (state == parlovox::Call::State::IncomingReceived) {
            call = incoming;
            incoming->accept();
        }
    }

    QTemporaryDir mFolder;
    QTimer mTimer;
};
} // namespace

class CallPageTest : public QObject {
    Q_OBJECT

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    QQuickItem *find(const QString &name) const {
        if (!window())
            return nullptr;
        for (auto item : window()->findChildren<QQuickItem *>(name))
            if (item->isVisible())
                return item;
        return nullptr;
    }

    QQuickItem *tabButton(int index) const {
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(find(QStringLiteral("tabbar")), "itemAt", Q_RETURN_ARG(QQuickItem *, button),
                                  Q_ARG(int, index));
        return button;
    }

    void click(QQuickItem *target) {
        QVERIFY(target);
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible() && target->width() > 0, EventTimeoutMs);
        // A stack view takes no input while it moves pages: the press would be lost.
        for (auto parent = target->parentItem(); parent; parent = parent->parentItem())
            if (parent->inherits("QQuickStackView"))
                QTRY_VERIFY_WITH_TIMEOUT(!parent->property("busy").toBool(), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Opens the detail pane's options menu and waits until it stands still: an entry clicked while the menu still
    // moves into place can be missed.
    void openDetailOptions() {
        auto button = inside(currentDetail(), QStringLiteral("detailOptions"));
        click(button);
        QVERIFY(button);
        auto menu = button->property("popup").value<QObject *>();
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), EventTimeoutMs);
    }

    void screenshot(const QString &name) {
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QVERIFY(window()->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/callpage-%1.png").arg(name)));
    }

    static QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

    // A child of the list's row, not of a row that a reload replaced and that waits for its deletion.
    static QQuickItem *inRow(QQuickItem *list, int row, const QString &name) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item ? item->findChild<QQuickItem *>(name) : nullptr;
    }

    // The item of that name inside parent, visible or not; the views' rows and headers are found through the item
    // tree.
    static QQuickItem *inside(QQuickItem *parent, const QString &name) {
        if (!parent)
            return nullptr;
        if (auto child = parent->findChild<QQuickItem *>(name))
            return child;
        for (auto item : parent->childItems()) {
            if (item->objectName() == name)
                return item;
            if (auto found = inside(item, name))
                return found;
        }
        return nullptr;
    }

    // The shown item with that text at or under the item, popups included.
    static QQuickItem *withText(QQuickItem *item, const QString &wanted) {
        if (!item || !item->isVisible())
            return nullptr;
        if (text(item) == wanted)
            return item;
        for (auto child : item->childItems())
            if (auto found = withText(child, wanted))
                return found;
        return nullptr;
    }

    // A list of texts that QML holds as a script array or as a list.
    static QStringList stringList(const QVariant &value) {
        return value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant().toStringList() : value.toStringList();
    }

    void typeText(const QString &text) {
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
    }

    // The information toasts the main window lists, oldest first.
    QList<QObject *> toasts() const {
        auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        QList<QObject *> result;
        if (list)
            for (const auto &value : list->property("popupList").toList())
                result << value.value<QObject *>();
        return result;
    }

    void closeToasts() {
        for (auto toast : toasts())
            QMetaObject::invokeMethod(toast, "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), EventTimeoutMs);
    }

    // Ends every call of the program and waits until the engine has none.
    void endAllCalls() {
        inSdkThread([]() {
            for (const auto &call : engine()->getCalls())
                call->terminate();
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(0), EventTimeoutMs);
    }

    QString currentPane() const {
        auto stack = find(QStringLiteral("listStackView"));
        auto pane = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return pane ? pane->objectName() : QString();
    }

    // The remote address of the program's current call.
    static QString currentCallAddress() {
        auto list = App::getInstance()->property("calls").value<QObject *>();
        std::unique_ptr<QObject> call(list ? list->property("currentCall").value<QObject *>() : nullptr);
        auto core = call ? call->property("core").value<QObject *>() : nullptr;
        return core ? core->property("remoteAddress").toString() : QString();
    }

    // Back through the panes with their back buttons, down to the history pane.
    void backToHistory() {
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        for (int pane = 0; pane < 3 && currentPane() != QStringLiteral("historyListItem"); ++pane) {
            QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
            const QString from = currentPane();
            auto back = find(QStringLiteral("backGroupCallButton"));
            click(back ? back : find(QStringLiteral("newCallBackButton")));
            QTRY_VERIFY_WITH_TIMEOUT(currentPane() != from, EventTimeoutMs);
        }
        QTRY_COMPARE_WITH_TIMEOUT(currentPane(), QStringLiteral("historyListItem"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
    }

    // Types the user's address into the group pane's search and clicks the one suggestion, which it picks.
    void pickParticipant(QQuickItem *pane, const char *user) {
        auto search = inside(pane, QStringLiteral("participantSearchBar"));
        if (auto clear = inside(search, QStringLiteral("clearTextButton")); clear && clear->isVisible())
            click(clear);
        click(inside(search, QStringLiteral("searchField")));
        typeText(addressOf(user));
        auto suggestions = inside(inside(pane, QStringLiteral("contactList")), QStringLiteral("suggestionsList"));
        // The list's delegates come and go as its answer grows: the row is looked up at each look.
        const auto row = [&]() -> QQuickItem * {
            QQuickItem *first = nullptr;
            QMetaObject::invokeMethod(suggestions, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
            return first && first->property("addressFromFilter").toString() == addressOf(user) ? first : nullptr;
        };
        const auto selected = [&row]() {
            auto check = inside(row(), QStringLiteral("isSelectedCheck"));
            return check && check->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(row(), EventTimeoutMs);
        QVERIFY(!selected());
        click(row());
        QTRY_VERIFY_WITH_TIMEOUT(selected(), EventTimeoutMs);
    }

    // From the history pane, the new-call pane with its form, in the active window.
    void openNewCallPane() {
        QVERIFY(openCallsTab(QStringLiteral("newCallButton")));
        click(find(QStringLiteral("newCallButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("newCallForm")), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
    }

    // The calls window, and a shown item of it by name, popups and rows included.
    static QQuickWindow *callsWindow() { return App::getInstance()->getCallsWindow(); }
    static QQuickItem *inCallsWindow(const QString &name) {
        auto calls = callsWindow();
        if (!calls)
            return nullptr;
        for (auto item : calls->findChildren<QQuickItem *>(name))
            if (item->isVisible())
                return item;
        return inside(calls->contentItem(), name);
    }
    QString callsText(const char *name) const { return text(inCallsWindow(QLatin1String(name))); }
    void clickInCallsWindow(const char *name) {
        QQuickItem *target = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((target = inCallsWindow(QLatin1String(name))) && target->isVisible() &&
                                     target->isEnabled() && target->width() > 0,
                                 EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(callsWindow()));
        QTest::mouseClick(callsWindow(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void callsScreenshot(const QString &name) {
        QVERIFY(QQuickTest::qWaitForPolish(callsWindow()));
        QVERIFY(callsWindow()->grabWindow().save(
            QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/callpage-walk-%1.png").arg(name)));
    }

    // A call to the phone at that address, answered and then ended by the program.
    void placeAndEndCallTo(const std::shared_ptr<AnsweringPhone> &phone, const QString &address) {
        phone->call.reset();
        Utils::createCall(address);
        QTRY_VERIFY_WITH_TIMEOUT(phone->call && phone->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        endAllCalls();
        phone->call.reset();
    }

    // The Calls tab of the active main window, once the item of that name shows on it.
    bool openCallsTab(const QString &shownItem) {
        window()->requestActivate();
        if (!QTest::qWaitFor([this]() { return window()->isActive(); }, EventTimeoutMs))
            return false;
        click(tabButton(0));
        return QTest::qWaitFor([&]() { return find(shownItem) != nullptr; }, EventTimeoutMs);
    }

    // The history list on the Calls tab, with `count` calls from users named `prefix` and a number stored before it;
    // null if the page did not show.
    QQuickItem *historyWithStoredCalls(const std::string &prefix, int count) {
        const std::string domain = gKamailio->domain();
        std::vector<calllogseed::Log> logs;
        for (int number = 1; number <= count; ++number)
            logs.push_back({prefix + std::to_string(number), "peers.test", "alice", domain, number % 2 == 0, 0,
                            1000 + number, 5});
        if (!calllogseed::insert(Paths::getDatabaseFilePath().toStdString(), logs))
            return nullptr;
        if (!openCallsTab(QStringLiteral("listStackView")))
            return nullptr;
        backToHistory();
        return find(QStringLiteral("historyListView"));
    }

    // Empties the account's history and the list showing it; whether the list emptied.
    static bool clearHistory(QQuickItem *list) {
        inSdkThread([]() { engine()->getDefaultAccount()->clearCallLogs(); });
        QMetaObject::invokeMethod(list->property("model").value<QObject *>(), "reload");
        return QTest::qWaitFor([list]() { return list->property("count").toInt() == 0; }, EventTimeoutMs);
    }

    // The Calls tab with the history's newest entry, the call with that address, selected; its detail card.
    QQuickItem *showDetailOfTopEntry(const QString &address) {
        if (!openCallsTab(QStringLiteral("historyListView")))
            return nullptr;
        auto list = find(QStringLiteral("historyListView"));
        const auto topIsSelected = [&]() {
            auto card = currentDetail();
            return list->property("currentIndex").toInt() == 0 && card &&
                   card->property("specificAddress").toString() == address;
        };
        if (!QTest::qWaitFor(topIsSelected, EventTimeoutMs))
            return nullptr;
        return currentDetail();
    }

    // The card of the call page's right panel: a card the panel replaced may still be on screen a moment.
    QQuickItem *currentDetail() const {
        auto page = find(QStringLiteral("callPage"));
        auto panel = inside(page ? page->property("item").value<QQuickItem *>() : nullptr,
                            QStringLiteral("rightPanelStackView"));
        return inside(panel ? panel->property("currentItem").value<QQuickItem *>() : nullptr,
                      QStringLiteral("contactDetail"));
    }

    std::shared_ptr<AnsweringPhone> mBob;
    std::shared_ptr<AnsweringPhone> mCarol;

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("tabbar")), StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getState(); }),
                                  parlovox::RegistrationState::Ok, EventTimeoutMs);
        mBob = std::make_shared<AnsweringPhone>(QStringLiteral("bob"), BobPassword);
        mBob->core->addListener(mBob);
        mCarol = std::make_shared<AnsweringPhone>(QStringLiteral("carol"), CarolPassword);
        mCarol->core->addListener(mCarol);
        QTRY_VERIFY_WITH_TIMEOUT(mBob->registered() && mCarol->registered(), EventTimeoutMs);
    }

    void cleanupTestCase() {
        for (auto *phone : {&mBob, &mCarol}) {
            if (*phone)
                (*phone)->core->removeListener(*phone);
            phone->reset();
        }
    }

    void emptyHistoryOffersANewCall() {
        click(tabButton(0));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("emptyHistoryText")), EventTimeoutMs);
        QCOMPARE(text(find(QStringLiteral("emptyHistoryText"))), QStringLiteral("No call in history"));
        QVERIFY(!find(QStringLiteral("historySearchBar")));
        screenshot("empty");
    }

    // Typed into the new-call form and sent with the dial pad's call key, the call reaches Bob, who answers.
    void callTypedInTheNewCallFormReachesTheTopOfTheHistory() {
        click(find(QStringLiteral("newCallButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("newCallForm")), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
        auto form = find(QStringLiteral("newCallForm"));
        screenshot("newcall");
        click(form->findChild<QQuickItem *>(QStringLiteral("numericPadButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("launchCallButton")), EventTimeoutMs);
        click(form->findChild<QQuickItem *>(QStringLiteral("searchField")));
        const QString bob = QStringLiteral("sip:bob@") + QString::fromStdString(gKamailio->domain());
        for (const QChar character : bob)
            QTest::keyClick(window(), character.toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(form->property("searchBar").value<QObject *>()->property("text").toString(), bob,
                                  EventTimeoutMs);
        screenshot("typed");
        click(find(QStringLiteral("launchCallButton")));

        QTRY_VERIFY_WITH_TIMEOUT(mBob->call && mBob->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(calls().front()), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        mBob->call->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(0), EventTimeoutMs);

        // Back to the history, where the ended call is the first row.
        backToHistory();
        auto list = find(QStringLiteral("historyListView"));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 1, EventTimeoutMs);
        screenshot("history");
        QTRY_COMPARE_WITH_TIMEOUT(text(inRow(list, 0, QStringLiteral("historyName"))), QStringLiteral("bob"),
                                  EventTimeoutMs);
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("detailName"))), QStringLiteral("bob"), EventTimeoutMs);
        QVERIFY(text(find(QStringLiteral("detailAddress"))).startsWith(bob));
        auto detailList = find(QStringLiteral("detailListView"));
        QVERIFY(detailList);
        QTRY_COMPARE_WITH_TIMEOUT(detailList->property("count").toInt(), 1, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(inRow(detailList, 0, QStringLiteral("detailStatus"))),
                                  QStringLiteral("Outgoing call"), EventTimeoutMs);
        // The list was made while the call went on: the ended call's row follows once the engine has logged its end.
        QTRY_COMPARE_WITH_TIMEOUT(
            inRow(list, 0, QStringLiteral("statusIcon"))->property("imageSource").toUrl().toString(),
            QStringLiteral("image://internal/arrow-up-right.svg"), EventTimeoutMs);
        screenshot("history");
    }

    // Deleting the correspondent's history from the detail pane empties the page again.
    void deletingTheCorrespondentsHistoryEmptiesThePage() {
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("detailOptions")), EventTimeoutMs);
        // The options menu: Up and Down cycle over its entries past the separator; Escape closes it.
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        openDetailOptions();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("deleteHistoryButton")), EventTimeoutMs);
        find(QStringLiteral("deleteHistoryButton"))->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("addContactButton"))->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("copySIPAddressButton"))->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("deleteHistoryButton"))->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("deleteHistoryButton")), EventTimeoutMs);
        openDetailOptions();
        click(find(QStringLiteral("deleteHistoryButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("firstButton")), EventTimeoutMs);
        QCOMPARE(text(find(QStringLiteral("defaultText"))),
                 QStringLiteral("Call history with this user will be permanently deleted."));
        screenshot("confirm-delete");
        click(find(QStringLiteral("firstButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("emptyHistoryText")), EventTimeoutMs);
        QCOMPARE(find(QStringLiteral("historyListView"))->property("count").toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getCallLogs().size(); }),
                                  size_t(0), EventTimeoutMs);
    }

    // Return in the form's search field calls the whole typed address, also when it comes at once after the last
    // key: the INVITE reaches Carol for it.
    void returnInTheSearchFieldCallsTheTypedAddress() {
        openNewCallPane();
        auto form = find(QStringLiteral("newCallForm"));
        click(inside(form, QStringLiteral("searchField")));
        const QString carol = addressOf("carol");
        typeText(carol);
        QTest::keyClick(window(), Qt::Key_Return);

        QTRY_VERIFY_WITH_TIMEOUT(mCarol->call, EventTimeoutMs);
        const auto incoming = mCarol->call;
        QCOMPARE(QString::fromStdString(incoming->getToAddress()->asStringUriOnly()), carol);
        QCOMPARE(QString::fromStdString(incoming->getRemoteAddress()->getUsername()), QStringLiteral("alice"));
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        endAllCalls();
        mCarol->call.reset();
        backToHistory();
    }

    // With the dial pad open, a keypad key typed into the form's search field goes to the pad, which shows the key
    // pressed and types it back, and Return is the pad's call key: the INVITE reaches Carol.
    void keypadKeysOfTheSearchFieldGoToTheOpenDialPad() {
        openNewCallPane();
        auto form = find(QStringLiteral("newCallForm"));
        // The form keeps what was typed for the earlier call, and the page's pad may still be open from it.
        QVERIFY(inside(form, QStringLiteral("searchField"))->setProperty("text", QString()));
        // The shown pad's key, in the window's overlay: the pads of other pages have keys of that name too.
        const std::function<QQuickItem *(QQuickItem *)> shownKey5 = [&shownKey5](QQuickItem *item) -> QQuickItem * {
            if (!item->isVisible())
                return nullptr;
            if (item->objectName() == QStringLiteral("numPadKey5"))
                return item;
            for (auto child : item->childItems())
                if (auto found = shownKey5(child))
                    return found;
            return nullptr;
        };
        const auto padKey5 = [this, &shownKey5]() { return shownKey5(window()->contentItem()); };
        if (!padKey5())
            click(inside(form, QStringLiteral("numericPadButton")));
        QQuickItem *key5 = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((key5 = padKey5()), EventTimeoutMs);
        auto field = inside(form, QStringLiteral("searchField"));
        click(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window(), Qt::Key_5, Qt::KeypadModifier);
        QVERIFY(key5->property("shadowEnabled").toBool());
        QCOMPARE(text(field), QStringLiteral("5"));
        QTest::keyClick(window(), Qt::Key_Backspace);
        QCOMPARE(text(field), QString());

        const QString carol = addressOf("carol");
        typeText(carol);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(mCarol->call, EventTimeoutMs);
        QCOMPARE(QString::fromStdString(mCarol->call->getToAddress()->asStringUriOnly()), carol);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        endAllCalls();
        mCarol->call.reset();
        backToHistory();
    }

    // The group pane refuses a call without a name; named, with two participants picked by address, the call goes
    // through the conference server, which calls both of them into a conference of that subject.
    void groupCallReachesItsParticipantsThroughTheConferenceServer() {
        openNewCallPane();
        auto form = find(QStringLiteral("newCallForm"));
        click(inside(form, QStringLiteral("groupCreationButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("groupCallItem")), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
        auto pane = find(QStringLiteral("groupCallItem"));
        auto start = inside(pane, QStringLiteral("groupCallButton"));
        QVERIFY(!start->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(inside(pane, QStringLiteral("participantSearchBar"))->hasActiveFocus(),
                                 EventTimeoutMs);

        // Each address typed into the search is offered once; a click picks it.
        pickParticipant(pane, "bob");
        pickParticipant(pane, "carol");
        auto picker = inside(pane, QStringLiteral("addParticipantsLayout"));
        QTRY_COMPARE_WITH_TIMEOUT(stringList(picker->property("selectedParticipants")),
                                  QStringList({addressOf("bob"), addressOf("carol")}), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(pane, QStringLiteral("selectedCountText"))),
                                  QStringLiteral("2 selected participants"), EventTimeoutMs);
        QVERIFY(start->isEnabled());
        screenshot("group-picked");

        // A second click on Carol's row unpicks her; the remove button of Bob's cell takes him out: with nobody
        // picked the count goes and Start is off. Carol's row picks her again.
        auto suggestions = inside(inside(pane, QStringLiteral("contactList")), QStringLiteral("suggestionsList"));
        QQuickItem *carolRow = nullptr;
        QMetaObject::invokeMethod(suggestions, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, carolRow), Q_ARG(int, 0));
        click(carolRow);
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(pane, QStringLiteral("selectedCountText"))),
                                  QStringLiteral("1 selected participant"), EventTimeoutMs);
        QVERIFY(!inRow(suggestions, 0, QStringLiteral("isSelectedCheck"))->isVisible());
        auto grid = inside(pane, QStringLiteral("participantGrid"));
        QTRY_VERIFY_WITH_TIMEOUT(inRow(grid, 0, QStringLiteral("removeParticipantButton")), EventTimeoutMs);
        // The cell is made anew from the list's selection; its name follows the look-up.
        QTRY_COMPARE_WITH_TIMEOUT(text(inRow(grid, 0, QStringLiteral("participantName"))), QStringLiteral("Bob"),
                                  EventTimeoutMs);
        click(inRow(grid, 0, QStringLiteral("removeParticipantButton")));
        QTRY_VERIFY_WITH_TIMEOUT(stringList(picker->property("selectedParticipants")).isEmpty(), EventTimeoutMs);
        QVERIFY(!start->isEnabled());
        QVERIFY(!inside(pane, QStringLiteral("selectedCountText"))->isVisible());
        click(carolRow);
        QTRY_COMPARE_WITH_TIMEOUT(stringList(picker->property("selectedParticipants")),
                                  QStringList({addressOf("carol")}), EventTimeoutMs);
        QVERIFY(start->isEnabled());
        pickParticipant(pane, "bob");
        QTRY_COMPARE_WITH_TIMEOUT(stringList(picker->property("selectedParticipants")),
                                  QStringList({addressOf("carol"), addressOf("bob")}), EventTimeoutMs);

        // No name: only the error toast, no call.
        click(start);
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QCOMPARE(toasts().first()->property("description").toString(),
                 QStringLiteral("A name must be provided for the call"));
        screenshot("group-no-name");
        closeToasts();
        QCOMPARE(calls().size(), size_t(0));

        click(inside(pane, QStringLiteral("groupName")));
        typeText(QStringLiteral("Team sync"));
        click(start);

        // Each phone's latest call: one that an earlier case's call may still be ahead of under load.
        const auto calledByTheFocus = [](const std::shared_ptr<AnsweringPhone> &phone) {
            return phone->call && phone->call->getRemoteAddress()->hasUriParam("isfocus");
        };
        QTRY_VERIFY_WITH_TIMEOUT(calledByTheFocus(mBob) && calledByTheFocus(mCarol), EventTimeoutMs);
        for (const auto &phone : {mBob, mCarol}) {
            QTRY_VERIFY_WITH_TIMEOUT(phone->call->getConference(), EventTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(phone->call->getConference()->getSubject(), std::string("Team sync"),
                                      EventTimeoutMs);
        }
        QVERIFY(toasts().isEmpty());
        endAllCalls();
        mBob->call.reset();
        mCarol->call.reset();
        backToHistory();
    }

    // A group call the user started is listed, once ended, under its name as a call she placed. Its card offers to
    // join it again, not to call its address; joining the ended call says why it cannot be, and that attempt is one
    // more call of the same entry.
    void endedGroupCallIsListedUnderItsNameAndSaysWhyItCannotBeJoined() {
        mBob->call.reset();
        mCarol->call.reset();
        Utils::createGroupCall(QStringLiteral("Retro"), {addressOf("bob"), addressOf("carol")});
        const auto inTheCall = [](const std::shared_ptr<AnsweringPhone> &phone) {
            return phone->call && phone->call->getRemoteAddress()->hasUriParam("isfocus") &&
                   phone->call->getState() == parlovox::Call::State::StreamsRunning;
        };
        QTRY_VERIFY_WITH_TIMEOUT(inTheCall(mBob) && inTheCall(mCarol), EventTimeoutMs);
        endAllCalls();
        for (const auto &phone : {mBob, mCarol}) {
            phone->call->terminate();
            QTRY_COMPARE_WITH_TIMEOUT(phone->call->getState(), parlovox::Call::State::Released, EventTimeoutMs);
            phone->call.reset();
        }
        const QString conference = inSdkThread([]() {
            const auto logs = engine()->getDefaultAccount()->getCallLogs();
            const auto info = logs.empty() ? nullptr : logs.front()->getConferenceInfo();
            return info && info->getUri() ? QString::fromStdString(info->getUri()->asStringUriOnly()) : QString();
        });
        QVERIFY2(!conference.isEmpty(), "the group call's log names no conference");

        auto card = showDetailOfTopEntry(conference);
        QVERIFY(card);
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(card, QStringLiteral("detailName"))), QStringLiteral("Retro"),
                                  EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            text(inRow(find(QStringLiteral("historyListView")), 0, QStringLiteral("historyName"))),
            QStringLiteral("Retro"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(card, QStringLiteral("detailStatus"))), QStringLiteral("Outgoing call"),
                                  EventTimeoutMs);
        QVERIFY(inside(card, QStringLiteral("joinButton"))->isVisible());
        QVERIFY(!inside(card, QStringLiteral("actionRow"))->isVisible());
        screenshot("group-ended");

        // The history loads again once the group call has ended and makes its card anew: a click that landed on the
        // card on its way out opened nothing, so the join is clicked again on the card shown while no room opened.
        QQuickItem *room = nullptr;
        const auto roomOpens = [&]() {
            if ((room = inCallsWindow(QStringLiteral("waitingRoom"))) && room->isVisible())
                return true;
            const auto join = inside(currentDetail(), QStringLiteral("joinButton"));
            if (join && join->isVisible() && QQuickTest::qWaitForPolish(window()) &&
                !inCallsWindow(QStringLiteral("waitingRoom")))
                QTest::mouseClick(window(), Qt::LeftButton, {},
                                  join->mapToScene(QPointF(join->width() / 2, join->height() / 2)).toPoint());
            return QTest::qWaitFor(
                [&]() { return (room = inCallsWindow(QStringLiteral("waitingRoom"))) != nullptr && room->isVisible(); },
                2000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(roomOpens(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(room, QStringLiteral("subjectText"))), QStringLiteral("Retro"),
                                  EventTimeoutMs);
        // A group call was never scheduled: the header gives it no date.
        QCOMPARE(callsText("conferenceDate"), QString());
        QCOMPARE(callsText("callStatusText"), QStringLiteral("Retro"));
        // Looked up at each check: the window of the call before may still be on its way out.
        const auto stackAtRest = []() {
            const auto stack = inCallsWindow(QStringLiteral("middleItemStackView"));
            return stack && !stack->property("busy").toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(stackAtRest(), EventTimeoutMs);
        callsScreenshot("group-ended-waiting");
        // The window closes itself a little after the refused call: held open while its texts are read, however
        // slowly this machine draws them.
        QPointer<QObject> autoClose = callsWindow()->findChild<QObject *>(QStringLiteral("autoCloseWindow"));
        QVERIFY(autoClose);
        const int closeDelay = autoClose->property("interval").toInt();
        QVERIFY(closeDelay > 0);
        autoClose->setProperty("interval", 10 * EventTimeoutMs);
        // Whatever fails, the window closes as it should before the next case.
        const auto restoreClose = qScopeGuard([&]() {
            if (autoClose)
                autoClose->setProperty("interval", closeDelay);
        });
        clickInCallsWindow("joinButton");
        QTRY_COMPARE_WITH_TIMEOUT(callsText("callTerminatedText"), QStringLiteral("No longer available"),
                                  EventTimeoutMs);
        // The user reads why, in place of the room that said the call was being joined. Both the reason and the
        // tile's name are looked up at each check: the view of the call may be made anew as the call ends, and the
        // hidden preview has a name label of its own.
        const auto shownReason = []() {
            const auto reason = inCallsWindow(QStringLiteral("callTerminatedText"));
            return reason && reason->isVisible() ? reason : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownReason(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(stackAtRest(), EventTimeoutMs);
        // The call that was refused is still the group call's, under its subject.
        const auto shownName = [&shownReason]() {
            if (auto reason = shownReason())
                for (auto label : reason->parentItem()->findChildren<QQuickItem *>(QStringLiteral("nameLabel")))
                    if (label->isVisible())
                        return text(label);
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("Retro"), EventTimeoutMs);
        callsScreenshot("group-ended-join");
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(0), EventTimeoutMs);
        // Let go, the window closes by itself.
        QVERIFY(autoClose);
        autoClose->setProperty("interval", closeDelay);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);

        card = showDetailOfTopEntry(conference);
        QVERIFY(card);
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(card, QStringLiteral("detailName"))), QStringLiteral("Retro"),
                                  EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inside(card, QStringLiteral("detailListView"))->property("count").toInt(), 2,
                                  EventTimeoutMs);
        backToHistory();
    }

    // With Bob on hold and Carol talking, a form that shows the current calls lists Bob's call, the one that is
    // not current, with a transfer button that hands that call over; when that call ends the block goes.
    void currentCallsBlockOffersTheOtherCallAsTransferTarget() {
        Utils::createCall(addressOf("bob"));
        QTRY_VERIFY_WITH_TIMEOUT(mBob->call && mBob->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto bobCall = calls().front();
        QCOMPARE(inSdkThread([bobCall]() { return bobCall->pause(); }), 0);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(bobCall), parlovox::Call::State::Paused, EventTimeoutMs);
        Utils::createCall(addressOf("carol"));
        QTRY_VERIFY_WITH_TIMEOUT(mCarol->call && mCarol->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(2), EventTimeoutMs);

        // The user opens the form once Carol's call has become the current one.
        QTRY_VERIFY_WITH_TIMEOUT(currentCallAddress().startsWith(addressOf("carol")), EventTimeoutMs);
        QQmlComponent component(qmlEngine(window()));
        component.setData("import QtQuick\nimport Parlovox\n"
                          "Rectangle { width: 500; height: 600; color: 'white'\n"
                          "  property alias form: form\n"
                          "  NewCallForm { id: form; objectName: 'transferForm'; anchors.fill: parent; "
                          "displayCurrentCalls: true } }",
                          QUrl(QStringLiteral("qrc:/tst_callpage/TransferHost.qml")));
        std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(host, qPrintable(component.errorString()));
        host->setParentItem(window()->contentItem());
        host->setZ(1000);
        auto form = host->property("form").value<QQuickItem *>();
        auto list = inside(form, QStringLiteral("currentCallsList"));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 1, EventTimeoutMs);
        QVERIFY(inside(form, QStringLiteral("topLayout"))->isVisible());
        QVERIFY(inside(form, QStringLiteral("currentCallsLabel"))->isVisible());
        QCOMPARE(text(inside(form, QStringLiteral("currentCallsLabel"))), QStringLiteral("Ongoing call"));
        QTRY_VERIFY_WITH_TIMEOUT(list->property("currentRemoteAddress").toString().startsWith(addressOf("carol")),
                                 EventTimeoutMs);
        const QString other = addressOf("bob");
        QTRY_COMPARE_WITH_TIMEOUT(text(inRow(list, 0, QStringLiteral("delegateName"))), QStringLiteral("Bob"),
                                  EventTimeoutMs);

        QSignalSpy transfers(form, SIGNAL(transferCallToAnotherRequested(CallGui *)));
        QVERIFY(transfers.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(inRow(list, 0, QStringLiteral("transferButton")) &&
                                     inRow(list, 0, QStringLiteral("transferButton"))->isVisible(),
                                 EventTimeoutMs);
        auto transfer = inRow(list, 0, QStringLiteral("transferButton"));
        screenshot("current-calls");
        click(transfer);
        QTRY_COMPARE_WITH_TIMEOUT(transfers.count(), 1, EventTimeoutMs);
        auto dest = transfers.first().first().value<QObject *>();
        QVERIFY(dest);
        QVERIFY(dest->property("core").value<QObject *>()->property("remoteAddress").toString().startsWith(other));
        // The form itself transfers nothing: both calls go on.
        QCOMPARE(calls().size(), size_t(2));

        // Without the host's wish there is no block.
        form->setProperty("displayCurrentCalls", false);
        QVERIFY(!inside(form, QStringLiteral("topLayout"))->isVisible());
        form->setProperty("displayCurrentCalls", true);
        QVERIFY(inside(form, QStringLiteral("topLayout"))->isVisible());

        // The call on hold ends: its row goes; once no call is left, the block goes as well.
        mBob->call->terminate();
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() == 0 ||
                                     text(inRow(list, 0, QStringLiteral("delegateName"))) != QStringLiteral("Bob"),
                                 EventTimeoutMs);
        endAllCalls();
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 0, EventTimeoutMs);
        QVERIFY(!inside(form, QStringLiteral("topLayout"))->isVisible());
        host.reset();
        mBob->call.reset();
        mCarol->call.reset();
    }

    // ---- The call-detail pane's card of the correspondent ----

    // A call with a correspondent of the local contact list: the card shows that contact's name, picture and
    // presence with the call actions; the options offer to show the contact, which opens the Contacts tab on the
    // address; the card's call button calls that address again.
    void detailCardShowsTheLocalContactOfTheCorrespondent() {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(QDir().mkpath(Paths::getAvatarsDirPath()));
        QVERIFY(picture.save(QDir(Paths::getAvatarsDirPath()).filePath(QStringLiteral("robert.png"))));
        const QString photo = QStringLiteral("image://avatar/robert.png");
        const QString bob = addressOf("bob");
        const auto contact = inSdkThread([bob, photo]() {
            auto stored = engine()->createFriend();
            stored->setName("Robert Stone");
            stored->setAddress(parlovox::Factory::get()->createAddress(bob.toStdString()));
            stored->setPhoto(photo.toStdString());
            FriendLists::appList()->addFriend(stored);
            return stored;
        });
        placeAndEndCallTo(mBob, bob);

        auto card = showDetailOfTopEntry(bob);
        QVERIFY(card);
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(card, QStringLiteral("detailName"))), QStringLiteral("Robert Stone"),
                                  EventTimeoutMs);
        auto avatar = inside(card, QStringLiteral("detailAvatar"));
        QTRY_VERIFY_WITH_TIMEOUT(avatar->property("contact").value<QObject *>(), EventTimeoutMs);
        QCOMPARE(avatar->property("_pictureUri").toString(), photo);
        // The history row shows the contact's picture too.
        auto rowAvatar = inRow(find(QStringLiteral("historyListView")), 0, QStringLiteral("historyAvatar"));
        QVERIFY(rowAvatar);
        QTRY_VERIFY_WITH_TIMEOUT(rowAvatar->property("contact").value<QObject *>(), EventTimeoutMs);
        QCOMPARE(rowAvatar->property("_pictureUri").toString(), photo);
        QCOMPARE(text(inside(card, QStringLiteral("detailAddress"))), bob);
        QVERIFY(inside(card, QStringLiteral("presenceText"))->isVisible());
        QVERIFY(inside(card, QStringLiteral("actionRow"))->isVisible());
        QVERIFY(!inside(card, QStringLiteral("joinButton"))->isVisible());
        screenshot("detail-contact");

        openDetailOptions();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("addContactButton")), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("addContactButton"))), QStringLiteral("Show contact"),
                                  EventTimeoutMs);
        auto layout = find(QStringLiteral("mainPage"));
        QSignalSpy shown(layout, SIGNAL(displayContactRequested(QString)));
        QSignalSpy proposed(layout, SIGNAL(createContactRequested(QString, QString)));
        click(find(QStringLiteral("addContactButton")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, EventTimeoutMs);
        QCOMPARE(shown.first().first().toString(), bob);
        QCOMPARE(proposed.count(), 0);
        QCOMPARE(find(QStringLiteral("tabbar"))->property("currentIndex").toInt(), 1);

        // Back on the Calls tab, the card's call button calls the correspondent's address as it stands.
        mBob->call.reset();
        card = showDetailOfTopEntry(bob);
        QVERIFY(card);
        click(inside(card, QStringLiteral("callAction"))->property("button").value<QQuickItem *>());
        QTRY_VERIFY_WITH_TIMEOUT(mBob->call && mBob->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QCOMPARE(QString::fromStdString(mBob->call->getToAddress()->asStringUriOnly()), bob);
        endAllCalls();
        mBob->call.reset();
        // Removed as the contact page removes it, so that the program's look-ups forget the name too.
        inSdkThread([contact]() { FriendModel(contact).remove(); });
    }

    // A call with an address that no contact holds: the card names it as the history does, shows no presence, and
    // the options offer to add it, which hands that name and address to the contact editor, and to copy it. The
    // history row's call button calls it back.
    void detailCardOffersToAddAnUnknownCorrespondent() {
        const QString carol = addressOf("carol");
        placeAndEndCallTo(mCarol, carol);

        auto card = showDetailOfTopEntry(carol);
        QVERIFY(card);
        auto list = find(QStringLiteral("historyListView"));
        const QString historyName = text(inRow(list, 0, QStringLiteral("historyName")));
        QVERIFY(!historyName.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(text(inside(card, QStringLiteral("detailName"))), historyName, EventTimeoutMs);
        QVERIFY(!inside(card, QStringLiteral("detailAvatar"))->property("contact").value<QObject *>());
        auto rowAvatar = inRow(list, 0, QStringLiteral("historyAvatar"));
        QVERIFY(rowAvatar);
        QVERIFY(!rowAvatar->property("contact").value<QObject *>());
        QVERIFY(rowAvatar->property("_pictureUri").toString().isEmpty());
        QVERIFY(!inside(card, QStringLiteral("presenceText"))->isVisible());
        QCOMPARE(text(inside(card, QStringLiteral("detailAddress"))), carol);
        QVERIFY(inside(card, QStringLiteral("actionRow"))->isVisible());

        openDetailOptions();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("addContactButton")), EventTimeoutMs);
        QCOMPARE(text(find(QStringLiteral("addContactButton"))), QStringLiteral("Add to contacts"));
        screenshot("detail-unknown");
        auto layout = find(QStringLiteral("mainPage"));
        QSignalSpy shown(layout, SIGNAL(displayContactRequested(QString)));
        QSignalSpy proposed(layout, SIGNAL(createContactRequested(QString, QString)));
        click(find(QStringLiteral("addContactButton")));
        QTRY_COMPARE_WITH_TIMEOUT(proposed.count(), 1, EventTimeoutMs);
        QCOMPARE(proposed.first().at(0).toString(), historyName);
        QCOMPARE(proposed.first().at(1).toString(), carol);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(find(QStringLiteral("tabbar"))->property("currentIndex").toInt(), 1);

        // Copying the SIP address puts the whole address on the clipboard and says so.
        QVERIFY(showDetailOfTopEntry(carol));
        closeToasts();
        QGuiApplication::clipboard()->clear();
        openDetailOptions();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("copySIPAddressButton")), EventTimeoutMs);
        click(find(QStringLiteral("copySIPAddressButton")));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), carol, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QCOMPARE(toasts().first()->property("description").toString(),
                 QStringLiteral("The address has been copied to the clipboard"));
        closeToasts();

        // The history row's own call button calls the correspondent back.
        mCarol->call.reset();
        click(inRow(find(QStringLiteral("historyListView")), 0, QStringLiteral("callBackButton")));
        QTRY_VERIFY_WITH_TIMEOUT(mCarol->call && mCarol->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QCOMPARE(QString::fromStdString(mCarol->call->getToAddress()->asStringUriOnly()), carol);
        endAllCalls();
        mCarol->call.reset();
    }

    // The history pane's search as a user types it: a text nobody matches reads "No result found…" and empties the
    // detail; the correspondent's name in capitals finds the call again. Deleting the whole history asks first:
    // Cancel keeps it, Confirm empties the list and the engine's store, and the page offers a new call.
    void historySearchAndDeleteAll() {
        const QString carol = addressOf("carol");
        placeAndEndCallTo(mBob, addressOf("bob"));
        placeAndEndCallTo(mCarol, carol);
        QVERIFY(showDetailOfTopEntry(carol));
        auto list = find(QStringLiteral("historyListView"));
        const int calls = list->property("count").toInt();
        QVERIFY(calls > 0);

        auto search = find(QStringLiteral("historySearchBar"));
        click(inside(search, QStringLiteral("searchField")));
        typeText(QStringLiteral("zz-nobody"));
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("emptyHistoryText"))),
                                  QString::fromUtf8("No result found\u2026"), EventTimeoutMs);
        QVERIFY(find(QStringLiteral("historySearchBar")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("emptySelection")), EventTimeoutMs);
        QVERIFY(!find(QStringLiteral("emptyListText")));
        screenshot("search-nothing");
        click(inside(search, QStringLiteral("clearTextButton")));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), calls, EventTimeoutMs);
        click(inside(search, QStringLiteral("searchField")));
        typeText(QStringLiteral("CAROL"));
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 0 && list->property("count").toInt() < calls,
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("contactDetail"))->property("specificAddress").toString(), carol,
                                  EventTimeoutMs);
        click(inside(search, QStringLiteral("clearTextButton")));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), calls, EventTimeoutMs);

        const auto openDeleteAll = [this]() {
            click(find(QStringLiteral("removeHistory")));
            QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("deleteAllHistory")), EventTimeoutMs);
            click(find(QStringLiteral("deleteAllHistory")));
            QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("secondButton")), EventTimeoutMs);
            QCOMPARE(text(find(QStringLiteral("defaultText"))),
                     QStringLiteral("Call history will be permanently deleted."));
        };
        openDeleteAll();
        click(find(QStringLiteral("secondButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("secondButton")), EventTimeoutMs);
        QCOMPARE(list->property("count").toInt(), calls);
        QCOMPARE(inSdkThread([]() { return engine()->getDefaultAccount()->getCallLogs().size(); }), size_t(calls));

        openDeleteAll();
        screenshot("confirm-delete-all");
        click(find(QStringLiteral("firstButton")));
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("emptyHistoryText"))), QStringLiteral("No call in history"),
                                  EventTimeoutMs);
        QCOMPARE(list->property("count").toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("emptyListText"))), QStringLiteral("Empty call history"),
                                  EventTimeoutMs);
        QVERIFY(!find(QStringLiteral("historySearchBar")));
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getCallLogs().size(); }),
                                  size_t(0), EventTimeoutMs);
        screenshot("deleted-all");
        click(find(QStringLiteral("noItemButton")));
        QTRY_COMPARE_WITH_TIMEOUT(currentPane(), QStringLiteral("newCallItem"), EventTimeoutMs);
        backToHistory();
    }

    // While calls are forwarded the history pane says where to, the voicemail by name, and a click on the banner
    // opens the settings on their call-forwarding section; without forwarding there is no banner.
    void callForwardBannerTellsWhereCallsGoAndOpensItsSettings_data() {
        QTest::addColumn<QString>("forward");
        QTest::addColumn<QString>("shown");
        QTest::newRow("voicemail") << QStringLiteral("voicemail") << QStringLiteral("Forward calls to: Voicemail");
        QTest::newRow("address") << QStringLiteral("sip:desk@Example.org")
                                 << QStringLiteral("Forward calls to: sip:desk@Example.org");
    }
    void callForwardBannerTellsWhereCallsGoAndOpensItsSettings() {
        QFETCH(QString, forward);
        QFETCH(QString, shown);
        const auto setForward = [](const QString &value) {
            inSdkThread([value]() { SettingsModel::getInstance()->setCallForwardToAddress(value); });
        };
        QVERIFY(openCallsTab(QStringLiteral("historyListView")));
        QVERIFY(!find(QStringLiteral("callForwardBanner")));
        setForward(forward);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("callForwardBanner")), EventTimeoutMs);
        QCOMPARE(text(inside(find(QStringLiteral("callForwardBanner")), QStringLiteral("callForwardText"))), shown);
        screenshot("forward-" + QString::fromLatin1(QTest::currentDataTag()));
        click(find(QStringLiteral("callForwardBanner")));
        QQuickItem *settings = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((settings = find(QStringLiteral("settingsPage"))), EventTimeoutMs);
        QCOMPARE(settings->property("selectedIndex").toInt(), 1);
        QMetaObject::invokeMethod(find(QStringLiteral("mainPage")), "closeContextualMenuComponent");
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("settingsPage")), EventTimeoutMs);
        setForward(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("callForwardBanner")), EventTimeoutMs);
    }

    // ---- The meeting waiting room ----

    // Before a meeting, the calls window shows the waiting room: the camera button starts the preview's camera and
    // stops it again, the microphone button marks the preview muted, and the settings button opens the device choice
    // beside it, where another camera is picked; the join view's cancel leaves without a call.
    void waitingRoomChoosesCameraMicrophoneAndDevices() {
        // The calls window of the call before closes once that call has gone; the meeting gets a window of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
        inSdkThread([]() {
            engine()->reloadNfPlugins(NFVIDEOQT_DIR);
            // Through the settings, so that the settings and the engine agree on it as they do after a start.
            SettingsModel::getInstance()->setVideoDevice(QString::fromLatin1(VideoPeer::TestPattern));
        });
        auto shown = Utils::getOrCreateCallsWindow();
        QVERIFY(shown);
        Utils::smartShowWindow(shown);
        QTRY_VERIFY_WITH_TIMEOUT(shown->isExposed() && shown->isActive(), EventTimeoutMs);
        QVERIFY(QMetaObject::invokeMethod(shown, "setupConference", Q_ARG(QVariant, QVariant())));
        QQuickItem *room = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((room = inCallsWindow(QStringLiteral("waitingRoom"))) && room->isVisible(),
                                 EventTimeoutMs);
        // The room slides in over the in-call view; the user clicks once it stands.
        // Looked up at each check: the window of the call before may still be on its way out.
        const auto stackAtRest = []() {
            const auto stack = inCallsWindow(QStringLiteral("middleItemStackView"));
            return stack && !stack->property("busy").toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(stackAtRest(), EventTimeoutMs);
        auto preview = inside(room, QStringLiteral("waitingRoomPreview"));
        QVERIFY(!room->property("localVideoEnabled").toBool());
        QVERIFY(!preview->property("cameraActive").toBool());
        QVERIFY(room->property("microEnabled").toBool());
        QVERIFY(inside(room, QStringLiteral("settingsButton"))->isVisible());
        QVERIFY(!inside(room, QStringLiteral("speakerButton"))->isVisible());
        // With no meeting set there is nothing to join yet.
        QVERIFY(!inside(room, QStringLiteral("joinButton"))->isEnabled());
        // The room stands in the middle of the window: as much room on the left of its content as on the right.
        const auto row = preview->parentItem()->parentItem();
        const qreal left = row->mapToItem(room, QPointF(0, 0)).x();
        QVERIFY2(qAbs(left - (room->width() - left - row->width())) < 2,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(left).arg(row->width()).arg(room->width())));

        callsScreenshot("waiting-room");
        clickInCallsWindow("videoButton");
        QTRY_VERIFY_WITH_TIMEOUT(room->property("localVideoEnabled").toBool(), EventTimeoutMs);
        QVERIFY(!inside(room, QStringLiteral("videoButton"))->property("checked").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(preview->property("cameraActive").toBool(), EventTimeoutMs);
        // The engine's camera draws into the tile in place of the account's avatar.
        QTRY_VERIFY_WITH_TIMEOUT(!inside(preview, QStringLiteral("noCameraLayout"))->isVisible(), EventTimeoutMs);
        const QRect tile = preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height())).toRect();
        QTRY_COMPARE_WITH_TIMEOUT(patternMismatch(shown->grabWindow(), tile.adjusted(20, 20, -20, -20)), QString(),
                                  EventTimeoutMs);
        callsScreenshot("waiting-room-camera");
        clickInCallsWindow("videoButton");
        QTRY_VERIFY_WITH_TIMEOUT(!preview->property("cameraActive").toBool(), EventTimeoutMs);
        QVERIFY(inside(room, QStringLiteral("videoButton"))->property("checked").toBool());

        clickInCallsWindow("microButton");
        QTRY_VERIFY_WITH_TIMEOUT(!room->property("microEnabled").toBool(), EventTimeoutMs);
        QVERIFY(preview->property("mutedStatus").toBool());
        clickInCallsWindow("microButton");
        QTRY_VERIFY_WITH_TIMEOUT(room->property("microEnabled").toBool(), EventTimeoutMs);
        QVERIFY(!preview->property("mutedStatus").toBool());

        // The device choice: another camera than the engine's, picked in the list as a user does.
        const auto before = inSdkThread([]() { return QString::fromStdString(engine()->getVideoDevice()); });
        clickInCallsWindow("settingsButton");
        QTRY_VERIFY_WITH_TIMEOUT(room->property("settingsButtonChecked").toBool(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("settingsPanel")) &&
                                     inCallsWindow(QStringLiteral("settingsPanel"))->isVisible(),
                                 EventTimeoutMs);
        auto cameras = inCallsWindow(QStringLiteral("videoDevicesCbox"));
        QVERIFY(cameras);
        const QStringList devices = cameras->property("entries").toStringList();
        QString other;
        for (const auto &device : devices)
            if (device != before)
                other = device;
        QVERIFY2(!other.isEmpty(), qPrintable(devices.join(QLatin1Char(','))));
        clickInCallsWindow("videoDevicesCbox");
        QQuickItem *entry = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((entry = withText(shown->contentItem(), other)) && entry != cameras, EventTimeoutMs);
        callsScreenshot("waiting-room-devices");
        QVERIFY(QQuickTest::qWaitForPolish(shown));
        QTest::mouseClick(shown, Qt::LeftButton, {},
                          entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(cameras->property("currentValue").toString(), other, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return QString::fromStdString(engine()->getVideoDevice()); }),
                                  other, EventTimeoutMs);

        // Unchecked, the settings button takes the panel away again.
        clickInCallsWindow("settingsButton");
        QTRY_VERIFY_WITH_TIMEOUT(!room->property("settingsButtonChecked").toBool(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!inCallsWindow(QStringLiteral("rightPanel"))->isVisible(), EventTimeoutMs);
        inSdkThread([before]() { SettingsModel::getInstance()->setVideoDevice(before); });

        clickInCallsWindow("cancelJoiningButton");
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);
        QCOMPARE(calls().size(), size_t(0));
    }

    // A meeting's waiting room opened in the calls window of a call that has just ended stays until the user leaves
    // it: the window's close, due a moment after that call, is not the room's.
    void aWaitingRoomOpenedAsTheCallBeforeEndsStays() {
        mBob->call.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
        Utils::createCall(addressOf("bob"));
        QTRY_VERIFY_WITH_TIMEOUT(mBob->call && mBob->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        QPointer<QQuickWindow> shown = callsWindow();
        QPointer<QObject> autoClose = shown->findChild<QObject *>(QStringLiteral("autoCloseWindow"));
        QVERIFY(autoClose);
        // Long enough for the room to open before the close falls due, however slowly this machine runs.
        const int closeDelay = autoClose->property("interval").toInt();
        autoClose->setProperty("interval", 10 * EventTimeoutMs);
        // Whatever fails, the next case starts with no call and a window that closes as it should.
        const auto restore = qScopeGuard([&]() {
            inSdkThread([]() {
                for (const auto &call : engine()->getCalls())
                    call->terminate();
            });
            if (autoClose)
                autoClose->setProperty("interval", closeDelay);
        });
        endAllCalls();
        // The window has taken the end of the call: its close is due.
        QTRY_VERIFY_WITH_TIMEOUT(autoClose && autoClose->property("running").toBool(), EventTimeoutMs);
        QVERIFY(shown);
        QVERIFY(QMetaObject::invokeMethod(shown, "setupConference", Q_ARG(QVariant, QVariant())));
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("waitingRoom")) &&
                                     inCallsWindow(QStringLiteral("waitingRoom"))->isVisible(),
                                 EventTimeoutMs);
        // The close falls due now, if it still runs.
        QSignalSpy due(autoClose.data(), SIGNAL(triggered()));
        autoClose->setProperty("interval", 50);
        if (autoClose->property("running").toBool())
            QVERIFY(due.wait(EventTimeoutMs));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shown);
        QCOMPARE(callsWindow(), shown.data());
        QVERIFY(shown->isVisible());
        QVERIFY(inCallsWindow(QStringLiteral("waitingRoom"))->isVisible());
        // The ended call is the window's no more: nothing in the room acts on it.
        QVERIFY(!shown->property("call").value<QObject *>());
        QVERIFY(!inCallsWindow(QStringLiteral("waitingRoom"))->property("call").value<QObject *>());

        // The room slides in over the in-call view, and takes clicks once it stands.
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("middleItemStackView")) &&
                                     !inCallsWindow(QStringLiteral("middleItemStackView"))->property("busy").toBool(),
                                 EventTimeoutMs);
        clickInCallsWindow("cancelJoiningButton");
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow() || !callsWindow()->isVisible(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!mBob->call || mBob->call->getState() == parlovox::Call::State::Released,
                                 EventTimeoutMs);
        mBob->call.reset();
    }
    // As a user would: a call typed into the new-call form, answered, runs in the calls window with its name,
    // duration, encryption and control bar; it is paused and resumed, takes a key from the dial pad, shows its
    // statistics and encryption, is transferred to a third phone typed into the transfer panel, and then heads the
    // history as an outgoing call.
    void callFromThePageRunsInTheWindowAndIsTransferred() {
        mBob->call.reset();
        mCarol->call.reset();
        // The calls window of the case before has closed: this call opens a new one.
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
        openNewCallPane();
        auto form = find(QStringLiteral("newCallForm"));
        click(inside(form, QStringLiteral("searchField")));
        typeText(addressOf("bob"));
        screenshot("walk-typed");
        QTest::keyClick(window(), Qt::Key_Return);

        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(mBob->call && mBob->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callsText("callStatusText"), QStringLiteral("bob"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(callsText("durationText").startsWith(QStringLiteral("00:0")) &&
                                     callsText("durationText") != QStringLiteral("00:00"),
                                 EventTimeoutMs);
        QCOMPARE(callsText("encryptionStatusText"), QStringLiteral("Unencrypted call"));
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("connectedCallButtons")), EventTimeoutMs);
        callsScreenshot("answered");

        clickInCallsWindow("pauseButton");
        QTRY_COMPARE_WITH_TIMEOUT(mBob->call->getState(), parlovox::Call::State::PausedByRemote, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callsText("callStatusText"), QStringLiteral("Call paused"), EventTimeoutMs);
        callsScreenshot("paused");
        clickInCallsWindow("pauseButton");
        QTRY_COMPARE_WITH_TIMEOUT(mBob->call->getState(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callsText("callStatusText"), QStringLiteral("bob"), EventTimeoutMs);

        clickInCallsWindow("moreOptionsButton");
        clickInCallsWindow("dialerEntry");
        clickInCallsWindow("numPadKey5");
        QTRY_COMPARE_WITH_TIMEOUT(callsText("searchField"), QStringLiteral("5"), EventTimeoutMs);
        callsScreenshot("dialer");

        clickInCallsWindow("openStatisticPanelButton");
        QTRY_VERIFY_WITH_TIMEOUT(inCallsWindow(QStringLiteral("audioCard")), EventTimeoutMs);
        callsScreenshot("statistics");
        clickInCallsWindow("encryptionStatusText");
        QTRY_COMPARE_WITH_TIMEOUT(callsText("encryptionLine"), QStringLiteral("Media encryption : None"),
                                  EventTimeoutMs);
        callsScreenshot("encryption");

        clickInCallsWindow("transferCallButton");
        QTRY_COMPARE_WITH_TIMEOUT(callsText("headerTitle"), QStringLiteral("Transfer bob to…"), EventTimeoutMs);
        // The keys go to the calls window once it is the active one.
        callsWindow()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow()->isActive(), EventTimeoutMs);
        QQuickItem *field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (field = inside(inCallsWindow(QStringLiteral("callTransferPanel")), QStringLiteral("searchField"))) &&
                field->isVisible(),
            EventTimeoutMs);
        QTest::mouseClick(callsWindow(), Qt::LeftButton, {},
                          field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), EventTimeoutMs);
        for (const QChar character : addressOf("carol"))
            QTest::keyClick(callsWindow(), character.toLatin1());
        QCOMPARE(text(field), addressOf("carol"));
        QTest::keyClick(callsWindow(), Qt::Key_Return);
        // The confirmation names both parties.
        const QString question = QStringLiteral("You are going to transfer bob to %1.").arg(addressOf("carol"));
        QQuickItem *confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                if (auto message = withText(callsWindow()->contentItem(), question))
                    for (auto dialog = message->parentItem(); dialog && !confirm; dialog = dialog->parentItem())
                        confirm = withText(dialog, QStringLiteral("Confirm"));
                return confirm != nullptr;
            }(),
            EventTimeoutMs);
        callsScreenshot("transfer-confirm");
        QTest::mouseClick(callsWindow(), Qt::LeftButton, {},
                          confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(mCarol->call && mCarol->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QCOMPARE(QString::fromStdString(mCarol->call->getRemoteAddress()->getUsername()), QStringLiteral("bob"));
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
        mCarol->call->terminate();

        backToHistory();
        auto list = find(QStringLiteral("historyListView"));
        QTRY_VERIFY_WITH_TIMEOUT(list && list->property("count").toInt() > 0, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(inRow(list, 0, QStringLiteral("historyName"))), QStringLiteral("bob"),
                                  EventTimeoutMs);
        QCOMPARE(inRow(list, 0, QStringLiteral("statusIcon"))->property("imageSource").toUrl().toString(),
                 QStringLiteral("image://internal/arrow-up-right.svg"));
        screenshot("walk-history");
        mBob->call.reset();
        mCarol->call.reset();
    }

    // While the history loads, the list says so above its rows with a busy indicator, which goes once the rows are in.
    void aLoadingHistoryShowsItsBusyIndicator() {
        auto list = historyWithStoredCalls("loaded", 2000);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("loading").toBool(), EventTimeoutMs);
        const auto idle = list->findChild<QQuickItem *>(QStringLiteral("historyBusyIndicator"));
        QVERIFY(!idle || !idle->isVisible());

        // The load is announced as it is asked for, and its rows come from the engine thread later.
        QMetaObject::invokeMethod(list->property("model").value<QObject *>(), "reload");
        QVERIFY(list->property("loading").toBool());
        auto busy = list->findChild<QQuickItem *>(QStringLiteral("historyBusyIndicator"));
        QVERIFY(busy);
        QVERIFY(busy->isVisible());
        QVERIFY(busy->height() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("loading").toBool() && list->property("count").toInt() >= 20,
                                 EventTimeoutMs);
        QVERIFY(!busy->isVisible());
        QCOMPARE(busy->parentItem()->height(), 0.0);
        QVERIFY(clearHistory(list));
    }

    // A current row moved below the visible part brings the list after it in a smooth scroll that ends with the row
    // at the bottom edge.
    void movingTheCurrentRowScrollsSmoothlyToShowIt() {
        auto list = historyWithStoredCalls("older", 60);
        QVERIFY(list);
        QMetaObject::invokeMethod(list->property("model").value<QObject *>(), "reload");
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() >= 20 && !list->property("loading").toBool(),
                                 EventTimeoutMs);
        auto animation = list->findChild<QObject *>(QStringLiteral("moveAnimation"));
        QVERIFY(animation);
        QTRY_VERIFY_WITH_TIMEOUT(!animation->property("running").toBool(), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));

        const auto row = [list](int index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            return item;
        };
        const auto contentY = [list]() { return list->property("contentY").toReal(); };
        const qreal height = list->height();
        // The last row that starts inside the visible part; the one after it lies wholly below, maybe not made yet.
        int last = 0;
        while (row(last + 1) && row(last + 1)->y() < contentY() + height)
            ++last;
        QVERIFY(list->property("count").toInt() > last + 1);
        const qreal visibleBottom = std::min(row(last)->y() + row(last)->height(), contentY() + height);
        QTest::mouseClick(
            window(), Qt::LeftButton, {},
            list->mapToScene(QPointF(row(last)->width() / 3, (row(last)->y() + visibleBottom) / 2 - contentY()))
                .toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(list->property("currentIndex").toInt(), last, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!animation->property("running").toBool(), EventTimeoutMs);
        QVERIFY(list->hasActiveFocus());

        const qreal start = contentY();
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(list->property("currentIndex").toInt(), last + 1, EventTimeoutMs);
        // Made as the current row, though the view makes no rows below the visible ones.
        auto target = list->property("currentItem").value<QQuickItem *>();
        QVERIFY(target);
        QCOMPARE(list->property("_currentItemY").toReal(), target->y());
        const qreal end = target->y() + target->height() - height;
        QVERIFY2(end > start, qPrintable(QStringLiteral("%1 -> %2").arg(start).arg(end)));
        // Seen on its way: neither still at the start nor already at the end while the animation runs.
        bool between = false;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                const qreal now = contentY();
                between = between || (animation->property("running").toBool() && now > start + 0.5 && now < end - 0.5);
                return between;
            }(),
            EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!animation->property("running").toBool(), EventTimeoutMs);
        QCOMPARE(qRound(contentY()), qRound(end));
        screenshot("history-scrolled");

        QVERIFY(clearHistory(list));
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("_currentItemY").isValid(), EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    windowsuite::Peers peers;
    peers.users = {{"alice", AlicePassword}, {"bob", BobPassword}, {"carol", CarolPassword}};
    peers.startOthers = []() { gFocus = std::make_unique<FocusPeer>(*gKamailio); };
    peers.stopOthers = []() { gFocus.reset(); };
    peers.beforeCore = writeAccount;
    return windowsuite::runWithKamailio<CallPageTest>(argc, argv, gKamailio, gSipPort, peers);
}

#include "tst_callpage.moc"
