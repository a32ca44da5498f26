/*
 * Searches local friends, an LDAP directory and a CardDAV book through MagicSearchProxy and checks
 * which rows come out, in which order, and how they follow later changes. A root proxy gets its
 * sources and a text, the engine answers, and resultsProcessed tells that the list is filled;
 * child proxies put their own filter on the root's list. Proxies are used in the test thread, the
 * engine through inSdkThread(). The servers, the book and the friends Alice, Fiona and Star are
 * set up once and shared, so a test that changes them has to put them back for those after it.
 */
#include "EngineCalls.hpp"
#include "HugeCards.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "cores/friend/MagicSearchList.hpp"
#include "cores/friend/MagicSearchProxy.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>

#include <testpeers/radicale.hh>
#include <testpeers/sipp.hh>
#include <testpeers/slapd.hh>

// The contact lists of the interface over the engine's search: local friends, an LDAP directory on slapd and an
// address book synchronised from radicale.
namespace {
// The longest a wait may take; a wait ends as soon as its condition holds.
constexpr int TimeoutMs = 15000;

// The suite's program has no main window, so its event loop is quitting: waits run the events themselves.
bool waitForMore(QSignalSpy &spy) {
    // Counted on entry, so only a signal that arrives during the wait ends it: with 2 recorded
    // already, it waits for the third. The spy must therefore exist before the action, and the
    // signal must come through the event loop; one emitted before this call is not counted and the
    // wait would run to its timeout.
    const auto before = spy.count();
    return QTest::qWaitFor([&spy, before]() { return spy.count() > before; }, TimeoutMs);
}
constexpr auto BookUser = "ann";
constexpr auto BookPassword = "ann-Books-7x3";
constexpr auto BookName = "contacts";
// These flags choose where the engine looks. The Type flags further down choose which of the
// results a proxy shows, so a contact appears only if both let it through.
constexpr int Friends = parlovox::MagicSearch::Friends;
constexpr int Ldap = parlovox::MagicSearch::LdapServers;
constexpr int CardDav = parlovox::MagicSearch::RemoteCardDAV;
using Type = MagicSearchProxy::FilteringTypes;

// What changes a contact while no list holds its row.
enum class Change { Saved, MovedToAnotherList, NewPresence };

// Joins the flags into the single int that setFilterType() takes; an empty list gives 0.
int types(std::initializer_list<Type> list) {
    int value = 0;
    for (const auto type : list)
        value |= static_cast<int>(type);
    return value;
}

// SDK thread.
std::shared_ptr<parlovox::Friend> storeFriend(const std::string &name, const std::string &address, bool starred) {
    // Name, address and star are set before the friend joins the list, so whatever its arrival
    // sets off finds it complete. The caller gets the pointer and has to remove the friend again
    // if later tests must not see it.
    auto contact = CoreModel::getInstance()->getCore()->createFriend();
    contact->setName(name);
    contact->setAddress(parlovox::Factory::get()->createAddress(address));
    contact->setStarred(starred);
    FriendLists::appList()->addFriend(contact);
    return contact;
}

// Reads the rows as a view would, through a handle for each row, which the caller owns and
// deletes. A row without a handle gives "?", so a comparison fails with its position visible.
// Asking for a handle also wires the row to its contact, so a test about rows that were never
// shown must not call this.
QStringList names(MagicSearchProxy &proxy) {
    QStringList texts;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        auto handle = proxy.getAt(row).value<FriendGui *>();
        texts.append(handle ? handle->getCore()->getFullName() : QStringLiteral("?"));
        delete handle;
    }
    return texts;
}
} // namespace

class ContactsListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Slapd> mSlapd;
    // Both servers outlive cleanupTestCase(): they are released with the test object, after the
    // application has been taken down, so the engine does not lose them while it still runs.
    std::unique_ptr<testpeers::Radicale> mRadicale;

    // A root proxy showing every category, searched once it is ready.
    static bool searchAll(MagicSearchProxy &root, const QString &text, int sources) {
        // The proxy reports that it is ready through the event loop. Call this before any events
        // have run since the proxy was made, or `initialized` has already passed and the wait ends
        // in a timeout.
        QSignalSpy ready(&root, &MagicSearchProxy::initialized);
        if (!waitForMore(ready))
            return false;
        // The sources come before the text because setting the text starts the search. The spy on
        // the answer is made in between, so it cannot miss it. A timeout in either wait gives
        // false.
        root.setSourceFlags(sources);
        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        root.setSearchText(text);
        return waitForMore(answered);
    }

