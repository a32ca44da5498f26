/*
 * Runs glewlwyd through a Python wrapper script as a child process and offers its base URL and log
 * to tests. The constructor picks the run folder and the port, passes the client and user settings
 * as arguments, and returns once the port file is there; if the process ends first or time runs
 * out, it throws StartError with the log.
 */
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/glewlwyd.hh>
#include <testpeers/ports.hh>
#include <testpeers/wait.hh>

namespace testpeers {

Glewlwyd::Glewlwyd(Options options) : mOptions(std::move(options)) {
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-glewlwyd");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    // glewlwyd cannot be told to pick a port itself and say which.
    mPort = freePort();
    // The port is already known here, so this file is only tested for existence as the sign of
    // readiness and its content is not read.
    const auto portFile = mRunDirectory / "port";
    std::vector<std::string> command{"/usr/bin/python3", (dataDirectory() / "glewlwyd" / "glewlwyd_peer.py").string(),
                                     "--folder",         mRunDirectory.string(),
                                     "--port",           std::to_string(mPort),
                                     "--port-file",      portFile.string(),
                                     "--client-id",      mOptions.clientId,
                                     "--redirect-uri",   mOptions.redirectUri,
                                     "--user",           mOptions.user,
                                     "--password",       mOptions.password};
    command.insert(command.end(), {"--access-token-duration", std::to_string(mOptions.accessTokenDuration)});
    mProcess =
        std::make_unique<Process>(Process::Options{command, {}, mRunDirectory, mRunDirectory / "glewlwyd.log", {}});
    const bool ready =
        waitUntil([&]() { return std::filesystem::exists(portFile) || !mProcess->running(); }, mOptions.startTimeout);
    if (!ready || !std::filesystem::exists(portFile))
        throw StartError("glewlwyd did not start", mProcess->log());
}

// The body runs before the members are destroyed, so the process is stopped while its run folder
// still exists.
Glewlwyd::~Glewlwyd() {
    if (mProcess)
        mProcess->stop();
}

std::string Glewlwyd::url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::string Glewlwyd::log() const {
    return mProcess ? mProcess->log() : std::string();
}

} // namespace testpeers
