// How fast the engine answers and how quietly it idles when driven the way the program drives it: its thread
// asleep until the engine's descriptor turns readable or its next timer is due. Against kamailio on loopback, five
// runs each, printed as min / median / max beside the target:
//   REGISTER sent -> 200 OK, digest challenge included, until the core reports the account registered, listening on
//   every address as the program does (against sipp's REGISTER with its challenge through the same kamailio, which
//   is the target's anchor, and a bare socket client's);
//   200 OK -> ACK of an outgoing call, seen by the callee (sipp behind kamailio) from its 200 OK leaving to the ACK
//   arriving, beside a bare client's challenged call to the same callee through the same kamailio, and how far the
//   engine is above that anchor;
//   dial -> INVITE on the wire, the callee a socket of the bench, with a call history that is written to disk;
//   CPU of a registered core that has nothing to do;
//   SIGTERM -> un-REGISTER answered, and -> process gone, for the program itself.
// The fixed 20 ms timer the program can fall back to is measured beside the first and third for comparison.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <openssl/evp.h>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/sipp.hh>

#include "core/core_test_support.hh"
#include "short_run.hh"
#include "support/temp_folder.hh"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using parlovox::test::iterateOnWake;
using parlovox::test::makeCore;
using parlovox::test::TempFolder;

