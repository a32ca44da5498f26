#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/magic_search.hh>
#include <parlovox/participant.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "chat/chat_sides.hh"
#include "chat/cpim.hh"
#include "chat/imdn.hh"
#include "focus/focus_controller.hh"
#include "focus/focus_server.hh"
#include "focus/session_body.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using RoomState = ChatRoom::State;
using MessageState = ChatMessage::State;
using Type = EventLog::Type;

// What a room tells its listeners, as "callback:detail" lines.
class RoomRecorder : public ChatRoomListener {
public:
    void onStateChanged(const std::shared_ptr<ChatRoom> &, ChatRoom::State state) override {
        lines.push_back("state:" + std::to_string(static_cast<int>(state)));
    }
    void onConferenceJoined(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &) override {
        lines.push_back("joined");
    }
    void onConferenceLeft(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &) override {
        lines.push_back("left");
    }
    void onParticipantAdded(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("added:" + e->getParticipantAddress()->getUsername());
    }
    void onParticipantRemoved(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("removed:" + e->getParticipantAddress()->getUsername());
    }
    void onParticipantAdminStatusChanged(const std::shared_ptr<ChatRoom> &,
                                         const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("admin:" + e->getParticipantAddress()->getUsername());
    }
    void onSubjectChanged(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("subject:" + e->getSubject());
    }
    void onNewEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        newEvents.push_back(e);
    }
    void onChatMessageParticipantImdnStateChanged(const std::shared_ptr<ChatRoom> &,
                                                  const std::shared_ptr<ChatMessage> &,
                                                  const std::shared_ptr<const ParticipantImdnState> &state) override {
        lines.push_back("imdn:" + state->getParticipant()->getAddress()->getUsername() + ":" +
                        std::to_string(static_cast<int>(state->getState())));
    }
    bool saw(const std::string &line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::vector<std::string> lines;
    std::vector<std::shared_ptr<const EventLog>> newEvents;
};

std::vector<std::string> usernames(const std::list<std::shared_ptr<Participant>> &participants) {
    std::vector<std::string> names;
    for (const auto &participant : participants)
        names.push_back(participant->getAddress()->getUsername());
    std::sort(names.begin(), names.end());
    return names;
}

// The notices of a history as "type:participant:subject", oldest first.
std::vector<std::string> notices(const std::shared_ptr<ChatRoom> &room) {
    std::vector<std::string> lines;
    for (const auto &event : room->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::Notice))) {
        const auto participant = event->getParticipantAddress();
        lines.push_back(std::to_string(static_cast<int>(event->getType())) + ":" +
                        (participant ? participant->getUsername() : "") + ":" + event->getSubject());
    }
    return lines;
}

// Four users registered at the proxy, each with a core whose account makes chat rooms at the focus, which runs
// in the test's process and reaches members through the proxy.
class GroupChat : public ::testing::Test {
protected:
    void SetUp() override {
        testpeers::Kamailio::Options options;
        options.users = {
            {"alice", "alice-pass-1"}, {"bob", "bob-pass-2"}, {"carol", "carol-pass-3"}, {"dave", "dave-pass-4"}};
        options.transports = {testpeers::Transport::Udp};
        kamailio = std::make_unique<testpeers::Kamailio>(options);
        focus::FocusSettings settings;
        settings.outboundProxy = "sip:" + kamailio->address(testpeers::Transport::Udp);
        std::string error;
        focus = focus::FocusServer::create(settings, error);
        ASSERT_TRUE(focus) << error;
    }

    Side &join(const std::string &user, const std::string &password, bool withFactory = true) {
        auto &side = *sides.emplace_back(std::make_unique<Side>(*kamailio, user, password));
        if (withFactory) {
            auto params = side.account->getParams()->clone();
            params->setConferenceFactoryAddress(Factory::get()->createAddress(focus->chatFactoryUri()));
            side.account->setParams(params);
        }
        EXPECT_TRUE(run([&] { return registered(side); })) << user << "\n" << kamailio->log();
        return side;
    }

    std::shared_ptr<Address> address(const std::string &user) const {
        return Factory::get()->createAddress("sip:" + user + "@" + kamailio->domain());
    }

    std::shared_ptr<ChatRoom> createRoom(Side &side, const std::string &subject, const std::vector<std::string> &users,
                                         bool group = true) {
        auto params = side.core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
        params->enableGroup(group);
        params->setSubject(subject);
        std::list<std::shared_ptr<Address>> participants;
        for (const auto &user : users)
            participants.push_back(address(user));
        return side.core->createChatRoom(params, participants);
    }

    // The conference room the side was invited into (or made), once it exists.
    std::shared_ptr<ChatRoom> roomOf(Side &side) {
        for (const auto &room : side.account->getChatRooms())
            if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)))
                return room;
        return nullptr;
    }

    // True once the creator's room and every member's room are Created; each member's room is handed back.
    bool allCreated(const std::shared_ptr<ChatRoom> &made,
                    std::initializer_list<std::pair<Side *, std::shared_ptr<ChatRoom> *>> members) {
        return run([&] {
            if (made->getState() != RoomState::Created)
                return false;
            for (const auto &[side, room] : members) {
                *room = roomOf(*side);
                if (!*room || (*room)->getState() != RoomState::Created)
                    return false;
            }
            return true;
        });
    }

    // The side's core stops and a new one starts on its folder; true once its account is registered again.
    bool restart(Side &side) {
        side.core->stop();
        side.core = makeCore(side.folder);
        side.recorder = std::make_shared<ChatRecorder>();
        side.core->addListener(side.recorder);
        side.core->start();
        if (side.core->getAccountList().empty())
            return false;
        side.account = side.core->getAccountList().front();
        return run([&] { return registered(side); });
    }

    bool run(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (auto &side : sides)
                side->core->iterate();
            focus->step(0ms);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<focus::FocusServer> focus;
    std::vector<std::unique_ptr<Side>> sides;
};

