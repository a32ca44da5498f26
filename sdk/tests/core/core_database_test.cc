/*
 * Runs a started core on a database in a temporary folder and checks that its parts share one
 * connection and that nothing is lost while another process keeps reading the file. The fixture
 * starts the core on a known SIP port and feeds it messages through floodCore, while the tests add
 * contacts through friend lists. Results are then looked at from outside the core's own calls, by
 * way of /proc and sqlite3 processes, and again through a core restarted on the same folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/wait.hh>

#include "core/core_test_support.hh"
#include "support/sip_flood.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// Descriptors of this process open on the file itself (not its log or index).
int openDescriptorsOf(const std::string &path) {
    int count = 0;
    // With an error_code the iterator becomes the end iterator when the directory can't be opened,
    // so the count is then 0 and the loop body does not run.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code ignored;
        // A descriptor may close between the listing and this call; read_symlink then returns an
        // empty path, which matches nothing.
        if (std::filesystem::read_symlink(entry.path(), ignored) == path)
            ++count;
    }
    return count;
}

// A started core with alice's account on a known port, its database in the test's folder.
class CoreDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before startCore, because a core keeps the data folder that the factory names
        // when it is made.
        Factory::get()->setDataDir(folder.path());
        // These lines land in the [sip] section that testConfig opens. makeCore writes them when
        // the folder has no configuration file yet, so a restart reads the file of the first
        // start.
        lines = "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n";
        startCore();
    }
    void TearDown() override {
        stopCore();
        Factory::get()->setDataDir({});
    }
    void startCore() {
        core = makeCore(folder, lines);
        ASSERT_TRUE(core);
        ASSERT_EQ(core->start(), 0);
        // After a restart the account is expected back from the earlier run. Adding alice again
        // would make two accounts, and the reader test requires exactly one.
        if (core->getAccountList().empty()) {
            ASSERT_TRUE(addUnregisteredAlice(*core));
        }
    }
    void stopCore() {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
        core.reset();
    }

    // Messages from as many senders, each answered before the next goes.
    int receiveMessages(int first, int count) {
        const auto answers = floodCore(
            core, peer, sipPort, count,
            [&](int i) {
                SipRequest made;
                made.method = "MESSAGE";
                made.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
                // Sender and Call-ID both come from first + i, so callers must pass ranges that
                // don't overlap. Round 3 of the reader test passes first = 6 and sends from
                // sender6 and sender7.
                made.from = "sip:sender" + std::to_string(first + i) + "@127.0.0.1";
                made.to = "sip:alice@127.0.0.1";
                made.callId = "kept-" + std::to_string(first + i);
                made.contentType = "text/plain;charset=UTF-8";
                made.body = "message " + std::to_string(first + i);
                return made;
            },
            nullptr, 1);
        // at() throws for a status that was not seen, hence the count() check, which turns "no 200
        // at all" into 0.
        return answers.byStatus.count(200) ? answers.byStatus.at(200) : 0;
    }

    // Declared before core, so it is destroyed after it and the folder outlives the files the core
    // has open.
    TempFolder folder;
    const int sipPort = testpeers::freePort();
    std::string lines;
    std::shared_ptr<Core> core;
    SipSocket peer;
};

// Call logs (from the start), contacts, chat and meetings each in use.
TEST_F(CoreDatabaseTest, everyPartOfTheCoreSharesOneConnection) {
    auto list = core->createFriendList();
    core->addFriendList(list);
    ASSERT_EQ(receiveMessages(0, 1), 1);
    EXPECT_FALSE(core->findConferenceInformationFromUri(Factory::get()->createAddress("sip:meeting@127.0.0.1")));

    // Two or more would mean that some part opened the file for itself; 0 would mean that the core
    // holds no database at this path.
    EXPECT_EQ(openDescriptorsOf(folder.file("parlovox.db")), 1);
}

// A backup tool, an indexer or a user's query reads the file again and again while contacts and messages arrive:
// all of them are there for that other program as they are written, and after a restart.
TEST_F(CoreDatabaseTest, anotherProgramReadingTheDatabaseCostsNoContactNorMessage) {
    const std::string path = folder.file("parlovox.db");
    // sh -c takes the argument after the script as $0, which is how the path gets in. Every pass
    // starts a new sqlite3, so the file is opened and closed again each time, and an intact
    // database makes integrity_check print the "ok" that readsDone counts.
    testpeers::Process reader({.command = {"sh", "-c",
                                           "while :; do sqlite3 \"$0\" .tables 'PRAGMA integrity_check' "
                                           "'SELECT COUNT(*) FROM friends'; done",
                                           path},
                               .logFile = folder.file("reader.log")});
    auto list = core->createFriendList();
    list->setDisplayName("kept");
    core->addFriendList(list);
    const auto readsDone = [&] {
        const std::string log = reader.log();
        int reads = 0;
        for (auto at = log.find("ok\n"); at != std::string::npos; at = log.find("ok\n", at + 1))
            ++reads;
        return reads;
    };
    int rounds = 0;
    int received = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Goes on until there are 40 rounds and 10 reads, or 20 seconds have passed. Slow reads can
    // push rounds beyond 40, so the checks below use the counted rounds.
    while ((rounds < 40 || readsDone() < 10) && std::chrono::steady_clock::now() < deadline) {
        auto contact = core->createFriend();
        contact->setName("Friend " + std::to_string(rounds));
        contact->setAddress(Factory::get()->createAddress("sip:friend" + std::to_string(rounds) + "@127.0.0.1"));
        ASSERT_EQ(list->addFriend(contact), FriendList::Status::OK);
        received += receiveMessages(rounds * 2, 2);
        ++rounds;
    }
    // Without this, a reader that hardly ran would let the test pass with no real overlap between
    // reading and writing.
    ASSERT_GE(readsDone(), 10) << reader.log();
    ASSERT_EQ(received, 2 * rounds);
    reader.stop();

    testpeers::Process counter(
        {.command = {"sqlite3", path, "SELECT COUNT(*) FROM friends", "SELECT COUNT(*) FROM chat_messages"},
         .logFile = folder.file("counter.log")});
    ASSERT_EQ(counter.wait(10s), 0) << counter.log();
    // sqlite3 prints one line per query: 40 rounds give "40" and then "80". The core is still
    // running here, so the rows have to be visible to others before any shutdown.
    EXPECT_EQ(counter.log(), std::to_string(rounds) + "\n" + std::to_string(2 * rounds) + "\n");

    stopCore();
    startCore();
    bool movedAside = false;
    // An entry with ".bad-" in its name counts as a database put aside during the restart.
    for (const auto &entry : folder.entries())
        movedAside = movedAside || entry.find(".bad-") != std::string::npos;
    EXPECT_FALSE(movedAside);
    const auto kept = core->getFriendListByName("kept");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getFriends().size(), static_cast<std::size_t>(rounds));
    std::size_t messages = 0;
    ASSERT_EQ(core->getAccountList().size(), 1u);
    // The messages came from different senders, so the history is summed over all of the account's
    // rooms.
    for (const auto &room : core->getAccountList().front()->getChatRooms())
        messages += static_cast<std::size_t>(room->getHistoryEventsSize());
    EXPECT_EQ(messages, static_cast<std::size_t>(2 * rounds));
}

} // namespace
} // namespace parlovox::test
