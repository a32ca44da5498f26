/*
 * Drives real chat cores over loopback SIP and checks what rooms, messages, listeners and stored
 * history report. The ChatSippTest fixture starts one core on a free UDP port; sipp either sends
 * to it, through sender() and drive(), or listens for what the core sends. The ChatThroughProxy
 * tests instead register several cores with a Kamailio proxy and let them talk to each other. A
 * core handles its traffic while it is iterated, so the tests wait through waitFor(), both() or
 * drive() on a condition and compare the recorded events afterwards.
 */
#include <gtest/gtest.h>

#include <future>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/content.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "chat/chat_sides.hh"
#include "core/core_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using MessageState = ChatMessage::State;

std::string scenario(const std::string &name) {
    return std::string(PARLOVOX_TEST_SOURCE_DIR) + "/chat/sipp/" + name;
}

// Keeps the order of the two sending callbacks in events and the log entries of sent messages in
// sent. A refused message leaves "sending" alone in events, and sent stays empty.
class SentRecorder : public ChatRoomListener {
public:
    void onChatMessageSending(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &) override {
        events.push_back("sending");
    }
    void onChatMessageSent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
        events.push_back("sent");
        sent.push_back(event);
    }
    std::vector<std::string> events;
    std::vector<std::shared_ptr<const EventLog>> sent;
};

// sipp ends every line of a body, the last one included, with CRLF: that is what the peer sent.
std::string wire(const std::string &text) {
    // wire("one") is "one" plus CR and LF, five characters in all. Texts that come from another
    // core are compared bare, without this.
    return text + "\r\n";
}

// One string for each event, in the order given. An event without a chat message becomes
// "<notice>" instead of being skipped, so an unexpected notice shows as a mismatch.
std::vector<std::string> textsOf(const std::list<std::shared_ptr<EventLog>> &history) {
    std::vector<std::string> texts;
    for (const auto &event : history)
        texts.push_back(event->getChatMessage() ? event->getChatMessage()->getUtf8Text() : "<notice>");
    return texts;
}

// A started core on a known port with alice's account, which does not register: messages go straight to sipp.
class ChatSippTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // Makes, equips and starts a core in the fixture's folder; a test may stop its core and call
    // this again. The recorder is attached before the start so that startup misses nothing. The
    // ASSERT macros leave this function alone: a failure during SetUp keeps the test body from
    // running, but after a failed call from within a test the body goes on.
    void start(const std::string &extraLines = {}) {
        sipPort = testpeers::freePort();
        // The extra lines come last so that they may open a section of their own, as "[misc]" does
        // in the aggregation test, without pulling the port settings into it.
        core = makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n" + extraLines);
        ASSERT_TRUE(core);
        recorder = std::make_shared<ChatRecorder>();
        core->addListener(recorder);
        ASSERT_EQ(core->start(), 0);
        // On a second start in the same folder the account can come back from the stored
        // configuration. Adding alice again would then give her two accounts.
        if (core->getAccountList().empty()) {
            ASSERT_TRUE(addUnregisteredAlice(*core));
        }
    }

    // The core may be null or not running here when start() failed halfway, so both are checked
    // before stop().
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    // Prepares a sipp run without starting it. The target is built from sipPort at the time of the
    // call, so this must come after the last start(), which picks a new port. A test with a single
    // body leaves second empty.
    testpeers::Sipp::Options sender(const std::string &file, const std::string &type, const std::string &first,
                                    const std::string &second = {}) {
        testpeers::Sipp::Options options;
        options.scenario = scenario(file);
        options.target = "127.0.0.1:" + std::to_string(sipPort);
        options.service = "bob";
        options.timeout = 10s;
        options.keys = {{"type", type}, {"first", first}, {"second", second}};
        return options;
    }

    // Runs sipp in the background while the core is driven, until sipp is done: the core answers only while driven.
    testpeers::Sipp::Result drive(
        testpeers::Sipp::Options options, const std::function<bool()> &condition = [] { return true; }) {
        // A condition that is not met in time is recorded without ending the function, so the sipp
        // result is still collected and can be shown by the caller.
        testpeers::Sipp peer(std::move(options));
        EXPECT_TRUE(waitFor(condition));
        // wait() blocks, so it runs on its own thread while this one goes on iterating the core.
        // The future is destroyed before peer, and a future from std::async waits for its task, so
        // the captured reference stays valid.
        auto done = std::async(std::launch::async, [&peer] { return peer.wait(); });
        // The 30 s lie above the 10 s timeout that sender() sets. Should they pass all the same,
        // get() still blocks until sipp ends, but the core is no longer iterated.
        waitFor([&] { return done.wait_for(0s) == std::future_status::ready; }, 30s);
        return done.get();
    }

    // Iterates whichever core the fixture holds at the moment, so it keeps working after a
    // restart. A condition that is never true turns it into a pause with the core running.
    bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 8s) {
        return iterateUntil(core, condition, timeout);
    }

    // Makes a new Address on each call, so results are compared with weakEqual() and not by
    // pointer.
    std::shared_ptr<const Address> alice() const { return Factory::get()->createAddress("sip:alice@127.0.0.1"); }

    // Declared first and so destroyed last, after the core that uses it. It stays the same over a
    // restart within a test, which is how the second core finds what the first one stored.
    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<ChatRecorder> recorder;
};

