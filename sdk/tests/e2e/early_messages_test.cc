#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <parlovox/chat_message.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/content.hh>
#include <parlovox/participant_info.hh>

#include "chat/chat_sides.hh"
#include "e2e/encrypted_room.hh"

namespace parlovox::test {
namespace {

using RoomState = ChatRoom::State;
using MessageState = ChatMessage::State;

constexpr int ConferenceCapability = static_cast<int>(ChatRoom::Capabilities::Conference);
constexpr int EncryptedCapability = static_cast<int>(ChatRoom::Capabilities::Encrypted);

// A received message as a line: its text, "forward:" before a forwarded one, "meeting:" and the subject for an
// invitation; "clear:" before anything that came in a room without end-to-end encryption.
std::string lineOf(const std::shared_ptr<ChatMessage> &message) {
    const auto room = message->getChatRoom();
    std::string line = room && room->hasCapability(EncryptedCapability) ? "" : "clear:";
    if (message->hasConferenceInvitationContent()) {
        const auto info = Factory::get()->createConferenceInfoFromIcalendarContent(message->getContents().front());
        return line + "meeting:" + (info ? info->getSubject() : "?");
    }
    return line + (message->isForward() ? "forward:" : "") + message->getUtf8Text();
}

struct Invitations final : ConferenceSchedulerListener {
    void onStateChanged(const std::shared_ptr<ConferenceScheduler> &, ConferenceScheduler::State s) override {
        state = s;
    }
    void onInvitationsSent(const std::shared_ptr<ConferenceScheduler> &,
                           const std::list<std::shared_ptr<Address>> &failedInvitees) override {
        sent = true;
        for (const auto &address : failedInvitees)
            failed.push_back(address->getUsername());
    }
    ConferenceScheduler::State state = ConferenceScheduler::State::Idle;
    bool sent = false;
    std::vector<std::string> failed;
};

class EarlyMessages;

// What alice does right after she asks for a new conversation, and what each other member then reads, in order.
struct EarlyCase {
    const char *name;
    std::function<void(EarlyMessages &)> act;
    std::map<std::string, std::vector<std::string>> expected;
};

// Alice, bob and carol with their keys at the key server: what alice sends into a conference room before the server
// made it waits in the room and goes, in order, once the room is Created.
class EarlyMessages : public EncryptedRoomTest, public ::testing::WithParamInterface<EarlyCase> {
public:
    using EncryptedRoomTest::address;
    using EncryptedRoomTest::focus;
    using EncryptedRoomTest::kamailio;
    using EncryptedRoomTest::run;

    void SetUp() override {
        EncryptedRoomTest::SetUp();
        alice = &join("alice", "alice-pass-1");
        bob = &join("bob", "bob-pass-2");
        carol = &join("carol", "carol-pass-3");
        for (auto *member : {bob, carol}) {
            auto recorder = std::make_shared<ChatRecorder>();
            member->core->addListener(recorder);
            recorders[member->account->getParams()->getIdentityAddress()->getUsername()] = recorder;
        }
    }

    std::shared_ptr<ConferenceParams> conversationParams(bool group, int securityLevel = 2) {
        auto params = alice->core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
        params->enableGroup(group);
        params->setSubject(group ? "Early" : "Dummy subject");
        params->setAccount(alice->account);
        params->setSecurityLevel(securityLevel);
        return params;
    }

    // Alice's new conversation, handed back before its server made it.
    std::shared_ptr<ChatRoom> open(const std::vector<std::string> &others, bool group) {
        std::list<std::shared_ptr<Address>> participants;
        for (const auto &user : others)
            participants.push_back(address(user));
        auto room = alice->core->createChatRoom(conversationParams(group), participants);
        EXPECT_TRUE(room);
        if (room) {
            EXPECT_NE(room->getState(), RoomState::Created);
        }
        return room;
    }

    void send(const std::shared_ptr<ChatMessage> &message) {
        ASSERT_TRUE(message);
        auto states = std::make_shared<StateRecorder>();
        message->addListener(states);
        sent.emplace_back(message, states);
        message->send();
    }

    // What a member read in conference rooms, as lines.
    std::vector<std::string> readBy(const std::string &user) const {
        std::vector<std::string> lines;
        const auto &recorder = *recorders.at(user);
        for (std::size_t i = 0; i < recorder.messages.size(); ++i)
            if (recorder.rooms[i]->hasCapability(ConferenceCapability))
                lines.push_back(lineOf(recorder.messages[i]));
        return lines;
    }

