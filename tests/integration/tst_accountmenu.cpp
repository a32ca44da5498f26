/*
 * Drives the application's real main window with mouse and key events and checks what it shows
 * against what the engine holds. main hands the peers, the passwords and writeProfile to the suite
 * runner; the profile written there gives the engine its three accounts. Helpers look up shown
 * items by object name and click at their centre, and the slots then wait for the cards, the
 * AccountCore objects and, through inSdkThread, the engine itself to agree. All slots share one
 * window and one engine and run in the order they are declared, so default account, presence and
 * contacts carry over from one to the next.
 */
#include "EngineCalls.hpp"
#include "ItemSearch.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "WindowSuiteMain.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "models/account/AccountModel.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtQuickTest/quicktest.h>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

// The top bar's account button and its account list on the real main window, with three accounts on kamailio:
// alice and bob register, carol's password is wrong. Each card shows its account's avatar, name, address and
// status; a click makes an account the default, and the status button changes a registered account's presence
// and custom status message. An avatar given only an address finds its contact.
namespace {
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 20000;
// Longer than the other waits because carol's registration goes to a port that gives no answer.
// With SIP's default timers such a request is given up after 64 times 500 ms, that is 32 seconds,
// which EventTimeoutMs with its 20 seconds would not cover.
constexpr int RefusalTimeoutMs = 60000;
// Each password is used twice: writeProfile puts it in the engine's profile and main gives it to
// the SIP server's user list. Both sides have to use the same constant, or the account does not
// reach the Ok state that initTestCase waits for.
constexpr auto AlicePassword = "alice-Menu-7q2";
constexpr auto BobPassword = "bob-Menu-3k8";

// Both globals are handed to runWithKamailio by main. writeProfile, identity and directPeer read
// them, so the server and the port must be set before the first of those runs.
std::unique_ptr<testpeers::Kamailio> gKamailio;
int gSipPort = 0;

// Three accounts that publish their presence; alice is the default one. carol's registrar is a port where nothing
// listens, so her registration fails without a password prompt.
bool writeProfile(const QTemporaryDir &) {
    // The folder comes from the environment. With XDG_CONFIG_HOME unset the path would be the
    // relative "quilbex7", below the working directory.
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("quilbex7");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + "/parlovoxrc");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString domain = QString::fromStdString(gKamailio->domain());
    const QString proxy = QString::fromStdString(gKamailio->address(testpeers::Transport::Udp));
    QString text = QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=%1\nsip_tls_port=-1\ndefault_proxy=0\n"
                                  "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                                  "ringer_dev_id=Null: null\n")
                       .arg(gSipPort);
    // The position in this list becomes the section number. alice is at 0, so default_proxy=0
    // above selects her, and the later slots read her stored settings from the section "proxy_0".
    // Reordering the users changes all of that; the passwords go by the same index.
    const QStringList users = {QStringLiteral("alice"), QStringLiteral("bob")};
    const QStringList passwords = {QString::fromLatin1(AlicePassword), QString::fromLatin1(BobPassword)};
    // All five values go into one arg call, which fills the placeholders in a single pass, so a
    // percent sign inside a value is not expanded again. For index 1 this gives [proxy_1] with
    // sip:bob@ and the domain, and [auth_info_1] with bob's password. The numbers of the two
    // sections are the same only for readability of the profile.
    for (int index = 0; index < users.size(); ++index)
        text += QStringLiteral("[proxy_%1]\nreg_identity=sip:%2@%3\nreg_proxy=sip:%4\nreg_sendregister=1\n"
                               "reg_expires=3600\npublish=1\n"
                               "[auth_info_%1]\nusername=%2\npasswd=%5\nrealm=%3\ndomain=%3\n")
                    .arg(QString::number(index), users.at(index), domain, proxy, passwords.at(index));
    // carol continues the numbering as proxy_2, after the two users of the loop; a third user in
    // the lists above would take the same section number. She gets no auth_info section.
    text += QStringLiteral("[proxy_2]\nreg_identity=sip:carol@%1\nreg_proxy=sip:127.0.0.1:%2\nreg_sendregister=1\n"
                           "reg_expires=3600\npublish=1\n")
                .arg(domain, QString::number(testpeers::freePort()));
    file.write(text.toUtf8());
    return file.error() == QFile::NoError;
}

// The result is compared as text with the identityAddress of the cores and with what the cards
// display, so it has to keep the plain form without display name or parameters, such as sip:alice@
// followed by the domain.
QString identity(const QString &user) {
    return QStringLiteral("sip:%1@%2").arg(user, QString::fromStdString(gKamailio->domain()));
}
} // namespace

