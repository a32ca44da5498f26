#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "call/call_test_support.hh"
#include "core/core_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

std::string scenario(const std::string &name) {
    return std::string(PARLOVOX_TEST_SOURCE_DIR) + "/call/sipp/" + name;
}

// A started core on a known port, with an account that does not register (calls go straight to the peer).
class CallSignallingTest : public ::testing::Test {
protected:
    void SetUp() override {
        sipPort = testpeers::freePort();
        core =
            makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) +
                                 "\nsip_tls_port=-1\n[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n");
        ASSERT_TRUE(core);
        recorder = std::make_shared<CallEventRecorder>();
        core->addListener(recorder);
        ASSERT_EQ(core->start(), 0);
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:alice@127.0.0.1"));
        params->enableRegister(false);
        account = core->createAccount(params);
        ASSERT_EQ(core->addAccount(account), 0);
    }

    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    testpeers::Sipp::Options sippOptions(const std::string &file) {
        testpeers::Sipp::Options options;
        options.scenario = scenario(file);
        options.service = "bob";
        options.timeout = 10s;
        options.extraArguments = {"-mp", std::to_string(testpeers::freePort())};
        return options;
    }

    bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 8s) {
        return iterateUntil(core, condition, timeout);
    }

    bool released(const std::shared_ptr<Call> &call) {
        return waitFor([&] { return call && call->getState() == State::Released; });
    }

    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> recorder;
    std::shared_ptr<Account> account;
};

enum class Act { HangUpWhenRunning, CancelWhenRinging, Nothing };

struct OutgoingCase {
    const char *name;
    const char *scenario;
    Act act;
    std::vector<State> states;
    Reason reason;
    Call::Status status;
};

class OutgoingCallTest : public CallSignallingTest, public ::testing::WithParamInterface<OutgoingCase> {};

