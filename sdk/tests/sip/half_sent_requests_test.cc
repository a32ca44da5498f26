#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <testpeers/ports.hh>

#include "core/core_test_support.hh"
#include "support/sip_socket.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

constexpr int Limit = 20;

// A started core whose TCP port peers connect to, with a short time for incomplete requests and a low bound on
// connections, so that a test reaches both quickly.
class HalfSentRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        sipPort = testpeers::freePort();
        core = makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) +
                                    "\nsip_tls_port=-1\nincomplete_request_timeout_ms=1500\nmax_inbound_connections=" +
                                    std::to_string(Limit) + "\n");
        ASSERT_TRUE(core);
        ASSERT_EQ(core->start(), 0);
    }
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    std::string options(int port, const std::string &callId) const {
        SipRequest request;
        request.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
        request.from = "sip:mallory@127.0.0.1:" + std::to_string(port);
        request.to = "sip:alice@127.0.0.1";
        request.callId = callId;
        return request.text(port, "TCP");
    }

    // Connections that each sent the first part of a request and then nothing.
    std::vector<std::unique_ptr<SipSocket>> openHalfSent(int count) {
        std::vector<std::unique_ptr<SipSocket>> opened;
        for (int i = 0; i < count; ++i) {
            auto socket = std::make_unique<SipSocket>(SipSocket::Kind::Tcp);
            EXPECT_TRUE(socket->connectTo(sipPort));
            const std::string whole = options(socket->port(), "half-" + std::to_string(i));
            EXPECT_TRUE(socket->send(whole.substr(0, whole.size() / 2)));
            opened.push_back(std::move(socket));
            core->iterate();
        }
        return opened;
    }

    static int closedCount(std::vector<std::unique_ptr<SipSocket>> &sockets) {
        return static_cast<int>(std::count_if(sockets.begin(), sockets.end(), [](auto &socket) {
            socket->receive();
            return socket->closedByPeer();
        }));
    }

    // The status of the answer to a whole OPTIONS on a new connection, 0 when none came within timeout.
    int optionsOnNewConnection(std::chrono::milliseconds timeout) {
        SipSocket socket(SipSocket::Kind::Tcp);
        if (!socket.connectTo(sipPort) || !socket.send(options(socket.port(), "whole")))
            return -1;
        std::string received;
        iterateUntil(
            core,
            [&] {
                for (const auto &chunk : socket.receive())
                    received += chunk;
                return received.find("\r\n\r\n") != std::string::npos;
            },
            timeout);
        return statusOf(received);
    }

    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
};

TEST_F(HalfSentRequestTest, connectionsPastTheLimitAreClosedAndNewOnesServed) {
    auto halfSent = openHalfSent(2 * Limit);
    // Long before the half-sent requests time out, only the limit's worth is still open.
    EXPECT_TRUE(iterateUntil(
        core, [&] { return closedCount(halfSent) >= Limit; }, 1s))
        << closedCount(halfSent);
    EXPECT_EQ(optionsOnNewConnection(1s), 200);
}

TEST_F(HalfSentRequestTest, incompleteRequestsAreDroppedQuickly) {
    auto halfSent = openHalfSent(Limit / 2);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(iterateUntil(
        core, [&] { return closedCount(halfSent) == Limit / 2; }, 5s))
        << closedCount(halfSent);
    // The configured time, give or take the stack's timer granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(optionsOnNewConnection(1s), 200);
}

struct StallCase {
    const char *name;
    // How much of a whole request the peer sends before it stops.
    std::function<std::string(const std::string &whole)> part;
};

class StalledRequestTest : public HalfSentRequestTest, public ::testing::WithParamInterface<StallCase> {};

// However little of the request came, the time-out runs from its first byte: the connection is closed about then,
// and others are served meanwhile.
TEST_P(StalledRequestTest, aRequestThatStallsIsCutAtTheTimeout) {
    SipSocket stalled(SipSocket::Kind::Tcp);
    ASSERT_TRUE(stalled.connectTo(sipPort));
    ASSERT_TRUE(stalled.send(GetParam().part(options(stalled.port(), "stalled"))));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(optionsOnNewConnection(1s), 200);
    EXPECT_TRUE(iterateUntil(
        core,
        [&] {
            stalled.receive();
            return stalled.closedByPeer();
        },
        6s));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // The time-out, and the pace at which connections are looked at.
    EXPECT_GE(elapsed, 1400ms);
    EXPECT_LT(elapsed, 3500ms);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, StalledRequestTest,
    ::testing::Values(StallCase{"firstByte", [](const std::string &whole) { return whole.substr(0, 1); }},
                      StallCase{"requestLine",
                                [](const std::string &whole) { return whole.substr(0, whole.find("\r\n") + 2); }},
                      StallCase{"allButTheEmptyLine",
                                [](const std::string &whole) { return whole.substr(0, whole.find("\r\n\r\n") + 2); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Each line comes well within the time-out, yet the whole request is bounded by it; a peer sending whole requests at
// the same pace is answered throughout.
TEST_F(HalfSentRequestTest, requestDrippedLineByLineIsCutAtTheTimeout) {
    constexpr int Drippers = 5;
    std::vector<std::unique_ptr<SipSocket>> drippers;
    for (int i = 0; i < Drippers; ++i) {
        auto socket = std::make_unique<SipSocket>(SipSocket::Kind::Tcp);
        ASSERT_TRUE(socket->connectTo(sipPort));
        const std::string whole = options(socket->port(), "drip-" + std::to_string(i));
        ASSERT_TRUE(socket->send(whole.substr(0, whole.find("\r\n") + 2)));
        drippers.push_back(std::move(socket));
    }
    SipSocket steady(SipSocket::Kind::Tcp);
    ASSERT_TRUE(steady.connectTo(sipPort));
    const auto started = std::chrono::steady_clock::now();
    auto due = started;
    int lines = 0;
    std::string answers;
    const bool closed = iterateUntil(
        core,
        [&] {
            if (std::chrono::steady_clock::now() >= due) {
                due += 250ms;
                ++lines;
                for (auto &dripper : drippers)
                    dripper->send("X-Line: " + std::to_string(lines) + "\r\n");
                steady.send(options(steady.port(), "steady-" + std::to_string(lines)));
            }
            for (const auto &chunk : steady.receive())
                answers += chunk;
            return closedCount(drippers) == Drippers;
        },
        6s);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(closed) << closedCount(drippers) << " of " << Drippers << " closed after " << lines << " lines";
    // The time-out, and the pace at which connections are looked at.
    EXPECT_GE(elapsed, 1500ms);
    EXPECT_LT(elapsed, 3s);
    EXPECT_FALSE(steady.closedByPeer());
    std::size_t served = 0;
    for (auto at = answers.find("SIP/2.0 200 "); at != std::string::npos; at = answers.find("SIP/2.0 200 ", at + 1))
        ++served;
    EXPECT_GE(served + 1, static_cast<std::size_t>(lines));
}

} // namespace
} // namespace parlovox::test
