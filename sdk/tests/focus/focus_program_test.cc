/*
 * Checks the focus's configuration at two levels. Two tests start the real program as a separate
 * process with a file written for the occasion, and judge it by its output, its exit code and, for
 * the good file, its log. A table then hands texts straight to readFocusConfig, which covers many
 * more values without starting a process.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>

#include "focus/focus_config.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// The headless focus reads its file, says where its factories are, logs to its folder, and ends cleanly on
// SIGTERM.
TEST(FocusProgramTest, startsFromItsFileAndEndsOnSigterm) {
    testpeers::TempDir folder("focus-program");
    const auto config = folder.path() / "focus.conf";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the program starts.
    std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\nlog_folder=" << folder.path().string()
                          << "\nchat_factory=chat-rooms\n";
    testpeers::Process::Options options;
    options.command = {FOCUS_PROGRAM, "--config", config.string()};
    options.logFile = folder.path() / "output.log";
    testpeers::Process program(options);
    // The ready line has to come before the signal: a SIGTERM that arrives before the program
    // handles it would kill it, and the exit code would not be 0.
    ASSERT_TRUE(testpeers::waitUntil(
        [&] { return program.log().find("ready sip:conference-factory@127.0.0.1:") != std::string::npos; }, 10s))
        << program.log();
    // chat-rooms comes from the file, while the conference-factory awaited above is the name used
    // when the file gives none.
    EXPECT_NE(program.log().find(" sip:chat-rooms@127.0.0.1:"), std::string::npos);
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(10s), 0) << program.log();
    // Read after the program has ended, so its log is complete.
    EXPECT_NE(testpeers::readFile(folder.path() / "parlovox-focus.log").find("conference focus up"), std::string::npos);
}

TEST(FocusProgramTest, refusesABadFile) {
    testpeers::TempDir folder("focus-program");
    const auto config = folder.path() / "focus.conf";
    // 99999 is a number but lies above 65535, the highest port.
    std::ofstream(config) << "[focus]\nsip_port=99999\n";
    testpeers::Process::Options options;
    options.command = {FOCUS_PROGRAM, "--config", config.string()};
    options.logFile = folder.path() / "output.log";
    testpeers::Process program(options);
    // No signal is sent here: the program must give up by itself, with a code other than the 0 of
    // a normal end.
    EXPECT_EQ(program.wait(10s), 2);
    // The output must name the offending key, so that the user can find the line.
    EXPECT_NE(program.log().find("sip_port"), std::string::npos);
}

// The text is a whole configuration file; accepted says whether it must yield a configuration.
struct ConfigCase {
    const char *name;
    const char *text;
    bool accepted;
};

class FocusConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(FocusConfigTest, readsOrRefuses) {
    std::string error;
    const auto config = focus::readFocusConfig(GetParam().text, error);
    EXPECT_EQ(config.has_value(), GetParam().accepted) << error;
    // Ties the message to the result both ways: a refusal must explain itself, and a success must
    // leave error empty.
    EXPECT_EQ(error.empty(), GetParam().accepted);
}

// The empty text is accepted, so no key is mandatory. The refused rows cover numbers out of range,
// words in place of numbers, unknown choices, two factories sharing one name and a broken section
// header; zero is refused for the port, the interval and the conference limit alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, FocusConfigTest,
    ::testing::Values(ConfigCase{"empty", "", true},
                      ConfigCase{"full",
                                 "[focus]\nbind_address=127.0.0.1\nsip_port=5070\n"
                                 "outbound_proxy=sip:127.0.0.1:5080\nlog_level=debug\n",
                                 true},
                      ConfigCase{"portOutOfRange", "[focus]\nsip_port=0\n", false},
                      ConfigCase{"portNotANumber", "[focus]\nsip_port=five\n", false},
                      ConfigCase{"sameFactories", "[focus]\naudio_video_factory=x\nchat_factory=x\n", false},
                      ConfigCase{"unknownLevel", "[focus]\nlog_level=loud\n", false},
                      ConfigCase{"handshakenMedia", "[focus]\nmedia_encryption=dtls\n", true},
                      ConfigCase{"unknownEncryption", "[focus]\nmedia_encryption=rot13\n", false},
                      ConfigCase{"roomsInterval", "[focus]\nrooms_request_interval=30\n", true},
                      ConfigCase{"noRoomsInterval", "[focus]\nrooms_request_interval=0\n", false},
                      ConfigCase{"roomsIntervalNotANumber", "[focus]\nrooms_request_interval=often\n", false},
                      ConfigCase{"bounds",
                                 "[focus]\nmax_conferences=50\nmax_conferences_per_user=5\n"
                                 "max_subscriptions_per_user=4\n",
                                 true},
                      ConfigCase{"noConferences", "[focus]\nmax_conferences=0\n", false},
                      ConfigCase{"subscriptionsNotANumber", "[focus]\nmax_subscriptions_per_user=many\n", false},
                      ConfigCase{"notIni", "[focus\n", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
