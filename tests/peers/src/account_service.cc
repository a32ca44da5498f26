/*
 * Runs a Python HTTP service as a child process on the loopback address and learns its port from a
 * file. The constructor writes the seed file, starts the script, and blocks until the port file
 * appears, so url() is usable as soon as the object exists.
 */
#include <testpeers/account_service.hh>
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/wait.hh>

#include <fstream>

namespace testpeers {

AccountService::AccountService(Options options) : mOptions(std::move(options)) {
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-accounts");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    const auto portFile = mRunDirectory / "port";
    const auto seedFile = mRunDirectory / "seed.json";
    // The temporary stream is closed at the end of this statement, so the seed is on file before
    // the script is started with its path.
    std::ofstream(seedFile) << mOptions.seed;
    std::vector<std::string> command{"/usr/bin/python3", (dataDirectory() / "AccountService.py").string(),
                                     "--port-file",      portFile.string(),
                                     "--domain",         mOptions.domain,
                                     "--seed",           seedFile.string()};
    if (!mOptions.validationBase.empty())
        command.insert(command.end(), {"--validation-base", mOptions.validationBase});
    mProcess = std::make_unique<Process>(
        Process::Options{command, {}, mRunDirectory, mRunDirectory / "account-service.log", {}});
    // Also ends the wait when the process exits, so a script that fails at once does not cost the
    // whole startTimeout.
    const bool ready =
        waitUntil([&]() { return std::filesystem::exists(portFile) || !mProcess->running(); }, mOptions.startTimeout);
    // ready is also true when the process has ended, hence the second look for the port file.
    if (!ready || !std::filesystem::exists(portFile))
        throw StartError("the account service did not start", mProcess->log());
    mPort = static_cast<std::uint16_t>(std::stoi(readFile(portFile)));
}

AccountService::~AccountService() {
    if (mProcess)
        mProcess->stop();
}

std::string AccountService::url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::string AccountService::log() const {
    return mProcess ? mProcess->log() : std::string();
}

} // namespace testpeers
