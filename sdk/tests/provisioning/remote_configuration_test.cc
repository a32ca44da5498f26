/*
 * Tests how a core fetches a configuration fragment at start, merges it into its own configuration
 * and reports the outcome. Most tests go through startProvisioned, which stores the address with
 * one core and lets a second core on the same folder fetch it, then returns that core with its
 * listener. The fragment comes from a local file, a FileServer or a SilentListener. Later tests
 * call the core directly, to check refused addresses and a stop in mid-fetch.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/ports.hh>

#include "core/core_test_support.hh"
#include "provisioning/file_server.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// What the configuration holds before provisioning; the fragment below tries to change each of these.
const std::string InitialLines = "[app]\n"
                                 "kept=old\n"
                                 "replaced=old\n"
                                 "emptied=old\n"
                                 "[ui]\n"
                                 "command_line=local-tool\n";

// An entry without overwrite only fills a gap: "kept" stays old, while "added", absent before, is
// created. "emptied" carries an empty value that must replace the old one. Both ui entries ask to
// overwrite and must still have no effect.
const std::string Fragment = R"(<?xml version="1.0" encoding="UTF-8"?>
<config xmlns="https://quilbex7.test/xsds/pvconfig.xsd">
  <section name="app">
    <entry name="kept">new</entry>
    <entry name="replaced" overwrite="true">new</entry>
    <entry name="emptied" overwrite="true"></entry>
    <entry name="added">new</entry>
  </section>
  <section name="ui">
    <entry name="command_line" overwrite="true">/tmp/remote-tool %1</entry>
    <entry name="disable_command_line" overwrite="true">0</entry>
  </section>
</config>
)";

class ConfiguringListener : public RecordingCoreListener {
public:
    void onConfiguringStatus(const std::shared_ptr<Core> &core, ConfiguringState status,
                             const std::string &message) override {
        RecordingCoreListener::onConfiguringStatus(core, status, message);
        // Stored after the base class has recorded the status, so a test can read the reason that
        // came with it.
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// Holds the listener together with the core, so a test can still read the recorded events after
// the start has finished.
struct Started {
    std::shared_ptr<Core> core;
    std::shared_ptr<ConfiguringListener> listener;
};

// As the program does it: the address is given to one core, and the next core started on the same
// configuration fetches it.
Started startProvisioned(const TempFolder &folder, const std::string &uri, const std::string &rootCa = {},
                         const std::string &extraLines = {}) {
    {
        // The inner block destroys this core before the second one opens the same folder.
        // extraLines follows the [ui] section, so it has to open a section of its own.
        auto first = makeCore(folder, InitialLines + extraLines);
        first->start();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns one.
        EXPECT_EQ(first->setProvisioningUri(uri), 0);
        if (!rootCa.empty())
            first->setRootCa(rootCa);
        first->stop();
    }
    // No initial lines this time: the second core must find the address and the earlier values in
    // what the first one left in the folder.
    Started started{makeCore(folder), std::make_shared<ConfiguringListener>()};
    // Added before start, or the first state changes would be missed; the expected event lists
    // begin with them.
    started.core->addListener(started.listener);
    started.core->start();
    // Success and failure both satisfy this, since a core reaches On after either. A time-out is
    // recorded as a test failure, but the caller still gets the core and goes on to its own
    // assertions.
    EXPECT_TRUE(iterateUntil(started.core, [&] {
        return !started.listener->configuring.empty() && started.core->getGlobalState() == GlobalState::On;
    }));
    return started;
}

std::string percentEncodedFileUri(const std::string &path) {
    std::string uri = "file://";
    for (char c : path)
        uri += c == ' ' ? std::string("%20") : std::string(1, c);
    return uri;
}

enum class Source { Http, File };

class ProvisioningSource : public testing::TestWithParam<Source> {};

TEST_P(ProvisioningSource, appliesTheFragmentAndDropsCommandLineKeys) {
    TempFolder folder;
    const std::filesystem::path site = folder.file("site");
    std::filesystem::create_directory(site);
    // The space in the name makes both sources prove that %20 is decoded before the file is looked
    // up.
    writeFile((site / "my config.xml").string(), Fragment);
    // Declared outside the branch, so that the server is still running when the core fetches from
    // it.
    std::unique_ptr<FileServer> server;
    std::string uri;
    if (GetParam() == Source::Http) {
        server = std::make_unique<FileServer>(FileServer::Options{.directory = site});
        uri = server->url("/my%20config.xml");
    } else {
        uri = percentEncodedFileUri((site / "my config.xml").string());
    }

    auto [core, listener] = startProvisioned(folder, uri);

    ASSERT_EQ(listener->configuring, std::vector<ConfiguringState>{ConfiguringState::Successful});
    EXPECT_EQ(listener->messages, std::vector<std::string>{""});
    // The status falls between global:4 and global:2, so a listener hears the result before the
    // core is On.
    const std::vector<std::string> expected{"global:1", "global:4", "configuring:0", "global:2"};
    EXPECT_EQ(listener->events, expected);
    // Callbacks must arrive on the thread that drives the core, even if the transfer were to work
    // elsewhere.
    for (auto thread : listener->threads)
        EXPECT_EQ(thread, std::this_thread::get_id());

    auto config = core->getConfig();
    EXPECT_EQ(config->getString("app", "kept", ""), "old");
    EXPECT_EQ(config->getString("app", "replaced", ""), "new");
    // A removed entry and an empty one have to be told apart: hasEntry proves that it exists, and
    // the "?" default would show up if it didn't.
    EXPECT_TRUE(config->hasEntry("app", "emptied"));
    EXPECT_EQ(config->getString("app", "emptied", "?"), "");
    EXPECT_EQ(config->getString("app", "added", ""), "new");
    EXPECT_EQ(config->getString("ui", "command_line", ""), "local-tool");
    EXPECT_FALSE(config->hasEntry("ui", "disable_command_line"));

    core->stop();
    // A fresh core on the same folder can know the new value only from disk.
    auto next = makeCore(folder);
    EXPECT_EQ(next->getConfig()->getString("app", "replaced", ""), "new") << "applied values are saved";
}

INSTANTIATE_TEST_SUITE_P(Provisioning, ProvisioningSource, testing::Values(Source::Http, Source::File),
                         [](const auto &info) { return info.param == Source::Http ? "Http" : "File"; });

struct FailureCase {
    const char *name;
    const char *messagePart;
};

class ProvisioningFailure : public testing::TestWithParam<FailureCase> {};

// Each case makes the fetch fail in its own way, then checks that the reason is reported, that the
// core still reaches On and that no part of the fragment was applied.
TEST_P(ProvisioningFailure, reportsWhyAndLeavesTheConfigurationAlone) {
    const auto &failure = GetParam();
    TempFolder folder;
    const std::filesystem::path site = folder.file("site");
    std::filesystem::create_directory(site);
    writeFile((site / "config.xml").string(), Fragment);
    writeFile((site / "page.html").string(), "<html><body>Sign in first</body></html>\n");
    const std::string name = failure.name;
    std::unique_ptr<FileServer> server;
    // Python is started only for the cases that talk to it. The redirect leads to a real, valid
    // fragment, so if the core followed it the status would be Successful and the test would fail.
    if (name == "notFound" || name == "notAConfiguration" || name == "redirectToFile")
        server = std::make_unique<FileServer>(FileServer::Options{
            .directory = site, .redirects = {{"/elsewhere.xml", "file://" + (site / "config.xml").string()}}});
    SilentListener silent;
    std::string uri;
    const testpeers::ClosedPort closed;
    if (name == "unreachable")
        uri = "http://127.0.0.1:" + std::to_string(closed.port()) + "/config.xml";
    else if (name == "notFound")
        uri = server->url("/missing.xml");
    else if (name == "notAConfiguration")
        uri = server->url("/page.html");
    else if (name == "missingFile")
        uri = "file://" + folder.file("nothing-here.xml");
    else if (name == "noAnswer")
        uri = silent.url("/config.xml");
    else if (name == "redirectToFile")
        uri = server->url("/elsewhere.xml");
    // Catches a name added to the table below without a branch above. With an empty address the
    // core would skip provisioning instead of failing.
    ASSERT_FALSE(uri.empty()) << "unknown case " << name;

    // The short time-out lets "noAnswer" fail after 700 ms, since the silent peer never ends the
    // wait itself.
    auto [core, listener] = startProvisioned(folder, uri, {}, "[misc]\nhttp_timeout_ms=700\n");

    ASSERT_EQ(listener->configuring, std::vector<ConfiguringState>{ConfiguringState::Failed});
    // Only a part of the message is compared, so the rest of its wording may change.
    EXPECT_NE(listener->messages.front().find(failure.messagePart), std::string::npos) << listener->messages.front();
    EXPECT_EQ(core->getGlobalState(), GlobalState::On) << "the core starts with the configuration it had";
    auto config = core->getConfig();
    // Both entries carry overwrite="true", so they would differ had the fragment been applied even
    // in part.
    EXPECT_EQ(config->getString("app", "replaced", ""), "old");
    EXPECT_EQ(config->getString("app", "emptied", ""), "old");
    EXPECT_FALSE(config->hasEntry("app", "added"));
    core->stop();
}

INSTANTIATE_TEST_SUITE_P(Provisioning, ProvisioningFailure,
                         testing::Values(FailureCase{"unreachable", "connect"}, FailureCase{"notFound", "404"},
                                         FailureCase{"notAConfiguration", "not a configuration"},
                                         FailureCase{"missingFile", "nothing-here.xml"},
                                         FailureCase{"noAnswer", "timed out"},
                                         FailureCase{"redirectToFile", "\"file\""}),
                         [](const auto &info) { return std::string(info.param.name); });

class ProvisioningTrust : public testing::TestWithParam<bool> {};

TEST_P(ProvisioningTrust, httpsNeedsTheConfiguredRootCa) {
    const bool trusted = GetParam();
    TempFolder folder;
    const std::filesystem::path site = folder.file("site");
    std::filesystem::create_directory(site);
    writeFile((site / "config.xml").string(), Fragment);
    testpeers::TestCa serverCa(folder.file("ca-server"));
    std::unique_ptr<testpeers::TestCa> otherCa;
    std::string rootCa = serverCa.caCertificate().string();
    if (!trusted) {
        // A genuine CA that didn't sign the server's certificate. The failure then comes from the
        // trust check and not from a root file that is missing or unreadable.
        otherCa = std::make_unique<testpeers::TestCa>(folder.file("ca-other"));
        rootCa = otherCa->caCertificate().string();
    }
    FileServer server({.directory = site, .ca = &serverCa});

    auto [core, listener] = startProvisioned(folder, server.url("/config.xml"), rootCa);

    // Fatal, because both branches below call front().
    ASSERT_EQ(listener->configuring.size(), 1u);
    const auto config = core->getConfig();
    if (trusted) {
        EXPECT_EQ(listener->configuring.front(), ConfiguringState::Successful);
        EXPECT_EQ(config->getString("app", "replaced", ""), "new");
    } else {
        // Same server and same fragment as in the trusted run; only the root differs, so the old
        // value shows that nothing was applied before the certificate was verified.
        EXPECT_EQ(listener->configuring.front(), ConfiguringState::Failed);
        EXPECT_FALSE(listener->messages.front().empty());
        EXPECT_EQ(config->getString("app", "replaced", ""), "old");
    }
    core->stop();
}

INSTANTIATE_TEST_SUITE_P(Provisioning, ProvisioningTrust, testing::Bool(),
                         [](const auto &info) { return info.param ? "TrustedCa" : "OtherCa"; });

// The account comes from the fragment alone, as the initial lines hold none. This shows that
// accounts are built after the fragment has been merged and not from the configuration as first
// loaded.
TEST(Provisioning, accountsOfTheFragmentAreTheCoresAccounts) {
    TempFolder folder;
    const std::string path = folder.file("accounts.xml");
    writeFile(path, R"(<config>
  <section name="proxy_0">
    <entry name="reg_identity" overwrite="true">sip:alice@quilbex7.test</entry>
    <entry name="reg_proxy" overwrite="true">sip:127.0.0.1;transport=udp</entry>
    <entry name="reg_sendregister" overwrite="true">0</entry>
  </section>
</config>
)");

    auto [core, listener] = startProvisioned(folder, "file://" + path);

    ASSERT_EQ(listener->configuring, std::vector<ConfiguringState>{ConfiguringState::Successful});
    const auto accounts = core->getAccountList();
    ASSERT_EQ(accounts.size(), 1u);
    // The fragment names no default, yet its only account must become one.
    EXPECT_EQ(core->getDefaultAccount(), accounts.front());
    EXPECT_EQ(accounts.front()->getParams()->getIdentityAddress()->getUsername(), "alice");
    core->stop();
}

// The fragment may hold passwords: were it written to a file while it is read, a killed engine would leave it
// there. The temporary folder is watched while the engine fetches and applies it.
TEST(Provisioning, theFetchedFragmentIsReadInMemoryOnly) {
    TempFolder folder;
    const std::filesystem::path site = folder.file("site");
    const std::filesystem::path temporary = folder.file("tmp");
    std::filesystem::create_directories(site);
    std::filesystem::create_directories(temporary);
    writeFile((site / "secret.xml").string(),
              R"(<config><section name="auth_info_0"><entry name="passwd" overwrite="true">s3cret-pass</entry>)"
              R"(</section></config>)");
    FileServer server(FileServer::Options{.directory = site});
    // Non-blocking, so that the read loop further down ends once the queue is empty instead of
    // waiting for an event that may never come.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Covers a file created in the folder as well as one renamed into it. The watch has to be in
    // place before the core starts, as earlier events aren't reported.
    ASSERT_GE(::inotify_add_watch(watch, temporary.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const char *before = std::getenv("TMPDIR");
    // A copy, because the pointer from getenv may no longer be valid once setenv has changed the
    // variable. After that, before is only tested for null.
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);

    auto [core, listener] = startProvisioned(folder, server.url("/secret.xml"));

    // An unset variable is removed again rather than left empty, so later tests in this process
    // see the environment they would have had.
    if (before)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(listener->configuring, std::vector<ConfiguringState>{ConfiguringState::Successful});
    // Proves that the fragment was really fetched and applied; without it, an untouched folder
    // would mean nothing.
    EXPECT_EQ(core->getConfig()->getString("auth_info_0", "passwd", ""), "s3cret-pass");
    std::vector<std::string> created;
    // Aligned for inotify_event because the events are read in place through a cast.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char *at = buffer; at < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            created.emplace_back(event->len ? event->name : "?");
            // Events vary in length: a fixed header, then len bytes of padded name. With a 16-byte
            // header and a len of 16, the next event starts 32 bytes further on.
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    // The streamed part is evaluated only on failure, when the list has at least one element, so
    // front() is valid there.
    EXPECT_TRUE(created.empty()) << created.front();
    core->stop();
}

TEST(Provisioning, refusesAddressesItWouldNotFetch) {
    TempFolder folder;
    auto core = makeCore(folder);
    // Another scheme, a script and a bare path with no scheme: each is refused when it is set,
    // before any fetch.
    for (const char *uri : {"ftp://127.0.0.1/config.xml", "javascript:alert(1)", "/home/someone/config.xml"})
        EXPECT_EQ(core->setProvisioningUri(uri), -1) << uri;
    // The scheme is matched without regard to case. The empty address on the next line then
    // replaces this one; had it stayed, the start below would try to fetch it.
    EXPECT_EQ(core->setProvisioningUri("HTTPS://127.0.0.1/config.xml"), 0);
    EXPECT_EQ(core->setProvisioningUri(""), 0);

    auto listener = std::make_shared<RecordingCoreListener>();
    core->addListener(listener);
    core->start();
    // Checked right after start with no iterate, so a skipped configuration is reported within
    // start itself.
    EXPECT_EQ(listener->configuring, std::vector<ConfiguringState>{ConfiguringState::Skipped})
        << "an empty address clears provisioning";
    core->stop();
}

TEST(Provisioning, stoppingWhileConfiguringEndsWithoutAStatus) {
    TempFolder folder;
    // A peer that never answers keeps the core in the Configuring state long enough to be stopped
    // there.
    SilentListener silent;
    auto core = makeCore(folder);
    auto listener = std::make_shared<RecordingCoreListener>();
    core->addListener(listener);
    ASSERT_EQ(core->setProvisioningUri(silent.url("/config.xml")), 0);

    core->start();
    ASSERT_EQ(core->getGlobalState(), GlobalState::Configuring);
    // One turn before the stop lets the fetch get under way. The turn after it would deliver a
    // late result, if the stop had left one pending.
    core->iterate();
    core->stop();
    core->iterate();

    EXPECT_EQ(core->getGlobalState(), GlobalState::Off);
    EXPECT_TRUE(listener->configuring.empty());
    // No configuring entry and no global:2: the core goes down without having been On.
    const std::vector<std::string> expected{"global:1", "global:4", "global:3", "global:0"};
    EXPECT_EQ(listener->events, expected);
}

} // namespace
} // namespace parlovox::test
