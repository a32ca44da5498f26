#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <parlovox/call_params.hh>
#include <parlovox/config.hh>

#include "call/call_party.hh"
#include "support/log_capture.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

class ReferRecorder : public CallListener {
public:
    void onReferRequested(const std::shared_ptr<Call> &, const std::shared_ptr<const Address> &target) override {
        targets.push_back(target->asStringUriOnly());
    }
    std::vector<std::string> targets;
};

// Alice, Bob and Carol registered at one proxy.
class CallTransferTest : public ::testing::Test {
protected:
    static testpeers::Kamailio::Options proxyOptions() {
        testpeers::Kamailio::Options options;
        options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}, {"carol", "carol-secret-3"}};
        options.transports = {testpeers::Transport::Udp};
        return options;
    }

    void SetUp() override {
        ASSERT_TRUE(drive([&] { return alice.registered() && bob.registered() && carol.registered(); }))
            << kamailio.log();
    }

    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        return driveAll({&alice, &bob, &carol}, condition, timeout);
    }

    static bool running(const std::shared_ptr<Call> &call) { return call && call->getState() == State::StreamsRunning; }
    static bool released(const std::shared_ptr<Call> &call) { return call && call->getState() == State::Released; }

    // from calls to, to answers; both ends once the streams run.
    std::pair<std::shared_ptr<Call>, std::shared_ptr<Call>> connect(CallParty &from, CallParty &to) {
        const auto before = to.recorder->calls.size();
        auto call = from.core->inviteAddressWithParams(to.address(kamailio), nullptr);
        if (!call || !drive([&] { return to.recorder->calls.size() > before; }))
            return {};
        auto answered = to.recorder->last();
        if (!drive([&] { return answered->getState() == State::IncomingReceived; }) || answered->accept() != 0 ||
            !drive([&] { return running(call) && running(answered); }))
            return {};
        return {call, answered};
    }

    testpeers::Kamailio kamailio{proxyOptions()};
    // Alice and Carol each speak a tone of their own, Bob is silent: who hears whom is read from the recordings.
    static constexpr double AliceTone = 1000;
    static constexpr double CarolTone = 1500;
    // The stack's messages reach the log, at debug level, for the tests that read what was sent.
    static constexpr const char *Logged = "[sip]\nlog_messages=1\n";
    CallParty alice{kamailio, "alice", "alice-secret-1", AliceTone, Logged};
    CallParty bob{kamailio, "bob", "bob-secret-2", 0, Logged};
    CallParty carol{kamailio, "carol", "carol-secret-3", CarolTone, Logged};
};

TEST_F(CallTransferTest, blindTransferMovesThePeerToTheTarget) {
    auto [aliceToBob, bobFromAlice] = connect(alice, bob);
    ASSERT_TRUE(aliceToBob) << describe(alice.recorder->states) << kamailio.log();
    auto refers = std::make_shared<ReferRecorder>();
    aliceToBob->addListener(refers);

    // Bob sends Alice on to Carol: Alice is referred and calls Carol herself.
    ASSERT_EQ(bobFromAlice->transferTo(carol.address(kamailio)), 0);
    ASSERT_TRUE(drive([&] { return !carol.recorder->calls.empty(); })) << describe(alice.recorder->states);
    auto carolFromAlice = carol.recorder->last();
    EXPECT_EQ(carolFromAlice->getRemoteAddress()->getUsername(), "alice");
    ASSERT_TRUE(drive([&] { return carolFromAlice->getState() == State::IncomingReceived; }));
    ASSERT_EQ(carolFromAlice->accept(), 0);

    // Bob hears the progress and, once Carol answered, leaves.
    ASSERT_TRUE(drive([&] { return released(bobFromAlice) && released(aliceToBob); }))
        << describe(bob.recorder->transferStates);
    const std::vector<State> progress{State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging,
                                      State::Connected};
    EXPECT_EQ(bob.recorder->transferStates, progress) << describe(bob.recorder->transferStates);
    EXPECT_EQ(bobFromAlice->getTransferState(), State::Connected);
    EXPECT_EQ(bobFromAlice->getReason(), Reason::Transferred);
    EXPECT_TRUE(alice.recorder->saw(State::Referred));
    EXPECT_EQ(refers->targets, (std::vector<std::string>{carol.address(kamailio)->asStringUriOnly()}));

    // Alice now talks with Carol.
    auto aliceToCarol = alice.core->getCurrentCall();
    ASSERT_TRUE(aliceToCarol);
    EXPECT_EQ(aliceToCarol->getRemoteAddress()->getUsername(), "carol");
    EXPECT_TRUE(drive([&] { return running(aliceToCarol) && running(carolFromAlice); }));
    EXPECT_EQ(alice.core->getCallsNb(), 1);
    EXPECT_EQ(bob.core->getCallsNb(), 0);
    aliceToCarol->terminate();
    EXPECT_TRUE(drive([&] { return released(aliceToCarol) && released(carolFromAlice); }));
}