// The slots depend on their order. The first one needs an account list that has not been opened
// yet, the next two need accounts without a chosen presence, and the slots after the change of
// default account count on alice being the default again. A new slot should put back what it
// changes, or come after those that would notice.
class AccountMenuTest : public QObject {
    Q_OBJECT

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    // Walks the item tree, where the repeaters' rows and the popups' contents are (not all of them are QObject
    // children of the window).
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
        // Visibility in Qt Quick includes the parents' visibility, so a hidden item ends the
        // search of its whole branch without losing a shown item. A null item is accepted and adds
        // nothing, which lets callers pass on the result of a failed lookup.
        if (!item || !item->isVisible())
            return;
        // The item is added before its children are searched, so the results come in tree order
        // with the outer item before the inner one. find and findIn rely on this when they take
        // the first match.
        if (item->objectName() == name)
            found << item;
        for (auto child : item->childItems())
            collect(child, name, found);
    }

    // Without a main window the list is empty, so the waits in initTestCase can already poll while
    // the window is being made.
    QList<QQuickItem *> visibleItems(const QString &name) const {
        QList<QQuickItem *> result;
        if (window())
            collect(window()->contentItem(), name, result);
        return result;
    }

    // The object of that name made anywhere in the window, shown or not.
    QObject *madeAnywhere(const QString &name) const {
        return findMadeAnywhere(window(), [&name](QObject *object) { return object->objectName() == name; });
    }

    // Null stands both for an item that does not exist and for one that is hidden, which is why
    // the slots use it to check that a popup has closed.
    QQuickItem *find(const QString &name) const {
        const auto items = visibleItems(name);
        return items.isEmpty() ? nullptr : items.first();
    }

    // The search includes the given item itself, and a null item gives null. Calls can therefore
    // be nested, as in findIn(card(user), name), without checking the card first.
    static QQuickItem *findIn(QQuickItem *item, const QString &name) {
        QList<QQuickItem *> found;
        collect(item, name, found);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The card of the account with this identity in the open account list.
    QQuickItem *card(const QString &user) const {
        // A row leads to its user through two properties, account and then core, and either may be
        // null. Such a row is passed over instead of dereferenced. The result is null too while
        // the account list is closed, since only shown rows are searched.
        for (auto row : visibleItems(QStringLiteral("accountRow"))) {
            auto account = row->property("account").value<QObject *>();
            auto core = account ? account->property("core").value<QObject *>() : nullptr;
            if (core && core->property("identityAddress").toString() == identity(user))
                return row;
        }
        return nullptr;
    }

    // The pointer is null until the account list holds this identity. initTestCase waits for all
    // three, which is what allows the other slots to dereference the result directly.
    QSharedPointer<AccountCore> core(const QString &user) const {
        return App::getInstance()->getAccountList()->findAccountByAddress(identity(user));
    }

    // Turns an item into a real mouse click on the window. A check that fails in here returns from
    // this helper only: the calling slot goes on to its next statement with the test already
    // marked as failed.
    void click(QQuickItem *target) {
        QVERIFY(target);
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible() && target->width() > 0, EventTimeoutMs);
        // Pending layout work has to be finished before the centre is computed, otherwise the
        // click could land where the item was and not where it ends up. The position is in scene
        // coordinates, which are those of the window, so whatever lies topmost there receives the
        // click.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Does nothing when a row is already shown, so a slot may call it again after a step that
    // might have closed the list. The 3 rows awaited are the accounts written by writeProfile; a
    // further account in the profile needs this number changed.
    void openAccountList() {
        if (!visibleItems(QStringLiteral("accountRow")).isEmpty())
            return;
        click(find(QStringLiteral("avatarButton")));
        QTRY_COMPARE_WITH_TIMEOUT(visibleItems(QStringLiteral("accountRow")).size(), 3, EventTimeoutMs);
    }

    // Tells an open popup by an item that shows only inside it: the rows of the account list, the
    // presence menu or the message editor. A new popup has to be added here for closePopups to
    // wait for it.
    bool anyPopupOpen() const {
        return !visibleItems(QStringLiteral("accountRow")).isEmpty() || find(QStringLiteral("presenceList")) ||
               find(QStringLiteral("customStatus"));
    }

    // Escape closes the innermost popup first: the status menu, then the account list.
    void closePopups() {
        // The window is made active first so that the key presses reach the open popup. With the
        // presence menu above the account list, the first Escape closes the menu and the second
        // the list; the limit of three leaves one to spare. Events are processed after each key so
        // that the next check sees its effect, and the wait at the end covers a popup that takes
        // time to disappear.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window(), EventTimeoutMs));
        for (int attempt = 0; attempt < 3 && anyPopupOpen(); ++attempt) {
            QTest::keyClick(window(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!anyPopupOpen(), EventTimeoutMs);
    }

    // The status button of a user's card, in the open account list.
    QQuickItem *statusButton(const QString &user) const {
        return findIn(card(user), QStringLiteral("contactStatusPopup"));
    }

    // The toasts the window lists, oldest first.
    QList<QObject *> toasts() const {
        // A window without the layout item gives an empty list, the same as a layout without
        // toasts.
        QList<QObject *> result;
        auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        if (list)
            for (const auto &value : list->property("popupList").toList())
                result << value.value<QObject *>();
        return result;
    }

    // A caller that reaches alice directly at the engine's own port.
    static testpeers::Sipp::Options directPeer(const std::string &file) {
        // The target is the UDP port that writeProfile put in the profile, so the call does not
        // pass through the SIP server. The media port is picked for each peer, and "-l 1" holds
        // sipp to one call at a time, in line with calls = 1.
        testpeers::Sipp::Options options;
        options.scenario = file;
        options.target = "127.0.0.1:" + std::to_string(gSipPort);
        options.service = "alice";
        options.calls = 1;
        options.keys = {{"domain", gKamailio->domain()}};
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort()), "-l", "1"};
        return options;
    }

    // The picture is kept for a person to look at and is not compared with a reference. The name
    // is part of the file name, as in accountmenu-topbar.png, so a name used twice overwrites the
    // earlier picture; a picture that cannot be saved fails the test.
    void screenshot(const QString &name) {
        QVERIFY(window()->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/accountmenu-%1.png").arg(name)));
    }

    // A design size as the item's own document scales it.
    static qreal scaled(QObject *item, int designSize) {
        // The expression is evaluated in the QML context of the item, so Utils resolves as it does
        // in the item's own document. The expected size then follows the screen of the machine and
        // is not a fixed number of pixels.
        QQmlExpression expression(qmlContext(item), item,
                                  QStringLiteral("Utils.getSizeWithScreenRatio(%1)").arg(designSize));
        return expression.evaluate().toReal();
    }

    static QString loadedLibraries() {
        // On Linux this file lists what is mapped into the running process, including libraries
        // loaded later as plugins. It is read afresh at each call, so the answer is that of the
        // moment; if it cannot be opened the result is empty.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) ? QString::fromLatin1(maps.readAll()) : QString();
    }

    // The text item must be shown inside the button, even when its text is empty, because findIn
    // passes over hidden items and the result is used directly.
    static QString statusText(QQuickItem *button) {
        return findIn(button, QStringLiteral("statusText"))->property("text").toString();
    }

    static QColor statusColour(QQuickItem *button) {
        return findIn(button, QStringLiteral("statusText"))->property("color").value<QColor>();
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("avatarButton")), StartTimeoutMs);
        // The cores have to exist before their states can be read: the comparisons below
        // dereference what core returns. Later slots start from the states reached here, with
        // alice and bob registered and carol failed.
        QTRY_VERIFY_WITH_TIMEOUT(core(QStringLiteral("alice")) && core(QStringLiteral("bob")) &&
                                     core(QStringLiteral("carol")),
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(core(QStringLiteral("alice"))->getRegistrationState(),
                                  ParlovoxEnums::RegistrationState::Ok, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(core(QStringLiteral("bob"))->getRegistrationState(),
                                  ParlovoxEnums::RegistrationState::Ok, EventTimeoutMs);
        // A registrar that never answers is given up after the transaction's time-out at most.
        QTRY_COMPARE_WITH_TIMEOUT(core(QStringLiteral("carol"))->getRegistrationState(),
                                  ParlovoxEnums::RegistrationState::Failed, RefusalTimeoutMs);
    }

    // Runs after every test function and after each data row, so each starts with the popups
    // closed. It leaves the accounts as they are: presence, default account and pictures last into
    // the following slots.
    void cleanup() { closePopups(); }

    // First: the window starts without the account list, which is made when it first opens and kept once closed.
    void theAccountListIsMadeWhenItFirstOpens() {
        QVERIFY(!madeAnywhere(QStringLiteral("accounts")));
        openAccountList();
        // The QPointer turns null if the list is destroyed, so the second check of it proves that
        // closing kept the object. Comparing with a new lookup at the end then proves that
        // reopening shows that same object and did not make another.
        QPointer<QObject> list = madeAnywhere(QStringLiteral("accounts"));
        QVERIFY(list);
        closePopups();
        QVERIFY(list);
        openAccountList();
        QCOMPARE(madeAnywhere(QStringLiteral("accounts")), list.data());
    }

    // The account button shows the default account: its initials while it has no picture, and its presence
    // once it is registered.
    void theAccountButtonShowsTheDefaultAccount() {
        // Has to run before aPickedPresenceIsPublishedAndCanBeReset, which leaves alice Online;
        // the check for an undefined presence below holds only until then.
        auto avatar = find(QStringLiteral("defaultAccountAvatar"));
        QVERIFY(avatar);
        QTRY_COMPARE_WITH_TIMEOUT(avatar->property("_address").toString(), identity(QStringLiteral("alice")),
                                  EventTimeoutMs);
        // The avatar's visible parts are in the object held by its item property, which may come
        // later than the avatar itself. The badge and the initials are looked up only once it is
        // there.
        QTRY_VERIFY_WITH_TIMEOUT(avatar->property("item").value<QQuickItem *>(), EventTimeoutMs);
        auto content = avatar->property("item").value<QQuickItem *>();
        QTRY_COMPARE_WITH_TIMEOUT(findIn(content, QStringLiteral("initialItem"))->property("initials").toString(),
                                  QStringLiteral("A"), EventTimeoutMs);
        auto badge = findIn(content, QStringLiteral("statusBadge"));
        QVERIFY(badge);
        // Registered, the badge is the presence's, none before a presence is chosen.
        QCOMPARE(core(QStringLiteral("alice"))->getPresence(), ParlovoxEnums::Presence::Undefined);
        QCOMPARE(badge->property("source").toUrl(), QUrl());
        screenshot("topbar");
    }

    // One card per account, the default one selected, each with its name, address and state. A registered
    // account has no presence until one is chosen or a call sets it: an empty pill, still enabled.
    void theListShowsACardPerAccount_data() {
        // The enabled column also stands for being registered: the test uses it to choose between
        // the presence icon and the registration icon. A transparent colour means that only the
        // transparency is compared.
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("alice, default and registered") << "alice" << true << "" << QColor(Qt::transparent) << true;
        QTest::newRow("bob, registered") << "bob" << false << "" << QColor(Qt::transparent) << true;
        QTest::newRow("carol, unreachable")
            << "carol" << false << "Error" << QColor(QStringLiteral("#DD5F5F")) << false;
    }

    void theListShowsACardPerAccount() {
        QFETCH(QString, user);
        QFETCH(bool, selected);
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        QFETCH(bool, enabled);
        openAccountList();
        auto row = card(user);
        QVERIFY(row);
        QCOMPARE(row->property("isSelected").toBool(), selected);
        auto description = findIn(row, QStringLiteral("contactDescription"));
        QCOMPARE(description->property("bottomText").toString(), identity(user));
        auto button = statusButton(user);
        QVERIFY(button);
        QTRY_COMPARE_WITH_TIMEOUT(statusText(button), status, EventTimeoutMs);
        // The alpha values are compared first because a colour that cannot be seen may have any
        // red, green and blue. For alice and bob the alpha is 0 and the check ends there; carol's
        // #DD5F5F has alpha 255, so her whole colour is compared.
        QCOMPARE(statusColour(button).alpha(), colour.alpha());
        if (colour.alpha() > 0)
            QCOMPARE(statusColour(button), colour);
        QCOMPARE(button->isEnabled(), enabled);
        // Only a pill without text has a width known in advance, the design size 50 scaled as the
        // item's document does it. With a text the width is not checked.
        if (status.isEmpty())
            QCOMPARE(button->width(), scaled(button, 50));
        auto avatar = findIn(row, QStringLiteral("accountAvatar"));
        QTRY_VERIFY_WITH_TIMEOUT(avatar->property("item").value<QQuickItem *>(), EventTimeoutMs);
        auto badge = findIn(avatar->property("item").value<QQuickItem *>(), QStringLiteral("statusBadge"));
        const auto account = core(user);
        // A registered account shows its presence on the badge, any other its registration. This
        // compares the drawn badge with the account's own property; the fixed file name below also
        // makes sure that the property itself names the error picture.
        QCOMPARE(badge->property("source").toUrl(),
                 enabled ? account->property("presenceIcon").toUrl() : account->property("registrationIcon").toUrl());
        if (!enabled)
            QCOMPARE(badge->property("source").toUrl(),
                     QUrl(QStringLiteral("image://internal/registration_error.svg")));
        screenshot(QStringLiteral("list-") + user);
    }

    // A click on a card's name makes its account the default; the selection and the account button follow.
    void aClickOnACardMakesItsAccountTheDefault() {
        openAccountList();
        click(findIn(card(QStringLiteral("bob")), QStringLiteral("contactDescription")));
        QTRY_VERIFY_WITH_TIMEOUT(core(QStringLiteral("bob"))->getIsDefaultAccount(), EventTimeoutMs);
        // The engine is asked as well, on its own thread, so the check does not rest on the
        // AccountCore's flag alone. An engine without a default account gives an empty string,
        // which fails the comparison instead of dereferencing null.
        QCOMPARE(inSdkThread([]() {
                     auto account = engine()->getDefaultAccount();
                     return account
                                ? QString::fromStdString(account->getParams()->getIdentityAddress()->asStringUriOnly())
                                : QString();
                 }),
                 identity(QStringLiteral("bob")));
        QTRY_VERIFY_WITH_TIMEOUT(card(QStringLiteral("bob"))->property("isSelected").toBool(), EventTimeoutMs);
        QVERIFY(!card(QStringLiteral("alice"))->property("isSelected").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("defaultAccountAvatar"))->property("_address").toString(),
                                  identity(QStringLiteral("bob")), EventTimeoutMs);
        screenshot("default-bob");
        // alice is made the default again for the slots that follow. One of them expects her
        // presence on the top bar's avatar, and the voicemail slot tells bob's account from the
        // default one.
        click(findIn(card(QStringLiteral("alice")), QStringLiteral("contactDescription")));
        QTRY_VERIFY_WITH_TIMEOUT(core(QStringLiteral("alice"))->getIsDefaultAccount(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(card(QStringLiteral("alice"))->property("isSelected").toBool(), EventTimeoutMs);
    }

    // A disabled account says so; a click on its status button registers it again, once per click, without
    // making it the default.
    void aClickOnADisabledStatusRegistersAgain() {
        auto bob = core(QStringLiteral("bob"));
        // The account is switched off through the same signal that a click on the status button
        // emits later. The spy is created only after this, so it does not count this emission.
        emit bob->lSetRegisterEnabled(false);
        // Unregistered, the account is None or Cleared, both "Disabled".
        QTRY_VERIFY_WITH_TIMEOUT(bob->getRegistrationState() == ParlovoxEnums::RegistrationState::Cleared ||
                                     bob->getRegistrationState() == ParlovoxEnums::RegistrationState::None,
                                 EventTimeoutMs);
        openAccountList();
        auto button = statusButton(QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(statusText(button), QStringLiteral("Disabled"), EventTimeoutMs);
        QCOMPARE(statusColour(button), QColor(QStringLiteral("#DBB820")));
        QVERIFY(!button->isEnabled());
        screenshot("bob-disabled");
        QSignalSpy requests(bob.get(), &AccountCore::lSetRegisterEnabled);
        // The button is disabled at this point, yet the click counts: the helper clicks a position
        // in the window, and what lies there has to react. A helper that refused disabled items
        // would make this case impossible to test.
        click(button);
        QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, EventTimeoutMs);
        QCOMPARE(requests.first().first().toBool(), true);
        // Besides proving that the click had its effect, this wait brings bob back to the
        // registered state that the following slots start from.
        QTRY_COMPARE_WITH_TIMEOUT(bob->getRegistrationState(), ParlovoxEnums::RegistrationState::Ok, EventTimeoutMs);
        // Registered again with no presence chosen: the empty pill, enabled.
        QTRY_COMPARE_WITH_TIMEOUT(statusText(button), QString(), EventTimeoutMs);
        QVERIFY(button->isEnabled());
        QVERIFY(!bob->getIsDefaultAccount());
        // Registered, a click opens the presence menu and asks nothing of the registration.
        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("presenceList")), EventTimeoutMs);
        QCOMPARE(requests.count(), 1);
    }

    // A presence picked in the menu closes it and is published; the reset row then brings back the automatic one.
    void aPickedPresenceIsPublishedAndCanBeReset() {
        auto alice = core(QStringLiteral("alice"));
        openAccountList();
        auto button = statusButton(QStringLiteral("alice"));
        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("presenceList")), EventTimeoutMs);
        // alice has no explicit presence yet, so there is nothing to reset and the row must be
        // missing. It appears below, once Busy has been chosen.
        QVERIFY(!find(QStringLiteral("resetStatusRow")));
        screenshot("presence-menu");
        // Stays null when no row carries the text, and the click then fails on its own check of
        // the target.
        QQuickItem *busy = nullptr;
        for (auto row : visibleItems(QStringLiteral("presenceStatusItem")))
            if (row->property("text").toString() == QStringLiteral("Busy"))
                busy = row;
        click(busy);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("presenceList")), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(alice->getPresence(), ParlovoxEnums::Presence::Busy, EventTimeoutMs);
        QCOMPARE(alice->getExplicitPresence(), ParlovoxEnums::Presence::Busy);
        QTRY_COMPARE_WITH_TIMEOUT(statusText(button), QStringLiteral("Busy"), EventTimeoutMs);
        auto avatar = find(QStringLiteral("defaultAccountAvatar"))->property("item").value<QQuickItem *>();
        QTRY_COMPARE_WITH_TIMEOUT(findIn(avatar, QStringLiteral("statusBadge"))->property("source").toUrl(),
                                  QUrl(QStringLiteral("image://internal/presence_busy.svg")), EventTimeoutMs);
        // Kept as the account's explicit presence.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() {
                                      // Section proxy_0 is alice's, as the first user of the
                                      // profile. The value is read on the engine's thread and is
                                      // the presence's name as text.
                                      return QString::fromStdString(
                                          engine()->getConfig()->getString("proxy_0", "explicit_presence", ""));
                                  }),
                                  QStringLiteral("Busy"), EventTimeoutMs);

        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("resetStatusRow")), EventTimeoutMs);
        click(find(QStringLiteral("resetStatusItem")));
        QTRY_COMPARE_WITH_TIMEOUT(alice->getExplicitPresence(), ParlovoxEnums::Presence::Undefined, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("resetStatusRow")), EventTimeoutMs);
        // The reset keeps the menu open.
        QVERIFY(find(QStringLiteral("presenceList")));
        // The automatic presence after a reset is Online, not the undefined one alice had before
        // the first choice. This difference lasts for the rest of the run.
        QTRY_COMPARE_WITH_TIMEOUT(alice->getPresence(), ParlovoxEnums::Presence::Online, EventTimeoutMs);
    }

    // The custom status message: set in the editor, shown in the menu with Edit and Delete, deleted again.
    void theCustomStatusIsSetShownAndDeleted() {
        auto alice = core(QStringLiteral("alice"));
        openAccountList();
        auto button = statusButton(QStringLiteral("alice"));
        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("setCustomStatusButton")), EventTimeoutMs);
        click(find(QStringLiteral("setCustomStatusButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("customStatus")), EventTimeoutMs);
        // The editor takes the place of the presence menu, so the two are not shown together.
        QVERIFY(!find(QStringLiteral("presenceList")));
        auto save = find(QStringLiteral("saveCustomStatusButton"));
        QVERIFY(!save->isEnabled());
        QCOMPARE(find(QStringLiteral("statusMessageCounter"))->property("text").toString(), QStringLiteral("0 / 140"));
        auto editor = find(QStringLiteral("statusMessage"));
        // A text field gets the active focus only in an active window. The keys below go to the
        // window, so typing before the editor has the focus would lose them.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window(), EventTimeoutMs));
        click(editor);
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), EventTimeoutMs);
        // The text is typed key by key, as a user would. Looping over a QByteArray stops after the
        // nine characters of "Back at 3"; a plain string literal would also yield its terminating
        // zero as a tenth key. The counter therefore has to reach 9 of 140.
        for (const char key : QByteArrayLiteral("Back at 3"))
            QTest::keyClick(window(), key);
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("statusMessageCounter"))->property("text").toString(),
                                  QStringLiteral("9 / 140"), EventTimeoutMs);
        QVERIFY(save->isEnabled());
        screenshot("custom-status-editor");
        click(save);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("customStatus")), EventTimeoutMs);
        // The note is checked in two places: first in the account's core, which the window reads,
        // then in alice's section of the engine's configuration, where it is stored.
        QTRY_COMPARE_WITH_TIMEOUT(alice->getPresenceNote(), QStringLiteral("Back at 3"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() {
                                      return QString::fromStdString(
                                          engine()->getConfig()->getString("proxy_0", "presence_note", ""));
                                  }),
                                  QStringLiteral("Back at 3"), EventTimeoutMs);

        // Opened again, the menu shows the message with Edit and Delete, and Delete keeps it open.
        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("deleteCustomStatusButton")), EventTimeoutMs);
        QCOMPARE(find(QStringLiteral("customStatusText"))->property("text").toString(), QStringLiteral("Back at 3"));
        QVERIFY(find(QStringLiteral("editCustomStatusButton")));
        QVERIFY(!find(QStringLiteral("setCustomStatusButton")));
        screenshot("custom-status-menu");
        click(find(QStringLiteral("deleteCustomStatusButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("setCustomStatusButton")), EventTimeoutMs);
        QVERIFY(find(QStringLiteral("presenceList")));
        QTRY_COMPARE_WITH_TIMEOUT(alice->getPresenceNote(), QString(), EventTimeoutMs);

        // Leaving the editor without saving: the next opening shows the menu again.
        click(find(QStringLiteral("setCustomStatusButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("customStatus")), EventTimeoutMs);
        // One Escape closes the editor and has to leave the account list open, since the status
        // button clicked next lies on one of its cards.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("customStatus")), EventTimeoutMs);
        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("presenceList")), EventTimeoutMs);
        QVERIFY(!find(QStringLiteral("customStatus")));
    }

    // An avatar given only an address finds that address's contact: its name for the initials' place, its
    // picture cut to a circle, and the contact's security levels, None for a contact without devices.
    void aBareAddressShowsItsContactsPicture() {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(QDir().mkpath(Paths::getAvatarsDirPath()));
        QVERIFY(picture.save(QDir(Paths::getAvatarsDirPath()).filePath(QStringLiteral("dave.png"))));
        const QString photo = QStringLiteral("image://avatar/dave.png");
        const QString address = identity(QStringLiteral("dave"));
        // The contact is built and added on the engine's thread. It stays in the application's
        // list after this slot, so a later one should not use dave for an address without a
        // contact.
        inSdkThread([address, photo]() {
            auto contact = CoreModel::getInstance()->getCore()->createFriend();
            contact->createVcard("Dave Stone");
            contact->addAddress(parlovox::Factory::get()->createAddress(address.toStdString()));
            contact->setPhoto(photo.toStdString());
            FriendLists::appList()->addFriend(contact);
        });

        QQmlComponent component(qmlEngine(window()));
        component.setData("import Parlovox\nAvatar { width: 60; height: 60 }", QUrl());
        // The address is given as an initial property, so it is set before the avatar's creation
        // completes and its bindings start with it. An item that could not be made leaves the
        // pointer null, and the check below then prints the component's errors.
        std::unique_ptr<QQuickItem> avatar(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties({{QStringLiteral("_address"), address}})));
        QVERIFY2(avatar, qPrintable(component.errorString()));
        // Gives the avatar a place in the window, without which it would neither be drawn nor
        // appear in the screenshot. This sets only the visual parent; the unique_ptr still owns
        // the item and removes it when the slot ends, before the component declared above it goes.
        avatar->setParentItem(window()->contentItem());
        QTRY_VERIFY_WITH_TIMEOUT(avatar->property("haveAvatar").toBool(), EventTimeoutMs);
        QCOMPARE(avatar->property("computedAvatarUri").toString(), photo);
        QTRY_COMPARE_WITH_TIMEOUT(avatar->property("displayNameVal").toString(), QStringLiteral("Dave Stone"),
                                  EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            avatar->property("item").value<QQuickItem *>() &&
                findIn(avatar->property("item").value<QQuickItem *>(), QStringLiteral("pictureView")),
            EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(avatar->property("securityLevel").toInt(),
                                  static_cast<int>(ParlovoxEnums::SecurityLevel::None), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(avatar->property("friendSecurityLevel").toInt(),
                                  static_cast<int>(ParlovoxEnums::SecurityLevel::None), EventTimeoutMs);
        QVERIFY(!avatar->property("securityBreach").toBool());
        screenshot("bare-address");
    }

    // The card's unread badge counts alice's missed call; the count is shown on a red disc.
    void theUnreadBadgeCountsAMissedCall() {
        // The card must start without a badge, so that the 1 found later can come only from the
        // call made here.
        openAccountList();
        auto badge = findIn(card(QStringLiteral("alice")), QStringLiteral("unreadBadge"));
        QVERIFY(!badge);
        testpeers::Sipp caller(directPeer("direct-cancelled.xml"));
        const auto called = caller.wait();
        QVERIFY2(called.success, called.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(findIn(card(QStringLiteral("alice")), QStringLiteral("unreadBadge")), EventTimeoutMs);
        // The lookup is made again because the one before the call gave null. The count has to be
        // exactly 1, for one cancelled call, and bob's card must stay without a badge.
        badge = findIn(card(QStringLiteral("alice")), QStringLiteral("unreadBadge"));
        QCOMPARE(findIn(badge, QStringLiteral("unreadCount"))->property("text").toString(), QStringLiteral("1"));
        QVERIFY(!findIn(card(QStringLiteral("bob")), QStringLiteral("unreadBadge")));
        screenshot("unread");
        // Clears the count through the account's own request, which also leaves alice without
        // missed calls for the slots that follow.
        emit core(QStringLiteral("alice"))->lResetMissedCalls();
        QTRY_VERIFY_WITH_TIMEOUT(!findIn(card(QStringLiteral("alice")), QStringLiteral("unreadBadge")), EventTimeoutMs);
    }

    // bob's card shows his waiting messages; without a voicemail address a click only says so, with one it calls
    // that address from bob's account, not from the default one.
    void theCardsVoicemailCallsFromItsOwnAccount() {
        auto bob = core(QStringLiteral("bob"));
        testpeers::Sipp::Options options;
        options.scenario = "voicemail-count.xml";
        options.keys = {{"new_messages", "3"}};
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp voicemail(options);
        // The peer has to be listening before its port is given to the account, because setting
        // the server address below is what makes the engine contact it.
        QVERIFY(voicemail.waitListening(std::chrono::seconds(10)));
        const std::string server = "sip:voicemail@127.0.0.1:" + std::to_string(voicemail.localPort());
        inSdkThread([server]() {
            for (const auto &account : engine()->getAccountList()) {
                if (account->getParams()->getIdentityAddress()->getUsername() != "bob")
                    continue;
                // The parameters are changed on a clone and then set on the account as a whole, so
                // the other settings of bob's account are kept. The other accounts are skipped by
                // their user name.
                auto params = account->getParams()->clone();
                params->setMwiServerAddress(parlovox::Factory::get()->createAddress(server));
                account->setParams(params);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(bob->getShowMwi(), EventTimeoutMs);
        const auto notified = voicemail.wait();
        QVERIFY2(notified.success, notified.describe().c_str());
        openAccountList();
        auto indicator = findIn(card(QStringLiteral("bob")), QStringLiteral("cardVoicemail"));
        QVERIFY(indicator);
        QVERIFY(!findIn(card(QStringLiteral("alice")), QStringLiteral("cardVoicemail")));
        // The 3 is the new_messages key given to the scenario above, carried through the
        // notification and the account to the card.
        QTRY_COMPARE_WITH_TIMEOUT(findIn(indicator, QStringLiteral("voicemailCountText"))->property("text").toString(),
                                  QStringLiteral("3"), EventTimeoutMs);
        screenshot("card-voicemail");

        click(findIn(indicator, QStringLiteral("voicemailButton")));
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QCOMPARE(toasts().first()->property("title").toString(), QStringLiteral("Error"));
        QCOMPARE(toasts().first()->property("description").toString(),
                 QStringLiteral("The voicemail URI is not defined."));
        QVERIFY(calls().empty());
        // Closes the toast before the second part, so that an old message does not remain over the
        // window when the button is clicked again.
        QMetaObject::invokeMethod(toasts().first(), "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), EventTimeoutMs);

        testpeers::Sipp::Options calleeOptions;
        calleeOptions.scenario = "direct-callee.xml";
        calleeOptions.service = "voicemail";
        calleeOptions.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp callee(calleeOptions);
        QVERIFY(callee.waitListening(std::chrono::seconds(10)));
        const QString address = QStringLiteral("sip:voicemail@127.0.0.1:%1").arg(callee.localPort());
        // The model is fetched here and captured by value, so it stays alive while the engine's
        // thread uses it.
        const auto model = bob->getModel();
        inSdkThread([model, address]() { model->setVoicemailAddress(address); });
        QTRY_COMPARE_WITH_TIMEOUT(bob->property("voicemailAddress").toString(), address, EventTimeoutMs);
        openAccountList();
        // The card and its button are looked up afresh instead of using the indicator found
        // earlier, since the list may have been closed and its rows made again in between.
        click(findIn(findIn(card(QStringLiteral("bob")), QStringLiteral("cardVoicemail")),
                     QStringLiteral("voicemailButton")));
        // The size is compared as size_t because QCOMPARE wants both sides to have the same type.
        // The state is read only after a call is there, as front on an empty list is not allowed.
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(calls().front()), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_VERIFY_WITH_TIMEOUT(calls().empty(), EventTimeoutMs);
        const auto called = callee.wait();
        QVERIFY2(called.success, called.describe().c_str());
        // The default account is alice, so bob's address in the From header shows that the call
        // left from the card's own account. Three spellings are accepted: the address in angle
        // brackets, the bare address, and an address in brackets behind a display name, recognised
        // by the tag that follows it.
        const std::string from = "sip:bob@" + gKamailio->domain();
        QVERIFY2(called.messages.find("From: <" + from) != std::string::npos ||
                     called.messages.find("From: " + from) != std::string::npos ||
                     called.messages.find(from + ">;tag") != std::string::npos,
                 called.messages.c_str());
        // Removes the address again, as its peer has ended. bob's account is then back to having
        // no voicemail address to call.
        inSdkThread([model]() { model->setVoicemailAddress(QString()); });
    }

    // A click on a card's avatar opens a file dialog, and the picture accepted there becomes the account's. The
    // dialogs module is loaded by that click, not with the main layout.
    void anAvatarClickChoosesTheAccountsPicture() {
        // Holds only while no earlier slot has opened a file dialog, because a library once loaded
        // usually stays mapped. A new slot that uses a dialog belongs after this one.
        QVERIFY2(!loadedLibraries().contains(QStringLiteral("libQt6QuickDialogs2")),
                 "the dialogs module was loaded before any dialog was asked for");
        QTemporaryDir folder;
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor(QStringLiteral("#2e8b57")));
        const QString file = folder.filePath(QStringLiteral("holiday.png"));
        QVERIFY(picture.save(file));

        const QString before = core(QStringLiteral("alice"))->getPictureUri();
        openAccountList();
        click(findIn(card(QStringLiteral("alice")), QStringLiteral("avatarButton")));
        // The dialog exists only after the click, so the wait below assigns the lookup's result
        // inside its condition and repeats it until it is not null. The QPointer is also what
        // shows at the end that the dialog was destroyed after use.
        QPointer<QObject> dialog;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = find(QStringLiteral("accounts"))->findChild<QObject *>(QStringLiteral("accountPictureDialog"))),
            EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), EventTimeoutMs);
        // As a user who went to the folder: pick the file in the list, then Open.
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path())));
        // The folder's contents arrive some time after currentFolder is set, so the search for the
        // file's name is repeated until the entry appears.
        QQuickItem *entry = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((entry = findText(window()->contentItem(), QStringLiteral("holiday.png"))),
                                 EventTimeoutMs);
        click(entry);
        screenshot("picture-dialog");
        click(findText(window()->contentItem(), QStringLiteral("Open")));

        QTRY_VERIFY_WITH_TIMEOUT(core(QStringLiteral("alice"))->getPictureUri() != before, EventTimeoutMs);
        // The picture is kept as a copy in the avatars folder, shown through the avatar image provider.
        const QString uri = core(QStringLiteral("alice"))->getPictureUri();
        QVERIFY2(uri.startsWith(QStringLiteral("image://avatar/")), qPrintable(uri));
        const QImage kept(QDir(Paths::getAvatarsDirPath()).filePath(uri.mid(int(qstrlen("image://avatar/")))));
        QVERIFY2(!kept.isNull(), qPrintable(uri));
        QCOMPARE(kept.pixelColor(32, 32), QColor(QStringLiteral("#2e8b57")));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), EventTimeoutMs);
        // The card draws the new picture.
        auto avatar = findIn(card(QStringLiteral("alice")), QStringLiteral("avatarButton"));
        // The avatar button is looked up again after the dialog has gone, and its centre is kept
        // in window coordinates for reading the pixel below.
        const QPoint middle = avatar->mapToScene(QPointF(avatar->width() / 2, avatar->height() / 2)).toPoint();
        // Each call grabs the window anew. The grabbed image is in device pixels, so the point is
        // multiplied by the pixel ratio: at a ratio of 2 the point (100, 40) is read at (200, 80).
        const auto shown = [this, middle]() {
            const QImage grabbed = window()->grabWindow();
            return grabbed.pixelColor(middle * grabbed.devicePixelRatio());
        };
        // The new picture may be painted some frames later, hence the repeated grabs, and scaling
        // may shift the colour a little. Green may lie between 131 and 147 around 0x8b, which is
        // 139, and red between 38 and 54 around 0x2e, which is 46.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(shown().green() - 0x8b) <= 8 && qAbs(shown().red() - 0x2e) <= 8,
                                  qPrintable(shown().name()), EventTimeoutMs);
        screenshot("picture-chosen");
    }

    // The manage button closes the list and lays the account's settings over the pages.
    void theManageButtonOpensTheAccountsSettings() {
        // Comes last because the settings page stays open: cleanup closes only the popups that
        // anyPopupOpen knows, and the page is not one of them.
        openAccountList();
        click(findIn(card(QStringLiteral("bob")), QStringLiteral("manageAccount")));
        QTRY_VERIFY_WITH_TIMEOUT(visibleItems(QStringLiteral("accountRow")).isEmpty(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("accountSettingsPage")), EventTimeoutMs);
        screenshot("manage");
    }
};

int main(int argc, char *argv[]) {
    // The server knows alice and bob with the passwords of the profile; carol is left out, as her
    // registration goes elsewhere. writeProfile is given as the step before the core, since the
    // engine has to find the finished file when it starts.
    windowsuite::Peers peers;
    peers.users = {{"alice", AlicePassword}, {"bob", BobPassword}};
    peers.beforeCore = writeProfile;
    return windowsuite::runWithKamailio<AccountMenuTest>(argc, argv, gKamailio, gSipPort, peers);
}

#include "tst_accountmenu.moc"
