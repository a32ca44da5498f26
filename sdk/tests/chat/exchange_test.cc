/*
 * Lets cores of alice and bob exchange messages through a Kamailio proxy and compares what each
 * side ends up showing. ChatExchangeTest uses TCP with CPIM and ChatPlainExchangeTest UDP without
 * it; both wait for registration in SetUp. The ChatPendingDelivery tests build their own sides, as
 * they need a sender who is not registered yet or a recipient who does not exist. Recorders
 * attached to rooms and messages collect callbacks in order, and the tests iterate the cores until
 * a count or state is reached before they compare the sequence.
 */
#include <gtest/gtest.h>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message_reaction.hh>

#include "chat/chat_sides.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using MessageState = ChatMessage::State;

// Used twice, in proxyOptions() and for the sides: the proxy must know the password a side
// registers with.
const char *const AlicePassword = "alice-exchange-secret-1";
const char *const BobPassword = "bob-exchange-secret-2";

// Shared by the tests here, so it opens both transports: the fixtures differ in which of the two
// they use.
testpeers::Kamailio::Options proxyOptions() {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", AlicePassword}, {"bob", BobPassword}};
    options.transports = {testpeers::Transport::Udp, testpeers::Transport::Tcp};
    // Room for the largest text with its envelope and SIP headers.
    options.extraConfig = "tcp_rd_buf_size=262144\n";
    return options;
}

// Alice and bob through the proxy over TCP (large messages do not fit a datagram), both with CPIM.
class ChatExchangeTest : public ::testing::Test {
protected:
    ChatExchangeTest()
        : kamailio(proxyOptions()), alice(kamailio, "alice", AlicePassword, {testpeers::Transport::Tcp, true}),
          bob(kamailio, "bob", BobPassword, {testpeers::Transport::Tcp, true}) {}

    // Without this wait a message sent at the start of a test could be held as PendingDelivery,
    // which would add a state to the sequences compared below.
    void SetUp() override {
        ASSERT_TRUE(both(alice, bob, [&] { return registered(alice) && registered(bob); })) << kamailio.log();
    }

    std::string bobUri() const { return "sip:bob@" + kamailio.domain(); }

    // Declared before the two sides, so it is constructed before they register with it and
    // destroyed after them.
    testpeers::Kamailio kamailio;
    Side alice;
    Side bob;
};

struct TextCase {
    const char *name;
    std::string text;
};

// Prints the name instead of the text, which keeps a failure of the 64 KB case readable.
void PrintTo(const TextCase &c, std::ostream *out) {
    *out << c.name;
}

class ChatExchangeTextTest : public ChatExchangeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ChatExchangeTextTest, arrivesIntactAndIsDeliveredThenDisplayed) {
    const auto room = alice.roomWith(bobUri());
    ASSERT_TRUE(room);
    const auto message = room->createMessageFromUtf8(GetParam().text);
    auto states = std::make_shared<StateRecorder>();
    message->addListener(states);
    message->send();
    // Delivered follows the proxy's answer to the request, while DeliveredToUser needs a receipt
    // from bob's side. Reaching it therefore takes both cores.
    ASSERT_TRUE(both(alice, bob, [&] {
        return !bob.recorder->messages.empty() && message->getState() == MessageState::DeliveredToUser;
    })) << kamailio.log();

    const auto received = bob.recorder->messages.front();
    EXPECT_EQ(received->getUtf8Text(), GetParam().text);
    // The id is the same on both sides, so what bob sends back about a message can be matched with
    // alice's original.
    EXPECT_EQ(received->getMessageId(), message->getMessageId());
    EXPECT_FALSE(received->isRead());
    EXPECT_EQ(states->states, (std::vector<MessageState>{MessageState::InProgress, MessageState::Delivered,
                                                         MessageState::DeliveredToUser}));

