/*
 * Runs the call log store on a real database file in a temporary folder and checks what it hands
 * back, often once more after the file was closed and opened again. Logs are made through create,
 * mostly by the fixture's outgoing and incoming, which build a call ID from the direction and the
 * start time. They are ended by finish, which turns an outcome into a status and a duration. Tests
 * then compare lists of call IDs, so both membership and order count. Which logs belong to an
 * identity is decided by the local side of the call: the caller of an outgoing one, the callee of
 * an incoming one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/factory.hh>

#include "storage/call_log_store.hh"
#include "support/temp_folder.hh"

using parlovox::Address;
using parlovox::Call;
using parlovox::CallLog;
using parlovox::Reason;
using namespace parlovox::storage;
using namespace parlovox::test;

namespace {

// Throws on text the factory can't parse. A null pointer passed on instead would be taken by
// forLocal and history as a missing address, which has a meaning of its own there, and a typo
// would look like a result.
std::shared_ptr<const Address> addr(const std::string &text) {
    auto address = parlovox::Factory::get()->createAddress(text);
    if (!address)
        throw std::invalid_argument("unreadable address in test: " + text);
    return address;
}

// These are built before main runs, so an exception from addr here ends the program before any
// test starts. Two users share each host, so a comparison by host alone would mix identities up.
const auto Alice = addr("sip:alice@example.org");
const auto Bob = addr("sip:bob@example.org");
const auto Carol = addr("sip:carol@example.net");
const auto Dave = addr("sip:dave@example.net");

// A store over a database file that can be closed and opened again, as a core restart does.
class CallLogStoreTest : public ::testing::Test {
protected:
    // GoogleTest skips the test body when SetUp ends in a fatal failure, so no test starts without
    // an opened store.
    void SetUp() override { reopen(); }

    void reopen() {
        // The store goes before the connection it was built on. With both released before the
        // open, the fixture holds nothing of the earlier session and the new store starts from the
        // file.
        mStore.reset();
        mDb.reset();
        mDb = Database::open(mFolder.file("parlovox.db"), {CallLogStore::schema()});
        // Database::open may answer with a database in memory when it can't use the file. Rows
        // would then be gone at the next reopen, so this stops here with the cause rather than
        // later with missing logs.
        ASSERT_FALSE(mDb->inMemory());
        mStore = std::make_unique<CallLogStore>(mDb);
    }

    // Fetch the store anew after each reopen, which destroys the earlier one: a reference kept
    // across it would dangle.
    CallLogStore &store() { return *mStore; }

    // The local identity is the first address here. The ID comes from the start time, so start
    // 1000 gives "out-1000"; two outgoing calls in one second would share an ID, and a test that
    // needs such a pair calls create with an ID of its own.
    std::shared_ptr<CallLogImpl> outgoing(const std::shared_ptr<const Address> &from,
                                          const std::shared_ptr<const Address> &to, time_t start) {
        return store().create({Call::Dir::Outgoing, from, to, "out-" + std::to_string(start), start});
    }
    // The local identity is the second address here: incoming(Carol, Alice, 2000) is a log of
    // Alice's with the ID "in-2000".
    std::shared_ptr<CallLogImpl> incoming(const std::shared_ptr<const Address> &from,
                                          const std::shared_ptr<const Address> &to, time_t start) {
        return store().create({Call::Dir::Incoming, from, to, "in-" + std::to_string(start), start});
    }
    // Sets just the direction and leaves the rest of the outcome at its defaults. The missed-call
    // tests count on that combination ending as Missed.
    void miss(const std::shared_ptr<CallLog> &log) {
        CallOutcome outcome;
        outcome.dir = Call::Dir::Incoming;
        ASSERT_TRUE(store().finish(log, outcome, 0, 0.0f));
    }

    // Keeps the order of the list, so one comparison with the expected IDs checks sorting as well
    // as content.
    static std::vector<std::string> callIds(const std::list<std::shared_ptr<CallLog>> &logs) {
        std::vector<std::string> ids;
        for (const auto &log : logs)
            ids.push_back(log->getCallId());
        return ids;
    }

    // Members are destroyed in reverse order, so the store and the connection are gone before the
    // folder with the database file is. Keep this one first.
    TempFolder mFolder;
    std::shared_ptr<Database> mDb;
    std::unique_ptr<CallLogStore> mStore;
};

} // namespace

// Each row is used twice: its call is created and finished, then looked up after a reopen with the
// row's name as the call ID. Names must therefore differ from row to row.
TEST_F(CallLogStoreTest, outcomesGiveTheirStatusAndDirection) {
    using E = CallOutcome::Elsewhere;
    const struct {
        const char *name;
        // The rows "cancelled while ringing" and "hung up before any answer" differ in the third
        // value alone, and that decides between Aborted and EarlyAborted. "no response" has false
        // there too but isn't ended by the fourth value, and stays Aborted.
        CallOutcome outcome;
        Call::Status status;
    } cases[] = {
        {"outgoing answered", {Call::Dir::Outgoing, true, true, false, Reason::None, E::No}, Call::Status::Success},
        {"incoming answered", {Call::Dir::Incoming, true, true, true, Reason::None, E::No}, Call::Status::Success},
        {"caller gave up", {Call::Dir::Incoming, false, true, false, Reason::None, E::No}, Call::Status::Missed},
        {"nobody answered in time",
         {Call::Dir::Incoming, false, true, true, Reason::NotAnswered, E::No},
         Call::Status::Missed},
        {"incoming declined",
         {Call::Dir::Incoming, false, true, true, Reason::Declined, E::No},
         Call::Status::Declined},
        {"incoming refused busy",
         {Call::Dir::Incoming, false, true, true, Reason::Busy, E::No},
         Call::Status::Declined},
        {"answered on another device",
         {Call::Dir::Incoming, false, true, false, Reason::None, E::Accepted},
         Call::Status::AcceptedElsewhere},
        {"declined on another device",
         {Call::Dir::Incoming, false, true, false, Reason::Declined, E::Declined},
         Call::Status::DeclinedElsewhere},
        {"peer declined", {Call::Dir::Outgoing, false, true, false, Reason::Declined, E::No}, Call::Status::Declined},
        {"peer busy", {Call::Dir::Outgoing, false, true, false, Reason::Busy, E::No}, Call::Status::Declined},
        {"cancelled while ringing",
         {Call::Dir::Outgoing, false, true, true, Reason::None, E::No},
         Call::Status::Aborted},
        {"hung up before any answer",
         {Call::Dir::Outgoing, false, false, true, Reason::None, E::No},
         Call::Status::EarlyAborted},
        {"not found", {Call::Dir::Outgoing, false, true, false, Reason::NotFound, E::No}, Call::Status::Aborted},
        {"no response", {Call::Dir::Outgoing, false, false, false, Reason::NoResponse, E::No}, Call::Status::Aborted},
    };
    for (const auto &c : cases) {
        auto log = store().create({c.outcome.dir, Alice, Bob, c.name, 1000});
        EXPECT_EQ(log->getStatus(), Call::Status::Aborted) << c.name << ": a call not yet ended";
        // The same 30 seconds go to every row, answered or not. The duration check after the
        // reopen thus shows that finish records 0 for a call nobody answered, whatever it is
        // given.
        ASSERT_TRUE(store().finish(log, c.outcome, 30, 4.0f)) << c.name;
    }

    reopen();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto log = store().findByCallId(c.name);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->getStatus(), c.status);
        EXPECT_EQ(log->getDir(), c.outcome.dir);
        EXPECT_EQ(log->getDuration(), c.outcome.answered ? 30 : 0);
        // Every row calls from Alice to Bob, so the local address must be Alice's for outgoing
        // rows and Bob's for incoming ones.
        const auto &local = c.outcome.dir == Call::Dir::Outgoing ? log->getFromAddress() : log->getToAddress();
        EXPECT_TRUE(log->getLocalAddress()->weakEqual(local));
    }
}

TEST_F(CallLogStoreTest, listsComeNewestFirst) {
    // The calls go in with starts 1000, 3000, 2000 and 3000, so neither the order of insertion nor
    // its reverse gives the expected list.
    outgoing(Alice, Bob, 1000);
    outgoing(Alice, Carol, 3000);
    incoming(Dave, Alice, 2000);
    // Same second: the later call comes first.
    store().create({Call::Dir::Outgoing, Alice, Dave, "same-second-later", 3000});

    const std::vector<std::string> expected = {"same-second-later", "out-3000", "in-2000", "out-1000"};
    EXPECT_EQ(callIds(store().all()), expected);
    // The two calls at 3000 must keep their order here too, so the tie has to be settled by
    // something the file holds.
    reopen();
    EXPECT_EQ(callIds(store().all()), expected);
}

TEST_F(CallLogStoreTest, eachIdentityHasItsOwnLogs) {
    outgoing(Alice, Carol, 1000);
    incoming(Carol, Alice, 2000);
    outgoing(Bob, Carol, 3000);
    incoming(Dave, Bob, 4000);

    // Display name, default port, host case and parameters do not make another identity.
    const auto aliceWritten = addr("\"Alice A.\" <sip:alice@EXAMPLE.org:5060;transport=tcp>");
    // The port 5060 written out equals no port at all, while 5070 further down makes another
    // identity.
    EXPECT_EQ(callIds(store().forLocal(aliceWritten)), (std::vector<std::string>{"in-2000", "out-1000"}));
    EXPECT_EQ(callIds(store().forLocal(Bob)), (std::vector<std::string>{"in-4000", "out-3000"}));
    EXPECT_TRUE(store().forLocal(addr("sip:Alice@example.org")).empty()) << "user names are case-sensitive";
    EXPECT_TRUE(store().forLocal(addr("sip:alice@example.org:5070")).empty());
    // A missing identity gives an empty list, not the logs of everyone.
    EXPECT_TRUE(store().forLocal(nullptr).empty());
}

// Weak equality ignores the scheme, display name and parameters and compares user, host and port,
// on the remote and the local side alike.
TEST_F(CallLogStoreTest, historyBetweenTwoAddressesUsesWeakEquality) {
    const auto v6 = addr("sip:erin@[2001:db8::1]");
    outgoing(Alice, Carol, 1000);
    incoming(addr("\"Carol\" <sip:carol@Example.NET:5060>"), Alice, 2000);
    outgoing(Alice, Dave, 3000);
    outgoing(Bob, Carol, 4000);
    // Alice is called under a sips address here, yet the call belongs to the same history as those
    // under her sip address.
    incoming(Carol, addr("sips:alice@example.org"), 5000);
    outgoing(Alice, v6, 6000);

    const struct {
        const char *name;
        // The two sides treat null differently: a null local address stands for any identity, a
        // null remote one matches nothing. With Carol as remote and no local address, Bob's
        // "out-4000" joins Alice's three calls.
        std::shared_ptr<const Address> remote;
        std::shared_ptr<const Address> local;
        std::vector<std::string> ids;
    } cases[] = {
        {"as written", Carol, Alice, {"in-5000", "in-2000", "out-1000"}},
        {"other scheme, parameters and name",
         addr("\"C\" <sips:carol@example.net;user=phone>"),
         addr("sip:alice@example.org;transport=tls"),
         {"in-5000", "in-2000", "out-1000"}},
        {"any identity", Carol, nullptr, {"in-5000", "out-4000", "in-2000", "out-1000"}},
        {"other user case", addr("sip:Carol@example.net"), Alice, {}},
        {"other port", addr("sip:carol@example.net:5070"), Alice, {}},
        {"other identity", Carol, Bob, {"out-4000"}},
        {"IPv6 written out", addr("sip:erin@[2001:0db8:0:0:0:0:0:1]"), Alice, {"out-6000"}},
        {"no remote", nullptr, Alice, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(callIds(store().history(c.remote, c.local)), c.ids) << c.name;
}

TEST_F(CallLogStoreTest, removingOneLogTwiceIsHarmlessAndLasts) {
    const auto kept = outgoing(Alice, Carol, 1000);
    const auto removed = outgoing(Alice, Dave, 2000);

    store().remove(removed);
    // The row is already gone at the second call, which must leave the other log alone.
    store().remove(removed);
    EXPECT_EQ(callIds(store().all()), std::vector<std::string>{"out-1000"});

    // The call ends after its log was deleted: the log must not come back.
    removed->setDuration(12);
    // The test still holds the object although its row is deleted. If save wrote it as a new row
    // here, a log the user deleted would return when the call ends.
    EXPECT_FALSE(store().save(removed));
    store().remove(nullptr);

    reopen();
    EXPECT_EQ(callIds(store().all()), std::vector<std::string>{"out-1000"});
}

TEST_F(CallLogStoreTest, clearingAnIdentityRemovesOnlyItsLogs) {
    const auto aliceLog = outgoing(Alice, Carol, 1000);
    incoming(Carol, Alice, 2000);
    outgoing(Bob, Carol, 3000);

    // The address carries a parameter that no stored log has, so clearing has to match as loosely
    // as the lists do. It takes both the outgoing and the incoming call.
    store().removeAll(addr("sip:alice@example.org;transport=udp"));
    EXPECT_EQ(callIds(store().all()), std::vector<std::string>{"out-3000"});
    // This log went with the whole identity, not through remove, and the store must still know
    // that the live object is deleted.
    EXPECT_FALSE(store().save(aliceLog)) << "a cleared log stays deleted";
    // Clearing an identity without logs changes nothing.
    store().removeAll(Alice);

    reopen();
    EXPECT_EQ(callIds(store().all()), std::vector<std::string>{"out-3000"});
    EXPECT_TRUE(store().forLocal(Alice).empty());
}

TEST_F(CallLogStoreTest, missedCallsCountPerIdentityAndInAllUntilReset) {
    miss(incoming(Carol, Alice, 1000));
    miss(incoming(Dave, Alice, 2000));
    miss(incoming(Carol, Bob, 3000));
    const auto declined = incoming(Dave, Alice, 4000);
    // Declining is an answer of its own kind, so this incoming call isn't counted as missed;
    // neither is the failed outgoing one that follows.
    store().finish(declined, {Call::Dir::Incoming, false, true, true, Reason::Declined}, 0, 0.0f);
    store().finish(outgoing(Alice, Carol, 5000), {Call::Dir::Outgoing, false, true, false, Reason::NotFound}, 0, 0);
    incoming(Carol, Alice, 6000); // still ringing: not missed yet

    // Two missed calls of Alice's and one of Bob's make three.
    EXPECT_EQ(store().missedCallsCount(), 3);
    EXPECT_EQ(store().missedCallsCount(addr("<sip:alice@example.org:5060>")), 2);
    EXPECT_EQ(store().missedCallsCount(Bob), 1);
    // Dave placed calls but received none. The count goes by the local side, so a missed call from
    // him isn't his.
    EXPECT_EQ(store().missedCallsCount(Dave), 0);

    store().resetMissedCallsCount(Alice);
    EXPECT_EQ(store().missedCallsCount(Alice), 0);
    EXPECT_EQ(store().missedCallsCount(Bob), 1);
    // Resetting Alice takes her two calls out of the total and leaves Bob's one.
    EXPECT_EQ(store().missedCallsCount(), 1);

    reopen();
    // The reset has to be in the file; if it lived in the store object, Alice's two calls would
    // count again after a reopen.
    EXPECT_EQ(store().missedCallsCount(Alice), 0);
    EXPECT_EQ(store().missedCallsCount(), 1);
    miss(incoming(Dave, Alice, 7000));
    EXPECT_EQ(store().missedCallsCount(Alice), 1) << "counting starts again after a reset";
    EXPECT_EQ(store().missedCallsCount(), 2);

    // Without an address the reset covers every identity, so Bob's call is cleared as well.
    store().resetMissedCallsCount();
    EXPECT_EQ(store().missedCallsCount(), 0);
    EXPECT_EQ(store().missedCallsCount(Bob), 0);
    EXPECT_EQ(store().all().size(), 7u) << "a reset deletes nothing";
}

TEST_F(CallLogStoreTest, aLogIsOneObjectWhileAlive) {
    const auto created = outgoing(Alice, Carol, 1000);
    incoming(Carol, Alice, 2000);

    const auto first = store().all();
    // The first list keeps its logs alive, so the store has to give out those objects again
    // instead of building new ones from the rows. The comparisons that follow are of pointers, not
    // of values.
    const auto second = store().all();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.front(), second.front());
    EXPECT_EQ(first.back(), second.back());
    EXPECT_EQ(first.back(), created) << "the call's own log is the one in the lists";
    // Lists run from newest to oldest, which puts the call at 1000 at the back.
    EXPECT_EQ(store().forLocal(Alice).back(), created);
    EXPECT_EQ(store().history(Carol, Alice).back(), created);
    EXPECT_EQ(store().findByCallId("out-1000"), created);

    // Unsaved changes of the live object are what every list shows.
    created->setQuality(2.5f);
    EXPECT_FLOAT_EQ(store().all().back()->getQuality(), 2.5f);
}

TEST_F(CallLogStoreTest, everyValueSurvivesAReopen) {
    const auto from = addr("\"Alice Example\" <sip:alice@example.org>");
    const auto to = addr("<sip:+33123456789@example.net;user=phone>");
    // The call ID contains a quote, an SQL comment and LIKE wildcards, so it comes back whole only
    // if it is handled as data and not as part of a statement. The last value switches video on.
    auto log = store().create({Call::Dir::Outgoing, from, to, "'; DROP TABLE call_logs; --%_", 1700000000, true});
    log->setConference(true);
    CallOutcome answered;
    answered.answered = true;
    ASSERT_TRUE(store().finish(log, answered, 42, 4.5f));
    const std::string fromText = from->asString();
    const std::string toText = to->asString();
    // Letting go of the log leaves the new store no live object to return, so everything checked
    // below was read from the file. The address texts are kept for the comparison.
    log.reset();

    reopen();
    const auto logs = store().all();
    ASSERT_EQ(logs.size(), 1u);
    const auto &back = logs.front();
    EXPECT_EQ(back->getCallId(), "'; DROP TABLE call_logs; --%_");
    EXPECT_EQ(back->getDir(), Call::Dir::Outgoing);
    EXPECT_EQ(back->getStatus(), Call::Status::Success);
    EXPECT_EQ(back->getStartDate(), 1700000000);
    EXPECT_EQ(back->getDuration(), 42);
    EXPECT_FLOAT_EQ(back->getQuality(), 4.5f);
    EXPECT_TRUE(back->isVideoEnabled());
    EXPECT_TRUE(back->wasConference());
    ASSERT_TRUE(back->getFromAddress());
    ASSERT_TRUE(back->getToAddress());
    EXPECT_EQ(back->getFromAddress()->asString(), fromText);
    EXPECT_EQ(back->getToAddress()->asString(), toText);
    // For an outgoing call the local address is the from address itself, the same object and not
    // an equal copy.
    EXPECT_EQ(back->getLocalAddress(), back->getFromAddress());
    EXPECT_EQ(back->getRemoteAddress(), back->getToAddress());
    // The log is marked as a conference but was given no subject, and then there is no conference
    // info to return.
    EXPECT_EQ(back->getConferenceInfo(), nullptr);
}

TEST_F(CallLogStoreTest, aLogWhoseFirstWriteFailedIsWrittenAtTheEnd) {
    // Another connection holds the write lock while the call starts.
    const std::string path = mFolder.file("parlovox.db");
    auto other = Database::open(path, {CallLogStore::schema()});
    // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written, so the
    // store's insert can't get through while this transaction is open.
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    auto log = store().create({Call::Dir::Incoming, Carol, Alice, "blocked", 1000});
    // An ID of 0 marks a log that has no row yet. create still returns the log, so a call can go
    // on while its history can't be written.
    EXPECT_EQ(log->storageId(), 0);
    ASSERT_TRUE(other->exec("COMMIT"));

    // finish has no row to update here and must insert one, with the values from the start of the
    // call as well as its outcome.
    miss(log);
    EXPECT_NE(log->storageId(), 0);
    EXPECT_EQ(store().findByCallId("blocked"), log);
    EXPECT_EQ(store().missedCallsCount(Alice), 1);
}

// The focus calls the group call's creator: the log is turned round to say she placed it, and keeps its subject.
TEST_F(CallLogStoreTest, aGroupCallKeepsItsSubjectAndTheDirectionItWasGiven) {
    const auto focus = addr("<sip:conf-1a2b@example.org;isfocus>");
    auto log = incoming(focus, Alice, 1700000000);
    log->setConference(true);
    log->setConferenceSubject("Planning");
    // Alice was the callee when the log was made. After the turn she must still be the local side
    // and the focus the remote one, or the log would leave her history.
    log->setDir(Call::Dir::Outgoing);
    ASSERT_TRUE(store().save(log));
    log.reset();

    reopen();
    // The lookup leaves out the isfocus parameter, which weak equality ignores.
    const auto logs = store().history(addr("sip:conf-1a2b@example.org"), Alice);
    ASSERT_EQ(logs.size(), 1u);
    const auto &back = logs.front();
    EXPECT_EQ(back->getDir(), Call::Dir::Outgoing);
    EXPECT_TRUE(back->getLocalAddress()->weakEqual(Alice));
    EXPECT_TRUE(back->getRemoteAddress()->weakEqual(focus));
    const auto info = back->getConferenceInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getSubject(), "Planning");
    ASSERT_TRUE(info->getUri());
    // The conference address comes back without the isfocus parameter the call had.
    EXPECT_EQ(info->getUri()->asStringUriOnly(), "sip:conf-1a2b@example.org");
    // One log, so turning it round rewrote its row and added no second one.
    EXPECT_EQ(store().forLocal(Alice).size(), 1u);
}

// A history written before subjects were kept opens with every log, none of them with a subject.
TEST_F(CallLogStoreTest, anOlderHistoryOpensWithItsLogs) {
    // SetUp has already opened the usual file. This test works on another one, so that store and
    // connection are released first.
    mStore.reset();
    mDb.reset();
    auto first = CallLogStore::schema();
    // Cutting the copied schema to its first migration gives a file as it stood before the later
    // steps.
    first.migrations.resize(1);
    const std::string path = mFolder.file("older.db");
    {
        auto older = Database::open(path, {first});
        // The row is written in plain SQL against the old table, so the two key columns have to be
        // filled in by hand.
        ASSERT_TRUE(older->run(R"sql(INSERT INTO call_logs (call_id, direction, status, from_address, to_address,
                                        local_key, remote_key, start_time, was_conference)
                                     VALUES ('old', 0, 0, 'sip:alice@example.org', 'sip:conf-9@example.org',
                                             'alice@example.org:0', 'conf-9@example.org:0', 1600000000, 1))sql"));
    }
    // Opening with the whole schema runs the remaining migrations on the existing rows.
    mDb = Database::open(path, {CallLogStore::schema()});
    mStore = std::make_unique<CallLogStore>(mDb);
    const auto logs = store().all();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs.front()->getCallId(), "old");
    EXPECT_TRUE(logs.front()->wasConference());
    EXPECT_EQ(logs.front()->getConferenceInfo(), nullptr);
    // A new log with a subject shows that the migrated table takes what the current store writes.
    auto log = outgoing(Alice, Bob, 1700000000);
    log->setConferenceSubject("Later");
    EXPECT_TRUE(store().save(log));
}
