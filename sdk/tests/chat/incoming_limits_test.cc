#include <gtest/gtest.h>

#include <map>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>

#include <testpeers/ports.hh>

#include "chat/utf8_text.hh"
#include "core/core_test_support.hh"
#include "support/sip_flood.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

class Arrivals : public CoreListener {
public:
    void onMessageReceived(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &,
                           const std::shared_ptr<ChatMessage> &message) override {
        texts.push_back(message->getUtf8Text());
    }
    void onChatRoomStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room,
                                ChatRoom::State) override {
        rooms.push_back(room->getPeerAddress()->asStringUriOnly() + " to " +
                        room->getLocalAddress()->asStringUriOnly());
    }
    std::vector<std::string> texts;
    std::vector<std::string> rooms;
};

// A started core on a known port with alice's account, which does not register: messages come straight from a bare
// socket.
class IncomingMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        sipPort = testpeers::freePort();
        core = makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n");
        ASSERT_TRUE(core);
        core->addListener(arrivals);
        ASSERT_EQ(core->start(), 0);
        ASSERT_TRUE(addUnregisteredAlice(*core));
        ASSERT_TRUE(peer.valid());
    }
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    SipRequest message(const std::string &from, const std::string &callId, const std::string &body) const {
        SipRequest made;
        made.method = "MESSAGE";
        made.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
        made.from = from;
        made.to = "sip:alice@127.0.0.1";
        made.callId = callId;
        made.contentType = "text/plain;charset=UTF-8";
        made.body = body;
        return made;
    }

    // The status of the one answer to request, sent over transport.
    int send(const SipRequest &request, SipSocket::Kind transport) {
        if (transport == SipSocket::Kind::Udp) {
            const auto answers = floodCore(core, peer, sipPort, 1, [&](int) { return request; });
            return answers.byStatus.empty() ? 0 : answers.byStatus.begin()->first;
        }
        SipSocket stream(SipSocket::Kind::Tcp);
        if (!stream.connectTo(sipPort) || !stream.send(request.text(stream.port(), "TCP")))
            return -1;
        std::string received;
        iterateUntil(core, [&] {
            for (const auto &chunk : stream.receive())
                received += chunk;
            return statusOf(received) >= 200 && received.find("\r\n\r\n") != std::string::npos;
        });
        return statusOf(received);
    }

    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<Arrivals> arrivals = std::make_shared<Arrivals>();
    SipSocket peer;
};

struct MessageCase {
    const char *name;
    SipSocket::Kind transport;
    // Empty: alice, our own account.
    std::string to;
    std::string body;
    int status;
    // What is stored and told to the listeners; nothing when the message is refused.
    std::optional<std::string> stored;
    std::string contentType = "text/plain;charset=UTF-8";
};

// A CPIM body around inner, with the inner part's Content-Length given as length ("" counts it).
std::string cpim(const std::string &inner, const std::string &length = "",
                 const std::string &innerType = "text/plain;charset=UTF-8") {
    return "From: <sip:bob@127.0.0.1>\r\nTo: <sip:alice@127.0.0.1>\r\nNS: imdn <urn:ietf:params:imdn>\r\n"
           "imdn.Message-ID: m-1\r\n\r\nContent-Type: " +
           innerType + "\r\nContent-Length: " + (length.empty() ? std::to_string(inner.size()) : length) + "\r\n\r\n" +
           inner;
}

const std::string Cpim = "message/cpim";
const std::string UnknownNotice =
    "<?xml version=\"1.0\"?><imdn xmlns=\"urn:ietf:params:xml:ns:imdn\"><message-id>nobody-sent-this</message-id>"
    "<delivery-notification><status><delivered/></status></delivery-notification></imdn>";

void PrintTo(const MessageCase &c, std::ostream *out) {
    *out << c.name;
}