    // Reading it is what tells alice.
    const auto bobRoom = bob.recorder->rooms.front();
    EXPECT_EQ(bobRoom->getUnreadMessagesCount(), 1);
    bobRoom->markAsRead();
    EXPECT_EQ(bobRoom->getUnreadMessagesCount(), 0);
    // No core is iterated between markAsRead() and this line, so the read callback must have come
    // from within the call.
    EXPECT_EQ(bob.recorder->read, std::vector<std::shared_ptr<ChatRoom>>{bobRoom});
    ASSERT_TRUE(both(alice, bob, [&] { return message->getState() == MessageState::Displayed; })) << kamailio.log();
    EXPECT_EQ(states->states.back(), MessageState::Displayed);
    // Reading again sends nothing more and tells nobody.
    bobRoom->markAsRead();
    // The room had no unread message left, so the list still holds the one entry from the first
    // call.
    EXPECT_EQ(bob.recorder->read.size(), 1u);
}

// The second text mixes several scripts with emoji built from more than one code point, such as a
// hand with a skin tone, so any change to the sequence shows. The third is 65536 one-byte
// characters and tests size alone.
INSTANTIATE_TEST_SUITE_P(Texts, ChatExchangeTextTest,
                         ::testing::Values(TextCase{"ascii", "hello bob"},
                                           TextCase{"nonAsciiAndEmoji",
                                                    "grüße, Ελλάδα, 日本 👋🏽 ❤️"},
                                           TextCase{"sixtyFourKilobytes", std::string(65536, 'k')}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChatExchangeTest, aReplyAndAForwardKeepTheirMarks) {
    const auto room = alice.roomWith(bobUri());
    const auto original = room->createMessageFromUtf8("what time?");
    original->send();
    // Bob needs his copy first: the reply and the forward are both made from the message he
    // received, not from alice's object.
    ASSERT_TRUE(both(alice, bob, [&] { return bob.recorder->messages.size() == 1; }));
    const auto bobRoom = bob.recorder->rooms.front();
    const auto question = bob.recorder->messages.front();

    const auto reply = bobRoom->createReplyMessage(question);
    ASSERT_TRUE(reply);
    // A reply starts without a text of its own, so one is added before sending. The forward below
    // takes its text from the question and is sent as it is.
    reply->addUtf8TextContent("at noon");
    reply->send();
    const auto forward = bobRoom->createForwardMessage(question);
    ASSERT_TRUE(forward);
    forward->send();
    // The two are read by position afterwards, the reply at 0 and the forward at 1, in the order
    // bob sent them.
    ASSERT_TRUE(both(alice, bob, [&] { return alice.recorder->messages.size() == 2; })) << kamailio.log();

    const auto gotReply = alice.recorder->messages[0];
    EXPECT_TRUE(gotReply->isReply());
    EXPECT_FALSE(gotReply->isForward());
    EXPECT_EQ(gotReply->getUtf8Text(), "at noon");
    // The answered message is alice's own, the very object she sent.
    EXPECT_EQ(gotReply->getReplyMessage(), original);
    const auto gotForward = alice.recorder->messages[1];
    EXPECT_TRUE(gotForward->isForward());
    EXPECT_FALSE(gotForward->isReply());
    EXPECT_EQ(gotForward->getUtf8Text(), "what time?");
    EXPECT_FALSE(gotForward->getReplyMessage());
}

// Writes both reaction callbacks into one list, as "bob 👍" or "bob withdrew", so that the order
// between the two kinds is kept.
class ReactionRecorder : public MessageListener {
public:
    void onNewMessageReaction(const std::shared_ptr<ChatMessage> &,
                              const std::shared_ptr<const ChatMessageReaction> &reaction) override {
        events.push_back(reaction->getFromAddress()->getUsername() + " " + reaction->getBody());
    }
    void onReactionRemoved(const std::shared_ptr<ChatMessage> &,
                           const std::shared_ptr<const Address> &address) override {
        events.push_back(address->getUsername() + " withdrew");
    }
    std::vector<std::string> events;
};

// Uses the format of ReactionRecorder but shows the present state, not the events: after bob's 👍
// and then ❤️ the recorder holds two entries and this list one.
std::vector<std::string> reactionsOf(const std::shared_ptr<ChatMessage> &message) {
    std::vector<std::string> found;
    for (const auto &reaction : message->getReactions())
        found.push_back(reaction->getFromAddress()->getUsername() + " " + reaction->getBody());
    return found;
}

TEST_F(ChatExchangeTest, reactionsReplaceAndWithdrawOnBothSides) {
    const auto room = alice.roomWith(bobUri());
    const auto message = room->createMessageFromUtf8("lunch?");
    auto aliceSees = std::make_shared<ReactionRecorder>();
    message->addListener(aliceSees);
    message->send();
    ASSERT_TRUE(both(alice, bob, [&] { return bob.recorder->messages.size() == 1; }));
    const auto bobsCopy = bob.recorder->messages.front();
    auto bobSees = std::make_shared<ReactionRecorder>();
    // Attached as soon as the copy exists and before the first reaction is made, so bob's list can
    // be complete.
    bobsCopy->addListener(bobSees);

    bobsCopy->createReaction("👍")->send();
    // Waiting after each of bob's first two reactions fixes the order in which they arrive, on
    // which the comparisons below depend.
    ASSERT_TRUE(both(alice, bob, [&] { return aliceSees->events.size() == 1; })) << kamailio.log();
    bobsCopy->createReaction("❤️")->send();
    ASSERT_TRUE(both(alice, bob, [&] { return aliceSees->events.size() == 2; }));
    message->createReaction("😀")->send();
    // Each side is told about its own reactions as well as the other's, so both recorders reach
    // three.
    ASSERT_TRUE(both(alice, bob, [&] { return aliceSees->events.size() == 3 && bobSees->events.size() == 3; }));
    EXPECT_EQ(aliceSees->events, (std::vector<std::string>{"bob 👍", "bob ❤️", "alice 😀"}));
    EXPECT_EQ(bobSees->events, (std::vector<std::string>{"bob 👍", "bob ❤️", "alice 😀"}));
    // Three events leave two reactions: bob's ❤️ took the place of his 👍, while alice's stands
    // beside it.
    EXPECT_EQ(reactionsOf(message), (std::vector<std::string>{"bob ❤️", "alice 😀"}));
    EXPECT_EQ(reactionsOf(bobsCopy), (std::vector<std::string>{"bob ❤️", "alice 😀"}));
    ASSERT_TRUE(message->getOwnReaction());
    EXPECT_EQ(message->getOwnReaction()->getBody(), "😀");
    EXPECT_EQ(bobsCopy->getOwnReaction()->getBody(), "❤️");

    // A withdrawal comes through a callback of its own, so the recorder gets a fourth entry while
    // the list of reactions shrinks to alice's.
    bobsCopy->createReaction("")->send();
    ASSERT_TRUE(both(alice, bob, [&] { return aliceSees->events.size() == 4; }));
    EXPECT_EQ(aliceSees->events.back(), "bob withdrew");
    EXPECT_EQ(reactionsOf(message), (std::vector<std::string>{"alice 😀"}));
    EXPECT_FALSE(bobsCopy->getOwnReaction());
    // Withdrawing what is not there tells nobody.
    bobsCopy->createReaction("")->send();
    // The four are 👍, ❤️, 😀 and the one withdrawal; the second attempt adds no entry.
    EXPECT_EQ(bobSees->events.size(), 4u);
}

// Listens to rooms and to messages, because the same countdown is told to both. The overloads
// differ in their parameters, and each kind writes to its own list, so a test can attach one
// object to either.
class EphemeralRecorder : public ChatRoomListener, public MessageListener {
public:
    void onEphemeralEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
        notices.push_back({event->getType(), event->getEphemeralMessageLifetime()});
    }
    void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatRoom> &,
                                        const std::shared_ptr<const EventLog> &) override {
        room.push_back("started");
    }
    void onEphemeralMessageDeleted(const std::shared_ptr<ChatRoom> &,
                                   const std::shared_ptr<const EventLog> &) override {
        room.push_back("deleted");
    }
    void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatMessage> &) override {
        // A steady clock, so the time between start and deletion is not disturbed by a change of
        // the system time.
        started = std::chrono::steady_clock::now();
        message.push_back("started");
    }
    void onEphemeralMessageDeleted(const std::shared_ptr<ChatMessage> &) override {
        deleted = std::chrono::steady_clock::now();
        message.push_back("deleted");
    }
    std::vector<std::pair<EventLog::Type, long>> notices;
    std::vector<std::string> room;
    std::vector<std::string> message;
    // Meaningful once message holds both "started" and "deleted"; before that they keep their
    // default value.
    std::chrono::steady_clock::time_point started, deleted;
};

