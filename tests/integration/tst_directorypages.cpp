/*
 * Starts local servers, fills in and saves the settings forms through synthetic clicks and key
 * presses, then compares what the window shows with what the engine holds. Private helpers find
 * items by object name and act on them; the slots combine them into scenarios, and engine objects
 * are fetched through inSdkThread. Qt Test runs the slots in declaration order within one process,
 * and they share the servers, the window and the engine. The LDAP server saved by one slot is
 * edited by the next two, the last of which deletes it, so moving or removing a slot can break its
 * neighbours.
 */
#include "AccountProfile.hpp"
#include "SdkThread.hpp"
#include "WindowSuiteMain.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <parlovox/account.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/radicale.hh>
#include <testpeers/slapd.hh>

// The contacts settings page and its LDAP and CardDAV forms in the real main window, driven with the mouse and the
// keyboard on a virtual display, against slapd and radicale.
namespace {
// Both limits are in milliseconds. The longer one covers the opening of the window and its main
// layout, the shorter one each later wait.
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 20000;
// Becomes part of an object name: openContactsForm looks for "menuEntry3".
constexpr int ContactsEntry = 3;
// Given both to the SIP server's user list in main and to the profile in writeAccount; the two
// must agree for alice to log in.
constexpr auto AlicePassword = "alice-Directories-4k8";
constexpr auto BookUser = "ann";
constexpr auto BookPassword = "ann-Books-7x3";
constexpr auto BookName = "contacts";

// The peers are globals because main fills them while the test object reaches them without being
// handed anything. The slots dereference gSlapd and gRadicale unchecked, so both must be running
// before the first slot that uses them.
std::unique_ptr<testpeers::Kamailio> gKamailio;
std::unique_ptr<testpeers::Slapd> gSlapd;
std::unique_ptr<testpeers::Radicale> gRadicale;
int gSipPort = 0;

// Takes a directory it does not use because it is assigned to beforeCore in main. It dereferences
// gKamailio, so the server and its port must be set before it is called.
bool writeAccount(const QTemporaryDir &) {
    return writeAliceProfile(*gKamailio, gSipPort, QString::fromLatin1(AlicePassword));
}

// Called here just from inside inSdkThread lambdas; keep it so, since the engine is worked with on
// that thread.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

// Asks the engine anew on each call, so a polling check that calls it sees a server appear or
// vanish.
std::list<std::shared_ptr<parlovox::RemoteContactDirectory>> directories() {
    return inSdkThread([]() { return engine()->getRemoteContactDirectories(); });
}

std::list<std::shared_ptr<parlovox::FriendList>> addressBooks() {
    // The engine's other friend lists are skipped, so an empty result means no CardDAV book, even
    // when lists of another type exist.
    return inSdkThread([]() {
        std::list<std::shared_ptr<parlovox::FriendList>> books;
        for (const auto &list : engine()->getFriendsLists())
            if (list->getType() == parlovox::FriendList::Type::CardDAV)
                books.push_back(list);
        return books;
    });
}
} // namespace

