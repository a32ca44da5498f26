/*
 * Runs a Python file-transfer server as a child process that lives as long as one object. The
 * constructor prepares a run folder, starts the script and blocks until the port file appears, so
 * a finished object knows its port. After that, test and server meet in the run folder: serve()
 * puts files into its storage folder and returns their URLs, while storedFiles() and requestLog()
 * read back what is on disk.
 */
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/file_transfer_server.hh>
#include <testpeers/wait.hh>

#include <algorithm>
#include <fstream>

namespace testpeers {

FileTransferServer::FileTransferServer(Options options) : mOptions(std::move(options)) {
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-files");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    const auto portFile = mRunDirectory / "port";
    // A kept run folder still holds the port of the previous run, which is nobody's now.
    std::filesystem::remove(portFile);
    std::filesystem::create_directories(mRunDirectory / "storage");
    std::vector<std::string> command{
        "/usr/bin/python3", (dataDirectory() / "filetransfer" / "file_transfer_server.py").string(),
        "--port-file",      portFile.string(),
        "--storage",        (mRunDirectory / "storage").string(),
        "--request-log",    (mRunDirectory / "requests.jsonl").string(),
        "--stall-seconds",  std::to_string(mOptions.stall.count()),
        "--realm",          mOptions.realm,
        "--port",           std::to_string(mOptions.port)};
    for (const auto &[user, password] : mOptions.users)
        command.insert(command.end(), {"--user", user + ":" + password});
    if (mOptions.tls)
        command.insert(command.end(), {"--cert", mOptions.tls->server().certificate.string(), "--key",
                                       mOptions.tls->server().privateKey.string()});
    // The empty braces mean no environment overrides and no inherited descriptors.
    mProcess =
        std::make_unique<Process>(Process::Options{command, {}, mRunDirectory, mRunDirectory / "server.log", {}});
    // The wait also ends when the process dies, so a failed start is reported at once with its log
    // instead of after startTimeout.
    const bool ready =
        waitUntil([&]() { return std::filesystem::exists(portFile) || !mProcess->running(); }, mOptions.startTimeout);
    // When the constructor throws, ~FileTransferServer does not run; destroying the mProcess
    // member is what stops the child then.
    if (!ready || !std::filesystem::exists(portFile))
        throw StartError("the file-transfer server did not start", mProcess->log());
    mPort = static_cast<std::uint16_t>(std::stoi(readFile(portFile)));
}

FileTransferServer::~FileTransferServer() {
    if (mProcess)
        mProcess->stop();
}

std::string FileTransferServer::url(const std::string &path) const {
    return std::string(mOptions.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort) + path;
}

std::string FileTransferServer::requestLog() const {
    const auto path = mRunDirectory / "requests.jsonl";
    return std::filesystem::exists(path) ? readFile(path) : std::string();
}

// The counter is raised before use, so the first call stores "1" and returns a URL ending in
// "/<mode>/1". The mode is passed on as a path segment and not checked here.
std::string FileTransferServer::serve(const std::string &bytes, const std::string &mode) {
    const std::string name = std::to_string(++mServed);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller gets the URL.
    std::ofstream(mRunDirectory / "storage" / name, std::ios::binary) << bytes;
    return url("/" + mode + "/" + name);
}

std::vector<std::filesystem::path> FileTransferServer::storedFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(mRunDirectory / "storage"))
        if (entry.is_regular_file() &&
            entry.path().filename().string().find_first_not_of("0123456789") == std::string::npos)
            files.push_back(entry.path());
    // Directory order is unspecified, and comparing names as text would put "10" before "2". The
    // filter above lets only digit names through, which std::stoi needs.
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        return std::stoi(a.filename().string()) < std::stoi(b.filename().string());
    });
    return files;
}

std::string FileTransferServer::log() const {
    return mProcess ? mProcess->log() : std::string();
}

} // namespace testpeers
