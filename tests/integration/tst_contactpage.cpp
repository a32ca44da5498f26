/*
 * Drives the contacts tab with synthesized mouse, wheel and key events and checks the outcome in
 * the QML scene, in the engine's friend lists and on the test servers. main starts the servers,
 * prepares the profile and then runs one of the two test classes inside the program's process. The
 * slots run in the order they are declared and build on each other: the contact made by the first
 * is starred, renamed, called, shared and at last deleted by later ones. Scene state is polled
 * with waitFor because clicks take effect later, while the program's engine is reached through
 * inSdkThread. The restart class relies on the contact Eve that the first run left in the profile.
 */
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/Utils.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/presence.hh>

#include <testpeers/radicale.hh>
#include <testpeers/slapd.hh>

// The contacts tab of the running program's main window on a virtual display, used with real clicks and keys: a
// contact made, starred, edited and undone, saved, found, watched, called, written to and deleted, against a
// peer engine on kamailio with presence, an LDAP directory on slapd and a CardDAV book on radicale. A second run
// ("restart") starts the program again on the same profile.
namespace {
using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using mainwindowitems::collectNamed;
using mainwindowitems::findNamed;
using mainwindowitems::findText;
using mainwindowitems::mainScene;
using mainwindowitems::mainWindow;

// These three make the server's account, the credentials given to the engine and the paths of the
// direct HTTP requests, so a change to one of them reaches all three uses.
constexpr auto BookUser = "dora";
constexpr auto BookPassword = "dora-Book-4k";
constexpr auto BookName = "work";
// main empties this folder before a first run and leaves it as it is before a restart, which is
// how the second run finds the first one's contacts.
const QString Profile = QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/contactpage-profile");
// The book server's storage, kept when the server stops so that it can start again on it.
const QString BookFolder = QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/contactpage-book");

// Both servers are made in main on a first run and stay null in a restart, so
// ContactPageRestartTest must not use them. radicale is also replaced in the middle of a test,
// when the unreachable server comes back; do not keep a raw pointer to it.
std::unique_ptr<testpeers::Slapd> slapd;
std::unique_ptr<testpeers::Radicale> radicale;

// A null under widens the search to the whole scene instead of ending it: looking for an action
// inside find("contactDetail") goes through the entire window when there is no detail panel. Check
// the panel itself first where that difference matters.
QQuickItem *find(const char *name, QQuickItem *under = nullptr) {
    return findNamed(under ? under : mainScene(), QLatin1String(name));
}

// Reports false instead of failing the test, so that callers wrap it in QVERIFY. The events go to
// the window at the item's centre and whatever lies topmost there receives them: true means that
// the click was sent, not that the item acted on it.
bool click(QQuickItem *item) {
    auto window = mainWindow();
    if (!item || !item->isVisible() || !item->isEnabled() || !window->isExposed())
        return false;
    // Layouts place their items in the polish phase. A centre worked out before it ends could be a
    // spot the item is about to leave.
    if (!QQuickTest::qWaitForPolish(window))
        return false;
    // From the item's own coordinates to the window's: an unscaled item 80 wide and 20 high whose
    // corner lies at (100, 40) is clicked at (140, 50).
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(window, centre);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    return true;
}

// The nearest flickable holding item.
QQuickItem *flickableOf(QQuickItem *item) {
    // The walk begins at the parent, so a flickable passed in is not its own answer. inherits
    // compares class names up the meta-object chain, which lets a ListView match as well and needs
    // no private Qt header.
    for (auto at = item ? item->parentItem() : nullptr; at; at = at->parentItem())
        if (at->inherits("QQuickFlickable"))
            return at;
    return nullptr;
}

// Turns the mouse wheel over the flickable that holds item until item is shown whole in it.
bool scrollTo(QQuickItem *shownItem) {
    // The scene goes on changing while waitFor waits, and a view may destroy the row in the
    // meantime. The guarded pointer then turns null, which ends the loop and makes the result
    // false.
    const QPointer<QQuickItem> item(shownItem);
    auto flickable = flickableOf(item);
    if (!item || !flickable)
        return false;
    // Static, so that the event timestamps go on rising from one call to the next. A hand-built
    // event has timestamp zero unless one is set, and a Flickable works out its wheel speed from
    // the time between events.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    auto window = mainWindow();
    // The item's rectangle has to lie inside the flickable's, touching edges included. An item
    // taller or wider than the flickable can therefore not pass, and the call ends with false
    // after its waits.
    const auto shown = [&]() {
        if (!item)
            return false;
        const QRectF frame = flickable->mapRectToScene(QRectF(0, 0, flickable->width(), flickable->height()));
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return frame.contains(at);
    };
    // One notch at a time, with up to 100 ms for the view to follow before the next. The limit of
    // 100 notches ends the loop for an item that cannot be brought into view.
    for (int notch = 0; notch < 100 && item && !shown(); ++notch) {
        const QRectF frame = flickable->mapRectToScene(QRectF(0, 0, flickable->width(), flickable->height()));
        // An item that ends below the frame needs the wheel turned down, which is a negative
        // delta; otherwise it is turned up. With a frame ending at y 600, an item ending at y 640
        // gives -120 and one ending at y 20, cut at the top, gives 120.
        const bool down = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).bottom() > frame.bottom();
        const QPointF centre = frame.center();
        QTest::mouseMove(window, centre.toPoint());
        QWheelEvent event(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setTimestamp(static_cast<ulong>(clock.elapsed()));
        QGuiApplication::sendEvent(window, &event);
        waitFor(shown, 100);
    }
    // An item can be whole in view while the flick still runs. A press at that moment may be taken
    // by the flickable to stop the movement instead of reaching the item, so the view has to be at
    // rest too.
    const bool done = waitFor([&]() { return shown() && !flickable->property("moving").toBool(); }, 3000);
    if (!done && item)
        qWarning() << "not scrolled into view:" << item
                   << item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) << flickable
                   << flickable->mapRectToScene(QRectF(0, 0, flickable->width(), flickable->height()))
                   << flickable->property("contentHeight") << flickable->property("contentY");
    return done;
}

// Scrolled to, then clicked.
bool clickShown(QQuickItem *item) {
    return scrollTo(item) && click(item);
}

// The keys go to the window, and from there to whichever item has the focus. toLatin1 gives 0 for
// a character outside Latin-1, so the texts typed by the tests have to stay within that set.
void type(const QString &text) {
    for (const QChar c : text)
        QTest::keyClick(mainWindow(), c.toLatin1());
}

