#include <gtest/gtest.h>

#include <parlovox/call_params.hh>

#include "call/call_party.hh"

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
    CallParty alice{kamailio, "alice", "alice-secret-1"};
    CallParty bob{kamailio, "bob", "bob-secret-2"};
    CallParty carol{kamailio, "carol", "carol-secret-3"};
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

} // namespace
} // namespace parlovox::test