// Five runs a figure; WAKE_BENCH_RUNS asks for more, for steadier medians on a busy machine.
const int Runs = [] {
    const char *asked = std::getenv("WAKE_BENCH_RUNS");
    const int runs = asked ? std::atoi(asked) : 0;
    return runs > 0 ? runs : benchSize(5, 1);
}();
constexpr const char *AlicePassword = "alice-secret-1";
constexpr const char *BobPassword = "bob-secret-2";
// The program's own user: the registration runs leave alice's bare and sipp contacts behind at kamailio, and an
// OPTIONS to her would wait on those dead contacts and hold up the exit's look-ups.
constexpr const char *CarolPassword = "carol-secret-3";

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Figure {
    std::string name;
    std::vector<double> values;
    std::string unit;
    std::string target;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print(const Figure &figure) {
    if (figure.values.empty()) {
        std::printf("%-44s %32s   %s\n", figure.name.c_str(), "not measured", figure.target.c_str());
        return;
    }
    const auto [least, most] = std::minmax_element(figure.values.begin(), figure.values.end());
    char cells[96];
    std::snprintf(cells, sizeof cells, "%.2f / %.2f / %.2f %s", *least, median(figure.values), *most,
                  figure.unit.c_str());
    std::printf("%-44s %32s   %s\n", figure.name.c_str(), cells, figure.target.c_str());
    std::fflush(stdout);
}

// Drives the core the old way: iterate, then sleep 20 ms.
bool iterateEvery20Ms(const std::shared_ptr<parlovox::Core> &core, const std::function<bool()> &condition,
                      std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        core->iterate();
        if (!condition())
            std::this_thread::sleep_for(20ms);
    }
    return true;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A started core with alice's account at kamailio, not yet registered.
struct Alice {
    Alice(const testpeers::Kamailio &kamailio, const std::string &extraConfig = {})
        : core(makeCore(folder, "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                                // Listening on every address, as the program does.
                                "[sip]\nbind_address=*\n" +
                                    extraConfig)) {
        core->start();
        core->addAuthInfo(
            parlovox::Factory::get()->createAuthInfo("alice", "", AlicePassword, "", "", kamailio.domain()));
        auto params = core->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@" + kamailio.domain()));
        params->setServerAddress(parlovox::Factory::get()->createAddress(kamailio.proxyUri(testpeers::Transport::Udp)));
        account = core->createAccount(params);
    }
    ~Alice() { core->stop(); }
    bool registered() const { return account->getState() == parlovox::RegistrationState::Ok; }

    TempFolder folder;
    std::shared_ptr<parlovox::Core> core;
    std::shared_ptr<parlovox::Account> account;
};

// One REGISTER without credentials, answered by kamailio's challenge: one round trip on the wire.
std::optional<double> wireRoundTrip(const testpeers::Kamailio &kamailio, int run) {
    const std::string request = "REGISTER sip:" + kamailio.domain() +
                                " SIP/2.0\r\n"
                                "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-rtt-" +
                                std::to_string(run) +
                                ";rport\r\n"
                                "Max-Forwards: 70\r\n"
                                "From: <sip:alice@" +
                                kamailio.domain() + ">;tag=rtt" + std::to_string(run) + "\r\nTo: <sip:alice@" +
                                kamailio.domain() + ">\r\nCall-ID: rtt-" + std::to_string(run) +
                                "@127.0.0.1\r\n"
                                "CSeq: 1 REGISTER\r\n"
                                "Contact: <sip:alice@127.0.0.1:{local_port}>\r\n"
                                "Content-Length: 0\r\n\r\n";
    const auto start = Clock::now();
    const auto answer = testpeers::sipRequest(testpeers::Transport::Udp, testpeers::Kamailio::Host,
                                              kamailio.port(testpeers::Transport::Udp), request, 2s);
    if (!answer || testpeers::sipStatus(*answer) != 401)
        return std::nullopt;
    return milliseconds(Clock::now() - start);
}

std::string md5Hex(const std::string &text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string quoted(const std::string &header, const std::string &name) {
    const auto start = header.find(name + "=\"");
    if (start == std::string::npos)
        return {};
    const auto from = start + name.size() + 2;
    return header.substr(from, header.find('"', from) - from);
}

// A bare client's registration: REGISTER, its 401, the same REGISTER with the digest answer, its 200. Two round
// trips and kamailio's own work, with nothing of a SIP stack around them.
std::optional<double> bareRegistration(const testpeers::Kamailio &kamailio, int run) {
    const std::string domain = kamailio.domain();
    const std::string uri = "sip:" + domain;
    const auto request = [&](int cseq, const std::string &authorization) {
        return "REGISTER " + uri + " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-bare-" +
               std::to_string(run) + "-" + std::to_string(cseq) + ";rport\r\nMax-Forwards: 70\r\nFrom: <sip:alice@" +
               domain + ">;tag=bare" + std::to_string(run) + "\r\nTo: <sip:alice@" + domain + ">\r\nCall-ID: bare-" +
               std::to_string(run) + "@127.0.0.1\r\nCSeq: " + std::to_string(cseq) +
               " REGISTER\r\nContact: <sip:alice@127.0.0.1:{local_port}>\r\nExpires: 60\r\n" + authorization +
               "Content-Length: 0\r\n\r\n";
    };
    const auto port = kamailio.port(testpeers::Transport::Udp);
    const auto start = Clock::now();
    const auto challenge =
        testpeers::sipRequest(testpeers::Transport::Udp, testpeers::Kamailio::Host, port, request(1, {}), 2s);
    if (!challenge || testpeers::sipStatus(*challenge) != 401)
        return std::nullopt;
    const std::string realm = quoted(*challenge, "realm");
    const std::string nonce = quoted(*challenge, "nonce");
    const std::string cnonce = "bare" + std::to_string(run);
    const std::string response = md5Hex(md5Hex("alice:" + realm + ":" + AlicePassword) + ":" + nonce +
                                        ":00000001:" + cnonce + ":auth:" + md5Hex("REGISTER:" + uri));
    const std::string authorization = "Authorization: Digest username=\"alice\", realm=\"" + realm + "\", nonce=\"" +
                                      nonce + "\", uri=\"" + uri + "\", response=\"" + response +
                                      "\", algorithm=MD5, qop=auth, nc=00000001, cnonce=\"" + cnonce + "\"\r\n";
    const auto answer = testpeers::sipRequest(testpeers::Transport::Udp, testpeers::Kamailio::Host, port,
                                              request(2, authorization), 2s);
    if (!answer || testpeers::sipStatus(*answer) != 200)
        return std::nullopt;
    return milliseconds(Clock::now() - start);
}

// When the core tells its listeners that the account is registered: what the program learns, and when.
struct RegisteredAt : parlovox::CoreListener {
    void onAccountRegistrationStateChanged(const std::shared_ptr<parlovox::Core> &,
                                           const std::shared_ptr<parlovox::Account> &,
                                           parlovox::RegistrationState state, const std::string &) override {
        if (state == parlovox::RegistrationState::Ok && !at)
            at = Clock::now();
    }
    std::optional<Clock::time_point> at;
};

// From sipp's action log: "registered <s> <us> <s> <us>" per registration.
std::vector<double> registrationTimes(const std::string &actions) {
    std::vector<double> times;
    std::istringstream lines(actions);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("registered ");
        if (at == std::string::npos)
            continue;
        std::istringstream fields(line.substr(at));
        std::string word;
        double sentS = 0, sentUs = 0, okS = 0, okUs = 0;
        if (fields >> word >> sentS >> sentUs >> okS >> okUs)
            times.push_back((okS - sentS) * 1000 + (okUs - sentUs) / 1000);
    }
    return times;
}

// sipp registering alice through the same kamailio, one registration at a time.
std::vector<double> sippRegistrations(const testpeers::Kamailio &kamailio) {
    testpeers::Sipp::Options options;
    options.scenario = std::filesystem::path(PARLOVOX_BENCH_SOURCE_DIR) / "timed_register.xml";
    options.target = kamailio.address(testpeers::Transport::Udp);
    options.service = "alice";
    options.authUser = "alice";
    options.authPassword = AlicePassword;
    options.keys = {{"domain", kamailio.domain()}};
    options.calls = static_cast<unsigned>(Runs);
    options.extraArguments = {"-l", "1"};
    const auto result = testpeers::Sipp::run(options);
    if (!result.success) {
        std::fprintf(stderr, "sipp did not register:\n%s\n", result.describe().c_str());
        return {};
    }
    return registrationTimes(result.actions);
}

void registration(const testpeers::Kamailio &kamailio) {
    Figure wire{"wire round trip (REGISTER -> 401)", {}, "ms", ""};
    for (int run = 0; run < Runs; ++run)
        if (const auto rtt = wireRoundTrip(kamailio, run))
            wire.values.push_back(*rtt);
    Figure bare{"bare socket client REGISTER -> 200 OK", {}, "ms", ""};
    for (int run = 0; run < Runs; ++run)
        if (const auto taken = bareRegistration(kamailio, run))
            bare.values.push_back(*taken);
    Figure sipp{"sipp REGISTER -> 200 OK, challenged", sippRegistrations(kamailio), "ms", "anchor"};
    Figure onWake{"REGISTER -> 200 OK, challenge included", {}, "ms", "<= 2 ms"};
    Figure fixed{"  same, fixed 20 ms timer (fallback)", {}, "ms", ""};
    for (int run = 0; run < Runs; ++run) {
        for (auto *figure : {&onWake, &fixed}) {
            Alice alice(kamailio);
            auto registeredAt = std::make_shared<RegisteredAt>();
            alice.core->addListener(registeredAt);
            const auto start = Clock::now();
            alice.core->addAccount(alice.account);
            const bool ok = figure == &onWake ? iterateOnWake(
                                                    alice.core, [&] { return registeredAt->at.has_value(); }, 5s)
                                                    .has_value()
                                              : iterateEvery20Ms(
                                                    alice.core, [&] { return registeredAt->at.has_value(); }, 5s);
            if (ok)
                figure->values.push_back(milliseconds(*registeredAt->at - start));
        }
    }
    print(wire);
    print(bare);
    print(sipp);
    print(onWake);
    // The engine's time starts at the account being added, sipp's at its first REGISTER leaving: the engine's
    // includes making that REGISTER, some 0.3 ms.
    if (!sipp.values.empty() && !onWake.values.empty())
        std::printf("%-44s %29.2f ms\n", "  engine above the anchor (medians)",
                    median(onWake.values) - median(sipp.values));
    print(fixed);
}

// From the callee's action log: "answered <s> <us> acked <s> <us>" per call.
std::vector<double> answerToAck(const std::string &actions) {
    std::vector<double> delays;
    std::istringstream lines(actions);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("answered ");
        if (at == std::string::npos)
            continue;
        std::istringstream fields(line.substr(at));
        std::string answeredWord, ackedWord;
        double sentS = 0, sentUs = 0, ackS = 0, ackUs = 0;
        if (fields >> answeredWord >> sentS >> sentUs >> ackedWord >> ackS >> ackUs)
            delays.push_back((ackS - sentS) * 1000 + (ackUs - sentUs) / 1000);
    }
    return delays;
}