    Member *alice = nullptr;
    Member *bob = nullptr;
    Member *carol = nullptr;
    std::map<std::string, std::shared_ptr<ChatRecorder>> recorders;
    std::vector<std::pair<std::shared_ptr<ChatMessage>, std::shared_ptr<StateRecorder>>> sent;
};

// A message alice got from bob in their basic room goes on into a new group, with a word of her own after it.
void forwardIntoANewGroup(EarlyMessages &t) {
    auto basic = t.bob->core->createConferenceParams(nullptr);
    basic->enableChat(true);
    basic->setAccount(t.bob->account);
    auto bobsRoom = t.bob->core->createChatRoom(basic, {t.address("alice")});
    ASSERT_TRUE(bobsRoom);
    auto got = std::make_shared<ChatRecorder>();
    t.alice->core->addListener(got);
    bobsRoom->createMessageFromUtf8("the plan, straße 5")->send();
    ASSERT_TRUE(t.run([&] { return !got->messages.empty(); })) << t.kamailio->log();

    auto room = t.open({"bob", "carol"}, true);
    ASSERT_TRUE(room);
    t.send(room->createForwardMessage(got->messages.front()));
    t.send(room->createMessageFromUtf8("see above 👆"));
}

// The first words typed into a secure conversation that is still being made.
void typedIntoANewSecureConversation(EarlyMessages &t) {
    auto room = t.open({"bob"}, false);
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->isReadOnly());
    for (const char *text : {"are you there?", "it is me", "alice"})
        t.send(room->createMessageFromUtf8(text));
}

// Invitations to a meeting over end-to-end rooms, and then a word in the conversation with bob, which is the one
// the invitation is on its way in.
void meetingInvitationsOverEndToEndRooms(EarlyMessages &t) {
    auto params = t.alice->account->getParams()->clone();
    params->setAudioVideoConferenceFactoryAddress(Factory::get()->createAddress(t.focus->audioVideoFactoryUri()));
    t.alice->account->setParams(params);
    auto info = Factory::get()->createConferenceInfo();
    info->setOrganizer(t.address("alice"));
    info->setSubject("Budget, 会議");
    info->setDateTime(std::time(nullptr) + 3600);
    info->setDuration(30);
    info->setParticipantInfos({Factory::get()->createParticipantInfo(t.address("bob")),
                               Factory::get()->createParticipantInfo(t.address("carol"))});
    auto scheduler = t.alice->core->createConferenceScheduler(t.alice->account);
    auto invitations = std::make_shared<Invitations>();
    scheduler->addListener(invitations);
    scheduler->setInfo(info);
    ASSERT_TRUE(t.run([&] { return invitations->state == ConferenceScheduler::State::Ready; }));

    auto invitationParams = t.conversationParams(false);
    invitationParams->setSubject("Meeting invitation");
    invitationParams->getChatParams()->deactivateEphemeral();
    scheduler->sendInvitations(invitationParams);
    auto room = t.open({"bob"}, false);
    ASSERT_TRUE(room);
    t.send(room->createMessageFromUtf8("see you there"));

    ASSERT_TRUE(t.run([&] { return invitations->sent; }, 20s));
    EXPECT_TRUE(invitations->failed.empty()) << ::testing::PrintToString(invitations->failed);
    // One conversation with each invitee: the one asked for again is the scheduler's.
    std::size_t conversations = 0;
    for (const auto &each : t.alice->account->getChatRooms())
        conversations += each->hasCapability(ConferenceCapability);
    EXPECT_EQ(conversations, 2u);
    for (auto *member : {t.bob, t.carol})
        EXPECT_TRUE(t.run([&] { return member->account->getConferenceInformationList().size() == 1; }));
    // The conversation that carried the invitation is not the meeting's own.
    EXPECT_FALSE(room->getConferenceInfo());
    EXPECT_FALSE(t.bob->room()->getConferenceInfo());
}

void PrintTo(const EarlyCase &earlyCase, std::ostream *out) {
    *out << earlyCase.name;
}

const EarlyCase Cases[] = {
    {"forwardIntoANewGroup",
     forwardIntoANewGroup,
     {{"bob", {"forward:the plan, straße 5", "see above 👆"}},
      {"carol", {"forward:the plan, straße 5", "see above 👆"}}}},
    {"typedIntoANewSecureConversation",
     typedIntoANewSecureConversation,
     {{"bob", {"are you there?", "it is me", "alice"}}, {"carol", {}}}},
    {"meetingInvitationsOverEndToEndRooms",
     meetingInvitationsOverEndToEndRooms,
     {{"bob", {"meeting:Budget, 会議", "see you there"}}, {"carol", {"meeting:Budget, 会議"}}}},
};

TEST_P(EarlyMessages, arriveInOrderOnceTheRoomIsCreated) {
    GetParam().act(*this);
    if (HasFatalFailure())
        return;
    const auto &expected = GetParam().expected;
    ASSERT_TRUE(run(
        [&] {
            return std::all_of(expected.begin(), expected.end(),
                               [&](const auto &entry) { return readBy(entry.first).size() >= entry.second.size(); });
        },
        20s))
        << kamailio->log();
    for (const auto &[user, lines] : expected)
        EXPECT_EQ(readBy(user), lines) << user;
    // Each waited, then went once the room was there.
    for (const auto &[message, states] : sent) {
        ASSERT_TRUE(run([&] { return message->getState() == MessageState::DeliveredToUser; }))
            << message->getUtf8Text() << " " << static_cast<int>(message->getState());
        ASSERT_FALSE(states->states.empty());
        EXPECT_EQ(states->states.front(), MessageState::PendingDelivery) << message->getUtf8Text();
        EXPECT_EQ(std::count(states->states.begin(), states->states.end(), MessageState::NotDelivered), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyMessages, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EarlyCase> &info) { return info.param.name; });

class UnmadeRoom : public EncryptedRoomTest {};

class SlowInvitee : public EncryptedRoomTest {
protected:
    // A one-to-one end-to-end encrypted conversation with bob, made by the conference server.
    std::shared_ptr<ChatRoom> encryptedRoomWithBob(Core &organiser) {
        auto params = organiser.createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
        params->enableGroup(false);
        params->setSecurityLevel(2);
        return organiser.createChatRoom(params, {address("bob")});
    }
};

// The server relays alice's first words as soon as it made the room: an invitee that reads them before the server
// told it who the room's members are keeps them, and has them once it knows.
TEST_F(SlowInvitee, readsWhatCameBeforeTheRoomsMembersOnceItKnowsThem) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto got = std::make_shared<ChatRecorder>();
    bob.core->addListener(got);
    const auto relayedToBob = [this] {
        const std::string log = kamailio->log();
        std::size_t count = 0;
        for (auto at = log.find("MESSAGE for bob"); at != std::string::npos; at = log.find("MESSAGE for bob", at + 1))
            ++count;
        return count;
    };
    const auto before = relayedToBob();
    bob.held = true;
    auto room = encryptedRoomWithBob(*alice.core);
    ASSERT_TRUE(room);
    auto message = room->createMessageFromUtf8("first words");
    message->send();
    // The server took it and relayed it, while bob's side has not even read the room's invitation.
    ASSERT_TRUE(run([&] { return message->getState() == MessageState::Delivered && relayedToBob() > before; }))
        << kamailio->log();
    bob.held = false;
    ASSERT_TRUE(run([&] { return !got->messages.empty(); }, 20s)) << kamailio->log();
    EXPECT_EQ(got->messages.front()->getUtf8Text(), "first words");
    EXPECT_TRUE(got->rooms.front()->hasCapability(EncryptedCapability));
    EXPECT_TRUE(run([&] { return message->getState() == MessageState::DeliveredToUser; }));
}

// Bob on his phone and his tablet, the tablet slow: the proxy hands the server the phone's answer to the first
// words, so the server never hears that the tablet could not read them yet. The tablet still reads them, once it
// knows the room's members.
TEST_F(SlowInvitee, aSecondDeviceOfTheUserReadsWhatCameBeforeTheRoomsMembers) {
    auto &alice = join("alice", "alice-pass-1");
    auto &phone = join("bob", "bob-pass-2");
    auto &tablet = join("bob", "bob-pass-2");
    auto onPhone = std::make_shared<ChatRecorder>();
    phone.core->addListener(onPhone);
    auto onTablet = std::make_shared<ChatRecorder>();
    tablet.core->addListener(onTablet);
    tablet.held = true;
    auto room = encryptedRoomWithBob(*alice.core);
    ASSERT_TRUE(room);
    auto message = room->createMessageFromUtf8("first words");
    message->send();
    // The server relayed them to bob's address: the phone took them, the tablet has read nothing yet.
    ASSERT_TRUE(run([&] { return !onPhone->messages.empty() && message->getState() == MessageState::Delivered; }))
        << kamailio->log();
    tablet.held = false;
    ASSERT_TRUE(run([&] { return !onTablet->messages.empty(); }, 20s)) << kamailio->log();
    EXPECT_EQ(onTablet->messages.front()->getUtf8Text(), "first words");
    EXPECT_TRUE(onTablet->rooms.front()->hasCapability(EncryptedCapability));
    EXPECT_EQ(onTablet->rooms.front()->getState(), RoomState::Created);
    EXPECT_EQ(onTablet->messages.front()->getMessageId(), message->getMessageId());
    // Taken once, though the proxy may have brought it more than once while the tablet was not reading.
    EXPECT_FALSE(run([&] { return onTablet->messages.size() > 1; }, 2s));
    EXPECT_EQ(onPhone->messages.size(), 1u);
}

class WaitingMessages : public EncryptedRoomTest {};

// A message deleted while it waits for its room is never sent; the others still go.
TEST_F(WaitingMessages, aMessageDeletedWhileItWaitsIsNotSent) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto got = std::make_shared<ChatRecorder>();
    bob.core->addListener(got);
    auto params = alice.core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
    params->setSecurityLevel(2);
    auto room = alice.core->createChatRoom(params, {address("bob")});
    ASSERT_TRUE(room);
    std::vector<std::shared_ptr<ChatMessage>> messages;
    for (const char *text : {"keep", "drop", "keep too"}) {
        messages.push_back(room->createMessageFromUtf8(text));
        ASSERT_TRUE(messages.back());
        messages.back()->send();
    }
    room->deleteMessage(messages[1]);
    ASSERT_TRUE(run([&] { return got->messages.size() >= 2; })) << kamailio->log();
    ASSERT_TRUE(run([&] { return messages[2]->getState() == MessageState::DeliveredToUser; }));
    std::vector<std::string> texts;
    for (const auto &message : got->messages)
        texts.push_back(message->getUtf8Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"keep", "keep too"}));
    EXPECT_EQ(messages[1]->getState(), MessageState::PendingDelivery);
    EXPECT_EQ(room->getHistoryEventsSize(), 3) << "the notice of its making and the two sent";
}

