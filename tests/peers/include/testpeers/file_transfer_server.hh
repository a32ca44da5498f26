#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/test_ca.hh>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testpeers {

// The chat's file-transfer server (filetransfer/file_transfer_server.py) on 127.0.0.1 and a port it picks itself:
// POST /upload stores a multipart upload and answers the file description, GET serves it back; other paths fail,
// stall, cut files short, never end or redirect on purpose (see the script). HTTPS with a test CA's server
// certificate when given one. Ready when the constructor returns, stopped with the object.
class FileTransferServer {
public:
    struct Options {
        std::filesystem::path runDirectory{};
        // How long a stalled answer lasts at most, should the client never give up.
        std::chrono::seconds stall{60};
        // Who may POST to /auth/upload, answering an MD5 digest challenge of realm.
        std::vector<std::pair<std::string, std::string>> users{};
        std::string realm = "files";
        const TestCa *tls = nullptr;
        // 0: one the server picks. A given port that is taken fails the start.
        std::uint16_t port = 0;
        std::chrono::milliseconds startTimeout{10000};
    };

    // Throws StartError with the server's log when it does not come up in time.
    explicit FileTransferServer(Options options);
    FileTransferServer() : FileTransferServer(Options{}) {}
    ~FileTransferServer();
    FileTransferServer(const FileTransferServer &) = delete;
    FileTransferServer &operator=(const FileTransferServer &) = delete;

    std::uint16_t port() const { return mPort; }
    // "http://127.0.0.1:<port>" (https with TLS) followed by path, e.g. "/upload".
    std::string url(const std::string &path) const;
    // One JSON object a line for every request: {"method", "path", "status", "size"}.
    std::string requestLog() const;
    // Puts bytes among the stored files, as if uploaded, and gives the address that serves them ("/files/<id>";
    // another mode of the script instead of "files" when given).
    std::string serve(const std::string &bytes, const std::string &mode = "files");
    // The files stored so far, oldest first.
    std::vector<std::filesystem::path> storedFiles() const;
    std::string log() const;

private:
    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::unique_ptr<Process> mProcess;
    std::uint16_t mPort = 0;
    // Names of files put there by serve: far above the server's own counter.
    int mServed = 100000;
};

} // namespace testpeers