TEST_F(ChatExchangeTest, ephemeralMessagesVanishFromBothStoresOnceReadAndTheirLifetimeIsOver) {
    using Type = EventLog::Type;
    const auto room = alice.roomWith(bobUri());
    auto aliceRoom = std::make_shared<EphemeralRecorder>();
    room->addListener(aliceRoom);
    // A lifetime of 0 is refused with -1, and 1 is accepted with 0. The lifetime is in seconds, as
    // the time measured further down shows.
    EXPECT_EQ(room->activateEphemeral(0), -1);
    EXPECT_EQ(room->activateEphemeral(1), 0);
    EXPECT_TRUE(room->ephemeralEnabled());
    // No message has been sent yet: the notice about the setting alone makes the room on bob's
    // side.
    ASSERT_TRUE(both(alice, bob, [&] { return !bob.recorder->created.empty(); })) << kamailio.log();
    const auto bobRoom = bob.recorder->created.front();
    ASSERT_TRUE(both(alice, bob, [&] { return bobRoom->ephemeralEnabled(); }));
    EXPECT_EQ(bobRoom->getEphemeralLifetime(), 1);
    auto bobEvents = std::make_shared<EphemeralRecorder>();
    // The first notice reached bob before this listener was attached. That is why his list at the
    // end has two entries and alice's three.
    bobRoom->addListener(bobEvents);

    const auto message = room->createMessageFromUtf8("this will vanish");
    auto aliceSide = std::make_shared<EphemeralRecorder>();
    message->addListener(aliceSide);
    message->send();
    // Nothing was set on the message itself; it takes the mark from the room's setting.
    EXPECT_TRUE(message->isEphemeral());
    ASSERT_TRUE(both(alice, bob, [&] { return bob.recorder->messages.size() == 1; }));
    const auto received = bob.recorder->messages.front();
    EXPECT_TRUE(received->isEphemeral());
    EXPECT_EQ(received->getEphemeralLifetime(), 1);
    // Zero as long as the countdown has not begun; markAsRead() below gives it a value.
    EXPECT_EQ(received->getEphemeralExpireTime(), 0);
    auto bobSide = std::make_shared<EphemeralRecorder>();
    received->addListener(bobSide);

    // Unread, it stays; reading starts both countdowns.
    both(
        alice, bob, [] { return false; }, 1200ms);
    // The history holds the notice that ephemeral messages are on, and the message.
    EXPECT_EQ(bobRoom->getHistoryEventsSize(), 2);
    bobRoom->markAsRead();
    EXPECT_GT(received->getEphemeralExpireTime(), 0);
    // Two entries mean started and deleted. Alice's countdown depends on word from bob that he has
    // read the message, so both cores must run.
    ASSERT_TRUE(both(
        alice, bob, [&] { return aliceSide->message.size() == 2 && bobSide->message.size() == 2; }, 5s));
    EXPECT_EQ(aliceSide->message, (std::vector<std::string>{"started", "deleted"}));
    EXPECT_EQ(bobSide->message, (std::vector<std::string>{"started", "deleted"}));
    EXPECT_EQ(bobEvents->room, (std::vector<std::string>{"started", "deleted"}));
    EXPECT_EQ(aliceRoom->room, (std::vector<std::string>{"started", "deleted"}));
    EXPECT_GE(bobSide->deleted - bobSide->started, 1s);
    const auto messagesOnly = static_cast<unsigned>(ChatRoom::HistoryFilter::ChatMessage);
    EXPECT_TRUE(room->getHistory(0, messagesOnly).empty());
    EXPECT_TRUE(bobRoom->getHistory(0, messagesOnly).empty());
    // Of the two events counted before, the message is gone and the notice remains, on alice's
    // side as on bob's.
    EXPECT_EQ(room->getHistoryEventsSize(), 1);
    EXPECT_EQ(bobRoom->getHistoryEventsSize(), 1);
    // The program deletes it again on the callback: harmless.
    room->deleteMessage(message);

    // With the setting already on, another lifetime is told as a change and not as a second
    // enabling. Switching off keeps the value, so the last notice and bob's room still say 60.
    room->activateEphemeral(60);
    room->deactivateEphemeral();
    ASSERT_TRUE(both(alice, bob, [&] { return bobEvents->notices.size() == 2; }));
    EXPECT_FALSE(bobRoom->ephemeralEnabled());
    EXPECT_EQ(bobRoom->getEphemeralLifetime(), 60);
    EXPECT_EQ(aliceRoom->notices,
              (std::vector<std::pair<Type, long>>{{Type::ConferenceEphemeralMessageEnabled, 1},
                                                  {Type::ConferenceEphemeralMessageLifetimeChanged, 60},
                                                  {Type::ConferenceEphemeralMessageDisabled, 60}}));
    EXPECT_EQ(bobEvents->notices,
              (std::vector<std::pair<Type, long>>{{Type::ConferenceEphemeralMessageLifetimeChanged, 60},
                                                  {Type::ConferenceEphemeralMessageDisabled, 60}}));
    const auto lasting = room->createMessageFromUtf8("this one stays");
    lasting->send();
    // The room's setting is off by now, so the message gets no mark.
    EXPECT_FALSE(lasting->isEphemeral());
}

