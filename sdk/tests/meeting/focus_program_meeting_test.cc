#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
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
    std::size_t failed = 0;
};

// The headless conference server as a team would run it: a meeting scheduled on it by one engine gets the server's
// address and reaches the invitee's engine.
TEST(MeetingOnTheFocusProgram, isScheduledAndReachesTheInvitee) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);

    testpeers::TempDir folder("focus-meetings");
    const auto config = folder.path() / "focus.conf";
    std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\nlog_folder=" << folder.path().string()
                          << "\noutbound_proxy=sip:" << kamailio.address(testpeers::Transport::Udp) << "\n";
    testpeers::Process::Options programOptions;
    programOptions.command = {FOCUS_PROGRAM, "--config", config.string()};
    programOptions.logFile = folder.path() / "output.log";
    testpeers::Process program(programOptions);
    ASSERT_TRUE(testpeers::waitUntil([&] { return program.log().find("ready ") != std::string::npos; }, 10s))
        << program.log();
    const std::string log = program.log();
    const auto start = log.find("ready ") + 6;
    const std::string factory = log.substr(start, log.find(' ', start) - start);

    const std::string lines = "[proxy_default_values]\naudio_video_conference_factory_uri=" + factory + "\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, lines);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, lines);
    const auto drive = [&](const std::function<bool()> &condition) { return driveAll({&alice, &bob}, condition, 15s); };
    ASSERT_TRUE(drive([&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    auto info = Factory::get()->createConferenceInfo();
    info->setSubject("Quarterly planning");
    info->setDateTime(std::time(nullptr) + 7200);
    info->setDuration(60);
    info->setParticipantInfos({Factory::get()->createParticipantInfo(bob.address(kamailio))});
    auto scheduler = alice.core->createConferenceScheduler(nullptr);
    auto outcome = std::make_shared<Outcome>();
    scheduler->addListener(outcome);
    scheduler->setInfo(info);
    ASSERT_TRUE(drive([&] { return outcome->state == ConferenceScheduler::State::Ready; })) << program.log();
    const auto uri = scheduler->getInfo()->getUri();
    const auto server = Factory::get()->createAddress(factory);
    EXPECT_EQ(uri->getDomain(), server->getDomain());
    EXPECT_EQ(uri->getPort(), server->getPort());
    EXPECT_TRUE(scheduler->getInfo()->getOrganizer()->weakEqual(alice.address(kamailio)));

    auto params = alice.core->createConferenceParams(nullptr);
    params->enableChat(true);
    scheduler->sendInvitations(params);
    ASSERT_TRUE(drive([&] { return outcome->sent; }));
    EXPECT_EQ(outcome->failed, 0u);
    ASSERT_TRUE(drive([&] { return bob.account->getConferenceInformationList().size() == 1; }));
    const auto received = bob.account->getConferenceInformationList().front();
    EXPECT_EQ(received->getSubject(), "Quarterly planning");
    EXPECT_TRUE(received->getUri()->weakEqual(uri));
    scheduler->removeListener(outcome);
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(10s), 0) << program.log();
}

} // namespace
} // namespace parlovox::test
