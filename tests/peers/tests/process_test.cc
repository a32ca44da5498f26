/*
 * Checks the port helpers against real sockets and Process against real programs. The port tests
 * bind or listen on loopback themselves and compare the outcome with what freePorts and portBound
 * report. Each process test gives Process a command and a log path inside its own temporary
 * folder, then looks at exit codes, log text or process ids to see how the program ended.
 */
#include <testpeers/errors.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testpeers::Process;

namespace {

bool bindsLoopback(int type, std::uint16_t port) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

TEST(FreePort, isFreeForUdpAndTcpAndDistinct) {
    const auto ports = testpeers::freePorts(4);
    // A port handed out twice would collapse in the set and make it smaller than the list.
    EXPECT_EQ(std::set(ports.begin(), ports.end()).size(), ports.size());
    for (auto port : ports) {
        EXPECT_NE(port, 5060);
        EXPECT_TRUE(bindsLoopback(SOCK_STREAM, port)) << port;
        EXPECT_TRUE(bindsLoopback(SOCK_DGRAM, port)) << port;
    }
}

TEST(FreePort, portBoundSeesAListener) {
    const auto port = testpeers::freePort();
    EXPECT_FALSE(testpeers::portBound(testpeers::Transport::Tcp, port));
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // A bound TCP socket accepts no connections until listen() is called, so the answer changes
    // only after the next step.
    EXPECT_FALSE(testpeers::portBound(testpeers::Transport::Tcp, port)) << "bound but not listening";
    ASSERT_EQ(::listen(fd, 1), 0);
    EXPECT_TRUE(testpeers::portBound(testpeers::Transport::Tcp, port));
    ::close(fd);
}

TEST(ProcessTest, logsOutputAndReportsExitCodeWithEnvironmentAndFolder) {
    testpeers::TempDir dir;
    // One shell line covers each input: $PEER_VALUE comes from the given environment, pwd prints
    // the given folder, the last echo goes to stderr, and 7 is the exit code.
    Process process({{"sh", "-c", "echo out:$PEER_VALUE; pwd; echo err >&2; exit 7"},
                     {{"PEER_VALUE", "injected"}},
                     dir.path(),
                     dir.path() / "sh.log",
                     {}});
    EXPECT_EQ(process.wait(10s), 7);
    const auto log = process.log();
    EXPECT_NE(log.find("out:injected"), std::string::npos) << log;
    EXPECT_NE(log.find("err"), std::string::npos) << log;
    // pwd may print the path with symlinks resolved, so the folder is resolved the same way before
    // the search.
    EXPECT_NE(log.find(std::filesystem::canonical(dir.path()).string()), std::string::npos) << log;
}

TEST(ProcessTest, missingProgramIsAStartError) {
    testpeers::TempDir dir;
    // The first name needs a PATH lookup, the second is a path already; both must fail in the
    // constructor.
    EXPECT_THROW(Process({{"quilbex7-no-such-program"}, {}, {}, dir.path() / "x.log", {}}), testpeers::StartError);
    EXPECT_THROW(Process({{"/nonexistent/program"}, {}, {}, dir.path() / "y.log", {}}), testpeers::StartError);
}

TEST(ProcessTest, waitTimesOutOnARunningProgram) {
    testpeers::TempDir dir;
    Process process({{"sleep", "30"}, {}, {}, dir.path() / "sleep.log", {}});
    EXPECT_FALSE(process.wait(50ms).has_value());
    EXPECT_TRUE(process.running());
}

// A peer that ignores SIGTERM, with a child of its own: stop() must still leave nothing behind.
TEST(ProcessTest, stopKillsTheWholeGroupEvenWhenTermIsIgnored) {
    testpeers::TempDir dir;
    const auto childPidFile = dir.path() / "child.pid";
    // An ignored signal stays ignored in programs the shell starts, so the sleep survives TERM
    // too. $! is the sleep's pid, and wait keeps the shell alive beside it.
    Process process({{"sh", "-c", "trap '' TERM; sleep 60 & echo $! > " + childPidFile.string() + "; wait"},
                     {},
                     {},
                     dir.path() / "sh.log",
                     {}});
    // The redirection creates the file before echo fills it, so this waits for content; stoi would
    // throw on an empty string.
    ASSERT_TRUE(testpeers::waitUntil([&] { return !testpeers::readFile(childPidFile).empty(); }, 10s));
    const pid_t child = std::stoi(testpeers::readFile(childPidFile));
    ASSERT_TRUE(testpeers::processAlive(child));
    EXPECT_EQ(testpeers::processGroupMembers(process.pid()).size(), 2u);

    // A death by signal is reported as 128 plus its number: SIGKILL is 9, so 137 is expected here.
    EXPECT_EQ(process.stop(200ms), 128 + SIGKILL);
    EXPECT_FALSE(testpeers::processAlive(child));
    EXPECT_TRUE(testpeers::processGroupMembers(process.pid()).empty());
}

TEST(ProcessTest, destructorStopsTheProgram) {
    testpeers::TempDir dir;
    pid_t pid = -1;
    {
        // The inner scope ends the Process while its pid, copied outside, can still be checked.
        Process process({{"sleep", "60"}, {}, {}, dir.path() / "sleep.log", {}});
        pid = process.pid();
        ASSERT_TRUE(testpeers::processAlive(pid));
    }
    EXPECT_FALSE(testpeers::processAlive(pid));
}