// Alice and bob as accounts that send basic-room messages as plain bodies, without CPIM.
class ChatPlainExchangeTest : public ::testing::Test {
protected:
    // The texts in this test are short enough for a datagram, so UDP will do.
    ChatPlainExchangeTest()
        : kamailio(proxyOptions()), alice(kamailio, "alice", AlicePassword, {testpeers::Transport::Udp, false}),
          bob(kamailio, "bob", BobPassword, {testpeers::Transport::Udp, false}) {}

    void SetUp() override {
        ASSERT_TRUE(both(alice, bob, [&] { return registered(alice) && registered(bob); })) << kamailio.log();
    }

    testpeers::Kamailio kamailio;
    Side alice;
    Side bob;
};

TEST_F(ChatPlainExchangeTest, whatAPlainBodyCannotCarryShowsOnNeitherSide) {
    const auto room = alice.roomWith("sip:bob@" + kamailio.domain());
    auto aliceRoom = std::make_shared<EphemeralRecorder>();
    room->addListener(aliceRoom);
    const auto question = room->createMessageFromUtf8("lunch?");
    auto aliceSees = std::make_shared<ReactionRecorder>();
    question->addListener(aliceSees);
    question->send();
    ASSERT_TRUE(both(alice, bob, [&] { return bob.recorder->messages.size() == 1; })) << kamailio.log();
    const auto bobRoom = bob.recorder->rooms.front();
    const auto bobsCopy = bob.recorder->messages.front();
    auto bobSees = std::make_shared<ReactionRecorder>();
    bobsCopy->addListener(bobSees);

    // Each of these would show on bob's side only.
    bobsCopy->createReaction("👍")->send();
    // Checked without iterating: a reaction that cannot be sent is not shown on the sender's own
    // side either.
    EXPECT_TRUE(bobSees->events.empty());
    EXPECT_TRUE(bobsCopy->getReactions().empty());
    // A reply is refused with null, and ephemeral messages with -1 for a lifetime that a CPIM room
    // accepts. A forward is still made, but as an ordinary message without the mark.
    EXPECT_FALSE(bobRoom->createReplyMessage(bobsCopy));
    EXPECT_EQ(bobRoom->activateEphemeral(60), -1);
    EXPECT_FALSE(bobRoom->ephemeralEnabled());
    // The one event is the question; the refused activation left no notice.
    EXPECT_EQ(bobRoom->getHistoryEventsSize(), 1);
    const auto forward = bobRoom->createForwardMessage(bobsCopy);
    ASSERT_TRUE(forward);
    EXPECT_FALSE(forward->isForward());
    forward->send();
    bobRoom->createMessageFromUtf8("at noon")->send();

    // The two are the forwarded text and "at noon". A reaction sent out as an ordinary text would
    // stand at position 0 and fail the next check.
    ASSERT_TRUE(both(alice, bob, [&] { return alice.recorder->messages.size() == 2; })) << kamailio.log();
    EXPECT_EQ(alice.recorder->messages[0]->getUtf8Text(), "lunch?");
    EXPECT_FALSE(alice.recorder->messages[0]->isForward());
    EXPECT_EQ(alice.recorder->messages[1]->getUtf8Text(), "at noon");
    EXPECT_TRUE(aliceSees->events.empty());
    EXPECT_TRUE(aliceRoom->notices.empty());
    EXPECT_FALSE(room->ephemeralEnabled());
    // Nothing asks for receipts: what the server took is all the sender learns.
    EXPECT_EQ(question->getState(), MessageState::Delivered);
}