// Create, rename, add, make an admin, a refused removal, a removal and a leave: every member's room ends with the
// same participants, subject and history, and those who are out of the room can no longer write in it.
TEST_F(GroupChat, membersShareParticipantsSubjectAndHistory) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto &dave = join("dave", "dave-pass-4");

    auto aliceRecorder = std::make_shared<RoomRecorder>();
    auto aliceRoom = createRoom(alice, "Launch", {"bob", "carol"});
    ASSERT_TRUE(aliceRoom);
    aliceRoom->addListener(aliceRecorder);
    EXPECT_EQ(aliceRoom->getState(), RoomState::Instantiated);
    EXPECT_TRUE(aliceRoom->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)));
    EXPECT_FALSE(aliceRoom->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)));

    std::shared_ptr<ChatRoom> bobRoom, carolRoom, daveRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        carolRoom = roomOf(carol);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created &&
               carolRoom && carolRoom->getState() == RoomState::Created;
    })) << kamailio->log();
    EXPECT_EQ(aliceRecorder->lines, (std::vector<std::string>{"state:2", "state:3", "joined"}));
    // The core heard of the room being made, then made.
    EXPECT_TRUE(std::find(alice.recorder->events.begin(), alice.recorder->events.end(), "room:3") !=
                alice.recorder->events.end());
    EXPECT_EQ(bobRoom->getPeerAddress()->asStringUriOnly(), aliceRoom->getPeerAddress()->asStringUriOnly());
    EXPECT_EQ(bobRoom->getSubject(), "Launch");
    EXPECT_EQ(usernames(aliceRoom->getParticipants()), (std::vector<std::string>{"bob", "carol"}));
    EXPECT_EQ(usernames(bobRoom->getParticipants()), (std::vector<std::string>{"alice", "carol"}));
    ASSERT_TRUE(aliceRoom->getMe() && bobRoom->getMe());
    EXPECT_TRUE(aliceRoom->getMe()->isAdmin());
    EXPECT_FALSE(bobRoom->getMe()->isAdmin());

    auto bobRecorder = std::make_shared<RoomRecorder>();
    bobRoom->addListener(bobRecorder);
    aliceRoom->setSubject("Launch day");
    ASSERT_TRUE(run([&] { return bobRoom->getSubject() == "Launch day"; }));
    ASSERT_TRUE(aliceRoom->addParticipants({address("dave")}));
    ASSERT_TRUE(run([&] {
        daveRoom = roomOf(dave);
        return daveRoom && daveRoom->getState() == RoomState::Created && bobRoom->getSubject() == "Launch day" &&
               bobRoom->getParticipants().size() == 3;
    }));
    EXPECT_EQ(daveRoom->getSubject(), "Launch day");
    EXPECT_TRUE(bobRecorder->saw("subject:Launch day"));
    EXPECT_TRUE(bobRecorder->saw("added:dave"));

    const auto bobAtAlice = [&] {
        for (const auto &participant : aliceRoom->getParticipants())
            if (participant->getAddress()->getUsername() == "bob")
                return participant;
        return std::shared_ptr<Participant>();
    };
    aliceRoom->setParticipantAdminStatus(bobAtAlice(), true);
    ASSERT_TRUE(run([&] { return bobRoom->getMe()->isAdmin(); }));
    EXPECT_TRUE(bobRecorder->saw("admin:bob"));

    // Carol is no admin: the focus refuses her removal of dave, which leaves him in.
    const auto daveAt = [&](const std::shared_ptr<ChatRoom> &room) {
        for (const auto &participant : room->getParticipants())
            if (participant->getAddress()->getUsername() == "dave")
                return participant;
        return std::shared_ptr<Participant>();
    };
    carolRoom->removeParticipant(daveAt(carolRoom));
    // Bob, now an admin, renames the room after her attempt: once his change is seen, hers had its answer.
    bobRoom->setSubject("Launch week");
    ASSERT_TRUE(
        run([&] { return carolRoom->getSubject() == "Launch week" && daveRoom->getSubject() == "Launch week"; }));
    EXPECT_TRUE(daveAt(carolRoom));
    EXPECT_EQ(daveRoom->getState(), RoomState::Created);

    bobRoom->removeParticipant(daveAt(bobRoom));
    ASSERT_TRUE(
        run([&] { return daveRoom->getState() == RoomState::Terminated && aliceRoom->getParticipants().size() == 2; }));
    EXPECT_TRUE(daveRoom->isReadOnly());
    EXPECT_FALSE(daveRoom->createMessageFromUtf8("still here?"));

    carolRoom->leave();
    EXPECT_EQ(carolRoom->getState(), RoomState::TerminationPending);
    ASSERT_TRUE(run([&] {
        return carolRoom->getState() == RoomState::Terminated && aliceRoom->getParticipants().size() == 1 &&
               bobRoom->getParticipants().size() == 1;
    }));
    EXPECT_TRUE(carolRoom->isReadOnly());
    EXPECT_FALSE(aliceRoom->isReadOnly());

    EXPECT_EQ(usernames(aliceRoom->getParticipants()), (std::vector<std::string>{"bob"}));
    EXPECT_EQ(usernames(bobRoom->getParticipants()), (std::vector<std::string>{"alice"}));
    EXPECT_EQ(aliceRoom->getSubject(), "Launch week");
    EXPECT_EQ(bobRoom->getSubject(), "Launch week");
    const std::vector<std::string> expected{"1::",     "12::Launch day", "6:dave:", "8:bob:", "12::Launch week",
                                            "7:dave:", "7:carol:"};
    EXPECT_EQ(notices(aliceRoom), expected);
    EXPECT_EQ(notices(bobRoom), expected);
    // Carol's history ends with her leaving; dave's starts when he joined and ends when he was removed.
    EXPECT_EQ(notices(carolRoom).back(), "2::");
    EXPECT_EQ(notices(daveRoom), (std::vector<std::string>{"1::", "8:bob:", "12::Launch week", "2::"}));
    // Every kept notice was told once as a new event, the same object as the history's.
    const auto history = aliceRoom->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::Notice));
    ASSERT_EQ(aliceRecorder->newEvents.size(), history.size());
    EXPECT_TRUE(std::equal(history.begin(), history.end(), aliceRecorder->newEvents.begin()));
}