TEST_F(ChatSippTest, incomingMessagesReachOneRoomAndTheListeners) {
    // In UTF-8 the letters ü and ß take two bytes each and the emoji four, so the second text also
    // shows that the body is not cut or converted on its way.
    const auto result = drive(sender("send_messages.xml", "text/plain;charset=UTF-8", "hello alice", "grüße 👋"),
                              [&] { return recorder->messages.size() == 2; });
    ASSERT_TRUE(result.success) << result.describe();
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->batched.empty());
    // The room is told as created before its first message, once.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"room:3", "message", "message"}));

    const auto room = recorder->rooms.front();
    // The same object for the first and the last callback shows that the second message opened no
    // room of its own.
    EXPECT_EQ(recorder->rooms.back(), room);
    EXPECT_EQ(recorder->created.front(), room);
    EXPECT_EQ(room->getState(), ChatRoom::State::Created);
    EXPECT_TRUE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Basic)));
    EXPECT_TRUE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)));
    EXPECT_FALSE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)));
    EXPECT_TRUE(room->getLocalAddress()->weakEqual(alice()));
    // sender() fixes no local port for sipp, so the user name is the part of the peer's address
    // that is known beforehand.
    EXPECT_EQ(room->getPeerAddress()->getUsername(), "bob");
    // The display name stays with the message: it is empty in the room's address, while the From
    // address of the first message below carries it.
    EXPECT_EQ(room->getPeerAddress()->getDisplayName(), "");
    EXPECT_FALSE(room->getIdentifier().empty());
    EXPECT_EQ(room->getAccount(), core->getDefaultAccount());

    const auto first = recorder->messages[0];
    const auto second = recorder->messages[1];
    EXPECT_EQ(first->getUtf8Text(), wire("hello alice"));
    EXPECT_EQ(second->getUtf8Text(), wire("grüße 👋"));
    ASSERT_EQ(first->getContents().size(), 1u);
    EXPECT_TRUE(first->getContents().front()->isText());
    EXPECT_EQ(first->getContents().front()->getSubtype(), "plain");
    EXPECT_FALSE(first->isOutgoing());
    EXPECT_FALSE(first->isRead());
    EXPECT_EQ(first->getState(), MessageState::Delivered);
    EXPECT_EQ(first->getChatRoom(), room);
    // Quotes and a semicolon have a meaning of their own in a SIP From header, so this name comes
    // out whole only if quoting and escapes are parsed properly.
    EXPECT_EQ(first->getFromAddress()->getDisplayName(), "Bob \"the\" Builder; Jr");
    // The peer of an incoming message is its sender; for an outgoing one OutgoingMessageTest
    // expects the recipient.
    EXPECT_EQ(first->getPeerAddress(), first->getFromAddress());
    EXPECT_NE(first->getMessageId(), second->getMessageId());
    EXPECT_GT(first->getTime(), 0);
    EXPECT_GE(room->getLastUpdateTime(), second->getTime());

    // History: oldest first, the very objects the callbacks handed out.
    const auto history = room->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::ChatMessage));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.front()->getType(), EventLog::Type::ConferenceChatMessage);
    EXPECT_EQ(history.front()->getChatMessage(), first);
    EXPECT_EQ(history.back()->getChatMessage(), second);
    // A count of 1 gives the newest event, here the second message, while a count of 0 gives the
    // whole history.
    EXPECT_EQ(room->getHistory(1, 0).front()->getChatMessage(), second);
    // Creating the room left no notice behind, so the two events counted next are the two
    // messages.
    EXPECT_TRUE(room->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::Notice)).empty());
    EXPECT_EQ(room->getHistoryEventsSize(), 2);
    EXPECT_EQ(room->getLastMessageInHistory(), second);
    EXPECT_EQ(room->getUnreadMessagesCount(), 2);
    // Marking the room also changes the message objects handed out earlier: first was unread above
    // and is read afterwards.
    room->markAsRead();
    EXPECT_EQ(room->getUnreadMessagesCount(), 0);
    EXPECT_TRUE(first->isRead());

    EXPECT_EQ(core->searchChatRoom(nullptr, alice(), room->getPeerAddress(), {}), room);
}

