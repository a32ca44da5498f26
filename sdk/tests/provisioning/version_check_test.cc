/*
 * Tests the update check from both ends: the answer a core gives its listener after reading a
 * RELEASE file from a server, and the parsing and comparing of version numbers underneath. The
 * table-driven test lays out a site per case, starts the peer that the case names and waits for
 * one answer while iterating. A separate test lets the core sleep and requires the transfer to
 * wake it. The last test calls the version functions directly.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/ports.hh>

#include "core/core_test_support.hh"
#include "provisioning/file_server.hh"
#include "provisioning/version_check.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

// Keeps the three callback arguments together, so a test can check both that an answer came and
// how many there were.
struct VersionAnswer {
    VersionUpdateCheckResult result;
    std::string version;
    std::string url;
};

class VersionListener : public CoreListener {
public:
    void onVersionUpdateCheckResultReceived(const std::shared_ptr<Core> &, VersionUpdateCheckResult result,
                                            const std::string &version, const std::string &url) override {
        answers.push_back({result, version, url});
    }
    std::vector<VersionAnswer> answers;
};

enum class Root { Https, PlainHttp, Unreachable };

struct CheckCase {
    // Serves as folder name, part of the address and gtest parameter name, so it must be unique
    // and hold only letters, digits or underscores.
    const char *name;
    const char *release; // nullptr: no RELEASE file
    const char *currentVersion;
    VersionUpdateCheckResult expected;
    const char *expectedVersion;
    // The default lets a row leave out the root; only the unreachable and plain HTTP rows name
    // one.
    Root root = Root::Https;
};

constexpr const char *Download = "https://downloads.quilbex7.test/quilbex7-6.10.0.AppImage";

// Valid once trimmed, but far beyond what a RELEASE file may weigh.
const std::string Oversized = "7.0 https://downloads.quilbex7.test/a.AppImage" + std::string(8000, ' ');

// The first row separates numeric from textual order: 10 is above 9, though "6.10.0" sorts before
// "6.9.3" as text. Some rows keep a bare pointer into Oversized, which is why that string is
// defined earlier in this file and so initialised first.
const CheckCase CheckCases[] = {
    {"newerByNumberNotByText", "6.10.0 https://downloads.quilbex7.test/quilbex7-6.10.0.AppImage\n", "6.9.3",
     VersionUpdateCheckResult::NewVersionAvailable, "6.10.0"},
    {"sameWithTrailingZero", "6.1.0 https://downloads.quilbex7.test/a.AppImage", "6.1",
     VersionUpdateCheckResult::UpToDate, ""},
    {"olderThanAPreRelease", "5.9.9 https://downloads.quilbex7.test/a.AppImage", "6.0.0-rc1",
     VersionUpdateCheckResult::UpToDate, ""},
    {"malformedAnswer", "latest please\n", "6.0.0", VersionUpdateCheckResult::Error, ""},
    {"downloadAddressNotHttp", "7.0 javascript:alert(1)", "6.0.0", VersionUpdateCheckResult::Error, ""},
    {"currentVersionNotDotted", "7.0 https://downloads.quilbex7.test/a.AppImage", "dev",
     VersionUpdateCheckResult::Error, ""},
    {"oversizedAnswer", Oversized.c_str(), "6.0.0", VersionUpdateCheckResult::Error, ""},
    {"noReleaseFile", nullptr, "6.0.0", VersionUpdateCheckResult::Error, ""},
    {"unreachable", nullptr, "6.0.0", VersionUpdateCheckResult::Error, "", Root::Unreachable},
    {"plainHttpRefused", "7.0 https://downloads.quilbex7.test/a.AppImage", "6.0.0", VersionUpdateCheckResult::Error, "",
     Root::PlainHttp},
};

class VersionCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(VersionCheck, answersThroughTheCoreListener) {
    const auto &check = GetParam();
    TempFolder folder;
    const std::filesystem::path site = folder.file("site");
    std::filesystem::create_directories(site / check.name / "linux");
    // With no RELEASE file the folders still exist, so only the file itself is missing from the
    // server's answer.
    if (check.release)
        writeFile((site / check.name / "linux" / "RELEASE").string(), check.release);
    // Created even for the roots without HTTPS, since its certificate is set as root CA in every
    // case.
    testpeers::TestCa ca(folder.file("ca"));

    std::unique_ptr<FileServer> server;
    const testpeers::ClosedPort closed;
    std::string root;
    switch (check.root) {
    case Root::Https:
        server = std::make_unique<FileServer>(FileServer::Options{.directory = site, .ca = &ca});
        // This root ends in a slash and the plain HTTP one below doesn't, so an address joined by
        // simple concatenation would show up for this case as a doubled slash.
        root = server->url("/" + std::string(check.name) + "/");
        break;
    case Root::PlainHttp:
        // The file served here is well formed and newer than 6.0.0. Only the missing TLS can turn
        // the answer into an Error.
        server = std::make_unique<FileServer>(FileServer::Options{.directory = site});
        root = server->url("/" + std::string(check.name));
        break;
    case Root::Unreachable:
        root = "https://127.0.0.1:" + std::to_string(closed.port());
        break;
    }
    auto core = makeCore(folder, "[misc]\nversion_check_url_root=" + root + "\n");
    core->setRootCa(ca.caCertificate().string());
    auto listener = std::make_shared<VersionListener>();
    core->addListener(listener);
    core->start();

    core->checkForUpdate(check.currentVersion);
    EXPECT_TRUE(listener->answers.empty()) << "answers come from iterate";
    // Fatal, as front() below needs at least one answer.
    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->answers.empty(); }));

    const auto &answer = listener->answers.front();
    EXPECT_EQ(answer.result, check.expected);
    EXPECT_EQ(answer.version, check.expectedVersion);
    // The address is handed over only with a new version. "Up to date" and Error leave it empty,
    // even where the file held a valid one.
    EXPECT_EQ(answer.url, check.expected == VersionUpdateCheckResult::NewVersionAvailable ? Download : "");
    core->stop();
    // Counted again after stop, so that neither a repeated answer nor one delivered during
    // shutdown goes unnoticed.
    EXPECT_EQ(listener->answers.size(), 1u);
}

// A core that sleeps until it has work hears the answer: the transfer's sockets and time-outs wake it. Not
// started, so that no timer of the SIP stack wakes it anyway.
TEST(VersionCheckOnWake, transferWakesACoreWithNothingElseToDo) {
    TempFolder folder;
    const std::filesystem::path site = folder.file("site");
    std::filesystem::create_directories(site / "linux");
    writeFile((site / "linux" / "RELEASE").string(), "6.10.0 " + std::string(Download) + "\n");
    testpeers::TestCa ca(folder.file("ca"));
    FileServer server(FileServer::Options{.directory = site, .ca = &ca});
    auto core = makeCore(folder, "[misc]\nversion_check_url_root=" + server.url("/") + "\n");
    core->setRootCa(ca.caCertificate().string());
    auto listener = std::make_shared<VersionListener>();
    core->addListener(listener);
    // The baseline: with nothing pending the core must not be awake, or the later wake-up would
    // prove nothing.
    ASSERT_FALSE(wakesWithin(core, std::chrono::milliseconds(0)));

    core->checkForUpdate("6.9.3");
    // Only the transfer can make the descriptor readable here.
    ASSERT_TRUE(wakesWithin(core, std::chrono::seconds(5)));
    // Iterates only when the core asks to be woken, so a transfer that forgot to signal a step
    // would stall here, where plain polling would hide it.
    const auto iterations = iterateOnWake(core, [&] { return !listener->answers.empty(); });
    ASSERT_TRUE(iterations) << "the transfer stopped waking the core";
    EXPECT_EQ(listener->answers.front().result, VersionUpdateCheckResult::NewVersionAvailable);
    // Finished: no descriptor of the transfer keeps waking it.
    EXPECT_FALSE(wakesWithin(core, std::chrono::milliseconds(0)));
}

INSTANTIATE_TEST_SUITE_P(Provisioning, VersionCheck, testing::ValuesIn(CheckCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct ParseCase {
    const char *text;
    // Empty means the text must be refused, which differs from a parsed list of zeros.
    std::optional<std::vector<unsigned long>> numbers;
};

TEST(VersionNumbers, readDottedNumbersAndIgnoreASuffix) {
    // A suffix is dropped only after "-" or "+": "6.0.0-rc1" gives {6, 0, 0}, while "6.1beta" is
    // refused. Empty components are refused too, and so is 99999999999, although a 64-bit unsigned
    // long could hold it.
    const ParseCase cases[] = {
        {"6.1.0", std::vector<unsigned long>{6, 1, 0}},
        {"6.10", std::vector<unsigned long>{6, 10}},
        {"6.0.0-rc1", std::vector<unsigned long>{6, 0, 0}},
        {"6.2+20240101", std::vector<unsigned long>{6, 2}},
        {"v6.1", std::nullopt},
        {"6..1", std::nullopt},
        {"6.", std::nullopt},
        {"6.1beta", std::nullopt},
        {"", std::nullopt},
        {"99999999999.1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(provisioning::parseVersion(c.text), c.numbers) << c.text;

    // The first differing component decides: 10 beats 9, and the longer list gains nothing from
    // its extra number.
    EXPECT_GT(provisioning::compareVersions({6, 10}, {6, 9, 9}), 0);
    // Missing components count as zero, so {6, 1} equals {6, 1, 0} but is below {6, 1, 1}.
    EXPECT_EQ(provisioning::compareVersions({6, 1}, {6, 1, 0}), 0);
    EXPECT_LT(provisioning::compareVersions({6, 1}, {6, 1, 1}), 0);
}

} // namespace
} // namespace parlovox::test