// A message reaches every other member with its author; the author's message is as far as its slowest reader,
// and each participant's own state is told and kept.
TEST_F(GroupChat, receiptsAggregateToTheLowestParticipant) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, "Receipts", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}, {&carol, &carolRoom}}));
    auto recorder = std::make_shared<RoomRecorder>();
    aliceRoom->addListener(recorder);

    auto message = aliceRoom->createMessageFromUtf8("Süß 🎉 for everyone");
    ASSERT_TRUE(message);
    auto states = std::make_shared<StateRecorder>();
    message->addListener(states);
    message->send();
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 1 && carol.recorder->messages.size() == 1; }));
    for (auto *side : {&bob, &carol}) {
        const auto &received = side->recorder->messages.front();
        EXPECT_EQ(received->getUtf8Text(), "Süß 🎉 for everyone");
        EXPECT_EQ(received->getFromAddress()->getUsername(), "alice");
        EXPECT_EQ(received->getChatRoom(), roomOf(*side));
    }
    // Both got it: their delivery notices bring it to DeliveredToUser.
    ASSERT_TRUE(run([&] { return message->getState() == MessageState::DeliveredToUser; }));
    EXPECT_EQ(message->getParticipantsByImdnState(MessageState::DeliveredToUser).size(), 2u);

    bobRoom->markAsRead();
    ASSERT_TRUE(run([&] { return recorder->saw("imdn:bob:7"); }));
    // Carol has not read it: the message stays where she is.
    EXPECT_EQ(message->getState(), MessageState::DeliveredToUser);
    const auto displayed = message->getParticipantsByImdnState(MessageState::Displayed);
    ASSERT_EQ(displayed.size(), 1u);
    EXPECT_EQ(displayed.front()->getParticipant()->getAddress()->getUsername(), "bob");

    carolRoom->markAsRead();
    ASSERT_TRUE(run([&] { return message->getState() == MessageState::Displayed; }));
    EXPECT_EQ(message->getParticipantsByImdnState(MessageState::Displayed).size(), 2u);
    EXPECT_TRUE(message->getParticipantsByImdnState(MessageState::DeliveredToUser).empty());
    EXPECT_EQ(states->states, (std::vector<MessageState>{MessageState::InProgress, MessageState::Delivered,
                                                         MessageState::DeliveredToUser, MessageState::Displayed}));
    // The message is the newest entry of every history, after the notice of the room's making.
    EXPECT_EQ(aliceRoom->getLastMessageInHistory(), message);
    EXPECT_EQ(bobRoom->getHistoryEventsSize(), 2);
}

// A group asked for end-to-end encrypted by an account whose server offers no key server is made without it, as a
// two-party room falls back to a basic one: the first words, sent as soon as the creator's room is Created and
// before the others joined, reach every member.
TEST_F(GroupChat, groupAskedEncryptedWithoutAKeyServerCarriesItsFirstMessage) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto params = alice.core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->enableGroup(true);
    params->setSubject("Weekend <b>plans</b>");
    params->setAccount(alice.account);
    params->setSecurityLevel(2);
    params->getChatParams()->deactivateEphemeral();
    params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
    auto room = alice.core->createChatRoom(params, {address("bob"), address("carol")});
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)));
    ASSERT_TRUE(run([&] { return room->getState() == RoomState::Created; })) << kamailio->log();

    auto message = room->createMessageFromUtf8("Hello group");
    ASSERT_TRUE(message);
    auto states = std::make_shared<StateRecorder>();
    message->addListener(states);
    message->send();
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 1 && carol.recorder->messages.size() == 1; }))
        << kamailio->log();
    for (auto *side : {&bob, &carol}) {
        EXPECT_EQ(side->recorder->messages.front()->getUtf8Text(), "Hello group");
        EXPECT_EQ(side->recorder->messages.front()->getChatRoom(), roomOf(*side));
        EXPECT_FALSE(roomOf(*side)->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)));
    }
    ASSERT_TRUE(run([&] { return message->getState() == MessageState::DeliveredToUser; }));
    EXPECT_EQ(std::count(states->states.begin(), states->states.end(), MessageState::NotDelivered), 0);
    // Asked for again with the same parameters, it is the same room.
    EXPECT_EQ(alice.core->createChatRoom(params, {address("bob"), address("carol")}), room);
}

class TypingWatch : public ChatRoomListener {
public:
    void onIsComposingReceived(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const Address> &remote,
                               bool isComposing) override {
        lines.push_back(remote->getUsername() + (isComposing ? ":typing" : ":stopped"));
    }
    std::vector<std::string> lines;
};

// Typing and the ephemeral setting reach every other member through the server, and name who did it; a room the
// user deletes is left first, so that the others see the user go.
TEST_F(GroupChat, typingEphemeralSettingAndDeletionReachTheOthers) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, "Quiet", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}, {&carol, &carolRoom}}));
    auto typing = std::make_shared<TypingWatch>();
    aliceRoom->addListener(typing);
    bobRoom->compose();
    ASSERT_TRUE(run([&] { return !typing->lines.empty(); }));
    EXPECT_EQ(typing->lines.front(), "bob:typing");

    ASSERT_EQ(aliceRoom->activateEphemeral(3600), 0);
    ASSERT_TRUE(run([&] { return bobRoom->ephemeralEnabled() && carolRoom->ephemeralEnabled(); }));
    EXPECT_EQ(carolRoom->getEphemeralLifetime(), 3600);
    EXPECT_EQ(notices(carolRoom).back(), "15::");

    carol.core->deleteChatRoom(carolRoom);
    EXPECT_EQ(carolRoom->getState(), RoomState::Deleted);
    ASSERT_TRUE(run([&] { return aliceRoom->getParticipants().size() == 1; }));
    EXPECT_EQ(notices(aliceRoom).back(), "7:carol:");
    // What is said afterwards makes no room for carol.
    aliceRoom->createMessageFromUtf8("after carol")->send();
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 1; }));
    EXPECT_FALSE(roomOf(carol));
    EXPECT_TRUE(carol.account->getChatRooms().empty());
}

// A one-to-one conference room has both users as admins and is found again by searchChatRoom; an account without
// a chat factory gets a room that fails.
namespace {
class SearchAnswers : public MagicSearchListener {
public:
    void onSearchResultsReceived(const std::shared_ptr<MagicSearch> &search) override {
        for (const auto &result : search->getLastSearch())
            found.push_back(result->getAddress() ? result->getAddress()->getUsername() : std::string("?"));
        answered = true;
    }
    std::vector<std::string> found;
    bool answered = false;
};
} // namespace

// The rooms a search looks through give the people met there: a group's members, never the group's own address.
TEST_F(GroupChat, aSearchOfTheRoomsFindsTheMembersNotTheGroup) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto room = createRoom(alice, "Launch", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(room, {{&bob, &bobRoom}, {&carol, &carolRoom}})) << kamailio->log();
    const std::string group = room->getPeerAddress()->getUsername();

    auto search = alice.core->createMagicSearch();
    auto answers = std::make_shared<SearchAnswers>();
    search->addListener(answers);
    search->getContactsListAsync("", "", MagicSearch::ChatRooms, MagicSearch::Aggregation::None);
    ASSERT_TRUE(run([&] { return answers->answered; }));
    std::sort(answers->found.begin(), answers->found.end());
    EXPECT_EQ(answers->found, (std::vector<std::string>{"bob", "carol"})) << "not " << group;
}

