/*
 * Runs sipp with a scenario as a child process and gathers its exit code and logs into a result.
 * The constructor checks the options, builds the command line and starts the process at once;
 * wait() then collects the outcome. For TLS, sipp speaks plain TCP to a local bridge, which is
 * given the real target. The command line is kept as a member, so that both waiting methods can
 * put in new ports and start sipp again after a port collision.
 */
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>
#include <testpeers/wait.hh>

#include <fstream>
#include <stdexcept>

namespace testpeers {

namespace {

using namespace std::chrono_literals;

// Past sipp's own -timeout, before the process is stopped from outside.
constexpr std::chrono::milliseconds ProcessGrace = 5s;
// sipp's media port and the three after it: audio and video, RTP and RTCP.
constexpr std::size_t MediaPorts = 4;

std::pair<std::string, std::uint16_t> splitTarget(const std::string &target) {
    const auto colon = target.rfind(':');
    if (colon == std::string::npos) {
        throw std::invalid_argument("Sipp: target must be host:port: " + target);
    }
    return {target.substr(0, colon), static_cast<std::uint16_t>(std::stoul(target.substr(colon + 1)))};
}

std::string section(const std::string &title, const std::string &text) {
    // Empty parts vanish together with their title, which keeps describe() short.
    return text.empty() ? std::string() : "--- " + title + " ---\n" + text + "\n";
}

} // namespace

Sipp::Result Sipp::run(Options options) {
    // The temporary lives until the result has been returned by value; its destructor then stops
    // the process.
    return Sipp(std::move(options)).wait();
}

Sipp::Sipp(Options options) : mOptions(std::move(options)) {
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-sipp");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    auto scenario = mOptions.scenario;
    // A relative path is first looked up from the current directory, then among the scenarios in
    // the data directory.
    if (scenario.is_relative() && !std::filesystem::exists(scenario)) {
        scenario = dataDirectory() / "sipp" / scenario;
    }
    if (!std::filesystem::exists(scenario)) {
        throw std::invalid_argument("Sipp: no scenario " + scenario.string());
    }
    mLocalPort = mOptions.localPort ? mOptions.localPort : freePort();

    std::string target = mOptions.target;
    // u1 and t1 are sipp's modes with a single UDP or TCP socket. TLS also gets t1, because
    // encryption is left to the bridge.
    std::string transport = mOptions.transport == Transport::Udp ? "u1" : "t1";
    if (mOptions.transport == Transport::Tls) {
        // The bridge needs somewhere to connect to, so a scenario that only waits for calls cannot
        // use TLS.
        if (!mOptions.ca || target.empty()) {
            throw std::invalid_argument("Sipp: TLS needs a target and the CA that signed its certificate");
        }
        const auto [host, port] = splitTarget(target);
        mBridge = std::make_unique<TlsBridge>(host, port, mOptions.ca->caCertificate());
        // From here on target is where sipp connects, while mOptions.target remains the real peer.
        target = "127.0.0.1:" + std::to_string(mBridge->port());
    }

    auto keys = mOptions.keys;
    if (!keys.count("domain")) {
        // Taken from the real target, not from the bridge's loopback address, so that the messages
        // name the intended domain. Keys set by the caller win over both defaults.
        keys["domain"] = target.empty() ? std::string("127.0.0.1") : splitTarget(mOptions.target).first;
    }
    if (!keys.count("expires")) {
        keys["expires"] = "3600";
    }

    std::vector<std::string> command{"sipp"};
    if (!target.empty()) {
        command.push_back(target);
    }
    // sipp gets whole seconds, so the timeout is rounded up: 1500 ms + 999 ms = 2499 ms gives 2,
    // and exactly 2000 ms also gives 2. The minimum of 1 covers a timeout of zero.
    const auto timeoutSeconds = std::to_string(
        std::max<long long>(1, std::chrono::duration_cast<std::chrono::seconds>(mOptions.timeout + 999ms).count()));
    const auto dir = mRunDirectory.string();
    command.insert(command.end(), {"-sf", scenario.string(), "-t", transport, "-i", "127.0.0.1"});
    // relaunchOnFreshPorts finds the port by its "-p" and overwrites the argument after it, so the
    // two must stay neighbours.
    command.insert(command.end(), {"-p", std::to_string(mLocalPort), "-m", std::to_string(mOptions.calls)});
    // With -timeout_error, reaching the timeout makes sipp fail instead of ending as if all went
    // well.
    command.insert(command.end(), {"-nostdin", "-timeout", timeoutSeconds + "s", "-timeout_error"});
    command.insert(command.end(), {"-trace_err", "-error_file", dir + "/errors.log"});
    command.insert(command.end(), {"-trace_msg", "-message_file", dir + "/messages.log"});
    command.insert(command.end(), {"-trace_logs", "-log_file", dir + "/actions.log"});
    if (!mOptions.service.empty()) {
        command.insert(command.end(), {"-s", mOptions.service});
    }
    if (!mOptions.authUser.empty()) {
        command.insert(command.end(), {"-au", mOptions.authUser});
    }
    if (!mOptions.authPassword.empty()) {
        command.insert(command.end(), {"-ap", mOptions.authPassword});
    }
    for (const auto &[name, value] : keys) {
        command.insert(command.end(), {"-key", name, value});
    }
    if (!mOptions.injection.empty()) {
        const auto file = mRunDirectory / "injection.csv";
        std::ofstream csv(file);
        // sipp reads the first line as the order in which calls take rows. Fields are joined with
        // semicolons, so {"a", "b"} becomes "a;b"; a semicolon within a value would split it.
        csv << "SEQUENTIAL\n";
        for (const auto &row : mOptions.injection) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                csv << (i ? ";" : "") << row[i];
            }
            csv << "\n";
        }
        command.insert(command.end(), {"-inf", file.string()});
    }
    // Last, so the caller can add any further option. A media port given here as "-mp" is also
    // found and replaced on a relaunch.
    command.insert(command.end(), mOptions.extraArguments.begin(), mOptions.extraArguments.end());
    mCommand = std::move(command);
    launch();
}