void answerAck(const testpeers::Kamailio &kamailio) {
    Figure bare{"bare client 200 OK -> ACK, challenged call", {}, "ms", "anchor"};
    Figure figure{"200 OK -> ACK, outgoing call", {}, "ms", "<= 2 ms"};
    const auto port = testpeers::freePort();
    testpeers::Sipp::Options registering;
    registering.scenario = "register.xml";
    registering.target = kamailio.address(testpeers::Transport::Udp);
    registering.service = "bob";
    registering.authUser = "bob";
    registering.authPassword = BobPassword;
    registering.keys = {{"domain", kamailio.domain()}};
    registering.localPort = port;
    const auto registered = testpeers::Sipp::run(registering);
    if (!registered.success) {
        std::fprintf(stderr, "bob did not register:\n%s\n", registered.describe().c_str());
        print(figure);
        return;
    }
    testpeers::Sipp::Options answering;
    answering.scenario = std::filesystem::path(PARLOVOX_BENCH_SOURCE_DIR) / "answering_callee.xml";
    answering.service = "bob";
    answering.localPort = port;
    // The bare client's calls first, then the engine's, to the same callee through the same kamailio.
    answering.calls = static_cast<unsigned>(2 * Runs);
    answering.timeout = 60s;
    testpeers::Sipp bob(answering);
    bob.waitListening(10s);

    testpeers::Sipp::Options calling;
    calling.scenario = std::filesystem::path(PARLOVOX_BENCH_SOURCE_DIR) / "challenged_caller.xml";
    calling.target = kamailio.address(testpeers::Transport::Udp);
    calling.service = "alice";
    calling.authUser = "alice";
    calling.authPassword = AlicePassword;
    calling.keys = {{"domain", kamailio.domain()}, {"callee", "bob"}};
    calling.calls = static_cast<unsigned>(Runs);
    calling.extraArguments = {"-l", "1"};
    if (const auto called = testpeers::Sipp::run(calling); !called.success) {
        std::fprintf(stderr, "the bare client's calls failed:\n%s\n", called.describe().c_str());
        print(bare);
        print(figure);
        return;
    }

    // The ringback the program plays while the callee rings.
    parlovox::Factory::get()->setSoundResourcesDir(PARLOVOX_BENCH_SOUNDS_DIR);
    Alice alice(kamailio);
    alice.core->addAccount(alice.account);
    if (!iterateOnWake(
            alice.core, [&] { return alice.registered(); }, 5s)) {
        print(bare);
        print(figure);
        return;
    }
    const auto callee = parlovox::Factory::get()->createAddress("sip:bob@" + kamailio.domain());
    for (int run = 0; run < Runs; ++run) {
        auto call = alice.core->inviteAddressWithParams(callee, alice.core->createCallParams(nullptr));
        using State = parlovox::Call::State;
        if (!call ||
            !iterateOnWake(
                alice.core,
                [&] { return call->getState() == State::StreamsRunning || call->getState() == State::Error; }, 5s))
            break;
        call->terminate();
        iterateOnWake(
            alice.core, [&] { return call->getState() == State::Released; }, 5s);
    }
    const auto delays = answerToAck(bob.wait().actions);
    const auto split =
        delays.begin() + static_cast<long>(std::min<std::size_t>(static_cast<std::size_t>(Runs), delays.size()));
    bare.values.assign(delays.begin(), split);
    figure.values.assign(split, delays.end());
    print(bare);
    print(figure);
    // No call was placed in this process before: what its first call loads is in this one alone.
    if (!figure.values.empty())
        print(Figure{"  the process's first call", {figure.values.front()}, "ms", "<= 5 ms"});
    // kamailio's two forwards and the callee's own turns are in both: the difference is the engine's share.
    if (!bare.values.empty() && !figure.values.empty())
        std::printf("%-44s %29.2f ms\n", "  engine above the anchor (medians)",
                    median(figure.values) - median(bare.values));
}