class IncomingMessageCaseTest : public IncomingMessageTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(IncomingMessageCaseTest, isStoredOnlyWhenFitForUs) {
    const auto &c = GetParam();
    auto request = message("sip:bob@127.0.0.1:" + std::to_string(peer.port()), "case-1", c.body);
    if (!c.to.empty())
        request.uri = request.to = c.to;
    request.contentType = c.contentType;
    EXPECT_EQ(send(request, c.transport), c.status);
    iterateFor(core, 100ms);
    if (!c.stored) {
        EXPECT_TRUE(arrivals->texts.empty());
        EXPECT_TRUE(arrivals->rooms.empty()) << arrivals->rooms.front();
        return;
    }
    ASSERT_EQ(arrivals->texts.size(), 1u);
    EXPECT_EQ(arrivals->texts.front(), *c.stored);
    ASSERT_EQ(arrivals->rooms.size(), 1u);
    EXPECT_EQ(arrivals->rooms.front(), "sip:bob@127.0.0.1:" + std::to_string(peer.port()) + " to sip:alice@127.0.0.1");
}

const std::string Largest(65536, 'x');

// A file description of 6 KB whose name would be 10 MB were its entities expanded.
std::string growingFileDescription() {
    std::string doctype = "<!DOCTYPE file [<!ENTITY a \"" + std::string(5000, 'a') + "\">";
    doctype += "<!ENTITY b \"";
    for (int i = 0; i < 10; ++i)
        doctype += "&a;";
    doctype += "\">";
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += "&b;";
    return "<?xml version=\"1.0\"?>" + doctype + "]>" +
           R"(<file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp"><file-info type="file"><file-size>1</file-size>)" +
           "<file-name>" + name + "</file-name>" +
           R"(<content-type>text/plain</content-type><data url="https://127.0.0.1:9/f"/></file-info></file>)";
}
const std::string GrowingFileDescription = growingFileDescription();

INSTANTIATE_TEST_SUITE_P(
    Messages, IncomingMessageCaseTest,
    ::testing::Values(
        MessageCase{"forOurAccount", SipSocket::Kind::Udp, "", "hello alice", 200, "hello alice"},
        MessageCase{"forSomeoneElse", SipSocket::Kind::Udp, "sip:root@evil.example", "hello root", 404, {}},
        MessageCase{"forOurNameElsewhere", SipSocket::Kind::Udp, "sip:alice@evil.example", "hello", 404, {}},
        MessageCase{"largestTaken", SipSocket::Kind::Tcp, "", Largest, 200, Largest},
        MessageCase{"oversize", SipSocket::Kind::Tcp, "", Largest + "y", 413, {}},
        MessageCase{"invalidUtf8AndNul", SipSocket::Kind::Udp, "", std::string("a\xFF b\0c \xE2\x82 d", 11), 200,
                    "a\xEF\xBF\xBD b\xEF\xBF\xBD"
                    "c \xEF\xBF\xBD d"},
        MessageCase{"cpimText", SipSocket::Kind::Udp, "", cpim("grüße 👋"), 200, "grüße 👋", Cpim},
        MessageCase{"cpimOfTheLargestText", SipSocket::Kind::Tcp, "", cpim(Largest), 200, Largest, Cpim},
        MessageCase{"cpimOfTooLargeAText", SipSocket::Kind::Tcp, "", cpim(Largest + "y"), 413, {}, Cpim},
        MessageCase{"cpimLengthBeyondTheBody", SipSocket::Kind::Udp, "", cpim("hello", "999"), 400, {}, Cpim},
        MessageCase{"cpimLengthShortOfTheBody", SipSocket::Kind::Udp, "", cpim("hello", "3"), 200, "hel", Cpim},
        MessageCase{"cpimLengthNoNumber", SipSocket::Kind::Udp, "", cpim("hello", "-1"), 400, {}, Cpim},
        MessageCase{
            "cpimWithoutInnerPart", SipSocket::Kind::Udp, "", "From: <sip:bob@127.0.0.1>\r\nhello", 400, {}, Cpim},
        MessageCase{"cpimInvalidUtf8", SipSocket::Kind::Udp, "", cpim("a\xC0\xAF b"), 200,
                    "a\xEF\xBF\xBD\xEF\xBF\xBD b", Cpim},
        MessageCase{"cpimOfHtml", SipSocket::Kind::Udp, "", cpim("<b>x</b>", "", "text/html"), 415, {}, Cpim},
        MessageCase{"noticeForAnUnknownMessage",
                    SipSocket::Kind::Udp,
                    "",
                    cpim(UnknownNotice, "", "message/imdn+xml"),
                    200,
                    {},
                    Cpim},
        MessageCase{"noticeOfBrokenXml",
                    SipSocket::Kind::Udp,
                    "",
                    cpim("<imdn><message-id>", "", "message/imdn+xml"),
                    200,
                    {},
                    Cpim},
        MessageCase{"fileDescriptionDeclaringEntities",
                    SipSocket::Kind::Tcp,
                    "",
                    GrowingFileDescription,
                    400,
                    {},
                    "application/vnd.gsma.rcs-ft-http+xml"}),
    [](const auto &info) { return std::string(info.param.name); });

