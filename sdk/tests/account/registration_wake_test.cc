#include <gtest/gtest.h>

#include <testpeers/sipp.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

TEST_F(RegistrationFixture, challengeIsAnsweredInTheIterationItArrivesIn) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    // A long T1 keeps retransmissions out of the count.
    startCore("t1_ms=1000\n");
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    // One iteration sends the REGISTER, the one kamailio's 401 wakes sends the answer, the one its 200 OK wakes
    // registers: answers do not wait for later passes.
    const auto iterations = iterateOnWake(core, [&] { return account->getState() == RegistrationState::Ok; });
    ASSERT_TRUE(iterations) << describe();
    EXPECT_LE(*iterations, 4);
}

TEST_F(RegistrationFixture, registeredCoreSleepsUntilItsTimersAreDue) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(iterateOnWake(core, [&] { return account->getState() == RegistrationState::Ok; })) << describe();
    // What the registration leaves behind (transaction timers) runs out first.
    iterationsOnWakeFor(core, 1s);
    // Then only the stack's housekeeping, once a second, wakes it: a fixed 20 ms timer would have run 100 times.
    EXPECT_LE(iterationsOnWakeFor(core, 2s), 6);
    EXPECT_EQ(account->getState(), RegistrationState::Ok);
}

TEST_F(RegistrationFixture, stopWaitsForAnUnansweredUnregisterOnlyAsLongAsConfigured) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/silent_on_unregister_registrar.xml";
    options.timeout = std::chrono::seconds(20);
    testpeers::Sipp registrar(options);
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10)));

    // Retransmissions would go on for the whole transaction time-out (two seconds here) without the bound.
    startCore("shutdown_timeout_ms=300\n");
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar.localPort())));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar.wait().describe();

    const auto before = std::chrono::steady_clock::now();
    core->stop();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(core->getGlobalState(), GlobalState::Off);
    EXPECT_LT(took, 1500ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    // The registrar did get the un-REGISTER.
    const auto messages = registrar.wait().messages;
    const auto first = messages.find("REGISTER sip:");
    ASSERT_NE(first, std::string::npos) << messages;
    EXPECT_NE(messages.find("REGISTER sip:", first + 1), std::string::npos) << messages;
}

// A refresh the registrar refused leaves the binding it granted before: the stop still takes it down.
TEST_F(RegistrationFixture, stopRemovesABindingWhoseRefreshFailed) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/failing_refresh_registrar.xml";
    options.timeout = std::chrono::seconds(20);
    testpeers::Sipp registrar(options);
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10)));

    startCore("shutdown_timeout_ms=2000\n");
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar.localPort())));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar.wait().describe();
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed)) << registrar.wait().describe();

    core->stop();
    const auto result = registrar.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

} // namespace
} // namespace parlovox::test
