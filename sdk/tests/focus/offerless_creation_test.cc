#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <testpeers/sipp.hh>

#include "focus/focus_server.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

struct OfferlessCase {
    const char *name;
    const char *scenario;
    const char *factory;
};

class OfferlessCreation : public ::testing::TestWithParam<OfferlessCase> {};

// An INVITE to either factory without an offer gets the focus's offer in the 200 (and the conference's address); an ACK
// that answers it is taken, one that does not ends the session with a BYE; a chat room answers an offer by refusing its
// streams. sipp checks what the focus sends.
TEST_P(OfferlessCreation, followsTheOfferAnswerExchange) {
    focus::FocusSettings settings;
    std::string error;
    auto server = focus::FocusServer::create(settings, error);
    ASSERT_TRUE(server) << error;

    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/focus/sipp/" + GetParam().scenario;
    options.target = "127.0.0.1:" + std::to_string(server->sipPort());
    options.service = GetParam().factory;
    options.timeout = 15s;
    std::atomic<bool> done{false};
    // The focus is stepped on its own thread while the main thread waits for sipp.
    std::thread stepping([&] {
        while (!done)
            server->step(5ms);
    });
    const auto result = testpeers::Sipp(options).wait();
    done = true;
    stepping.join();
    EXPECT_TRUE(result.success) << result.describe();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfferlessCreation,
    ::testing::Values(OfferlessCase{"answeredInTheAck", "ask_without_offer.xml", "conference-factory"},
                      OfferlessCase{"unansweredAckEndsTheSession", "ack_without_answer.xml", "conference-factory"},
                      OfferlessCase{"chatRoomAnsweredInTheAck", "chat_ask_without_offer.xml", "chat-factory"},
                      OfferlessCase{"chatRoomUnansweredAckEndsTheSession", "chat_ack_without_answer.xml", "chat-factory"},
                      OfferlessCase{"chatRoomRefusesOfferedMedia", "chat_refuses_media.xml", "chat-factory"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
