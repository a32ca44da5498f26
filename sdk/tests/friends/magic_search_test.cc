/*
 * Runs contact searches through a real core and compares the names, addresses and source flags
 * that come back. Call logs and a meeting are written straight into the database file before the
 * core is made; friends, an address book and a directory server are then added through the public
 * interface. The server is shared by the tests of one suite, while folder, database and core are
 * new for each test. Answers arrive asynchronously, so a listener gathers them while the core is
 * iterated. Two derived fixtures reuse this world; the last test builds a small core of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>
#include <parlovox/participant_info.hh>

#include <testpeers/slapd.hh>

#include "core/core_test_support.hh"
#include "meeting/conference_info_impl.hh"
#include "storage/call_log_store.hh"
#include "storage/conference_info_store.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

// A text the factory cannot read gives null; throwing here fails the test with the text in
// question instead of storing a null address in a friend or a log.
std::shared_ptr<Address> addr(const std::string &text) {
    auto address = Factory::get()->createAddress(text);
    if (!address)
        throw std::invalid_argument("unreadable address in test: " + text);
    return address;
}

// Stores one list per answer in order of arrival, so a test can wait for a given answer and also
// count how many came.
class ResultsListener : public MagicSearchListener {
public:
    void onSearchResultsReceived(const std::shared_ptr<MagicSearch> &search) override {
        answers.push_back(search->getLastSearch());
    }
    std::vector<std::list<std::shared_ptr<SearchResult>>> answers;
};

// A result as the test reads it: the friend's name, else the address; and the sources that found it.
struct Hit {
    std::string who;
    int sources;
    bool operator==(const Hit &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Hit &hit) {
    return out << "{" << hit.who << ", " << hit.sources << "}";
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of ASCII letters, digits or underscores.
struct SearchCase {
    std::string name;
    std::string filter;
    int sources;
    MagicSearch::Aggregation aggregation;
    std::vector<Hit> expected;
    std::string domain = {};
};

constexpr int Local = MagicSearch::Friends;
constexpr int Logs = MagicSearch::CallLogs;
constexpr int Ldap = MagicSearch::LdapServers;
constexpr int Meetings = MagicSearch::ConferencesInfo;
// Meetings, RemoteCardDAV and Request are not in here. Bob, who is also invited to a meeting, is
// therefore expected without the Meetings flag when this set is asked.
constexpr int Everywhere = Local | Logs | Ldap | MagicSearch::FavoriteFriends;

// Bob is a friend, a directory entry, a caller and invited to a meeting of the account's with Oscar; Zoe is in an
// address book, and in the directory under her address in other capitals; each other name carries one character a
// back end could read as a pattern.
class MagicSearchTest : public ::testing::TestWithParam<SearchCase> {
protected:
    // The searches only read from the server, so one serves the whole suite. The derived fixtures
    // inherit these two functions, and googletest calls them again for each of those suites, which
    // then get a server of their own in the same static pointer.
    static void SetUpTestSuite() {
        sSlapd = std::make_unique<testpeers::Slapd>(
            testpeers::Slapd::Options{.people = {{"Bob Builder", "Builder", {"sip:bob@quilbex7.test"}},
                                                 {"Hundred % Sure", "Sure", {"sip:percent@quilbex7.test"}},
                                                 {"Star*Gazer", "Gazer", {"sip:star@quilbex7.test"}},
                                                 {"Plain Person", "Person", {"sip:plain@quilbex7.test"}},
                                                 {"Zoe Directory", "Directory", {"sip:zoe@Quilbex7.TEST"}}}});
    }
    static void TearDownTestSuite() { sSlapd.reset(); }

    void SetUp() override {
        Factory::get()->setDataDir(mFolder.path());
        // Zed calls twice so that callerWithoutFriendOnce can show the two calls merged. In SQL,
        // LIKE takes _ as any one character: read that way, the filter of underscoreIsLiteral
        // would match the other callers as well.
        seedCallLogs({"sip:bob@quilbex7.test", "sip:zed@quilbex7.test", "sip:under_score@quilbex7.test",
                      "sip:zed@quilbex7.test"});
        // Oscar is no friend. His display name lets the filter MEETING find him, while the result
        // is still written as his bare address.
        seedMeeting("sip:me@quilbex7.test", {"sip:bob@quilbex7.test", "\"Oscar Meeting\" <sip:oscar@quilbex7.test>"});
        seedCallLogs({"sip:conf-1@focus.quilbex7.test"}, true);
        // Made after the seeding, which writes through stores of its own, so that the core starts
        // on a filled database.
        mCore = makeCore(mFolder);
        auto accountParams = mCore->createAccountParams();
        accountParams->setIdentityAddress(addr("sip:me@quilbex7.test"));
        accountParams->enableRegister(false);
        mCore->addAccount(mCore->createAccount(accountParams));

        auto list = mCore->createFriendList();
        list->setDisplayName("app_friends");
        mCore->addFriendList(list);
        const auto befriend = [&](const std::string &name, const std::string &address, bool starred) {
            auto contact = mCore->createFriend();
            contact->setName(name);
            contact->setAddress(addr(address));
            contact->setStarred(starred);
            list->addFriend(contact);
            return contact;
        };
        // Bob alone is starred. His number is added when he is already in the list. The case
        // byPhoneNumber expects the Logs flag although the call log holds no number: a caller
        // counts through the friend he belongs to.
        befriend("Bob Builder", "sip:bob@quilbex7.test", true)->addPhoneNumber("+33 600");
        befriend("Carol 100%", "sip:carol@quilbex7.test", false);
        befriend("Dan_Under", "sip:dan@quilbex7.test", false);
        befriend("Eve (work)", "sip:eve@quilbex7.test", false);
        befriend("Élodie Fabre", "sip:elodie@quilbex7.test", false);
        // Full case folding turns ß into ss, so Straße and STRASSE both become strasse; plain
        // lower case would leave the ß and miss.
        befriend("Hans Straße", "sip:hans@quilbex7.test", false);

        auto book = mCore->createFriendList();
        book->setDisplayName("Work book");
        // The type makes the list's friends count for RemoteCardDAV as well as for Friends. Zoe
        // gets the flags that were asked for: Local alone, RemoteCardDAV alone, or both.
        book->setType(FriendList::Type::CardDAV);
        mCore->addFriendList(book);
        auto zoe = mCore->createFriend();
        zoe->setName("Zoe Book");
        zoe->setAddress(addr("sip:zoe@quilbex7.test"));
        book->addFriend(zoe);

        auto params = mCore->createLdapParams();
        params->setBaseObject(testpeers::Slapd::Base);
        params->setFilter("(|(cn=*)(mail=*))");
        params->setNameAttribute("cn");
        params->setSipAttribute("mail");
        params->enableTls(false);
        params->setBindDn(testpeers::Slapd::AdminDn);
        params->setPassword(sSlapd->adminPassword());
        auto directory = mCore->createLdapRemoteContactDirectory(params);
        directory->setServerUrl(sSlapd->url());
        mCore->addRemoteContactDirectory(directory);
    }
    void TearDown() override {
        // The core goes first, while its folder is still there and still the factory's data
        // directory. The factory outlives the test, so the directory is then set back.
        mCore.reset();
        Factory::get()->setDataDir({});
    }

    // Incoming calls from these addresses, written where the core will read them.
    void seedCallLogs(const std::vector<std::string> &callers, bool conference = false) {
        // SetUp opens this same file three times in turn, each time with the schema of the store
        // it fills. The name must be the one the core opens, or the seeded calls go unseen.
        auto db = storage::Database::open(mFolder.file("parlovox.db"), {storage::CallLogStore::schema()});
        storage::CallLogStore logs(db);
        for (const auto &caller : callers) {
            storage::NewCallLog call;
            call.dir = Call::Dir::Incoming;
            call.from = addr(caller);
            call.to = addr("sip:me@quilbex7.test");
            // The number of logs so far keeps the ids apart: Zed's first call is written after one
            // other and ends in 1, his second after three and ends in 3.
            call.callId = caller + std::to_string(logs.all().size());
            call.conference = conference;
            logs.finish(logs.create(call), {.dir = Call::Dir::Incoming, .answered = true}, 10, 5.0f);
        }
    }

    // A meeting the account organised with these invitees, written where the core will read it.
    void seedMeeting(const std::string &account, const std::vector<std::string> &invitees) {
        storage::ConferenceInfoStore store(
            storage::Database::open(mFolder.file("parlovox.db"), {storage::ConferenceInfoStore::schema()}));
        meeting::ConferenceInfoImpl info;
        info.setUid("planning@quilbex7.test");
        info.setUri(addr("sip:conf-1@focus.quilbex7.test"));
        info.setOrganizer(addr(account));
        info.setSubject("Planning");
        std::list<std::shared_ptr<ParticipantInfo>> participants;
        for (const auto &invitee : invitees)
            participants.push_back(Factory::get()->createParticipantInfo(addr(invitee)));
        info.setParticipantInfos(participants);
        ASSERT_TRUE(store.save(account, info));
    }

    // Runs one search to its first answer. An answer without results still adds an empty list, so
    // a search that finds nothing ends the wait, while one that never answers fails the
    // EXPECT_TRUE even if the case expects no hits. ASSERT_TRUE cannot stand in a function that
    // returns a value, hence the check before front().
    std::vector<Hit> search(const SearchCase &wanted) {
        auto magic = mCore->createMagicSearch();
        auto listener = std::make_shared<ResultsListener>();
        magic->addListener(listener);
        magic->getContactsListAsync(wanted.filter, wanted.domain, wanted.sources, wanted.aggregation);
        EXPECT_TRUE(iterateUntil(mCore, [&] { return !listener->answers.empty(); }));
        std::vector<Hit> hits;
        if (listener->answers.empty())
            return hits;
        for (const auto &result : listener->answers.front()) {
            const auto &contact = result->getFriend();
            // Results from the directory carry a friend too, so Hundred % Sure appears by name
            // though no list holds it. Without a friend the address is written without its display
            // name.
            hits.push_back(
                {contact ? contact->getName() : result->getAddress()->asStringUriOnly(), result->getSourceFlags()});
        }
        return hits;
    }

    static std::unique_ptr<testpeers::Slapd> sSlapd;
    TempFolder mFolder;
    std::shared_ptr<Core> mCore;
};

std::unique_ptr<testpeers::Slapd> MagicSearchTest::sSlapd;

// The vectors are compared in order and the flags as a whole, so each row checks sorting, merging
// and sources at once.
TEST_P(MagicSearchTest, findsAndMergesAcrossSources) {
    EXPECT_EQ(search(GetParam()), GetParam().expected) << sSlapd->log();
}

using Agg = MagicSearch::Aggregation;

// With Agg::Friend the flags of Bob come back joined in one result; with Agg::None each source
// gives its own, in the order friends, logs, directory. Request returns the typed address itself,
// though nobody has it. In otherDomainFindsNothing the text matches Bob and the domain rules him
// out. Élodie follows Zoe, so É is not sorted as E.
INSTANTIATE_TEST_SUITE_P(
    Filters, MagicSearchTest,
    ::testing::Values(
        SearchCase{"samePersonEverywhereIsOneResult",
                   "bob",
                   Everywhere,
                   Agg::Friend,
                   {{"Bob Builder", Local | Logs | Ldap | MagicSearch::FavoriteFriends}}},
        SearchCase{"withoutAggregationEachSourceAnswers",
                   "bob",
                   Local | Logs | Ldap,
                   Agg::None,
                   {{"Bob Builder", Local}, {"Bob Builder", Logs}, {"Bob Builder", Ldap}}},
        SearchCase{"capitalsFindAnAsciiName", "BUILDER", Local, Agg::Friend, {{"Bob Builder", Local}}},
        SearchCase{"byPhoneNumber",
                   "+33 6",
                   Everywhere,
                   Agg::Friend,
                   {{"Bob Builder", Local | Logs | MagicSearch::FavoriteFriends}}},
        SearchCase{"emptyFilterListsEveryFriendByName",
                   "",
                   Local,
                   Agg::Friend,
                   {{"Bob Builder", Local},
                    {"Carol 100%", Local},
                    {"Dan_Under", Local},
                    {"Eve (work)", Local},
                    {"Hans Straße", Local},
                    {"Zoe Book", Local},
                    {"Élodie Fabre", Local}}},
        SearchCase{"addressBookCopy",
                   "zoe",
                   MagicSearch::RemoteCardDAV,
                   Agg::Friend,
                   {{"Zoe Book", MagicSearch::RemoteCardDAV}}},
        SearchCase{"addressBookCopyAmongFriends",
                   "zoe",
                   Everywhere | MagicSearch::RemoteCardDAV,
                   Agg::Friend,
                   {{"Zoe Book", Local | Ldap | MagicSearch::RemoteCardDAV}}},
        SearchCase{"favouritesOnly",
                   "",
                   MagicSearch::FavoriteFriends,
                   Agg::Friend,
                   {{"Bob Builder", MagicSearch::FavoriteFriends}}},
        SearchCase{"percentIsLiteral", "%", Everywhere, Agg::Friend, {{"Carol 100%", Local}, {"Hundred % Sure", Ldap}}},
        SearchCase{"underscoreIsLiteral",
                   "_",
                   Everywhere,
                   Agg::Friend,
                   {{"Dan_Under", Local}, {"sip:under_score@quilbex7.test", Logs}}},
        SearchCase{"starIsLiteral", "*", Everywhere, Agg::Friend, {{"Star*Gazer", Ldap}}},
        SearchCase{"parenthesisIsLiteral", "(", Everywhere, Agg::Friend, {{"Eve (work)", Local}}},
        SearchCase{"accentFoldsCase", "é", Local, Agg::Friend, {{"Élodie Fabre", Local}}},
        SearchCase{"capitalAccentFoldsCase", "ÉLODIE", Local, Agg::Friend, {{"Élodie Fabre", Local}}},
        SearchCase{"sharpSFoldsToDoubleS", "STRASSE", Local, Agg::Friend, {{"Hans Straße", Local}}},
        SearchCase{"doubleSFindsSharpS", "strasse", Local, Agg::Friend, {{"Hans Straße", Local}}},
        SearchCase{"meetingInvitee", "oscar", Meetings, Agg::Friend, {{"sip:oscar@quilbex7.test", Meetings}}},
        SearchCase{"meetingInviteeByName", "MEETING", Meetings, Agg::Friend, {{"sip:oscar@quilbex7.test", Meetings}}},
        SearchCase{
            "friendInvitedToAMeeting", "bob", Local | Meetings, Agg::Friend, {{"Bob Builder", Local | Meetings}}},
        SearchCase{"meetingsLeaveTheAccountOut", "me@", Meetings, Agg::Friend, {}},
        SearchCase{"aConferenceCalledIsNotAPerson", "focus", Logs | Meetings, Agg::Friend, {}},
        SearchCase{"callerWithoutFriendOnce", "zed", Everywhere, Agg::Friend, {{"sip:zed@quilbex7.test", Logs}}},
        SearchCase{"typedAddress",
                   "sip:new@quilbex7.test",
                   MagicSearch::Request | Local,
                   Agg::Friend,
                   {{"sip:new@quilbex7.test", MagicSearch::Request}}},
        SearchCase{"otherDomainFindsNothing", "bob", Everywhere, Agg::Friend, {}, "elsewhere.test"},
        SearchCase{"noSource", "bob", MagicSearch::None, Agg::Friend, {}}),
    [](const auto &info) { return info.param.name; });

// Used with TEST_F, so there is no parameter and GetParam must not be called; search() takes its
// case as an argument and works here as well.
class MagicSearchRenameTest : public MagicSearchTest {};

// A name changed through the friend or through its card is what later searches match and order by, never the old
// one.
TEST_F(MagicSearchRenameTest, aRenamedFriendIsFoundAndOrderedByItsNewName) {
    auto carol = mCore->findFriend(addr("sip:carol@quilbex7.test"));
    auto dan = mCore->findFriend(addr("sip:dan@quilbex7.test"));
    ASSERT_TRUE(carol && dan);
    carol->setName("Zelda Renamed");
    dan->createVcard("Dan_Under")->setFullName("ÅSA RENAMED");
    // Only the old names hold 100 and under; neither is in a friend's address, so a hit could come
    // only from a stale name.
    EXPECT_EQ(search({"old", "100", Local, Agg::Friend, {}}), std::vector<Hit>{});
    EXPECT_EQ(search({"old", "under", Local, Agg::Friend, {}}), std::vector<Hit>{});
    EXPECT_EQ(search({"new", "renamed", Local, Agg::Friend, {}}),
              (std::vector<Hit>{{"Zelda Renamed", Local}, {"ÅSA RENAMED", Local}}));
    EXPECT_EQ(search({"folded", "åsa", Local, Agg::Friend, {}}), (std::vector<Hit>{{"ÅSA RENAMED", Local}}));
    // The order follows the new names: Zelda falls between Hans and Zoe, and Å comes before É.
    EXPECT_EQ(search({"all", "", Local, Agg::Friend, {}}), (std::vector<Hit>{{"Bob Builder", Local},
                                                                             {"Eve (work)", Local},
                                                                             {"Hans Straße", Local},
                                                                             {"Zelda Renamed", Local},
                                                                             {"Zoe Book", Local},
                                                                             {"ÅSA RENAMED", Local},
                                                                             {"Élodie Fabre", Local}}));
}

class MagicSearchPaceTest : public MagicSearchTest {};

// Typing fast asks a directory at most once per its delay: the first text goes at once, a text replaced while it
// waits for its turn never reaches the server, and the last one does, when its turn comes.
TEST_F(MagicSearchPaceTest, asksADirectoryAtMostOncePerDelay) {
    constexpr auto Delay = std::chrono::milliseconds(1500);
    mCore->getRemoteContactDirectories().front()->getLdapParams()->setDelay(static_cast<int>(Delay.count()));
    const std::size_t before = sSlapd->searchFilters().size();
    auto magic = mCore->createMagicSearch();
    auto listener = std::make_shared<ResultsListener>();
    magic->addListener(listener);

    const auto start = std::chrono::steady_clock::now();
    // The core is not iterated between the three calls. The text bui goes out at once, buil waits
    // and is replaced by builder, and builder leaves when 1500 ms have passed.
    for (const char *text : {"bui", "buil", "builder"})
        magic->getContactsListAsync(text, "", Ldap, MagicSearch::Aggregation::Friend);
    ASSERT_TRUE(iterateUntil(mCore, [&] { return !listener->answers.empty(); }));
    // The clock starts before the first request, so an answer any earlier than the delay means
    // that builder did not wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start, Delay);
    ASSERT_EQ(listener->answers.size(), 1u);
    ASSERT_EQ(listener->answers.front().size(), 1u);
    EXPECT_EQ(listener->answers.front().front()->getFriend()->getName(), "Bob Builder");

    const auto filters = sSlapd->searchFilters();
    // Two more filters than before: a third would be buil. The count is asserted because the next
    // lines index with it.
    ASSERT_EQ(filters.size(), before + 2) << sSlapd->log();
    EXPECT_NE(filters[before].find("*bui*"), std::string::npos) << filters[before];
    EXPECT_NE(filters[before + 1].find("*builder*"), std::string::npos) << filters[before + 1];
}

TEST(MagicSearchLimitTest, cutsTheResultsAndTheText) {
    TempFolder folder;
    auto core = makeCore(folder);
    auto list = core->createFriendList();
    core->addFriendList(list);
    // Starting at 100 gives every name three digits, Friend 100 to Friend 139, so alphabetical
    // order is also numeric order. From 0, Friend 10 would sort before Friend 2.
    for (int i = 0; i < 40; ++i) {
        auto contact = core->createFriend();
        contact->setName("Friend " + std::to_string(100 + i));
        list->addFriend(contact);
    }
    auto longName = core->createFriend();
    longName->setName(std::string(300, 'x'));
    list->addFriend(longName);

    auto magic = core->createMagicSearch();
    auto listener = std::make_shared<ResultsListener>();
    magic->addListener(listener);
    magic->setLimitedSearch(true);
    magic->setSearchLimit(30);
    magic->getContactsListAsync("friend", "", MagicSearch::Friends, MagicSearch::Aggregation::Friend);
    ASSERT_TRUE(iterateUntil(core, [&] { return listener->answers.size() == 1; }));
    ASSERT_EQ(listener->answers.back().size(), 30u);
    EXPECT_EQ(listener->answers.back().front()->getFriend()->getName(), "Friend 100");

    // 257 characters: only the first 256 take part, so a name of 300 still matches.
    magic->getContactsListAsync(std::string(256, 'x') + "y", "", MagicSearch::Friends,
                                MagicSearch::Aggregation::Friend);
    ASSERT_TRUE(iterateUntil(core, [&] { return listener->answers.size() == 2; }));
    ASSERT_EQ(listener->answers.back().size(), 1u);
    // Compares pointers: the result holds the very friend that was added.
    EXPECT_EQ(listener->answers.back().front()->getFriend(), longName);
}

} // namespace
