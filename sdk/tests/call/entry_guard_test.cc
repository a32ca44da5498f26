#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include <parlovox/call.hh>
#include <parlovox/core.hh>

#include "call/call_test_support.hh"
#include "core/core_test_support.hh"
#include "support/log_capture.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// A listener that throws when told of an incoming call, while the engine is inside the SIP stack's callback.
class ThrowingListener : public CoreListener {
public:
    void onCallStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &, State state,
                            const std::string &) override {
        if (armed && state == State::IncomingReceived)
            throw std::runtime_error("listener fault");
    }
    bool armed = true;
};

class EntryGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        sipPort = testpeers::freePort();
        core = makeCore(folder, directPeerLines(sipPort));
        ASSERT_TRUE(core);
        recorder = std::make_shared<CallEventRecorder>();
        core->addListener(recorder);
        core->addListener(thrower);
        ASSERT_EQ(core->start(), 0);
        ASSERT_TRUE(addUnregisteredAlice(*core));
    }
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    testpeers::Sipp::Result call(const std::string &scenario, const std::function<void(Call &)> &answer) {
        auto options = callPeerOptions(scenario);
        options.target = "127.0.0.1:" + std::to_string(sipPort);
        testpeers::Sipp peer(options);
        const std::size_t before = recorder->calls.size();
        if (iterateUntil(
                core, [&] { return recorder->calls.size() > before; }, 8s) &&
            answer)
            answer(*recorder->last());
        iterateUntil(
            core, [&] { return recorder->last() && recorder->last()->getState() == State::Released; }, 8s);
        return peer.wait();
    }

    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> recorder;
    std::shared_ptr<ThrowingListener> thrower = std::make_shared<ThrowingListener>();
};

TEST_F(EntryGuardTest, aThrowWhileAnInviteIsHandledRefusesItAndTheEngineGoesOn) {
    ScopedLogCapture logs;
    const auto refused = call("bad_request.xml", nullptr);
    EXPECT_TRUE(refused.success) << refused.describe();
    bool logged = false;
    for (const auto &line : logs->lines())
        logged = logged || (line.domain == "sip" && line.level == LogLevel::Error &&
                            line.message == "nua_i_invite failed: listener fault");
    EXPECT_TRUE(logged) << "the failure is logged with its cause";

    thrower->armed = false;
    const auto declined = call("declined.xml", [](Call &call) { call.decline(Reason::Declined); });
    EXPECT_TRUE(declined.success) << declined.describe();
}

} // namespace
} // namespace parlovox::test