// A room whose server cannot make it, or that has no server to ask, ends what waited in it NotDelivered.
TEST_F(UnmadeRoom, endsTheMessagesWaitingInItNotDelivered) {
    auto &alice = join("alice", "alice-pass-1");
    join("bob", "bob-pass-2");
    for (const std::string &factory : {std::string("sip:nobody@") + kamailio->domain(), std::string()}) {
        SCOPED_TRACE(factory.empty() ? "no factory" : factory);
        auto params = alice.account->getParams()->clone();
        params->setConferenceFactoryAddress(factory.empty() ? nullptr : Factory::get()->createAddress(factory));
        alice.account->setParams(params);
        auto roomParams = alice.core->createConferenceParams(nullptr);
        roomParams->enableChat(true);
        roomParams->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
        roomParams->enableGroup(true);
        roomParams->setSubject("Nowhere " + factory);
        roomParams->setSecurityLevel(2);
        auto room = alice.core->createChatRoom(roomParams, {address("bob")});
        ASSERT_TRUE(room);
        std::vector<std::shared_ptr<StateRecorder>> states;
        for (const char *text : {"one", "two"}) {
            auto message = room->createMessageFromUtf8(text);
            ASSERT_TRUE(message);
            states.push_back(std::make_shared<StateRecorder>());
            message->addListener(states.back());
            message->send();
        }
        ASSERT_TRUE(run([&] { return room->getState() == RoomState::CreationFailed; }, 40s)) << kamailio->log();
        for (const auto &recorder : states)
            EXPECT_EQ(recorder->states,
                      (std::vector<MessageState>{MessageState::PendingDelivery, MessageState::NotDelivered}));
        EXPECT_FALSE(room->createMessageFromUtf8("three"));
    }
}

} // namespace
} // namespace parlovox::test