TEST_F(GroupChat, oneToOneRoomsAndRoomsWithoutFactory) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3", false);

    auto aliceRoom = createRoom(alice, "Dummy subject", {"bob"}, false);
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}}));
    for (const auto &room : {aliceRoom, bobRoom}) {
        EXPECT_TRUE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)));
        EXPECT_TRUE(room->getMe()->isAdmin());
    }
    auto params = alice.core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
    EXPECT_EQ(alice.core->searchChatRoom(params, nullptr, nullptr, {address("bob")}), aliceRoom);
    EXPECT_FALSE(alice.core->searchChatRoom(params, nullptr, nullptr, {address("carol")}));

    auto failing = createRoom(carol, "Nowhere", {"alice", "bob"});
    ASSERT_TRUE(failing);
    ASSERT_TRUE(run([&] { return failing->getState() == RoomState::CreationFailed; }));
    EXPECT_TRUE(failing->isReadOnly());
    EXPECT_FALSE(failing->createMessageFromUtf8("hello"));
}

// A room outlives its core: after a restart the participants, admins, subject and history are there, and the room
// follows its server again.
TEST_F(GroupChat, roomSurvivesARestart) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, "Kept", {"bob"});
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}}));
    const std::string identifier = bobRoom->getIdentifier();
    bobRoom.reset();
    ASSERT_TRUE(restart(bob));
    bobRoom = roomOf(bob);
    ASSERT_TRUE(bobRoom);
    EXPECT_EQ(bobRoom->getIdentifier(), identifier);
    EXPECT_EQ(bobRoom->getState(), RoomState::Created);
    EXPECT_EQ(bobRoom->getSubject(), "Kept");
    EXPECT_EQ(usernames(bobRoom->getParticipants()), (std::vector<std::string>{"alice"}));
    EXPECT_EQ(notices(bobRoom), (std::vector<std::string>{"1::"}));

    // Subscribed again, it hears what changes.
    aliceRoom->setSubject("Kept and renamed");
    ASSERT_TRUE(run([&] { return bobRoom->getSubject() == "Kept and renamed"; }));
}

class ReadWatch : public ChatRoomListener {
public:
    void onChatRoomRead(const std::shared_ptr<ChatRoom> &) override { ++reads; }
    int reads = 0;
};

// Two devices of one user follow the same room: what one of them reads counts as read on the other, which tells
// its listeners and the core's and sends no notice of its own; the author sees the message read once.
TEST_F(GroupChat, readingOnOneDeviceMarksTheRoomReadOnTheOther) {
    auto &phone = join("alice", "alice-pass-1");
    auto &desk = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto bobRoom = createRoom(bob, "Two devices", {"alice", "carol"});
    std::shared_ptr<ChatRoom> phoneRoom, deskRoom, carolRoom;
    ASSERT_TRUE(run([&] {
        phoneRoom = roomOf(phone);
        deskRoom = roomOf(desk);
        carolRoom = roomOf(carol);
        return bobRoom->getState() == RoomState::Created && phoneRoom && phoneRoom->getState() == RoomState::Created &&
               deskRoom && deskRoom->getState() == RoomState::Created && carolRoom &&
               carolRoom->getState() == RoomState::Created;
    })) << kamailio->log();
    auto bobRecorder = std::make_shared<RoomRecorder>();
    bobRoom->addListener(bobRecorder);
    auto first = bobRoom->createMessageFromUtf8("first");
    first->send();
    auto second = bobRoom->createMessageFromUtf8("second");
    second->send();
    ASSERT_TRUE(run([&] {
        return phone.recorder->messages.size() == 2 && desk.recorder->messages.size() == 2 &&
               carol.recorder->messages.size() == 2;
    }));
    EXPECT_EQ(deskRoom->getUnreadMessagesCount(), 2);
    auto phoneWatch = std::make_shared<ReadWatch>();
    auto deskWatch = std::make_shared<ReadWatch>();
    phoneRoom->addListener(phoneWatch);
    deskRoom->addListener(deskWatch);

    phoneRoom->markAsRead();
    ASSERT_TRUE(run([&] { return deskWatch->reads == 1; }));
    EXPECT_EQ(deskRoom->getUnreadMessagesCount(), 0);
    for (const auto &message : desk.recorder->messages)
        EXPECT_TRUE(message->isRead()) << message->getUtf8Text();
    EXPECT_EQ(desk.recorder->read, std::vector<std::shared_ptr<ChatRoom>>{deskRoom});
    // Carol read nothing: nothing changes for her.
    EXPECT_EQ(carolRoom->getUnreadMessagesCount(), 2);
    EXPECT_TRUE(carol.recorder->read.empty());

    // Bob hears of alice's reading from the phone; once carol reads too, his messages are read by everyone.
    ASSERT_TRUE(run([&] { return bobRecorder->saw("imdn:alice:7"); }));
    deskRoom->markAsRead();
    carolRoom->markAsRead();
    ASSERT_TRUE(run([&] { return second->getState() == MessageState::Displayed; }));
    EXPECT_EQ(first->getState(), MessageState::Displayed);
    // The phone heard its own notice come back and did not count the room read again.
    EXPECT_EQ(phoneWatch->reads, 1);
    EXPECT_EQ(deskWatch->reads, 1);
}

