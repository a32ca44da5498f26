/*
 * Starts the headless conference server as a process of its own beside a Kamailio proxy and lets
 * engines in this process schedule, receive, call and cancel meetings on it. The server's factory
 * address is cut from its log and put into each engine's configuration, which ties the engines to
 * that server. Nothing here waits for a fixed time: conditions are polled until they hold or a
 * limit passes. The second test stops and starts the server over one database file, on one port,
 * so that addresses handed out earlier stay valid.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/participant_info.hh>

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>

#include "call/call_party.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// Keeps the latest that a scheduler reported, for the polled conditions of the tests to look at.
struct Outcome final : ConferenceSchedulerListener {
    void onStateChanged(const std::shared_ptr<ConferenceScheduler> &, ConferenceScheduler::State value) override {
        state = value;
    }
    void onInvitationsSent(const std::shared_ptr<ConferenceScheduler> &,
                           const std::list<std::shared_ptr<Address>> &failedInvitees) override {
        sent = true;
        failed = failedInvitees.size();
    }
    ConferenceScheduler::State state = ConferenceScheduler::State::Idle;
    bool sent = false;
    // Says something only once sent is true, since 0 is also its value before any report.
    std::size_t failed = 0;
};

// The headless conference server as a team would run it: a meeting scheduled on it by one engine gets the server's
// address and reaches the invitee's engine.
TEST(MeetingOnTheFocusProgram, isScheduledAndReachesTheInvitee) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    // The proxy has to exist before the server's configuration is written, because its address
    // goes into that file.
    testpeers::Kamailio kamailio(options);

    testpeers::TempDir folder("focus-meetings");
    const auto config = folder.path() / "focus.conf";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program is started on it.
    std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\nlog_folder=" << folder.path().string()
                          << "\noutbound_proxy=sip:" << kamailio.address(testpeers::Transport::Udp) << "\n";
    testpeers::Process::Options programOptions;
    programOptions.command = {FOCUS_PROGRAM, "--config", config.string()};
    programOptions.logFile = folder.path() / "output.log";
    testpeers::Process program(programOptions);
    // The word in the log is the sign that the server can be used; the address follows it on the
    // same line.
    ASSERT_TRUE(testpeers::waitUntil([&] { return program.log().find("ready ") != std::string::npos; }, 10s))
        << program.log();
    // One copy of the log is searched and cut, since the running program may add to it between two
    // calls.
    const std::string log = program.log();
    const auto start = log.find("ready ") + 6;
    const std::string factory = log.substr(start, log.find(' ', start) - start);

    const std::string lines = "[proxy_default_values]\naudio_video_conference_factory_uri=" + factory + "\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, lines);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, lines);
    // Works both engines until the condition holds, for at most 15 seconds. Bob has to be in the
    // list too, since his engine must take part for an invitation to arrive.
    const auto drive = [&](const std::function<bool()> &condition) { return driveAll({&alice, &bob}, condition, 15s); };
    // The proxy can route an invitation to Bob only after he has registered.
    ASSERT_TRUE(drive([&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    auto info = Factory::get()->createConferenceInfo();
    info->setSubject("Quarterly planning");
    info->setDateTime(std::time(nullptr) + 7200);
    info->setDuration(60);
    info->setParticipantInfos({Factory::get()->createParticipantInfo(bob.address(kamailio))});
    auto scheduler = alice.core->createConferenceScheduler(nullptr);
    auto outcome = std::make_shared<Outcome>();
    // The listener is added before setInfo starts the work, so that no change of state is missed.
    scheduler->addListener(outcome);
    scheduler->setInfo(info);
    ASSERT_TRUE(drive([&] { return outcome->state == ConferenceScheduler::State::Ready; })) << program.log();
    const auto uri = scheduler->getInfo()->getUri();
    const auto server = Factory::get()->createAddress(factory);
    // The server must have given the meeting an address of its own: domain and port are those of
    // the factory, and the user part is left open.
    EXPECT_EQ(uri->getDomain(), server->getDomain());
    EXPECT_EQ(uri->getPort(), server->getPort());
    // Nobody set an organiser on info above; it has to be filled in from Alice's account.
    EXPECT_TRUE(scheduler->getInfo()->getOrganizer()->weakEqual(alice.address(kamailio)));

    auto params = alice.core->createConferenceParams(nullptr);
    params->enableChat(true);
    scheduler->sendInvitations(params);
    ASSERT_TRUE(drive([&] { return outcome->sent; }));
    EXPECT_EQ(outcome->failed, 0u);
    // That the invitations were sent does not mean that Bob has his yet, so the arrival gets a
    // wait of its own.
    ASSERT_TRUE(drive([&] { return bob.account->getConferenceInformationList().size() == 1; }));
    const auto received = bob.account->getConferenceInformationList().front();
    EXPECT_EQ(received->getSubject(), "Quarterly planning");
    EXPECT_TRUE(received->getUri()->weakEqual(uri));
    scheduler->removeListener(outcome);
    ::kill(program.pid(), SIGTERM);
    // The server has to end by itself on SIGTERM with code 0; death by the signal would not count
    // as a clean stop.
    EXPECT_EQ(program.wait(10s), 0) << program.log();
}

// The headless server run from a file that keeps its meetings; its factory address once it is ready.
struct FocusRun {
    // Writes a configuration, starts the server on it and waits for its address. The configuration
    // and the log are named after the run, but the database is the same file for each run in one
    // folder, which is how meetings pass from one to the next. With port 0 no sip_port line is
    // written.
    FocusRun(const testpeers::TempDir &folder, const testpeers::Kamailio &kamailio, const std::string &name,
             int port = 0) {
        const auto config = folder.path() / (name + ".conf");
        std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\ndatabase=" << (folder.path() / "focus.db").string()
                              << "\noutbound_proxy=sip:" << kamailio.address(testpeers::Transport::Udp) << "\n"
                              << (port ? "sip_port=" + std::to_string(port) + "\n" : std::string());
        testpeers::Process::Options options;
        options.command = {FOCUS_PROGRAM, "--config", config.string()};
        options.logFile = folder.path() / (name + ".log");
        program = std::make_unique<testpeers::Process>(options);
        // A constructor cannot use the fatal assertions of googletest, so a server that does not
        // get ready leaves factory empty for the caller to check.
        if (!testpeers::waitUntil([&] { return program->log().find("ready ") != std::string::npos; }, 10s))
            return;
        const std::string log = program->log();
        const auto start = log.find("ready ") + 6;
        factory = log.substr(start, log.find(' ', start) - start);
    }
    std::unique_ptr<testpeers::Process> program;
    std::string factory;
};

// A restart of the server keeps the meetings still to come, with their invitees and their organiser; a cancelled
// one stays gone.
TEST(MeetingOnTheFocusProgram, outlivesARestartOfTheServer) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}, {"carol", "carol-secret-3"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    testpeers::TempDir folder("focus-restart");
    // Held by pointer so that restart can put another run in its place.
    auto run = std::make_unique<FocusRun>(folder, kamailio, "first");
    ASSERT_FALSE(run->factory.empty()) << run->program->log();
    const std::string factory = run->factory;
    // The first run is given no port; the one it reports is kept for the later runs, because the
    // engines' configuration and the meetings' addresses contain it.
    const int port = Factory::get()->createAddress(factory)->getPort();

    const std::string lines = "[proxy_default_values]\naudio_video_conference_factory_uri=" + factory + "\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, lines);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, lines);
    CallParty carol(kamailio, "carol", "carol-secret-3", std::nullopt, lines);
    const auto drive = [&](const std::function<bool()> &condition) {
        return driveAll({&alice, &bob, &carol}, condition, 15s);
    };
    ASSERT_TRUE(drive([&] { return alice.registered() && bob.registered() && carol.registered(); })) << kamailio.log();

    // Schedules a meeting as Alice and returns the scheduler's info, which holds the address given
    // by the server. The check inside does not stop the test on failure, so callers look at the
    // result before they use it.
    const auto schedule = [&](const std::string &subject, std::list<std::shared_ptr<ParticipantInfo>> invitees) {
        auto info = Factory::get()->createConferenceInfo();
        info->setSubject(subject);
        // The meeting starts at the present moment, so the calls below come after its start.
        info->setDateTime(std::time(nullptr));
        info->setDuration(60);
        info->setParticipantInfos(invitees);
        auto scheduler = alice.core->createConferenceScheduler(nullptr);
        auto outcome = std::make_shared<Outcome>();
        scheduler->addListener(outcome);
        scheduler->setInfo(info);
        EXPECT_TRUE(drive([&] { return outcome->state == ConferenceScheduler::State::Ready; }));
        scheduler->removeListener(outcome);
        return scheduler->getInfo();
    };
    // Uses a new scheduler, so a meeting can be cancelled from its info alone, also after the
    // server has been restarted.
    const auto cancel = [&](const std::shared_ptr<ConferenceInfo> &info) {
        auto scheduler = alice.core->createConferenceScheduler(nullptr);
        auto outcome = std::make_shared<Outcome>();
        scheduler->addListener(outcome);
        scheduler->cancelConference(info);
        // Refused, the scheduler ends in Error.
        EXPECT_TRUE(drive([&] { return outcome->state == ConferenceScheduler::State::Ready; }));
        scheduler->removeListener(outcome);
    };
    const auto restart = [&](const std::string &name) {
        ::kill(run->program->pid(), SIGTERM);
        // The parties answer the server's goodbyes while it stops.
        EXPECT_TRUE(drive([&] { return !run->program->running(); }));
        // The old server must be gone before the next one is built: make_unique runs the new
        // constructor before the old run is destroyed, and both need the same port and database.
        EXPECT_EQ(run->program->wait(10s), 0) << run->program->log();
        run = std::make_unique<FocusRun>(folder, kamailio, name, port);
        EXPECT_EQ(run->factory, factory) << run->program->log();
    };
    // The end of a call to the meeting: whether it got into the conference.
    const auto call = [&](CallParty &party, const std::shared_ptr<const Address> &uri) {
        auto placed = party.core->inviteAddressWithParams(uri->clone(), party.core->createCallParams(nullptr));
        EXPECT_TRUE(placed);
        if (!placed)
            return false;
        bool joined = false;
        EXPECT_TRUE(drive([&] {
            // Once true, joined stays true, though the call leaves the conference when it is hung
            // up here. A call that is refused ends without this, so both kinds finish in Released
            // and only joined tells them apart.
            joined = joined || (placed->getState() == Call::State::StreamsRunning && placed->getConference());
            if (joined && placed->getState() == Call::State::StreamsRunning)
                placed->terminate();
            return placed->getState() == Call::State::Released;
        })) << run->program->log();
        return joined;
    };

    const auto meeting = schedule("Budget review", {Factory::get()->createParticipantInfo(bob.address(kamailio))});
    const auto cancelled = schedule("Called off", {});
    // Later steps use both addresses, so the test stops here if either meeting was not made.
    ASSERT_TRUE(meeting && meeting->getUri() && cancelled && cancelled->getUri());
    cancel(cancelled);

    restart("second");
    // This server process never saw the meeting being scheduled; it can know of it, and of Bob as
    // invitee, only from the database.
    EXPECT_TRUE(call(bob, meeting->getUri()));
    // Carol was not invited to it, and the other one is no more.
    EXPECT_FALSE(call(carol, meeting->getUri()));
    EXPECT_FALSE(call(carol, cancelled->getUri()));
    // Alice is still its organiser: her cancellation is taken, and kept over the next restart.
    cancel(meeting);

    restart("third");
    // Bob got in before the cancellation, so being refused now shows that the cancellation
    // outlived the restart.
    EXPECT_FALSE(call(bob, meeting->getUri()));
    ::kill(run->program->pid(), SIGTERM);
    EXPECT_TRUE(drive([&] { return !run->program->running(); }));
}

} // namespace
} // namespace parlovox::test