// A UDP socket on loopback that stands for the callee: it only has to see the INVITE arrive.
struct BareCallee {
    BareCallee() {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~BareCallee() {
        if (fd >= 0)
            ::close(fd);
    }
    bool inviteArrived() const {
        char datagram[8192];
        const auto size = ::recv(fd, datagram, sizeof datagram, 0);
        return size > 6 && std::string_view(datagram, 6) == "INVITE";
    }
    int fd = -1;
    int port = 0;
};

void dialToInvite(const testpeers::Kamailio &kamailio) {
    Figure figure{"dial -> INVITE on the wire", {}, "ms", "<= 2 ms"};
    // No account: the INVITE goes straight to the socket, with no registrar on its way.
    Alice alice(kamailio);
    // Calls of earlier runs on record, as a user has them.
    for (int run = 0; run < Runs + 1; ++run) {
        BareCallee callee;
        if (callee.port == 0)
            break;
        const auto address =
            parlovox::Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(callee.port));
        const auto start = Clock::now();
        auto call = alice.core->inviteAddressWithParams(address, alice.core->createCallParams(nullptr));
        const bool arrived = call && iterateOnWake(
                                         alice.core, [&] { return callee.inviteArrived(); }, 5s)
                                         .has_value();
        // The first call of a core also opens its stores: only later calls count.
        if (arrived && run > 0)
            figure.values.push_back(milliseconds(Clock::now() - start));
        if (call) {
            call->terminate();
            iterateOnWake(
                alice.core, [&] { return call->getState() == parlovox::Call::State::Released; }, 5s);
        }
    }
    print(figure);
}