// The server knows members by the From of requests the proxy authenticated: the same requests sent straight to it
// in a member's name are refused and change nothing, while the members' own, through the proxy, go on working.
TEST_F(GroupChat, requestsThatBypassTheProxyAreRefused) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, "Vouched", {"bob"});
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}}));
    const std::string room = aliceRoom->getPeerAddress()->asStringUriOnly();
    const std::string aliceUri = "sip:alice@" + kamailio->domain();
    const std::string bobUri = "sip:bob@" + kamailio->domain();

    FocusController forger("<" + aliceUri + ">");
    ASSERT_TRUE(forger.valid());
    focus::ConferenceDocument removal;
    removal.entity = room;
    removal.state = "partial";
    focus::UserEntry gone;
    gone.entity = bobUri;
    gone.state = "deleted";
    removal.users.push_back(gone);
    chat::CpimMessage cpim;
    cpim.from = aliceUri;
    cpim.to = room;
    cpim.messageId = "forged";
    cpim.contentType = "text/plain";
    cpim.content = "not from alice";
    const std::pair<const char *, std::function<nua_handle_t *()>> requests[] = {
        {"creation",
         [&] {
             return forger.invite(focus->chatFactoryUri(), std::string(focus::ResourceListType),
                                  focus::writeResourceList({bobUri}), "Forged");
         }},
        {"subscription", [&] { return forger.subscribe(room); }},
        {"message", [&] { return forger.message(room, "message/cpim", chat::writeCpim(cpim)); }},
        {"removal",
         [&] {
             return forger.message(room, std::string(focus::ConferenceInfoType),
                                   focus::writeConferenceDocument(removal));
         }},
    };
    for (const auto &[name, send] : requests) {
        auto *handle = send();
        ASSERT_TRUE(run([&] {
            forger.step();
            return forger.answer(handle).has_value();
        })) << name;
        EXPECT_EQ(forger.answer(handle), 403) << name;
    }
    EXPECT_EQ(focus->chatRoomCount(), 1u);
    EXPECT_TRUE(forger.notifications.empty());

    // The members' own requests still pass: bob hears alice, and the room keeps both of them.
    aliceRoom->createMessageFromUtf8("from alice")->send();
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 1; }));
    EXPECT_EQ(bob.recorder->messages.front()->getUtf8Text(), "from alice");
    EXPECT_EQ(usernames(bobRoom->getParticipants()), (std::vector<std::string>{"alice"}));
    EXPECT_EQ(usernames(aliceRoom->getParticipants()), (std::vector<std::string>{"bob"}));
}

// The devices a room tells of, as "added|removed|state:user[:state]" lines.
class DeviceRecorder : public ChatRoomListener {
public:
    void onParticipantDeviceAdded(const std::shared_ptr<ChatRoom> &,
                                  const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("added:" + userOf(e));
    }
    void onParticipantDeviceRemoved(const std::shared_ptr<ChatRoom> &,
                                    const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("removed:" + userOf(e));
    }
    void onParticipantDeviceStateChanged(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e,
                                         ParticipantDevice::State state) override {
        lines.push_back("state:" + userOf(e) + ":" + std::to_string(static_cast<int>(state)));
        events.push_back(e);
    }
    void onParticipantRemoved(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("gone:" + userOf(e));
    }
    static std::string userOf(const std::shared_ptr<const EventLog> &e) {
        return e->getParticipantAddress() ? e->getParticipantAddress()->getUsername() : "?";
    }
    std::vector<std::string> lines;
    std::vector<std::shared_ptr<const EventLog>> events;
};

// A member's device that starts following the room is told as added and Present, one that stops as removed and
// Left, each with the device entry, which the history does not keep.
TEST_F(GroupChat, devicesThatComeAndGoTellTheirState) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, "Devices", {"bob"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created &&
               aliceRoom->getParticipants().size() == 1 && !aliceRoom->getParticipants().front()->getDevices().empty();
    }));
    auto devices = std::make_shared<DeviceRecorder>();
    aliceRoom->addListener(devices);
    const auto before = notices(aliceRoom);

    ASSERT_TRUE(aliceRoom->addParticipants({address("carol")}));
    ASSERT_TRUE(run([&] {
        carolRoom = roomOf(carol);
        return carolRoom && carolRoom->getState() == RoomState::Created &&
               std::find(devices->lines.begin(), devices->lines.end(), "state:carol:1") != devices->lines.end();
    }));
    EXPECT_EQ(devices->lines, (std::vector<std::string>{"added:carol", "state:carol:1"}));
    ASSERT_EQ(devices->events.size(), 1u);
    EXPECT_EQ(devices->events.front()->getType(), Type::ConferenceParticipantDeviceAdded);
    ASSERT_TRUE(devices->events.front()->getDeviceAddress());

    devices->lines.clear();
    const auto bobAtAlice = aliceRoom->getParticipants().front()->getAddress()->getUsername() == "bob"
                                ? aliceRoom->getParticipants().front()
                                : aliceRoom->getParticipants().back();
    const auto bobDevice = bobAtAlice->getDevices().front();
    aliceRoom->removeParticipant(bobAtAlice);
    ASSERT_TRUE(run([&] { return bobRoom->getState() == RoomState::Terminated && devices->lines.size() == 3; }));
    EXPECT_EQ(devices->lines, (std::vector<std::string>{"removed:bob", "state:bob:3", "gone:bob"}));
    EXPECT_EQ(bobDevice->getState(), ParticipantDevice::State::Left);
    // Only the participants' coming and going stay in the history.
    auto after = before;
    after.push_back("6:carol:");
    after.push_back("7:bob:");
    EXPECT_EQ(notices(aliceRoom), after);
}

// The side's core takes at most burst messages of one sender, then perSecond a second.
void limitSenders(Side &side, int burst, int perSecond) {
    side.core->getConfig()->setInt("chat", "incoming_messages_burst_per_sender", burst);
    side.core->getConfig()->setInt("chat", "incoming_messages_per_second_per_sender", perSecond);
}

std::vector<std::string> textsOf(const std::vector<std::shared_ptr<ChatMessage>> &messages) {
    std::vector<std::string> texts;
    for (const auto &message : messages)
        texts.push_back(message->getUtf8Text());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Everything in a room comes from the room's address: the rate limits count each member the room relays for as a
// sender of its own, so one member's messages leave room for the others'.
TEST_F(GroupChat, eachMemberCountsOnItsOwnAgainstTheRateLimits) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, "Limits", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}, {&carol, &carolRoom}}));
    // Three messages of each sender, ever.
    limitSenders(bob, 3, 0);
    for (const auto &text : {"alice 1", "alice 2"})
        aliceRoom->createMessageFromUtf8(text)->send();
    for (const auto &text : {"carol 1", "carol 2"})
        carolRoom->createMessageFromUtf8(text)->send();
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 4; })) << bob.recorder->messages.size();
    EXPECT_EQ(textsOf(bob.recorder->messages), (std::vector<std::string>{"alice 1", "alice 2", "carol 1", "carol 2"}));
}

// A member's side that turns relayed messages away for a moment (one sender too fast) gets them again later: none
// is lost, and the author sees each one reach everyone.
TEST_F(GroupChat, messagesTurnedAwayForAMomentAreRelayedAgain) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, "Patience", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}, {&carol, &carolRoom}}));
    limitSenders(bob, 2, 1);
    std::vector<std::shared_ptr<ChatMessage>> sent;
    std::vector<std::string> texts;
    for (int i = 1; i <= 5; ++i) {
        texts.push_back("burst " + std::to_string(i));
        sent.push_back(aliceRoom->createMessageFromUtf8(texts.back()));
        sent.back()->send();
    }
    ASSERT_TRUE(run([&] { return carol.recorder->messages.size() == 5; }));
    // Bob's side took two at once; the focus brings him the rest as his side lets it in.
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 5; }, 30s)) << bob.recorder->messages.size();
    EXPECT_EQ(textsOf(bob.recorder->messages), texts);
    ASSERT_TRUE(run([&] {
        return std::all_of(sent.begin(), sent.end(),
                           [](const auto &message) { return message->getState() == MessageState::DeliveredToUser; });
    }));
}