// Clicks into a field, empties it and types text, as from the keyboard.
bool typeInto(QQuickItem *field, const QString &text) {
    // Without the wait for the focus, the first keys could still land in the field that was used
    // before.
    if (!click(field) || !waitFor([field]() { return field->hasActiveFocus(); }))
        return false;
    // Selecting all and pressing Backspace empties the field through its own key handling, so that
    // it reacts as it does to a user; writing its text property would bypass that. With an empty
    // text the call ends here in effect, which the tests use to return to the whole list.
    QTest::keyClick(mainWindow(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(mainWindow(), Qt::Key_Backspace);
    type(text);
    return true;
}

// Waits for two frame swaps, so that a change made just before the call is in the picture. The
// outcome of the wait is not looked at: the picture is taken even when no second frame came.
void screenshot(const QString &name) {
    auto window = mainWindow();
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    // The frame after the next is on the display.
    waitFor([&]() {
        // A scene at rest draws nothing by itself. Without this second request the count could
        // stay at 1 and the wait would run to its end.
        if (swapped.count() == 1)
            window->update();
        return swapped.count() > 1;
    });
    displayScreenshot(*chatpeers::environment().display, QStringLiteral("contactpage-") + name);
}

// The named object is a loader whose item is the page itself. The result is null while the loader
// is absent or has nothing loaded, so callers check it.
QObject *contactPage() {
    auto loader = mainWindow()->findChild<QObject *>(QStringLiteral("contactPage"));
    return loader ? loader->property("item").value<QObject *>() : nullptr;
}

// Null while the page is not loaded or nothing is selected. Ask for it anew at each step instead
// of keeping the pointer, because the selection can move to another object between two steps.
FriendCore *selectedCore() {
    auto page = contactPage();
    auto gui = page ? qobject_cast<FriendGui *>(page->property("selectedContact").value<QObject *>()) : nullptr;
    return gui ? gui->getCore() : nullptr;
}

// The right panel's stack while it moves its panels.
bool stackBusy() {
    // During a transition both the leaving and the arriving panel can be in the scene, and the
    // arriving one still moves. The tests pair "the panel is found" with "not busy" before they
    // click into it. A missing stack counts as not busy.
    auto stack = find("rightPanelStackView");
    return stack && stack->property("busy").toBool();
}

// The names of the rows a section of the contact list shows.
QStringList rowNames(const char *section) {
    // The list puts bold tags around the letters that match the search; they are taken out here so
    // that callers can compare with plain names. Escaped characters stay escaped, which is why the
    // restart test looks for Eve in her escaped form.
    QStringList names;
    auto list = find(section, find("contactList"));
    QList<QQuickItem *> rows;
    collectNamed(list, QStringLiteral("displayNameText"), rows);
    for (auto row : rows)
        names.append(row->property("text").toString().remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")));
    return names;
}

// Gives the name's text item of the first match, not the whole row; a click at its centre still
// falls on the row. The name is cleaned in the same way as in rowNames, so a name from there can
// be used here.
QQuickItem *rowNamed(const char *section, const QString &name) {
    auto list = find(section, find("contactList"));
    QList<QQuickItem *> rows;
    collectNamed(list, QStringLiteral("displayNameText"), rows);
    for (auto row : rows)
        if (row->property("text").toString().remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")) == name)
            return row;
    return nullptr;
}

// Rows of the contact list whose section letter runs under the avatar beside it, with the sizes found.
QStringList lettersUnderAvatars() {
    QStringList clipped;
    QList<QQuickItem *> letters;
    collectNamed(find("contactList"), QStringLiteral("initialText"), letters);
    for (auto letter : letters) {
        auto avatar = findNamed(letter->parentItem(), QStringLiteral("avatar"));
        // A letter that is empty or fully transparent draws nothing and so cannot run under the
        // avatar.
        if (!avatar || letter->opacity() == 0 || letter->property("text").toString().isEmpty())
            continue;
        // contentWidth is the width of the drawn text, which can exceed the width of the item that
        // holds it, so the item's own width would not show the overlap. A letter starting at x 10
        // with a contentWidth of 22 ends at 32 and is reported beside an avatar that starts at 30.
        const qreal drawnRight = letter->mapToScene(QPointF(letter->property("contentWidth").toReal(), 0)).x();
        const qreal avatarLeft = avatar->mapToScene(QPointF(0, 0)).x();
        if (drawnRight > avatarLeft)
            clipped.append(QStringLiteral("%1: letter to %2, avatar from %3")
                               .arg(letter->property("text").toString())
                               .arg(drawnRight)
                               .arg(avatarLeft));
    }
    return clipped;
}

// A button of the main window's open confirmation dialog by its text.
QQuickItem *dialogButton(const QString &text) {
    // The object names only number the buttons, so the choice goes by the text. Several dialogs
    // can hold buttons of the same name, hence the check that the button is visible.
    for (const char *name : {"firstButton", "secondButton"})
        for (auto item : mainWindow()->findChildren<QQuickItem *>(QLatin1String(name)))
            if (item->isVisible() && item->property("text").toString() == text)
                return item;
    return nullptr;
}

// Matches any visible item of the window with exactly this text, not toasts alone. The text passed
// has to be one that nothing else on the page shows.
bool toastShown(const QString &text) {
    for (auto item : mainWindow()->findChildren<QQuickItem *>())
        if (item->isVisible() && item->property("text").toString() == text)
            return true;
    return false;
}

// Like toastShown, but the end of the text is left open. It serves the message for an unreachable
// server, whose words after "cannot be reached" the test does not fix.
bool toastStartingWith(const QString &text) {
    for (auto item : mainWindow()->findChildren<QQuickItem *>())
        if (item->isVisible() && item->property("text").toString().startsWith(text))
            return true;
    return false;
}

// Whether the local store holds a friend with that address.
bool storedWithAddress(const std::string &uri) {
    // The lists are walked on the engine's own thread and only the answer comes back to the test.
    return inSdkThread([uri]() {
        auto core = chatpeers::programCore();
        auto address = parlovox::Factory::get()->createAddress(uri);
        // CardDAV lists are skipped because they mirror a server: a contact that exists only in
        // the address book gives false here. An address that cannot be read gives false too.
        for (const auto &list : core->getFriendsLists())
            if (list->getType() != parlovox::FriendList::Type::CardDAV && address && list->findFriendByAddress(address))
                return true;
        return false;
    });
}

// The peer's incoming call, kept for the test to answer or end.
class IncomingCalls : public parlovox::CoreListener {
public:
    // Null until a call has come in, and replaced if another one does. Each test that expects a
    // call makes a listener of its own and takes it off Bob's core at the end, so a call from an
    // earlier test cannot satisfy its wait.
    std::shared_ptr<parlovox::Call> call;
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &changed,
                            parlovox::Call::State state, const std::string &) override {
        if (state == parlovox::Call::State::IncomingReceived)
            call = changed;
    }
};

// What kamailio's presence agent saw, for failure messages.
QString presenceLines() {
    // Keeps just the log lines that mention presence, so that the failure message is not buried in
    // the registrations and calls of the other tests.
    QStringList lines;
    for (const auto &line : QString::fromStdString(chatpeers::environment().kamailio->log()).split('\n'))
        if (line.contains(QStringLiteral("presence")))
            lines.append(line);
    return lines.join('\n');
}

// Pixels of item's area in the window's picture that are drawn in colour (a small tolerance for smoothing).
int pixelsOf(QQuickItem *item, const QColor &colour) {
    const QImage image = mainWindow()->grabWindow();
    // The picture is in device pixels and the item's area in logical ones: at a ratio of 2 the
    // scene point (10, 20) is read at pixel (20, 40). One pixel is read for each logical point, so
    // the count does not grow with the ratio.
    const qreal ratio = image.devicePixelRatio();
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    int count = 0;
    // The right and bottom of a QRect are its last column and row, not one past them, hence the <=
    // in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor at = image.pixelColor(qRound(x * ratio), qRound(y * ratio));
            // Each channel may differ by up to 24 on its own: for a channel of 200, the values 176
            // to 224 count as the same colour.
            if (qAbs(at.red() - colour.red()) <= 24 && qAbs(at.green() - colour.green()) <= 24 &&
                qAbs(at.blue() - colour.blue()) <= 24)
                ++count;
        }
    return count;
}

// The round button of one of the detail panel's actions.
QQuickItem *actionButton(const char *action) {
    // The action carries the text and the round button is a separate item held in its button
    // property. Without the action the result is null, which click answers with false.
    auto labelButton = find(action, find("contactDetail"));
    return labelButton ? labelButton->property("button").value<QQuickItem *>() : nullptr;
}

void openContactsTab() {
    // A failing QVERIFY returns from the function it stands in. In a helper like this one the
    // failure is recorded, but the calling test goes on to its next line.
    auto tabbar = find("tabbar");
    QVERIFY(tabbar);
    QQuickItem *button = nullptr;
    // itemAt belongs to a QML control, so it is called by name through the meta-object system.
    // Index 1 is the contacts tab; the history tests take index 0 for the calls.
    QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, 1));
    QVERIFY(click(button));
    QVERIFY(waitFor([]() { return find("contactLeftPanel") != nullptr; }));
}

void searchFor(const QString &text) {
    QQuickItem *bar = nullptr;
    // Shown once the list has contacts.
    QVERIFY(waitFor([&]() { return (bar = find("contactSearchBar")) != nullptr; }));
    // Types into the field inside the bar when there is one by that name, otherwise into the bar
    // itself.
    auto field = find("searchField", bar);
    QVERIFY(typeInto(field ? field : bar, text));
    // The bar searches once the typing pauses: rows of a search of the first letters come before.
    QVERIFY(waitFor([&]() {
        // The search text shows that the list has taken up this search, and loading that it has
        // finished it. With loading alone, the idle list of the previous search would end the wait
        // at once.
        auto list = find("contactList");
        return list && list->property("searchText").toString() == text && !list->property("loading").toBool();
    }));
}
} // namespace

// The slots share one running program, one peer and one main contact. That contact starts as Bob
// Builder, is Bobby Builder from the rename on, and keeps Bob's and Robert's addresses until the
// last slot deletes it. A new slot has to go where its starting state holds and leave names,
// settings and servers as the following ones expect them.
class ContactPageTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;

    // Static, like robertUri, so that lambdas can call it without capturing the test object.
    static std::string bobUri() { return chatpeers::uriOf("bob"); }
    // No user robert is made on the registrar. The address gives the contact a second entry to
    // show, to search for and to export, and it is not called.
    static std::string robertUri() { return "sip:robert@" + chatpeers::environment().domain(); }