private slots:
    void initTestCase() {
        try {
            mSlapd = std::make_unique<testpeers::Slapd>(
                testpeers::Slapd::Options{.people = {{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}}}});
            mRadicale = std::make_unique<testpeers::Radicale>(
                testpeers::Radicale::Options{.users = {{BookUser, BookPassword, {BookName}}}});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // The lines of a vCard end in CR LF, hence the explicit \r\n.
        const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ivy-1\r\nFN:Ivy Green\r\n"
                                 "IMPP:sip:ivy@quilbex7.test\r\nEND:VCARD\r\n";
        // The card is on the server before the engine synchronises, so the first synchronisation
        // already brings Ivy. A new resource answers 201.
        QCOMPARE(mRadicale
                     ->request("PUT", "/" + std::string(BookUser) + "/" + BookName + "/ivy.vcf", BookUser,
                               {"Content-Type: text/vcard"}, card)
                     .status,
                 201);
        const auto url = mSlapd->url();
        const auto password = mSlapd->adminPassword();
        const auto bookUrl = mRadicale->addressBookUrl(BookUser, BookName);
        inSdkThread([url, password, bookUrl]() {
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

            // The account for the realm is known to the core before the book is fetched, so the
            // server's request for a login can be answered.
            engine->addAuthInfo(parlovox::Factory::get()->createAuthInfo(BookUser, "", BookPassword, "",
                                                                         testpeers::Radicale::Realm, ""));
            auto book = engine->createFriendList();
            book->setType(parlovox::FriendList::Type::CardDAV);
            book->setDisplayName("Work book");
            engine->addFriendList(book);
            book->setUri(bookUrl);
            book->synchronizeFriendsFromServer();

            // Each friend has a part to play later: Alice shares her address with the user's own
            // account, Fiona is the only favourite, and Star's whole name is also a search text
            // that matches part of Fiona's.
            storeFriend("Alice Local", "sip:alice@quilbex7.test", false);
            storeFriend("Fiona Star", "sip:fiona@quilbex7.test", true);
            storeFriend("Star", "sip:star@quilbex7.test", false);
        });
        // The synchronisation ends some time after the call that starts it. Waiting for the book
        // to fill lets the tests count on Ivy, who is listed even when only the engine's friends
        // are searched.
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([]() {
                                     auto book = CoreModel::getInstance()->getCore()->getFriendListByName("Work book");
                                     return book && !book->getFriends().empty();
                                 }),
                                 TimeoutMs);
    }

    // One search over the three sources feeds several lists; each shows its own category of it.
    void childrenShareTheSearchAndFilterByCategory() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::App, Type::Ldap, Type::CardDAV, Type::Other}));
        // These three are never given a text or sources: whatever they show comes from the root's
        // list.
        MagicSearchProxy favourites, directory, book;
        favourites.setFilterType(types({Type::Favorites}));
        directory.setFilterType(types({Type::Ldap}));
        book.setFilterType(types({Type::CardDAV}));
        for (auto *child : {&favourites, &directory, &book}) {
            // A new spy for each child. The count is compared with no wait in between, so
            // setParentProxy() has to emit before it returns, and the child must use the root's
            // list from that moment.
            QSignalSpy parentChanged(child, &MagicSearchProxy::parentProxyChanged);
            child->setParentProxy(&root);
            QCOMPARE(parentChanged.count(), 1);
            QCOMPARE(child->getList(), root.getList());
        }
        QVERIFY(searchAll(root, QStringLiteral("i"), Friends | Ldap | CardDav));

        // Saved and directory contacts by name, lower-cased; the search also matches addresses.
        QTRY_COMPARE_WITH_TIMEOUT(
            names(root), QStringList({"Alice Local", "Bob Builder", "Fiona Star", "Ivy Green", "Star"}), TimeoutMs);
        QCOMPARE(names(favourites), QStringList({"Fiona Star"}));
        QCOMPARE(names(directory), QStringList({"Bob Builder"}));
        QCOMPARE(names(book), QStringList({"Ivy Green"}));

        // The lookup hands over a new handle, which the caller has to delete; the unique_ptr does
        // so even when a check leaves the test early.
        std::unique_ptr<FriendGui> bob(directory.findFriendByAddress(QStringLiteral("sip:bob@quilbex7.test")));
        QVERIFY(bob);
        QVERIFY(bob->getCore()->getIsLdap() && bob->getCore()->getReadOnly());
        std::unique_ptr<FriendGui> ivy(root.findFriendByAddress(QStringLiteral("sip:ivy@quilbex7.test")));
        QVERIFY(ivy && ivy->getCore()->getIsCardDAV() && ivy->getCore()->getReadOnly());
        // A contact the filter hides has no row here, but is still found.
        QCOMPARE(favourites.findFriendIndexByAddress(QStringLiteral("sip:bob@quilbex7.test")), -1);
        std::unique_ptr<FriendGui> hidden(favourites.findFriendByAddress(QStringLiteral("sip:bob@quilbex7.test")));
        QVERIFY(hidden);
        // The row lookup heeds letter case: Bob's row is in the root, but SIP:BOB does not lead to
        // it.
        QCOMPARE(root.findFriendIndexByAddress(QStringLiteral("SIP:BOB@quilbex7.test")), -1);
    }

    // An exact name comes first among saved contacts; a hide list takes away what it shows.
    void exactNameFirstAndHideList() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        MagicSearchProxy favourites;
        favourites.setFilterType(types({Type::Favorites}));
        favourites.setParentProxy(&root);
        QVERIFY(searchAll(root, QStringLiteral("star"), Friends));
        // By name alone "Fiona Star" would come before "Star", so this order shows that the exact
        // match goes first.
        QTRY_COMPARE_WITH_TIMEOUT(names(root), QStringList({"Star", "Fiona Star"}), TimeoutMs);

        QSignalSpy hideChanged(&root, &MagicSearchProxy::hideListProxyChanged);
        // The favourites show Fiona, so the root loses her row at once, without a new search.
        // Setting the same proxy a second time changes nothing and must not emit.
        root.setHideListProxy(&favourites);
        QCOMPARE(hideChanged.count(), 1);
        QCOMPARE(names(root), QStringList({"Star"}));
        root.setHideListProxy(&favourites);
        QCOMPARE(hideChanged.count(), 1);
    }

    // A chooser leaves out the people it is told are in already, by any of their addresses, in every section.
    void hiddenAddressesAreNotOffered() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        MagicSearchProxy favourites;
        favourites.setFilterType(types({Type::Favorites}));
        QSignalSpy hiddenChanged(&favourites, &MagicSearchProxy::hiddenAddressesChanged);
        favourites.setHiddenAddresses({QStringLiteral("sip:fiona@quilbex7.test")});
        // Set before the section joins its list, as QML may: it holds there too.
        favourites.setParentProxy(&root);
        QVERIFY(searchAll(root, QStringLiteral("*"), Friends));
        // Fiona is still here: addresses hidden in one section do not touch the root or its other
        // sections.
        QTRY_COMPARE_WITH_TIMEOUT(names(root), QStringList({"Alice Local", "Fiona Star", "Ivy Green", "Star"}),
                                  TimeoutMs);
        QCOMPARE(names(favourites), QStringList());
        // The reverse case, set while results are shown: Alice and Star leave without a new
        // search.
        root.setHiddenAddresses({QStringLiteral("sip:alice@quilbex7.test"), QStringLiteral("sip:star@quilbex7.test")});
        QCOMPARE(names(root), QStringList({"Fiona Star", "Ivy Green"}));
        // The first empty list is the second change, after the one made before the search. The
        // repeat equals what is set already, so the count stays at 2.
        favourites.setHiddenAddresses({});
        favourites.setHiddenAddresses({});
        QCOMPARE(hiddenChanged.count(), 2);
        QCOMPARE(names(favourites), QStringList({"Fiona Star"}));
    }

    // Starring a contact from QML reaches the engine and moves the contact into the favourites.
    void starringRefiltersTheFavourites() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        MagicSearchProxy favourites;
        favourites.setFilterType(types({Type::Favorites}));
        favourites.setParentProxy(&root);
        QVERIFY(searchAll(root, QStringLiteral("*"), Friends));
        QTRY_COMPARE_WITH_TIMEOUT(names(favourites), QStringList({"Fiona Star"}), TimeoutMs);

        std::unique_ptr<FriendGui> alice(root.findFriendByAddress(QStringLiteral("sip:alice@quilbex7.test")));
        QVERIFY(alice);
        // Starred first and unstarred last, so Alice ends as she began and Fiona is again the only
        // favourite for the tests that follow.
        for (const bool starred : {true, false}) {
            // Going through the property by name takes the same path as a write from QML;
            // setProperty() gives false if the class declares no such property.
            QVERIFY(alice->getCore()->setProperty("starred", starred));
            QTRY_COMPARE_WITH_TIMEOUT(
                names(favourites), starred ? QStringList({"Alice Local", "Fiona Star"}) : QStringList({"Fiona Star"}),
                TimeoutMs);
            QCOMPARE(alice->getCore()->getStarred(), starred);
            QVERIFY(alice->getCore()->getIsSaved());
            // Reads the star from the engine's own friend, since the value in the interface could
            // be right without ever having reached it.
            QCOMPARE(inSdkThread([]() {
                         return FriendLists::appList()
                             ->findFriendByAddress(parlovox::Factory::get()->createAddress("sip:alice@quilbex7.test"))
                             ->getStarred();
                     }),
                     starred);
        }
    }

    // A contact saved while results are shown joins the lists; deleting it takes its row away.
    void savedContactJoinsAndRemovedContactLeaves() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        QVERIFY(searchAll(root, QStringLiteral("*"), Friends));
        // The address book's copies are friends of the engine too.
        QTRY_COMPARE_WITH_TIMEOUT(names(root), QStringList({"Alice Local", "Fiona Star", "Ivy Green", "Star"}),
                                  TimeoutMs);

        // A handle made without a contact edits a new one, which joins the engine's friends only
        // with save().
        FriendGui handle;
        handle.getCore()->setGivenName(QStringLiteral("Aaron"));
        handle.getCore()->appendAddress(QStringLiteral("sip:aaron@quilbex7.test"));
        // The address does not have to be there when appendAddress() returns. Waiting for it makes
        // sure that the contact is saved with it.
        QTRY_COMPARE_WITH_TIMEOUT(handle.getCore()->getAddresses().size(), 1, TimeoutMs);
        QSignalSpy created(&root, &MagicSearchProxy::localFriendCreated);
        handle.getCore()->save();
        QVERIFY(waitForMore(created));
        // The signal carries the row of the new contact: "Aaron" sorts before "Alice Local", so it
        // is 0 and not the end of the list.
        QCOMPARE(created.last().at(0).toInt(), 0);
        QCOMPARE(names(root), QStringList({"Aaron", "Alice Local", "Fiona Star", "Ivy Green", "Star"}));

        // Deletes through the handle of the listed row and not through the editor that made the
        // contact. This also leaves the shared friends as they were.
        std::unique_ptr<FriendGui> row(root.findFriendByAddress(QStringLiteral("sip:aaron@quilbex7.test")));
        QVERIFY(row);
        row->getCore()->remove();
        QTRY_COMPARE_WITH_TIMEOUT(names(root), QStringList({"Alice Local", "Fiona Star", "Ivy Green", "Star"}),
                                  TimeoutMs);
    }

    // A directory hit is copied into the LDAP list; found there later it is a directory contact, not a stored one.
    void directoryCopyIsNotStored() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::Ldap}));
        // This search asks the directory and thereby leaves Bob's copy in the LDAP list. The next
        // one leaves the directory out, so the hit can only be that copy.
        QVERIFY(searchAll(root, QStringLiteral("bob"), Friends | Ldap));
        QTRY_COMPARE_WITH_TIMEOUT(root.rowCount(), 1, TimeoutMs);
        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        root.setSourceFlags(Friends);
        // The text is the same as before, so the new sources take effect through an explicit
        // request for another search.
        emit root.forceUpdate();
        QVERIFY(waitForMore(answered));
        QCOMPARE(names(root), QStringList({"Bob Builder"}));
        std::unique_ptr<FriendGui> bob(root.getAt(0).value<FriendGui *>());
        // Two different notions of stored: the contact itself says no, because it belongs to the
        // directory, while the list's IsStoredRole says yes for the same row. For an address that
        // was merely typed both say no, as typedAddressBecomesASuggestion() shows.
        QVERIFY(!bob->getCore()->getIsStored());
        QVERIFY(bob->getCore()->getIsLdap() && bob->getCore()->getReadOnly());
        const auto list = root.getList();
        QCOMPARE(list->data(list->index(0, 0), MagicSearchList::IsStoredRole).toBool(), true);
    }

    // A typed address that no contact has becomes a suggestion named after its user part, shown only by Other.
    void typedAddressBecomesASuggestion() {
        MagicSearchProxy suggestions;
        suggestions.setFilterType(types({Type::Other}));
        MagicSearchProxy saved;
        saved.setFilterType(types({Type::App}));
        saved.setParentProxy(&suggestions);
        // The Request source answers with the typed text itself, so the one row has no contact
        // behind it. The App child works on the same list and must leave that row out.
        QVERIFY(searchAll(suggestions, QStringLiteral("sip:nina@quilbex7.test"), parlovox::MagicSearch::Request));
        QTRY_COMPARE_WITH_TIMEOUT(suggestions.rowCount(), 1, TimeoutMs);
        QCOMPARE(saved.rowCount(), 0);
        std::unique_ptr<FriendGui> nina(suggestions.getAt(0).value<FriendGui *>());
        const FriendCore *core = nina->getCore();
        // The user part "nina" becomes the given name and the family name stays empty.
        QCOMPARE(core->getGivenName(), QStringLiteral("nina"));
        QCOMPARE(core->getFamilyName(), QString());
        QCOMPARE(core->getDefaultAddress(), QStringLiteral("sip:nina@quilbex7.test"));
        QVERIFY(!core->getIsStored());
        const auto list = suggestions.getList();
        QCOMPARE(list->data(list->index(0, 0), MagicSearchList::IsStoredRole).toBool(), false);
        // With one row in the list, row 1 is past the end: data() has to answer with an empty
        // QVariant.
        QCOMPARE(list->data(list->index(1, 0), MagicSearchList::ModelDataRole), QVariant());
    }

    // With an address book chosen for new contacts, a new contact goes to it and to the server; deleting it takes it
    // off both.
    void newContactGoesToTheChosenAddressBook() {
        const auto cards = [this]() { return mRadicale->cardFiles(BookUser, BookName).size(); };
        // Counted instead of assumed, so the test does not depend on which cards earlier ones left
        // on the server.
        const std::size_t before = cards();
        // The book is chosen by its display name, and this has to happen before save(), which
        // decides where the contact goes.
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setString(
                "ui", "friend_list_to_store_newly_created_contacts", "Work book");
        });
        FriendGui handle;
        FriendCore *core = handle.getCore();
        core->setGivenName(QStringLiteral("Kim"));
        core->appendAddress(QStringLiteral("sip:kim@quilbex7.test"));
        QTRY_COMPARE_WITH_TIMEOUT(core->getAddresses().size(), 1, TimeoutMs);
        QSignalSpy saved(core, &FriendCore::saved);
        core->save();
        QVERIFY(waitForMore(saved));
        const auto inBook = []() {
            return inSdkThread([]() {
                auto book = CoreModel::getInstance()->getCore()->getFriendListByName("Work book");
                for (const auto &contact : book->getFriends())
                    if (contact->getName() == "Kim")
                        return true;
                return false;
            });
        };
        // The engine's list has the contact as soon as `saved` is told. The upload may take
        // longer, so the number of cards on the server is polled: from `before` to `before` + 1.
        // Deleting goes the same way back.
        QVERIFY(inBook());
        QTRY_COMPARE_WITH_TIMEOUT(cards(), before + 1, TimeoutMs);

        QSignalSpy removed(core, &FriendCore::removed);
        core->remove();
        QVERIFY(waitForMore(removed));
        QVERIFY(!inBook());
        QTRY_COMPARE_WITH_TIMEOUT(cards(), before, TimeoutMs);
        // The core's configuration is shared by the suite, so the choice is taken back before
        // other tests save contacts.
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setString(
                "ui", "friend_list_to_store_newly_created_contacts", "");
        });
    }

    // A search text is a value of the directory's filter, never a part of it: filter syntax typed in finds nothing.
    void filterSyntaxInASearchFindsNothingExtra_data() {
        QTest::addColumn<QString>("text");
        // Put unchanged into a clause such as (cn=TEXT), this would give (cn=*)(uid=*): the first
        // clause closes early and a second one is added, both matching any value.
        QTest::newRow("closing and widening") << QStringLiteral("*)(uid=*");
        // In the same clause this would give (cn=x)(|(cn=*)), where the added part matches each
        // entry that has a name.
        QTest::newRow("alternative") << QStringLiteral("x)(|(cn=*)");
        // The string is the three characters \2a, the way an LDAP filter writes a literal star.
        // Typed into a search they have to stay those three characters.
        QTest::newRow("escaped star") << QStringLiteral("\\2a");
    }
    void filterSyntaxInASearchFindsNothingExtra() {
        QFETCH(QString, text);
        MagicSearchProxy root;
        // The filter lets all these categories through, so whatever the directory returned would
        // show. Request is not among the sources, so the typed text does not appear as a
        // suggestion either.
        root.setFilterType(types({Type::App, Type::Ldap, Type::CardDAV, Type::Other}));
        QVERIFY(searchAll(root, text, Ldap));
        QCOMPARE(names(root), QStringList());
        // The same directory does answer a plain text.
        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        root.setSearchText(QStringLiteral("Builder"));
        QVERIFY(waitForMore(answered));
        QTRY_COMPARE_WITH_TIMEOUT(names(root), QStringList({"Bob Builder"}), TimeoutMs);
    }

    // Cards far beyond an address book's usual ones reach the lists whole: one of as many addresses as a card may
    // nearly hold, one of 5 MB with markup in its name. How long they hold the interface is a figure of
    // quilbex7_hugecards_bench.
    void hugeCardsAreListedWithoutHoldingTheInterface() {
        const std::string wide = hugecards::wideCard();
        const std::string heavy = hugecards::heavyCard();
        // Pointers to the two texts, so that the pairs do not copy the 5 MB card.
        for (const auto &[file, text] : {std::pair{"wide.vcf", &wide}, std::pair{"heavy.vcf", &heavy}}) {
            const auto answer = mRadicale->request("PUT", "/" + std::string(BookUser) + "/" + BookName + "/" + file,
                                                   BookUser, {"Content-Type: text/vcard"}, *text);
            // 201 tells that the card is new, 204 that it replaced one of the same name, for
            // instance one left by a run that stopped early.
            QVERIFY2(answer.status == 201 || answer.status == 204, std::to_string(answer.status).c_str());
        }

        const auto bookHolds = [](std::size_t count) {
            return inSdkThread([count]() {
                auto book = CoreModel::getInstance()->getCore()->getFriendListByName("Work book");
                return book->getFriends().size() >= count;
            });
        };
        // Taken after the uploads but before the synchronisation, so the two new cards are not in
        // it yet. If the book holds only Ivy it is 1, and the wait below is for 3.
        const auto before = inSdkThread([]() {
            return CoreModel::getInstance()->getCore()->getFriendListByName("Work book")->getFriends().size();
        });
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getFriendListByName("Work book")->synchronizeFriendsFromServer();
        });
        QTRY_VERIFY_WITH_TIMEOUT(bookHolds(before + 2), 60000);

        MagicSearchProxy root;
        root.setFilterType(types({Type::App, Type::CardDAV, Type::Other}));
        QVERIFY(searchAll(root, QStringLiteral("card"), Friends));
        // The name arrives with its markup as plain characters, neither removed nor escaped, and
        // "<" sorts before "W".
        QTRY_COMPARE_WITH_TIMEOUT(names(root), QStringList({"<b>Heavy</b> Card", "Wide Card"}), TimeoutMs);
        // The addresses are numbered from 0, so this is the last one on the card: finding it shows
        // that the card was not cut short.
        std::unique_ptr<FriendGui> found(root.findFriendByAddress(
            QStringLiteral("sip:wide%1@quilbex7.test").arg(hugecards::WideAddresses - 1)));
        QVERIFY(found);
        QCOMPARE(found->getCore()->getAddresses().size(), hugecards::WideAddresses);
        QCOMPARE(found->getCore()->getAllAddresses().size(), hugecards::WideAddresses);
        // Taken away, so that the suite's next tests find the book as they left it.
        for (const auto *file : {"wide.vcf", "heavy.vcf"})
            mRadicale->request("DELETE", "/" + std::string(BookUser) + "/" + BookName + "/" + file, BookUser, {}, "");
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getFriendListByName("Work book")->synchronizeFriendsFromServer();
        });
        // Fewer than `before` + 1 means that both cards are gone: with 1 contact before, the wait
        // lasts until the book has fewer than 2.
        QTRY_VERIFY_WITH_TIMEOUT(!bookHolds(before + 1), 60000);
    }

    // The user's own address is left out of the lists unless they ask to show it.
    void ownAddressShowsOnlyWhenAsked() {
        inSdkThread([]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createAccountParams();
            // The same address as Alice's, so her contact counts as the user's own.
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@quilbex7.test"));
            params->setServerAddress(parlovox::Factory::get()->createAddress("sip:127.0.0.1:9"));
            // Without registration the account needs no server to answer at its address; its
            // identity is all this test uses.
            params->enableRegister(false);
            auto account = engine->createAccount(params);
            engine->addAccount(account);
            engine->setDefaultAccount(account);
        });
        // A failing check returns from the slot at once. The guard still removes the account then,
        // as Alice would otherwise be missing from the lists of later tests.
        const auto removeAccount = qScopeGuard([]() {
            inSdkThread([]() {
                auto engine = CoreModel::getInstance()->getCore();
                for (const auto &account : engine->getAccountList())
                    engine->removeAccount(account);
            });
        });
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        QVERIFY(searchAll(root, QStringLiteral("*"), Friends));
        QTRY_COMPARE_WITH_TIMEOUT(names(root), QStringList({"Fiona Star", "Ivy Green", "Star"}), TimeoutMs);

        QSignalSpy showMe(root.getList().get(), &MagicSearchList::showMeChanged);
        // Set twice on purpose: the second call changes nothing, so the list's signal stays at
        // one.
        root.setShowMe(true);
        root.setShowMe(true);
        QCOMPARE(root.getShowMe(), true);
        QCOMPARE(showMe.count(), 1);
        // No new search until asked.
        QCOMPARE(names(root), QStringList({"Fiona Star", "Ivy Green", "Star"}));
        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        emit root.forceUpdate();
        QVERIFY(waitForMore(answered));
        QCOMPARE(names(root), QStringList({"Alice Local", "Fiona Star", "Ivy Green", "Star"}));
    }

    // An empty search text empties the list without searching; loadUntil grows the page to show a contact.
    void emptyTextEmptiesAndLoadUntilGrowsThePage() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        // A page of one row that grows one row at a time, so that each step of loadUntil() can be
        // seen in the numbers.
        root.setMaxDisplayItems(1);
        root.setDisplayItemsStep(1);
        QVERIFY(searchAll(root, QStringLiteral("*"), Friends));
        QTRY_COMPARE_WITH_TIMEOUT(root.rowCount(), 1, TimeoutMs);
        // Alice is row 0 and Fiona row 1. The page holds one row, so it has to grow to 2 before
        // Fiona's row exists here, and her index 1 is returned. An address that no row has gives
        // -1.
        QCOMPARE(root.loadUntil(QStringLiteral("sip:fiona@quilbex7.test")), 1);
        QCOMPARE(root.getMaxDisplayItems(), 2);
        QCOMPARE(root.rowCount(), 2);
        QCOMPARE(root.loadUntil(QStringLiteral("sip:nobody@quilbex7.test")), -1);

        // Compared without a wait: the list has to be empty when the call returns.
        root.setSearchText(QString());
        QCOMPARE(root.getList()->rowCount(), 0);
        QCOMPARE(root.getList()->getSearch(), QString());
    }

    // Rows no view has shown yet still follow their contact: renamed when another part of the program saves it, gone
    // when it is deleted.
    void rowsNeverShownFollowTheirContact() {
        const auto [nora, otto] = inSdkThread([]() {
            return std::pair{storeFriend("Nora Notice", "sip:nora@quilbex7.test", false),
                             storeFriend("Otto Notice", "sip:otto@quilbex7.test", false)};
        });
        // A second FriendCore on the same contact, separate from the list's row. What it saves can
        // reach the row only by way of the contact.
        const auto editorOf = [](const std::shared_ptr<parlovox::Friend> &contact) {
            return inSdkThread([contact]() { return FriendCore::create(contact); });
        };
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        QVERIFY(searchAll(root, QStringLiteral("notice"), Friends));
        // Read from the list itself: without a handle the rows are as the search made them.
        const auto list = root.getList();
        const auto noraRow = list->findFriendByAddress(QStringLiteral("sip:nora@quilbex7.test"));
        const auto ottoRow = list->findFriendByAddress(QStringLiteral("sip:otto@quilbex7.test"));
        QVERIFY(noraRow && ottoRow);
        // Makes sure of the starting point: no handle was asked for, so the rows are not wired to
        // a contact yet. Calling names() before this would spoil it.
        QVERIFY(!noraRow->getFriendModel() && !ottoRow->getFriendModel());

        const auto noraEditor = editorOf(nora);
        noraEditor->setGivenName(QStringLiteral("Norah"));
        noraEditor->save();
        // The row is renamed where it stands: "Norah" no longer contains "notice", yet the row
        // stays because saving does not run the search again.
        QTRY_COMPARE_WITH_TIMEOUT(noraRow->getFullName(), QStringLiteral("Norah"), TimeoutMs);

        editorOf(otto)->remove();
        QTRY_COMPARE_WITH_TIMEOUT(list->findFriendIndexByAddress(QStringLiteral("sip:otto@quilbex7.test")), -1,
                                  TimeoutMs);
        QVERIFY(list->findFriendIndexByAddress(QStringLiteral("sip:nora@quilbex7.test")) != -1);
        // Otto was deleted above and Nora goes here, which empties the list and also leaves no
        // extra friends for the tests that follow.
        noraEditor->remove();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 0, TimeoutMs);
    }

    void keptRowsComeBackAsTheirContactIsNow_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("saved elsewhere") << Change::Saved;
        QTest::newRow("moved to another list") << Change::MovedToAnotherList;
        QTest::newRow("a new presence") << Change::NewPresence;
    }

    // The next answer gives a contact it meets again the row it had, unless the contact changed meanwhile: while
    // the field was empty no list held that row, so it heard nothing of the change.
    void keptRowsComeBackAsTheirContactIsNow() {
        QFETCH(Change, change);
        // Used by the presence case alone. They are declared ahead of the clean-up guard, so they
        // are destroyed after it and the account is removed while its registrar still runs.
        std::unique_ptr<testpeers::Sipp> registrar, notifier;
        std::string address = "sip:kim@quilbex7.test";
        if (change == Change::NewPresence) {
            testpeers::Sipp::Options registrarOptions;
            registrarOptions.scenario = "registrar-each.xml";
            registrarOptions.calls = 1000;
            registrarOptions.timeout = std::chrono::seconds(30);
            registrar = std::make_unique<testpeers::Sipp>(registrarOptions);
            testpeers::Sipp::Options notifierOptions;
            notifierOptions.scenario = "presence-notifier.xml";
            notifierOptions.service = "kim";
            notifierOptions.keys = {{"note", "In a meeting"}};
            notifierOptions.timeout = std::chrono::seconds(30);
            notifier = std::make_unique<testpeers::Sipp>(notifierOptions);
            QVERIFY(registrar->waitListening(std::chrono::seconds(10)));
            QVERIFY(notifier->waitListening(std::chrono::seconds(10)));
            // The contact's address leads to the notifier itself. Its port is known only once it
            // listens, so the friend cannot be stored before this.
            address = "sip:kim@127.0.0.1:" + std::to_string(notifier->localPort());
        }
        const auto [kim, same] = inSdkThread([address]() {
            return std::pair{storeFriend("Kim Kept", address, false),
                             storeFriend("Kept Same", "sip:same@quilbex7.test", false)};
        });
        // The captured copies keep both friends alive until the guard has run.
        const auto cleanUp = qScopeGuard([kim = kim, same = same]() {
            inSdkThread([kim, same]() {
                auto engine = CoreModel::getInstance()->getCore();
                // Kim may be in the application's list or in "Elsewhere" by now, so each contact
                // is taken out of whichever list it says it is in.
                for (const auto &contact : {kim, same})
                    if (const auto list = contact->getFriendList())
                        list->removeFriend(contact);
                if (const auto other = engine->getFriendListByName("Elsewhere"))
                    engine->removeFriendList(other);
                for (const auto &account : engine->getAccountList())
                    engine->removeAccount(account);
            });
        });
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        QVERIFY(searchAll(root, QStringLiteral("kept"), Friends));
        const auto list = root.getList();
        const QString kimAddress = QString::fromStdString(address);
        const auto kimRow = list->findFriendByAddress(kimAddress);
        const auto sameRow = list->findFriendByAddress(QStringLiteral("sip:same@quilbex7.test"));
        QVERIFY(kimRow && sameRow);
        // The state that the cases below must change: a friend of the application's list, with no
        // presence yet. Emptying the field comes after this, and only then is the contact changed.
        QVERIFY(kimRow->getIsAppFriend());
        QCOMPARE(kimRow->getPresence(), ParlovoxEnums::Presence::Undefined);
        root.setSearchText(QString());
        QCOMPARE(list->rowCount(), 0);

        const auto coreModel = CoreModel::getInstance();
        switch (change) {
        case Change::Saved: {
            // The next search must not start before the engine has finished the change, hence the
            // wait for friendUpdated.
            QSignalSpy updated(coreModel.get(), &CoreModel::friendUpdated);
            const auto editor = inSdkThread([contact = kim]() { return FriendCore::create(contact); });
            editor->setGivenName(QStringLiteral("Kimberly Kept"));
            editor->save();
            QVERIFY(waitForMore(updated));
            break;
        }
        case Change::MovedToAnotherList:
            // No signal to wait for here: inSdkThread() returns when the move is done.
            inSdkThread([kim = kim]() {
                auto engine = CoreModel::getInstance()->getCore();
                auto other = engine->createFriendList();
                other->setDisplayName("Elsewhere");
                engine->addFriendList(other);
                FriendLists::appList()->removeFriend(kim);
                other->addFriend(kim);
            });
            break;
        case Change::NewPresence: {
            QSignalSpy notified(coreModel.get(), &CoreModel::notifyPresenceReceived);
            const std::string registrarAddress = "sip:127.0.0.1:" + std::to_string(registrar->localPort());
            // The account is added only now, so that the row was first seen without a presence.
            // The search waits until the notification has arrived.
            QVERIFY(addDefaultAccount("sip:lara@quilbex7.test", registrarAddress));
            QVERIFY(waitForMore(notified));
            break;
        }
        }

        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        root.setSearchText(QStringLiteral("kept"));
        QVERIFY(waitForMore(answered));
        QCOMPARE(list->rowCount(), 2);
        // The contact that did not change has to come back as the very same row object, not merely
        // as an equal one.
        QCOMPARE(list->findFriendByAddress(QStringLiteral("sip:same@quilbex7.test")), sameRow);
        // Looked up again and not read from kimRow, which is the row as it was before the change.
        const auto kimNow = list->findFriendByAddress(kimAddress);
        QVERIFY(kimNow);
        switch (change) {
        case Change::Saved:
            QCOMPARE(kimNow->getFullName(), QStringLiteral("Kimberly Kept"));
            break;
        case Change::MovedToAnotherList:
            QVERIFY(!kimNow->getIsAppFriend());
            break;
        case Change::NewPresence:
            QCOMPARE(kimNow->getPresence(), ParlovoxEnums::Presence::Online);
            QCOMPARE(kimNow->getPresenceNote(), QStringLiteral("In a meeting"));
            break;
        }
    }

    // However many answers met a contact again, its row tells each change of it once.
    void aContactMetByManyAnswersTellsAChangeOnce() {
        MagicSearchProxy root;
        root.setFilterType(types({Type::App}));
        QVERIFY(searchAll(root, QStringLiteral("fiona"), Friends));
        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        // Each text differs from the one before it, so each starts a search, and all of them match
        // Fiona: with the first search her contact is met five times.
        for (const auto *text : {"fion", "fiona", "fio", "fiona"}) {
            root.setSearchText(QString::fromLatin1(text));
            QVERIFY(waitForMore(answered));
        }
        const auto list = root.getList();
        QCOMPARE(list->rowCount(), 1);
        // A handle wires the row to its contact, as a shown row is.
        std::unique_ptr<FriendGui> handle(root.findFriendByAddress(QStringLiteral("sip:fiona@quilbex7.test")));
        QVERIFY(handle);
        // A QPointer, because the handle does not promise that the row lives on: the guard below
        // can then see whether it is gone.
        const QPointer<FriendCore> fiona = handle->getCore();
        QCOMPARE(fiona.get(), list->contactAt(0));
        // One spy on the list, which passes on the changes of its rows, and one on the row itself:
        // a repeat could arise in either place.
        QSignalSpy starred(list.get(), &MagicSearchList::friendStarredChanged);
        QSignalSpy ownStarred(fiona.get(), &FriendCore::starredChanged);
        const auto storedStar = []() {
            return inSdkThread([]() {
                return FriendLists::appList()
                    ->findFriendByAddress(parlovox::Factory::get()->createAddress("sip:fiona@quilbex7.test"))
                    ->getStarred();
            });
        };
        // The suite's other tests know Fiona as a favourite.
        const auto restore = qScopeGuard([&fiona, &storedStar]() {
            if (fiona && fiona->setProperty("starred", true) && !QTest::qWaitFor(storedStar, TimeoutMs))
                qWarning() << "Fiona is left without her star";
        });
        QVERIFY(fiona->setProperty("starred", false));
        QVERIFY(waitForMore(ownStarred));
        QTRY_VERIFY_WITH_TIMEOUT(!storedStar(), TimeoutMs);
        QCOMPARE(ownStarred.count(), 1);
        // Had every answer connected the row anew, this one change could be told up to five times.
        QCOMPARE(starred.count(), 1);
    }

    // A long answer gives the views its first rows, in their order, before its other rows are made; the rest comes
    // in below them, so that each view's first page is drawn early and stays as it was drawn.
    void aLongAnswerShowsItsFirstPagesFirst() {
        // A row connected twice would be removed twice, and the list warns of the row it no longer has.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Item not found")));
        constexpr int Many = 450;
        // Small against both views: there are 450 contacts, and those with i % 7 == 3 are 3, 10,
        // 17 up to 444, which makes 64 favourites. Both views therefore have several pages to
        // fill.
        constexpr int Page = 20;
        // Stored from the last name to the first, every seventh starred.
        const auto stored = inSdkThread([]() {
            std::vector<std::shared_ptr<parlovox::Friend>> contacts;
            for (int i = Many - 1; i >= 0; --i)
                contacts.push_back(storeFriend(QStringLiteral("Long %1").arg(i, 3, 10, QLatin1Char('0')).toStdString(),
                                               "sip:long" + std::to_string(i) + "@quilbex7.test", i % 7 == 3));
            return contacts;
        });
        const auto removeThem = qScopeGuard([&stored]() {
            inSdkThread([&stored]() {
                for (const auto &contact : stored)
                    FriendLists::appList()->removeFriend(contact);
            });
        });
        QStringList all, starred;
        for (int i = 0; i < Many; ++i) {
            all.append(QStringLiteral("Long %1").arg(i, 3, 10, QLatin1Char('0')));
            if (i % 7 == 3)
                starred.append(all.last());
        }

        MagicSearchProxy root, favourites;
        root.setFilterType(types({Type::App}));
        favourites.setFilterType(types({Type::Favorites}));
        favourites.setParentProxy(&root);
        for (auto *proxy : {&root, &favourites}) {
            proxy->setInitialDisplayItems(Page);
            proxy->setDisplayItemsStep(Page);
        }
        // Each view's first page as it was first drawn, and the rows the list had then.
        struct FirstPage {
            QStringList names;
            // -1 means that no page has been recorded; a real count cannot be negative.
            int listRows = -1;
        };
        FirstPage rootFirst, favouritesFirst;
        // The context of the connections below. Declared after the two records, it is destroyed
        // before them, so no late countChanged can write into a record that is gone.
        QObject watcher;
        for (auto [proxy, first] : {std::pair{&root, &rootFirst}, std::pair{&favourites, &favouritesFirst}})
            connect(proxy, &LimitProxy::countChanged, &watcher, [proxy, first]() {
                // Only the first time the view holds exactly 20 rows is recorded. listRows is set
                // before names() runs, so a countChanged raised while the names are read does not
                // enter here again.
                if (first->listRows < 0 && proxy->rowCount() == Page) {
                    first->listRows = proxy->getList()->rowCount();
                    first->names = names(*proxy);
                }
            });
        // The steps of searchAll() written out, with `answered` kept for the second search further
        // down.
        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        QSignalSpy ready(&root, &MagicSearchProxy::initialized);
        QVERIFY(waitForMore(ready));
        root.setSourceFlags(Friends);
        root.setSearchText(QStringLiteral("long"));
        QVERIFY(waitForMore(answered));

        // The list must have been partly filled when the page was drawn: with 450 rows in it, the
        // page would have waited for the whole answer.
        for (const auto *first : {&rootFirst, &favouritesFirst})
            QVERIFY2(first->listRows > 0 && first->listRows < Many, qPrintable(QString::number(first->listRows)));
        QCOMPARE(rootFirst.names, all.mid(0, Page));
        QCOMPARE(favouritesFirst.names, starred.mid(0, Page));
        // resultsProcessed belongs to the complete answer: by then the list holds all its rows,
        // even though the views show only their pages.
        QCOMPARE(root.getList()->rowCount(), Many);
        // The page, grown by the insertion, still begins with the rows drawn first.
        QCOMPARE(names(root).mid(0, Page), rootFirst.names);
        QCOMPARE(names(favourites).mid(0, Page), favouritesFirst.names);
        // The rest in order behind them.
        while (root.getHaveMore())
            root.displayMore();
        // Reading all 450 names also asks for a handle on each row, so all of them are wired to
        // their contacts before the deletions below.
        QCOMPARE(names(root), all);

        // After an emptied field the next answer gives the contacts it meets again the rows they had.
        QList<QPointer<FriendCore>> earlier;
        // QPointers do not keep the rows alive. If the list let go of them while the field is
        // empty, they would turn null and the next answer could not be matched with them.
        for (int row = 0; row < root.getList()->rowCount(); ++row)
            earlier.append(root.getList()->contactAt(row));
        root.setSearchText(QString());
        root.setSearchText(QStringLiteral("long 1"));
        QVERIFY(waitForMore(answered));
        // "long 1" fits "Long 100" to "Long 199". "Long 010" has a 0 after the space, and the
        // addresses have no space at all, so the count is exactly 100.
        QCOMPARE(root.getList()->rowCount(), 100);
        for (int row = 0; row < root.getList()->rowCount(); ++row)
            QVERIFY(earlier.contains(root.getList()->contactAt(row)));
        // Once the contacts are deleted, every one of their rows goes, shown or kept.
        const auto editors = inSdkThread([&stored]() {
            QList<QSharedPointer<FriendCore>> cores;
            for (const auto &contact : stored)
                cores.append(FriendCore::create(contact));
            return cores;
        });
        // The list of editors stays in scope through the waits below, so none of them is destroyed
        // while its removal is still under way.
        for (const auto &editor : editors)
            editor->remove();
        QTRY_COMPARE_WITH_TIMEOUT(root.getList()->rowCount(), 0, TimeoutMs);
        // The shown list covers only 100 of the 450 rows. The other 350 were kept aside for later
        // answers and have to go as well, which shows when all the QPointers have turned null.
        QVERIFY(QTest::qWaitFor(
            [&earlier]() { return std::none_of(earlier.begin(), earlier.end(), [](const auto &row) { return row; }); },
            TimeoutMs));
    }

    void cleanupTestCase() { App::getInstance()->clean(); }
};

int main(int argc, char *argv[]) {
    return inprocess::run<ContactsListTest>(argc, argv);
}

#include "tst_contactslist.moc"
