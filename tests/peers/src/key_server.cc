/*
 * Runs a Python key server as a child process in a run folder of its own and gives tests its URL,
 * request log and output. The constructor turns the options into arguments, starts the script and
 * waits for its port file. A test can call stop() early to see how its code copes with a server
 * that has gone away; the object stays usable for reading logs.
 */
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/key_server.hh>
#include <testpeers/wait.hh>

namespace testpeers {

KeyServer::KeyServer(Options options) : mOptions(std::move(options)) {
    const auto folder = mRunDirectory.path();
    const auto portFile = folder / "port";
    std::vector<std::string> command{"/usr/bin/python3", (dataDirectory() / "keyserver" / "key_server.py").string(),
                                     "--port-file",      portFile.string(),
                                     "--request-log",    (folder / "requests.jsonl").string(),
                                     "--realm",          mOptions.realm,
                                     "--domain",         mOptions.domain};
    for (const auto &[user, password] : mOptions.users)
        command.insert(command.end(), {"--user", user + ":" + password});
    // An entry {a, b} is passed as "--misdirect a:b".
    for (const auto &[asked, listed] : mOptions.misdirected)
        command.insert(command.end(), {"--misdirect", asked + ":" + listed});
    mProcess = std::make_unique<Process>(Process::Options{command, {}, folder, folder / "server.log", {}});
    const bool ready =
        waitUntil([&]() { return std::filesystem::exists(portFile) || !mProcess->running(); }, mOptions.startTimeout);
    if (!ready || !std::filesystem::exists(portFile))
        throw StartError("the key server did not start", mProcess->log());
    // The script chooses the port and reports it through this file, so the number must be complete
    // when the file appears.
    mPort = static_cast<std::uint16_t>(std::stoi(readFile(portFile)));
}

KeyServer::~KeyServer() {
    stop();
}

// May be called more than once: the destructor calls it again, and Process::stop() sends nothing
// when the group is already gone.
void KeyServer::stop() {
    if (mProcess)
        mProcess->stop();
}

std::string KeyServer::url() const {
    return "http://127.0.0.1:" + std::to_string(mPort);
}

std::string KeyServer::requestLog() const {
    const auto path = mRunDirectory.path() / "requests.jsonl";
    return std::filesystem::exists(path) ? readFile(path) : std::string();
}

std::string KeyServer::log() const {
    return mProcess ? mProcess->log() : std::string();
}

} // namespace testpeers