// A member whose side turns every message away for good is told to the author as not delivered to her, not left
// as sent; the others' receipts come as ever.
TEST_F(GroupChat, aMemberWhoRefusesTheMessagesShowsAsNotDeliveredToHer) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, "Refusals", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}, {&carol, &carolRoom}}));
    // Carol's side now takes no text at all: each is too large for it.
    carol.core->getConfig()->setInt("chat", "max_incoming_message_size", 1);
    auto recorder = std::make_shared<RoomRecorder>();
    aliceRoom->addListener(recorder);

    auto message = aliceRoom->createMessageFromUtf8("anyone there?");
    message->send();
    ASSERT_TRUE(run([&] { return recorder->saw("imdn:carol:3") && recorder->saw("imdn:bob:6"); }))
        << kamailio->log();
    EXPECT_TRUE(carol.recorder->messages.empty());
    const auto refused = message->getParticipantsByImdnState(MessageState::NotDelivered);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front()->getParticipant()->getAddress()->getUsername(), "carol");
    EXPECT_EQ(message->getParticipantsByImdnState(MessageState::DeliveredToUser).size(), 1u);
    // What reached the server stays sent: sending it again would reach bob twice.
    EXPECT_EQ(message->getState(), MessageState::Delivered);
}

// A member whose side takes no kind of request the room sends (a plain-text client refuses the invitation as 415) is
// out of the room for everyone: the history tells it, and no message waits on her.
TEST_F(GroupChat, aMemberWhoseSideCannotTakeTheRoomIsOutOfIt) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, "Plain", {"bob"});
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}}));
    const auto port = testpeers::freePort();
    testpeers::Sipp::Options registration;
    registration.scenario = "register.xml";
    registration.target = kamailio->address(testpeers::Transport::Udp);
    registration.service = "dave";
    registration.authUser = "dave";
    registration.authPassword = "dave-pass-4";
    registration.keys = {{"domain", kamailio->domain()}, {"expires", "300"}};
    registration.localPort = port;
    const auto registered = testpeers::Sipp::run(registration);
    ASSERT_TRUE(registered.success) << registered.describe();
    testpeers::Sipp::Options refusing;
    refusing.scenario = "refuse_unsupported.xml";
    refusing.service = "dave";
    refusing.localPort = port;
    refusing.timeout = 20s;
    testpeers::Sipp dave(refusing);
    ASSERT_TRUE(dave.waitListening(20s));

    ASSERT_TRUE(aliceRoom->addParticipants({address("dave")}));
    ASSERT_TRUE(run([&] { return notices(aliceRoom).size() == 3 && notices(bobRoom).size() == 3; })) << kamailio->log();
    const std::vector<std::string> expected{"1::", "6:dave:", "7:dave:"};
    EXPECT_EQ(notices(aliceRoom), expected);
    EXPECT_EQ(notices(bobRoom), expected);
    EXPECT_EQ(usernames(aliceRoom->getParticipants()), (std::vector<std::string>{"bob"}));
    EXPECT_EQ(usernames(bobRoom->getParticipants()), (std::vector<std::string>{"alice"}));
    EXPECT_TRUE(dave.wait().success);
}

// A member who is only away (nobody registered under her name) stays one: she is invited again when she comes.
TEST_F(GroupChat, aMemberWhoIsAwayStaysInTheRoom) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, "Away", {"bob"});
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}}));
    ASSERT_TRUE(aliceRoom->addParticipants({address("dave")}));
    ASSERT_TRUE(run([&] { return bobRoom->getParticipants().size() == 2; }));
    // The proxy's answer to dave's invitation has come once that to alice's message after it has.
    auto message = aliceRoom->createMessageFromUtf8("who is there?");
    message->send();
    ASSERT_TRUE(run([&] { return message->getParticipantsByImdnState(MessageState::NotDelivered).size() == 1; }))
        << kamailio->log();
    EXPECT_EQ(notices(aliceRoom), (std::vector<std::string>{"1::", "6:dave:"}));
    EXPECT_EQ(usernames(aliceRoom->getParticipants()), (std::vector<std::string>{"bob", "dave"}));
}

// The message callbacks of a room, as "callback[:detail]" lines in the order they came.
class MessageCallbacks : public ChatRoomListener {
public:
    void onChatMessageShouldBeStored(const std::shared_ptr<ChatRoom> &,
                                     const std::shared_ptr<ChatMessage> &m) override {
        lines.push_back("store:" + m->getUtf8Text());
    }
    void onMessageReceived(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<ChatMessage> &m) override {
        lines.push_back("message:" + m->getUtf8Text());
    }
    void onChatMessageReceived(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("entry:" + e->getChatMessage()->getUtf8Text());
    }
    void onChatMessagesReceived(const std::shared_ptr<ChatRoom> &,
                                const std::list<std::shared_ptr<const EventLog>> &events) override {
        lines.push_back("entries:" + std::to_string(events.size()));
    }
    void onChatMessageSending(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("sending:" + e->getChatMessage()->getUtf8Text());
    }
    void onChatMessageSent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("sent:" + e->getChatMessage()->getUtf8Text());
    }
    void onNewMessageReaction(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<ChatMessage> &,
                              const std::shared_ptr<const ChatMessageReaction> &r) override {
        lines.push_back("reaction:" + r->getFromAddress()->getUsername() + ":" + r->getBody());
    }
    void onEphemeralEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &e) override {
        lines.push_back("ephemeral:" + std::to_string(static_cast<int>(e->getType())) + ":" +
                        std::to_string(e->getEphemeralMessageLifetime()));
    }
    void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatRoom> &,
                                        const std::shared_ptr<const EventLog> &) override {
        lines.push_back("countdown");
    }
    void onEphemeralMessageDeleted(const std::shared_ptr<ChatRoom> &,
                                   const std::shared_ptr<const EventLog> &) override {
        lines.push_back("deleted");
    }
    bool saw(const std::string &line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};

