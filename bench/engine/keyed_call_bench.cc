// Time from the INVITE until both ends of a call through kamailio hold media keys, for each encryption: SDES keys
// come with the answer, DTLS-SRTP and ZRTP add a handshake on the media path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

#include <parlovox/call_params.hh>

#include <testpeers/kamailio.hh>

#include "call/call_party.hh"
#include "short_run.hh"

namespace {

using parlovox::test::CallParty;
using State = parlovox::Call::State;

bool driveUntil(std::initializer_list<CallParty *> parties, const std::function<bool()> &condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        for (auto *party : parties)
            party->core->iterate();
    }
    return true;
}

void keyCall(benchmark::State &state) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const std::string settings = "[sip]\nmedia_encryption=" + std::to_string(state.range(0)) + "\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, settings);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, settings);
    if (!driveUntil({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) {
        state.SkipWithError("the parties did not register");
        return;
    }
    const auto callee = bob.address(kamailio);
    for (auto _ : state) {
        const auto toldAlice = alice.recorder->encryptionChanges.size();
        const auto toldBob = bob.recorder->encryptionChanges.size();
        const auto start = std::chrono::steady_clock::now();
        auto call = alice.core->inviteAddressWithParams(callee, alice.core->createCallParams(nullptr));
        std::shared_ptr<parlovox::Call> incoming;
        const bool keyed =
            call && driveUntil({&alice, &bob}, [&] {
                if (!incoming && bob.recorder->last() && bob.recorder->last()->getState() == State::IncomingReceived) {
                    incoming = bob.recorder->last();
                    incoming->accept();
                }
                return alice.recorder->encryptionChanges.size() > toldAlice &&
                       bob.recorder->encryptionChanges.size() > toldBob;
            });
        const auto end = std::chrono::steady_clock::now();
        if (!keyed) {
            state.SkipWithError("the call's media was not keyed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        call->terminate();
        if (!driveUntil({&alice, &bob}, [&] {
                return call->getState() == State::Released && incoming && incoming->getState() == State::Released;
            })) {
            state.SkipWithError("the call was not hung up");
            break;
        }
    }
}
// 1: SRTP with SDES keys, 3: DTLS-SRTP, 2: ZRTP.
BENCHMARK(keyCall)
    ->ArgName("encryption")
    ->Arg(1)
    ->Arg(3)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchSize(10, 1));

} // namespace
