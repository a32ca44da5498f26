// What floods of requests cost the engine: resident memory after 20,000 out-of-dialog OPTIONS (it must stay flat),
// the peak of a fresh engine through them, and how much of a 1,000-a-second MESSAGE flood a core iterated every 20 ms
// answers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include <testpeers/ports.hh>

#include "core/core_test_support.hh"
#include "short_run.hh"
#include "support/sip_flood.hh"

namespace {

using namespace std::chrono_literals;
using parlovox::test::SipRequest;
using parlovox::test::SipSocket;

struct FloodedCore {
    explicit FloodedCore(const std::string &extraLines = {})
        : port(testpeers::freePort()), core(parlovox::test::makeCore(folder, "sip_udp_port=" + std::to_string(port) +
                                                                                 "\nsip_tls_port=-1\n" + extraLines)) {
        core->start();
        auto params = core->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1"));
        params->enableRegister(false);
        core->addAccount(core->createAccount(params));
    }
    ~FloodedCore() { core->stop(); }

    SipRequest request(const std::string &method, const std::string &from, const std::string &callId) const {
        SipRequest made;
        made.method = method;
        made.uri = "sip:alice@127.0.0.1:" + std::to_string(port);
        made.from = from;
        made.to = "sip:alice@127.0.0.1";
        made.callId = callId;
        return made;
    }

    parlovox::test::TempFolder folder;
    int port;
    std::shared_ptr<parlovox::Core> core;
    SipSocket peer;
};

// Counters: resident growth over 20,000 OPTIONS once the finished transactions have expired, after a first round
// that brings the allocator and the stack's tables to their working size.
void optionsFloodMemory(benchmark::State &state) {
    FloodedCore flooded;
    int round = 0;
    auto flood = [&] {
        const std::string prefix = "round" + std::to_string(round++) + "-";
        return parlovox::test::floodCore(flooded.core, flooded.peer, flooded.port, benchSize(20000, 300), [&](int i) {
            return flooded.request("OPTIONS", "sip:prober@127.0.0.1", prefix + std::to_string(i));
        });
    };
    flood();
    parlovox::test::iterateFor(flooded.core, 2500ms);
    for (auto _ : state) {
        const double before = static_cast<double>(parlovox::test::residentBytes());
        const auto start = std::chrono::steady_clock::now();
        const auto answers = flood();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        parlovox::test::iterateFor(flooded.core, 2500ms);
        state.counters["answered"] = answers.count;
        state.counters["requests_per_s"] = answers.count / seconds;
        state.counters["rss_growth_kib"] = (static_cast<double>(parlovox::test::residentBytes()) - before) / 1024;
    }
}
BENCHMARK(optionsFloodMemory)->Unit(benchmark::kMillisecond)->Iterations(benchSize(3, 1));

// Counters: the peak resident memory of the process while a core that saw no request yet takes 20,000 OPTIONS, and
// the share of them answered 503 past the bound on kept transactions.
void optionsFloodOnFreshEngine(benchmark::State &state) {
    for (auto _ : state) {
        FloodedCore flooded;
        parlovox::test::resetPeakResident();
        const auto answers =
            parlovox::test::floodCore(flooded.core, flooded.peer, flooded.port, benchSize(20000, 300), [&](int i) {
                return flooded.request("OPTIONS", "sip:prober@127.0.0.1", "fresh-" + std::to_string(i));
            });
        state.counters["peak_rss_kib"] = static_cast<double>(parlovox::test::peakResidentBytes()) / 1024;
        state.counters["refused_share"] =
            answers.count && answers.byStatus.contains(503) ? double(answers.byStatus.at(503)) / answers.count : 0;
    }
}
BENCHMARK(optionsFloodOnFreshEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// Three seconds of MESSAGEs from ever new senders at 1,000 a second, the core iterated every 20 ms as the program
// does. Counter: the share of the flood that got an answer (the rest was dropped by the socket, unread).
void messageFloodAtProgramPace(benchmark::State &state) {
    FloodedCore flooded;
    int sent = 0;
    int answered = 0;
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + benchSize<std::chrono::seconds>(3s, 1s);
        while (std::chrono::steady_clock::now() < end) {
            for (int i = 0; i < 20; ++i, ++sent) {
                auto message = flooded.request("MESSAGE", "sip:flood" + std::to_string(sent) + "@127.0.0.1",
                                               "flood-" + std::to_string(sent));
                message.contentType = "text/plain";
                message.body = "flood";
                flooded.peer.send(message.text(flooded.peer.port()), flooded.port);
            }
            flooded.core->iterate();
            for (const auto &answer : flooded.peer.receive())
                answered += parlovox::test::statusOf(answer) >= 200 ? 1 : 0;
            std::this_thread::sleep_for(20ms);
        }
        parlovox::test::iterateFor(flooded.core, 1s);
        for (const auto &answer : flooded.peer.receive())
            answered += parlovox::test::statusOf(answer) >= 200 ? 1 : 0;
    }
    state.counters["answered_share"] = sent ? static_cast<double>(answered) / sent : 0;
}
BENCHMARK(messageFloodAtProgramPace)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
