#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"

#include <testpeers/slapd.hh>
#include <testpeers/xvfb.hh>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <memory>
#include <utility>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>

// The contact rows, their sections and the all-contacts list on a virtual display, over contacts stored in the
// real engine and an LDAP directory served by slapd.
namespace {
constexpr int TimeoutMs = 15000;
// Enough stored contacts for the contacts section to page.
constexpr int PagedContacts = 24;

// SDK thread.
void storeFriend(const std::string &name, const std::string &address, bool starred) {
    auto contact = CoreModel::getInstance()->getCore()->createFriend();
    contact->setName(name);
    contact->setAddress(parlovox::Factory::get()->createAddress(address));
    contact->setStarred(starred);
    FriendLists::appList()->addFriend(contact);
}

bool engineStarred(const std::string &name) {
    return inSdkThread([name]() {
        for (const auto &contact : FriendLists::appList()->getFriends())
            if (contact->getName() == name)
                return contact->getStarred();
        return false;
    });
}

// A web server on 127.0.0.1 that answers every request with a picture and counts the requests.
class PictureServer : public QObject {
public:
    PictureServer() {
        connect(&mServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = mServer.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    QImage picture(8, 8, QImage::Format_RGB32);
                    picture.fill(Qt::blue);
                    QByteArray body;
                    QBuffer buffer(&body);
                    picture.save(&buffer, "PNG");
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
        mServer.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(mServer.serverPort()).arg(path);
    }

    int requests = 0;

private:
    QTcpServer mServer;
};

// The list in a window of the application's own kind, so that the rows reach it as their `mainWindow`.
constexpr auto WindowQml = R"(
import QtQuick
import Parlovox

AbstractWindow {
    id: mainWindow

    property alias list: list

    width: 520
    height: 640
    visible: true

    AllContactListView {
        id: list

        objectName: "list"
        width: 480
        height: 600
    }
}
)";

// The frame of the new-call and new-conversation forms, with a dial pad of its page.
constexpr auto FormQml = R"(
import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

AbstractWindow {
    id: mainWindow

    property alias form: form
    property alias pad: pad

    width: 520
    height: 700
    visible: true

    Control.Popup {
        id: pad

        width: 100
        height: 100
    }

    CreationFormLayout {
        id: form

        objectName: "form"
        width: 500
        height: 650
        startGroupButtonText: "Group call"
        numPadPopup: pad
    }
}
)";
} // namespace

class ContactListViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Slapd> mSlapd;
    std::unique_ptr<QQuickWindow> mWindow;

    QObject *list() { return mWindow->property("list").value<QObject *>(); }
    QQuickItem *section(const char *name) { return list()->findChild<QQuickItem *>(QString::fromLatin1(name)); }
    int rows(const char *name) { return section(name)->property("count").toInt(); }

    QQuickItem *row(const char *sectionName, int index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(section(sectionName), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(int, index));
        return item;
    }

    QStringList names(const char *sectionName) {
        QStringList texts;
        for (int index = 0; index < rows(sectionName); ++index) {
            auto item = row(sectionName, index);
            texts.append(item ? item->property("displayName").toString() : QStringLiteral("?"));
        }
        return texts;
    }

    QQuickItem *child(QQuickItem *item, const char *name) { return item->findChild<QQuickItem *>(name); }

    // Moves onto the item first, as a hand on the mouse does, so that hover follows.
    // Sections above a row grow as results arrive: aim only once the window has laid them out.
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(item);
        QVERIFY(QQuickTest::qWaitForPolish(item->window()));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseMove(item->window(), centre.toPoint());
        QTest::mouseClick(item->window(), button, Qt::NoModifier, centre.toPoint());
    }

    static std::unique_ptr<QQuickWindow> makeWindow(const char *qml) {
        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()));
        component.setData(qml, QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning() << component.errorString();
        return window;
    }

    static bool activate(QQuickWindow *window) {
        if (!window || !QTest::qWaitForWindowExposed(window, TimeoutMs))
            return false;
        window->requestActivate();
        return QTest::qWaitForWindowActive(window, TimeoutMs);
    }

    // Whether the named item, or one inside it, has the active focus.
    static bool holdsFocus(QQuickWindow *window, const QString &name) {
        for (auto item = window->activeFocusItem(); item; item = item->parentItem())
            if (item->objectName() == name)
                return true;
        return false;
    }

    // Sets the owner's search text and waits for the search it starts to be answered.
    bool search(const QString &text) {
        list()->setProperty("searchBarText", text);
        return QTest::qWaitFor([this]() { return !list()->property("loading").toBool(); }, TimeoutMs);
    }

