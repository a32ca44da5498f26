// A minute of another program reading the engine's database in a loop (the sqlite3 shell: tables, integrity check,
// a count) while the core takes messages and contacts: afterwards that program and a restarted core must find every
// one of them, and nothing may have been moved aside. Counters: rounds, reads, lost (must be 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include <testpeers/ports.hh>
#include <testpeers/process.hh>

#include "core/core_test_support.hh"
#include "short_run.hh"
#include "support/sip_flood.hh"

namespace {

using namespace std::chrono_literals;
using parlovox::test::SipRequest;
using parlovox::test::SipSocket;

// Counts the places where what occurs in text. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
int countOf(const std::string &text, const std::string &what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

void databaseReadByAnotherProgramForAMinute(benchmark::State &state) {
    for (auto _ : state) {
        parlovox::test::TempFolder folder;
        parlovox::Factory::get()->setDataDir(folder.path());
        const int port = testpeers::freePort();
        // Kept in a variable because the restarted core further down must get the same settings as
        // this one.
        const std::string lines = "sip_udp_port=" + std::to_string(port) + "\nsip_tls_port=-1\n";
        auto core = parlovox::test::makeCore(folder, lines);
        core->start();
        parlovox::test::addUnregisteredAlice(*core);
        auto list = core->createFriendList();
        list->setDisplayName("soak");
        core->addFriendList(list);

        const std::string path = folder.file("parlovox.db");
        // With sh -c the argument after the script becomes $0, so the path reaches sqlite3 without
        // being pasted into the script. The loop has no end of its own and runs until
        // reader.stop().
        testpeers::Process reader({.command = {"sh", "-c",
                                               "while :; do sqlite3 \"$0\" .tables 'PRAGMA integrity_check' "
                                               "'SELECT COUNT(*) FROM friends'; done",
                                               path},
                                   .logFile = folder.file("reader.log")});
        SipSocket peer;
        int rounds = 0;
        int received = 0;
        const auto end = std::chrono::steady_clock::now() + benchSize<std::chrono::seconds>(60s, 2s);
        while (std::chrono::steady_clock::now() < end) {
            auto contact = core->createFriend();
            contact->setName("Friend " + std::to_string(rounds));
            contact->setAddress(
                parlovox::Factory::get()->createAddress("sip:friend" + std::to_string(rounds) + "@127.0.0.1"));
            list->addFriend(contact);
            // Distinct senders, one at a time and slower than the rate limits.
            const auto answers = parlovox::test::floodCore(
                core, peer, port, 1,
                [&](int) {
                    SipRequest made;
                    made.method = "MESSAGE";
                    made.uri = "sip:alice@127.0.0.1:" + std::to_string(port);
                    made.from = "sip:sender" + std::to_string(rounds) + "@127.0.0.1";
                    made.to = "sip:alice@127.0.0.1";
                    // A new Call-ID and sender in each round make every request a message of its
                    // own and not a repeat of an earlier one.
                    made.callId = "soak-" + std::to_string(rounds);
                    made.contentType = "text/plain;charset=UTF-8";
                    made.body = "message " + std::to_string(rounds);
                    return made;
                },
                nullptr, 1);
            // Only a message answered with 200 is expected in the database later. One that was
            // refused or went unanswered does not raise received, so it is not taken for a loss.
            received += answers.byStatus.count(200) ? answers.byStatus.at(200) : 0;
            ++rounds;
            // Holds the pace to roughly 25 rounds a second at most, about 1500 in a minute, and
            // lets the core work on after the last round before the rows are counted.
            parlovox::test::iterateFor(core, 40ms);
        }
        // The integrity check prints ok when it finds nothing wrong, so this is the number of
        // passes that got a good answer. It is reported but does not affect lost.
        const int reads = countOf(reader.log(), "ok\n");
        reader.stop();

        // Runs while the core is still up: the other program must see the rows without the core
        // having closed the database.
        testpeers::Process counter(
            {.command = {"sqlite3", path, "SELECT COUNT(*) FROM friends", "SELECT COUNT(*) FROM chat_messages"},
             .logFile = folder.file("counter.log")});
        counter.wait(10s);
        const std::string expected = std::to_string(rounds) + "\n" + std::to_string(received) + "\n";
        // From here lost counts failed checks, not rows: wrong counts in sqlite3, wrong counts
        // after the restart and one file moved aside make 3.
        int lost = counter.log() == expected ? 0 : 1;

        // The first core is stopped and released before another opens the same folder, so the
        // second has to load its contacts and messages from the database.
        core->stop();
        core.reset();
        core = parlovox::test::makeCore(folder, lines);
        core->start();
        const auto kept = core->getFriendListByName("soak");
        std::size_t messages = 0;
        // The senders differ from round to round, so the messages are spread over many rooms and
        // have to be summed.
        for (const auto &account : core->getAccountList())
            for (const auto &room : account->getChatRooms())
                messages += static_cast<std::size_t>(room->getHistoryEventsSize());
        // The missing list is tested first, since kept is null then and must not be followed. The
        // sizes must match exactly, so a duplicated row fails the check as a lost one does.
        if (!kept || kept->getFriends().size() != static_cast<std::size_t>(rounds) ||
            messages != static_cast<std::size_t>(received))
            ++lost;
        for (const auto &entry : folder.entries())
            if (entry.find(".bad-") != std::string::npos)
                ++lost;
        core->stop();
        // The folder ends with this iteration, so the shared factory must not go on pointing at
        // it.
        parlovox::Factory::get()->setDataDir({});

        state.counters["rounds"] = rounds;
        state.counters["reads"] = reads;
        state.counters["lost"] = lost;
        if (lost)
            state.SkipWithError("another program's reads cost data");
    }
}
// The body sets its own duration, so a single iteration is enough; more would repeat the whole
// soak.
BENCHMARK(databaseReadByAnotherProgramForAMinute)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