private slots:
    // Qt Test runs this slot before the others and skips them if it fails, so the waits here also
    // guard the state that all the rest depends on.
    void initTestCase() {
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        // Bob's engine belongs to the test: the slots use its core directly, whereas the program's
        // own core is used inside inSdkThread.
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        // Bob publishes his presence to his watchers.
        auto account = mBob->core->getDefaultAccount();
        // The account's parameters are changed on a copy, which setParams then puts in force as a
        // whole.
        auto params = account->getParams()->clone();
        // Without publishing, the presence models that thePeersPresenceIsShown sets on Bob's core
        // would not reach the server, and the program would have nothing to show.
        params->enablePublish(true);
        // The test domain has no DNS entry, so Bob's requests need the address of the proxy given
        // explicitly.
        params->setRoutesAddresses({parlovox::Factory::get()->createAddress(
            chatpeers::environment().kamailio->proxyUri(testpeers::Transport::Udp))});
        account->setParams(params);

        // The directories the search reaches: an LDAP server and a CardDAV book (their own pages are tested
        // elsewhere; here they are given to the engine directly).
        const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ivy-1\r\nFN:Ivy Green\r\n"
                                 "IMPP:sip:ivy@quilbex7.test\r\nEND:VCARD\r\n";
        // Ivy's card is put on the server before the engine first reads the book, so the first
        // synchronisation brings it. Status 201 says that a new resource was created; main empties
        // the book's folder beforehand so that no card of an earlier run is in the way.
        QCOMPARE(radicale
                     ->request("PUT", "/" + std::string(BookUser) + "/" + BookName + "/ivy.vcf", BookUser,
                               {"Content-Type: text/vcard"}, card)
                     .status,
                 201);
        const auto url = slapd->url();
        const auto password = slapd->adminPassword();
        const auto bookUrl = radicale->addressBookUrl(BookUser, BookName);
        inSdkThread([url, password, bookUrl]() {
            auto engine = chatpeers::programCore();
            auto ldap = engine->createLdapParams();
            ldap->setBaseObject(testpeers::Slapd::Base);
            // Lets through any entry that has a name or a mail address. These are the two
            // attributes read below as the contact's name and SIP address; the address stands in
            // mail in this directory.
            ldap->setFilter("(|(cn=*)(mail=*))");
            ldap->setNameAttribute("cn");
            ldap->setSipAttribute("mail");
            ldap->enableTls(false);
            ldap->setBindDn(testpeers::Slapd::AdminDn);
            ldap->setPassword(password);
            auto directory = engine->createLdapRemoteContactDirectory(ldap);
            directory->setServerUrl(url);
            engine->addRemoteContactDirectory(directory);

            // The credentials go in before the synchronisation, which needs them to log in to the
            // book.
            engine->addAuthInfo(parlovox::Factory::get()->createAuthInfo(BookUser, "", BookPassword, "",
                                                                         testpeers::Radicale::Realm, ""));
            auto book = engine->createFriendList();
            book->setType(parlovox::FriendList::Type::CardDAV);
            // Later slots look the list up by this name, and the setting for new contacts is given
            // the same one, so the text has to match in all those places.
            book->setDisplayName("Work book");
            engine->addFriendList(book);
            book->setUri(bookUrl);
            book->synchronizeFriendsFromServer();
        });
        // The synchronisation is still going on when the call above returns. The setup ends once a
        // contact has come in, so that no search runs on an empty book.
        QVERIFY(waitFor([]() {
            return inSdkThread([]() {
                auto book = chatpeers::programCore()->getFriendListByName("Work book");
                return book && !book->getFriends().empty();
            });
        }));
        QVERIFY(waitFor([]() { return mainWindow() && mainWindow()->isExposed() && find("tabbar"); }));
    }

    // New, from the empty tab: names, two addresses and a number typed in the editor; a bad address refused.
    void aContactIsCreatedInTheEditor() {
        openContactsTab();
        screenshot(QStringLiteral("01-tab"));
        QVERIFY(click(find("createContactButton")));
        QVERIFY(waitFor([]() { return find("contactEdition") && !stackBusy(); }));
        auto editor = find("contactEdition");
        QCOMPARE(find("editionTitle", editor)->property("text").toString(), QStringLiteral("New contact"));
        // The list cannot be used while the editor is open.
        QVERIFY(!find("createContactButton"));

        // Nothing typed: a name or a company first, then an address or a number.
        QVERIFY(click(find("saveButton", editor)));
        // With every field empty the name is asked for first. The message about the address comes
        // only after a name has been typed, so the two clicks on save check both the messages and
        // their order.
        QVERIFY(waitFor(
            []() { return findText(mainScene(), QStringLiteral("Please enter a first name or a company name")); }));
        QVERIFY(typeInto(find("givenNameEdit", editor), QStringLiteral("Bob")));
        QVERIFY(typeInto(find("familyNameEdit", editor), QStringLiteral("Builder")));
        QVERIFY(click(find("saveButton", editor)));
        QVERIFY(waitFor(
            []() { return findText(mainScene(), QStringLiteral("Please enter a SIP address or phone number")); }));
        // Made while the right panel was hidden, the save button still shows its whole text.
        auto save = find("saveButton", editor);
        QCOMPARE(save->property("text").toString(), QStringLiteral("Create"));
        // implicitWidth is the width the button needs for its text. A button 60 wide that needs 72
        // would be cut and differ by 12; less than one pixel is left for rounding.
        QVERIFY(waitFor([&]() { return qAbs(save->width() - save->implicitWidth()) < 1; }));
        screenshot(QStringLiteral("02-checks"));
        QVERIFY(find("contactEdition"));
        // Two refused attempts to save must have left nothing in the store.
        QVERIFY(!storedWithAddress(bobUri()));
        auto newAddress = find("newAddressTextField", editor);
        QVERIFY(typeInto(newAddress, QString::fromStdString(bobUri())));
        // Return turns the typed address into a row of its own and frees the field for the next
        // one.
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QList<QQuickItem *> rows;
        QVERIFY(waitFor([&]() {
            // collectNamed appends to the list it is given. Without the clear, a second poll would
            // count the same row again and the size would pass 1.
            rows.clear();
            collectNamed(editor, QStringLiteral("addressRow"), rows);
            return rows.size() == 1;
        }));
        QVERIFY(typeInto(newAddress, QString::fromStdString(robertUri())));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([&]() {
            rows.clear();
            collectNamed(editor, QStringLiteral("addressRow"), rows);
            return rows.size() == 2;
        }));

        // Not an address: the error, and the rows stay as they were.
        QVERIFY(typeInto(newAddress, QStringLiteral("sip:bad address@@")));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([]() { return toastShown(QStringLiteral("Invalid address")); }));
        screenshot(QStringLiteral("03-invalid-address"));
        rows.clear();
        // No wait is needed here: the error is already on the screen, so the refusal has been
        // dealt with. The refused text is gone from the field as well.
        collectNamed(editor, QStringLiteral("addressRow"), rows);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(newAddress->property("text").toString(), QString());

        QVERIFY(typeInto(find("phoneNumberInputTextField", editor), QStringLiteral("+33612345678")));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([&]() {
            QList<QQuickItem *> phones;
            collectNamed(editor, QStringLiteral("phoneRow"), phones);
            return phones.size() == 1;
        }));
        screenshot(QStringLiteral("03-editor-filled-in"));

        QVERIFY(click(find("saveButton", editor)));
        // Saved: the detail panel of the new contact replaces the editor.
        QVERIFY(waitFor([]() { return !find("contactEdition") && find("contactDetail") && !stackBusy(); }));
        // The panel can be in the scene before the selection has moved to the new contact, so the
        // selected name gets a wait of its own.
        QVERIFY(waitFor([]() {
            return selectedCore() && selectedCore()->getFullName() == QStringLiteral("Bob Builder") && !stackBusy();
        }));
        QVERIFY(storedWithAddress(bobUri()));
        auto detail = find("contactDetail");
        QVERIFY(waitFor([&]() {
            QList<QQuickItem *> shown;
            collectNamed(detail, QStringLiteral("addressText"), shown);
            // The panel lists the two addresses in the order they were typed and the number after
            // them. The size is compared first, so that the indexes are valid while the panel is
            // still filling.
            return shown.size() == 3 && shown[0]->property("text").toString() == QString::fromStdString(bobUri()) &&
                   shown[1]->property("text").toString() == QString::fromStdString(robertUri()) &&
                   shown[2]->property("text").toString() == QStringLiteral("+33612345678");
        }));
        QCOMPARE(find("contactName", detail)->property("text").toString(), QStringLiteral("Bob Builder"));
        screenshot(QStringLiteral("04-saved-detail"));
    }

    // The favourite action stars the contact; it then heads the favourites.
    void theContactIsStarred() {
        auto detail = find("contactDetail");
        auto favourite = find("favoriteAction", detail);
        QVERIFY(favourite);
        // The text says what the next click will do, so it is also the visible sign of the state:
        // it turns to "Remove from favorites" once the contact is starred.
        QCOMPARE(favourite->property("text").toString(), QStringLiteral("Add to favorites"));
        QVERIFY(clickShown(favourite));
        QVERIFY(waitFor(
            [&]() { return favourite->property("text").toString() == QStringLiteral("Remove from favorites"); }));
        QVERIFY(selectedCore()->getStarred());
        QVERIFY(waitFor([]() { return rowNames("favoritesList").contains(QStringLiteral("Bob Builder")); }));
        screenshot(QStringLiteral("05-starred"));
    }

    // A changed name is undone when the editor is closed and the loss confirmed; a saved one stays.
    void theNameIsEditedUndoneThenSaved() {
        QVERIFY(click(find("editContactButton", find("contactDetail"))));
        QVERIFY(waitFor([]() { return find("contactEdition") && !stackBusy(); }));
        auto editor = find("contactEdition");
        QCOMPARE(find("editionTitle", editor)->property("text").toString(), QStringLiteral("Edit contact"));
        QVERIFY(typeInto(find("givenNameEdit", editor), QStringLiteral("Robert")));
        // The editor writes into the selected contact while the user types, before any save.
        // Closing without saving therefore has to put the old name back, which is what the steps
        // below check.
        QVERIFY(waitFor([]() { return selectedCore()->getGivenName() == QStringLiteral("Robert"); }));
        screenshot(QStringLiteral("06-name-edited"));
        QVERIFY(click(find("closeEditionButton", editor)));
        QQuickItem *confirm = nullptr;
        QVERIFY(waitFor([&]() { return (confirm = dialogButton(QStringLiteral("Confirm"))) != nullptr; }));
        QVERIFY(findText(mainScene(), QStringLiteral("Changes will be discarded. Do you wish to continue?")));
        screenshot(QStringLiteral("07-discard-question"));
        QVERIFY(click(confirm));
        QVERIFY(waitFor([]() { return !find("contactEdition") && find("contactDetail") && !stackBusy(); }));
        // The core is checked as well as the label: it held "Robert" a moment ago and has to hold
        // "Bob" again.
        QVERIFY(waitFor([]() { return selectedCore()->getGivenName() == QStringLiteral("Bob"); }));
        QCOMPARE(find("contactName", find("contactDetail"))->property("text").toString(),
                 QStringLiteral("Bob Builder"));
        screenshot(QStringLiteral("08-undone"));

        QVERIFY(click(find("editContactButton", find("contactDetail"))));
        QVERIFY(waitFor([]() { return find("contactEdition") && !stackBusy(); }));
        // The first editor went away when it was closed, so the pointer has to be taken from the
        // new one before it is used again.
        editor = find("contactEdition");
        QVERIFY(typeInto(find("givenNameEdit", editor), QStringLiteral("Bobby")));
        QVERIFY(click(find("saveButton", editor)));
        QVERIFY(waitFor([]() { return !find("contactEdition") && find("contactDetail") && !stackBusy(); }));
        QVERIFY(waitFor([]() {
            return find("contactName", find("contactDetail"))->property("text").toString() ==
                   QStringLiteral("Bobby Builder");
        }));
        // The panel shows the page's own copy of the contact. This wait looks at the engine's
        // friend, to which the save has to carry the new name.
        QVERIFY(waitFor([]() {
            return inSdkThread([]() {
                auto address = parlovox::Factory::get()->createAddress(bobUri());
                auto found = chatpeers::programCore()->findFriend(address);
                return found && found->getName() == "Bobby Builder";
            });
        }));
        screenshot(QStringLiteral("09-renamed"));
    }

    // The search finds the contact by part of its name, by an address and by its number.
    void theContactIsFoundByNameAddressAndNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("part of the name") << QStringLiteral("obby");
        QTest::newRow("second address") << QStringLiteral("robert@");
        // The digits stand in the middle of +33612345678, without the country code, so a search
        // that compared only the beginning of the number would miss the contact.
        QTest::newRow("phone number") << QStringLiteral("612345");
    }
    void theContactIsFoundByNameAddressAndNumber() {
        QFETCH(QString, text);
        searchFor(text);
        // Comparing with a list of one name also fails when the search brings other people along.
        QVERIFY2(waitFor([]() { return rowNames("contactsList") == QStringList{QStringLiteral("Bobby Builder")}; }),
                 qPrintable(rowNames("contactsList").join(',')));
        // The data tag goes into the file name with dashes for spaces: "phone number" gives
        // 10-found-phone-number.
        screenshot(QStringLiteral("10-found-") + QString(QTest::currentDataTag()).replace(' ', '-'));
    }

    // Directory people come in the search beside the local contacts; an LDAP filter in the text finds nothing more.
    void directoriesAppearInTheSearch() {
        // The letter stands in Ivy's name. Lars Ldap has none in his, so he shows that the
        // directory is searched by address too.
        searchFor(QStringLiteral("i"));
        QVERIFY2(waitFor([]() {
                     // The search text is set in bold as typed.
                     const auto names = rowNames("contactsList");
                     return names.contains(QStringLiteral("ivy Green")) && names.contains(QStringLiteral("Lars Ldap"));
                 }),
                 qPrintable(rowNames("contactsList").join(',')));
        screenshot(QStringLiteral("11-directories"));
        auto ivy = rowNamed("contactsList", QStringLiteral("ivy Green"));
        QVERIFY(click(ivy));
        QVERIFY(waitFor([]() {
            return selectedCore() && selectedCore()->getFullName() == QStringLiteral("Ivy Green") && !stackBusy();
        }));
        // A book's contact cannot be changed here: only Share.
        auto detail = find("contactDetail");
        QVERIFY(!find("editContactButton", detail));
        QVERIFY(!find("deleteAction", detail) && !find("favoriteAction", detail) && find("shareAction", detail));
        screenshot(QStringLiteral("12-directory-detail"));

        // Parentheses and stars are part of the LDAP filter syntax. Taken as plain text they match
        // no name and no address here, so an empty list shows that they did not change the filter.
        searchFor(QStringLiteral("*)(uid=*"));
        QVERIFY(waitFor([]() { return find("contactListEmptyText") != nullptr; }));
        QCOMPARE(find("contactListEmptyText")->property("text").toString(), QStringLiteral("No result…"));
        QVERIFY(rowNames("contactsList").isEmpty());
        screenshot(QStringLiteral("13-filter-text"));
    }

    // The detail panel shows what the peer publishes.
    void thePeersPresenceIsShown() {
        searchFor(QStringLiteral("Bobby"));
        QQuickItem *row = nullptr;
        QVERIFY(
            waitFor([&]() { return (row = rowNamed("contactsList", QStringLiteral("Bobby Builder"))) != nullptr; }));
        QVERIFY(click(row));
        QVERIFY(waitFor([]() {
            return selectedCore() && selectedCore()->getFullName() == QStringLiteral("Bobby Builder") && !stackBusy();
        }));
        auto presence = find("contactPresence", find("contactDetail"));
        QVERIFY(presence);
        // Activity 0 stands for none in this helper: the model then carries its basic status
        // alone, which the program shows as Online. With the Busy activity added, the same basic
        // status is shown as Busy.
        auto publish = [this](int activity) {
            auto model = mBob->core->createPresenceModel();
            model->setBasicStatus(0);
            if (activity != 0)
                model->setActivity(activity, "busy");
            mBob->core->setPresenceModel(model);
        };
        publish(0);
        QVERIFY2(waitFor([&]() {
                     return selectedCore()->property("presence").value<ParlovoxEnums::Presence>() ==
                            ParlovoxEnums::Presence::Online;
                 }),
                 qPrintable(presenceLines()));
        // Kept for the next step, where the text has to change along with the status.
        const QString online = presence->property("text").toString();
        QVERIFY(!online.isEmpty());
        // Smoothing blends the edges of the letters with the background, so only part of the drawn
        // text has the plain colour. More than ten matching pixels are enough to tell that the
        // line uses it.
        QVERIFY(waitFor(
            [&]() { return pixelsOf(presence, Utils::getPresenceColor(ParlovoxEnums::Presence::Online)) > 10; }));
        screenshot(QStringLiteral("14-presence-online"));
        publish(parlovox::PresenceActivity::Busy);
        QVERIFY(waitFor([&]() {
            return selectedCore()->property("presence").value<ParlovoxEnums::Presence>() ==
                   ParlovoxEnums::Presence::Busy;
        }));
        QVERIFY(waitFor([&]() { return presence->property("text").toString() != online; }));
        QCOMPARE(presence->property("text").toString(), Utils::getPresenceStatus(ParlovoxEnums::Presence::Busy));
        // The line is drawn in the busy colour, no longer in the available one.
        const QColor busy = Utils::getPresenceColor(ParlovoxEnums::Presence::Busy);
        const QColor available = Utils::getPresenceColor(ParlovoxEnums::Presence::Online);
        QVERIFY(waitFor([&]() { return pixelsOf(presence, busy) > 10 && pixelsOf(presence, available) == 0; }));
        screenshot(QStringLiteral("15-presence-busy"));
    }

    // A device becomes known to the trust section once the code of an encrypted call with it was confirmed: it is
    // listed verified, the bar is full and no Verify button is offered for it.
    void aVerifiedDeviceFillsTheTrustSection() {
        auto detail = find("contactDetail");
        QVERIFY(find("noDeviceText", detail));
        QVERIFY(!find("trustProgressBar", detail));

        auto incoming = std::make_shared<IncomingCalls>();
        mBob->core->addListener(incoming);
        // The program places this call through the engine and not through the page, because the
        // encryption has to be chosen for it.
        const auto call = inSdkThread([uri = bobUri()]() {
            auto core = chatpeers::programCore();
            auto params = core->createCallParams(nullptr);
            // ZRTP gives both ends a short code to compare. Confirming that code is what marks the
            // device as verified; without it the trust section would stay empty.
            params->setMediaEncryption(parlovox::MediaEncryption::ZRTP);
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(uri), params);
        });
        QVERIFY(call);
        QVERIFY(waitFor([&]() { return incoming->call != nullptr; }));
        QCOMPARE(incoming->call->acceptWithParams(mBob->core->createCallParams(incoming->call)), 0);
        // The codes exist only once both ends have agreed on their keys. Bob's side is read
        // directly and the program's side on its own thread, and both must be there before one is
        // confirmed.
        QVERIFY(waitFor([&]() {
            return !incoming->call->getLocalAuthenticationToken().empty() &&
                   inSdkThread([call]() { return !call->getRemoteAuthenticationTokens().empty(); });
        }));
        // The code the peer reads out is the one chosen.
        inSdkThread([call, code = incoming->call->getLocalAuthenticationToken()]() {
            call->checkAuthenticationTokenSelected(code);
            return call->terminate();
        });
        // Released is the last state of a call. Waiting for it keeps the listener in place until
        // nothing more is reported about this one.
        QVERIFY(waitFor([&]() { return incoming->call->getState() == parlovox::Call::State::Released; }));
        mBob->core->removeListener(incoming);
        // The calls window closes some time after the call has ended. Until then it can lie over
        // the main window or hold the keyboard.
        QVERIFY(waitFor([]() {
            return !App::getInstance()->getCallsWindow() || !App::getInstance()->getCallsWindow()->isVisible();
        }));
        // Typed keys go to the active window, and the calls window had taken that place.
        mainWindow()->requestActivate();

        // Looked up again instead of reusing the first pointer, since the panel may have been
        // rebuilt while the call ran.
        detail = find("contactDetail");
        QVERIFY(detail);
        QVERIFY(waitFor([&]() { return find("deviceVerifiedMark", find("deviceList", detail)) != nullptr; }));
        QVERIFY(!find("verifyDeviceButton", find("deviceList", detail)));
        QVERIFY(!find("noDeviceText", detail));
        // One device is known and it is verified, 1 of 1, so the bar stands at 1.0.
        QCOMPARE(find("trustProgressBar", detail)->property("value").toReal(), 1.0);
        QVERIFY(!find("deviceName", find("deviceList", detail))->property("text").toString().isEmpty());
        QVERIFY(scrollTo(find("trustProgressBar", detail)));
        screenshot(QStringLiteral("16-device-verified"));
    }

    // The page's call action asks which address, then calls it; its message action opens the conversation.
    void theContactIsCalledAndWrittenToFromItsPage() {
        auto incoming = std::make_shared<IncomingCalls>();
        mBob->core->addListener(incoming);
        // The contact has more than one address, so the action opens a list first and nothing is
        // called before an entry is chosen.
        QVERIFY(click(actionButton("callAction")));
        QQuickItem *choice = nullptr;
        QVERIFY(waitFor([&]() {
            auto list = find("popuplist");
            return list && (choice = findText(list, QString::fromStdString(bobUri()))) != nullptr;
        }));
        screenshot(QStringLiteral("19-address-chooser"));
        QVERIFY(click(choice));
        QVERIFY(waitFor([&]() { return incoming->call != nullptr; }));
        // The call has to come from the program's own account, as Bob sees it.
        QCOMPARE(incoming->call->getRemoteAddress()->asStringUriOnly(), chatpeers::programUri());
        QVERIFY(waitFor([]() { return App::getInstance()->getCallsWindow() != nullptr; }));
        inSdkThread([]() { return chatpeers::programCore()->terminateAllCalls(); });
        QVERIFY(waitFor([&]() { return incoming->call->getState() == parlovox::Call::State::Released; }));
        mBob->core->removeListener(incoming);
        QVERIFY(waitFor([]() {
            return !App::getInstance()->getCallsWindow() || !App::getInstance()->getCallsWindow()->isVisible();
        }));
        mainWindow()->requestActivate();

        // Brings the page back to a known state after the call: the right tab, the right contact
        // and its detail panel, in which the message action is then looked up.
        openContactsTab();
        searchFor(QStringLiteral("Bobby"));
        QQuickItem *row = nullptr;
        QVERIFY(
            waitFor([&]() { return (row = rowNamed("contactsList", QStringLiteral("Bobby Builder"))) != nullptr; }));
        QVERIFY(click(row));
        QVERIFY(waitFor([]() { return find("contactDetail") && find("messageAction", find("contactDetail")); }));
        QVERIFY(click(actionButton("messageAction")));
        // choice still points into the list of the call action, which is closed by now. The wait
        // gives it the entry of the new list before it is clicked.
        QVERIFY(waitFor([&]() {
            auto list = find("popuplist");
            return list && (choice = findText(list, QString::fromStdString(bobUri()))) != nullptr;
        }));
        QVERIFY(click(choice));
        QVERIFY(waitFor([]() { return find("selectedChatView") && find("selectedChatView")->isVisible(); }));
        screenshot(QStringLiteral("20-conversation"));
    }

    // A name changed in the contacts tab is the name of the contact's rows in the call history at once.
    void theCallHistoryTakesTheNewName() {
        // Reads the names afresh at each call, so that the waits below see the rows as they are at
        // that moment.
        const auto historyNames = []() {
            QStringList names;
            QList<QQuickItem *> rows;
            collectNamed(find("historyListView"), QStringLiteral("historyName"), rows);
            for (auto row : rows)
                names.append(row->property("text").toString());
            return names;
        };
        // Used in both directions, from Bobby to Robby and back. It searches for the surname,
        // which stays the same, and takes whichever of the two rows is there.
        const auto rename = [](const QString &given) {
            openContactsTab();
            searchFor(QStringLiteral("Builder"));
            QQuickItem *row = nullptr;
            QVERIFY(waitFor([&]() {
                return (row = rowNamed("contactsList", QStringLiteral("Bobby Builder"))) ||
                       (row = rowNamed("contactsList", QStringLiteral("Robby Builder")));
            }));
            QVERIFY(click(row));
            QVERIFY(waitFor([]() { return find("contactDetail") && !stackBusy(); }));
            QVERIFY(click(find("editContactButton", find("contactDetail"))));
            QVERIFY(waitFor([]() { return find("contactEdition") && !stackBusy(); }));
            QVERIFY(typeInto(find("givenNameEdit", find("contactEdition")), given));
            QVERIFY(click(find("saveButton", find("contactEdition"))));
            QVERIFY(waitFor([]() { return !find("contactEdition"); }));
        };
        auto tabbar = find("tabbar");
        QQuickItem *callsTab = nullptr;
        QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, callsTab), Q_ARG(int, 0));
        QVERIFY(click(callsTab));
        QVERIFY(waitFor([&]() { return historyNames().contains(QStringLiteral("Bobby Builder")); }));

        rename(QStringLiteral("Robby"));
        QVERIFY(click(callsTab));
        // The new name alone would not be enough: a row that kept the old one has to fail the test
        // too, hence the second condition.
        QVERIFY2(waitFor([&]() {
                     const auto names = historyNames();
                     return names.contains(QStringLiteral("Robby Builder")) &&
                            !names.contains(QStringLiteral("Bobby Builder"));
                 }),
                 qPrintable(historyNames().join(',')));
        screenshot(QStringLiteral("21-history-renamed"));
        // The following slots look for Bobby Builder and begin in the contacts tab, so both are
        // put back here.
        rename(QStringLiteral("Bobby"));
        openContactsTab();
    }

    // The call history's menu opens a known correspondent's contact, and the editor for an unknown one.
    void theCallHistoryOpensTheContactPage() {
        // No user zoe exists on the registrar. The call ends by itself and leaves an entry in the
        // history whose address belongs to no contact.
        const std::string zoe = "sip:zoe@" + chatpeers::environment().domain();
        Utils::createCall(QString::fromStdString(zoe), {{"localVideoEnabled", false}});
        QVERIFY(waitFor([]() { return inSdkThread([]() { return chatpeers::programCore()->getCallsNb(); }) == 0; }));
        QVERIFY(waitFor([]() {
            return !App::getInstance()->getCallsWindow() || !App::getInstance()->getCallsWindow()->isVisible();
        }));
        mainWindow()->requestActivate();

        auto tabbar = find("tabbar");
        QQuickItem *callsTab = nullptr;
        QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, callsTab), Q_ARG(int, 0));
        // The same menu entry serves both cases: for a known correspondent it leads to the
        // contact, for an unknown one to the editor. The row is therefore the only thing the two
        // uses choose differently.
        const auto openFromHistory = [&](const QString &name) {
            QVERIFY(click(callsTab));
            QQuickItem *row = nullptr;
            QVERIFY(waitFor([&]() { return (row = findText(find("historyListView"), name)) != nullptr; }));
            QVERIFY(click(row));
            QQuickItem *menu = nullptr;
            QVERIFY(waitFor([&]() { return (menu = find("detailOptions")) != nullptr; }));
            QVERIFY(click(menu));
            QQuickItem *entry = nullptr;
            QVERIFY(waitFor([&]() { return (entry = find("addContactButton")) != nullptr; }));
            QVERIFY(click(entry));
        };

        openFromHistory(QStringLiteral("Bobby Builder"));
        // The menu also has to change the tab, so the wait asks for the contacts panel together
        // with the selection and the detail panel.
        QVERIFY(waitFor([]() {
            return find("contactLeftPanel") && selectedCore() &&
                   selectedCore()->getFullName() == QStringLiteral("Bobby Builder") && find("contactDetail") &&
                   !stackBusy();
        }));
        screenshot(QStringLiteral("22-contact-from-history"));

        openFromHistory(QStringLiteral("zoe"));
        QVERIFY(waitFor([]() { return find("contactEdition") && !stackBusy(); }));
        auto editor = find("contactEdition");
        QCOMPARE(find("editionTitle", editor)->property("text").toString(), QStringLiteral("New contact"));
        // The address is expected in the field of an existing row, addressTextField, and not in
        // the empty field for a further address that the other tests type into.
        QVERIFY(waitFor([&]() {
            auto field = find("addressTextField", editor);
            return field && field->property("text").toString() == QString::fromStdString(zoe);
        }));
        screenshot(QStringLiteral("23-new-contact-from-history"));
        // The save button shows its whole text.
        auto save = find("saveButton", editor);
        QCOMPARE(save->property("text").toString(), QStringLiteral("Create"));
        QVERIFY(waitFor([&]() { return qAbs(save->width() - save->implicitWidth()) < 1; }));
        // Left without saving: the changes go after the question, and nothing is stored.
        QVERIFY(click(find("closeEditionButton", editor)));
        QQuickItem *confirm = nullptr;
        QVERIFY(waitFor([&]() { return (confirm = dialogButton(QStringLiteral("Confirm"))) != nullptr; }));
        QVERIFY(click(confirm));
        QVERIFY(waitFor([]() { return !find("contactEdition"); }));
        QVERIFY(!storedWithAddress(zoe));
    }

    // Markup in a contact's name is shown as text, in the list and in the detail panel.
    void markupInANameIsShownAsText() {
        openContactsTab();
        QVERIFY(click(find("createContactButton")));
        QVERIFY(waitFor([]() { return find("contactEdition") && !stackBusy(); }));
        auto editor = find("contactEdition");
        QVERIFY(typeInto(find("givenNameEdit", editor), QStringLiteral("<b>Eve</b>")));
        QVERIFY(typeInto(find("newAddressTextField", editor), QString::fromStdString(chatpeers::uriOf("eve"))));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([&]() { return find("addressRow", editor) != nullptr; }));
        QVERIFY(click(find("saveButton", editor)));
        // The contact keeps the name exactly as it was typed. Escaping belongs to the display,
        // which the checks below look at.
        QVERIFY(waitFor([]() {
            return selectedCore() && selectedCore()->getFullName() == QStringLiteral("<b>Eve</b>") && !stackBusy();
        }));
        auto name = find("contactName", find("contactDetail"));
        // Rich text, escaped: the tags are characters of the name.
        QVERIFY(name->property("text").toString().contains(QStringLiteral("&lt;b")));
        QVERIFY(!name->property("text").toString().contains(QStringLiteral("<b>Eve")));
        screenshot(QStringLiteral("24-markup-name"));
    }

    // With the CardDAV book chosen for new contacts (in the settings), a contact made in the editor is stored on
    // the server.
    void aNewContactReachesTheChosenAddressBook() {
        // The setting stays in force after this slot on purpose of order: the next one deletes the
        // contact made here and its guard clears the choice again.
        inSdkThread([]() {
            SettingsModel::setCardDAVListForNewFriends("Work book");
            return true;
        });
        // The book already holds Ivy's card, so the upload is recognised by one more file than
        // before.
        const auto cardsBefore = radicale->cardFiles(BookUser, BookName).size();
        QVERIFY(click(find("createContactButton")));
        QVERIFY(waitFor([]() { return find("contactEdition") && !stackBusy(); }));
        auto editor = find("contactEdition");
        QVERIFY(typeInto(find("givenNameEdit", editor), QStringLiteral("Carla")));
        QVERIFY(typeInto(find("familyNameEdit", editor), QStringLiteral("Card")));
        QVERIFY(typeInto(find("newAddressTextField", editor), QStringLiteral("sip:carla@quilbex7.test")));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([&]() { return find("addressRow", editor) != nullptr; }));
        QVERIFY(click(find("saveButton", editor)));
        QVERIFY(waitFor([]() { return !find("contactEdition"); }));
        // Shown at once as a contact of the book, as it is once the book is read again: only Share.
        QVERIFY(waitFor([]() {
            return selectedCore() && selectedCore()->getFullName() == QStringLiteral("Carla Card") &&
                   find("contactDetail") && !stackBusy();
        }));
        auto detail = find("contactDetail");
        QVERIFY(selectedCore()->getIsCardDAV());
        QVERIFY(!find("editContactButton", detail));
        QVERIFY(!find("deleteAction", detail) && !find("favoriteAction", detail) && find("shareAction", detail));
        // The upload may still be running when the detail panel appears, so the server's files are
        // polled.
        QVERIFY(waitFor([&]() { return radicale->cardFiles(BookUser, BookName).size() == cardsBefore + 1; }));
        // Reads the whole book back from the server. The count shows that a card arrived; the body
        // shows that it has the right name and address.
        const auto book = radicale->request("GET", "/" + std::string(BookUser) + "/" + BookName + "/", BookUser);
        QCOMPARE(book.status, 200);
        QVERIFY2(book.body.find("Carla Card") != std::string::npos, book.body.c_str());
        QVERIFY(book.body.find("sip:carla@quilbex7.test") != std::string::npos);
        screenshot(QStringLiteral("25-in-the-address-book"));
    }

    // The book's server refuses the deletion: the page says so, with the server's answer, and no success toast.
    void aDeletionTheAddressBookRefusesIsReported() {
        // With a minimum length for book searches, the whole list finds the book's contacts among the user's own:
        // they can be deleted there, and the deletion goes to the server at once.
        inSdkThread([]() {
            SettingsModel::getInstance()->setCardDAVMinCharResearch(3);
            return true;
        });
        // Runs however the slot ends, including on a failed QVERIFY, which returns at once. A
        // server left read-only or a changed search setting would otherwise spoil the slots that
        // follow.
        const auto restore = qScopeGuard([]() {
            radicale->setReadOnly(false);
            inSdkThread([]() {
                SettingsModel::getInstance()->setCardDAVMinCharResearch(0);
                SettingsModel::setCardDAVListForNewFriends("");
                return true;
            });
        });
        // A search of its own first: the whole list is then searched again with the new minimum.
        searchFor(QStringLiteral("Carla"));
        auto field = find("searchField", find("contactSearchBar"));
        QVERIFY(typeInto(field, QString()));
        QQuickItem *row = nullptr;
        QVERIFY2(waitFor([&]() {
                     auto list = find("contactList");
                     // An emptied field makes the list search for a star, which stands for the
                     // whole list. The wait looks for that text and not for an empty one.
                     return list && list->property("searchText").toString() == QStringLiteral("*") &&
                            !list->property("loading").toBool() &&
                            (row = rowNamed("contactsList", QStringLiteral("Carla Card"))) != nullptr;
                 }),
                 qPrintable(rowNames("contactsList").join(',')));
        QVERIFY(click(row));
        // The delete action is the sign that the contact is now treated as one of the user's own;
        // when it was created in the slot before, the action was missing.
        QVERIFY(waitFor([]() {
            return selectedCore() && selectedCore()->getFullName() == QStringLiteral("Carla Card") &&
                   find("deleteAction", find("contactDetail")) && !stackBusy();
        }));
        // The files themselves are kept for the comparison and not just their number, so one card
        // removed and another added would be noticed.
        const auto cards = radicale->cardFiles(BookUser, BookName);
        // Set after the search and the selection, so that the deletion is the step that meets the
        // refusal.
        radicale->setReadOnly(true);
        QVERIFY(clickShown(find("deleteAction", find("contactDetail"))));
        QQuickItem *confirm = nullptr;
        QVERIFY(waitFor([&]() { return (confirm = dialogButton(QStringLiteral("Confirm"))) != nullptr; }));
        QVERIFY(click(confirm));
        const QString refused =
            QStringLiteral("Carla Card could not be deleted: The address book server answered DELETE with HTTP 403.");
        QVERIFY2(waitFor([&]() { return toastShown(refused); }), radicale->log().c_str());
        screenshot(QStringLiteral("25b-deletion-refused"));
        QVERIFY(!toastShown(QStringLiteral("Carla Card has been deleted")));
        QCOMPARE(radicale->cardFiles(BookUser, BookName), cards);
        // The server kept the card, and the list keeps the contact, deletable again.
        QVERIFY2(waitFor([]() { return rowNamed("contactsList", QStringLiteral("Carla Card")) != nullptr; }),
                 qPrintable(rowNames("contactsList").join(',')));
        // The engine's copy of the book has to hold the contact as well, so that the list and the
        // engine agree after the refusal.
        QVERIFY(inSdkThread([]() {
            const auto book = SettingsModel::getCardDAVListForNewFriends();
            return book && book->findFriendByAddress(
                               parlovox::Factory::get()->createAddress("sip:carla@quilbex7.test")) != nullptr;
        }));
    }

    // Two deletions asked while the book's server answers nothing, or cannot be reached: both contacts stay in the
    // list, searched again too, until the server answers; then each deletion has its own report, and the list follows
    // the server. A deletion the server could not get waits for the next synchronisation, and says so.
    void deletionsWaitingForTheAddressBookEachHaveTheirReport_data() {
        // Each row has two people of its own, because two of the rows end with theirs deleted from
        // the server.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("refusing") << QStringLiteral("refusing")
                                  << QStringList{QStringLiteral("Nora North"), QStringLiteral("Owen Oak")};
        QTest::newRow("taking") << QStringLiteral("taking")
                                << QStringList{QStringLiteral("Pia Pine"), QStringLiteral("Quin Quay")};
        QTest::newRow("unreachable") << QStringLiteral("unreachable")
                                     << QStringList{QStringLiteral("Rita Reed"), QStringLiteral("Saul Stone")};
    }
    void deletionsWaitingForTheAddressBookEachHaveTheirReport() {
        QFETCH(QString, server);
        QFETCH(QStringList, names);
        const bool refuses = server == QStringLiteral("refusing");
        const bool away = server == QStringLiteral("unreachable");
        if (!find("contactLeftPanel"))
            openContactsTab();
        const auto path = [](const QString &name) {
            return "/" + std::string(BookUser) + "/" + BookName + "/" +
                   name.split(' ').front().toLower().toStdString() + ".vcf";
        };
        const auto uri = [](const QString &name) {
            return "sip:" + name.split(' ').front().toLower().toStdString() + "@quilbex7.test";
        };
        // The cards are put on the server directly and reach the program through the
        // synchronisation below, as contacts made by another client of the book would.
        for (const auto &name : names) {
            const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + name.toLower().toStdString() +
                                     "\r\nFN:" + name.toStdString() + "\r\nIMPP:" + uri(name) + "\r\nEND:VCARD\r\n";
            QCOMPARE(radicale->request("PUT", path(name), BookUser, {"Content-Type: text/vcard"}, card).status, 201);
        }
        const auto inBook = [](const std::string &address) {
            return inSdkThread([address]() {
                auto book = chatpeers::programCore()->getFriendListByName("Work book");
                return book && book->findFriendByAddress(parlovox::Factory::get()->createAddress(address)) != nullptr;
            });
        };
        const auto synchronise = []() {
            inSdkThread([]() {
                chatpeers::programCore()->getFriendListByName("Work book")->synchronizeFriendsFromServer();
                return true;
            });
        };
        // A deletion that did not reach the server is asked again soon.
        inSdkThread([]() {
            SettingsModel::getInstance()->setCardDAVMinCharResearch(3);
            chatpeers::programCore()->getConfig()->setInt("app", "carddav_deletion_retry_ms", 500);
            return true;
        });
        synchronise();
        // Brings the server back to answering and taking changes, and both settings back to what
        // the other slots expect, whichever way the row ends.
        const auto restore = qScopeGuard([]() {
            radicale->setPaused(false);
            radicale->setReadOnly(false);
            inSdkThread([]() {
                SettingsModel::getInstance()->setCardDAVMinCharResearch(0);
                chatpeers::programCore()->getConfig()->cleanEntry("app", "carddav_deletion_retry_ms");
                return true;
            });
        });
        // The contacts have to be in the engine's book before the list is searched, otherwise the
        // search would finish without them.
        QVERIFY(waitFor([&]() { return inBook(uri(names[0])) && inBook(uri(names[1])); }));
        // Text for the failure messages: it tells a search that has not finished from one that
        // finished without the expected names.
        const auto listState = []() {
            auto list = find("contactList");
            return rowNames("contactsList").join(',') + QStringLiteral(" searched: ") +
                   (list ? list->property("searchText").toString() + QStringLiteral(" loading: ") +
                               list->property("loading").toString()
                         : QStringLiteral("no list"));
        };
        // The whole list, searched again: the book's contacts are among the user's own.
        const auto searchedAgain = [&]() {
            QQuickItem *bar = nullptr;
            if (!waitFor([&]() { return (bar = find("contactSearchBar")) != nullptr; }))
                return false;
            auto field = find("searchField", bar);
            const auto searched = [](const QString &text) {
                return waitFor([&]() {
                    auto list = find("contactList");
                    return list && list->property("searchText").toString() == text &&
                           !list->property("loading").toBool();
                });
            };
            // Each step runs only if the one before succeeded. Both names have to be in the list
            // at the end, so this also proves that a waiting deletion has not taken its contact
            // out.
            return typeInto(field, QStringLiteral("x")) && searched(QStringLiteral("x")) &&
                   typeInto(field, QString()) && searched(QStringLiteral("*")) &&
                   waitFor([&]() { return rowNamed("contactsList", names[0]) && rowNamed("contactsList", names[1]); });
        };
        QVERIFY2(searchedAgain(), qPrintable(listState()));
        const auto cards = radicale->cardFiles(BookUser, BookName);
        // The engine keeps the book's address with the port in it, so the server started later has
        // to listen on the same one.
        const auto port = radicale->port();
        // Set before the pause, so that the refusal is already in place when the server goes on
        // and answers the waiting requests.
        radicale->setReadOnly(refuses);
        if (away)
            radicale->stop();
        else
            radicale->setPaused(true);
        for (const auto &name : names) {
            // The second deletion is asked for while the first is still open, which is what checks
            // that the two are kept apart.
            QVERIFY(click(rowNamed("contactsList", name)));
            QVERIFY(waitFor([&]() {
                return selectedCore() && selectedCore()->getFullName() == name &&
                       find("deleteAction", find("contactDetail")) && !stackBusy();
            }));
            QVERIFY(clickShown(find("deleteAction", find("contactDetail"))));
            QQuickItem *confirm = nullptr;
            QVERIFY(waitFor([&]() { return (confirm = dialogButton(QStringLiteral("Confirm"))) != nullptr; }));
            QVERIFY(click(confirm));
            // The dialog has to be gone before the next round, or its wait would find this
            // dialog's button again.
            QVERIFY(waitFor([]() { return !dialogButton(QStringLiteral("Confirm")); }));
            // A paused server has not answered yet, so there is nothing to report in the other two
            // rows. A stopped one makes the request fail, and the page announces a later deletion.
            if (away) {
                const QString waiting =
                    QStringLiteral("%1 will be deleted once the address book server takes it: The address book server "
                                   "cannot be reached")
                        .arg(name);
                QVERIFY2(waitFor([&]() { return toastStartingWith(waiting); }), qPrintable(waiting));
            }
        }
        QVERIFY2(searchedAgain(), qPrintable(listState()));
        // The engine's book is asked as well: neither the rows nor the stored contacts may go
        // before the server has answered.
        QVERIFY(inBook(uri(names[0])) && inBook(uri(names[1])));
        screenshot(QStringLiteral("25c-deletions-waiting-") + server);

        if (away) {
            // Nothing else asks the book again: the deletions' own retries find the server back.
            radicale = std::make_unique<testpeers::Radicale>(
                testpeers::Radicale::Options{.users = {{BookUser, BookPassword, {BookName}}},
                                             .runDirectory = BookFolder.toStdString(),
                                             .port = port});
        } else {
            radicale->setPaused(false);
        }
        // Both reports are asked for by name, so one message standing for both deletions would
        // fail.
        for (const auto &name : names) {
            const QString report =
                refuses ? QStringLiteral("%1 could not be deleted: The address book server answered DELETE with HTTP "
                                         "403.")
                              .arg(name)
                        : QStringLiteral("%1 has been deleted").arg(name);
            QVERIFY2(waitFor([&]() { return toastShown(report); }), qPrintable(report));
        }
        screenshot(QStringLiteral("25d-deletions-") + server);
        if (refuses) {
            QCOMPARE(radicale->cardFiles(BookUser, BookName), cards);
            QVERIFY2(searchedAgain(), qPrintable(listState()));
            QVERIFY(inBook(uri(names[0])) && inBook(uri(names[1])));
        } else {
            QVERIFY(
                waitFor([&]() { return !rowNamed("contactsList", names[0]) && !rowNamed("contactsList", names[1]); }));
            // Exactly the two cards of this row are gone. In a full run the "taking" row starts
            // with six, those of Ivy, Carla, Nora, Owen, Pia and Quin, and ends with four.
            QCOMPARE(radicale->cardFiles(BookUser, BookName).size(), cards.size() - 2);
            QVERIFY(!inBook(uri(names[0])) && !inBook(uri(names[1])));
        }
    }

    // The vCard goes to a file of the vcards folder and the success toast names it.
    void theContactIsSharedAsAVCard() {
        searchFor(QStringLiteral("Bobby"));
        QQuickItem *row = nullptr;
        QVERIFY(
            waitFor([&]() { return (row = rowNamed("contactsList", QStringLiteral("Bobby Builder"))) != nullptr; }));
        QVERIFY(click(row));
        QVERIFY(waitFor([]() {
            return selectedCore() && selectedCore()->getFullName() == QStringLiteral("Bobby Builder") && !stackBusy();
        }));
        QVERIFY(clickShown(find("shareAction", find("contactDetail"))));
        // The file is named after the contact without the space: "Bobby Builder" gives
        // BobbyBuilder.vcf.
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                                 .filePath(QStringLiteral("vcards/BobbyBuilder.vcf"));
        QVERIFY(waitFor([&]() { return QFile::exists(path); }));
        // The file can exist before it has been written to the end. The toast reports the finished
        // save, so the content is read only after it.
        QVERIFY(waitFor([&]() {
            return toastShown(QStringLiteral("VCard has been saved in %1").arg(QDir::toNativeSeparators(path)));
        }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray vcard = file.readAll();
        QVERIFY(vcard.startsWith("BEGIN:VCARD"));
        QVERIFY(vcard.contains("Bobby"));
        // Robert's is the second address, so finding it shows that the card carries more than the
        // first one.
        QVERIFY(vcard.contains(QByteArray::fromStdString(robertUri())));
        screenshot(QStringLiteral("26-shared"));
    }

    // Delete asks first; Cancel keeps the contact, Confirm removes it and says so.
    void theContactIsDeletedAfterConfirmation() {
        auto detail = find("contactDetail");
        QVERIFY(clickShown(find("deleteAction", detail)));
        QQuickItem *cancel = nullptr;
        QVERIFY(waitFor([&]() { return (cancel = dialogButton(QStringLiteral("Cancel"))) != nullptr; }));
        QVERIFY(findText(mainScene(), QStringLiteral("Delete Bobby Builder?")));
        screenshot(QStringLiteral("27-delete-question"));
        QVERIFY(click(cancel));
        // The dialog of the first question has to be gone before the second one is asked for, so
        // that its buttons are not taken for the new ones.
        QVERIFY(waitFor([]() { return !dialogButton(QStringLiteral("Cancel")); }));
        QVERIFY(storedWithAddress(bobUri()));

        QVERIFY(clickShown(find("deleteAction", find("contactDetail"))));
        QQuickItem *confirm = nullptr;
        QVERIFY(waitFor([&]() { return (confirm = dialogButton(QStringLiteral("Confirm"))) != nullptr; }));
        QVERIFY(click(confirm));
        QVERIFY(waitFor([]() { return toastShown(QStringLiteral("Bobby Builder has been deleted")); }));
        QVERIFY(waitFor([]() { return !storedWithAddress(bobUri()); }));
        QVERIFY(waitFor([]() { return !find("contactDetail"); }));
        // The list still holds the search for "Bobby" from the slot before, so it becomes empty
        // when he goes, although other contacts remain in the store.
        QVERIFY(waitFor([]() { return rowNames("contactsList").isEmpty(); }));
        screenshot(QStringLiteral("28-deleted"));
    }
};

// The program started again on the first run's profile: the deleted contact stays gone, the other one is back.
class ContactPageRestartTest : public QObject {
    Q_OBJECT

private slots:
    // The first contact opened in a fresh run shows its company and its job each on its own line.
    void theFirstContactOpenedShowsItsCompanyAndJobApart() {
        QVERIFY(waitFor([]() { return mainWindow() && mainWindow()->isExposed() && find("tabbar"); }));
        const std::string eve = chatpeers::uriOf("eve");
        // Eve was saved by the first run, so this also waits until the stored contacts have been
        // loaded.
        QVERIFY(waitFor([&]() { return storedWithAddress(eve); }));
        // Wide letters head their sections too.
        QVERIFY(inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto list = core->getFriendListByName("app_friends");
            if (!list)
                return false;
            // A contact whose address is already in the list is skipped, so a restart run repeated
            // on the same profile does not add it twice.
            for (const auto &[name, address] : {std::pair{"Walter Wells", "sip:walter@quilbex7.test"},
                                                std::pair{"Maud Moss", "sip:maud@quilbex7.test"}}) {
                if (list->findFriendByAddress(parlovox::Factory::get()->createAddress(address)))
                    continue;
                auto contact = core->createFriend();
                contact->createVcard(name);
                contact->setAddress(parlovox::Factory::get()->createAddress(address));
                if (list->addFriend(contact) != parlovox::FriendList::Status::OK)
                    return false;
            }
            return true;
        }));
        // The first run gave Eve no company and no job. Her card is changed between edit and done,
        // which closes the change and puts it in force.
        QVERIFY(inSdkThread([eve]() {
            for (const auto &list : chatpeers::programCore()->getFriendsLists())
                if (auto contact = list->findFriendByAddress(parlovox::Factory::get()->createAddress(eve))) {
                    contact->edit();
                    contact->getVcard()->setOrganization("Acme Research");
                    contact->getVcard()->setJobTitle("Chief Engineer");
                    contact->done();
                    return true;
                }
            return false;
        }));
        openContactsTab();
        QQuickItem *row = nullptr;
        QVERIFY2(waitFor([&]() {
                     // The list's text holds the typed tags in escaped form. rowNamed strips real
                     // bold tags only, so the name has to be given escaped here.
                     return (row = rowNamed("contactsList", QStringLiteral("&lt;b&gt;Eve&lt;/b&gt;"))) != nullptr;
                 }),
                 qPrintable(rowNames("contactsList").join(',')));
        QVERIFY(click(row));
        QQuickItem *company = nullptr;
        QQuickItem *job = nullptr;
        QVERIFY(waitFor([&]() {
            auto detail = find("contactDetail");
            company = detail ? find("companyRow", detail) : nullptr;
            job = detail ? find("jobRow", detail) : nullptr;
            return company && job && company->isVisible() && job->isVisible() && !stackBusy();
        }));
        QVERIFY(scrollTo(job));
        // The areas measured below are final only once the layout has been polished.
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        screenshot(QStringLiteral("29a-company-and-job"));
        const QRectF companyArea = company->mapRectToScene(QRectF(0, 0, company->width(), company->height()));
        const QRectF jobArea = job->mapRectToScene(QRectF(0, 0, job->width(), job->height()));
        // Rows without height would pass the comparison below even when drawn over each other, so
        // their heights are checked first.
        QVERIFY2(companyArea.height() > 0 && jobArea.height() > 0, "rows without height");
        // The job has to begin where the company ends or lower: a company row from y 100 with a
        // height of 20 needs a job row at y 120 or more. The message gives both areas as position
        // and size.
        QVERIFY2(jobArea.top() >= companyArea.bottom(), qPrintable(QStringLiteral("company %1,%2 %3x%4 job %5,%6 %7x%8")
                                                                       .arg(companyArea.x())
                                                                       .arg(companyArea.y())
                                                                       .arg(companyArea.width())
                                                                       .arg(companyArea.height())
                                                                       .arg(jobArea.x())
                                                                       .arg(jobArea.y())
                                                                       .arg(jobArea.width())
                                                                       .arg(jobArea.height())));
        const auto pane = find("companyPane", find("contactDetail"));
        QVERIFY(pane);
        const QRectF paneArea = pane->mapRectToScene(QRectF(0, 0, pane->width(), pane->height()));
        // Rows that stand apart could still run out of the pane around them, hence this last
        // check.
        QVERIFY(paneArea.contains(companyArea) && paneArea.contains(jobArea));
    }

    // At the window's first size and at its minimum, the section letters stand clear of the avatars, and the
    // detail panel keeps the company and the job apart.
    void sectionLettersAndDetailsFitTheWindow_data() {
        QTest::addColumn<bool>("minimum");
        QTest::newRow("first size") << false;
        QTest::newRow("minimum size") << true;
    }
    void sectionLettersAndDetailsFitTheWindow() {
        QFETCH(bool, minimum);
        auto window = mainWindow();
        // The design size first, whatever size the last run left; then the window shrinks to its minimum.
        const QSize size = minimum ? window->minimumSize() : QSize(1512, 982);
        window->resize(size);
        // The window takes its new size when the window system grants it, so nothing is measured
        // before that.
        QVERIFY(waitFor([&]() { return window->size() == size; }));
        QVERIFY(QQuickTest::qWaitForPolish(window));
        // Walter and Maud were added by the slot before, which also opened the detail panel used
        // further down. This slot cannot run without it.
        QVERIFY2(waitFor([]() {
                     return rowNamed("contactsList", QStringLiteral("Walter Wells")) &&
                            rowNamed("contactsList", QStringLiteral("Maud Moss"));
                 }),
                 qPrintable(rowNames("contactsList").join(',')));
        screenshot(minimum ? QStringLiteral("29b-letters-minimum") : QStringLiteral("29b-letters-first-size"));
        const QStringList clipped = lettersUnderAvatars();
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
        auto detail = find("contactDetail");
        auto company = detail ? find("companyRow", detail) : nullptr;
        auto job = detail ? find("jobRow", detail) : nullptr;
        QVERIFY(company && job);
        QVERIFY(company->mapToScene(QPointF(0, company->height())).y() <= job->mapToScene(QPointF(0, 0)).y());
        // The detail panel follows the window: nothing of it runs past the right panel's edge.
        auto panel = find("rightPanel");
        QVERIFY(panel);
        QString overflow;
        // The panel follows the resize in its own time, so the check is repeated until everything
        // fits. The text is emptied at each try and describes the last one when the wait fails.
        // With the edge at 1000, an item may end at 1000.5, which leaves room for rounding.
        const bool fits = waitFor([&]() {
            overflow.clear();
            const qreal edge = panel->mapToScene(QPointF(panel->width(), 0)).x();
            for (const char *name : {"topGrid", "companyPane", "bannerActions", "editContactButton"})
                if (auto item = find(name, detail);
                    item && item->mapToScene(QPointF(item->width(), 0)).x() > edge + 0.5)
                    overflow += QStringLiteral("%1 ends at %2, the panel at %3; ")
                                    .arg(QLatin1String(name))
                                    .arg(item->mapToScene(QPointF(item->width(), 0)).x())
                                    .arg(edge);
            return overflow.isEmpty();
        });
        QVERIFY2(fits, qPrintable(overflow));
        screenshot(minimum ? QStringLiteral("29c-detail-minimum") : QStringLiteral("29c-detail-design-size"));
    }

    void theDeletedContactIsGoneAfterARestart() {
        QVERIFY(waitFor([]() { return mainWindow() && mainWindow()->isExposed() && find("tabbar"); }));
        if (!find("contactLeftPanel"))
            openContactsTab();
        // Eve being there proves that the profile's contacts have been read. Without that, the
        // missing Bobby Builder below could simply mean that nothing was loaded yet.
        QVERIFY2(
            waitFor([]() { return storedWithAddress(chatpeers::uriOf("eve")) && !rowNames("contactsList").isEmpty(); }),
            qPrintable(rowNames("contactsList").join(',')));
        screenshot(QStringLiteral("29-after-restart"));
        QVERIFY(!rowNames("contactsList").contains(QStringLiteral("Bobby Builder")));
        QVERIFY(!rowNames("favoritesList").contains(QStringLiteral("Bobby Builder")));
        QVERIFY(!storedWithAddress(chatpeers::uriOf("bob")));
    }
};

