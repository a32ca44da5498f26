/*
 * Checks that Core uploads the collected logs as one gzip file, or reports why it could not. Each
 * case starts a small receiver process, or none, points the Core at its URL and iterates the Core
 * until a listener has seen a final state. The test then compares the recorded states and progress
 * with the file the receiver stored. The log files are written by hand, so their content and order
 * are known exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include <testpeers/errors.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/wait.hh>

#include "core/core_test_support.hh"
#include "logging/log_collector.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using UploadState = Core::LogCollectionUploadState;
using parlovox::logging::LogCollector;

// upload_receiver.py on 127.0.0.1 and a free port, HTTPS with the test CA's server certificate when given one.
class UploadReceiver {
public:
    // Returns only once the receiver accepts connections and throws otherwise. A CA switches it to
    // HTTPS; it is used only during construction and no pointer to it is kept.
    UploadReceiver(const std::filesystem::path &directory, int status, const testpeers::TestCa *ca)
        : mPort(testpeers::freePort()), mTls(ca != nullptr) {
        // The directory has to exist before the process starts, because its own log file goes
        // there as well.
        std::filesystem::create_directories(directory);
        std::vector<std::string> command{
            "python3",     std::string(PARLOVOX_TEST_SOURCE_DIR) + "/logging/upload_receiver.py",
            "--port",      std::to_string(mPort),
            "--directory", directory.string(),
            "--status",    std::to_string(status)};
        if (ca)
            command.insert(command.end(),
                           {"--cert", ca->server().certificate.string(), "--key", ca->server().privateKey.string()});
        mProcess = std::make_unique<testpeers::Process>(
            testpeers::Process::Options{.command = command, .logFile = directory / "receiver.log"});
        // The wait also ends when the process exits, so a failed start is reported at once and not
        // after 30 seconds. That is why running() is asked again afterwards.
        const bool ready = testpeers::waitUntil(
            [&] { return testpeers::portBound(testpeers::Transport::Tcp, mPort) || !mProcess->running(); }, 30s);
        if (!ready || !mProcess->running())
            throw testpeers::StartError("upload receiver did not start", mProcess->log());
    }
    std::string url() const {
        return std::string(mTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort) + "/upload";
    }
    int port() const { return mPort; }

private:
    std::uint16_t mPort;
    bool mTls;
    std::unique_ptr<testpeers::Process> mProcess;
};

// Keeps every notification in the order it came, so the test can check the sequence after the Core
// has stopped.
class UploadEvents : public CoreListener {
public:
    void onLogCollectionUploadStateChanged(const std::shared_ptr<Core> &, UploadState state,
                                           const std::string &info) override {
        states.push_back(state);
        infos.push_back(info);
    }
    void onLogCollectionUploadProgressIndication(const std::shared_ptr<Core> &, uint64_t offset,
                                                 uint64_t total) override {
        progress.emplace_back(offset, total);
    }
    // Looks at the last state only, so InProgress keeps the wait going. Before the first
    // notification it is false, which also means that states is not empty once the wait succeeds.
    bool ended() const {
        return !states.empty() &&
               (states.back() == UploadState::Delivered || states.back() == UploadState::NotDelivered);
    }

    std::vector<UploadState> states;
    std::vector<std::string> infos;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
};

std::string gunzip(const std::string &data) {
    z_stream stream{};
    // 15 is the largest window and adding 16 makes zlib accept the gzip format alone, so a raw or
    // zlib-wrapped body fails.
    if (inflateInit2(&stream, 16 + 15) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buffer[16384];
    int result = Z_OK;
    // Each pass offers a fresh buffer and appends only what was filled. Input that stops early
    // makes inflate return an error, which ends the loop and yields an empty string, not part of
    // the text.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

// TrustedHttps and UnknownHttps run the same server; only for the first is the Core given the CA's
// certificate. Refusing is plain HTTP that answers with status 500.
enum class Server { None, Http, TrustedHttps, UnknownHttps, Refusing };

struct UploadCase {
    const char *name;
    Server server;
    // Used when there is no server.
    std::string url;
    // Also decides whether the receiver must hold a file at the end.
    bool delivered;
    // InProgress is told before the end.
    bool started;
};

void PrintTo(const UploadCase &c, std::ostream *out) {
    *out << c.name;
}

class LogUploadTest : public ::testing::TestWithParam<UploadCase> {
protected:
    void SetUp() override {
        auto &collector = LogCollector::instance();
        // With collection off, no message logged during the test is added to the files written
        // here.
        collector.setEnabled(false);
        collector.setFolder(logs.string());
        collector.setPrefix("quilbex7");
        std::filesystem::create_directories(logs);
        // Written straight to the file and not logged, so the credentials in it can only be hidden
        // by the upload. The file with the added 1 is the older one.
        writeFile((logs / "quilbex7.log").string(),
                  "newer line\nREGISTER sent\nAuthorization: Digest username=\"alice\", response=\"0123abcd\"\n");
        writeFile((logs / "quilbex71.log").string(), "older line\n");
    }
    void TearDown() override {
        auto &collector = LogCollector::instance();
        collector.setFolder("");
        collector.setPrefix("");
    }

    TempFolder folder;
    // Built from folder, which is declared first and therefore already exists when these paths are
    // initialised.
    std::filesystem::path logs = std::filesystem::path(folder.path()) / "logs";
    std::filesystem::path received = std::filesystem::path(folder.path()) / "received";
};

TEST_P(LogUploadTest, theLogsReachTheServerCompressedOrTheFailureIsTold) {
    const auto &c = GetParam();
    std::unique_ptr<testpeers::TestCa> ca;
    // Without a CA the pointer stays null, which makes the receiver serve plain HTTP.
    if (c.server == Server::TrustedHttps || c.server == Server::UnknownHttps)
        ca = std::make_unique<testpeers::TestCa>(folder.file("ca"));
    std::unique_ptr<UploadReceiver> receiver;
    if (c.server != Server::None)
        receiver = std::make_unique<UploadReceiver>(received, c.server == Server::Refusing ? 500 : 200, ca.get());

    auto core = makeCore(folder);
    auto events = std::make_shared<UploadEvents>();
    core->addListener(events);
    core->start();
    if (c.server == Server::TrustedHttps)
        core->setRootCa(ca->caCertificate().string());
    core->setLogCollectionUploadServerUrl(receiver ? receiver->url() : c.url);
    core->uploadLogCollection();
    ASSERT_TRUE(iterateUntil(
        core, [&] { return events->ended(); }, 20s));
    core->stop();

    // Compares two truth values: InProgress has to come first exactly when the case expects a
    // start. With the count below, that leaves no room for a repeated or an extra state.
    ASSERT_EQ(events->states.front() == UploadState::InProgress, c.started);
    EXPECT_EQ(events->states.size(), c.started ? 2u : 1u);
    EXPECT_EQ(events->states.back(), c.delivered ? UploadState::Delivered : UploadState::NotDelivered);
    if (!c.delivered) {
        EXPECT_FALSE(events->infos.back().empty()) << "the reason";
        EXPECT_FALSE(std::filesystem::exists(received / "quilbex7.log.gz"));
        return;
    }
    const std::string scheme = c.server == Server::TrustedHttps ? "https" : "http";
    // On delivery the info text is the address of the stored file, as the receiver gave it; on
    // failure it is the reason.
    EXPECT_EQ(events->infos.back(),
              scheme + "://127.0.0.1:" + std::to_string(receiver->port()) + "/uploads/quilbex7.log.gz");
    ASSERT_FALSE(events->progress.empty());
    // Progress begins at offset 0 and ends at the total, and the total is the size of the
    // compressed body, not of the text.
    EXPECT_EQ(events->progress.front().first, 0u);
    EXPECT_EQ(events->progress.back().first, events->progress.back().second);

    const std::string gzipped = readFile((received / "quilbex7.log.gz").string());
    EXPECT_EQ(events->progress.back().second, gzipped.size());
    EXPECT_EQ(readFile((received / "quilbex7.log.gz.type").string()), "application/gzip");
    const std::string text = gunzip(gzipped);
    // Both files, the older first, and no secret even from a line written without redaction.
    EXPECT_EQ(text.rfind("older line\nnewer line\nREGISTER sent\n", 0), 0u) << text;
    EXPECT_NE(text.find("Authorization: <hidden>"), std::string::npos) << text;
    EXPECT_EQ(text.find("0123abcd"), std::string::npos) << text;
}

// An unknown certificate authority and a refusing server show only after the transfer has begun,
// so InProgress comes first. Plain HTTP to a host that is not loopback and an empty address are
// turned down beforehand, which leaves NotDelivered as the only state.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogUploadTest,
    ::testing::Values(UploadCase{"loopbackHttp", Server::Http, "", true, true},
                      UploadCase{"verifiedHttps", Server::TrustedHttps, "", true, true},
                      UploadCase{"httpsFromAnUnknownAuthority", Server::UnknownHttps, "", false, true},
                      UploadCase{"serverRefuses", Server::Refusing, "", false, true},
                      UploadCase{"plainHttpOffTheLoopbackHost", Server::None, "http://192.0.2.1/upload", false, false},
                      UploadCase{"noAddress", Server::None, "", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LogUploadWithoutLogs, nothingCollectedIsNotDelivered) {
    TempFolder folder;
    auto &collector = LogCollector::instance();
    collector.setEnabled(false);
    // This folder is not created here and holds no logs. The URL is plain HTTP on the loopback
    // host, a form the upload accepts in loopbackHttp.
    collector.setFolder(folder.file("empty"));
    auto core = makeCore(folder);
    auto events = std::make_shared<UploadEvents>();
    core->addListener(events);
    core->start();
    core->setLogCollectionUploadServerUrl("http://127.0.0.1:9/upload");
    core->uploadLogCollection();
    // EXPECT, not ASSERT, so that after a timeout the Core is still stopped and the shared
    // collector still lets go of the folder.
    EXPECT_TRUE(iterateUntil(
        core, [&] { return events->ended(); }, 5s));
    core->stop();
    collector.setFolder("");
    // No InProgress before it: the upload ends without starting a transfer.
    EXPECT_EQ(events->states, std::vector<UploadState>{UploadState::NotDelivered});
}

} // namespace
} // namespace parlovox::test