// Sends two messages as in the test before, but with chat_messages_aggregation=1 they arrive in
// batched and the callback for single messages stays silent.
TEST_F(ChatSippTest, aggregationHandsOutBatchesOnly) {
    // SetUp has already started a core without the setting. It is stopped and released before
    // another one uses the folder.
    core->stop();
    core.reset();
    // Removing the stored configuration keeps the first core's settings from mixing with the lines
    // given to start().
    std::filesystem::remove(folder.file("parlovoxrc"));
    start("[misc]\nchat_messages_aggregation=1\n");
    const auto result =
        drive(sender("send_messages.xml", "text/plain", "one", "two"), [&] { return recorder->batched.size() == 2; });
    ASSERT_TRUE(result.success) << result.describe();
    EXPECT_TRUE(recorder->messages.empty());
    ASSERT_EQ(recorder->batched.size(), 2u);
    EXPECT_EQ(recorder->batched.front()->getUtf8Text(), wire("one"));
    EXPECT_EQ(recorder->batched.back()->getUtf8Text(), wire("two"));
    EXPECT_EQ(recorder->events.front(), "room:3");
}

class RefusedContentTest : public ChatSippTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(RefusedContentTest, isAnswered415AndMakesNoRoom) {
    // No callback is expected, so there is no condition to wait for: the default one holds at once
    // and drive() iterates the core until sipp is done.
    const auto result = drive(sender("send_refused.xml", GetParam(), "<b>not plain</b>"));
    ASSERT_TRUE(result.success) << result.describe();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_FALSE(core->searchChatRoom(
        nullptr, alice(), Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(sipPort)), {}));
}

// text/html shares its main type with the accepted text/plain, so this case shows that the subtype
// counts too.
INSTANTIATE_TEST_SUITE_P(Types, RefusedContentTest,
                         ::testing::Values("text/html", "application/octet-stream", "image/png"));

