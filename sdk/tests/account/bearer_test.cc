/*
 * Registers an account with a bearer token at a SIPp registrar that plays a scripted scenario on
 * the loopback address. The core starts without a token, so the challenge reaches the listener as
 * a request; the test puts a token in it and hands it back with addAuthInfo(). Success is judged
 * twice, by the account's states and by the outcome of the registrar's scenario.
 */
#include <gtest/gtest.h>

#include <testpeers/sipp.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

TEST_F(RegistrationFixture, bearerChallengeAsksForATokenAndTheTokenRegisters) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/bearer_registrar.xml";
    options.timeout = std::chrono::seconds(20);
    testpeers::Sipp registrar(options);
    // The registrar must be listening before the account is added, as adding it sets off the
    // registration.
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10)));

    startCore();
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar.localPort())));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);

    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); }));
    EXPECT_EQ(listener->authMethods.front(), AuthMethod::Bearer);
    auto request = listener->authRequests.front();
    EXPECT_EQ(request->getAuthorizationServer(), "https://auth.quilbex7.test/realms/q");
    EXPECT_EQ(request->getRealm(), "quilbex7.test");
    // An unanswered challenge is no failure: the registration stays in progress until a token
    // comes.
    EXPECT_EQ(account->getState(), RegistrationState::Progress);

    // The request is itself the record to store, already holding the realm and server, so only the
    // token is filled in. An hour of validity keeps it from running out during the test.
    request->setAccessToken(Factory::get()->createBearerToken("tok-123", std::time(nullptr) + 3600));
    core->addAuthInfo(request);
    // The text after << is evaluated only on failure, so registrar.wait() does not hold up a
    // passing test here.
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar.wait().describe();
    core->stop();
    // By the time stop() returns the account must have unregistered; only then is the scenario's
    // result collected.
    EXPECT_EQ(account->getState(), RegistrationState::Cleared);
    const auto result = registrar.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

// The refresh of a registration made with a token goes on with the same Call-ID and the same token, with no new
// challenge to answer (the registrar's scenario fails on a request of another call).
TEST_F(RegistrationFixture, aBearerRegistrationsRefreshKeepsItsCallIdAndToken) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/bearer_refresh_registrar.xml";
    options.timeout = std::chrono::seconds(20);
    testpeers::Sipp registrar(options);
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10)));

    startCore();
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar.localPort())));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);
    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); }));
    auto request = listener->authRequests.front();
    request->setAccessToken(Factory::get()->createBearerToken("tok-123", std::time(nullptr) + 3600));
    core->addAuthInfo(request);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar.wait().describe();

    // The first Ok is already counted, so the second one can only come from the refresh.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count(RegistrationState::Ok) >= 2; }, std::chrono::seconds(10)))
        << registrar.wait().describe();
    EXPECT_TRUE(listener->saw(RegistrationState::Refreshing));
    // Still the one request from the start: the refresh used the stored token without asking the
    // application again.
    EXPECT_EQ(listener->authRequests.size(), 1u);
    core->stop();
    EXPECT_EQ(account->getState(), RegistrationState::Cleared);
    // The script's own checks, such as the one on the Call-ID, show only in this result.
    const auto result = registrar.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

} // namespace
} // namespace parlovox::test
