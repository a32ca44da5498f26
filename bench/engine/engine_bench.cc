// What the SDK thread pays for the engine: an idle Core::iterate (called every 20 ms), with and without accounts, the
// stack's periodic look at the process's descriptors, the time and memory to add 200 accounts, without registration
// and registering with kamailio, and the time to set up a call between two cores through kamailio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

#include "call/call_party.hh"
#include "core/core_test_support.hh"
#include "sip/inbound_connections.hh"
#include "support/temp_folder.hh"

#include "short_run.hh"

namespace {

using parlovox::test::iterateUntil;
using parlovox::test::makeCore;
using parlovox::test::TempFolder;

const int AccountCount = benchSize(200, 5);
constexpr const char *Domain = "quilbex7.test";

// Resident set of this process, in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

std::string userName(int index) {
    return "user" + std::to_string(index);
}

// A started core in its own folder, stopped (and its accounts unregistered) when it goes.
struct RunningCore {
    RunningCore() : core(makeCore(folder)) { core->start(); }
    ~RunningCore() { core->stop(); }

    // count accounts at the domain through server; registration on only when server is given.
    void addAccounts(int count, const std::string &server) {
        auto factory = parlovox::Factory::get();
        for (int i = 0; i < count; ++i) {
            if (!server.empty())
                core->addAuthInfo(factory->createAuthInfo(userName(i), "", userName(i) + "-pw", "", "", Domain));
            auto params = core->createAccountParams();
            params->setIdentityAddress(factory->createAddress("sip:" + userName(i) + "@" + Domain));
            params->setServerAddress(factory->createAddress(server.empty() ? "sip:127.0.0.1" : server));
            params->enableRegister(!server.empty());
            core->addAccount(core->createAccount(params));
        }
    }

    int registered() const {
        int count = 0;
        for (const auto &account : core->getAccountList())
            count += account->getState() == parlovox::RegistrationState::Ok;
        return count;
    }

    TempFolder folder;
    std::shared_ptr<parlovox::Core> core;
};

void iterateIdle(benchmark::State &state) {
    RunningCore running;
    running.addAccounts(static_cast<int>(state.range(0)), {});
    // Past the first flush of what adding the accounts wrote.
    parlovox::test::iterateFor(running.core, std::chrono::milliseconds(200));
    for (auto _ : state)
        running.core->iterate();
}
BENCHMARK(iterateIdle)->Arg(0)->Arg(AccountCount);

// The look at the process's descriptors that bounds inbound connections, due every 200 ms of a running core's
// iterations, in a process holding as many more descriptors (half sockets, half files) as the argument.
void lookAtInboundConnections(benchmark::State &state) {
    std::vector<int> descriptors;
    for (int i = 0; i < state.range(0); ++i)
        descriptors.push_back(i % 2 ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)
                                    : ::open("/dev/null", O_RDONLY | O_CLOEXEC));
    parlovox::sip::InboundConnections inbound({5999}, 64, std::chrono::milliseconds(1500));
    auto now = parlovox::sip::InboundConnections::Clock::now();
    for (auto _ : state) {
        now += std::chrono::seconds(1);
        inbound.enforce(now);
    }
    for (const int fd : descriptors)
        ::close(fd);
}
BENCHMARK(lookAtInboundConnections)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

// Memory per account: the largest growth of the resident set over one round, divided by the accounts added; later
// rounds reuse what the allocator kept from the first, so the largest is the honest one.
void addAccountsWithoutRegistering(benchmark::State &state) {
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto running = std::make_unique<RunningCore>();
        const double before = residentBytes();
        state.ResumeTiming();
        running->addAccounts(static_cast<int>(state.range(0)), {});
        state.PauseTiming();
        grown = std::max(grown, residentBytes() - before);
        running.reset();
        state.ResumeTiming();
    }
    state.counters["accounts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    state.counters["bytes/account"] = grown / static_cast<double>(state.range(0));
}
BENCHMARK(addAccountsWithoutRegistering)->Arg(AccountCount)->Unit(benchmark::kMillisecond)->Iterations(benchSize(5, 1));

// From the first addAccount until every account is registered, digest challenge included.
void registerAccounts(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    testpeers::Kamailio::Options options;
    for (int i = 0; i < count; ++i)
        options.users.push_back({userName(i), userName(i) + "-pw"});
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const std::string server = "sip:" + kamailio.address(testpeers::Transport::Udp);
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto running = std::make_unique<RunningCore>();
        const double before = residentBytes();
        state.ResumeTiming();
        running->addAccounts(count, server);
        const bool all = iterateUntil(
            running->core, [&] { return running->registered() == count; }, std::chrono::seconds(60));
        state.PauseTiming();
        if (!all) {
            state.SkipWithError(("only " + std::to_string(running->registered()) + " accounts registered").c_str());
            break;
        }
        grown = std::max(grown, residentBytes() - before);
        running.reset();
        state.ResumeTiming();
    }
    state.counters["accounts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    state.counters["bytes/account"] = grown / static_cast<double>(count);
}
BENCHMARK(registerAccounts)
    ->Arg(AccountCount)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchSize(3, 1));

// Both cores iterated back to back, no sleep, so the figure is the engines' and the proxy's, not a polling period.
bool driveTight(std::initializer_list<parlovox::test::CallParty *> parties, const std::function<bool()> &condition,
                std::chrono::seconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        for (auto *party : parties)
            party->core->iterate();
    }
    return true;
}

// One iteration: alice sends the INVITE, kamailio challenges and relays it, bob answers at once; timed from the
// invite until alice has the 200 (Connected). The hang-up that follows is not timed.
void setUpCall(benchmark::State &state) {
    using State = parlovox::Call::State;
    using parlovox::test::CallParty;
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    CallParty alice(kamailio, "alice", "alice-secret-1");
    CallParty bob(kamailio, "bob", "bob-secret-2");
    if (!driveTight({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) {
        state.SkipWithError("the parties did not register");
        return;
    }
    const auto callee = bob.address(kamailio);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto call = alice.core->inviteAddressWithParams(callee, alice.core->createCallParams(nullptr));
        std::shared_ptr<parlovox::Call> incoming;
        const bool connected =
            call && driveTight({&alice, &bob}, [&] {
                if (!incoming && bob.recorder->last() && bob.recorder->last()->getState() == State::IncomingReceived) {
                    incoming = bob.recorder->last();
                    incoming->accept();
                }
                return call->getState() == State::Connected || call->getState() == State::StreamsRunning;
            });
        const auto end = std::chrono::steady_clock::now();
        if (!connected) {
            state.SkipWithError("the call was not set up");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        call->terminate();
        if (!driveTight({&alice, &bob}, [&] {
                return call->getState() == State::Released && incoming && incoming->getState() == State::Released;
            })) {
            state.SkipWithError("the call was not hung up");
            break;
        }
    }
}
BENCHMARK(setUpCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchSize(20, 2));

} // namespace