TEST(ChatPendingDelivery, aMessageWaitsForTheRegistrationThenGoesOut) {
    testpeers::Kamailio kamailio(proxyOptions());
    Side bob(kamailio, "bob", BobPassword, {testpeers::Transport::Udp, true});
    // Bob is registered before alice exists, so any delay that follows is due to her account
    // alone.
    ASSERT_TRUE(drive({&bob}, [&] { return registered(bob); })) << kamailio.log();
    // Sent before alice's core ever ran its loop: her account cannot be registered yet.
    Side alice(kamailio, "alice", AlicePassword, {testpeers::Transport::Udp, true});
    const auto room = alice.roomWith("sip:bob@" + kamailio.domain());
    const auto message = room->createMessageFromUtf8("sent while away");
    auto states = std::make_shared<StateRecorder>();
    message->addListener(states);
    message->send();
    // Without a registration the message is held back, yet it is already in the history before
    // anything has left the core.
    EXPECT_EQ(message->getState(), MessageState::PendingDelivery);
    EXPECT_EQ(room->getLastMessageInHistory(), message);

    // send() is not called again: the message goes out by itself once iterating has registered
    // alice.
    ASSERT_TRUE(both(alice, bob, [&] { return message->getState() == MessageState::DeliveredToUser; }))
        << kamailio.log();
    EXPECT_EQ(states->states, (std::vector<MessageState>{MessageState::PendingDelivery, MessageState::InProgress,
                                                         MessageState::Delivered, MessageState::DeliveredToUser}));
    ASSERT_EQ(bob.recorder->messages.size(), 1u);
    EXPECT_EQ(bob.recorder->messages.front()->getUtf8Text(), "sent while away");
}