private slots:
    void initTestCase() {
        try {
            mSlapd = std::make_unique<testpeers::Slapd>(
                testpeers::Slapd::Options{.people = {{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}}}});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const auto url = mSlapd->url();
        const auto password = mSlapd->adminPassword();
        inSdkThread([url, password]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createLdapParams();
            params->setBaseObject(testpeers::Slapd::Base);
            params->setFilter("(|(cn=*)(mail=*))");
            params->setNameAttribute("cn");
            params->setSipAttribute("mail");
            params->enableTls(false);
            params->setBindDn(testpeers::Slapd::AdminDn);
            params->setPassword(password);
            auto directory = engine->createLdapRemoteContactDirectory(params);
            directory->setServerUrl(url);
            engine->addRemoteContactDirectory(directory);

            storeFriend("alice Local", "sip:alice@quilbex7.test", false);
            storeFriend("Aaron Ames", "sip:aaron@quilbex7.test", false);
            storeFriend("Fiona Star", "sip:fiona@quilbex7.test", true);
            for (int index = 0; index < PagedContacts; ++index)
                storeFriend("Zed " + std::to_string(10 + index),
                            "sip:zed" + std::to_string(10 + index) + "@quilbex7.test", false);
        });

        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), TimeoutMs);
        mWindow = makeWindow(WindowQml);
        QVERIFY(activate(mWindow.get()));
        // The first search runs once the root search is ready, and lists every contact.
        QTRY_VERIFY_WITH_TIMEOUT(rows("contactsList") > 0 && !list()->property("loading").toBool(), TimeoutMs);
    }

    // Every contact on an empty field, the favourites first; the directory only once something is typed.
    void sectionsFollowTheSearchText() {
        // The search forced once the root search is ready runs with the empty text, which lists every contact.
        QCOMPARE(list()->property("searchText").toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(names("favoritesList"), QStringList({"Fiona Star"}), TimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(names("contactsList").mid(0, 3),
                                  QStringList({"Aaron Ames", "alice Local", "Fiona Star"}), TimeoutMs);
        QVERIFY(!names("contactsList").contains(QStringLiteral("Bob Builder")));
        QCOMPARE(rows("suggestionsList"), 0);
        QVERIFY(section("favoritesList")->isVisible());
        QVERIFY(mWindow->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/all-contacts.png")));

        QVERIFY(search(QStringLiteral("bob")));
        QCOMPARE(list()->property("searchText").toString(), QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(names("contactsList"), QStringList({"Bob Builder"}), TimeoutMs);
        QCOMPARE(rows("favoritesList"), 0);
        QVERIFY(!child(section("favoritesList"), "sectionTitle")->isVisible());
        // A directory contact has its initial; it cannot be starred or deleted from here.
        QCOMPARE(row("contactsList", 0)->property("showInitials").toBool(), true);
        QCOMPARE(row("contactsList", 0)->property("_editable").toBool(), false);

        QVERIFY(search(QString()));
        QCOMPARE(list()->property("searchText").toString(), QStringLiteral("*"));
        QTRY_COMPARE_WITH_TIMEOUT(names("favoritesList"), QStringList({"Fiona Star"}), TimeoutMs);
    }

    // The contacts section shows a first page and grows by a step each time the view reaches its end.
    void contactsPageInAtTheEnd() {
        QVERIFY(search(QStringLiteral("zed")));
        QVERIFY(search(QString()));
        auto proxy = section("contactsList")->property("model").value<QObject *>();
        const int page = proxy->property("initialDisplayItems").toInt();
        // 600 high at a ratio of 1: twice the height in rows of 63 is 19, so the least page of 20.
        QCOMPARE(page, 20);
        QCOMPARE(proxy->property("displayItemsStep").toInt(), 30);
        const int all = 3 + PagedContacts;
        QCOMPARE(rows("contactsList"), page);
        QVERIFY(proxy->property("haveMore").toBool());
        // No suggestion while contacts are left to page in.
        QCOMPARE(rows("suggestionsList"), 0);
        // Reaching the end pages the rest in, which moves the end away again.
        // Scrolled to the end again while rows come in: the end moves as the list lays them out.
        auto flickable = qobject_cast<QQuickItem *>(list());
        QVERIFY(QTest::qWaitFor(
            [&]() {
                flickable->setProperty("contentY", flickable->property("contentHeight").toReal() - flickable->height());
                return rows("contactsList") == all;
            },
            TimeoutMs));
        QVERIFY(!proxy->property("haveMore").toBool());
    }

    // What an emptied field or a paused search does to the current search.
    void searchSwitches_data() {
        QTest::addColumn<bool>("searchOnEmpty");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterResume");
        QTest::newRow("no search on an empty text: the last one stays") << false << false << ""
                                                                        << "b";
        QTest::newRow("paused: typing waits for the resume") << true << true << "a"
                                                             << "a";
        QTest::newRow("paused, then an empty field asks for every contact") << true << true << ""
                                                                            << "*";
    }
    void searchSwitches() {
        QFETCH(bool, searchOnEmpty);
        QFETCH(bool, pause);
        QFETCH(QString, typed);
        QFETCH(QString, afterResume);
        QVERIFY(search(QStringLiteral("b")));
        list()->setProperty("searchOnEmpty", searchOnEmpty);
        list()->setProperty("pauseSearch", pause);
        list()->setProperty("searchBarText", typed);
        QCOMPARE(list()->property("searchText").toString(), QStringLiteral("b"));
        list()->setProperty("pauseSearch", false);
        QCOMPARE(list()->property("searchText").toString(), afterResume);
        QVERIFY(QTest::qWaitFor([this]() { return !list()->property("loading").toBool(); }, TimeoutMs));
        list()->setProperty("searchOnEmpty", true);
        QVERIFY(search(QString()));
    }

    // Rows of one initial show it once; the search text is bold in the name, whatever its case.
    void rowsShowTheirInitialOnceAndTheSearchInBold() {
        QVERIFY(search(QString()));
        // The list makes its rows once it is laid out again.
        QQuickItem *aaron = nullptr;
        QQuickItem *alice = nullptr;
        QVERIFY(QTest::qWaitFor([&]() { return (aaron = row("contactsList", 0)) && (alice = row("contactsList", 1)); },
                                TimeoutMs));
        QCOMPARE(aaron->property("initial").toString(), QStringLiteral("a"));
        QCOMPARE(alice->property("initial").toString(), QStringLiteral("a"));
        QCOMPARE(child(aaron, "initialText")->opacity(), 1.0);
        QCOMPARE(child(alice, "initialText")->opacity(), 0.0);
        QCOMPARE(child(alice, "displayNameText")->mapToScene({}).x(),
                 child(aaron, "displayNameText")->mapToScene({}).x());

        QVERIFY(search(QStringLiteral("AL")));
        QTRY_VERIFY_WITH_TIMEOUT(names("contactsList").contains(QStringLiteral("alice Local")), TimeoutMs);
        alice = row("contactsList", names("contactsList").indexOf(QStringLiteral("alice Local")));
        QCOMPARE(child(alice, "displayNameText")->property("text").toString(),
                 QStringLiteral("<b>AL</b>ice Loc<b>AL</b>"));
        QVERIFY(search(QString()));
    }

    // A chosen row is reported; in multiple selection it toggles its address, with its check mark.
    void choosingRowsSelects() {
        QVERIFY(search(QString()));
        list()->setProperty("multiSelectionEnabled", true);
        QSignalSpy chosen(list(), SIGNAL(contactSelected(FriendGui *)));
        QSignalSpy added(list(), SIGNAL(contactAddedToSelection(QString)));
        QSignalSpy removed(list(), SIGNAL(contactRemovedFromSelection(QString)));
        auto aaron = row("contactsList", 0);
        click(aaron);
        QCOMPARE(chosen.count(), 1);
        auto contact = chosen.takeFirst().at(0).value<FriendGui *>();
        QVERIFY(contact);
        QCOMPARE(contact->getCore()->getFullName(), QStringLiteral("Aaron Ames"));
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("sip:aaron@quilbex7.test"));
        QCOMPARE(list()->property("selectedContacts").toStringList(), QStringList({"sip:aaron@quilbex7.test"}));
        QTRY_VERIFY_WITH_TIMEOUT(child(aaron, "isSelectedCheck")->isVisible(), TimeoutMs);
        QVERIFY(aaron->property("isSelected").toBool());

        QTest::keyClick(mWindow.get(), Qt::Key_Space);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toString(), QStringLiteral("sip:aaron@quilbex7.test"));
        QVERIFY(list()->property("selectedContacts").toStringList().isEmpty());
        QVERIFY(!child(aaron, "isSelectedCheck")->isVisible());
        list()->setProperty("multiSelectionEnabled", false);
        chosen.clear();

        // A right click on a row without a menu selects nothing.
        list()->setProperty("showContactMenu", false);
        click(row("contactsList", 1), Qt::RightButton);
        QCOMPARE(chosen.count(), 0);
        list()->setProperty("showContactMenu", true);

        // Selections by address: a contact beyond the first page is paged in.
        int index = 0;
        QVERIFY(QMetaObject::invokeMethod(list(), "selectContact", Q_RETURN_ARG(int, index),
                                          Q_ARG(QString, QStringLiteral("sip:nobody@quilbex7.test"))));
        QCOMPARE(index, -1);
        QVERIFY(QMetaObject::invokeMethod(list(), "selectContact", Q_RETURN_ARG(int, index),
                                          Q_ARG(QString, QStringLiteral("sip:zed33@quilbex7.test"))));
        QCOMPARE(index, 2 + PagedContacts);
        QTRY_COMPARE_WITH_TIMEOUT(section("contactsList")->property("currentIndex").toInt(), index, TimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            row("contactsList", index) && row("contactsList", index)->property("isSelected").toBool(), TimeoutMs);
    }

    // A row found by its second address stands for that address: the click selects it, the check mark shows it, and a
    // second click takes that same address away.
    void aRowFoundByAnotherAddressSelectsTheAddressItShows() {
        const auto gwen = inSdkThread([]() {
            auto contact = CoreModel::getInstance()->getCore()->createFriend();
            contact->setName("Gwen Two");
            contact->addAddress(parlovox::Factory::get()->createAddress("sip:gwen@quilbex7.test"));
            contact->addAddress(parlovox::Factory::get()->createAddress("sip:gwen.office@work.test"));
            FriendLists::appList()->addFriend(contact);
            return contact;
        });
        const auto cleanUp = qScopeGuard([this, gwen]() {
            list()->setProperty("multiSelectionEnabled", false);
            inSdkThread([gwen]() { FriendLists::appList()->removeFriend(gwen); });
            search(QString());
        });
        list()->setProperty("multiSelectionEnabled", true);
        QVERIFY(search(QStringLiteral("office")));
        QTRY_COMPARE_WITH_TIMEOUT(names("contactsList"), QStringList({"Gwen Two"}), TimeoutMs);
        // The list scrolls back to its top after an answer: aim once it is there.
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("contentY").toReal(), 0.0, TimeoutMs);
        QSignalSpy added(list(), SIGNAL(contactAddedToSelection(QString)));
        QSignalSpy removed(list(), SIGNAL(contactRemovedFromSelection(QString)));
        // A late answer of the search may make the row again under the pointer, and a click on the row it replaced
        // is lost: the row shown is clicked until one click lands, each time once it stood still between two looks.
        QQuickItem *gwenRow = nullptr;
        const auto clickTheShownRow = [&](QSignalSpy &spy) {
            for (int attempt = 0; attempt < 5 && spy.isEmpty(); ++attempt) {
                gwenRow = row("contactsList", 0);
                if (!gwenRow ||
                    gwenRow->property("addressFromFilter").toString() != QStringLiteral("sip:gwen.office@work.test"))
                    return false;
                QPointF last(-1, -1);
                if (!QTest::qWaitFor(
                        [&]() {
                            const QPointF now = gwenRow->mapToScene({});
                            return std::exchange(last, now) == now;
                        },
                        TimeoutMs))
                    return false;
                click(gwenRow);
                spy.wait(3000);
            }
            return spy.count() == 1;
        };
        QVERIFY(clickTheShownRow(added));
        QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("sip:gwen.office@work.test"));
        QCOMPARE(list()->property("selectedContacts").toStringList(), QStringList({"sip:gwen.office@work.test"}));
        QTRY_VERIFY_WITH_TIMEOUT(child(gwenRow, "isSelectedCheck")->isVisible(), TimeoutMs);
        // A second click, not the second half of a double click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QVERIFY(clickTheShownRow(removed));
        QCOMPARE(added.count(), 1);
        QCOMPARE(removed.at(0).at(0).toString(), QStringLiteral("sip:gwen.office@work.test"));
        QVERIFY(list()->property("selectedContacts").toStringList().isEmpty());
        QVERIFY(!child(gwenRow, "isSelectedCheck")->isVisible());
    }

    // A name with markup in it is shown as typed: its row's initial is drawn, the same character as its avatar's.
    void aNameWithMarkupShowsItsInitial() {
        const auto eve = inSdkThread([]() {
            auto contact = CoreModel::getInstance()->getCore()->createFriend();
            contact->setName("<b>Eve</b>");
            contact->setAddress(parlovox::Factory::get()->createAddress("sip:eve@quilbex7.test"));
            FriendLists::appList()->addFriend(contact);
            return contact;
        });
        const auto cleanUp = qScopeGuard([this, eve]() {
            inSdkThread([eve]() { FriendLists::appList()->removeFriend(eve); });
            search(QString());
        });
        QVERIFY(search(QStringLiteral("eve")));
        QTRY_COMPARE_WITH_TIMEOUT(names("contactsList"), QStringList({"<b>Eve</b>"}), TimeoutMs);
        QQuickItem *eveRow = nullptr;
        QVERIFY(QTest::qWaitFor([&]() { return (eveRow = row("contactsList", 0)) != nullptr; }, TimeoutMs));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        const auto initial = child(eveRow, "initialText");
        QCOMPARE(initial->property("text").toString(), QStringLiteral("<"));
        QCOMPARE(initial->opacity(), 1.0);
        QVERIFY(mWindow->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/markup-name-initial.png")));
        // Drawn: the initial alone, on nothing, leaves some pixel.
        const auto grab = initial->grabToImage();
        QVERIFY(grab);
        QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
        QVERIFY(QTest::qWaitFor([&ready]() { return ready.count() > 0; }, TimeoutMs));
        const QImage image = grab->image();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(drawn, "the initial is drawn");
    }

    // Down walks from the first section's header through its rows and on to the next section.
    void keysWalkTheSections() {
        QVERIFY(search(QString()));
        list()->setProperty("highlightedContact", QVariant::fromValue<QObject *>(nullptr));
        auto listItem = qobject_cast<QQuickItem *>(list());
        listItem->forceActiveFocus();
        QTest::keyClick(mWindow.get(), Qt::Key_Down);
        QVERIFY(section("favoritesList")->hasActiveFocus());
        QCOMPARE(section("favoritesList")->property("currentIndex").toInt(), -1);
        QTest::keyClick(mWindow.get(), Qt::Key_Down);
        QCOMPARE(section("favoritesList")->property("currentIndex").toInt(), 0);
        // The last favourite: on to the contacts section's header, then its first row.
        QTest::keyClick(mWindow.get(), Qt::Key_Down);
        QVERIFY(section("contactsList")->hasActiveFocus());
        QCOMPARE(section("contactsList")->property("currentIndex").toInt(), -1);
        QTest::keyClick(mWindow.get(), Qt::Key_Down);
        QCOMPARE(section("contactsList")->property("currentIndex").toInt(), 0);
        auto highlighted = list()->property("highlightedContact").value<FriendGui *>();
        QVERIFY(highlighted);
        QCOMPARE(highlighted->getCore()->getFullName(), QStringLiteral("Aaron Ames"));
        // Up from the first row clears the selection and comes back to the header.
        QTest::keyClick(mWindow.get(), Qt::Key_Up);
        QCOMPARE(section("contactsList")->property("currentIndex").toInt(), -1);
        QVERIFY(!list()->property("highlightedContact").value<QObject *>());
    }

    // The menu of a stored contact: starring reaches the engine, sharing writes the vCard, deleting is asked.
    void contactMenuActs() {
        QVERIFY(search(QString()));
        // Back to the top, where the earlier selections scrolled away from.
        list()->setProperty("contentY", 0);
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("contentY").toReal(), 0.0, TimeoutMs);
        auto alice = row("contactsList", 1);
        QCOMPARE(alice->property("displayName").toString(), QStringLiteral("alice Local"));
        auto menu = child(alice, "friendPopup");
        click(alice, Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("popup").value<QObject *>()->property("opened").toBool(), TimeoutMs);
        auto popupContent = menu->property("popup").value<QObject *>()->property("contentItem").value<QQuickItem *>();
        auto favorite = child(popupContent, "favoriteButton");
        QCOMPARE(favorite->property("text").toString(), QStringLiteral("Add to favorites"));
        click(favorite);
        QTRY_VERIFY_WITH_TIMEOUT(engineStarred("alice Local"), TimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(names("favoritesList").contains(QStringLiteral("alice Local")), TimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("popup").value<QObject *>()->property("visible").toBool(), TimeoutMs);
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), TimeoutMs));

        alice = row("contactsList", 1);
        click(alice, Qt::RightButton);
        menu = child(alice, "friendPopup");
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("popup").value<QObject *>()->property("opened").toBool(), TimeoutMs);
        popupContent = menu->property("popup").value<QObject *>()->property("contentItem").value<QQuickItem *>();
        QCOMPARE(child(popupContent, "favoriteButton")->property("text").toString(),
                 QStringLiteral("Remove from favorites"));
        // The file is named after the given and family names, which a contact stored with a name alone lacks.
        auto core = alice->property("searchResultItem").value<FriendGui *>()->getCore();
        const QString fileName = core->getGivenName() + core->getFamilyName() + QStringLiteral(".vcf");
        click(child(popupContent, "shareButton"));
        const QString vcardPath =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("vcards/" + fileName);
        QFile vcard(vcardPath);
        QTRY_VERIFY_WITH_TIMEOUT(vcard.exists(), TimeoutMs);
        QVERIFY(vcard.open(QIODevice::ReadOnly));
        const QByteArray card = vcard.readAll();
        QVERIFY2(card.contains("FN:alice Local") && card.contains("sip:alice@quilbex7.test"), card.constData());
        QVERIFY(menu->property("popup").value<QObject *>()->property("opened").toBool());

        QSignalSpy deletion(list(), SIGNAL(contactDeletionRequested(FriendGui *)));
        click(child(popupContent, "deleteButton"));
        QCOMPARE(deletion.count(), 1);
        QCOMPARE(deletion.at(0).at(0).value<FriendGui *>()->getCore()->getFullName(), QStringLiteral("alice Local"));
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("popup").value<QObject *>()->property("opened").toBool(), TimeoutMs);
    }

    // The creation form publishes what is typed 300 ms after the last key, as one search of its contact list.
    void formTypingPublishesOneSearchAfterItsDelay() {
        auto window = makeWindow(FormQml);
        QVERIFY(activate(window.get()));
        auto form = window->findChild<QQuickItem *>(QStringLiteral("form"));
        auto contacts = form->findChild<QObject *>(QStringLiteral("contactList"));
        QTRY_VERIFY_WITH_TIMEOUT(!contacts->property("loading").toBool() && contacts->property("count").toInt() > 0,
                                 TimeoutMs);
        QSignalSpy searches(contacts, SIGNAL(searchTextChanged()));
        form->forceActiveFocus();
        QVERIFY(form->findChild<QQuickItem *>(QStringLiteral("searchField"))->hasActiveFocus());
        // Measured rather than assumed: a loaded machine can stall the test longer than the delay itself.
        // The delay can run out while the first key is still being handled, so both keys count.
        QElapsedTimer sinceFirstKey;
        sinceFirstKey.start();
        QTest::keyClick(window.get(), Qt::Key_A);
        QTest::keyClick(window.get(), Qt::Key_L);
        const bool keysWithinDelay = sinceFirstKey.elapsed() < 300;
        // Not published at the key itself. How long after is not measured: the interface's timers run on its
        // animation clock, which a loaded machine moves in uneven steps.
        if (keysWithinDelay)
            QVERIFY(contacts->property("searchBarText").toString() != QStringLiteral("al"));
        QTRY_COMPARE_WITH_TIMEOUT(contacts->property("searchBarText").toString(), QStringLiteral("al"), TimeoutMs);
        if (keysWithinDelay)
            QCOMPARE(searches.count(), 1);
        QCOMPARE(contacts->property("searchText").toString(), QStringLiteral("al"));
        QTRY_VERIFY_WITH_TIMEOUT(!contacts->property("loading").toBool(), TimeoutMs);
    }

    // A click on a row hands its contact to the page, every time.
    void formClickOnARowHandsOverItsContact() {
        auto window = makeWindow(FormQml);
        QVERIFY(activate(window.get()));
        auto form = window->findChild<QQuickItem *>(QStringLiteral("form"));
        // Rows are rebuilt while the search is still loading: click only once the list has settled.
        auto contacts = form->findChild<QObject *>(QStringLiteral("contactList"));
        QTRY_VERIFY_WITH_TIMEOUT(!contacts->property("loading").toBool() && contacts->property("count").toInt() > 0,
                                 TimeoutMs);
        auto contactsSection = form->findChild<QQuickItem *>(QStringLiteral("contactsList"));
        QSignalSpy clicked(form, SIGNAL(contactClicked(QVariant)));
        QString firstName;
        for (int round = 1; round <= 2; ++round) {
            QQuickItem *first = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((QMetaObject::invokeMethod(contactsSection, "itemAtIndex",
                                                                Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0)),
                                      first),
                                     TimeoutMs);
            firstName = first->property("displayName").toString();
            click(first);
            QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), round, TimeoutMs);
        }
        auto contact = clicked.at(0).at(0).value<FriendGui *>();
        QVERIFY(contact);
        QCOMPARE(contact->getCore()->getFullName(), firstName);
    }

    void formDownFromTheSearchBar_data() {
        QTest::addColumn<bool>("groupVisible");
        QTest::addColumn<QString>("expected");
        QTest::newRow("group button shown") << true << "groupCreationButton";
        QTest::newRow("group button hidden: straight to the list") << false << "contactList";
    }
    void formDownFromTheSearchBar() {
        QFETCH(bool, groupVisible);
        QFETCH(QString, expected);
        auto window = makeWindow(FormQml);
        QVERIFY(activate(window.get()));
        auto form = window->findChild<QQuickItem *>(QStringLiteral("form"));
        form->setProperty("startGroupButtonVisible", groupVisible);
        form->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_Down);
        QVERIFY2(holdsFocus(window.get(), expected), qPrintable(window->activeFocusItem()->objectName()));
    }

    // The group button reports its click, and draws its border only for a focus that came by the keyboard.
    void formGroupButtonReportsAndBordersOnlyOnKeyboardFocus() {
        auto window = makeWindow(FormQml);
        QVERIFY(activate(window.get()));
        auto form = window->findChild<QQuickItem *>(QStringLiteral("form"));
        QSignalSpy requested(form, SIGNAL(groupCreationRequested()));
        auto button = form->findChild<QQuickItem *>(QStringLiteral("groupCreationButton"));
        auto background = form->findChild<QObject *>(QStringLiteral("groupButtonBackground"));
        click(button);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(background->property("border").value<QObject *>()->property("width").toReal(), 0.0);
        form->findChild<QQuickItem *>(QStringLiteral("searchBar"))->forceActiveFocus();
        // Past the dial-pad button that the page's pad brings.
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QVERIFY(holdsFocus(window.get(), QStringLiteral("numericPadButton")));
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QVERIFY2(button->hasActiveFocus(), qPrintable(window->activeFocusItem()->objectName()));
        QVERIFY(background->property("border").value<QObject *>()->property("width").toReal() > 0);
    }

    // Hiding the form closes its dial pad, which stays closed when the form shows again; without content the
    // search bar comes first.
    void formHidingClosesTheDialPadAndTopBlockFollowsItsContent() {
        auto window = makeWindow(FormQml);
        QVERIFY(activate(window.get()));
        auto form = window->findChild<QQuickItem *>(QStringLiteral("form"));
        auto pad = window->property("pad").value<QObject *>();
        auto padButton = form->findChild<QQuickItem *>(QStringLiteral("numericPadButton"));
        QVERIFY(padButton->isVisible());
        click(padButton);
        QTRY_VERIFY_WITH_TIMEOUT(pad->property("opened").toBool(), TimeoutMs);
        QVERIFY(padButton->property("checked").toBool());
        form->setVisible(false);
        QTRY_VERIFY_WITH_TIMEOUT(!pad->property("visible").toBool(), TimeoutMs);
        form->setVisible(true);
        QVERIFY(!pad->property("visible").toBool());
        QVERIFY(!form->findChild<QQuickItem *>(QStringLiteral("topLayout"))->isVisible());
    }

    // A contact's picture from elsewhere, as a synced card may give it, is neither fetched nor opened by the list:
    // the row shows the initials. A picture kept in the avatars folder shows.
    void rowsShowOnlyKeptPictures() {
        PictureServer server;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.png"));
        QVERIFY(picture.save(elsewhere));
        QVERIFY(QDir().mkpath(Paths::getAvatarsDirPath()));
        QVERIFY(picture.save(QDir(Paths::getAvatarsDirPath()).filePath(QStringLiteral("kept.png"))));
        const std::vector<std::pair<std::string, QString>> photos = {
            {"Photo Kept", QStringLiteral("image://avatar/kept.png")},
            {"Photo Remote", server.url(QStringLiteral("/photo.png"))},
            {"Photo Secure",
             server.url(QStringLiteral("/photo.png")).replace(QStringLiteral("http:"), QStringLiteral("https:"))},
            {"Photo System", QStringLiteral("file:///etc/passwd")},
            {"Photo Elsewhere", QUrl::fromLocalFile(elsewhere).toString()},
        };
        inSdkThread([photos]() {
            for (const auto &[name, photo] : photos) {
                auto contact = CoreModel::getInstance()->getCore()->createFriend();
                contact->setName(name);
                contact->setAddress(parlovox::Factory::get()->createAddress(
                    "sip:" + QString::fromStdString(name).toLower().remove(QLatin1Char(' ')).toStdString() +
                    "@quilbex7.test"));
                contact->setPhoto(photo.toStdString());
                FriendLists::appList()->addFriend(contact);
            }
        });
        QVERIFY(search(QStringLiteral("photo")));
        QTRY_COMPARE_WITH_TIMEOUT(rows("contactsList"), int(photos.size()), TimeoutMs);
        const auto avatarOf = [this](const QString &name) -> QQuickItem * {
            const int index = names("contactsList").indexOf(name);
            auto item = index < 0 ? nullptr : row("contactsList", index);
            auto avatar = item ? child(item, "avatar") : nullptr;
            return avatar ? avatar->property("item").value<QQuickItem *>() : nullptr;
        };
        // The kept picture is drawn: by then a fetch of the others would have started too.
        QQuickItem *kept = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((kept = avatarOf(QStringLiteral("Photo Kept"))) && child(kept, "picture") &&
                                     child(kept, "picture")->property("status").toInt() == 1 /* Image.Ready */,
                                 TimeoutMs);
        for (const auto &[name, photo] : photos) {
            if (name == "Photo Kept")
                continue;
            QQuickItem *avatar = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((avatar = avatarOf(QString::fromStdString(name))), TimeoutMs);
            QVERIFY2(child(avatar, "initialsView") && !child(avatar, "picture"), name.c_str());
        }
        QVERIFY(mWindow->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/contacts-pictures.png")));
        QCOMPARE(server.requests, 0);

        inSdkThread([]() {
            for (const auto &contact : FriendLists::appList()->getFriends())
                if (contact->getName().rfind("Photo ", 0) == 0)
                    FriendLists::appList()->removeFriend(contact);
        });
        QVERIFY(search(QString()));
    }

    void cleanupTestCase() {
        mWindow.reset();
        mSlapd.reset();
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<ContactListViewsTest>(argc, argv, options);
}

#include "tst_contactlistviews.moc"
