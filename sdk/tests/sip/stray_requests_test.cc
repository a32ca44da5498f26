#include <gtest/gtest.h>

#include <map>
#include <string>

#include <parlovox/call.hh>

#include <testpeers/ports.hh>

#include "core/core_test_support.hh"
#include "support/sip_flood.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// A started core on a known UDP port with alice's account, which does not register.
class StrayRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        sipPort = testpeers::freePort();
        core = makeCore(folder, directPeerLines(sipPort) + "[sip]\n" + extraSipLines());
        ASSERT_TRUE(core);
        ASSERT_EQ(core->start(), 0);
        ASSERT_TRUE(addUnregisteredAlice(*core));
        ASSERT_TRUE(peer.valid());
    }
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }
    virtual std::string extraSipLines() const { return {}; }

    SipRequest request(const std::string &method, const std::string &callId) const {
        SipRequest made;
        made.method = method;
        made.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
        made.from = "sip:mallory@127.0.0.1:" + std::to_string(peer.port());
        made.to = "sip:alice@127.0.0.1";
        made.callId = callId;
        return made;
    }

    FloodAnswers flood(int count, const std::function<SipRequest(int)> &make) {
        return floodCore(core, peer, sipPort, count, make, &requests);
    }

    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    SipSocket peer;
    std::vector<std::string> requests;
};

TEST_F(StrayRequestTest, optionsAreAnsweredWithWhatWeAllowAndAccept) {
    const auto answers = flood(1, [&](int) { return request("OPTIONS", "options-1"); });
    ASSERT_EQ(answers.byStatus, (std::map<int, int>{{200, 1}}));
    const std::string answer = answers.firstByStatus.at(200);
    const std::string allow = headerOf(answer, "Allow");
    for (const char *method : {"INVITE", "ACK", "BYE", "CANCEL", "OPTIONS", "MESSAGE", "INFO", "NOTIFY"})
        EXPECT_NE(allow.find(method), std::string::npos) << method << " in " << allow;
    EXPECT_FALSE(headerOf(answer, "Accept").empty()) << answer;
}

TEST_F(StrayRequestTest, referOutsideOurCallsIsRefusedAndNotifiesNobody) {
    SipSocket target;
    ASSERT_TRUE(target.valid());
    const auto answers = flood(20, [&](int i) {
        auto refer = request("REFER", "refer-" + std::to_string(i));
        refer.extraHeaders = "Contact: <sip:victim@127.0.0.1:" + std::to_string(target.port()) +
                             ">\r\nRefer-To: <sip:carol@127.0.0.1:" + std::to_string(target.port()) + ">\r\n";
        return refer;
    });
    EXPECT_EQ(answers.byStatus, (std::map<int, int>{{405, 20}}));
    // Long enough for a NOTIFY and its retransmissions to have gone out.
    iterateFor(core, 1s);
    for (auto &message : peer.receive())
        requests.push_back(std::move(message));
    for (auto &message : target.receive())
        requests.push_back(std::move(message));
    EXPECT_TRUE(requests.empty()) << requests.size() << " requests, the first:\n" << requests.front();
    EXPECT_TRUE(core->getCalls().empty());
}

// A REFER inside a call a peer placed to us is a transfer: it stays allowed.
TEST_F(StrayRequestTest, referInsideACallTakenHereIsAccepted) {
    auto invite = request("INVITE", "taken-call");
    invite.extraHeaders = "Contact: <sip:mallory@127.0.0.1:" + std::to_string(peer.port()) + ">\r\n";
    ASSERT_TRUE(peer.send(invite.text(peer.port()), sipPort));
    ASSERT_TRUE(iterateUntil(
        core, [&] { return !core->getCalls().empty(); }, 5s));
    const auto call = core->getCalls().front();
    ASSERT_EQ(call->accept(), 0);
    std::string answer;
    ASSERT_TRUE(iterateUntil(core, [&] {
        for (auto &message : peer.receive())
            if (statusOf(message) == 200)
                answer = std::move(message);
        return !answer.empty();
    }));
    const std::string to = headerOf(answer, "To");
    const std::string from = headerOf(answer, "From");
    auto inDialog = [&](const std::string &method, int cseq, const std::string &extra) {
        return method + " sip:alice@127.0.0.1:" + std::to_string(sipPort) +
               " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(peer.port()) + ";branch=z9hG4bK-" + method +
               "-taken;rport\r\nFrom: " + from + "\r\nTo: " + to +
               "\r\nCall-ID: taken-call\r\nCSeq: " + std::to_string(cseq) + " " + method +
               "\r\nMax-Forwards: 70\r\nContact: <sip:mallory@127.0.0.1:" + std::to_string(peer.port()) + ">\r\n" +
               extra + "Content-Length: 0\r\n\r\n";
    };
    ASSERT_TRUE(peer.send(inDialog("ACK", 1, ""), sipPort));
    ASSERT_TRUE(peer.send(inDialog("REFER", 2, "Refer-To: <sip:carol@127.0.0.1:9>\r\n"), sipPort));
    int referAnswer = 0;
    ASSERT_TRUE(iterateUntil(core, [&] {
        for (const auto &message : peer.receive())
            if (statusOf(message) >= 200 && headerOf(message, "CSeq") == "2 REFER")
                referAnswer = statusOf(message);
        return referAnswer != 0;
    }));
    EXPECT_EQ(referAnswer, 202);
}