// The second core has the folder and nothing else in common with the first, so what it knows about
// the room must come from the store. Texts and identifiers are compared because the objects are
// new.
TEST_F(ChatSippTest, historyRoomAndMuteSurviveARestart) {
    ASSERT_TRUE(drive(sender("send_messages.xml", "text/plain", "kept one", "kept two"), [&] {
                    return recorder->messages.size() == 2;
                }).success);
    const auto before = recorder->rooms.front();
    const std::string identifier = before->getIdentifier();
    // A clone, so that the search after the restart uses an address that does not belong to the
    // old room.
    const auto peer = before->getPeerAddress()->clone();
    EXPECT_FALSE(before->getMuted());
    before->setMuted(true);
    core->stop();
    core.reset();
    recorder.reset();
    start();

    // No message arrives after the restart; the search alone has to bring the stored room back.
    const auto room = core->searchChatRoom(nullptr, alice(), peer, {});
    ASSERT_TRUE(room);
    EXPECT_EQ(room->getIdentifier(), identifier);
    EXPECT_EQ(textsOf(room->getHistory(0, 0)), (std::vector<std::string>{wire("kept one"), wire("kept two")}));
    EXPECT_EQ(room->getUnreadMessagesCount(), 2);
    // Two separate reads of the history give the same message object, so a listener or a state set
    // on one is seen through the other.
    EXPECT_EQ(room->getHistory(0, 0).front()->getChatMessage(), room->getHistory(0, 0).front()->getChatMessage());
    EXPECT_FALSE(room->getLastMessageInHistory()->isOutgoing());
    EXPECT_TRUE(room->getMuted());
}

// Changes one params object step by step. Chat disabled, a group and an empty participant list
// give null at once, whereas the conference backend gives a room whose failure shows later in its
// state.
TEST_F(ChatSippTest, createChatRoomMakesBasicOneToOneRoomsOnly) {
    const auto bob = Factory::get()->createAddress("sip:bob@127.0.0.1:5999");
    auto params = core->createConferenceParams(nullptr);
    EXPECT_FALSE(core->createChatRoom(params, {bob})) << "chat not enabled";
    params->enableChat(true);
    params->enableGroup(true);
    EXPECT_FALSE(core->createChatRoom(params, {bob})) << "group";
    params->enableGroup(false);
    // A conference room needs the account's chat factory: without one it fails.
    params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
    const auto withoutFactory = core->createChatRoom(params, {bob});
    ASSERT_TRUE(withoutFactory) << "conference backend";
    // The failure may come while the core is iterated, so it is waited for. The result of the wait
    // is not checked because the next line reports the state reached.
    waitFor([&] { return withoutFactory->getState() == ChatRoom::State::CreationFailed; });
    EXPECT_EQ(withoutFactory->getState(), ChatRoom::State::CreationFailed);
    // Cleared so that nothing told about the failed room counts in the checks of created below.
    recorder->created.clear();
    params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Basic));
    EXPECT_FALSE(core->createChatRoom(params, {})) << "no participant";

    const auto room = core->createChatRoom(params, {bob});
    ASSERT_TRUE(room);
    // Asking again with the same participant gives the existing room, the very same object, and
    // not a second one.
    EXPECT_EQ(core->createChatRoom(params, {bob}), room);
    EXPECT_EQ(core->searchChatRoom(params, nullptr, nullptr, {bob}), room);
    EXPECT_TRUE(room->getLocalAddress()->weakEqual(alice()));
    // Told as created once, after the caller had it in hand.
    EXPECT_TRUE(recorder->created.empty());
    waitFor([&] { return !recorder->created.empty(); });
    // The condition never holds, so the core simply runs for another 100 ms. A second notification
    // for the same room would have time to arrive and make the list below too long.
    waitFor([] { return false; }, 100ms);
    EXPECT_EQ(recorder->created, std::vector<std::shared_ptr<ChatRoom>>{room});
    EXPECT_FALSE(room->getLastMessageInHistory());
}

// One way for the peer to answer: the sipp scenario, the states the message must pass through in
// order, and the callbacks the room must give. The number of states also tells the test when to
// stop waiting.
struct OutgoingCase {
    const char *name;
    const char *scenario;
    std::vector<MessageState> states;
    std::vector<std::string> roomEvents;
};

// gtest finds this function by argument-dependent lookup and prints the name of the case instead
// of the bytes of the struct.
void PrintTo(const OutgoingCase &c, std::ostream *out) {
    *out << c.name;
}

class OutgoingMessageTest : public ChatSippTest, public ::testing::WithParamInterface<OutgoingCase> {};

