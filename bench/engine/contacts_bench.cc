// What contacts cost at 10,000 friends: importing a 10,000-card vCard file into a stored list, a contact search
// over them (the local friends alone, then together with an LDAP directory), and address-book synchronisations of
// 1,000 changes against radicale (pushing them, and a second engine pulling them). The push is measured against
// radicale's own cost for the same 1,000 PUTs sent by a plain HTTP client to the same server, once before and once
// after it, each into an empty book of its own as the engine's is.
// Run by hand: parlovox_contacts_bench [cards synchronised, default 1,000]; it prints one figure a line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>

#include <testpeers/radicale.hh>
#include <testpeers/slapd.hh>

#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

#include "short_run.hh"

namespace {

using Clock = std::chrono::steady_clock;
using parlovox::test::iterateOnWake;
using parlovox::test::iterateUntil;
using parlovox::test::makeCore;
using parlovox::test::TempFolder;

// The sizes are printed along with the results, so a figure can be read together with the number
// of friends or directory entries behind it.
const int FriendCount = benchSize(10000, 200);
const int DirectoryPeople = benchSize(2000, 100);
// Cards of the address-book figures; the first argument changes it.
int SyncCount = 1000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One vCard of the import file, with the CRLF line ends the format asks for. The number keeps UID,
// name, address and phone distinct, while the company repeats every 97 cards: cards 0 and 97 both
// carry "Company 0".
std::string card(int i) {
    const std::string n = std::to_string(i);
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:bench-" + n + "\r\nFN:Person " + n + "\r\nN:Person;" + n +
           ";;;\r\nORG:Company " + std::to_string(i % 97) + "\r\nIMPP:sip:user" + n +
           "@quilbex7.test\r\nTEL;TYPE=work:+33 1 00 " + n + "\r\nEND:VCARD\r\n";
}

// Hands the result of an asynchronous search to the loop in timeSearch. The size is stored before
// done is raised, because timeSearch reads count as soon as it sees done.
struct Answer : parlovox::MagicSearchListener {
    void onSearchResultsReceived(const std::shared_ptr<parlovox::MagicSearch> &search) override {
        count = search->getLastSearch().size();
        done = true;
    }
    bool done = false;
    std::size_t count = 0;
};

// Times one search from the request until its results are delivered. A new search object and
// listener for each call keep one timing from picking up the answer of another. If no answer comes
// within 60 seconds, count is 0 and the returned time is about the length of the wait.
double timeSearch(const std::shared_ptr<parlovox::Core> &core, const std::string &filter, int sources,
                  std::size_t &count) {
    auto search = core->createMagicSearch();
    auto answer = std::make_shared<Answer>();
    search->addListener(answer);
    const auto start = Clock::now();
    search->getContactsListAsync(filter, "", sources, parlovox::MagicSearch::Aggregation::Friend);
    iterateUntil(
        core, [&] { return answer->done; }, std::chrono::seconds(60));
    count = answer->count;
    return millisecondsSince(start);
}

// Keeps the final status of a synchronisation. Started doubles as "not finished yet": a Started
// notice is ignored, and any other status, success or failure, ends the wait in timeSync.
struct SyncDone : parlovox::FriendListListener {
    void onSyncStatusChanged(const std::shared_ptr<parlovox::FriendList> &, parlovox::FriendList::SyncStatus status,
                             const std::string &) override {
        if (status != parlovox::FriendList::SyncStatus::Started)
            result = status;
    }
    parlovox::FriendList::SyncStatus result = parlovox::FriendList::SyncStatus::Started;
};

double timeSync(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::FriendList> &book,
                bool &ok) {
    // The listener is attached before the synchronisation starts, so a status reported from within
    // the call itself is not missed.
    auto done = std::make_shared<SyncDone>();
    book->addListener(done);
    const auto start = Clock::now();
    book->synchronizeFriendsFromServer();
    // As the program drives the engine: an iteration when there is something to do.
    iterateOnWake(
        core, [&] { return done->result != parlovox::FriendList::SyncStatus::Started; }, std::chrono::seconds(600));
    // A synchronisation still running after 600 seconds has the result Started, so a timeout comes
    // out as not ok, just like a reported failure.
    ok = done->result == parlovox::FriendList::SyncStatus::Successful;
    book->removeListener(done);
    return millisecondsSince(start);
}

// SyncCount new cards PUT one after the other by a plain client (radicale answers one request a connection).
double timePlainPuts(const testpeers::Radicale &server, const std::string &book, bool &ok) {
    ok = true;
    const auto start = Clock::now();
    for (int i = 0; i < SyncCount; ++i) {
        const std::string n = std::to_string(i);
        // Name and address take the same form as the contacts main pushes through the engine, so
        // both sides send comparable cards. The book's name is part of the UID, which keeps the
        // cards of the two plain runs apart.
        const std::string body = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:plain-" + book + "-" + n +
                                 "\r\nFN:Synced " + n + "\r\nN:;Synced " + n + ";;;\r\nIMPP:sip:synced" + n +
                                 "@quilbex7.test\r\nEND:VCARD\r\n";
        const auto answer = server.request("PUT", "/bench/" + book + "/plain-" + n + ".vcf", "bench",
                                           {"Content-Type: text/vcard; charset=utf-8", "If-None-Match: *"}, body);
        // If-None-Match: * lets the PUT succeed only where no such card exists, and 201 means it
        // was created. A book that already held these cards would therefore turn ok false. The
        // loop goes on after a failure, so the time still covers SyncCount requests.
        ok = ok && answer.status == 201;
    }
    return millisecondsSince(start);
}

// Gives the core a CardDAV list for url. The user and password must match those the Radicale
// server is started with in main. The credentials are added before the list, so they are there
// when it first needs them. The caller starts the synchronisation with timeSync.
std::shared_ptr<parlovox::FriendList> addressBook(const std::shared_ptr<parlovox::Core> &core, const std::string &url) {
    core->addAuthInfo(
        parlovox::Factory::get()->createAuthInfo("bench", "", "bench-pw", "", testpeers::Radicale::Realm, ""));
    auto book = core->createFriendList();
    book->setDisplayName("Bench book");
    book->setType(parlovox::FriendList::Type::CardDAV);
    book->setUri(url);
    core->addFriendList(book);
    return book;
}

} // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for text that is not a number, and the floor of 1 turns that into a single
    // card. It also keeps the plain client's time, which the push is divided by, from being that
    // of an empty loop.
    if (argc > 1)
        SyncCount = std::max(1, std::atoi(argv[1]));
    TempFolder folder;
    // The data folder belongs to the one shared factory, not to a core, so it has to be set before
    // the core that should use it is made. It is changed again before each of the two
    // synchronising cores.
    parlovox::Factory::get()->setDataDir(folder.path());
    auto core = makeCore(folder);
    auto list = core->createFriendList();
    list->setDisplayName("app_friends");
    core->addFriendList(list);

    {
        // The braces close the file, and so flush it, before the import reads it; without them the
        // last cards could still sit in the stream's buffer.
        std::ofstream file(folder.file("friends.vcf"));
        for (int i = 0; i < FriendCount; ++i)
            file << card(i);
    }
    auto start = Clock::now();
    const int imported = list->importFriendsFromVcard4File(folder.file("friends.vcf"));
    std::printf("import of %d vCards into a stored list: %.0f ms\n", imported, millisecondsSince(start));

    std::size_t count = 0;
    double ms = timeSearch(core, "", parlovox::MagicSearch::Friends, count);
    std::printf("search of everything, %d friends: %zu results in %.1f ms\n", FriendCount, count, ms);
    // Among 10,000 friends the addresses containing this text are user12, user120 to user129 and
    // user1200 to user1299, 1 + 10 + 100 = 111 of them, a yardstick for the printed count.
    ms = timeSearch(core, "user12", parlovox::MagicSearch::Friends, count);
    std::printf("search of \"user12\", %d friends: %zu results in %.1f ms\n", FriendCount, count, ms);

    {
        std::vector<testpeers::LdapPerson> people;
        for (int i = 0; i < DirectoryPeople; ++i)
            people.push_back(
                {"Directory " + std::to_string(i), "Directory", {"sip:dir" + std::to_string(i) + "@quilbex7.test"}});
        testpeers::Slapd slapd({.people = people});
        auto params = core->createLdapParams();
        params->setBaseObject(testpeers::Slapd::Base);
        // The filter does not mention the searched text: it accepts any entry with a name or a
        // mail attribute. With 2,000 people that is more than the limit of 500 set below, so the
        // limit matters to this figure.
        params->setFilter("(|(cn=*)(mail=*))");
        params->setNameAttribute("cn");
        params->setSipAttribute("mail");
        params->enableTls(false);
        params->setBindDn(testpeers::Slapd::AdminDn);
        params->setPassword(slapd.adminPassword());
        auto directory = core->createLdapRemoteContactDirectory(params);
        directory->setServerUrl(slapd.url());
        directory->setLimit(500);
        core->addRemoteContactDirectory(directory);
        const int sources = parlovox::MagicSearch::Friends | parlovox::MagicSearch::LdapServers;
        ms = timeSearch(core, "1", sources, count);
        std::printf("search of \"1\", %d friends and %d LDAP entries (limit 500), complete: %zu results in %.1f ms\n",
                    FriendCount, DirectoryPeople, count, ms);
        // The directory is still attached to the core; only the source mask leaves it out. Both
        // searches thus run over the same friends, and the gap between the two times is the
        // directory's share.
        ms = timeSearch(core, "1", parlovox::MagicSearch::Friends, count);
        std::printf("the same search, friends only (the part the directory does not hold up): %zu results in %.1f ms\n",
                    count, ms);
    }
    core.reset();

    TempFolder serverFolder;
    // Three separate books, because the plain PUTs need names not yet taken and the second engine
    // should pull only what the first one pushed.
    testpeers::Radicale server({.users = {{"bench", "bench-pw", {"book", "plain-before", "plain-after"}}},
                                .runDirectory = std::filesystem::path(serverFolder.path())});
    const std::string url = server.addressBookUrl("bench", "book");
    bool plainBeforeOk = false, plainAfterOk = false, ok = false;
    const double plainBefore = timePlainPuts(server, "plain-before", plainBeforeOk);

    // Declared ahead of the cores, so main releases its cores before these folders are destroyed.
    TempFolder firstFolder, secondFolder;
    parlovox::Factory::get()->setDataDir(firstFolder.path());
    auto first = makeCore(firstFolder);
    auto firstBook = addressBook(first, url);
    for (int i = 0; i < SyncCount; ++i) {
        auto contact = first->createFriend();
        contact->createVcard("Synced " + std::to_string(i));
        contact->setAddress(
            parlovox::Factory::get()->createAddress("sip:synced" + std::to_string(i) + "@quilbex7.test"));
        firstBook->addFriend(contact);
    }
    ms = timeSync(first, firstBook, ok);
    const double plainAfter = timePlainPuts(server, "plain-after", plainAfterOk);
    // Averaging the runs on either side of the push evens out a server that speeds up or slows
    // down meanwhile. With 4000 ms before and 5000 ms after, the base is 4500 ms, and a push of
    // 6300 ms prints as 1.40 x.
    const double plain = (plainBefore + plainAfter) / 2;
    std::printf("address book sync pushing %d new cards: %.0f ms (%s) = %.2f x radicale's own cost for the same %d "
                "PUTs from a plain HTTP client, %.0f ms (%.0f before, %.0f after; %s) (target: at most 1.5 x)\n",
                SyncCount, ms, ok ? "ok" : "failed", ms / plain, SyncCount, plain, plainBefore, plainAfter,
                plainBeforeOk && plainAfterOk ? "ok" : "failed");

    // A folder of its own gives the second engine an empty store, so the friends counted after its
    // synchronisation came from the server and not from the first engine's database.
    parlovox::Factory::get()->setDataDir(secondFolder.path());
    auto second = makeCore(secondFolder);
    auto secondBook = addressBook(second, url);
    ms = timeSync(second, secondBook, ok);
    std::printf("address book sync pulling %zu cards into a second engine: %.0f ms (%s)\n",
                secondBook->getFriends().size(), ms, ok ? "ok" : "failed");
    parlovox::Factory::get()->setDataDir({});
    return 0;
}
