/*
 * Tests the settings of contact directories end to end: values go into an editor as QML writes
 * them, pass to the model in the engine's thread, and are checked both in the editor and in the
 * engine. Calls to the core go through inSdkThread, which returns once its function has run;
 * answers that travel back as signals are polled for. Two servers, slapd and radicale, are started
 * once for the run, and init() clears directories, address books and the new-contacts setting
 * before each test. Credentials stay in the engine across tests, so a test that depends on them
 * has to remove them itself.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/carddav/CarddavCore.hpp"
#include "cores/carddav/CarddavGui.hpp"
#include "cores/carddav/CarddavProxy.hpp"
#include "cores/ldap/LdapCore.hpp"
#include "cores/ldap/LdapGui.hpp"
#include "cores/ldap/LdapProxy.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>

#include <testpeers/radicale.hh>
#include <testpeers/slapd.hh>

namespace {
// Upper limit in milliseconds for one poll, long enough for a synchronisation or a search on a
// slow machine.
constexpr int WaitMs = 15000;
constexpr auto BookUser = "ann";
constexpr auto BookPassword = "ann-Books-7x3";
constexpr auto BookName = "contacts";
constexpr auto NewFriendsKey = "friend_list_to_store_newly_created_contacts";

// The engine's removals of friend lists, and the interface's notices of them, which come half a second later: a
// notice still on its way would reload the address books of the next test's lists.
struct RemovalCount : parlovox::CoreListener {
    // Atomic because the counters are raised in the engine's thread and read by init() in the
    // test's thread.
    std::atomic<int> removed{0};
    // Not raised by this listener but by the connection to CoreModel::friendListRemoved made in
    // initTestCase().
    std::atomic<int> noticed{0};
    void onFriendListRemoved(const std::shared_ptr<parlovox::Core> &,
                             const std::shared_ptr<parlovox::FriendList> &) override {
        ++removed;
    }
};

// To be called inside inSdkThread, as the helpers below do.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

// A snapshot whose shared pointers keep the directories alive after the engine drops them. Tests
// can therefore compare pointers from two snapshots: a new directory can't reuse the address of an
// old one still held.
std::list<std::shared_ptr<parlovox::RemoteContactDirectory>> directories() {
    return inSdkThread([]() { return engine()->getRemoteContactDirectories(); });
}

std::list<std::shared_ptr<parlovox::FriendList>> addressBooks() {
    return inSdkThread([]() {
        std::list<std::shared_ptr<parlovox::FriendList>> books;
        // The engine keeps friend lists of other kinds too, such as the one with LDAP results, so
        // the type has to be checked.
        for (const auto &list : engine()->getFriendsLists())
            if (list->getType() == parlovox::FriendList::Type::CardDAV)
                books.push_back(list);
        return books;
    });
}

// A key that isn't set reads as an empty string, the same as one that init() has cleared.
std::string newFriendsSetting() {
    return inSdkThread([]() { return engine()->getConfig()->getString("ui", NewFriendsKey, ""); });
}

void setNewFriendsSetting(const std::string &name) {
    inSdkThread([name]() { engine()->getConfig()->setString("ui", NewFriendsKey, name); });
}

// The rows of a proxy as its handles give them; the handles are the test's to free.
template <typename Gui, typename Proxy> QList<QSharedPointer<Gui>> rows(Proxy &proxy) {
    // Each call of data() makes a new handle around the row's core, so the shared pointers free
    // the handles and leave the cores to the proxy's list.
    QList<QSharedPointer<Gui>> handles;
    for (int row = 0; row < proxy.rowCount(); ++row)
        handles.append(QSharedPointer<Gui>(qvariant_cast<Gui *>(proxy.data(proxy.index(row, 0)))));
    return handles;
}

// Reads one property of each row's core by name, in row order, which lets the same helper serve
// LDAP servers and address books.
template <typename Proxy> QStringList titles(Proxy &proxy, const char *property) {
    QStringList result;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        QObject *gui = qvariant_cast<QObject *>(proxy.data(proxy.index(row, 0)));
        result.append(gui->property("core").template value<QObject *>()->property(property).toString());
        // The handle was made for this call alone. The text has already been copied out, so it can
        // go at once.
        delete gui;
    }
    return result;
}

// Writes an edited field of an LDAP editor as QML does and waits for the model's answer.
void edit(LdapCore *core, const char *property, const QVariant &value) {
    // setProperty() returns false for a name the class doesn't declare, so a misspelt property
    // fails here and not as a timeout below.
    QVERIFY(core->setProperty(property, value));
    // The editor shows a new value only after the model has reported the write back from the
    // engine's thread.
    QTRY_COMPARE_WITH_TIMEOUT(core->property(property), value, WaitMs);
}
// The bind password goes to the engine as QML writes it, and the editor never reads it back.
void sendPassword(LdapCore *core, const QString &password) {
    QVERIFY(core->setProperty("password", password));
    // An empty task used as a barrier: it queues behind the password's write, so that write has
    // run when this returns. Polling as edit() does would never end, because the password reads as
    // empty.
    inSdkThread([]() {});
    QCOMPARE(core->property("password").toString(), QString());
}
} // namespace

// The contact directories' editors, lists and proxies with the real engine, slapd and radicale.
class DirectoriesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Slapd> mSlapd;
    std::unique_ptr<testpeers::Radicale> mRadicale;
    // Shared by three holders: this object, the engine as its listener, and the lambda connected
    // in initTestCase(). The counters last until the last of them lets go.
    std::shared_ptr<RemovalCount> mRemovals = std::make_shared<RemovalCount>();

    // A new server filled in for the test's slapd, not saved.
    std::unique_ptr<LdapGui> slapdServer(const QString &sipDomain = QStringLiteral("quilbex7.test")) {
        // The returned handle must outlive the work on its core; callers keep it in a variable or
        // use it within one statement.
        auto gui = std::make_unique<LdapGui>();
        auto core = gui->getCore();
        edit(core, "serverUrl", QString::fromStdString(mSlapd->url()));
        edit(core, "baseObject", QString::fromLatin1(testpeers::Slapd::Base));
        edit(core, "filter", QStringLiteral("(|(cn=*)(mail=*))"));
        edit(core, "nameAttribute", QStringLiteral("cn"));
        edit(core, "sipAttribute", QStringLiteral("mail"));
        edit(core, "sipDomain", sipDomain);
        // Has to be set, because a new server starts with TLS switched on.
        edit(core, "tls", false);
        edit(core, "bindDn", QString::fromLatin1(testpeers::Slapd::AdminDn));
        sendPassword(core, QString::fromStdString(mSlapd->adminPassword()));
        return gui;
    }

    static void saveAndWait(LdapCore *core) {
        // After an earlier save the flag is still true and the wait below would pass before
        // anything was written. Clearing it makes the wait stand for this save.
        core->setSaved(false);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(core->getSaved(), WaitMs);
    }

    // Puts a book straight into the engine, without an editor or an address, so no synchronisation
    // starts and only ordering and removal are in play.
    static std::shared_ptr<parlovox::FriendList> addBook(const std::string &name) {
        return inSdkThread([name]() {
            auto list = engine()->createFriendList();
            list->setType(parlovox::FriendList::Type::CardDAV);
            list->setDisplayName(name);
            engine()->addFriendList(list);
            return list;
        });
    }

    std::string bookUrl() const { return mRadicale->addressBookUrl(BookUser, BookName); }

private slots:
    void initTestCase() {
        try {
            // Both constructors throw if their server can't be started. QFAIL then ends the
            // set-up, and QtTest runs none of the tests.
            mSlapd = std::make_unique<testpeers::Slapd>(
                testpeers::Slapd::Options{.people = {{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}}}});
            mRadicale = std::make_unique<testpeers::Radicale>(
                testpeers::Radicale::Options{.users = {{BookUser, BookPassword, {BookName}}}});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // The single contact of the book, which is why a synchronised book is later expected to
        // hold exactly one friend. vCard lines end in CR LF.
        const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ivy-1\r\nFN:Ivy Green\r\n"
                                 "IMPP:sip:ivy@quilbex7.test\r\nEND:VCARD\r\n";
        // 201 means the server created a new entry, so the book was empty of this card before.
        QCOMPARE(mRadicale
                     ->request("PUT", "/" + std::string(BookUser) + "/" + BookName + "/ivy.vcf", BookUser,
                               {"Content-Type: text/vcard"}, card)
                     .status,
                 201);
        // Both counters are hooked up in one task and before the first init(), so they see the
        // same removals from the start.
        inSdkThread([this]() {
            engine()->addListener(mRemovals);
            // Emitted in the engine's thread, where the counter is bumped at once.
            QObject::connect(CoreModel::getInstance().get(), &CoreModel::friendListRemoved,
                             [removals = mRemovals]() { ++removals->noticed; });
        });
    }

    // Every test starts from an engine without directories and address books.
    void init() {
        inSdkThread([]() {
            auto core = engine();
            for (const auto &directory : core->getRemoteContactDirectories())
                core->removeRemoteContactDirectory(directory);
            for (const auto &list : core->getFriendsLists())
                if (list->getType() == parlovox::FriendList::Type::CardDAV)
                    core->removeFriendList(list);
            // The setting names a book by its display name, and several tests call theirs "Work".
            // Left in place it would already name the next test's book.
            core->getConfig()->setString("ui", NewFriendsKey, "");
        });
        // The totals run through the whole class. Three lists removed here raise the first by 3 at
        // once and the second about half a second later; with nothing left to remove they are
        // equal already and the wait ends immediately.
        QTRY_COMPARE_WITH_TIMEOUT(mRemovals->noticed.load(), mRemovals->removed.load(), WaitMs);
    }

    void aNewLdapServerHasTheProgramDefaultsAndIsListedOnlyOnceSaved() {
        LdapGui gui;
        LdapCore *core = gui.getCore();
        QVERIFY(core);
        QCOMPARE(core->getDelay(), 2000);
        QCOMPARE(core->getTimeout(), 5);
        QCOMPARE(core->getLimit(), 50);
        QCOMPARE(core->getMinCharacters(), 0);
        QVERIFY(core->getTls());
        QVERIFY(core->getEnabled());
        QVERIFY(!core->getSaved());
        QVERIFY(!core->isValid());

        LdapProxy proxy;
        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        // The proxy reads its rows asynchronously. Only after its first reset does a count of 0
        // mean an empty list, not one still to be read.
        QTRY_COMPARE_WITH_TIMEOUT(resets.count(), 1, WaitMs);
        QCOMPARE(proxy.getCount(), 0);
        QVERIFY(directories().empty());

        auto server = slapdServer();
        saveAndWait(server->getCore());
        QCOMPARE(directories().size(), std::size_t(1));
        QCOMPARE(directories().front()->getServerUrl(), mSlapd->url());
        // Still 0 although the server is registered: this proxy shows it once updateView() has
        // read the list again.
        QCOMPARE(proxy.getCount(), 0);
        proxy.updateView();
        QTRY_COMPARE_WITH_TIMEOUT(proxy.getCount(), 1, WaitMs);
        QCOMPARE(titles(proxy, "serverUrl"), QStringList{QString::fromStdString(mSlapd->url())});
        // Never edited here, so the 50 shows that a program default is carried through saving and
        // reading back.
        QCOMPARE(titles(proxy, "limit"), QStringList{QStringLiteral("50")});
    }

    void isValidNeedsAServerUrlAndASearchBase_data() {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("baseObject");
        QTest::addColumn<bool>("valid");
        QTest::newRow("both") << "ldap://127.0.0.1"
                              << "dc=x" << true;
        // This check looks only for empty fields, so a single blank passes. Whether a value makes
        // sense is for hasUsableValues() to say.
        QTest::newRow("blanks count") << " "
                                      << " " << true;
        QTest::newRow("no server") << ""
                                   << "dc=x" << false;
        QTest::newRow("no base") << "ldap://127.0.0.1"
                                 << "" << false;
    }
    void isValidNeedsAServerUrlAndASearchBase() {
        QFETCH(QString, serverUrl);
        QFETCH(QString, baseObject);
        QFETCH(bool, valid);
        LdapGui gui;
        // An empty cell leaves the field untouched, so the check also covers fields that were
        // never written.
        if (!serverUrl.isEmpty())
            edit(gui.getCore(), "serverUrl", serverUrl);
        if (!baseObject.isEmpty())
            edit(gui.getCore(), "baseObject", baseObject);
        QCOMPARE(gui.getCore()->isValid(), valid);
    }

    // What the form refuses beyond an empty field: an address no LDAP client can reach, a filter without "*".
    void ldapServerValuesMustBeUsable_data() {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "ldap://127.0.0.1:389"
                               << "(cn=*)" << true;
        // An empty filter is allowed and so is a missing port; the star is asked for only when a
        // filter is given.
        QTest::newRow("tls, no port, no filter") << "ldaps://directory.test"
                                                 << "" << true;
        QTest::newRow("other scheme") << "http://127.0.0.1"
                                      << "(cn=*)" << false;
        // Port numbers end at 65535.
        QTest::newRow("port out of range") << "ldap://127.0.0.1:70000"
                                           << "(cn=*)" << false;
        QTest::newRow("port 0") << "ldap://127.0.0.1:0"
                                << "(cn=*)" << false;
        QTest::newRow("no host") << "ldap://"
                                 << "(cn=*)" << false;
        // Without a scheme an LDAP address is refused, unlike an address book's, which gets one
        // when it is saved.
        QTest::newRow("not an address") << "directory"
                                        << "(cn=*)" << false;
        QTest::newRow("filter without star") << "ldap://127.0.0.1"
                                             << "(cn=bob)" << false;
    }
    void ldapServerValuesMustBeUsable() {
        QFETCH(QString, serverUrl);
        QFETCH(QString, filter);
        QFETCH(bool, usable);
        LdapGui gui;
        // Uses edit() and so checks values the model has confirmed. Values still on their way are
        // the subject of the next test.
        edit(gui.getCore(), "serverUrl", serverUrl);
        edit(gui.getCore(), "filter", filter);
        QCOMPARE(gui.getCore()->hasUsableValues(), usable);
    }

    // The form's checks run right after the fields write, before the model has reported the writes back; after an
    // undo they judge the restored server again.
    void theChecksJudgeWhatWasJustWritten() {
        LdapGui gui;
        auto core = gui.getCore();
        edit(core, "serverUrl", QStringLiteral("ldap://127.0.0.1"));
        edit(core, "baseObject", QStringLiteral("dc=x"));
        saveAndWait(core);
        QVERIFY(core->isValid());
        QVERIFY(core->hasUsableValues());
        const QString filter = core->getFilter();

        // Written without edit(), so the check on the next line runs while the model's answer is
        // still out.
        QVERIFY(core->setProperty("filter", QStringLiteral("(cn=bob)")));
        QVERIFY(!core->hasUsableValues());
        QVERIFY(core->setProperty("baseObject", QString()));
        QVERIFY(!core->isValid());
        // The getter keeps the last confirmed value while isValid() already judges the empty one
        // just written. The form relies on that: it checks in the same step in which it writes.
        QCOMPARE(core->getBaseObject(), QStringLiteral("dc=x"));

        core->undo();
        // The restored values come back through the model as well, so the checks turn good again
        // only after a while.
        QTRY_VERIFY_WITH_TIMEOUT(core->isValid() && core->hasUsableValues(), WaitMs);
        QCOMPARE(core->getFilter(), filter);
        QCOMPARE(core->getBaseObject(), QStringLiteral("dc=x"));
    }

    void addressBookUriMustBeUsable_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("usable");
        QTest::newRow("no scheme") << "127.0.0.1:5232/ann/contacts/" << true;
        QTest::newRow("http") << "http://127.0.0.1:5232/" << true;
        // The address is well formed apart from the port, which is above 65535.
        QTest::newRow("port out of range") << "https://127.0.0.1:70000/" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("blank in host") << "https://book server/" << false;
    }
    void addressBookUriMustBeUsable() {
        QFETCH(QString, uri);
        QFETCH(bool, usable);
        CarddavGui gui;
        gui.getCore()->setProperty("uri", uri);
        QCOMPARE(gui.getCore()->hasUsableUri(), usable);
        // Read back at once, with no wait: the address book editor holds what was typed by itself
        // until it is saved, where the LDAP editor waits for its model.
        QCOMPARE(gui.getCore()->getUri(), uri);
    }

    // The search a user types in reaches the saved server and brings its person back as a contact.
    void aSavedLdapServerFindsAContactOfTheDirectory() {
        auto server = slapdServer();
        // Created before the save, so that the signal can't be missed; exactly one is expected for
        // one save.
        QSignalSpy configChanged(SettingsCore::getInstance(), &SettingsCore::ldapConfigChanged);
        saveAndWait(server->getCore());
        QCOMPARE(configChanged.count(), 1);
        auto model = CoreModel::getInstance();
        QSignalSpy answers(model.get(), &CoreModel::magicSearchResultReceived);
        // The search has to be started in the engine's thread; its answer arrives here through the
        // spy on the model.
        inSdkThread([model]() {
            model->runMagicSearch(QStringLiteral("bob"), FriendLists::DirectorySearchSources,
                                  static_cast<int>(ParlovoxEnums::MagicSearchAggregation::Friend), 50);
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, WaitMs);
        // The contacts found are stored in the engine's own list for LDAP results, so the names
        // are read there and not from the signal.
        const auto names = inSdkThread([]() {
            QStringList found;
            if (auto list = engine()->getFriendListByName(FriendLists::LdapListName))
                for (const auto &contact : list->getFriends())
                    found.append(QString::fromStdString(contact->getName()));
            return found;
        });
        // A failure prints the server's log, which shows whether the search got there at all.
        QVERIFY2(names.contains(QStringLiteral("Bob Builder")), qPrintable(QString::fromStdString(mSlapd->log())));
    }

    // Saving again replaces the registered directory; limits edited before survive the replacement.
    void savingAgainReplacesTheServerAndKeepsItsLimits() {
        auto server = slapdServer();
        auto core = server->getCore();
        edit(core, "limit", 7);
        edit(core, "timeout", 9);
        saveAndWait(core);
        const auto first = directories();
        saveAndWait(core);
        const auto second = directories();
        QCOMPARE(second.size(), std::size_t(1));
        // A different object, not the old one changed in place. The first snapshot still holds the
        // old directory, so the two addresses can't coincide by chance.
        QVERIFY(second.front() != first.front());
        // Still the edited 7 and not the default 50: the new directory takes its values from the
        // edited one.
        QCOMPARE(second.front()->getLimit(), 7u);
        QCOMPARE(second.front()->getTimeout(), 9u);
        QCOMPARE(second.front()->getServerUrl(), mSlapd->url());
    }

    void changingDebugSavesAtOnceWithoutMarkingTheEditorSaved() {
        auto server = slapdServer();
        auto core = server->getCore();
        QSignalSpy configChanged(SettingsCore::getInstance(), &SettingsCore::ldapConfigChanged);
        QSignalSpy savedChanged(core, &LdapCore::savedChanged);
        edit(core, "debug", true);
        // No save() is called here; writing the switch is enough to register the server with the
        // engine.
        QTRY_COMPARE_WITH_TIMEOUT(configChanged.count(), 1, WaitMs);
        QCOMPARE(directories().size(), std::size_t(1));
        QCOMPARE(directories().front()->getLdapParams()->getDebugLevel(), parlovox::Ldap::DebugLevel::Verbose);
        // The other fields count as unsaved still, so the form goes on offering to save them.
        QVERIFY(!core->getSaved());
        QCOMPARE(savedChanged.count(), 0);
        // The same value again: nothing is written and nothing registered anew.
        const auto registered = directories().front();
        core->setProperty("debug", true);
        // Waits until a write, had there been one, would have run. Otherwise the comparison below
        // could pass too early.
        inSdkThread([]() {});
        QCOMPARE(directories().front(), registered);
    }

    // Undo brings back every value as last saved, in the editor and in the engine.
    void undoRestoresTheServerAsLastSaved() {
        auto server = slapdServer();
        auto core = server->getCore();
        saveAndWait(core);
        edit(core, "serverUrl", QStringLiteral("ldap://127.0.0.1:1"));
        edit(core, "filter", QStringLiteral("(sn=*)"));
        // A password that was typed but not saved has to be undone too. As the editor never shows
        // it, the engine is asked for it further down.
        sendPassword(core, QStringLiteral("typed-but-not-saved"));
        QSignalSpy enabled(core, &LdapCore::enabledChanged);
        core->setEnabled(false);
        QVERIFY(!core->getSaved());
        core->undo();
        // The server was enabled when it was saved, so the switch returning to true shows that the
        // undo has come back.
        QTRY_VERIFY_WITH_TIMEOUT(core->getEnabled(), WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(core->getServerUrl(), QString::fromStdString(mSlapd->url()), WaitMs);
        QCOMPARE(core->getFilter(), QStringLiteral("(|(cn=*)(mail=*))"));
        // One signal for switching off and one for the undo switching on again.
        QCOMPARE(enabled.count(), 2);
        QCOMPARE(directories().front()->getServerUrl(), mSlapd->url());
        QCOMPARE(directories().front()->getLdapParams()->getFilter(), "(|(cn=*)(mail=*))");
        // The saved password is back in the engine, not the one typed afterwards.
        QCOMPARE(directories().front()->getLdapParams()->getPassword(), mSlapd->adminPassword());
        QCOMPARE(core->property("password").toString(), QString());
    }

    void enabledMarksTheEditorUnsavedUntilTheNextSave() {
        auto server = slapdServer();
        auto core = server->getCore();
        saveAndWait(core);
        QSignalSpy enabled(core, &LdapCore::enabledChanged);
        QSignalSpy saved(core, &LdapCore::savedChanged);
        core->setEnabled(false);
        QCOMPARE(enabled.count(), 1);
        // Switching marks the editor unsaved in the same call, so no wait is needed before
        // counting.
        QCOMPARE(saved.count(), 1);
        // The switch stays in the editor until the save; up to then the registered server goes on
        // as before.
        QVERIFY2(directories().front()->getLdapParams()->getEnabled(), "not before the save");
        // Setting the value it already has is no change and sends no second signal.
        core->setEnabled(false);
        QCOMPARE(enabled.count(), 1);
        saveAndWait(core);
        QVERIFY(!directories().front()->getLdapParams()->getEnabled());
    }

    void removingAServerUnregistersItAndSavingBringsItBack() {
        auto server = slapdServer();
        auto core = server->getCore();
        saveAndWait(core);
        QSignalSpy configChanged(SettingsCore::getInstance(), &SettingsCore::ldapConfigChanged);
        // Takes the server out of the engine while the editor keeps its values, which is why the
        // save below can register it again.
        core->remove();
        QTRY_COMPARE_WITH_TIMEOUT(configChanged.count(), 1, WaitMs);
        QVERIFY(directories().empty());
        saveAndWait(core);
        QCOMPARE(directories().size(), std::size_t(1));
    }

    // Rows follow the SIP domain, capitals first; the text filter hides nothing; the shown rows leave the list only.
    void ldapServersAreOrderedBySipDomainAndFilteredRowsLeaveOnlyTheList() {
        // The temporary editor lives until the end of the statement, so it is still there while
        // saveAndWait() polls it.
        for (const auto &domain : {QStringLiteral("beta"), QStringLiteral("alpha"), QStringLiteral("Alpha")})
            saveAndWait(slapdServer(domain)->getCore());
        LdapProxy proxy;
        QTRY_COMPARE_WITH_TIMEOUT(proxy.getCount(), 3, WaitMs);
        // Compared by character code: "A" is 65, "a" is 97 and "b" is 98.
        QCOMPARE(titles(proxy, "sipDomain"), (QStringList{"Alpha", "alpha", "beta"}));
        proxy.setFilterText(QStringLiteral("zzz"));
        QCOMPARE(proxy.getCount(), 3);
        // Handles are given for the default role only; another role gets an empty value.
        QCOMPARE(proxy.data(proxy.index(0, 0), 1), QVariant());
        // The three rows are 0 to 2, so row 3 makes an invalid index and the answer is empty, not
        // a crash.
        QCOMPARE(proxy.data(proxy.index(3, 0)), QVariant());

        // With one row shown, the removal takes "Alpha" and leaves the two hidden rows alone.
        // Setting -1 afterwards lifts the limit.
        proxy.setMaxDisplayItems(1);
        proxy.removeEntriesWithFilter();
        proxy.setMaxDisplayItems(-1);
        QCOMPARE(titles(proxy, "sipDomain"), (QStringList{"alpha", "beta"}));
        // The engine still has all three servers, so reading the list again brings the removed row
        // back.
        QCOMPARE(directories().size(), std::size_t(3));
        proxy.updateView();
        QTRY_COMPARE_WITH_TIMEOUT(proxy.getCount(), 3, WaitMs);

        // Unlike the removal of the shown rows, this one also unregisters the servers. The rows go
        // at once, the engine follows in its own thread.
        proxy.removeAllEntries();
        QCOMPARE(proxy.getCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(directories().empty(), WaitMs);
    }

    void aNewAddressBookIsEmptyAndInvalid() {
        CarddavGui gui;
        auto core = gui.getCore();
        QVERIFY(core);
        for (const char *property : {"displayName", "uri", "username", "password", "realm"})
            QCOMPARE(core->property(property).toString(), QString());
        QVERIFY(!core->property("storeNewFriendsInIt").toBool());
        QVERIFY(!core->isValid());
        // A blank name and a bare host are enough, since this check too looks only for empty
        // fields.
        core->setProperty("displayName", QStringLiteral(" "));
        core->setProperty("uri", QStringLiteral("host"));
        QVERIFY(core->isValid());
    }

    void savingAddsTheSchemeOnlyWhenItIsMissing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("no scheme") << "127.0.0.1:1/book/"
                                   << "https://127.0.0.1:1/book/";
        QTest::newRow("http") << "http://127.0.0.1:1/book/"
                              << "http://127.0.0.1:1/book/";
        QTest::newRow("https") << "https://127.0.0.1:1/book/"
                               << "https://127.0.0.1:1/book/";
        QTest::newRow("capitals") << "HTTPS://127.0.0.1:1/"
                                  << "https://HTTPS://127.0.0.1:1/";
        QTest::newRow("empty") << ""
                               << "https://";
    }
    void savingAddsTheSchemeOnlyWhenItIsMissing() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        CarddavGui gui;
        auto core = gui.getCore();
        core->setProperty("displayName", QStringLiteral("Work"));
        core->setProperty("uri", typed);
        QSignalSpy uriChanged(core, &CarddavCore::uriChanged);
        QSignalSpy saved(core, &CarddavCore::saved);
        core->save();
        QCOMPARE(uriChanged.count(), typed == sent ? 0 : 1);
        QCOMPARE(core->getUri(), sent);
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, WaitMs);
        // The first argument tells whether the synchronisation succeeded, the second carries the
        // message. The book is registered all the same, as the next lines check.
        QVERIFY(!saved.first().at(0).toBool());
        const auto books = addressBooks();
        QCOMPARE(books.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(books.front()->getUri()), sent);
    }

    // A book saved with its credentials synchronises from radicale and becomes the one for new contacts.
    // Few users know their server's realm: credentials typed without one serve whatever realm the server names.
    void anAddressBookSynchronisesWithTheServer_data() {
        QTest::addColumn<QString>("realm");
        QTest::newRow("the server's realm") << QString::fromLatin1(testpeers::Radicale::Realm);
        QTest::newRow("no realm") << QString();
    }
    void anAddressBookSynchronisesWithTheServer() {
        QFETCH(QString, realm);
        // Only the credentials this test types may open the book.
        inSdkThread([]() {
            // The engine keeps credentials beyond a test. Those of the first data row would open
            // the book in the second one and hide a failure to store credentials without a realm.
            for (const auto &info : engine()->getAuthInfoList())
                if (info->getUsername() == BookUser)
                    engine()->removeAuthInfo(info);
        });
        CarddavGui gui;
        auto core = gui.getCore();
        core->setProperty("displayName", QStringLiteral("Work"));
        core->setProperty("uri", QString::fromStdString(bookUrl()));
        core->setProperty("username", QString::fromLatin1(BookUser));
        core->setProperty("password", QString::fromLatin1(BookPassword));
        core->setProperty("realm", realm);
        core->setProperty("storeNewFriendsInIt", true);
        QSignalSpy synchronized(SettingsCore::getInstance(), &SettingsCore::cardDAVAddressBookSynchronized);
        QSignalSpy saved(core, &CarddavCore::saved);
        core->save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, WaitMs);
        QVERIFY2(saved.first().at(0).toBool(), qPrintable(saved.first().at(1).toString()));
        QCOMPARE(synchronized.count(), 1);
        // The setting holds the book's display name, written because the switch was on.
        QCOMPARE(newFriendsSetting(), "Work");
        const auto books = addressBooks();
        QCOMPARE(books.size(), std::size_t(1));
        // The one card put on the server in initTestCase().
        QCOMPARE(inSdkThread([book = books.front()]() { return book->getFriends().size(); }), std::size_t(1));

        // Saved again with the same credentials: they replace the first ones.
        core->save();
        // The spy counts on from the first save, so the second one makes it 2.
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 2, WaitMs);
        const auto records = inSdkThread([]() {
            int count = 0;
            for (const auto &info : engine()->getAuthInfoList())
                count += info->getUsername() == BookUser ? 1 : 0;
            return count;
        });
        // A second save must not pile up records: one remains for this user.
        QCOMPARE(records, 1);
        QCOMPARE(addressBooks().size(), std::size_t(1));

        // An editor of the stored book shows its name and address, never its credentials.
        CarddavProxy proxy;
        QTRY_COMPARE_WITH_TIMEOUT(proxy.getCount(), 1, WaitMs);
        // The handle goes away at the end of this statement, but the core stays valid because the
        // proxy, still in scope, holds it.
        auto listed = rows<CarddavGui>(proxy).front()->getCore();
        QCOMPARE(listed->getDisplayName(), QStringLiteral("Work"));
        QCOMPARE(listed->getUri(), QString::fromStdString(bookUrl()));
        QCOMPARE(listed->property("username").toString(), QString());
        // This switch isn't kept with the book; it is on because the setting names the book
        // "Work".
        QVERIFY(listed->property("storeNewFriendsInIt").toBool());
    }

    void aRefusedSynchronisationReportsTheServersAnswerAndKeepsTheSetting() {
        // Given a value beforehand, so that a setting cleared or overwritten by mistake would
        // show.
        setNewFriendsSetting("Other");
        CarddavGui gui;
        auto core = gui.getCore();
        core->setProperty("displayName", QStringLiteral("Work"));
        core->setProperty("uri", QString::fromStdString(bookUrl()));
        core->setProperty("username", QString::fromLatin1(BookUser));
        core->setProperty("password", QStringLiteral("wrong"));
        core->setProperty("realm", QString::fromLatin1(testpeers::Radicale::Realm));
        QSignalSpy synchronized(SettingsCore::getInstance(), &SettingsCore::cardDAVAddressBookSynchronized);
        QSignalSpy saved(core, &CarddavCore::saved);
        core->save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, WaitMs);
        QVERIFY(!saved.first().at(0).toBool());
        QVERIFY(!saved.first().at(1).toString().isEmpty());
        // The notice to the rest of the interface is for successful synchronisations only; the
        // editor's own saved signal comes in both cases.
        QCOMPARE(synchronized.count(), 0);
        QCOMPARE(newFriendsSetting(), "Other");
        // The book stays registered after the refusal, so the user can correct the password
        // without entering it all again.
        QCOMPARE(addressBooks().size(), std::size_t(1));
    }

    // With its switch off, a synchronised book gives up the setting only when the setting names it.
    void aBookWithoutTheSwitchClearsTheSettingOnlyWhenItNamesIt_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("names another book") << "Other"
                                            << "Other";
        QTest::newRow("names this book") << "Work"
                                         << "";
    }
    void aBookWithoutTheSwitchClearsTheSettingOnlyWhenItNamesIt() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Set after init() has cleared it and before the save, whose successful synchronisation
        // decides what becomes of it.
        setNewFriendsSetting(before.toStdString());
        CarddavGui gui;
        auto core = gui.getCore();
        core->setProperty("displayName", QStringLiteral("Work"));
        core->setProperty("uri", QString::fromStdString(bookUrl()));
        core->setProperty("username", QString::fromLatin1(BookUser));
        core->setProperty("password", QString::fromLatin1(BookPassword));
        core->setProperty("realm", QString::fromLatin1(testpeers::Radicale::Realm));
        QSignalSpy saved(core, &CarddavCore::saved);
        core->save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, WaitMs);
        QVERIFY(saved.first().at(0).toBool());
        // "Other" is left alone because another book may own the setting; "Work" is cleared
        // because this book gives it up.
        QCOMPARE(QString::fromStdString(newFriendsSetting()), after);
    }

    // Books by display name, capitals first; a removed friend list of any kind reads them again.
    void addressBooksAreOrderedByNameAndFollowRemovals() {
        for (const auto &name : {"beta", "alpha", "Zeta", "Alpha"})
            addBook(name);
        CarddavProxy proxy;
        QTRY_COMPARE_WITH_TIMEOUT(proxy.getCount(), 4, WaitMs);
        // By character code as well: "Z" is 90 and "a" is 97, so "Zeta" comes before "alpha".
        QCOMPARE(titles(proxy, "displayName"), (QStringList{"Alpha", "Zeta", "alpha", "beta"}));
        proxy.setFilterText(QStringLiteral("zzz"));
        QCOMPARE(proxy.getCount(), 4);

        const auto handles = rows<CarddavGui>(proxy);
        // Two reads of a row give two handles around the same core, so an edit made through one is
        // seen through the other.
        QCOMPARE(rows<CarddavGui>(proxy).front()->getCore(), handles.front()->getCore());
        QVERIFY(rows<CarddavGui>(proxy).front() != handles.front());

        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        inSdkThread([]() {
            // A list of the default type, not an address book, and it is removed again at once.
            // The proxy still reads its rows anew, once, when the notice arrives.
            auto other = engine()->createFriendList();
            other->setDisplayName("scratch");
            engine()->addFriendList(other);
            engine()->removeFriendList(other);
        });
        QTRY_COMPARE_WITH_TIMEOUT(resets.count(), 1, WaitMs);

        proxy.setMaxDisplayItems(1);
        proxy.removeEntriesWithFilter();
        // Here the removal of the shown rows does reach the engine, 4 books becoming 3, while the
        // LDAP proxy only drops them from its list.
        QTRY_COMPARE_WITH_TIMEOUT(addressBooks().size(), std::size_t(3), WaitMs);
        proxy.setMaxDisplayItems(-1);
        // Polled, because the removal's notice makes the proxy read its list again and the rows
        // may change in between.
        QTRY_COMPARE_WITH_TIMEOUT(titles(proxy, "displayName"), (QStringList{"Zeta", "alpha", "beta"}), WaitMs);

        proxy.removeAllEntries();
        QCOMPARE(proxy.getCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(addressBooks().empty(), WaitMs);
    }

    // An editor released before its synchronisation ends reports nothing.
    void anEditorGoneBeforeTheEndOfItsSynchronisationReportsNothing() {
        QSignalSpy synchronized(SettingsCore::getInstance(), &SettingsCore::cardDAVAddressBookSynchronized);
        {
            // The inner block ends right after save(), so the editor is destroyed while its
            // synchronisation is still under way.
            CarddavGui gui;
            auto core = gui.getCore();
            core->setProperty("displayName", QStringLiteral("Work"));
            core->setProperty("uri", QString::fromStdString(bookUrl()));
            core->setProperty("username", QString::fromLatin1(BookUser));
            core->setProperty("password", QString::fromLatin1(BookPassword));
            core->setProperty("realm", QString::fromLatin1(testpeers::Radicale::Realm));
            core->setProperty("storeNewFriendsInIt", true);
            core->save();
        }
        // The model still finishes the synchronisation: the setting follows it.
        QTRY_COMPARE_WITH_TIMEOUT(newFriendsSetting(), std::string("Work"), WaitMs);
        // Delivers signals still queued for this thread, so that the count of 0 means none was
        // sent and not that one is waiting.
        QCoreApplication::processEvents();
        QCOMPARE(synchronized.count(), 0);
    }

    void cleanupTestCase() { App::getInstance()->clean(); }
};

int main(int argc, char *argv[]) {
    // Used in place of a QTEST macro because the tests expect the application and its engine to
    // exist already when initTestCase() runs.
    return inprocess::run<DirectoriesTest>(argc, argv);
}

#include "tst_directories.moc"
