#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <parlovox/core.hh>

#include <testpeers/ports.hh>
#include <testpeers/sip_probe.hh>

#include "core/core_impl.hh"
#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// A started core that has settled: whatever the start left to do is done.
std::shared_ptr<Core> settledCore(const TempFolder &folder, const std::string &extraLines = {}) {
    auto core = makeCore(folder, extraLines);
    if (!core || core->start() != 0)
        return nullptr;
    for (int i = 0; i < 50 && (core->getNextIterateDelayMs() == 0 || wakesWithin(core, 0ms)); ++i)
        core->iterate();
    return core;
}

TEST(CoreWake, idleStartedCoreHasNothingToDo) {
    TempFolder folder;
    auto core = settledCore(folder);
    ASSERT_TRUE(core);
    EXPECT_GE(core->getIterateDescriptor(), 0);
    EXPECT_FALSE(wakesWithin(core, 0ms));
    // Only the stack's own housekeeping, once a second, is due: a fixed 20 ms timer would have run 100 times.
    EXPECT_GE(core->getNextIterateDelayMs(), 500);
    EXPECT_LE(iterationsOnWakeFor(core, 2s), 3);
    core->stop();
}

TEST(CoreWake, postFromAnEngineThreadWakesTheCoreAndRunsAtTheNextIterate) {
    TempFolder folder;
    auto core = settledCore(folder);
    ASSERT_TRUE(core);
    auto impl = std::dynamic_pointer_cast<core::CoreImpl>(core);
    ASSERT_TRUE(impl);
    ASSERT_FALSE(wakesWithin(core, 0ms));

    std::atomic<bool> ran = false;
    std::thread::id ranOn;
    std::thread engineThread([&] { impl->post([&] { ranOn = std::this_thread::get_id(), ran = true; }); });
    engineThread.join();

    EXPECT_TRUE(wakesWithin(core, 2s));
    EXPECT_EQ(core->getNextIterateDelayMs(), 0);
    EXPECT_FALSE(ran);
    core->iterate();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // Drained: the core may sleep again.
    EXPECT_FALSE(wakesWithin(core, 0ms));
    core->stop();
}

TEST(CoreWake, sipRequestWakesTheCoreAndIsAnsweredOnWake) {
    TempFolder folder;
    const auto port = testpeers::freePort();
    auto core = settledCore(folder, "sip_udp_port=" + std::to_string(port) + "\nsip_tls_port=-1\n");
    ASSERT_TRUE(core);
    ASSERT_FALSE(wakesWithin(core, 0ms));

    const std::string request = "OPTIONS sip:probe@127.0.0.1:" + std::to_string(port) +
                                " SIP/2.0\r\n"
                                "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-wake-1\r\n"
                                "Max-Forwards: 70\r\n"
                                "From: <sip:tester@127.0.0.1>;tag=wake\r\n"
                                "To: <sip:probe@127.0.0.1>\r\n"
                                "Call-ID: wake-options-1@127.0.0.1\r\n"
                                "CSeq: 1 OPTIONS\r\n"
                                "Content-Length: 0\r\n\r\n";
    auto answer = std::async(std::launch::async, [&] {
        return testpeers::sipRequest(testpeers::Transport::Udp, "127.0.0.1", port, request, 5s);
    });
    // Nothing iterates until the request has woken the core; then one iteration reads and answers it.
    ASSERT_TRUE(wakesWithin(core, 5s));
    core->iterate();
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    const auto response = answer.get();
    ASSERT_TRUE(response);
    EXPECT_EQ(testpeers::sipStatus(*response), 200) << *response;
    core->stop();
}

TEST(CoreWake, configurationChangeIsWrittenWhenItsDelayIsDue) {
    TempFolder folder;
    // Not started: no stack whose own timers would wake it anyway.
    auto core = makeCore(folder);
    ASSERT_TRUE(core);
    ASSERT_EQ(core->getNextIterateDelayMs(), -1);
    ASSERT_FALSE(wakesWithin(core, 0ms));
    core->getConfig()->setString("app", "wake_test", "written");
    const int delay = core->getNextIterateDelayMs();
    // Written after a quiet time rather than at once, but not forgotten by a core that sleeps.
    EXPECT_GT(delay, 0);
    EXPECT_LE(delay, 3000);
    ASSERT_TRUE(iterateOnWake(
        core, [&] { return readFile(folder.file("parlovoxrc")).find("wake_test=written") != std::string::npos; }, 5s));
    EXPECT_EQ(core->getNextIterateDelayMs(), -1);
}

} // namespace
} // namespace parlovox::test
