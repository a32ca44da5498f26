#include <testpeers/file_transfer_server.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using namespace std::chrono_literals;

// Uploads the file through curl, the way any HTTP client would; true on the server's 2xx.
bool upload(const testpeers::FileTransferServer &server, const std::filesystem::path &file,
            const std::filesystem::path &log) {
    testpeers::Process curl({.command = {"curl", "--silent", "--fail", "--max-time", "10", "-F",
                                         "File=@" + file.string(), server.url("/upload")},
                             .logFile = log});
    return curl.wait(20s) == std::optional<int>(0);
}

// A server started again on a kept run folder (as the sandbox does) listens on its new port, and its uploads go on
// after the files of the earlier run instead of replacing them.
TEST(FileTransferServerTest, aKeptRunFolderServesOnTheNewPortAndKeepsEarlierFiles) {
    testpeers::TempDir folder("file-transfer-kept");
    const auto runDirectory = folder.path() / "server";
    const auto first = folder.path() / "first.txt";
    const auto second = folder.path() / "second.txt";
    std::ofstream(first) << "first run";
    std::ofstream(second) << "second run";
    {
        testpeers::FileTransferServer server({.runDirectory = runDirectory});
        ASSERT_TRUE(upload(server, first, folder.path() / "curl-1.log"))
            << testpeers::readFile(folder.path() / "curl-1.log");
        ASSERT_EQ(server.storedFiles().size(), 1u);
    }
    testpeers::FileTransferServer server({.runDirectory = runDirectory});
    EXPECT_TRUE(testpeers::portBound(testpeers::Transport::Tcp, server.port()));
    ASSERT_TRUE(upload(server, second, folder.path() / "curl-2.log"))
        << testpeers::readFile(folder.path() / "curl-2.log");
    const auto stored = server.storedFiles();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(testpeers::readFile(stored[0]), "first run");
    EXPECT_EQ(testpeers::readFile(stored[1]), "second run");
}

} // namespace