TEST(ChatPendingDelivery, aMessageToAnUnknownUserFailsAndIsTriedAgainOnSend) {
    testpeers::Kamailio kamailio(proxyOptions());
    Side alice(kamailio, "alice", AlicePassword, {testpeers::Transport::Udp, true});
    ASSERT_TRUE(drive({&alice}, [&] { return registered(alice); })) << kamailio.log();
    // proxyOptions() creates alice and bob and no one else, so the proxy has no such user to
    // deliver to.
    const auto room = alice.roomWith("sip:nobody@" + kamailio.domain());
    const auto message = room->createMessageFromUtf8("anyone?");
    auto states = std::make_shared<StateRecorder>();
    message->addListener(states);
    message->send();
    ASSERT_TRUE(drive({&alice}, [&] { return message->getState() == MessageState::NotDelivered; }));
    // The same object can be sent again after a failure. It runs through InProgress and
    // NotDelivered once more, which takes the recorder from two states to four.
    message->send();
    ASSERT_TRUE(drive({&alice}, [&] { return states->states.size() == 4; }));
    EXPECT_EQ(states->states, (std::vector<MessageState>{MessageState::InProgress, MessageState::NotDelivered,
                                                         MessageState::InProgress, MessageState::NotDelivered}));
    // Two attempts, one event: the second send() reuses the entry in the history.
    EXPECT_EQ(room->getHistoryEventsSize(), 1);
}

} // namespace
} // namespace parlovox::test