void Sipp::launch() {
    // sipp draws its screen with curses; a dumb terminal keeps the log plain text.
    mProcess = std::make_unique<Process>(
        Process::Options{mCommand, {{"TERM", "dumb"}}, mRunDirectory, mRunDirectory / "sipp.log", {}});
}

// A port found free a moment ago may have been taken by another program since: sipp then ends at once. The local
// port, when picked here, and the media ports are picked again and sipp started again.
bool Sipp::relaunchOnFreshPorts() {
    // A port fixed by the caller may already be known to the other side, so it is not changed and
    // the failure stands.
    if (mOptions.localPort != 0) {
        return false;
    }
    mLocalPort = freePort();
    // The loop ends one short of the last argument, so that i + 1 always exists.
    for (std::size_t i = 0; i + 1 < mCommand.size(); ++i) {
        if (mCommand[i] == "-p" || mCommand[i] == "-mp") {
            mCommand[i + 1] = std::to_string(mCommand[i] == "-p" ? mLocalPort : freeMediaPort());
        }
    }
    // portWasTaken judges by these two files. An old "Address already in use" left behind would
    // make the next failure look like another collision.
    std::filesystem::remove(mRunDirectory / "errors.log");
    std::filesystem::remove(mRunDirectory / "messages.log");
    launch();
    return true;
}

Sipp::~Sipp() {
    stop();
}

void Sipp::stop() {
    if (mProcess) {
        mProcess->stop();
    }
}

// Returns true once sipp's local port is bound. The port may have changed by then, so it should be
// read after this call, not before.
bool Sipp::waitListening(std::chrono::milliseconds timeout) {
    // Behind the bridge sipp itself uses TCP, so for TLS a TCP port is looked for.
    const Transport transport = mOptions.transport == Transport::Udp ? Transport::Udp : Transport::Tcp;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int attempt = 0;; ++attempt) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The end of the process also ends the wait, and running() then separates a bound port
        // from a sipp that has died.
        if (waitUntil([&] { return portBound(transport, mLocalPort) || !mProcess->running(); }, left, 10ms) &&
            mProcess->running()) {
            return true;
        }
        // A sipp that still runs has simply not bound its port in time, and a new start would not
        // help. Attempts 0 and 1 may relaunch, so there are at most three starts, all under the
        // same deadline.
        if (mProcess->running() || attempt == 2 || !relaunchOnFreshPorts()) {
            return false;
        }
    }
}

Sipp::Result Sipp::wait() {
    // The first result is kept, so later calls return it without touching the process again.
    if (mResult) {
        return *mResult;
    }
    auto code = mProcess->wait(mOptions.timeout + ProcessGrace);
    // Ended before it could exchange a message because a port was taken meanwhile: as waitListening does.
    for (int attempt = 0; attempt < 2 && code && *code != 0 && portWasTaken() && relaunchOnFreshPorts(); ++attempt) {
        // Each relaunch gets the full time again, so wait() can last up to three times the timeout
        // plus grace.
        code = mProcess->wait(mOptions.timeout + ProcessGrace);
    }
    Result result;
    if (!code) {
        // Stopped before the logs are read, so they no longer grow. The code -1 stands for "no
        // exit code" and makes success false.
        mProcess->stop();
        result = collect(-1);
        result.output += "\n[sipp was still running past its deadline and was stopped]\n";
    } else {
        result = collect(*code);
    }
    mResult = result;
    return result;
}

std::uint16_t Sipp::freeMediaPort() {
    return freePortRange(MediaPorts);
}

bool Sipp::portWasTaken() const {
    // An empty message log shows that nothing was exchanged, so starting over repeats no traffic
    // towards the peer.
    return readFile(mRunDirectory / "messages.log").empty() &&
           readFile(mRunDirectory / "errors.log").find("Address already in use") != std::string::npos;
}

Sipp::Result Sipp::collect(int exitCode) const {
    Result result;
    result.exitCode = exitCode;
    result.success = exitCode == 0;
    result.output = mProcess->log();
    result.errors = readFile(mRunDirectory / "errors.log");
    result.messages = readFile(mRunDirectory / "messages.log");
    result.actions = readFile(mRunDirectory / "actions.log");
    result.bridgeErrors = mBridge ? mBridge->errors() : std::string();
    return result;
}

std::string Sipp::Result::describe() const {
    return "sipp exit code " + std::to_string(exitCode) + "\n" + section("errors", errors) +
           section("TLS bridge", bridgeErrors) + section("messages", messages) + section("log actions", actions) +
           section("output", output);
}

} // namespace testpeers