void idleCpu(const testpeers::Kamailio &kamailio) {
    const auto Period = benchSize<std::chrono::seconds>(6s, 1s);
    Figure onWake{"idle CPU, registered core", {}, "s/min", "~0"};
    Figure fixed{"  same, fixed 20 ms timer (fallback)", {}, "s/min", ""};
    Alice alice(kamailio);
    alice.core->addAccount(alice.account);
    if (!iterateOnWake(
            alice.core, [&] { return alice.registered(); }, 5s)) {
        print(onWake);
        return;
    }
    // What the registration left (transaction timers) first runs out.
    parlovox::test::iterationsOnWakeFor(alice.core, 6s);
    const double perMinute = 60.0 / std::chrono::duration<double>(Period).count();
    for (int run = 0; run < Runs; ++run) {
        const double before = processCpuSeconds();
        parlovox::test::iterationsOnWakeFor(alice.core, Period);
        onWake.values.push_back((processCpuSeconds() - before) * perMinute);
    }
    const double before = processCpuSeconds();
    const auto end = Clock::now() + Period;
    iterateEvery20Ms(
        alice.core, [&] { return Clock::now() >= end; }, Period + 1s);
    fixed.values.push_back((processCpuSeconds() - before) * perMinute);
    print(onWake);
    print(fixed);
}

// The status kamailio gives an OPTIONS for carol: the program's answer while she is registered, 404 after.
int probeCarol(const testpeers::Kamailio &kamailio, int id) {
    const std::string tag = std::to_string(id);
    const std::string request = "OPTIONS sip:carol@" + kamailio.domain() +
                                " SIP/2.0\r\n"
                                "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-bench-" +
                                tag +
                                ";rport\r\n"
                                "Max-Forwards: 70\r\n"
                                "From: <sip:probe@elsewhere.test>;tag=b" +
                                tag + "\r\nTo: <sip:carol@" + kamailio.domain() + ">\r\nCall-ID: bench-probe-" + tag +
                                "@127.0.0.1\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n";
    const auto answer = testpeers::sipRequest(testpeers::Transport::Udp, testpeers::Kamailio::Host,
                                              kamailio.port(testpeers::Transport::Udp), request, 500ms);
    return answer ? testpeers::sipStatus(*answer) : 0;
}