// A message's life in a group room as the room listeners hear it: its sending and sending off, its storing and
// arrival, a reaction, the room's ephemeral setting turned on, changed and off, and an ephemeral message counting
// down once read and vanishing from every store.
TEST_F(GroupChat, messageCallbacksFollowAMessageThroughTheRoom) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, "Callbacks", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}, {&carol, &carolRoom}}));
    auto aliceHeard = std::make_shared<MessageCallbacks>();
    auto bobHeard = std::make_shared<MessageCallbacks>();
    aliceRoom->addListener(aliceHeard);
    bobRoom->addListener(bobHeard);

    auto message = aliceRoom->createMessageFromUtf8("hello room");
    message->send();
    ASSERT_TRUE(run([&] { return aliceHeard->saw("sent:hello room") && bobHeard->saw("entries:1"); }));
    EXPECT_EQ(aliceHeard->lines, (std::vector<std::string>{"sending:hello room", "sent:hello room"}));
    EXPECT_EQ(bobHeard->lines,
              (std::vector<std::string>{"store:hello room", "entry:hello room", "message:hello room", "entries:1"}));
    ASSERT_EQ(bob.recorder->messages.size(), 1u);
    bob.recorder->messages.front()->createReaction("👍")->send();
    ASSERT_TRUE(run([&] { return aliceHeard->saw("reaction:bob:👍"); }));

    // Ephemeral messages on for a minute, then for a second; events 15 and 14 reach bob, with their lifetimes.
    bobHeard->lines.clear();
    aliceHeard->lines.clear();
    ASSERT_EQ(aliceRoom->activateEphemeral(60), 0);
    ASSERT_TRUE(run([&] { return bobRoom->ephemeralEnabled() && carolRoom->ephemeralEnabled(); }));
    ASSERT_EQ(aliceRoom->activateEphemeral(1), 0);
    ASSERT_TRUE(run([&] { return bobRoom->getEphemeralLifetime() == 1 && carolRoom->getEphemeralLifetime() == 1; }));
    EXPECT_EQ(bobHeard->lines, (std::vector<std::string>{"ephemeral:15:60", "ephemeral:14:1"}));

    auto fleeting = aliceRoom->createMessageFromUtf8("gone soon");
    fleeting->send();
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 2 && carol.recorder->messages.size() == 2; }));
    EXPECT_TRUE(bob.recorder->messages.back()->isEphemeral());
    // Read by bob, it counts down at bob's; at alice's only once everyone read it.
    bobRoom->markAsRead();
    ASSERT_TRUE(run([&] { return bobHeard->saw("deleted"); }));
    EXPECT_TRUE(bobHeard->saw("countdown"));
    EXPECT_FALSE(aliceHeard->saw("countdown"));
    carolRoom->markAsRead();
    ASSERT_TRUE(run([&] { return aliceHeard->saw("deleted"); }));
    const auto texts = [](const std::shared_ptr<ChatRoom> &room) {
        std::vector<std::string> found;
        for (const auto &event : room->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::ChatMessage)))
            found.push_back(event->getChatMessage()->getUtf8Text());
        return found;
    };
    EXPECT_EQ(texts(aliceRoom), std::vector<std::string>{"hello room"});
    EXPECT_EQ(texts(bobRoom), std::vector<std::string>{"hello room"});

    ASSERT_EQ(aliceRoom->deactivateEphemeral(), 0);
    ASSERT_TRUE(run([&] { return !bobRoom->ephemeralEnabled(); }));
    EXPECT_EQ(bobHeard->lines.back(), "ephemeral:16:1");
    std::vector<std::string> ephemeralNotices;
    for (const auto &line : notices(bobRoom))
        if (line.starts_with("14") || line.starts_with("15") || line.starts_with("16"))
            ephemeralNotices.push_back(line.substr(0, 2));
    EXPECT_EQ(ephemeralNotices, (std::vector<std::string>{"15", "14", "16"}));
}

class AddressWatch : public ChatRoomListener {
public:
    void onConferenceAddressGeneration(const std::shared_ptr<ChatRoom> &) override { generated = true; }
    bool generated = false;
};

// A core that stops between the server's answer to the creation and the room's first state keeps the room
// CreationPending; the next start joins it again once registered, or fails it when the server refuses it.
TEST_F(GroupChat, roomCutShortWhileBeingMadeIsJoinedOrFailedAtTheNextStart) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    // Creates a room and stops alice's core as soon as its address is known; returns its identifier. The focus
    // stands still from its answer on, so that the room's state cannot reach alice before she stops.
    const auto cutShort = [&](const std::string &subject, bool group) {
        const auto rooms = focus->chatRoomCount();
        auto room = createRoom(alice, subject, {"bob"}, group);
        auto watch = std::make_shared<AddressWatch>();
        room->addListener(watch);
        EXPECT_TRUE(run([&] { return focus->chatRoomCount() > rooms; }));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!watch->generated && std::chrono::steady_clock::now() < deadline) {
            alice.core->iterate();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(watch->generated);
        EXPECT_EQ(room->getState(), RoomState::CreationPending);
        const std::string identifier = room->getIdentifier();
        room->removeListener(watch);
        alice.core->stop();
        return identifier;
    };
    const auto stored = [&](const std::string &identifier) {
        for (const auto &room : alice.account->getChatRooms())
            if (room->getIdentifier() == identifier)
                return room;
        return std::shared_ptr<ChatRoom>();
    };

    const std::string kept = cutShort("Kept by the server", true);
    ASSERT_TRUE(restart(alice));
    auto room = stored(kept);
    ASSERT_TRUE(room);
    ASSERT_TRUE(run([&] { return room->getState() == RoomState::Created; }));
    EXPECT_EQ(usernames(room->getParticipants()), (std::vector<std::string>{"bob"}));
    ASSERT_TRUE(room->getMe());
    EXPECT_TRUE(room->getMe()->isAdmin());
    EXPECT_EQ(notices(room), (std::vector<std::string>{"1::"}));
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return bobRoom && bobRoom->getState() == RoomState::Created;
    }));
    room->createMessageFromUtf8("made after all")->send();
    ASSERT_TRUE(run([&] { return bob.recorder->messages.size() == 1; }));

    // In a room of two bob is an admin as well: he removes alice while her core is away.
    const std::string forgotten = cutShort("Refused by the server", false);
    std::shared_ptr<ChatRoom> bobSecond;
    ASSERT_TRUE(run([&] {
        for (const auto &candidate : bob.account->getChatRooms())
            if (candidate != bobRoom && candidate->getState() == RoomState::Created)
                bobSecond = candidate;
        return bobSecond && bobSecond->getParticipants().size() == 1;
    }));
    bobSecond->removeParticipant(bobSecond->getParticipants().front());
    ASSERT_TRUE(run([&] { return bobSecond->getParticipants().empty(); }));
    ASSERT_TRUE(restart(alice));
    room = stored(forgotten);
    ASSERT_TRUE(room);
    ASSERT_TRUE(run([&] { return room->getState() == RoomState::CreationFailed; }));
    EXPECT_TRUE(room->isReadOnly());
}

