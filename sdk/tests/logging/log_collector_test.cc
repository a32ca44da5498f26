/*
 * Checks the log collector by sending messages through the logging functions and then looking at
 * the files it leaves in a temporary folder. The collector and the logging service are single
 * instances shared by the whole process, so the fixture puts them back to their defaults before
 * and after each test. The tests cover the line format, rotation by size, reset, switching
 * collection off, lines logged before a folder is set, concurrent writers and file permissions.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "logging/log.hh"
#include "logging/log_collector.hh"
#include "logging/log_router.hh"
#include "support/temp_folder.hh"

using parlovox::LoggingService;
using parlovox::LogLevel;
using parlovox::logging::LogCollector;
using parlovox::logging::LogRouter;
using namespace parlovox::test;

namespace {

class LogCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what code outside this fixture may have left in the shared collector, before the
        // settings of the test are made.
        restoreDefaults();
        collector.setFolder(folder.path());
        collector.setPrefix("quilbex7");
        collector.setEnabled(true);
        // Debug is low enough for Trace messages to pass as well; the first test counts on both.
        LoggingService::get()->setLogLevel(LogLevel::Debug);
    }
    void TearDown() override { restoreDefaults(); }

    void restoreDefaults() {
        // Comes first, while the folder and prefix are still set, because reset deletes the files
        // found under them.
        collector.reset();
        collector.setEnabled(false);
        collector.setFolder("");
        collector.setPrefix("");
        collector.setMaxFileSize(LogCollector::DefaultMaxFileSize);
        LoggingService::get()->setLogLevel(LogRouter::DefaultThreshold);
        LoggingService::get()->setDomain("");
    }

    // A final newline adds no empty element, so the size is the number of messages when each is
    // written as one line.
    static std::vector<std::string> linesOf(const std::string &path) {
        std::vector<std::string> lines;
        std::istringstream in(readFile(path));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Destroyed after TearDown has run, so the collector has already let go of the folder when it
    // is removed.
    TempFolder folder;
    LogCollector &collector = LogCollector::instance();
};

} // namespace

TEST_F(LogCollectorTest, writesOneLinePerMessageWithTimeDomainAndLevelWord) {
    LoggingService::get()->setDomain("app");
    LoggingService::get()->warning("disk almost full");
    parlovox::log(LogLevel::Debug, "parlovox-sip", "REGISTER sent");
    parlovox::log(LogLevel::Trace, "parlovox-sip", "t");
    parlovox::log(LogLevel::Message, "parlovox-sip", "m");
    parlovox::log(LogLevel::Error, "parlovox-sip", "e");
    parlovox::log(LogLevel::Fatal, "parlovox-sip", "f");

    const std::string path = folder.file("quilbex7.log");
    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 6u);
    // Milliseconds follow a colon, not a dot. regex_match has to cover the whole line, so anything
    // extra before or after the message fails.
    const std::string stamp = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} )";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(stamp + "app WARNING disk almost full"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(stamp + "parlovox-sip DEBUG REGISTER sent"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(stamp + "parlovox-sip TRACE t"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(stamp + "parlovox-sip MESSAGE m"))) << lines[3];
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(stamp + "parlovox-sip ERROR e"))) << lines[4];
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(stamp + "parlovox-sip FATAL f"))) << lines[5];
    EXPECT_EQ(fileMode(path), 0600u);
}

TEST_F(LogCollectorTest, rotatesIntoThreeFilesAtMostDroppingTheOldest) {
    // A line takes about 44 bytes, so 200 of them come to nearly 8,900 bytes against 3,000 for
    // three full files: the oldest lines have to be dropped.
    constexpr std::size_t MaxSize = 1000;
    collector.setMaxFileSize(MaxSize);
    constexpr int Lines = 200;
    for (int i = 0; i < Lines; ++i)
        parlovox::log(LogLevel::Message, "rot", "line " + std::to_string(i));

    // The rotation number is added straight to the prefix: "quilbex7" gives quilbex71 and
    // quilbex72. files() lists the newest first, while the loop below goes from the oldest.
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"quilbex7.log", "quilbex71.log", "quilbex72.log"}));
    EXPECT_EQ(collector.files(), (std::vector<std::string>{folder.file("quilbex7.log"), folder.file("quilbex71.log"),
                                                           folder.file("quilbex72.log")}));

    // Oldest file first, the lines continue without a gap and end with the last one written.
    std::vector<int> numbers;
    for (const char *name : {"quilbex72.log", "quilbex71.log", "quilbex7.log"}) {
        const std::string path = folder.file(name);
        EXPECT_LE(readFile(path).size(), MaxSize) << name;
        EXPECT_EQ(fileMode(path), 0600u) << name;
        // Each message ends in its counter, so the text after the last blank is the line's number.
        for (const auto &line : linesOf(path))
            numbers.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    }
    ASSERT_FALSE(numbers.empty());
    EXPECT_GT(numbers.front(), 0) << "the oldest lines are dropped";
    EXPECT_EQ(numbers.back(), Lines - 1);
    // A step other than 1 would mean a line lost, doubled or out of order where two files meet.
    for (std::size_t i = 1; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], numbers[i - 1] + 1);
}

TEST_F(LogCollectorTest, resetDeletesTheFilesAndCollectionGoesOn) {
    // Twenty lines of about 50 bytes need more than the 600 bytes of three files, so all three
    // exist when reset is called.
    collector.setMaxFileSize(200);
    for (int i = 0; i < 20; ++i)
        parlovox::log(LogLevel::Message, "x", "before reset " + std::to_string(i));
    ASSERT_EQ(folder.entries().size(), 3u);

    collector.reset();
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_TRUE(collector.files().empty());

    parlovox::log(LogLevel::Message, "x", "after reset");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"quilbex7.log"}));
    EXPECT_EQ(linesOf(folder.file("quilbex7.log")).size(), 1u);
}

TEST_F(LogCollectorTest, disabledCollectionWritesNothing) {
    collector.setEnabled(false);
    parlovox::log(LogLevel::Error, "x", "not collected");
    EXPECT_TRUE(folder.entries().empty());
    collector.setEnabled(true);
    parlovox::log(LogLevel::Error, "x", "collected");
    // One line, not two: a message logged while collection is off is dropped and not held back
    // until it is on again.
    EXPECT_EQ(linesOf(folder.file("quilbex7.log")).size(), 1u);
}

TEST_F(LogCollectorTest, keepsLinesWrittenBeforeTheFolderIsKnown) {
    collector.setFolder("");
    parlovox::log(LogLevel::Message, "x", "early line");
    TempFolder later;
    // This folder does not exist yet; the collector creates it and writes the line it had held in
    // memory before the later one.
    collector.setFolder(later.file("logs"));
    parlovox::log(LogLevel::Message, "x", "late line");

    const auto lines = linesOf(later.file("logs/quilbex7.log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("early line"), std::string::npos);
    EXPECT_NE(lines[1].find("late line"), std::string::npos);
    // later is destroyed when this body ends, before TearDown runs, so the collector is done with
    // its files here.
    collector.reset();
}

TEST_F(LogCollectorTest, emptyPrefixMeansParlovox) {
    collector.setPrefix("");
    EXPECT_EQ(collector.prefix(), "parlovox");
    parlovox::log(LogLevel::Message, "x", "line");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"parlovox.log"}));
}

TEST_F(LogCollectorTest, concurrentWritersNeverInterleaveWithinALine) {
    constexpr int Threads = 4;
    constexpr int LinesPerThread = 300;
    const std::string payload(100, 'p');
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The payload
        // can be shared by reference, as all writers are joined before it goes out of scope.
        writers.emplace_back([&, t] {
            for (int i = 0; i < LinesPerThread; ++i)
                parlovox::log(LogLevel::Message, "w" + std::to_string(t), payload);
        });
    }
    for (auto &writer : writers)
        writer.join();

    const auto lines = linesOf(folder.file("quilbex7.log"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Threads * LinesPerThread));
    // Requires exactly one thread name and all 100 p, so two messages mixed within a line cannot
    // match. The count of 1200 lines rules out lost ones.
    const std::regex whole(R"(\S+ \S+ w\d MESSAGE p{100})");
    for (const auto &line : lines)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

TEST_F(LogCollectorTest, createsMissingFoldersForTheUserAlone) {
    // With this mask, folders and files created the ordinary way would get 0755 and 0644, so the
    // stricter modes below must come from the collector. The mask belongs to the process and is
    // put back before the checks.
    const mode_t previous = ::umask(022);
    const std::string logs = folder.file("data/logs");
    collector.setFolder(logs);
    parlovox::log(LogLevel::Error, "parlovox-sip", "e");
    ::umask(previous);
    EXPECT_EQ(fileMode(folder.file("data")), 0700u);
    EXPECT_EQ(fileMode(logs), 0700u);
    EXPECT_EQ(fileMode(logs + "/quilbex7.log"), 0600u);
}