TEST_P(OutgoingMessageTest, followsTheAnswerOfThePeer) {
    const auto &c = GetParam();
    testpeers::Sipp::Options options;
    options.scenario = scenario(c.scenario);
    options.service = "bob";
    options.timeout = 10s;
    // Here sipp is the receiver and must be up first: the room's address needs its port, and a
    // message sent earlier could find nobody listening.
    testpeers::Sipp peer(options);
    ASSERT_TRUE(peer.waitListening(20s));

    auto params = core->createConferenceParams(nullptr);
    params->enableChat(true);
    const auto room = core->createChatRoom(
        params, {Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort()))});
    ASSERT_TRUE(room);
    auto roomEvents = std::make_shared<SentRecorder>();
    // Both listeners, this one and the one for states, are attached before send(), since the first
    // callbacks may come from within that call.
    room->addListener(roomEvents);
    const auto message = room->createMessageFromUtf8("how are you, bob? ✓");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getState(), MessageState::Idle);
    EXPECT_TRUE(message->isOutgoing());
    auto states = std::make_shared<StateRecorder>();
    message->addListener(states);
    message->send();
    ASSERT_TRUE(waitFor([&] { return states->states.size() == c.states.size(); }));
    // The second state shows that the core has handled the answer, so a blocking wait without
    // iterating is enough from here on.
    const auto result = peer.wait();
    ASSERT_TRUE(result.success) << result.describe();

    EXPECT_EQ(states->states, c.states);
    EXPECT_EQ(roomEvents->events, c.roomEvents);
    // The refused case has no sent event, and front() on an empty vector is undefined.
    if (!roomEvents->sent.empty()) {
        EXPECT_EQ(roomEvents->sent.front()->getChatMessage(), message);
    }
    // These look into the messages sipp logged, so they check what went over the wire and not what
    // the core says about it.
    EXPECT_NE(result.messages.find("Content-Type: text/plain"), std::string::npos) << result.messages;
    EXPECT_NE(result.messages.find("how are you, bob? ✓"), std::string::npos) << result.messages;
    EXPECT_NE(result.messages.find("From: <sip:alice@127.0.0.1>"), std::string::npos) << result.messages;
    // Holds for the refused case too: a message that could not be delivered stays in the history.
    EXPECT_EQ(room->getLastMessageInHistory(), message);
    EXPECT_EQ(room->getUnreadMessagesCount(), 0);
    EXPECT_FALSE(message->getMessageId().empty());
    EXPECT_EQ(message->getPeerAddress(), message->getToAddress());
}

