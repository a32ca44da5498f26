/*
 * Runs the engine host's search and start-up against a slapd directory that holds Bob and Carol.
 * Engine calls are wrapped in inSdkThread(), while answers come back as CoreModel signals that the
 * test thread waits for with its event loop running. One core and its LDAP list are shared by the
 * tests, which Qt Test runs in the order they are declared: the first one expects exactly one copy
 * in that list, so it has to stay ahead of the search for Carol. The last one starts the core
 * again and must then add the directory anew.
 */
#include "InProcessApp.hpp"
#include "Recorder.hpp"
#include "SdkThread.hpp"
#include "models/contact/ContactFinder.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>

#include <testpeers/slapd.hh>

namespace {
constexpr int SearchTimeoutMs = 15000;
// Leaves out MagicSearch::Friends, so Bob has to come from the directory in the second round too,
// and not from the copy the first round left.
constexpr int Directories = parlovox::MagicSearch::LdapServers | parlovox::MagicSearch::RemoteCardDAV;
} // namespace

// The engine host's contact search and its start-up steps, with the real engine and an LDAP directory.
class ContactSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Slapd> mSlapd;

    static std::shared_ptr<parlovox::Core> core() {
        return inSdkThread([]() { return CoreModel::getInstance()->getCore(); });
    }

    // The directory lives in the core only: each new core needs it again.
    void addDirectory() {
        // Read in the calling thread and captured by value, so the engine's thread works on its
        // own copies and does not touch mSlapd.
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
        });
    }

    static std::size_t ldapFriendCount() {
        // A missing list counts as 0, the same as an empty one.
        return inSdkThread([]() {
            auto list = CoreModel::getInstance()->getCore()->getFriendListByName(FriendLists::LdapListName);
            return list ? list->getFriends().size() : std::size_t(0);
        });
    }

private slots:
    void initTestCase() {
        try {
            mSlapd = std::make_unique<testpeers::Slapd>(
                testpeers::Slapd::Options{.people = {{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}},
                                                     {"Carol Singer", "Singer", {"sip:carol@quilbex7.test"}}}});
        } catch (const std::exception &error) {
            // QFAIL returns from the slot, so addDirectory() is not reached with a null mSlapd.
            QFAIL(error.what());
        }
        addDirectory();
    }

    // The core-wide search answers with its filter, keeps a directory hit in the LDAP list and tells of it once.
    void directoryHitsLandInTheLdapListOnce() {
        auto model = CoreModel::getInstance();
        QSignalSpy answers(model.get(), &CoreModel::magicSearchResultReceived);
        Recorder<std::shared_ptr<parlovox::Friend>> created;
        // The direct connection runs the lambda in the thread that emits. It holds a reference to
        // `created`, so it has to be cut before that goes out of scope; with the model as
        // receiver, disconnect() can name it without a stored handle.
        connect(
            model.get(), &CoreModel::friendCreated, model.get(),
            [&created](const auto &contact) { created.add(contact); }, Qt::DirectConnection);
        // The same search twice: the answers go from 1 to 2, while `created` must stay at 1
        // because Bob is in the list by the second round.
        for (int round = 0; round < 2; ++round) {
            inSdkThread([model]() {
                model->runMagicSearch(QStringLiteral("bob"), Directories,
                                      static_cast<int>(ParlovoxEnums::MagicSearchAggregation::Friend), 50);
            });
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), round + 1, SearchTimeoutMs);
            QCOMPARE(answers.last().at(0).toString(), QStringLiteral("bob"));
        }
        disconnect(model.get(), &CoreModel::friendCreated, model.get(), nullptr);
        QCOMPARE(created.values().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(created.values().front()->getName()), QStringLiteral("Bob Builder"));
        QCOMPARE(ldapFriendCount(), std::size_t(1));
        // Holds a bool: whether the list is of the ApplicationCache type.
        const auto listName = inSdkThread([]() {
            auto list = CoreModel::getInstance()->getCore()->getFriendListByName(FriendLists::LdapListName);
            return list->getType() == parlovox::FriendList::Type::ApplicationCache;
        });
        QVERIFY(listName);
    }

    // An unknown caller starts one directory search; its answer names the caller from then on.
    void anUnknownAddressIsFoundThroughTheDirectory() {
        auto model = CoreModel::getInstance();
        QSignalSpy answers(model.get(), &CoreModel::magicSearchResultReceived);
        const QString carol = QStringLiteral("sip:carol@quilbex7.test");
        // This lookup finds nobody and is what starts the search, so the spy has to exist before
        // it.
        QVERIFY(!inSdkThread([carol]() { return ContactFinder::findFriend(carol); }));
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, SearchTimeoutMs);
        QCOMPARE(answers.last().at(0).toString(), carol);
        auto found = inSdkThread([carol]() { return ContactFinder::findFriend(carol); });
        QVERIFY(found);
        QCOMPARE(QString::fromStdString(found->getName()), QStringLiteral("Carol Singer"));
    }

    // The setting decides whether the LDAP copies survive a start; friends' presence is watched after any start.
    void ldapFriendsAreClearedAtStartOnlyWhenAsked_data() {
        QTest::addColumn<bool>("clear");
        QTest::newRow("kept") << false;
        QTest::newRow("cleared") << true;
    }
    // With "kept" the count stays above 0 and the comparison is false == false; with "cleared" it
    // is 0 and the comparison is true == true.
    void ldapFriendsAreClearedAtStartOnlyWhenAsked() {
        QFETCH(bool, clear);
        inSdkThread([clear]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto list = engine->getFriendListByName(FriendLists::LdapListName);
            // Earlier tests may have left the list and its copies behind. Making them only when
            // absent lets this test also run alone.
            if (!list) {
                list = engine->createFriendList();
                list->setDisplayName(FriendLists::LdapListName);
                list->setType(parlovox::FriendList::Type::ApplicationCache);
                engine->addFriendList(list);
            }
            if (list->getFriends().empty()) {
                auto contact = engine->createFriend();
                contact->setName("Kept copy");
                contact->setAddress(parlovox::Factory::get()->createAddress("sip:copy@quilbex7.test"));
                list->addFriend(contact);
            }
            // Has to be set before initCore(), since the start is what acts on it.
            engine->getConfig()->setInt("ui", "clear_local_ldap_friends_upon_startup", clear ? 1 : 0);
            engine->getConfig()->sync();
        });
        QVERIFY(ldapFriendCount() > 0);
        App::getInstance()->initCore();
        QCOMPARE(ldapFriendCount() == 0, clear);
        QVERIFY2(inSdkThread([]() { return CoreModel::getInstance()->getCore()->friendListSubscriptionEnabled(); }),
                 "every start watches the friends' presence");
        // Set back to 0 so that a later start keeps its copies.
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setInt("ui", "clear_local_ldap_friends_upon_startup", 0);
        });
        addDirectory();
    }

    // The application goes down here, while slapd still runs: mSlapd is released later, with the
    // test object.
    void cleanupTestCase() { App::getInstance()->clean(); }
};

int main(int argc, char *argv[]) {
    return inprocess::run<ContactSearchTest>(argc, argv);
}

#include "tst_contactsearch.moc"