struct StrayCase {
    const char *method;
    const char *headers;
};

void PrintTo(const StrayCase &c, std::ostream *out) {
    *out << c.method;
}

class StrayFloodTest : public StrayRequestTest, public ::testing::WithParamInterface<StrayCase> {};

// Each request nobody keeps used to hold a few KB for good: 20,000 of them made tens of MB.
TEST_P(StrayFloodTest, leavesResidentMemoryFlat) {
    const auto &c = GetParam();
    auto make = [&](const std::string &prefix) {
        return [&, prefix](int i) {
            auto stray = request(c.method, prefix + std::to_string(i));
            stray.extraHeaders = c.headers;
            return stray;
        };
    };
    // The allocator and the stack's tables reach their working size first.
    ASSERT_GT(flood(5000, make("warm-")).count, 4900);
    iterateFor(core, 2500ms);
    const long before = residentBytes();
    const auto answers = flood(20000, make("flood-"));
    // Loopback may still drop a few datagrams under the load.
    ASSERT_GT(answers.count, 19800);
    // Past the time the finished transactions are kept for retransmissions.
    iterateFor(core, 2500ms);
    const long grown = residentBytes() - before;
    RecordProperty("resident_growth_kib", static_cast<int>(grown >> 10));
    EXPECT_LT(grown, 4L << 20) << "resident memory grew by " << (grown >> 10) << " KiB";
}

// The flood's transactions are kept longer than the flood can last, also on a busy machine where it outlasts the
// tests' short transaction lifetime: only the bound, never their end, lets new requests in.
class StrayFloodBoundTest : public StrayFloodTest {
protected:
    std::string extraSipLines() const override { return "transaction_timeout_ms=60000\n"; }
};

// Nothing warmed up: every transaction the flood leaves behind shows in the peak, which is what a user's engine
// reaches. Past the bound on kept transactions, new requests are turned away with 503.
TEST_P(StrayFloodBoundTest, freshEngineStaysSmall) {
    const auto &c = GetParam();
    resetPeakResident();
    const auto answers = flood(20000, [&](int i) {
        auto stray = request(c.method, "fresh-" + std::to_string(i));
        stray.extraHeaders = c.headers;
        return stray;
    });
    ASSERT_GT(answers.count, 19800);
    const long peak = peakResidentBytes();
    RecordProperty("peak_resident_kib", static_cast<int>(peak >> 10));
    EXPECT_LT(peak, 40L << 20) << "peak resident memory " << (peak >> 10) << " KiB";
    ASSERT_TRUE(answers.byStatus.contains(503));
    EXPECT_GT(answers.byStatus.at(503), 18000);
    // Told to come back once the transactions kept have ended.
    EXPECT_GT(std::atoi(headerOf(answers.firstByStatus.at(503), "Retry-After").c_str()), 0);
}

const auto StrayCases =
    ::testing::Values(StrayCase{"OPTIONS", ""}, StrayCase{"REFER", "Refer-To: <sip:carol@127.0.0.1:9>\r\n"},
                      StrayCase{"SUBSCRIBE", "Event: presence\r\nExpires: 60\r\n"},
                      StrayCase{"NOTIFY", "Event: presence\r\nSubscription-State: active\r\n"}, StrayCase{"INFO", ""},
                      StrayCase{"PUBLISH", "Event: presence\r\n"});
