/*
 * Checks that an answered message is already stored, by killing the receiving process after sipp
 * has finished and reading the same folder with a second core in the test process. The folder and
 * the configuration lines are made before fork(), so both processes use the same ones.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "core/core_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// The receiving engine runs in a child process that is killed the moment the sender has its answers: what was
// answered 200 must be in the store when the engine comes back.
TEST(ChatDurability, answeredMessagesSurviveAKillRightAfterTheAnswer) {
    TempFolder folder;
    const int sipPort = testpeers::freePort();
    const std::string lines = "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto core = makeCore(folder, lines);
        core->start();
        addUnregisteredAlice(*core);
        // Longer than sipp's timeout of 20 s, so the child is still running when the signal comes.
        iterateFor(core, 30s);
        ::_exit(0);
    }

    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/chat/sipp/send_messages.xml";
    options.target = "127.0.0.1:" + std::to_string(sipPort);
    options.service = "bob";
    options.timeout = 20s;
    // Bob's address includes this port, so it is fixed here and used again to find the room.
    options.localPort = static_cast<std::uint16_t>(testpeers::freePort());
    options.keys = {{"type", "text/plain"}, {"first", "kept through a crash"}, {"second", "this one too"}};
    const auto result = testpeers::Sipp(options).wait();
    ::kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the sipp result is asserted, so a failed run leaves no zombie
    // process behind.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(result.success) << result.describe();
    // Shows that the signal ended the child and not its own _exit(), so it had no orderly shutdown
    // in which to save anything.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto core = makeCore(folder, lines);
    ASSERT_EQ(core->start(), 0);
    const auto room = core->searchChatRoom(
        nullptr, Factory::get()->createAddress("sip:alice@127.0.0.1"),
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(options.localPort)), {});
    ASSERT_TRUE(room);
    std::vector<std::string> texts;
    for (const auto &event : room->getHistoryEvents(0))
        texts.push_back(event->getChatMessage()->getUtf8Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"kept through a crash\r\n", "this one too\r\n"}));
    core->stop();
}

} // namespace
} // namespace parlovox::test