// Notices and reactions count only from the room's participants: a request in the room's name about someone else
// changes nothing, while the participants' own ones arrive.
TEST_F(GroupChat, noticesAndReactionsOfStrangersAreIgnored) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, "Guarded", {"bob"});
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(allCreated(aliceRoom, {{&bob, &bobRoom}}));
    auto recorder = std::make_shared<RoomRecorder>();
    aliceRoom->addListener(recorder);
    auto message = aliceRoom->createMessageFromUtf8("only for members");
    message->send();
    ASSERT_TRUE(run([&] { return message->getState() == MessageState::DeliveredToUser; }));

    // Someone who is not in the room writes to alice in the room's name.
    FocusController forger("<" + aliceRoom->getPeerAddress()->asStringUriOnly() + ">");
    ASSERT_TRUE(forger.valid());
    const std::string mallory = "sip:mallory@" + kamailio->domain();
    const auto forged = [&](const std::string &contentType, const std::string &content, bool reaction) {
        chat::CpimMessage cpim;
        cpim.from = mallory;
        cpim.to = "sip:alice@" + kamailio->domain();
        cpim.messageId = "forged-" + contentType;
        if (reaction)
            cpim.reactionTo = message->getMessageId();
        cpim.contentType = contentType;
        cpim.content = content;
        auto handle = forger.message(alice.account->getContactAddress()->asStringUriOnly(), "message/cpim",
                                     chat::writeCpim(cpim), "<sip:alice@" + kamailio->domain() + ">");
        // Taken and answered: alice read it and ignored what it says.
        return run([&] {
                   forger.step();
                   return forger.answer(handle).has_value();
               }) &&
               forger.answer(handle) == 200;
    };
    chat::ImdnNotice displayed;
    displayed.messageId = message->getMessageId();
    displayed.kind = chat::ImdnNotice::Kind::Displayed;
    displayed.dateTime = chat::utcNow();
    ASSERT_TRUE(forged("message/imdn+xml", chat::writeImdn(displayed), false));
    ASSERT_TRUE(forged("application/vnd.parlovox.reaction", "😈", true));
    EXPECT_EQ(message->getState(), MessageState::DeliveredToUser);
    EXPECT_TRUE(message->getReactions().empty());

    // Bob's own reaction and display do arrive.
    ASSERT_EQ(bob.recorder->messages.size(), 1u);
    bob.recorder->messages.front()->createReaction("👍")->send();
    bobRoom->markAsRead();
    ASSERT_TRUE(
        run([&] { return message->getState() == MessageState::Displayed && !message->getReactions().empty(); }));
    const auto reactions = message->getReactions();
    ASSERT_EQ(reactions.size(), 1u);
    EXPECT_EQ(reactions.front()->getFromAddress()->getUsername(), "bob");
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"imdn:bob:6", "imdn:bob:7"}));
}

// The conversation list's filter: a room is found by its subject, a basic room by its peer and a conference room by
// its other participants, ignoring case; the user's own address, a room's address at its server and LIKE's wildcards
// find nothing.
TEST_F(GroupChat, filterFindsRoomsBySubjectPeerAndParticipants) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    auto group = createRoom(alice, "Launch Straße", {"bob", "carol"});
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(allCreated(group, {{&bob, &bobRoom}, {&carol, &carolRoom}}));
    auto withDave = alice.roomWith("sip:dave@" + kamailio->domain());
    ASSERT_TRUE(withDave);

    const auto names = [&](const std::string &filter) {
        std::vector<std::string> found;
        for (const auto &room : alice.account->filterChatRooms(filter))
            found.push_back(room == group ? "group" : room == withDave ? "dave" : room->getIdentifier());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::string serverHost = group->getPeerAddress()->getDomain();
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"", {"dave", "group"}},
        {"LAUNCH straße", {"group"}},
        {"launch STRASSE", {"group"}},
        {"BoB", {"group"}},
        {"dave@", {"dave"}},
        {"alice", {}},
        {serverHost + ":" + std::to_string(group->getPeerAddress()->getPort()), {}},
        {"%", {}},
        {"_", {}},
    };
    for (const auto &[filter, expected] : cases)
        EXPECT_EQ(names(filter), expected) << "filter \"" << filter << "\"";
    EXPECT_TRUE(bob.account->filterChatRooms("dave").empty());
}

// The unread count of every account of the core: it falls as rooms are read, and an account removed takes its
// rooms' count with it.
TEST_F(GroupChat, unreadCountCoversEveryAccountOfTheCore) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    alice.core->addAuthInfo(Factory::get()->createAuthInfo("dave", "", "dave-pass-4", "", "", kamailio->domain()));
    auto params = alice.core->createAccountParams();
    params->setIdentityAddress(address("dave"));
    params->setServerAddress(Factory::get()->createAddress(kamailio->proxyUri(testpeers::Transport::Udp)));
    auto dave = alice.core->createAccount(params);
    ASSERT_EQ(alice.core->addAccount(dave), 0);
    ASSERT_TRUE(run([&] { return dave->getState() == RegistrationState::Ok; }));

    auto toAlice = bob.roomWith("sip:alice@" + kamailio->domain());
    auto toDave = bob.roomWith("sip:dave@" + kamailio->domain());
    toAlice->createMessageFromUtf8("one")->send();
    toAlice->createMessageFromUtf8("two")->send();
    toDave->createMessageFromUtf8("three")->send();
    ASSERT_TRUE(run([&] { return alice.core->getUnreadChatMessageCountFromActiveLocals() == 3; }))
        << alice.core->getUnreadChatMessageCountFromActiveLocals();
    EXPECT_EQ(alice.account->getUnreadChatMessageCount(), 2);

    alice.account->getChatRooms().front()->markAsRead();
    EXPECT_EQ(alice.core->getUnreadChatMessageCountFromActiveLocals(), 1);
    alice.core->removeAccount(dave);
    EXPECT_EQ(alice.core->getUnreadChatMessageCountFromActiveLocals(), 0);
}

} // namespace
} // namespace parlovox::test