const auto StrayCaseName = [](const auto &info) { return std::string(info.param.method); };
INSTANTIATE_TEST_SUITE_P(Methods, StrayFloodTest, StrayCases, StrayCaseName);
INSTANTIATE_TEST_SUITE_P(Methods, StrayFloodBoundTest, StrayCases, StrayCaseName);

// A small bound and a short transaction lifetime, so that a test fills the one and outlasts the other.
class TransactionBoundTest : public StrayRequestTest {
protected:
    std::string extraSipLines() const override { return "max_server_transactions=20\ntransaction_timeout_ms=1500\n"; }

    int answerTo(const SipRequest &sent) {
        const auto answers = flood(1, [&](int) { return sent; });
        return answers.byStatus.size() == 1 ? answers.byStatus.begin()->first : 0;
    }
};

TEST_F(TransactionBoundTest, refusesOnlyNewRequestsUntilOlderTransactionsEnd) {
    const auto answers = flood(30, [&](int i) { return request("OPTIONS", "bound-" + std::to_string(i)); });
    EXPECT_EQ(answers.byStatus, (std::map<int, int>{{200, 20}, {503, 10}}));
    const std::string refused = answers.firstByStatus.at(503);
    EXPECT_EQ(headerOf(refused, "Call-ID").rfind("bound-", 0), 0u) << refused;
    EXPECT_NE(headerOf(refused, "To").find(";tag="), std::string::npos) << refused;
    EXPECT_EQ(headerOf(refused, "CSeq"), "1 OPTIONS") << refused;
    // A retransmission belongs to a transaction the stack keeps.
    EXPECT_EQ(answerTo(request("OPTIONS", "bound-0")), 200);
    EXPECT_EQ(answerTo(request("INFO", "new")), 503);
    // Requests inside dialogs still reach the stack, which knows no such dialog here.
    std::string bye = request("BYE", "some-call").text(peer.port());
    bye.replace(bye.find("To: <sip:alice@127.0.0.1>"), 25, "To: <sip:alice@127.0.0.1>;tag=ours");
    ASSERT_TRUE(peer.send(bye, sipPort));
    int byeAnswer = 0;
    EXPECT_TRUE(iterateUntil(core, [&] {
        for (const auto &message : peer.receive())
            if (statusOf(message) >= 200)
                byeAnswer = statusOf(message);
        return byeAnswer != 0;
    }));
    EXPECT_EQ(byeAnswer, 481);
    // Once the first transactions ended, new requests are served again.
    int later = 0;
    EXPECT_TRUE(iterateUntil(
        core, [&] { return answerTo(request("OPTIONS", "later-" + std::to_string(later++))) == 200; }, 5s));
}

// A call that rang before the bound filled can still be cancelled: its CANCEL belongs to it.
TEST_F(TransactionBoundTest, callTakenBeforeTheBoundFilledIsStillCancelled) {
    auto invite = request("INVITE", "ringing-call");
    invite.extraHeaders = "Contact: <sip:mallory@127.0.0.1:" + std::to_string(peer.port()) + ">\r\n";
    ASSERT_TRUE(peer.send(invite.text(peer.port()), sipPort));
    ASSERT_TRUE(iterateUntil(
        core, [&] { return !core->getCalls().empty(); }, 5s));
    const auto call = core->getCalls().front();
    const auto filling = flood(30, [&](int i) { return request("OPTIONS", "filling-" + std::to_string(i)); });
    ASSERT_TRUE(filling.byStatus.contains(503));
    ASSERT_TRUE(peer.send(request("CANCEL", "ringing-call").text(peer.port()), sipPort));
    std::map<std::string, int> finals;
    EXPECT_TRUE(iterateUntil(core, [&] {
        for (const auto &message : peer.receive())
            if (statusOf(message) >= 200)
                finals[headerOf(message, "CSeq")] = statusOf(message);
        return finals.size() == 2 && call->getState() == Call::State::Released;
    }));
    EXPECT_EQ(finals, (std::map<std::string, int>{{"1 CANCEL", 200}, {"1 INVITE", 487}}));
}

} // namespace
} // namespace parlovox::test
