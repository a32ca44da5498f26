/*
 * Checks how missed calls are counted per account and for the whole core. Calls are placed through
 * a local registrar and cancelled while they ring, one to the first account and two to the second.
 * The counts are then read at both levels, and each level is reset in turn to see that the other
 * follows.
 */
#include <gtest/gtest.h>

#include <parlovox/call_log.hh>

#include "call/call_party.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// Bob's core holds two accounts, bob and carol; alice calls each and gives up while it rings.
TEST(MissedCalls, areCountedForTheAccountCalledAndResetPerAccount) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}, {"carol", "carol-secret-3"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    CallParty alice(kamailio, "alice", "alice-secret-1");
    CallParty bob(kamailio, "bob", "bob-secret-2");
    // Carol's credentials go in before her account, so that they are there when the registrar asks
    // for them.
    bob.core->addAuthInfo(Factory::get()->createAuthInfo("carol", "", "carol-secret-3", "", "", kamailio.domain()));
    auto params = bob.core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:carol@" + kamailio.domain()));
    params->setServerAddress(Factory::get()->createAddress(kamailio.proxyUri(testpeers::Transport::Udp)));
    auto carol = bob.core->createAccount(params);
    ASSERT_EQ(bob.core->addAccount(carol), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return alice.registered() && bob.registered() && carol->getState() == RegistrationState::Ok;
    })) << kamailio.log();

    // Returns false when the call fails to ring on both sides, is not released in time, or is not
    // logged as missed.
    auto ringThenCancel = [&](const std::string &user) {
        // last() still gives the previous call until the new one arrives, so the list must grow
        // first. For the third call before is 2, and the wait needs a third entry.
        const auto before = bob.recorder->calls.size();
        auto call = alice.core->inviteAddressWithParams(
            Factory::get()->createAddress("sip:" + user + "@" + kamailio.domain()), nullptr);
        if (!call || !driveAll({&alice, &bob}, [&] {
                return bob.recorder->calls.size() > before &&
                       bob.recorder->last()->getState() == State::IncomingReceived &&
                       call->getState() == State::OutgoingRinging;
            }))
            return false;
        auto incoming = bob.recorder->last();
        // Alice has seen the ringing by now, so this cancels a call that was never answered.
        call->terminate();
        return driveAll({&alice, &bob}, [&] { return incoming->getState() == State::Released; }) &&
               incoming->getCallLog()->getStatus() == Call::Status::Missed;
    };
    ASSERT_TRUE(ringThenCancel("bob")) << describe(bob.recorder->states);
    ASSERT_TRUE(ringThenCancel("carol")) << describe(bob.recorder->states);
    ASSERT_TRUE(ringThenCancel("carol")) << describe(bob.recorder->states);

    EXPECT_EQ(bob.account->getMissedCallsCount(), 1);
    EXPECT_EQ(carol->getMissedCallsCount(), 2);
    // The core's count is the sum over its accounts: 1 for bob and 2 for carol.
    EXPECT_EQ(bob.core->getMissedCallsCount(), 3);
    // The caller missed nothing.
    EXPECT_EQ(alice.account->getMissedCallsCount(), 0);

    // Takes carol's 2 out of the core's 3 and leaves bob's 1 alone.
    carol->resetMissedCallsCount();
    EXPECT_EQ(carol->getMissedCallsCount(), 0);
    EXPECT_EQ(bob.account->getMissedCallsCount(), 1);
    EXPECT_EQ(bob.core->getMissedCallsCount(), 1);
    // In the other direction, a reset of the core clears the count of its account.
    bob.core->resetMissedCallsCount();
    EXPECT_EQ(bob.account->getMissedCallsCount(), 0);
}

} // namespace
} // namespace parlovox::test