TEST_F(CallTransferTest, aReferNamesTheReferrersIdentity) {
    auto [aliceToBob, bobFromAlice] = connect(alice, bob);
    ASSERT_TRUE(aliceToBob) << describe(alice.recorder->states) << kamailio.log();
    ScopedLogCapture logs;
    LoggingService::get()->setLogLevel(LogLevel::Debug);

    ASSERT_EQ(bobFromAlice->transferTo(carol.address(kamailio)), 0);
    const bool referred = drive([&] { return alice.recorder->saw(State::Referred); });
    LoggingService::get()->setLogLevel(LogLevel::Message);
    ASSERT_TRUE(referred);
    // Without one of ours, the stack would name its own contact address, with no user.
    std::string referredBy;
    for (const auto &line : logs->lines())
        if (line.message.find("Referred-By:") != std::string::npos)
            referredBy = line.message;
    EXPECT_NE(referredBy.find("<sip:bob@" + kamailio.domain() + ">"), std::string::npos) << referredBy;
}

// A core that is stopping places no call for a REFER it still reads: the call would outlive the stop, and its end,
// told only when the core is destroyed, would need a handle to a core no longer there.
TEST_F(CallTransferTest, aReferReadWhileTheCoreStopsPlacesNoCall) {
    auto [aliceToBob, bobFromAlice] = connect(alice, bob);
    ASSERT_TRUE(aliceToBob) << describe(alice.recorder->states) << kamailio.log();

    ASSERT_EQ(bobFromAlice->transferTo(carol.address(kamailio)), 0);
    bob.core->iterate();
    // Bob, left alone, never answers Alice's BYE: she spends her second of waiting for it reading the REFER.
    alice.core->stop();
    EXPECT_EQ(alice.recorder->calls.size(), 1u) << describe(alice.recorder->states);
    EXPECT_EQ(alice.core->getCallsNb(), 0);
}

// The program may let go of a core it never stopped: its calls end there, without a word to anyone.
TEST_F(CallTransferTest, aCoreLetGoDuringACallEndsItQuietly) {
    auto [aliceToBob, bobFromAlice] = connect(alice, bob);
    ASSERT_TRUE(aliceToBob) << describe(alice.recorder->states) << kamailio.log();
    const auto statesBefore = bob.recorder->states.size();

    const std::weak_ptr<Core> gone = bob.core;
    bob.core.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(bob.recorder->states.size(), statesBefore);
}

TEST_F(CallTransferTest, failedBlindTransferKeepsTheCall) {
    auto [aliceToBob, bobFromAlice] = connect(alice, bob);
    ASSERT_TRUE(aliceToBob) << describe(alice.recorder->states) << kamailio.log();

    // Nobody by that name at the proxy: Alice's call to the target fails, Bob hears it and both keep talking.
    ASSERT_EQ(bobFromAlice->transferTo(Factory::get()->createAddress("sip:nobody@" + kamailio.domain())), 0);
    ASSERT_TRUE(drive([&] { return bobFromAlice->getTransferState() == State::Error; }))
        << describe(bob.recorder->transferStates);
    EXPECT_EQ(bob.recorder->transferStates.front(), State::OutgoingInit);
    EXPECT_TRUE(alice.recorder->saw(State::Referred));
    drive([] { return false; }, 300ms);
    EXPECT_TRUE(running(aliceToBob)) << describe(alice.recorder->states);
    EXPECT_TRUE(running(bobFromAlice));
    EXPECT_EQ(alice.core->getCurrentCall(), aliceToBob);
    EXPECT_EQ(alice.core->getCallsNb(), 1);
    aliceToBob->terminate();
    EXPECT_TRUE(drive([&] { return released(aliceToBob) && released(bobFromAlice); }));
}

