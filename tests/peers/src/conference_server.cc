/*
 * Starts the conference server with a configuration file written for this run and reads the
 * addresses of its two factories from its output. The constructor returns only once they are
 * known, and throws StartError with the log otherwise.
 */
#include <testpeers/conference_server.hh>
#include <testpeers/errors.hh>
#include <testpeers/wait.hh>

#include <fstream>
#include <regex>

namespace testpeers {

ConferenceServer::ConferenceServer(Options options) {
    auto folder = options.runDirectory;
    if (folder.empty()) {
        mTempDir.emplace("testpeers-focus");
        folder = mTempDir->path();
    }
    std::filesystem::create_directories(folder);
    const auto config = folder / "focus.conf";
    {
        // The inner block closes the file, and so flushes it, before the server is started on it.
        std::ofstream file(config, std::ios::trunc);
        file << "[focus]\nbind_address=127.0.0.1\noutbound_proxy=sip:" << options.outboundProxy << "\n";
        if (!options.database.empty())
            file << "database=" << options.database.string() << "\n";
        if (options.logMessages)
            file << "log_level=debug\nlog_messages=1\n";
    }
    mProcess = std::make_unique<Process>(Process::Options{
        .command = {options.program.string(), "--config", config.string()}, .logFile = folder / "output.log"});
    // The server says where its factories are once it listens.
    static const std::regex Ready("ready (sip:\\S+) (sip:\\S+)");
    std::smatch found;
    // Declared outside the lambda because found holds iterators into it, which are still read
    // after the wait.
    std::string output;
    const bool ready = waitUntil(
        [&] {
            output = mProcess->log();
            return std::regex_search(output, found, Ready) || !mProcess->running();
        },
        options.startTimeout);
    // An exit of the process ends the wait with ready true, but the failed search leaves found
    // empty.
    if (!ready || found.empty())
        throw StartError("parlovox-focus did not start", mProcess->log());
    // From "ready sip:a@x sip:b@x" the first address goes to mFactory and the second to
    // mChatFactory.
    mFactory = found[1];
    mChatFactory = found[2];
}

ConferenceServer::~ConferenceServer() = default;

} // namespace testpeers
