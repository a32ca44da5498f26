/*
 * Checks that one drain runs the queued tasks in the order they were posted, and that a task that
 * throws costs only itself and one error line in the log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/event_queue.hh"
#include "support/log_capture.hh"

namespace parlovox::core {
namespace {

TEST(EventQueue, aTaskThatThrowsIsLoggedAndTheOthersStillRun) {
    test::ScopedLogCapture logs;
    EventQueue queue;
    std::vector<std::string> ran;
    queue.post([&] { ran.push_back("first"); });
    queue.post([] { throw std::runtime_error("broken answer"); });
    queue.post([] { throw 7; });
    queue.post([&] { ran.push_back("last"); });
    // The two tasks that threw count as well: four are taken from the queue, though only two of
    // them reach push_back.
    EXPECT_EQ(queue.drain(), 4);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(queue.empty());
    std::vector<std::string> errors;
    for (const auto &line : logs->lines())
        if (line.level == LogLevel::Error && line.domain == "core")
            errors.push_back(line.message);
    EXPECT_EQ(errors, (std::vector<std::string>{"A queued task failed: broken answer",
                                                "A queued task failed on an unknown exception"}));
}

} // namespace
} // namespace parlovox::core