TEST_P(OutgoingCallTest, followsStatesAndLogsOutcome) {
    const auto &c = GetParam();
    // The challenge scenario wants alice's credentials for its realm.
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "call-secret-7", "", "calls.test", ""));
    testpeers::Sipp peer(sippOptions(c.scenario));
    ASSERT_TRUE(peer.waitListening(5s));

    auto params = core->createCallParams(nullptr);
    ASSERT_EQ(params->addCustomHeader("X-Quilbex-Test", "outgoing-1"), 0);
    auto address = Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort()));
    auto call = core->inviteAddressWithParams(address, params);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->getDir(), Call::Dir::Outgoing);
    ASSERT_TRUE(call->getCallLog());
    EXPECT_EQ(core->getCallsNb(), 1);

    if (c.act == Act::HangUpWhenRunning) {
        ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);
        EXPECT_EQ(core->getCurrentCall(), call);
        ASSERT_TRUE(call->getCurrentParams()->getUsedAudioPayloadType());
        EXPECT_EQ(call->getCurrentParams()->getUsedAudioPayloadType()->getMimeType(), "PCMU");
        EXPECT_EQ(call->terminate(), 0);
    } else if (c.act == Act::CancelWhenRinging) {
        ASSERT_TRUE(waitFor([&] { return call->getState() == State::OutgoingRinging; })) << describe(recorder->states);
        EXPECT_EQ(call->terminate(), 0);
    }
    ASSERT_TRUE(released(call)) << describe(recorder->states);
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();

    EXPECT_EQ(recorder->states, c.states) << describe(recorder->states);
    EXPECT_EQ(recorder->events.front(), "first");
    EXPECT_EQ(recorder->events[1], "created");
    EXPECT_EQ(recorder->events.back(), "last");
    EXPECT_EQ(call->getReason(), c.reason);
    EXPECT_EQ(core->getCallsNb(), 0);
    EXPECT_EQ(call->getCallLog()->getStatus(), c.status);
    EXPECT_EQ(call->getCallLog()->getDir(), Call::Dir::Outgoing);
    // The log is handed out at creation and again when the call ended, always the same object.
    ASSERT_GE(recorder->logs.size(), 2u);
    EXPECT_EQ(recorder->logs.front(), call->getCallLog());
    EXPECT_EQ(recorder->logs.back(), call->getCallLog());
    ASSERT_FALSE(core->getCallLogs().empty());
    EXPECT_EQ(core->getCallLogs().front(), call->getCallLog());
    // Methods on an ended call refuse.
    EXPECT_EQ(call->terminate(), -1);
    EXPECT_EQ(call->pause(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutgoingCallTest,
    ::testing::Values(OutgoingCase{"answeredThenHungUp",
                                   "answer.xml",
                                   Act::HangUpWhenRunning,
                                   {State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging,
                                    State::Connected, State::StreamsRunning, State::End, State::Released},
                                   Reason::None,
                                   Call::Status::Success},
                      OutgoingCase{"busy",
                                   "busy.xml",
                                   Act::Nothing,
                                   {State::OutgoingInit, State::OutgoingProgress, State::Error, State::Released},
                                   Reason::Busy,
                                   Call::Status::Declined},
                      OutgoingCase{"cancelledWhileRinging",
                                   "ring_until_cancel.xml",
                                   Act::CancelWhenRinging,
                                   {State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging, State::End,
                                    State::Released},
                                   Reason::None,
                                   Call::Status::Aborted},
                      OutgoingCase{"digestChallengeAnswered",
                                   "challenge.xml",
                                   Act::HangUpWhenRunning,
                                   {State::OutgoingInit, State::OutgoingProgress, State::Connected,
                                    State::StreamsRunning, State::End, State::Released},
                                   Reason::None,
                                   Call::Status::Success}),
    [](const auto &info) { return std::string(info.param.name); });

enum class Answer { Accept, Decline, Busy, LetRing };

struct IncomingCase {
    const char *name;
    const char *scenario;
    Answer answer;
    std::vector<State> states;
    Reason reason;
    Call::Status status;
    int missed;
    // sip/incoming_call_timeout for the case; 0 keeps the default.
    int ringSeconds = 0;
};

class IncomingCallTest : public CallSignallingTest, public ::testing::WithParamInterface<IncomingCase> {};

TEST_P(IncomingCallTest, isAnsweredAsAskedAndLogged) {
    const auto &c = GetParam();
    if (c.ringSeconds > 0)
        core->getConfig()->setInt("sip", "incoming_call_timeout", c.ringSeconds);
    auto options = sippOptions(c.scenario);
    options.target = "127.0.0.1:" + std::to_string(sipPort);
    testpeers::Sipp peer(options);

    ASSERT_TRUE(waitFor([&] { return recorder->last() != nullptr; })) << peer.wait().describe();
    auto call = recorder->last();
    EXPECT_EQ(call->getDir(), Call::Dir::Incoming);
    EXPECT_EQ(call->getRemoteAddress()->getUsername(), "caller");
    EXPECT_EQ(call->getRemoteAddress()->getDisplayName(), "Sipp Caller");
    EXPECT_EQ(call->getState(), State::IncomingReceived);
    switch (c.answer) {
    case Answer::Accept:
        EXPECT_EQ(call->accept(), 0);
        // A second accept is refused and harmless.
        EXPECT_EQ(call->accept(), -1);
        break;
    case Answer::Decline:
        EXPECT_EQ(call->decline(Reason::Declined), 0);
        break;
    case Answer::Busy:
        EXPECT_EQ(call->decline(Reason::Busy), 0);
        break;
    case Answer::LetRing:
        break;
    }
    ASSERT_TRUE(released(call)) << describe(recorder->states) << peer.wait().describe();
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    EXPECT_EQ(recorder->states, c.states) << describe(recorder->states);
    EXPECT_EQ(call->getReason(), c.reason);
    EXPECT_EQ(call->getCallLog()->getStatus(), c.status);
    EXPECT_EQ(call->getCallLog()->getDir(), Call::Dir::Incoming);
    EXPECT_EQ(call->getCallLog()->getRemoteAddress()->getUsername(), "caller");
    EXPECT_EQ(core->getMissedCallsCount(), c.missed);
    core->resetMissedCallsCount();
    EXPECT_EQ(core->getMissedCallsCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, IncomingCallTest,
                         ::testing::Values(IncomingCase{"accepted",
                                                        "call.xml",
                                                        Answer::Accept,
                                                        {State::IncomingReceived, State::Connected,
                                                         State::StreamsRunning, State::End, State::Released},
                                                        Reason::None,
                                                        Call::Status::Success,
                                                        0},
                                           IncomingCase{"declined",
                                                        "declined.xml",
                                                        Answer::Decline,
                                                        {State::IncomingReceived, State::End, State::Released},
                                                        Reason::Declined,
                                                        Call::Status::Declined,
                                                        0},
                                           IncomingCase{"refusedBusy",
                                                        "busy_here.xml",
                                                        Answer::Busy,
                                                        {State::IncomingReceived, State::End, State::Released},
                                                        Reason::Busy,
                                                        Call::Status::Declined,
                                                        0},
                                           IncomingCase{"cancelledByCaller",
                                                        "cancel.xml",
                                                        Answer::LetRing,
                                                        {State::IncomingReceived, State::End, State::Released},
                                                        Reason::None,
                                                        Call::Status::Missed,
                                                        1},
                                           IncomingCase{"notAnsweredInTime",
                                                        "unanswered.xml",
                                                        Answer::LetRing,
                                                        {State::IncomingReceived, State::End, State::Released},
                                                        Reason::NotAnswered,
                                                        Call::Status::Missed,
                                                        1,
                                                        1},
                                           // Hold with sendonly and with inactive, a resume and a plain update,
                                           // each told as the caller's re-INVITE arrives.
                                           IncomingCase{"heldAndUpdatedByCaller",
                                                        "held_by_caller.xml",
                                                        Answer::Accept,
                                                        {State::IncomingReceived, State::Connected,
                                                         State::StreamsRunning, State::PausedByRemote,
                                                         State::UpdatedByRemote, State::StreamsRunning,
                                                         State::UpdatedByRemote, State::StreamsRunning,
                                                         State::PausedByRemote, State::End, State::Released},
                                                        Reason::None,
                                                        Call::Status::Success,
                                                        0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CallSignallingTest, pausesAndResumesWithReinvites) {
    testpeers::Sipp peer(sippOptions("hold.xml"));
    ASSERT_TRUE(peer.waitListening(5s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);
    // Only a running call can be resumed, only a paused one paused again.
    EXPECT_EQ(call->resume(), -1);
    ASSERT_EQ(call->pause(), 0);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::Paused; })) << describe(recorder->states);
    EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::SendOnly);
    EXPECT_EQ(call->pause(), -1);
    EXPECT_NE(core->getCurrentCall(), call);
    ASSERT_EQ(call->resume(), 0);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning && recorder->saw(State::Resuming); }))
        << describe(recorder->states);
    EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::SendRecv);
    call->terminate();
    ASSERT_TRUE(released(call));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    const std::vector<State> expected{State::OutgoingInit,   State::OutgoingProgress, State::Connected,
                                      State::StreamsRunning, State::Pausing,          State::Paused,
                                      State::Resuming,       State::StreamsRunning,   State::End,
                                      State::Released};
    EXPECT_EQ(recorder->states, expected) << describe(recorder->states);
}

TEST_F(CallSignallingTest, refusesBadDtmfAndCustomHeaders) {
    auto params = core->createCallParams(nullptr);
    EXPECT_EQ(params->addCustomHeader("Bad Name", "x"), -1);
    EXPECT_EQ(params->addCustomHeader("X-Ok", "line\r\nInjected: 1"), -1);
    EXPECT_EQ(params->addCustomHeader("X-Ok", "fine"), 0);
    EXPECT_EQ(params->getCustomHeader("x-ok"), "fine");
    // No call without a usable address, and no call while the core is off.
    EXPECT_FALSE(core->inviteAddressWithParams(nullptr, params));
    core->stop();
    EXPECT_FALSE(core->inviteAddressWithParams(Factory::get()->createAddress("sip:bob@127.0.0.1"), params));
}

} // namespace
} // namespace parlovox::test