// A failed check macro returns from the function it stands in. By default, then, a failure inside
// a void helper such as click or type is recorded, but the calling slot goes on with its next
// line.
class DirectoryPagesTest : public QObject {
    Q_OBJECT

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    // Visible items by name, through the visual tree (list delegates are no QObject children of their view).
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
        // An item's visibility includes that of its ancestors, so nothing below a hidden item can
        // match and the whole branch is skipped.
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == name)
            found << item;
        // A match does not end the descent. Parents come before their children in the result, so
        // find returns the outermost match of the first branch that has one.
        for (auto child : item->childItems())
            collect(child, name, found);
    }

    // Returns the first visible match, or null when there is none or the window does not exist
    // yet. A null inside means the whole window, so passing a form() that is null widens the
    // search instead of failing it.
    QQuickItem *find(const QString &name, QQuickItem *inside = nullptr) const {
        if (!window())
            return nullptr;
        QList<QQuickItem *> found;
        // The search starts at the children, so the enclosing item itself is never returned, even
        // if it bears the name.
        if (inside) {
            for (auto child : inside->childItems())
                collect(child, name, found);
        } else {
            collect(window()->contentItem(), name, found);
            // This second lookup follows QObject ownership rather than visual parents and can
            // reach items the first one misses. An item found both ways is listed twice, which
            // does not matter because one result is used.
            for (auto item : window()->findChildren<QQuickItem *>(name))
                if (item->isVisible())
                    found << item;
        }
        return found.isEmpty() ? nullptr : found.first();
    }

    // Unlike find, a null inside gives an empty list here and not a search of the whole window.
    QList<QQuickItem *> findAll(const QString &name, QQuickItem *inside) const {
        QList<QQuickItem *> found;
        if (inside)
            for (auto child : inside->childItems())
                collect(child, name, found);
        return found;
    }

    // Gives an empty string while the stack or its current item is missing, so it can be polled
    // during start-up.
    QString stackTop() const {
        auto stack = find(QStringLiteral("mainStackView"));
        auto top = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return top ? top->objectName() : QString();
    }

    // The form in front of the settings menu.
    QQuickItem *form() const {
        // Goes from the settings page to its right-hand stack and then to that stack's current
        // item, giving null as soon as one is missing. The contacts page counts as a form too: it
        // is what remains in front once an edit form has been left.
        auto page = find(QStringLiteral("settingsPage"));
        auto stack = page ? page->property("rightPanelStackView").value<QQuickItem *>() : nullptr;
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // The check on form() keeps a null from turning this into a window-wide search for some other
    // item named "title".
    QString formTitle() const {
        auto title = form() ? find(QStringLiteral("title"), form()) : nullptr;
        return title ? title->property("text").toString() : QString();
    }

    // No form is on its way in or out.
    bool settled() const {
        // Without a settings page there is no stack to wait for, and the answer is true. That lets
        // click serve the buttons of the main layout as well.
        auto page = find(QStringLiteral("settingsPage"));
        auto stack = page ? page->property("rightPanelStackView").value<QQuickItem *>() : nullptr;
        return !stack || !stack->property("busy").toBool();
    }

    // Waits until the item can be hit, scrolls it into view and clicks its centre. Callers may
    // pass the result of find directly, as a null item fails at the first check.
    void click(QQuickItem *item) {
        // Fails rather than crashes should the item go while waiting.
        QPointer<QQuickItem> target = item;
        QVERIFY(target);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(target && target->isVisible() && target->width() > 0, EventTimeoutMs);
        // Layouts are applied during polish, so positions read earlier could be out of date. The
        // wait runs events that may delete the item, hence the new check after it.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QVERIFY(target);
        // The form scrolls: bring the target near the top of its flickable, above the toasts of the lower corner.
        for (QQuickItem *parent = target->parentItem(); parent; parent = parent->parentItem()) {
            // The nearest flickable is the one scrolled, and an item without one stays where it
            // is. The class is named by a string and read through properties because its header is
            // private to Qt.
            if (!parent->inherits("QQuickFlickable"))
                continue;
            // Measured within the flickable's content, so the value does not depend on how far it
            // is scrolled at the moment.
            const qreal top =
                target->mapToItem(parent->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
            // The furthest the content can scroll. With a view 600 high and content 1500 high it
            // is 900: a target at 700 scrolls to 550, one at 100 would need -50 and stays at 0,
            // one at 1400 would need 1250 and stops at 900. Content shorter than the view gives 0.
            const qreal most = qMax<qreal>(0, parent->property("contentHeight").toReal() - parent->height());
            parent->setProperty("contentY", qBound<qreal>(0, top - parent->height() / 4, most));
            QVERIFY(QQuickTest::qWaitForPolish(window()));
            QVERIFY(target);
            break;
        }
        // Must be computed after the scrolling, which moves the item in the scene. In a window of
        // 1000 by 800, a centre at (600, 500) waits for the toasts while one at (400, 500) is
        // clicked at once.
        const QPoint point = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        // Toasts stack up in the lower right corner for a few seconds: what lies under them waits for them to go.
        if (point.x() > window()->width() / 2 && point.y() > window()->height() / 2)
            QTRY_VERIFY_WITH_TIMEOUT(toastTexts().isEmpty(), EventTimeoutMs);
        // The event goes to the window at that point, not to the item, so whatever lies on top
        // there receives it.
        QTest::mouseClick(window(), Qt::LeftButton, {}, point);
    }

    // A field is a named item wrapping the real editor, which is called "textField" in each of
    // them; the outer name tells the fields apart. Null if either is absent.
    QQuickItem *input(const QString &field) {
        auto item = find(field, form());
        return item ? find(QStringLiteral("textField"), item) : nullptr;
    }

    // Sends the keys to whichever item has the focus, so callers focus the field first. The text
    // must be Latin-1, since toLatin1 turns other characters into a null character.
    void typeText(const QString &text) {
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
    }

    // Types into a field of the form, replacing its text, and presses Return.
    void type(const QString &field, const QString &text) {
        auto edit = input(field);
        QVERIFY2(edit, qPrintable(field));
        click(edit);
        // Key events go to the focused item; typing before the focus has arrived would lose the
        // first characters.
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasActiveFocus(), EventTimeoutMs);
        // Selecting everything first lets one Backspace empty the field whatever it held. With an
        // empty text, the field is simply cleared.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        typeText(text);
        QTest::keyClick(window(), Qt::Key_Return);
        // Expects the field to keep every character typed, so this helper does not suit input that
        // the field filters.
        QTRY_COMPARE_WITH_TIMEOUT(edit->property("text").toString(), text, EventTimeoutMs);
    }

    // The words "no field" keep a missing field apart from an empty one; otherwise a comparison
    // with an empty string would pass without the field.
    QString fieldText(const QString &field) {
        auto edit = input(field);
        return edit ? edit->property("text").toString() : QStringLiteral("no field");
    }

    // Flips the switch rather than setting it, so the caller must know the state it starts from.
    void toggle(const QString &row) {
        auto item = find(row, form());
        QVERIFY2(item, qPrintable(row));
        click(find(QStringLiteral("switch"), item));
    }

    QStringList toastTexts() const {
        QStringList texts;
        // Looked up by ownership and without regard to visibility. If the list is missing the
        // result is empty, which click reads as no toast in the way.
        auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        if (list)
            for (const auto &value : list->property("popupList").toList())
                if (auto popup = value.value<QObject *>())
                    texts << popup->property("description").toString();
        return texts;
    }

    // Waits for a toast with this text; each text is looked for once it has shown, so it is forgotten afterwards.
    bool toastShown(const QString &text) {
        // Succeeds at once if the toast is already up, and returns false after the timeout, so
        // callers wrap it in a check.
        return QTest::qWaitFor([&]() { return toastTexts().contains(text); }, EventTimeoutMs);
    }

    void answerDialog(const QString &buttonText) {
        QQuickItem *button = nullptr;
        // The search is repeated on each poll until the dialog has opened, and the assignment
        // keeps the button found by the last one.
        QTRY_VERIFY_WITH_TIMEOUT(
            (button = [&]() -> QQuickItem * {
                // Which of the two buttons confirms is not assumed; the text on the button
                // decides.
                for (const auto &name : {QStringLiteral("firstButton"), QStringLiteral("secondButton")})
                    if (auto candidate = find(name))
                        if (candidate->property("text").toString() == buttonText)
                            return candidate;
                return nullptr;
            }()) != nullptr,
            EventTimeoutMs);
        click(button);
    }

    // Finds a section of the contacts page. The other forms lack it, so a non-null result is also
    // used as the sign that this page is in front again.
    QQuickItem *provider(const char *name) { return find(QString::fromLatin1(name), form()); }

    // Empty both when the section has no rows and when the section itself is not found.
    QStringList rowTitles(const char *providerName) {
        QStringList titles;
        for (auto title : findAll(QStringLiteral("directoryTitle"), provider(providerName)))
            titles << title->property("text").toString();
        return titles;
    }

    // Rows are rebuilt whenever their list is shown again: the reading asked for meanwhile is let finish first, then
    // the row's item is found and clicked with no event in between.
    void clickInRow(const char *providerName, const QString &name) {
        QTRY_VERIFY_WITH_TIMEOUT(settled(), EventTimeoutMs);
        // An empty call returns once it has had its turn on the SDK thread, and sendPostedEvents
        // then delivers what was posted back to this one. The pair is repeated below because
        // waiting for polish runs events that may ask for another reading.
        inSdkThread([]() {});
        QCoreApplication::sendPostedEvents();
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        inSdkThread([]() {});
        QCoreApplication::sendPostedEvents();
        // Does not go through click, whose waits would let the row be replaced. The row must
        // therefore be in view already, as nothing is scrolled. The first match is taken, which is
        // unambiguous while a section has a single row.
        auto target = find(name, provider(providerName));
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    void openContactsForm() {
        // The settings page stays open from one slot to the next, so the way through the menu is
        // taken just when it is not on top.
        if (stackTop() != QStringLiteral("settingsPage")) {
            click(find(QStringLiteral("settingsMenuButton")));
            click(find(QStringLiteral("settingsButton")));
            QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("settingsPage"), EventTimeoutMs);
        }
        click(find(QStringLiteral("menuEntry%1").arg(ContactsEntry)));
        QTRY_VERIFY_WITH_TIMEOUT(form() && provider("ldapProvider"), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
    }

    void goBack() {
        // The LDAP section serves as the sign of arrival for CardDAV forms too, since both
        // sections are on the contacts page.
        click(find(QStringLiteral("backButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(form() && provider("ldapProvider"), EventTimeoutMs);
    }

    void screenshot(const QString &name) {
        // Waiting for the stack keeps a half-finished transition out of the picture.
        QTRY_VERIFY_WITH_TIMEOUT(settled(), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        // The name "ldap-form" gives directories-ldap-form.png. The output directory must exist,
        // as saving does not create it, and a failed save fails the test. Data rows sharing a name
        // overwrite each other's picture.
        QVERIFY(window()->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/directories-%1.png").arg(name)));
    }

    // Whether the engine's copies of the directories' answers hold the person of the test's directory.
    static bool ldapCopiesHoldBob() {
        return inSdkThread([]() {
            // The list may not exist, for instance after a save has dropped it; that counts as not
            // holding the person.
            if (auto list = engine()->getFriendListByName(FriendLists::LdapListName))
                for (const auto &contact : list->getFriends())
                    if (contact->getName() == "Bob Builder")
                        return true;
            return false;
        });
    }

    // Expects the form for a new server to be open with its defaults untouched, and leaves the
    // saving to the caller.
    void fillSlapdServer() {
        type(QStringLiteral("serverUrl"), QString::fromStdString(gSlapd->url()));
        type(QStringLiteral("baseObject"), QString::fromLatin1(testpeers::Slapd::Base));
        type(QStringLiteral("filter"), QStringLiteral("(|(cn=*)(mail=*))"));
        type(QStringLiteral("bindDn"), QString::fromLatin1(testpeers::Slapd::AdminDn));
        type(QStringLiteral("password"), QString::fromStdString(gSlapd->adminPassword()));
        type(QStringLiteral("nameAttribute"), QStringLiteral("cn"));
        type(QStringLiteral("sipAttribute"), QStringLiteral("mail"));
        type(QStringLiteral("sipDomain"), QStringLiteral("quilbex7.test"));
        // The switch starts on in a new form, so a single flip turns TLS off.
        toggle(QStringLiteral("tlsSwitch"));
    }

private slots:
    void initTestCase() {
        // Runs before the other slots, and Qt Test runs none of them if it fails. The window has
        // to be exposed before it can be grabbed or clicked; the menu button then shows that the
        // main layout is open.
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        if (!QTest::qWaitFor([this]() { return find(QStringLiteral("settingsMenuButton")) != nullptr; },
                             StartTimeoutMs)) {
            screenshot("start");
            QFAIL("The main layout did not open");
        }
    }

    void theContactsPageOffersToAddEachKindOfDirectory() {
        openContactsForm();
        // Polled because the section may appear after the page itself; the plain checks below
        // follow once it is there. The empty lists hold because no earlier slot has registered
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("addButton"), provider("carddavProvider")), EventTimeoutMs);
        QVERIFY(find(QStringLiteral("addButton"), provider("ldapProvider")));
        QVERIFY(rowTitles("ldapProvider").isEmpty());
        QVERIFY(rowTitles("carddavProvider").isEmpty());
        screenshot("contacts-empty");
    }

    // A new server's form starts from the program's defaults; input no search could use is refused with the
    // form's text, and nothing is registered.
    void wrongLdapInputIsRefused_data() {
        // Each row spoils one of the three values and keeps the other two usable, so a refusal can
        // be put down to that value. In the port row, 70000 is above the highest port, 65535.
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("baseObject");
        QTest::addColumn<QString>("filter");
        QTest::newRow("empty server") << "" << testpeers::Slapd::Base << "(cn=*)";
        QTest::newRow("empty base") << "ldap://127.0.0.1:389"
                                    << ""
                                    << "(cn=*)";
        QTest::newRow("bad address") << "directory at work" << testpeers::Slapd::Base << "(cn=*)";
        QTest::newRow("port out of range") << "ldap://127.0.0.1:70000" << testpeers::Slapd::Base << "(cn=*)";
        QTest::newRow("filter without star") << "ldap://127.0.0.1:389" << testpeers::Slapd::Base << "(cn=bob)";
    }
    void wrongLdapInputIsRefused() {
        QFETCH(QString, serverUrl);
        QFETCH(QString, baseObject);
        QFETCH(QString, filter);
        openContactsForm();
        click(find(QStringLiteral("addButton"), provider("ldapProvider")));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Add a LDAP server"), EventTimeoutMs);
        // Nothing is stored yet, so a new form offers no deletion; the edit form does.
        QVERIFY(!find(QStringLiteral("deleteButton"), form()));
        screenshot("ldap-new");
        // The defaults are read before anything is typed. The switch state checked here is also
        // what fillSlapdServer relies on.
        QCOMPARE(fieldText(QStringLiteral("delay")), QStringLiteral("2000"));
        QCOMPARE(fieldText(QStringLiteral("timeout")), QStringLiteral("5"));
        QCOMPARE(fieldText(QStringLiteral("limit")), QStringLiteral("50"));
        QCOMPARE(fieldText(QStringLiteral("minCharacters")), QString());
        QVERIFY(
            find(QStringLiteral("switch"), find(QStringLiteral("tlsSwitch"), form()))->property("checked").toBool());

        // An empty value is typed as well: type clears the field, so no default text can stand in
        // for it.
        type(QStringLiteral("serverUrl"), serverUrl);
        type(QStringLiteral("baseObject"), baseObject);
        type(QStringLiteral("filter"), filter);
        click(find(QStringLiteral("saveButton"), form()));
        QVERIFY(toastShown(QStringLiteral("An error occurred, the LDAP configuration was not saved!")));
        screenshot("ldap-refused");
        // Looked at after the toast, when the form has already given its answer; checking earlier
        // would pass even if a server were registered a moment later.
        QVERIFY(directories().empty());
        goBack();
    }

    // Letters typed into a number field never reach it.
    void numberFieldsTakeDigitsOnly() {
        openContactsForm();
        click(find(QStringLiteral("addButton"), provider("ldapProvider")));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Add a LDAP server"), EventTimeoutMs);
        // The type helper is avoided, as it would replace the text and then wait for the rejected
        // letter. The caret goes to the end of the default "50", "x" is dropped and "7" is
        // appended, giving "507". The digit proves that the keys reach the field at all.
        auto edit = input(QStringLiteral("limit"));
        click(edit);
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window(), Qt::Key_End);
        typeText(QStringLiteral("x7"));
        QTRY_COMPARE_WITH_TIMEOUT(edit->property("text").toString(), QStringLiteral("507"), EventTimeoutMs);
        // Leaves without saving, so the next slot still starts with no server.
        goBack();
    }

    // A server added through its form is listed by its address, and a search finds a person of the directory.
    void anLdapServerAddedThroughItsFormFindsAContact() {
        openContactsForm();
        click(find(QStringLiteral("addButton"), provider("ldapProvider")));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Add a LDAP server"), EventTimeoutMs);
        fillSlapdServer();
        screenshot("ldap-form");
        click(find(QStringLiteral("saveButton"), form()));
        QVERIFY(toastShown(QStringLiteral("LDAP server has been saved")));
        // Exactly one, which also shows that the refused forms of the earlier slots left nothing
        // behind.
        QTRY_COMPARE_WITH_TIMEOUT(directories().size(), std::size_t(1), EventTimeoutMs);
        QCOMPARE(directories().front()->getServerUrl(), gSlapd->url());
        QVERIFY(!directories().front()->getLdapParams()->tlsEnabled());
        goBack();
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles("ldapProvider"), QStringList{QString::fromStdString(gSlapd->url())},
                                  EventTimeoutMs);
        screenshot("contacts-ldap");

        auto model = CoreModel::getInstance();
        // The spy is set up before the search starts, so a quick answer cannot be missed.
        QSignalSpy answers(model.get(), &CoreModel::magicSearchResultReceived);
        inSdkThread([model]() {
            model->runMagicSearch(QStringLiteral("bob"), FriendLists::DirectorySearchSources,
                                  static_cast<int>(ParlovoxEnums::MagicSearchAggregation::Friend), 50);
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, EventTimeoutMs);
        // The signal tells just that an answer came, so the content is checked separately. On a
        // failure the server's log becomes the message.
        QVERIFY2(ldapCopiesHoldBob(), gSlapd->log().c_str());
    }

    // The form of a saved server starts with an empty password field; saving it untouched keeps the stored password,
    // so the search still binds.
    void editingAnLdapServerKeepsItsPassword() {
        openContactsForm();
        // The row comes from the server saved by the slot before; this slot cannot pass alone.
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles("ldapProvider").size(), 1, EventTimeoutMs);
        clickInRow("ldapProvider", QStringLiteral("editButton"));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Edit a LDAP server"), EventTimeoutMs);
        auto password = input(QStringLiteral("password"));
        QVERIFY(password);
        // The field's first check after its start-up text has run.
        QTRY_VERIFY_WITH_TIMEOUT(!password->property("initialReading").toBool(), EventTimeoutMs);
        QCOMPARE(password->property("text").toString(), QString());
        click(find(QStringLiteral("saveButton"), form()));
        QVERIFY(toastShown(QStringLiteral("LDAP server has been saved")));
        // Saving drops the copies of earlier answers. Waiting for that matters: otherwise the
        // person found by the previous slot's search could satisfy the last check without a new
        // bind.
        QTRY_VERIFY_WITH_TIMEOUT(
            inSdkThread([]() { return !engine()->getFriendListByName(FriendLists::LdapListName); }), EventTimeoutMs);
        // Compared with the engine's value because the form shows the password as empty.
        QCOMPARE(directories().front()->getLdapParams()->getPassword(), gSlapd->adminPassword());
        goBack();

        auto model = CoreModel::getInstance();
        QSignalSpy answers(model.get(), &CoreModel::magicSearchResultReceived);
        inSdkThread([model]() {
            model->runMagicSearch(QStringLiteral("bob"), FriendLists::DirectorySearchSources,
                                  static_cast<int>(ParlovoxEnums::MagicSearchAggregation::Friend), 50);
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, EventTimeoutMs);
        QVERIFY2(ldapCopiesHoldBob(), gSlapd->log().c_str());
    }

    // Editing keeps one server; its row tells again that changes were saved; the switch waits for Save; delete asks.
    void anLdapServerIsEditedSwitchedAndRemoved() {
        openContactsForm();
        // Continues with the server left by the two slots before and removes it at the end, so the
        // LDAP state is empty again for whatever follows.
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles("ldapProvider").size(), 1, EventTimeoutMs);
        clickInRow("ldapProvider", QStringLiteral("editButton"));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Edit a LDAP server"), EventTimeoutMs);
        QVERIFY(find(QStringLiteral("deleteButton"), form()));
        QCOMPARE(fieldText(QStringLiteral("serverUrl")), QString::fromStdString(gSlapd->url()));
        type(QStringLiteral("sipDomain"), QStringLiteral("example.test"));
        click(find(QStringLiteral("saveButton"), form()));
        QVERIFY(toastShown(QStringLiteral("LDAP server has been saved")));
        QVERIFY(toastShown(QStringLiteral("Changes have been saved")));
        QTRY_COMPARE_WITH_TIMEOUT(directories().front()->getLdapParams()->getSipDomain(), std::string("example.test"),
                                  EventTimeoutMs);
        // Still one entry after the save: the edit changed the existing server and did not add a
        // second.
        QCOMPARE(directories().size(), std::size_t(1));
        goBack();

        // The use switch changes the server only with the page's Save.
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles("ldapProvider").size(), 1, EventTimeoutMs);
        clickInRow("ldapProvider", QStringLiteral("useSwitch"));
        // Found again after the click, since the row's item may have been replaced.
        QPointer<QQuickItem> useSwitch = find(QStringLiteral("useSwitch"), provider("ldapProvider"));
        QVERIFY(useSwitch);
        QVERIFY(!useSwitch->property("checked").toBool());
        // The switch already shows off while the engine still has the server enabled; both are
        // needed to show that the change is pending.
        QVERIFY(directories().front()->getLdapParams()->getEnabled());
        // The form in front is the contacts page now, so this is the page's own button and not
        // that of the LDAP form.
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(!directories().front()->getLdapParams()->getEnabled(), EventTimeoutMs);
        screenshot("contacts-ldap-off");

        clickInRow("ldapProvider", QStringLiteral("editButton"));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Edit a LDAP server"), EventTimeoutMs);
        click(find(QStringLiteral("deleteButton"), form()));
        // Cancelling first shows that the dialog really decides: the form stays open and the
        // server stays registered until the second attempt is confirmed.
        answerDialog(QStringLiteral("Cancel"));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Edit a LDAP server"), EventTimeoutMs);
        QCOMPARE(directories().size(), std::size_t(1));
        click(find(QStringLiteral("deleteButton"), form()));
        answerDialog(QStringLiteral("Confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(form() && provider("ldapProvider"), EventTimeoutMs);
        // The engine and the rows are polled separately, because the list is refreshed in its own
        // time after the removal.
        QTRY_VERIFY_WITH_TIMEOUT(directories().empty(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(rowTitles("ldapProvider").isEmpty(), EventTimeoutMs);
    }

    void wrongAddressBookInputIsRefused_data() {
        // Each row spoils either the name or the address. The last two addresses have a port above
        // 65535 and a space in the host.
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("uri");
        QTest::newRow("empty name") << ""
                                    << "http://127.0.0.1:5232/ann/contacts/";
        QTest::newRow("empty address") << "Work"
                                       << "";
        QTest::newRow("port out of range") << "Work"
                                           << "http://127.0.0.1:70000/ann/contacts/";
        QTest::newRow("bad address") << "Work"
                                     << "https://book server/";
    }
    void wrongAddressBookInputIsRefused() {
        QFETCH(QString, displayName);
        QFETCH(QString, uri);
        openContactsForm();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("addButton"), provider("carddavProvider")), EventTimeoutMs);
        click(find(QStringLiteral("addButton"), provider("carddavProvider")));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Add a CardDAV address book"), EventTimeoutMs);
        QVERIFY(!find(QStringLiteral("deleteButton"), form()));
        // An empty value is left untyped, so these rows cover a field the user never touched.
        if (!displayName.isEmpty())
            type(QStringLiteral("displayName"), displayName);
        if (!uri.isEmpty())
            type(QStringLiteral("uri"), uri);
        click(find(QStringLiteral("saveButton"), form()));
        QVERIFY(toastShown(QStringLiteral("Check that all information has been entered.")));
        screenshot("carddav-refused");
        QVERIFY(addressBooks().empty());
        goBack();
    }

    // An address book added on radicale synchronises, is then the only one, and can be renamed and deleted.
    void anAddressBookAddedThroughItsFormSynchronises() {
        openContactsForm();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("addButton"), provider("carddavProvider")), EventTimeoutMs);
        click(find(QStringLiteral("addButton"), provider("carddavProvider")));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Add a CardDAV address book"), EventTimeoutMs);
        // The fields that may not be empty start empty and say nothing until the user types in them, even once
        // their opening check has run.
        for (const auto &field : {QStringLiteral("displayName"), QStringLiteral("uri")}) {
            // Without this wait the message could be looked at before the opening check has had a
            // chance to set one, and the comparison would prove nothing.
            QTRY_VERIFY_WITH_TIMEOUT(!input(field)->property("initialReading").toBool(), EventTimeoutMs);
            QCOMPARE(find(field, form())->property("errorMessage").toString(), QString());
        }
        screenshot("carddav-new");
        type(QStringLiteral("displayName"), QStringLiteral("Work"));
        type(QStringLiteral("uri"), QString::fromStdString(gRadicale->addressBookUrl(BookUser, BookName)));
        type(QStringLiteral("username"), QString::fromLatin1(BookUser));
        type(QStringLiteral("password"), QString::fromLatin1(BookPassword));
        type(QStringLiteral("realm"), QString::fromLatin1(testpeers::Radicale::Realm));
        // Makes this book the place for new contacts; the engine's configuration must then hold
        // the book's display name, which is checked after the save.
        toggle(QStringLiteral("storeNewFriendsSwitch"));
        screenshot("carddav-form");
        click(find(QStringLiteral("saveButton"), form()));
        QVERIFY(toastShown(QStringLiteral("The CardDAV address book is synchronized.")));
        screenshot("carddav-synchronized");
        const auto books = addressBooks();
        QCOMPARE(books.size(), std::size_t(1));
        // The single contact is the card that main puts on the server, so the count proves that
        // data was fetched and not merely that a book was registered.
        QCOMPARE(inSdkThread([book = books.front()]() { return book->getFriends().size(); }), std::size_t(1));
        QCOMPARE(inSdkThread([]() {
                     return engine()->getConfig()->getString("ui", "friend_list_to_store_newly_created_contacts", "");
                 }),
                 std::string("Work"));
        goBack();
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles("carddavProvider"), QStringList{QStringLiteral("Work")}, EventTimeoutMs);
        // With one book present the section no longer offers another; the button must come back
        // after the deletion at the end.
        QVERIFY(!find(QStringLiteral("addButton"), provider("carddavProvider")));
        QVERIFY(!find(QStringLiteral("useSwitch"), provider("carddavProvider")));
        screenshot("contacts-carddav");

        // Edited with a wrong password: the server's refusal is told, the book stays.
        clickInRow("carddavProvider", QStringLiteral("editButton"));
        QTRY_COMPARE_WITH_TIMEOUT(formTitle(), QStringLiteral("Edit a CardDAV address book"), EventTimeoutMs);
        // The stored user name is not shown again, so the credentials are typed anew below.
        QCOMPARE(fieldText(QStringLiteral("username")), QString());
        // An emptied name is refused under its field and the book keeps its name; the message moves no field, so
        // a click aimed at the next field lands in it.
        const auto uriTop = [this]() { return input(QStringLiteral("uri"))->mapToScene(QPointF()).y(); };
        const qreal top = uriTop();
        type(QStringLiteral("displayName"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("displayName"), form())->property("errorMessage").toString(),
                                  QStringLiteral("can not be empty"), EventTimeoutMs);
        QCOMPARE(uriTop(), top);
        screenshot("carddav-empty-name");
        type(QStringLiteral("username"), QString::fromLatin1(BookUser));
        type(QStringLiteral("password"), QStringLiteral("wrong"));
        type(QStringLiteral("realm"), QString::fromLatin1(testpeers::Radicale::Realm));
        click(find(QStringLiteral("saveButton"), form()));
        // Matches the start of the toast alone, because the rest depends on the error reported.
        const auto refused = [this]() {
            const QStringList texts = toastTexts();
            return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) {
                return text.startsWith(QStringLiteral("Synchronization error : "));
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(refused(), EventTimeoutMs);
        QCOMPARE(addressBooks().size(), std::size_t(1));
        // The name was emptied in the form before this save, so finding "Work" shows that the
        // empty name did not reach the book.
        QCOMPARE(inSdkThread([book = addressBooks().front()]() { return book->getDisplayName(); }),
                 std::string("Work"));

        // Deletes from the edit form that is still open, and the confirmation itself leads back to
        // the contacts page.
        click(find(QStringLiteral("deleteButton"), form()));
        answerDialog(QStringLiteral("Confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(form() && provider("carddavProvider"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(addressBooks().empty(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("addButton"), provider("carddavProvider")), EventTimeoutMs);
        QVERIFY(rowTitles("carddavProvider").isEmpty());
    }
};

int main(int argc, char *argv[]) {
    windowsuite::Peers peers;
    peers.users = {{"alice", AlicePassword}};
    // Prepares the data the slots count on: one person in the directory, and one user with one
    // address book.
    peers.startOthers = []() {
        gSlapd = std::make_unique<testpeers::Slapd>(
            testpeers::Slapd::Options{.people = {{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}}}});
        gRadicale = std::make_unique<testpeers::Radicale>(
            testpeers::Radicale::Options{.users = {{BookUser, BookPassword, {BookName}}}});
        // vCard lines end in CRLF, hence the explicit line ends.
        const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ivy-1\r\nFN:Ivy Green\r\n"
                                 "IMPP:sip:ivy@quilbex7.test\r\nEND:VCARD\r\n";
        // Stored as /ann/contacts/ivy.vcf. A PUT that creates a resource answers 201; any other
        // status throws, so that a missing card shows up here and not later as a wrong contact
        // count.
        if (gRadicale
                ->request("PUT", "/" + std::string(BookUser) + "/" + BookName + "/ivy.vcf", BookUser,
                          {"Content-Type: text/vcard"}, card)
                .status != 201)
            throw std::runtime_error("radicale refused the test's card");
    };
    // Stops the servers at a chosen moment, in the reverse order of their start, instead of
    // leaving them to the destruction of globals at exit.
    peers.stopOthers = []() {
        gRadicale.reset();
        gSlapd.reset();
    };
    peers.beforeCore = writeAccount;
    return windowsuite::runWithKamailio<DirectoryPagesTest>(argc, argv, gKamailio, gSipPort, peers);
}

#include "tst_directorypages.moc"
