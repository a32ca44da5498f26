// parlovox-focus: the conference server on its own, for a team's server or for tests.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <parlovox/core.hh>
#include <parlovox/logging.hh>

#include "focus/focus_config.hh"
#include "focus/focus_server.hh"

namespace {

// Atomic because the signal handler writes it while the main loop reads it.
std::atomic<bool> stopping{false};

// Only sets the flag: shutting down inside a signal handler could interrupt code that holds locks
// or is allocating.
void onSignal(int) {
    stopping = true;
}

// Lines of the engine's log, on the standard error as well as in the files.
class ErrorOutput final : public parlovox::LoggingServiceListener {
public:
    void onLogMessageWritten(const std::shared_ptr<parlovox::LoggingService> &, const std::string &domain,
                             parlovox::LogLevel, const std::string &message) override {
        std::fprintf(stderr, "%s: %s\n", domain.c_str(), message.c_str());
    }
};

parlovox::LogLevel levelOf(const std::string &name) {
    if (name == "debug")
        return parlovox::LogLevel::Debug;
    if (name == "warning")
        return parlovox::LogLevel::Warning;
    if (name == "error")
        return parlovox::LogLevel::Error;
    return parlovox::LogLevel::Message;
}

} // namespace

// Returns 2 for a bad command line or configuration, 1 when the server cannot start and 0 after a
// stop by signal.
int main(int argc, char **argv) {
    std::string path;
    // Unknown arguments are skipped and the last --config wins. One without a value after it is
    // ignored, which leads to the usage message if no path was given.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--config" && i + 1 < argc)
            path = argv[++i];
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: %s --config FILE\n", argv[0]);
        return 2;
    }
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    const auto config = parlovox::focus::readFocusConfig(text.str(), error);
    if (!config) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 2;
    }

    // Logging is set up before the server is created, so that what is logged during its start is
    // heard too.
    auto logging = parlovox::LoggingService::get();
    logging->setDomain("parlovox-focus");
    logging->setLogLevel(levelOf(config->logLevel));
    auto output = std::make_shared<ErrorOutput>();
    logging->addListener(output);
    if (!config->logFolder.empty()) {
        parlovox::Core::setLogCollectionPath(config->logFolder);
        parlovox::Core::setLogCollectionPrefix("parlovox-focus");
        parlovox::Core::enableLogCollection(parlovox::LogCollectionState::Enabled);
    }

    auto server = parlovox::focus::FocusServer::create(config->server, error);
    if (!server) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    // Until the handlers are installed, SIGTERM and SIGINT have their inherited effect, normally
    // ending the process without shutdown().
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // Test harnesses and scripts read where the factories are from this line.
    std::printf("ready %s %s\n", server->audioVideoFactoryUri().c_str(), server->chatFactoryUri().c_str());
    // Standard output to a pipe is buffered in blocks, so without the flush a waiting script would
    // not see the line while the server runs.
    std::fflush(stdout);
    // The flag is looked at between steps, so a stop takes effect once the current step returns.
    while (!stopping)
        server->step(std::chrono::milliseconds(20));
    // The listener is removed after the shutdown, so that lines logged during it still reach the
    // standard error.
    server->shutdown();
    logging->removeListener(output);
    return 0;
}