TEST_F(CallTransferTest, attendedTransferReplacesTheConsultationCall) {
    auto [aliceToBob, bobFromAlice] = connect(alice, bob);
    ASSERT_TRUE(aliceToBob) << describe(alice.recorder->states) << kamailio.log();
    ASSERT_EQ(aliceToBob->pause(), 0);
    ASSERT_TRUE(drive([&] { return aliceToBob->getState() == State::Paused; }));
    auto [aliceToCarol, carolFromAlice] = connect(alice, carol);
    ASSERT_TRUE(aliceToCarol) << describe(alice.recorder->states);

    // Alice joins Bob with Carol: Bob calls Carol with Replaces, Carol takes the call in place of Alice's.
    ASSERT_EQ(aliceToBob->transferToAnother(aliceToCarol), 0);
    ASSERT_TRUE(drive([&] { return carol.recorder->calls.size() == 2; })) << describe(bob.recorder->states);
    auto carolFromBob = carol.recorder->last();
    EXPECT_EQ(carolFromBob->getRemoteAddress()->getUsername(), "bob");
    ASSERT_TRUE(drive([&] {
        return running(carolFromBob) && released(carolFromAlice) && released(aliceToBob) && released(aliceToCarol);
    })) << "carol "
        << describe(carol.recorder->states) << "alice " << describe(alice.recorder->states);
    // Carol never answered the replacing call herself; her call with Alice ended as transferred.
    EXPECT_EQ(carolFromAlice->getReason(), Reason::Transferred);
    EXPECT_EQ(aliceToBob->getTransferState(), State::Connected);
    EXPECT_EQ(aliceToBob->getReason(), Reason::Transferred);

    auto bobToCarol = bob.core->getCurrentCall();
    ASSERT_TRUE(bobToCarol);
    EXPECT_EQ(bobToCarol->getRemoteAddress()->getUsername(), "carol");
    EXPECT_TRUE(drive([&] { return running(bobToCarol); }));
    EXPECT_EQ(alice.core->getCallsNb(), 0);
    bobToCarol->terminate();
    EXPECT_TRUE(drive([&] { return released(bobToCarol) && released(carolFromBob); }));
}

// Who placed each of the transferor's two calls: the dialog to replace is named with the tags as the transferor holds
// them, which differ between a call it placed and one it answered.
struct AttendedCase {
    const char *name;
    bool aliceCalledBob;
    bool carolCalledBob;
};

class AttendedTransferTest : public CallTransferTest, public ::testing::WithParamInterface<AttendedCase> {
protected:
    // The two ends of a call between the transferor Bob and party, Bob's end second, whoever placed it.
    std::pair<std::shared_ptr<Call>, std::shared_ptr<Call>> connectWithBob(CallParty &party, bool partyCalls) {
        if (partyCalls)
            return connect(party, bob);
        auto [fromBob, answered] = connect(bob, party);
        return {answered, fromBob};
    }

    // From now on the party's loudspeaker records into a file of its own, so it holds only the calls that start later.
    static std::string recordFromNowOn(CallParty &party) {
        const std::string path = party.folder.file("after-transfer.wav");
        party.core->getConfig()->setString("sound", "file_card_playback", path);
        return path;
    }

    // The recording, still being written, holds that many seconds of sound at the rate its header names.
    static bool holdsSeconds(const std::string &path, double seconds) {
        std::ifstream file(path, std::ios::binary);
        uint8_t rate[4] = {};
        if (!file.seekg(24).read(reinterpret_cast<char *>(rate), sizeof rate))
            return false;
        const double bytesPerSecond = 2.0 * (rate[0] | rate[1] << 8 | rate[2] << 16 | rate[3] << 24);
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return !error && bytesPerSecond > 0 && double(size) > 44 + seconds * bytesPerSecond;
    }