int main(int argc, char *argv[]) {
    // Set before the program starts, because the tests compare with the English texts of the
    // interface.
    qputenv("LANGUAGE", "en");
    // The word counts only as the last argument. It is dropped from argc afterwards, or Qt Test
    // would take it for the name of a test function.
    const bool restart = argc > 1 && QByteArray(argv[argc - 1]) == "restart";
    if (restart)
        --argc;
    auto &env = chatpeers::environment();
    env.options.display = true;
    env.options.users = {"bob", "eve"};
    try {
        env.display = std::make_unique<testpeers::Xvfb>(windowsuite::displayOptions());
        testpeers::Kamailio::Options registrar;
        // The registrar needs an account for the program itself besides those of the peers listed
        // in env.options.users.
        registrar.users = {{chatpeers::ProgramUser, chatpeers::passwordOf(chatpeers::ProgramUser)}};
        for (const auto &user : env.options.users)
            registrar.users.push_back({user, chatpeers::passwordOf(user)});
        registrar.transports = {testpeers::Transport::Udp};
        // Lets the registrar handle presence too; thePeersPresenceIsShown depends on it.
        registrar.presence = true;
        env.kamailio = std::make_unique<testpeers::Kamailio>(registrar);
        // Chosen here and written into the engine's settings by beforeCore below.
        env.programPort = testpeers::freePort();
        // A restart checks only what the profile holds, so the directory and the book's server are
        // not started for it.
        if (!restart) {
            slapd = std::make_unique<testpeers::Slapd>(
                testpeers::Slapd::Options{.people = {{"Lars Ldap", "Ldap", {"sip:lars@quilbex7.test"}}}});
            // Emptied before the server starts on it, so that the card counts and the 201 answers
            // do not depend on an earlier run.
            QDir(BookFolder).removeRecursively();
            radicale = std::make_unique<testpeers::Radicale>(testpeers::Radicale::Options{
                .users = {{BookUser, BookPassword, {BookName}}}, .runDirectory = BookFolder.toStdString()});
        }
    } catch (const std::exception &error) {
        // A peer that cannot be started ends the run with 1 before the program or a test has
        // begun.
        std::fprintf(stderr, "No peers: %s\n", error.what());
        return 1;
    }
    if (!restart)
        QDir(Profile).removeRecursively();
    // Has to come before the application is created, since the xcb platform plugin looks up its
    // display in the environment at that point.
    env.display->exportEnvironment();
    inprocess::Options app;
    app.platform = "xcb";
    app.profile = Profile;
    // Writes the engine's settings with this run's port and proxy address. It is set for a restart
    // as well, because the ports can differ from those of the first run.
    app.beforeCore = [](const QTemporaryDir &) {
        const auto &env = chatpeers::environment();
        // Presence requests to the served domain, which has no DNS entry, go through kamailio.
        std::string account = env.accountSections(chatpeers::ProgramUser, false);
        // The account text has to begin with its section header: the route goes in right after the
        // first line break and so becomes the first entry of that section.
        account.insert(account.find('\n') + 1, "reg_route=" + env.kamailio->proxyUri(testpeers::Transport::Udp) + "\n");
        return writeProfile(engineSections(env.programPort) + QString::fromStdString(account));
    };
    const int result = restart ? inprocess::run<ContactPageRestartTest>(argc, argv, app)
                               : inprocess::run<ContactPageTest>(argc, argv, app);
    // The peers are stopped here, with the display last, instead of being left to the destruction
    // of globals, whose order across source files is not fixed. Resetting a pointer that is null,
    // as after a restart run, does nothing.
    radicale.reset();
    slapd.reset();
    env.kamailio.reset();
    env.display.reset();
    return result;
}

#include "tst_contactpage.moc"
