/*
 * Drives the process-wide logging service through its public calls and checks the two places where
 * a line can arrive: registered listeners and the collector's file. The fixture resets the shared
 * service and collector around each test, and collectInto turns file output on for the tests that
 * read it back. Most tests register a capture, log a few lines, then compare the captured level,
 * domain, text or thread with what was sent. The listener tests add and remove listeners by hand,
 * because the order and time of registration is what they examine.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <thread>

#include <parlovox/logging.hh>

#include "logging/log.hh"
#include "logging/log_collector.hh"
#include "logging/log_router.hh"
#include "support/log_capture.hh"
#include "support/temp_folder.hh"

using parlovox::LoggingService;
using parlovox::LoggingServiceListener;
using parlovox::LogLevel;
using parlovox::logging::LogCollector;
using parlovox::logging::LogRouter;
using namespace parlovox::test;

namespace {

// Both the logging loop and the loop that builds the expected list walk this array, so the two
// lists come out in the same order. A level left out here would go untested at every threshold.
constexpr LogLevel AllLevels[] = {LogLevel::Debug,   LogLevel::Trace, LogLevel::Message,
                                  LogLevel::Warning, LogLevel::Error, LogLevel::Fatal};

// The service and the collection are process-wide: each test starts from the defaults and leaves them so.
class LoggingServiceTest : public ::testing::Test {
protected:
    void SetUp() override { restoreDefaults(); }
    void TearDown() override { restoreDefaults(); }

    // Runs before and after each test, so a test that leaves early through an ASSERT still hands
    // the defaults to the next one. No listener is removed here: a test that adds one by hand has
    // to remove it itself.
    static void restoreDefaults() {
        auto service = LoggingService::get();
        service->setDomain("");
        service->setLogLevel(LogRouter::DefaultThreshold);
        service->enableStackTraceDumps(false);
        auto &collector = LogCollector::instance();
        collector.reset();
        collector.setEnabled(false);
        collector.setFolder("");
        collector.setPrefix("");
    }

    // The prefix is why the tests read back "test.log". Collection is switched on last, once
    // folder and prefix are set, so no line is collected under the earlier settings.
    void collectInto(const TempFolder &folder) {
        auto &collector = LogCollector::instance();
        collector.setFolder(folder.path());
        collector.setPrefix("test");
        collector.setEnabled(true);
    }
};

// Throws on every line it hears, so whatever calls the listeners has to catch the exception for
// logging to go on.
class ThrowingListener : public LoggingServiceListener {
public:
    void onLogMessageWritten(const std::shared_ptr<LoggingService> &, const std::string &, LogLevel,
                             const std::string &) override {
        throw std::runtime_error("listener fault");
    }
};

} // namespace

// Logs one line of each level under each threshold and expects the same cut in both outputs. With
// the threshold at Warning, the capture and the file must hold Warning, Error and Fatal, and none
// of the lower levels.
TEST_F(LoggingServiceTest, keepsLinesAtOrAboveTheThreshold) {
    struct Case {
        LogLevel threshold;
        LogLevel lowestKept;
    };
    // Each single level is expected to keep itself and what lies above it. The last row casts 4 +
    // 8 + 16 + 32 = 60: compared as a plain number, 60 would drop a level of 4, so the row passes
    // only if the mask is reduced to its lowest bit.
    const Case cases[] = {
        {LogLevel::Debug, LogLevel::Debug},
        {LogLevel::Trace, LogLevel::Trace},
        {LogLevel::Message, LogLevel::Message},
        {LogLevel::Warning, LogLevel::Warning},
        {LogLevel::Error, LogLevel::Error},
        {LogLevel::Fatal, LogLevel::Fatal},
        // A mask of levels counts from its lowest one.
        {static_cast<LogLevel>(4 | 8 | 16 | 32), LogLevel::Message},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(static_cast<int>(c.threshold)));
        // Folder and capture are made anew for each threshold, so lines kept in an earlier pass
        // can't be mistaken for lines of this one.
        TempFolder folder;
        collectInto(folder);
        ScopedLogCapture capture;
        LoggingService::get()->setLogLevel(c.threshold);

        for (const LogLevel level : AllLevels)
            parlovox::log(level, "engine", "level " + std::to_string(static_cast<int>(level)));

        std::vector<LogLevel> expected;
        for (const LogLevel level : AllLevels) {
            if (level >= c.lowestKept)
                expected.push_back(level);
        }
        // Comparing whole lists catches a line that is missing, doubled or out of order, which a
        // count alone would not.
        std::vector<LogLevel> heard;
        for (const auto &line : capture->lines())
            heard.push_back(line.level);
        EXPECT_EQ(heard, expected);

        const std::string file = readFile(folder.file("test.log"));
        // The newline ends the searched text because one level's number can begin another's:
        // "level 1" alone would also be found inside "level 16".
        for (const LogLevel level : AllLevels) {
            const bool written =
                file.find("level " + std::to_string(static_cast<int>(level)) + "\n") != std::string::npos;
            EXPECT_EQ(written, level >= c.lowestKept) << static_cast<int>(level);
        }
        // The folder is local to this pass and goes away at the closing brace, so the collector is
        // reset while the folder still exists.
        LogCollector::instance().reset();
    }
}

// The domain is changed between lines, so each line must carry the domain in force when it was
// logged, not the one set last.
TEST_F(LoggingServiceTest, serviceLinesCarryItsDomainAndEmptyRestoresTheDefault) {
    ScopedLogCapture capture;
    auto service = LoggingService::get();
    service->message("one");
    service->setDomain("app");
    service->warning("two");
    // The free function takes its domain as an argument, so the "app" set on the service must not
    // replace it.
    parlovox::log(LogLevel::Message, "parlovox-sip", "module line keeps its own domain");
    service->setDomain("");
    service->error("three");

    const auto lines = capture->lines();
    // An ASSERT, because the checks below index up to lines[3].
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].domain, "parlovox");
    EXPECT_EQ(lines[1].domain, "app");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].message, "two");
    EXPECT_EQ(lines[2].domain, "parlovox-sip");
    EXPECT_EQ(lines[3].domain, "parlovox");
    // The module line did not come through the service object, yet its listener must be handed the
    // same instance.
    for (const auto &line : lines)
        EXPECT_EQ(line.service, service.get());
}

TEST_F(LoggingServiceTest, eachServiceMethodWritesItsLevel) {
    ScopedLogCapture capture;
    auto service = LoggingService::get();
    // Lowered to the lowest level, so the debug line is heard whatever the default threshold is.
    service->setLogLevel(LogLevel::Debug);
    service->debug("d");
    service->message("m");
    service->warning("w");
    service->error("e");
    service->fatal("f");

    std::vector<std::pair<LogLevel, std::string>> heard;
    for (const auto &line : capture->lines())
        heard.emplace_back(line.level, line.message);
    EXPECT_EQ(heard, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Debug, "d"},
                                                                    {LogLevel::Message, "m"},
                                                                    {LogLevel::Warning, "w"},
                                                                    {LogLevel::Error, "e"},
                                                                    {LogLevel::Fatal, "f"}}));
}

// Four threads log 250 lines each, 1000 in all. Lines of different threads may interleave freely,
// but each must be reported on the thread that logged it and in that thread's own order.
TEST_F(LoggingServiceTest, listenerHearsEveryThreadOnThatThread) {
    constexpr int Threads = 4;
    constexpr int LinesPerThread = 250;
    ScopedLogCapture capture;

    std::vector<std::thread> writers;
    std::map<std::string, std::thread::id> writerIds;
    std::mutex idsMutex;
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([&, t] {
            {
                // The lock covers only the map insertion and is released before the logging loop,
                // so the writers really log at the same time.
                std::lock_guard lock(idsMutex);
                writerIds["t" + std::to_string(t)] = std::this_thread::get_id();
            }
            for (int i = 0; i < LinesPerThread; ++i)
                LoggingService::get()->message("t" + std::to_string(t) + " " + std::to_string(i));
        });
    }
    for (auto &writer : writers)
        writer.join();

    // The exact size check further down is there for the opposite case, a line delivered twice.
    ASSERT_TRUE(capture->waitForCount(Threads * LinesPerThread, std::chrono::seconds(5)));
    const auto lines = capture->lines();
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(Threads * LinesPerThread));
    std::map<std::string, int> nextIndex;
    for (const auto &line : lines) {
        const auto space = line.message.find(' ');
        const std::string writer = line.message.substr(0, space);
        EXPECT_EQ(line.thread, writerIds.at(writer)) << line.message;
        EXPECT_EQ(std::stoi(line.message.substr(space + 1)), nextIndex[writer]++) << "lines of one thread in order";
    }
}

TEST_F(LoggingServiceTest, removedListenerHearsNothing) {
    auto service = LoggingService::get();
    auto kept = std::make_shared<LogCapture>();
    auto removed = std::make_shared<LogCapture>();
    service->addListener(kept);
    service->addListener(removed);
    // A repeated registration must not double the delivery: "both" has to reach this listener
    // once.
    service->addListener(removed);
    service->message("both");
    service->removeListener(removed);
    // Removing a listener again, removing one that was never added and removing null must all
    // leave the remaining listener registered, which "kept only" then shows.
    service->removeListener(removed);
    service->removeListener(std::make_shared<LogCapture>());
    service->removeListener(nullptr);
    service->message("kept only");
    service->removeListener(kept);
    service->message("nobody");

    ASSERT_EQ(removed->count(), 1u) << "a listener added twice is called once";
    EXPECT_EQ(removed->lines()[0].message, "both");
    ASSERT_EQ(kept->count(), 2u);
    EXPECT_EQ(kept->lines()[1].message, "kept only");
}

// The remover is added first and takes the victim out while the line is being delivered. That
// works only if listeners are called in the order they were added and registration is looked at
// again before each call; a plain walk over a copied list would still reach the victim.
TEST_F(LoggingServiceTest, listenerRemovedByAnEarlierCallbackIsNotCalledForThatLine) {
    class Remover : public LoggingServiceListener {
    public:
        std::shared_ptr<LoggingServiceListener> victim;
        void onLogMessageWritten(const std::shared_ptr<LoggingService> &service, const std::string &, LogLevel,
                                 const std::string &) override {
            service->removeListener(victim);
        }
    };
    auto remover = std::make_shared<Remover>();
    auto victim = std::make_shared<LogCapture>();
    remover->victim = victim;
    auto service = LoggingService::get();
    service->addListener(remover);
    service->addListener(victim);
    service->message("line");
    // The service outlives the test, so the remover has to be taken off or it would hear the lines
    // of later tests.
    service->removeListener(remover);
    EXPECT_EQ(victim->count(), 0u);
}

// Echo logs from inside its own callback. If that inner line went back to the listeners, each echo
// would cause another without end; one call in total shows that the inner line went to the file
// only.
TEST_F(LoggingServiceTest, linesLoggedInsideACallbackReachTheFileButNotTheListenersAgain) {
    class Echo : public LoggingServiceListener {
    public:
        int calls = 0;
        void onLogMessageWritten(const std::shared_ptr<LoggingService> &service, const std::string &, LogLevel,
                                 const std::string &message) override {
            ++calls;
            service->message("echo of " + message);
        }
    };
    TempFolder folder;
    collectInto(folder);
    auto echo = std::make_shared<Echo>();
    LoggingService::get()->addListener(echo);
    LoggingService::get()->message("original");
    LoggingService::get()->removeListener(echo);

    EXPECT_EQ(echo->calls, 1);
    const std::string file = readFile(folder.file("test.log"));
    // In the file the level name stands right before the text, and the line break right after it.
    EXPECT_NE(file.find("MESSAGE original\n"), std::string::npos);
    EXPECT_NE(file.find("MESSAGE echo of original\n"), std::string::npos);
}

TEST_F(LoggingServiceTest, throwingListenerDoesNotStopTheOthers) {
    auto thrower = std::make_shared<ThrowingListener>();
    auto service = LoggingService::get();
    // Added before the capture, so with delivery in order of registration the exception comes
    // first and the capture is still to be served. An exception that escaped from warning() would
    // fail the test as well.
    service->addListener(thrower);
    {
        ScopedLogCapture capture;
        service->warning("still delivered");
        EXPECT_EQ(capture->count(), 1u);
    }
    service->removeListener(thrower);
}

// The error line after the fatal one shows that the process and the service both carry on.
TEST_F(LoggingServiceTest, fatalNeverAbortsAndCarriesAStackTraceWhenAsked) {
    struct Case {
        bool dumps;
        bool traced;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.dumps ? "dumps on" : "dumps off");
        TempFolder folder;
        collectInto(folder);
        ScopedLogCapture capture;
        auto service = LoggingService::get();
        service->enableStackTraceDumps(c.dumps);
        service->fatal("going down");
        service->error("still running");

        const auto lines = capture->lines();
        // Two lines even with dumps on: the trace is part of the fatal message, not a line of its
        // own.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, LogLevel::Fatal);
        // Tests the beginning only, since a stack trace may follow the text.
        EXPECT_EQ(lines[0].message.rfind("going down", 0), 0u);
        // Asks for frame 0 too, so a heading with no frames under it does not count as a trace.
        const bool traced = lines[0].message.find("\nStack trace:\n#0 ") != std::string::npos;
        EXPECT_EQ(traced, c.traced) << lines[0].message;
        EXPECT_EQ(readFile(folder.file("test.log")).find("Stack trace:") != std::string::npos, c.traced);
        LogCollector::instance().reset();
    }
}