    // The last second of a recording carries the frequency and little else. It is judged a tenth of a second at a
    // time, by the middle tenth: a loaded machine may conceal a lost packet or stretch the playout here and there,
    // which blurs a tenth but not the call.
    static void expectHeard(const std::string &path, double frequency, const std::string &who) {
        int rate = 0, channels = 0;
        std::vector<int16_t> heard;
        ASSERT_TRUE(media::readWavFile(path, rate, channels, heard)) << who;
        ASSERT_GT(heard.size(), static_cast<size_t>(rate)) << who;
        const auto tenth = static_cast<size_t>(rate / 10);
        std::vector<double> shares;
        for (auto start = heard.end() - rate; start + tenth <= heard.end(); start += tenth)
            shares.push_back(toneShare(std::vector<int16_t>(start, start + tenth), frequency, rate));
        std::vector<double> sorted = shares;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_GT(sorted[sorted.size() / 2], 0.5) << who << " " << ::testing::PrintToString(shares);
    }
};

TEST_P(AttendedTransferTest, leavesTheOtherTwoPartiesTalking) {
    const auto &c = GetParam();
    auto [aliceWithBob, bobWithAlice] = connectWithBob(alice, c.aliceCalledBob);
    ASSERT_TRUE(aliceWithBob) << describe(bob.recorder->states) << kamailio.log();
    ASSERT_EQ(bobWithAlice->pause(), 0);
    ASSERT_TRUE(drive([&] { return bobWithAlice->getState() == State::Paused; }));
    auto [carolWithBob, bobWithCarol] = connectWithBob(carol, c.carolCalledBob);
    ASSERT_TRUE(carolWithBob) << describe(bob.recorder->states);
    const std::string aliceHears = recordFromNowOn(alice);
    const std::string carolHears = recordFromNowOn(carol);

    // Bob joins Alice with Carol: Alice calls Carol with Replaces naming Bob's call with Carol, which Carol drops.
    const auto aliceCalls = alice.recorder->calls.size();
    const auto carolCalls = carol.recorder->calls.size();
    ASSERT_EQ(bobWithAlice->transferToAnother(bobWithCarol), 0);
    ASSERT_TRUE(drive([&] {
        return alice.recorder->calls.size() > aliceCalls && carol.recorder->calls.size() > carolCalls;
    })) << describe(alice.recorder->states);
    auto aliceWithCarol = alice.recorder->last();
    auto carolWithAlice = carol.recorder->last();
    EXPECT_EQ(aliceWithCarol->getRemoteAddress()->getUsername(), "carol");
    EXPECT_EQ(carolWithAlice->getRemoteAddress()->getUsername(), "alice");
    ASSERT_TRUE(drive([&] {
        return running(aliceWithCarol) && running(carolWithAlice) && released(bobWithAlice) && released(bobWithCarol) &&
               released(aliceWithBob) && released(carolWithBob);
    })) << "alice "
        << describe(alice.recorder->states) << "carol " << describe(carol.recorder->states) << "bob "
        << describe(bob.recorder->transferStates);
    EXPECT_EQ(bobWithAlice->getTransferState(), State::Connected);
    EXPECT_EQ(bobWithAlice->getReason(), Reason::Transferred);
    EXPECT_EQ(carolWithBob->getReason(), Reason::Transferred);
    EXPECT_EQ(bob.core->getCallsNb(), 0);

    // Alice and Carol hear each other.
    EXPECT_TRUE(drive([&] { return holdsSeconds(aliceHears, 2) && holdsSeconds(carolHears, 2); }));
    aliceWithCarol->terminate();
    ASSERT_TRUE(drive([&] { return released(aliceWithCarol) && released(carolWithAlice); }));
    expectHeard(aliceHears, CarolTone, "alice");
    expectHeard(carolHears, AliceTone, "carol");
}

INSTANTIATE_TEST_SUITE_P(Cases, AttendedTransferTest,
                         ::testing::Values(AttendedCase{"bobPlacedBoth", false, false},
                                           AttendedCase{"bobAnsweredAlice", true, false},
                                           AttendedCase{"bobAnsweredCarol", false, true},
                                           AttendedCase{"bobAnsweredBoth", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