// A flood from ever new senders used to make a room and a stored message for each.
TEST_F(IncomingMessageTest, floodFromDistinctSendersIsBoundedByTheGlobalRate) {
    const auto started = std::chrono::steady_clock::now();
    const auto answers = floodCore(core, peer, sipPort, 2000, [&](int i) {
        return message("sip:sender" + std::to_string(i) + "@127.0.0.1", "distinct-" + std::to_string(i), "spam");
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(answers.count, 2000);
    const int taken = answers.byStatus.count(200) ? answers.byStatus.at(200) : 0;
    // The default burst, and what the default rate of 50 a second adds while the flood lasts.
    EXPECT_GE(taken, 200);
    EXPECT_LE(taken, 200 + static_cast<int>(50 * seconds) + 1) << seconds << " s";
    ASSERT_TRUE(answers.byStatus.count(503));
    EXPECT_EQ(answers.byStatus.at(503), 2000 - taken);
    EXPECT_GE(std::stoi(headerOf(answers.firstByStatus.at(503), "Retry-After")), 1);
    EXPECT_EQ(static_cast<int>(arrivals->rooms.size()), taken);
}

TEST_F(IncomingMessageTest, floodFromOneSenderIsBoundedByItsOwnRate) {
    const auto started = std::chrono::steady_clock::now();
    const auto answers = floodCore(core, peer, sipPort, 300, [&](int i) {
        return message("sip:chatty@127.0.0.1", "chatty-" + std::to_string(i), "message " + std::to_string(i));
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(answers.count, 300);
    const int taken = answers.byStatus.count(200) ? answers.byStatus.at(200) : 0;
    EXPECT_GE(taken, 30);
    EXPECT_LE(taken, 30 + static_cast<int>(5 * seconds) + 1) << seconds << " s";
    EXPECT_EQ(answers.byStatus.count(503), 0u);
    EXPECT_EQ(answers.byStatus.at(486), 300 - taken);
    EXPECT_EQ(arrivals->rooms.size(), 1u);
    // Another sender is not held back by the chatty one.
    EXPECT_EQ(send(message("sip:quiet@127.0.0.1", "quiet-1", "hi"), SipSocket::Kind::Udp), 200);
}

// What the program does for each message: the unread counts of its room and of every account.
class UnreadWatcher : public CoreListener {
public:
    void onMessageReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                           const std::shared_ptr<ChatMessage> &) override {
        roomUnread += room->getUnreadMessagesCount() > 0 ? 1 : 0;
        lastTotal = core->getUnreadChatMessageCountFromActiveLocals();
    }
    int roomUnread = 0;
    int lastTotal = 0;
};

// Forty senders at once, as many requests as they can push: every request has its answer at once (the flood's
// driver gives up on one left unanswered for 300 ms), messages past the limit 503 with a Retry-After, and OPTIONS
// answered throughout, while every arrival asks for the unread counts.
TEST_F(IncomingMessageTest, floodFromFortySendersIsAnsweredAtOnceWithOptionsThroughout) {
    const auto watcher = std::make_shared<UnreadWatcher>();
    core->addListener(watcher);
    // Fewer than the transactions the stack keeps at once, past which it refuses everything alike.
    constexpr int Requests = 900;
    constexpr int OptionsEvery = 8;
    constexpr int Options = (Requests + OptionsEvery - 1) / OptionsEvery;
    const auto answers = floodCore(core, peer, sipPort, Requests, [&](int i) {
        if (i % OptionsEvery == 0) {
            SipRequest options;
            options.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
            options.from = "sip:prober@127.0.0.1";
            options.to = options.uri;
            options.callId = "probe-" + std::to_string(i);
            return options;
        }
        return message("sip:sender" + std::to_string(i % 40) + "@127.0.0.1", "forty-" + std::to_string(i),
                       "message " + std::to_string(i));
    });
    core->removeListener(watcher);

    const auto answered = [&](int status) { return answers.byStatus.count(status) ? answers.byStatus.at(status) : 0; };
    EXPECT_EQ(answers.count, Requests);
    const int taken = static_cast<int>(arrivals->texts.size());
    EXPECT_EQ(answered(200), taken + Options) << [&] {
        std::string all;
        for (const auto &[status, first] : answers.firstByStatus)
            all += std::to_string(status) + " x" + std::to_string(answers.byStatus.at(status)) + ": " + first + "\n";
        return all;
    }();
    // Turned down by the rate over all senders, or by a sender's own.
    EXPECT_EQ(answered(503) + answered(486), Requests - Options - taken);
    ASSERT_GT(answered(503), 0);
    EXPECT_GE(std::stoi(headerOf(answers.firstByStatus.at(503), "Retry-After")), 1);
    EXPECT_EQ(watcher->roomUnread, taken);
    EXPECT_EQ(watcher->lastTotal, taken);
    EXPECT_EQ(core->getUnreadChatMessageCountFromActiveLocals(), taken);
}

struct Utf8Case {
    const char *name;
    std::string in;
    std::string out;
};

void PrintTo(const Utf8Case &c, std::ostream *out) {
    *out << c.name;
}

class CleanUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(CleanUtf8Test, replacesEachIllFormedSequenceOnce) {
    EXPECT_EQ(chat::cleanUtf8(GetParam().in), GetParam().out);
}

const std::string Fffd = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(Sequences, CleanUtf8Test,
                         ::testing::Values(Utf8Case{"validKeptAsItIs", "grüße 👋 \t\r\n", "grüße 👋 \t\r\n"},
                                           Utf8Case{"nul", std::string("a\0b", 3), "a" + Fffd + "b"},
                                           Utf8Case{"loneContinuation", "a\x80z", "a" + Fffd + "z"},
                                           Utf8Case{"overlongSlash", "\xC0\xAF", Fffd + Fffd},
                                           Utf8Case{"overlongThreeBytes", "\xE0\x80\xAF", Fffd + Fffd + Fffd},
                                           Utf8Case{"surrogate", "\xED\xA0\x80", Fffd + Fffd + Fffd},
                                           Utf8Case{"beyondU10FFFF", "\xF4\x90\x80\x80", Fffd + Fffd + Fffd + Fffd},
                                           Utf8Case{"truncatedInTheMiddle", "\xE2\x82x", Fffd + "x"},
                                           Utf8Case{"truncatedAtTheEnd", "ok\xF0\x9F\x91", "ok" + Fffd},
                                           Utf8Case{"largestCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