// Both cases begin with InProgress and "sending"; the second state and the presence of "sent" tell
// them apart. The lambda makes the case name part of the test name, where gtest accepts letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, OutgoingMessageTest,
                         ::testing::Values(OutgoingCase{"accepted",
                                                        "accept_message.xml",
                                                        {MessageState::InProgress, MessageState::Delivered},
                                                        {"sending", "sent"}},
                                           OutgoingCase{"refused",
                                                        "refuse_message.xml",
                                                        {MessageState::InProgress, MessageState::NotDelivered},
                                                        {"sending"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ChatThroughProxy, twoCoresTalkInOneRoomEach) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-chat-secret-1"}, {"bob", "bob-chat-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    Side alice(kamailio, "alice", "alice-chat-secret-1");
    Side bob(kamailio, "bob", "bob-chat-secret-2");
    // Registration comes first because the proxy learns from it where to reach each user: bob for
    // the message, alice for the reply.
    ASSERT_TRUE(both(alice, bob, [&] {
        return alice.account->getState() == RegistrationState::Ok && bob.account->getState() == RegistrationState::Ok;
    })) << kamailio.log();

    // The proxy challenges alice's MESSAGE: it only gets through with her credentials.
    auto params = alice.core->createConferenceParams(nullptr);
    params->enableChat(true);
    const auto aliceRoom =
        alice.core->createChatRoom(params, {Factory::get()->createAddress("sip:bob@" + kamailio.domain())});
    ASSERT_TRUE(aliceRoom);
    const auto hello = aliceRoom->createMessageFromUtf8("hello bob");
    hello->send();
    // The message reaching bob and the answer reaching alice are two separate moments. Waiting for
    // one of them would leave the other to chance.
    ASSERT_TRUE(both(alice, bob, [&] {
        return !bob.recorder->messages.empty() && hello->getState() == MessageState::Delivered;
    })) << kamailio.log();
    const auto bobRoom = bob.recorder->rooms.front();
    EXPECT_EQ(bob.recorder->messages.front()->getUtf8Text(), "hello bob");
    EXPECT_EQ(bobRoom->getPeerAddress()->asString(), "sip:alice@" + kamailio.domain());
    EXPECT_EQ(bobRoom->getLocalAddress()->asString(), "sip:bob@" + kamailio.domain());
    EXPECT_EQ(bobRoom->getAccount(), bob.account);

    const auto reply = bobRoom->createMessageFromUtf8("hello alice");
    reply->send();
    ASSERT_TRUE(both(alice, bob, [&] {
        return !alice.recorder->messages.empty() && reply->getState() == MessageState::Delivered;
    })) << kamailio.log();
    // The answer lands in the room alice made, not in a new one.
    EXPECT_EQ(alice.recorder->rooms.front(), aliceRoom);
    // Sent and received messages share one history, so both rooms list the same two texts in the
    // same order.
    EXPECT_EQ(textsOf(aliceRoom->getHistory(0, 0)), (std::vector<std::string>{"hello bob", "hello alice"}));
    EXPECT_EQ(textsOf(bobRoom->getHistory(0, 0)), (std::vector<std::string>{"hello bob", "hello alice"}));
    // Bob's reply is the one unread message; her own "hello bob" does not count.
    EXPECT_EQ(aliceRoom->getUnreadMessagesCount(), 1);
}

// Two devices of alice talk with bob in CPIM, whose messages carry their Message-ID to every device: what she reads
// on one counts as read on the other, which tells its listeners; bob sees his message read.
TEST(ChatThroughProxy, readingOnOneDeviceMarksTheRoomReadOnTheOther) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-chat-secret-1"}, {"bob", "bob-chat-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const Side::Options cpim{testpeers::Transport::Udp, true};
    // phone and desk are separate cores that register with the same user and password, so a
    // message to alice goes to both.
    Side phone(kamailio, "alice", "alice-chat-secret-1", cpim);
    Side desk(kamailio, "alice", "alice-chat-secret-1", cpim);
    Side bob(kamailio, "bob", "bob-chat-secret-2", cpim);
    ASSERT_TRUE(drive({&phone, &desk, &bob}, [&] { return registered(phone) && registered(desk) && registered(bob); }))
        << kamailio.log();
    const auto bobRoom = bob.roomWith("sip:alice@" + kamailio.domain());
    const auto hello = bobRoom->createMessageFromUtf8("read me once");
    hello->send();
    // Both devices must hold the message before one reads it, or the desk would have nothing to
    // mark when the notice comes.
    ASSERT_TRUE(drive({&phone, &desk, &bob}, [&] {
        return phone.recorder->messages.size() == 1 && desk.recorder->messages.size() == 1;
    })) << kamailio.log();
    const auto deskRoom = desk.recorder->rooms.front();
    EXPECT_EQ(deskRoom->getUnreadMessagesCount(), 1);

    // Nothing is called on the desk's room, so the change seen there can come only through the
    // network.
    phone.recorder->rooms.front()->markAsRead();
    ASSERT_TRUE(drive({&phone, &desk, &bob}, [&] { return !desk.recorder->read.empty(); })) << kamailio.log();
    EXPECT_EQ(desk.recorder->read.front(), deskRoom);
    EXPECT_EQ(deskRoom->getUnreadMessagesCount(), 0);
    EXPECT_TRUE(desk.recorder->messages.front()->isRead());
    // This wait also keeps the phone iterating, which gives its own notice time to come back
    // before the last check.
    ASSERT_TRUE(drive({&phone, &desk, &bob}, [&] { return hello->getState() == MessageState::Displayed; }));
    // The phone heard its own notice come back and did not count the room read again.
    EXPECT_EQ(phone.recorder->read.size(), 1u);
}

} // namespace
} // namespace parlovox::test
