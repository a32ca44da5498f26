// What the SDK thread pays for the engine: an idle Core::iterate (called every 20 ms), with and without accounts,
// and the time to add 200 accounts, without registration and registering with kamailio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace {

using parlovox::test::iterateUntil;
using parlovox::test::makeCore;
using parlovox::test::TempFolder;

constexpr int AccountCount = 200;
constexpr const char *Domain = "quilbex7.test";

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

void addAccountsWithoutRegistering(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto running = std::make_unique<RunningCore>();
        state.ResumeTiming();
        running->addAccounts(static_cast<int>(state.range(0)), {});
        state.PauseTiming();
        running.reset();
        state.ResumeTiming();
    }
    state.counters["accounts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(addAccountsWithoutRegistering)->Arg(AccountCount)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the first addAccount until every account is registered, digest challenge included.
void registerAccounts(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    testpeers::Kamailio::Options options;
    for (int i = 0; i < count; ++i)
        options.users.push_back({userName(i), userName(i) + "-pw"});
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const std::string server = "sip:" + kamailio.address(testpeers::Transport::Udp);
    for (auto _ : state) {
        state.PauseTiming();
        auto running = std::make_unique<RunningCore>();
        state.ResumeTiming();
        running->addAccounts(count, server);
        const bool all = iterateUntil(
            running->core, [&] { return running->registered() == count; }, std::chrono::seconds(60));
        state.PauseTiming();
        if (!all) {
            state.SkipWithError(("only " + std::to_string(running->registered()) + " accounts registered").c_str());
            break;
        }
        running.reset();
        state.ResumeTiming();
    }
    state.counters["accounts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(registerAccounts)->Arg(AccountCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