void programExit(const testpeers::Kamailio &kamailio) {
    Figure unregistered{"SIGTERM -> un-REGISTER answered (program)", {}, "ms", "<= 50 ms"};
    Figure gone{"SIGTERM -> process gone (program)", {}, "ms", "<= 500 ms"};
    int probes = 0;
    for (int run = 0; run < Runs; ++run) {
        TempFolder home;
        const std::filesystem::path root(home.path());
        for (const char *folder : {"config/quilbex7", "data", "runtime", "tmp"})
            std::filesystem::create_directories(root / folder);
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        std::ofstream(root / "config/quilbex7/parlovoxrc")
            << "[sip]\nbind_address=127.0.0.1\nsip_tls_port=-1\n[ui]\nrc_version=7\n"
            << "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
            << "[proxy_0]\nreg_identity=sip:carol@" << kamailio.domain()
            << "\nreg_proxy=" << kamailio.proxyUri(testpeers::Transport::Udp)
            << "\nreg_sendregister=1\n[auth_info_0]\nusername=carol\npasswd=" << CarolPassword
            << "\nrealm=" << kamailio.domain() << "\ndomain=" << kamailio.domain() << "\n";
        testpeers::Process program({{QUILBEX7_BINARY},
                                    {{"QT_QPA_PLATFORM", "offscreen"},
                                     {"DISPLAY", ""},
                                     {"WAYLAND_DISPLAY", ""},
                                     {"HOME", root.string()},
                                     {"XDG_CONFIG_HOME", (root / "config").string()},
                                     {"XDG_DATA_HOME", (root / "data").string()},
                                     {"XDG_RUNTIME_DIR", (root / "runtime").string()},
                                     {"TMPDIR", (root / "tmp").string()}},
                                    root,
                                    root / "program.log",
                                    {}});
        const auto registeredBy = Clock::now() + 30s;
        while (probeCarol(kamailio, ++probes) != 200 && Clock::now() < registeredBy)
            std::this_thread::sleep_for(50ms);
        if (Clock::now() >= registeredBy) {
            std::fprintf(stderr, "the program did not register:\n%s\n", program.log().c_str());
            break;
        }
        // Quit by a user of a program that has settled, not while its window is still being built.
        std::this_thread::sleep_for(2s);
        const auto start = Clock::now();
        ::kill(program.pid(), SIGTERM);
        std::optional<double> unregisteredAfter, goneAfter;
        while ((!unregisteredAfter || !goneAfter) && Clock::now() - start < 10s) {
            if (!goneAfter && !program.running())
                goneAfter = milliseconds(Clock::now() - start);
            if (!unregisteredAfter && probeCarol(kamailio, ++probes) == 404)
                unregisteredAfter = milliseconds(Clock::now() - start);
            if (unregisteredAfter && !goneAfter)
                std::this_thread::sleep_for(1ms);
        }
        if (unregisteredAfter)
            unregistered.values.push_back(*unregisteredAfter);
        if (goneAfter)
            gone.values.push_back(*goneAfter);
    }
    print(unregistered);
    print(gone);
}

} // namespace

// Arguments name the parts to run (register, ack, dial, idle, exit); none: all of them.
int main(int argc, char **argv) {
    const std::vector<std::string> asked(argv + 1, argv + argc);
    const auto wanted = [&](const std::string &part) {
        return asked.empty() || std::find(asked.begin(), asked.end(), part) != asked.end();
    };
    testpeers::Kamailio::Options options;
    options.users = {{"alice", AlicePassword}, {"bob", BobPassword}, {"carol", CarolPassword}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    std::printf("%-44s %32s   %s\n", "measure", "min / median / max", "target");
    const std::vector<std::pair<std::string, void (*)(const testpeers::Kamailio &)>> parts{{"register", registration},
                                                                                           {"ack", answerAck},
                                                                                           {"dial", dialToInvite},
                                                                                           {"idle", idleCpu},
                                                                                           {"exit", programExit}};
    for (const auto &[name, run] : parts)
        if (wanted(name))
            run(kamailio);
    return 0;
}
