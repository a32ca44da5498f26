#include <gtest/gtest.h>

#include <fstream>

#include "call/call_party.hh"
#include "support/resolver_calls.hh"

namespace parlovox::test {
namespace {

using State = Call::State;

// A proxy named in the engine's hosts file, with the transports on every address: choosing our address towards it
// puts the name to no system resolver, neither for the registrations nor on the road of a call, and the Contact
// chosen reaches each side back until the call has ended.
TEST(NamedProxyCall, asksTheSystemResolverNothing) {
    const std::string name = "pbx.quilbex7.test";
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    TempFolder shared;
    std::ofstream(shared.file("hosts")) << "127.0.0.1 " << name << "\n";
    const std::string settings = "[sip]\nbind_address=*\nhosts_file=" + shared.file("hosts") + "\n";
    const std::string proxy = "sip:" + name + ":" + std::to_string(kamailio.port(testpeers::Transport::Udp));

    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, settings, proxy);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, settings, proxy);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();
    std::shared_ptr<Call> call, incoming;
    ASSERT_NO_FATAL_FAILURE(callAndAnswer(kamailio, alice, bob, call, incoming));
    // Bob's BYE goes to the Contact alice named.
    ASSERT_EQ(incoming->terminate(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::Released && incoming->getState() == State::Released;
    })) << describe(alice.recorder->states);

    EXPECT_EQ(systemResolverCallsFor(name), 0);
}

} // namespace
} // namespace parlovox::test
