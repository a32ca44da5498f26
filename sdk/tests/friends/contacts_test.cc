/*
 * Exercises friend lists, contact search and LDAP directories through a real core, plus the pure
 * text functions that build LDAP filters and SIP addresses. The fixture keeps one temporary folder
 * per test and can replace the core on top of it, so whatever a test finds after a restart must
 * have come from storage. LDAP searches run against a slapd started by the test: a directory is
 * registered with the core, a search is sent, and the core is iterated until the listener holds
 * the answer. The pure functions are checked directly, without a core or server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>

#include <testpeers/slapd.hh>

#include "core/core_test_support.hh"
#include "ldap/directory_query.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

// Throws rather than returning null, so a mistyped address stops the test here instead of
// travelling into setAddress or findFriend as a null pointer.
std::shared_ptr<Address> contactAddress(const std::string &text) {
    auto address = Factory::get()->createAddress(text);
    if (!address)
        throw std::invalid_argument("unreadable address in test: " + text);
    return address;
}

class ContactsResultsListener : public MagicSearchListener {
public:
    void onSearchResultsReceived(const std::shared_ptr<MagicSearch> &search) override {
        answers.push_back(search->getLastSearch());
    }
    // One entry per callback. An answer without hits is stored as an empty list and still counts,
    // which lets search() tell "answered with nothing" from "not answered yet".
    std::vector<std::list<std::shared_ptr<SearchResult>>> answers;
};

// A core whose database lives in the test's folder.
class ContactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Factory::get()->setDataDir(mFolder.path());
        mCore = makeCore(mFolder);
    }
    // The core goes first, while its folder and the configured path still exist. The factory is
    // shared by the tests of this process, so its path is cleared for the next one.
    void TearDown() override {
        mCore.reset();
        Factory::get()->setDataDir({});
    }

    // The explicit reset matters: assignment alone would build the new core before letting go of
    // the old one, with both on the same folder. Friends and lists obtained earlier belong to the
    // former core, so look them up again afterwards.
    void restartCore() {
        mCore.reset();
        mCore = makeCore(mFolder);
    }

    // Each star in the filter is a slot for the typed text: searching "bob" asks for
    // (|(cn=*bob*)(mail=*bob*)). The SIP domain completes mail values that carry none. The server
    // address is set on the directory, not through the parameters, and before the core gets to
    // know the directory.
    std::shared_ptr<RemoteContactDirectory> addDirectory(const testpeers::Slapd &slapd) {
        auto params = mCore->createLdapParams();
        params->setBaseObject(testpeers::Slapd::Base);
        params->setFilter("(|(cn=*)(mail=*))");
        params->setNameAttribute("cn");
        params->setSipAttribute("mail");
        params->setSipDomain("quilbex7.test");
        params->enableTls(false);
        params->setBindDn(testpeers::Slapd::AdminDn);
        params->setPassword(slapd.adminPassword());
        auto directory = mCore->createLdapRemoteContactDirectory(params);
        directory->setServerUrl(slapd.url());
        mCore->addRemoteContactDirectory(directory);
        return directory;
    }

    // Uses a new search object and listener per call, so answers of successive searches cannot
    // mix. The checks are EXPECT because ASSERT needs a function returning void.
    std::list<std::shared_ptr<SearchResult>> search(const std::string &text, int sources) {
        auto magic = mCore->createMagicSearch();
        auto listener = std::make_shared<ContactsResultsListener>();
        magic->addListener(listener);
        magic->getContactsListAsync(text, "", sources, MagicSearch::Aggregation::Friend);
        EXPECT_TRUE(iterateUntil(mCore, [&] { return !listener->answers.empty(); }));
        // Keeps the core running a little after the first answer. Without this the count below
        // would be taken too early to notice a second one.
        iterateFor(mCore, std::chrono::milliseconds(50));
        EXPECT_EQ(listener->answers.size(), 1u) << "one answer per search";
        // After a timeout there is no front element to read, so an empty list is returned; the
        // test has already been marked as failed by then.
        return listener->answers.empty() ? std::list<std::shared_ptr<SearchResult>>{} : listener->answers.front();
    }

    // Declared before the core so that it is destroyed after it.
    TempFolder mFolder;
    std::shared_ptr<Core> mCore;
};

TEST_F(ContactsTest, keepsFriendListsAcrossRestarts) {
    auto list = mCore->createFriendList();
    list->setDisplayName("app_friends");
    mCore->addFriendList(list);
    auto bob = mCore->createFriend();
    bob->setName("Bob Builder");
    bob->setAddress(contactAddress("sip:bob@quilbex7.test"));
    bob->setPhoto("image://avatar/bob.png");
    ASSERT_EQ(list->addFriend(bob), FriendList::Status::OK);
    // Changes a friend that is already in a stored list. The lookup after the restart uses this
    // second address, so it succeeds only if the change made between edit() and done() was saved
    // too.
    bob->edit();
    bob->addAddress(contactAddress("sip:robert@quilbex7.test"));
    bob->done();
    EXPECT_EQ(mCore->findFriend(contactAddress("sip:bob@quilbex7.test")), bob) << "the same object as in the list";

    restartCore();

    auto again = mCore->getFriendListByName("app_friends");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getType(), FriendList::Type::Default);
    // The upper-case domain checks that host names are matched without regard to case.
    auto found = mCore->findFriend(contactAddress("sip:robert@QUILBEX7.test"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getName(), "Bob Builder");
    EXPECT_EQ(found->getPhoto(), "image://avatar/bob.png");
    EXPECT_EQ(found->getFriendList(), again);
    // Two addresses must come back as one friend, not as two.
    EXPECT_EQ(again->getFriends().size(), 1u);
    EXPECT_FALSE(mCore->findFriend(contactAddress("sip:carol@quilbex7.test")));
}

TEST_F(ContactsTest, removedListAndFriendAreGoneAfterRestart) {
    auto list = mCore->createFriendList();
    list->setDisplayName("ldap_friends");
    list->setType(FriendList::Type::ApplicationCache);
    mCore->addFriendList(list);
    auto keep = mCore->createFriendList();
    keep->setDisplayName("app_friends");
    mCore->addFriendList(keep);
    auto bob = mCore->createFriend();
    bob->setAddress(contactAddress("sip:bob@quilbex7.test"));
    keep->addFriend(bob);
    EXPECT_EQ(list->addFriend(bob), FriendList::Status::InvalidFriend) << "a friend is in one list";
    // Removes at both levels: bob from a list that stays, then a whole list. After the restart the
    // first list must exist but be empty, and the second must be gone.
    EXPECT_EQ(keep->removeFriend(bob), FriendList::Status::OK);
    mCore->removeFriendList(list);

    restartCore();

    EXPECT_FALSE(mCore->getFriendListByName("ldap_friends"));
    ASSERT_TRUE(mCore->getFriendListByName("app_friends"));
    EXPECT_TRUE(mCore->getFriendListByName("app_friends")->getFriends().empty());
}

TEST_F(ContactsTest, searchesAnLdapDirectory) {
    testpeers::Slapd slapd({{{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}},
                             {"Carol Singer", "Singer", {"carol"}},
                             {"Dave Other", "Other", {"sip:dave@elsewhere.test"}},
                             {"Erin Mobile", "Mobile", {"+49 170 123-45 67"}}}});
    addDirectory(slapd);

    // No CardDAV directory was added. Asking for that source as well must neither hold back the
    // answer nor produce a second one.
    const auto bob = search("bob", MagicSearch::LdapServers | MagicSearch::RemoteCardDAV);
    ASSERT_EQ(bob.size(), 1u) << slapd.log();
    EXPECT_EQ(bob.front()->getFriend()->getName(), "Bob Builder");
    EXPECT_EQ(bob.front()->getAddress()->asStringUriOnly(), "sip:bob@quilbex7.test");
    EXPECT_TRUE(bob.front()->hasSourceFlag(MagicSearch::LdapServers));
    EXPECT_FALSE(bob.front()->getFriend()->getFriendList()) << "a directory hit is in no list";

    const auto carol = search("Carol", MagicSearch::LdapServers);
    ASSERT_EQ(carol.size(), 1u);
    EXPECT_EQ(carol.front()->getAddress()->asStringUriOnly(), "sip:carol@quilbex7.test")
        << "a bare value gets the directory's SIP domain";

    const auto erin = search("Erin", MagicSearch::LdapServers);
    ASSERT_EQ(erin.size(), 1u) << slapd.log();
    ASSERT_TRUE(erin.front()->getAddress()) << "a number written with spaces is callable";
    // Spaces and the hyphen are dropped from "+49 170 123-45 67", and user=phone marks the result
    // as a number.
    EXPECT_EQ(erin.front()->getAddress()->asStringUriOnly(), "sip:+491701234567@quilbex7.test;user=phone");
}

TEST_F(ContactsTest, typedFilterCharactersReachTheServerEscaped) {
    testpeers::Slapd slapd({{{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}}}});
    addDirectory(slapd);

    // Put in unescaped, this text would close the cn condition and open another that matches any
    // name, so Bob would be found.
    EXPECT_TRUE(search("*)(cn=*", MagicSearch::LdapServers).empty()) << "the text cannot widen the filter";
    // An empty result alone could also mean that nothing was sent, so the filter that reached the
    // server is checked. Its hex digits are upper case here, while escapeFilterValue writes lower
    // case.
    const auto filters = slapd.searchFilters();
    ASSERT_EQ(filters.size(), 1u) << slapd.log();
    EXPECT_NE(filters.front().find("\\2A\\29\\28cn=\\2A"), std::string::npos) << filters.front();
}

TEST_F(ContactsTest, localFriendsAndNoSourceAnswerOnce) {
    auto list = mCore->createFriendList();
    list->setDisplayName("app_friends");
    mCore->addFriendList(list);
    auto bob = mCore->createFriend();
    bob->setName("Bob Builder");
    bob->setAddress(contactAddress("sip:bob@quilbex7.test"));
    list->addFriend(bob);

    // "build" occurs in the name but not in the address, and in another case, so this hit needs a
    // case-insensitive match inside the name.
    const auto found = search("build", MagicSearch::Friends);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->getFriend(), bob);
    // With no source to ask, an empty answer must still arrive; search() fails the test if the
    // listener is not called.
    EXPECT_TRUE(search("bob", MagicSearch::None).empty());
}

struct EscapeCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    std::string name;
    std::string text;
    std::string escaped;
};

class FilterEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(FilterEscapeTest, escapesFilterValuesAsRfc4515Says) {
    EXPECT_EQ(ldap::escapeFilterValue(GetParam().text), GetParam().escaped);
}

// The "nul" text passes its length, 3 + 1 + 3 = 7, because a string built from the literal alone
// would end at the zero byte. The last two cases show that SIP punctuation and UTF-8 bytes pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(Values, FilterEscapeTest,
                         ::testing::Values(EscapeCase{"plain", "bob", "bob"}, EscapeCase{"star", "a*b", "a\\2ab"},
                                           EscapeCase{"parentheses", "(x)", "\\28x\\29"},
                                           EscapeCase{"backslash", "back\\slash", "back\\5cslash"},
                                           EscapeCase{"nul", std::string("nul\0end", 7), "nul\\00end"},
                                           EscapeCase{"sipAddress", "sip:bob@host;a=b", "sip:bob@host;a=b"},
                                           EscapeCase{"utf8", "é", "é"}),
                         [](const auto &info) { return info.param.name; });

TEST(LdapFilterTest, everyStarOfTheTemplateBecomesTheText) {
    // The star typed by the user turns into \2a, while the ones put around the text stay
    // wildcards. Empty text leaves a single star, not two.
    EXPECT_EQ(ldap::buildFilter("(|(cn=*)(mail=*))", "b*b"), "(|(cn=*b\\2ab*)(mail=*b\\2ab*))");
    EXPECT_EQ(ldap::buildFilter("(sn=*)", ""), "(sn=*)");
}

// The form of the value decides: one with a scheme is kept as it is, one with "@" keeps its own
// domain, and a bare one takes the given domain, or none if that is empty. Numbers lose spaces,
// brackets, dots and hyphens first.
TEST(LdapFilterTest, directoryValuesBecomeSipAddresses) {
    EXPECT_EQ(ldap::sipUriFromValue("sip:bob@a.test", "b.test"), "sip:bob@a.test");
    EXPECT_EQ(ldap::sipUriFromValue("bob", "b.test"), "sip:bob@b.test");
    EXPECT_EQ(ldap::sipUriFromValue("bob@a.test", "b.test"), "sip:bob@a.test");
    EXPECT_EQ(ldap::sipUriFromValue("bob", ""), "sip:bob");
    EXPECT_EQ(ldap::sipUriFromValue(" +49 (170) 123-45.67 ", "b.test"), "sip:+491701234567@b.test;user=phone");
    EXPECT_EQ(ldap::sipUriFromValue("0170 1234", ""), "sip:01701234;user=phone");
    EXPECT_EQ(ldap::sipUriFromValue("tel:+49 170", "b.test"), "tel:+49 170") << "a scheme is the value's own";
}

// Saving an LDAP server replaces its directory by one made from the same parameters: the address goes along.
TEST_F(ContactsTest, aDirectoryMadeAgainFromItsParametersKeepsTheServerUrl) {
    auto params = mCore->createLdapParams();
    auto first = mCore->createLdapRemoteContactDirectory(params);
    EXPECT_EQ(first->getServerUrl(), "");
    first->setServerUrl("ldap://127.0.0.1:3389");
    auto second = mCore->createLdapRemoteContactDirectory(first->getLdapParams());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getServerUrl(), "ldap://127.0.0.1:3389");
    second->setServerUrl("ldaps://127.0.0.1:3636");
    EXPECT_EQ(first->getServerUrl(), "ldaps://127.0.0.1:3636") << "one address per parameter set";
    // A fresh parameter set starts without an address, so sharing stops at directories made from
    // the same set.
    EXPECT_EQ(mCore->createLdapRemoteContactDirectory(mCore->createLdapParams())->getServerUrl(), "");
}

TEST_F(ContactsTest, keepsLdapDirectoriesAcrossRestarts) {
    // The two directories differ only in their URL, so the URL tells which one survived the
    // removal.
    for (const std::string url : {"ldap://127.0.0.1:3389", "ldaps://127.0.0.1:3636"}) {
        auto params = mCore->createLdapParams();
        params->setBaseObject("dc=quilbex7,dc=test");
        params->setFilter("(cn=*)");
        params->enableTls(false);
        params->setPassword("bind secret");
        params->setDebugLevel(Ldap::DebugLevel::Verbose);
        auto directory = mCore->createLdapRemoteContactDirectory(params);
        directory->setServerUrl(url);
        directory->setLimit(7);
        mCore->addRemoteContactDirectory(directory);
    }
    mCore->removeRemoteContactDirectory(mCore->getRemoteContactDirectories().front());

    restartCore();

    const auto directories = mCore->getRemoteContactDirectories();
    ASSERT_EQ(directories.size(), 1u);
    // Refers into the local list, which keeps the directory alive through its removal from the
    // core below.
    const auto &kept = directories.front();
    EXPECT_EQ(kept->getServerUrl(), "ldaps://127.0.0.1:3636");
    EXPECT_EQ(kept->getLimit(), 7u);
    // Neither the timeout nor the enabled flag was set above, so these two checks expect the
    // default values after reloading.
    EXPECT_EQ(kept->getTimeout(), 5u);
    EXPECT_EQ(kept->getLdapParams()->getBaseObject(), "dc=quilbex7,dc=test");
    EXPECT_EQ(kept->getLdapParams()->getFilter(), "(cn=*)");
    EXPECT_FALSE(kept->getLdapParams()->tlsEnabled());
    EXPECT_EQ(kept->getLdapParams()->getPassword(), "bind secret");
    EXPECT_EQ(kept->getLdapParams()->getDebugLevel(), Ldap::DebugLevel::Verbose);
    EXPECT_TRUE(kept->getLdapParams()->getEnabled());

    // This directory was loaded from storage rather than created in this run; its removal must be
    // stored as well.
    mCore->removeRemoteContactDirectory(kept);
    restartCore();
    EXPECT_TRUE(mCore->getRemoteContactDirectories().empty());
}

} // namespace
