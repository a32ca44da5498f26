#include <gtest/gtest.h>

#include <set>
#include <thread>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_info.hh>

#include <testpeers/key_server.hh>

#include "focus/focus_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

struct SchedulerWatcher final : ConferenceSchedulerListener {
    void onStateChanged(const std::shared_ptr<ConferenceScheduler> &, ConferenceScheduler::State state) override {
        last = state;
    }
    void onInvitationsSent(const std::shared_ptr<ConferenceScheduler> &,
                           const std::list<std::shared_ptr<Address>> &failed) override {
        sent = failed.empty() ? 1 : -1;
    }
    std::optional<ConferenceScheduler::State> last;
    // 1 all sent, -1 some failed.
    int sent = 0;
};

std::set<std::string> othersIn(const ChatRoom &room) {
    std::set<std::string> names;
    for (const auto &participant : room.getParticipants())
        names.insert(participant->getAddress()->getUsername());
    return names;
}

std::string lastText(const std::shared_ptr<ChatRoom> &room) {
    const auto message = room ? room->getLastMessageInHistory() : nullptr;
    return message ? message->getUtf8Text() : "";
}

// How the conversation of a group call is asked for, and what its rooms then are.
struct ChatCase {
    const char *name;
    bool chat;
    // The conference's security level: 2 asks for an end-to-end encrypted conversation.
    int securityLevel;
};

void PrintTo(const ChatCase &c, std::ostream *out) {
    *out << c.name;
}

// Alice, bob and carol at the proxy, their group calls, meetings and conversations at one focus in the test's
// process, and their end-to-end keys at the key server.
class ConferenceChat : public ::testing::Test {
protected:
    void SetUp() override {
        kamailio = startThreeUserProxy();
        if (withKeyServer())
            keys = std::make_unique<testpeers::KeyServer>(testpeers::KeyServer::Options{
                kamailio->domain(),
                {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}, {"carol", "carol-secret-3"}},
                kamailio->domain()});
        focus = startFocus(*kamailio);
        ASSERT_TRUE(focus);
        const std::string lines =
            "[proxy_default_values]\naudio_video_conference_factory_uri=" + focus->audioVideoFactoryUri() +
            "\nconference_factory_uri=" + focus->chatFactoryUri() + "\n" +
            (keys ? "kest_server_url=" + keys->url() + "\n" : std::string());
        alice = std::make_unique<CallParty>(*kamailio, "alice", "alice-secret-1", std::nullopt, lines);
        bob = std::make_unique<CallParty>(*kamailio, "bob", "bob-secret-2", std::nullopt, lines);
        carol = std::make_unique<CallParty>(*kamailio, "carol", "carol-secret-3", std::nullopt, lines);
        ASSERT_TRUE(drive([&] {
            for (auto *party : parties())
                if (!party->registered() || (keys && !party->core->kestX3DhAvailable()))
                    return false;
            return true;
        })) << kamailio->log()
            << (keys ? keys->requestLog() : std::string());
    }

    // The parties' accounts publish their end-to-end keys at a key server of their provider.
    virtual bool withKeyServer() const { return true; }

    std::vector<CallParty *> parties() { return {alice.get(), bob.get(), carol.get()}; }

    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (auto *party : parties())
                if (party->core->getGlobalState() == GlobalState::On)
                    party->core->iterate();
            focus->step(0ms);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // The party's engine stops and a new one starts on its folder, registered again with its keys published.
    void restart(CallParty &party) {
        party.core->stop();
        party.core = makeCore(party.folder);
        party.recorder = std::make_shared<CallEventRecorder>();
        party.core->addListener(party.recorder);
        ASSERT_EQ(party.core->start(), 0);
        ASSERT_FALSE(party.core->getAccountList().empty());
        party.account = party.core->getAccountList().front();
        ASSERT_TRUE(drive([&] { return party.registered() && party.core->kestX3DhAvailable(); })) << party.user;
    }

    // The party calls the conference at uri: its conference once everyone in it is present.
    std::shared_ptr<Conference> callInto(CallParty &party, const std::shared_ptr<const Address> &uri,
                                         std::size_t devices) {
        auto call = party.core->inviteAddressWithParams(uri->clone(), party.core->createCallParams(nullptr));
        EXPECT_TRUE(call);
        if (!call)
            return nullptr;
        EXPECT_TRUE(drive([&] {
            const auto conference = call->getConference();
            return conference && conference->getState() == Conference::State::Created &&
                   conference->getParticipantDeviceList().size() == devices;
        })) << party.user
            << "\n"
            << kamailio->log();
        return call->getConference();
    }

    // Alice's group call with bob and carol, answered by both: the three conferences once each has every device.
    std::vector<std::shared_ptr<Conference>> groupCall(const std::shared_ptr<ConferenceParams> &params) {
        auto aliceSide = alice->core->createConferenceWithParams(params);
        EXPECT_TRUE(aliceSide);
        if (!aliceSide)
            return {};
        EXPECT_EQ(aliceSide->inviteParticipants({bob->address(*kamailio), carol->address(*kamailio)}, nullptr), 0);
        for (auto *party : {bob.get(), carol.get()}) {
            EXPECT_TRUE(drive([&] { return party->recorder->saw(State::IncomingReceived); })) << party->user;
            if (const auto ringing = party->recorder->last()) {
                EXPECT_EQ(ringing->accept(), 0);
            }
        }
        std::vector<std::shared_ptr<Conference>> sides{aliceSide, nullptr, nullptr};
        EXPECT_TRUE(drive([&] {
            for (std::size_t i = 1; i < 3; ++i)
                if (const auto last = parties()[i]->recorder->last())
                    sides[i] = last->getConference();
            return std::all_of(sides.begin(), sides.end(), [](const auto &side) {
                return side && side->getState() == Conference::State::Created &&
                       side->getParticipantDeviceList().size() == 3;
            });
        })) << kamailio->log();
        return sides;
    }

    // Waits until every side's conference has its conversation, Created; the rooms in the parties' order.
    std::vector<std::shared_ptr<ChatRoom>> conversations(const std::vector<std::shared_ptr<Conference>> &sides) {
        std::vector<std::shared_ptr<ChatRoom>> rooms(sides.size());
        EXPECT_TRUE(drive([&] {
            for (std::size_t i = 0; i < sides.size(); ++i)
                rooms[i] = sides[i] ? sides[i]->getChatRoom() : nullptr;
            return std::all_of(rooms.begin(), rooms.end(), [](const auto &room) {
                return room && room->getState() == ChatRoom::State::Created && room->getParticipants().size() == 2;
            });
        })) << kamailio->log();
        return rooms;
    }

    // author sends text in its room: every other room shows it as its last message.
    void sendAndSee(const std::shared_ptr<ChatRoom> &from, const std::vector<std::shared_ptr<ChatRoom>> &to,
                    const std::string &text) {
        auto message = from->createMessageFromUtf8(text);
        ASSERT_TRUE(message);
        message->send();
        EXPECT_TRUE(drive([&] {
            return std::all_of(to.begin(), to.end(), [&](const auto &room) { return lastText(room) == text; });
        })) << text
            << "\n"
            << kamailio->log();
    }

    void hangUp(CallParty &party) {
        for (const auto &call : party.recorder->calls)
            if (call->getState() != State::Released && call->getState() != State::End &&
                call->getState() != State::Error)
                call->terminate();
        EXPECT_TRUE(drive([&] {
            return std::all_of(party.recorder->calls.begin(), party.recorder->calls.end(),
                               [](const auto &call) { return call->getState() == State::Released; });
        })) << party.user;
    }

    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<testpeers::KeyServer> keys;
    std::unique_ptr<focus::FocusServer> focus;
    std::unique_ptr<CallParty> alice, bob, carol;
};

class GroupCallChat : public ConferenceChat, public ::testing::WithParamInterface<ChatCase> {};

// A group call asked with chat has one conversation, the same room at every member with the other two in it
// (end-to-end encrypted when the call asks for it); asked without, it has none.
TEST_P(GroupCallChat, everyMemberGetsTheSameConversation) {
    const auto &c = GetParam();
    auto params = alice->core->createConferenceParams(nullptr);
    params->setSubject("Planning");
    params->setSecurityLevel(c.securityLevel);
    params->enableChat(c.chat);
    const auto sides = groupCall(params);
    ASSERT_EQ(sides.size(), 3u);
    if (!c.chat) {
        // Nothing comes later either: by the time the members' states are complete, a conversation would be named.
        for (const auto &side : sides) {
            EXPECT_FALSE(side->getChatRoom());
            EXPECT_FALSE(side->getCurrentParams()->chatEnabled());
        }
        EXPECT_EQ(focus->chatRoomCount(), 0u);
        return;
    }
    const auto rooms = conversations(sides);
    EXPECT_EQ(focus->chatRoomCount(), 1u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto &room = rooms[i];
        ASSERT_TRUE(room) << parties()[i]->user;
        EXPECT_TRUE(room->getPeerAddress()->weakEqual(rooms[0]->getPeerAddress()))
            << room->getPeerAddress()->asString();
        EXPECT_TRUE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)));
        EXPECT_FALSE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)));
        EXPECT_EQ(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)), c.securityLevel == 2);
        EXPECT_EQ(room->getSubject(), "Planning");
        std::set<std::string> others{"alice", "bob", "carol"};
        others.erase(parties()[i]->user);
        EXPECT_EQ(othersIn(*room), others);
        EXPECT_TRUE(sides[i]->getCurrentParams()->chatEnabled());
        // A group call is no meeting.
        EXPECT_FALSE(room->getConferenceInfo());
    }
    EXPECT_TRUE(rooms[0]->getMe()->isAdmin()) << "the call's creator runs its conversation";
    EXPECT_FALSE(rooms[1]->getMe()->isAdmin());

    sendAndSee(rooms[0], {rooms[1], rooms[2]}, "Agenda first");
    sendAndSee(rooms[2], {rooms[0], rooms[1]}, "Agreed");
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupCallChat,
                         ::testing::Values(ChatCase{"withChat", true, 1}, ChatCase{"endToEndEncrypted", true, 2},
                                           ChatCase{"withoutChat", false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

class MessageStates final : public ChatMessageListener {
public:
    void onMsgStateChanged(const std::shared_ptr<ChatMessage> &, ChatMessage::State state) override {
        states.push_back(state);
    }
    std::shared_ptr<Buffer> onFileTransferSend(const std::shared_ptr<ChatMessage> &, const std::shared_ptr<Content> &,
                                               std::size_t, std::size_t) override {
        return nullptr;
    }
    std::vector<ChatMessage::State> states;
};

// A provider that runs no key server.
class GroupCallChatWithoutKeyServer : public ConferenceChat {
protected:
    bool withKeyServer() const override { return false; }
};

// A group call asked end-to-end encrypted by accounts without a key server gets its conversation in clear, as a
// plain group does: nobody could open what was sealed. Its rooms do not claim to be encrypted, and what is said
// there reaches the others, none of it ending undelivered.
TEST_F(GroupCallChatWithoutKeyServer, encryptedGroupCallWithoutAKeyServerCarriesItsMessages) {
    auto params = alice->core->createConferenceParams(nullptr);
    params->setSubject("Planning");
    params->setSecurityLevel(2);
    params->enableChat(true);
    const auto sides = groupCall(params);
    ASSERT_EQ(sides.size(), 3u);
    const auto rooms = conversations(sides);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(rooms[i]) << parties()[i]->user;
        EXPECT_FALSE(rooms[i]->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)))
            << parties()[i]->user;
    }

    auto message = rooms[0]->createMessageFromUtf8("Agenda first");
    ASSERT_TRUE(message);
    auto states = std::make_shared<MessageStates>();
    message->addListener(states);
    message->send();
    EXPECT_TRUE(drive([&] { return lastText(rooms[1]) == "Agenda first" && lastText(rooms[2]) == "Agenda first"; }))
        << kamailio->log();
    EXPECT_TRUE(drive([&] { return message->getState() == ChatMessage::State::DeliveredToUser; }))
        << static_cast<int>(message->getState());
    EXPECT_EQ(std::count(states->states.begin(), states->states.end(), ChatMessage::State::NotDelivered), 0);
    sendAndSee(rooms[2], {rooms[0], rooms[1]}, "Agreed");
}

// A member's engine restarts and the member calls the group call again: its conference has the same
// conversation, with what was said before, and what it says reaches the others.
TEST_F(ConferenceChat, conversationOutlivesAMembersRestart) {
    auto params = alice->core->createConferenceParams(nullptr);
    params->setSubject("Planning");
    params->setSecurityLevel(1);
    params->enableChat(true);
    const auto sides = groupCall(params);
    ASSERT_EQ(sides.size(), 3u);
    const auto rooms = conversations(sides);
    ASSERT_TRUE(rooms[2]);
    sendAndSee(rooms[0], {rooms[1], rooms[2]}, "Before the restart");
    const auto address = sides[0]->getConferenceAddress()->clone();
    const auto roomAddress = rooms[2]->getPeerAddress()->clone();

    hangUp(*carol);
    restart(*carol);
    const auto again = callInto(*carol, address, 3);
    ASSERT_TRUE(again);
    // Known from before, the conversation is there as soon as the call has its conference.
    EXPECT_TRUE(again->getCurrentParams()->chatEnabled());
    const auto room = again->getChatRoom();
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->getPeerAddress()->weakEqual(roomAddress));
    EXPECT_EQ(lastText(room), "Before the restart");
    ASSERT_TRUE(drive([&] { return room->getState() == ChatRoom::State::Created; }));
    sendAndSee(room, {rooms[0], rooms[1]}, "Back again");
}

// Someone called into a running group call joins its conversation: the others see the new participant, and
// the newcomer's room is the same, there as soon as the focus's call to it is.
TEST_F(ConferenceChat, memberCalledInLaterJoinsTheConversation) {
    auto params = alice->core->createConferenceParams(nullptr);
    params->setSubject("Planning");
    params->setSecurityLevel(1);
    params->enableChat(true);
    auto aliceSide = alice->core->createConferenceWithParams(params);
    ASSERT_TRUE(aliceSide);
    ASSERT_EQ(aliceSide->inviteParticipants({bob->address(*kamailio)}, nullptr), 0);
    ASSERT_TRUE(drive([&] { return bob->recorder->saw(State::IncomingReceived); }));
    ASSERT_EQ(bob->recorder->last()->accept(), 0);
    ASSERT_TRUE(drive([&] {
        const auto room = aliceSide->getChatRoom();
        return room && room->getState() == ChatRoom::State::Created && room->getParticipants().size() == 1 &&
               aliceSide->getParticipantDeviceList().size() == 2;
    })) << kamailio->log();
    const auto aliceRoom = aliceSide->getChatRoom();
    EXPECT_EQ(othersIn(*aliceRoom), std::set<std::string>{"bob"});

    ASSERT_EQ(aliceSide->addParticipant(carol->address(*kamailio)), 0);
    ASSERT_TRUE(drive([&] { return carol->recorder->saw(State::IncomingReceived); })) << kamailio->log();
    const auto ringing = carol->recorder->last();
    // Her invitation to the conversation tells the ringing call's conference it has chat.
    ASSERT_TRUE(
        drive([&] { return ringing->getConference() && ringing->getConference()->getCurrentParams()->chatEnabled(); }));
    EXPECT_EQ(ringing->getState(), State::IncomingReceived);
    ASSERT_EQ(ringing->accept(), 0);
    ASSERT_TRUE(drive([&] {
        const auto room = ringing->getConference() ? ringing->getConference()->getChatRoom() : nullptr;
        return room && room->getState() == ChatRoom::State::Created && othersIn(*aliceRoom).size() == 2;
    })) << kamailio->log();
    const auto carolRoom = ringing->getConference()->getChatRoom();
    EXPECT_TRUE(carolRoom->getPeerAddress()->weakEqual(aliceRoom->getPeerAddress()));
    EXPECT_EQ(othersIn(*aliceRoom), (std::set<std::string>{"bob", "carol"}));
    EXPECT_EQ(othersIn(*carolRoom), (std::set<std::string>{"alice", "bob"}));
    sendAndSee(carolRoom, {aliceRoom}, "Sorry I'm late");
}

// A meeting scheduled with text among its media has its conversation from the start: its organiser and
// invitees are in it before anyone joins, each one's conference in the meeting finds it, and the organiser's room
// names the meeting, also after a restart.
TEST_F(ConferenceChat, meetingHasItsConversation) {
    auto info = Factory::get()->createConferenceInfo();
    info->setOrganizer(alice->address(*kamailio));
    info->setSubject("Budget review");
    info->setDateTime(std::time(nullptr));
    info->setDuration(60);
    info->setCapability(StreamType::Audio, true);
    info->setCapability(StreamType::Text, true);
    std::list<std::shared_ptr<ParticipantInfo>> invitees;
    for (auto *party : {bob.get(), carol.get()})
        invitees.push_back(Factory::get()->createParticipantInfo(party->address(*kamailio)));
    info->setParticipantInfos(invitees);
    auto scheduler = alice->core->createConferenceScheduler(alice->account);
    auto watcher = std::make_shared<SchedulerWatcher>();
    scheduler->addListener(watcher);
    scheduler->setInfo(info);
    ASSERT_TRUE(drive([&] { return watcher->last == ConferenceScheduler::State::Ready; })) << kamailio->log();
    const auto uri = scheduler->getInfo()->getUri()->clone();
    const auto roomOf = [](CallParty &party) -> std::shared_ptr<ChatRoom> {
        for (const auto &room : party.account->getChatRooms())
            if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)) &&
                room->getState() == ChatRoom::State::Created)
                return room;
        return nullptr;
    };
    ASSERT_TRUE(drive([&] { return roomOf(*alice) && roomOf(*bob) && roomOf(*carol); })) << kamailio->log();
    EXPECT_EQ(roomOf(*bob)->getSubject(), "Budget review");
    EXPECT_EQ(othersIn(*roomOf(*carol)), (std::set<std::string>{"alice", "bob"}));
    const auto meeting = roomOf(*alice)->getConferenceInfo();
    ASSERT_TRUE(meeting);
    EXPECT_TRUE(meeting->getUri()->weakEqual(uri));
    // An invitee's room names the meeting once the invitation stored it there.
    EXPECT_FALSE(roomOf(*bob)->getConferenceInfo());
    auto invitation = alice->core->createConferenceParams(nullptr);
    invitation->enableChat(true);
    invitation->setAccount(alice->account);
    scheduler->sendInvitations(invitation);
    ASSERT_TRUE(drive([&] { return watcher->sent != 0; }));
    EXPECT_EQ(watcher->sent, 1);
    ASSERT_TRUE(drive([&] { return roomOf(*bob)->getConferenceInfo() != nullptr; }));
    EXPECT_EQ(roomOf(*bob)->getConferenceInfo(), bob->account->getConferenceInformationList().front());

    const auto bobSide = callInto(*bob, uri, 1);
    const auto carolSide = callInto(*carol, uri, 2);
    ASSERT_TRUE(bobSide && carolSide);
    for (const auto &[side, party] : {std::pair{bobSide, bob.get()}, std::pair{carolSide, carol.get()}}) {
        EXPECT_EQ(side->getChatRoom(), roomOf(*party)) << party->user;
        EXPECT_TRUE(side->getCurrentParams()->chatEnabled()) << party->user;
    }
    sendAndSee(roomOf(*carol), {roomOf(*alice), roomOf(*bob)}, "Numbers are in");

    restart(*alice);
    const auto room = roomOf(*alice);
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->getConferenceInfo());
    EXPECT_TRUE(room->getConferenceInfo()->getUri()->weakEqual(uri));
    const auto aliceSide = callInto(*alice, uri, 3);
    ASSERT_TRUE(aliceSide);
    EXPECT_EQ(aliceSide->getChatRoom(), room);
    sendAndSee(room, {roomOf(*bob), roomOf(*carol)}, "Thanks, all");
}

// An attendee the organiser adds to a meeting later may join it and is in its conversation.
TEST_F(ConferenceChat, attendeeAddedByAnUpdateJoinsTheConversation) {
    auto info = Factory::get()->createConferenceInfo();
    info->setOrganizer(alice->address(*kamailio));
    info->setSubject("Budget review");
    info->setDateTime(std::time(nullptr));
    info->setDuration(60);
    info->setCapability(StreamType::Text, true);
    info->setParticipantInfos({Factory::get()->createParticipantInfo(bob->address(*kamailio))});
    auto scheduler = alice->core->createConferenceScheduler(alice->account);
    auto watcher = std::make_shared<SchedulerWatcher>();
    scheduler->addListener(watcher);
    scheduler->setInfo(info);
    ASSERT_TRUE(drive([&] { return watcher->last == ConferenceScheduler::State::Ready; }));
    const auto scheduled = scheduler->getInfo();
    const auto uri = scheduled->getUri()->clone();
    const auto roomOf = [](CallParty &party) -> std::shared_ptr<ChatRoom> {
        for (const auto &room : party.account->getChatRooms())
            if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)) &&
                room->getState() == ChatRoom::State::Created)
                return room;
        return nullptr;
    };
    ASSERT_TRUE(drive([&] { return roomOf(*alice) && roomOf(*bob); }));
    EXPECT_FALSE(roomOf(*carol));

    auto updated = scheduled->clone();
    updated->setParticipantInfos({Factory::get()->createParticipantInfo(bob->address(*kamailio)),
                                  Factory::get()->createParticipantInfo(carol->address(*kamailio))});
    auto updater = alice->core->createConferenceScheduler(alice->account);
    auto updates = std::make_shared<SchedulerWatcher>();
    updater->addListener(updates);
    updater->setInfo(updated);
    ASSERT_TRUE(drive([&] { return updates->last == ConferenceScheduler::State::Ready; }));
    ASSERT_TRUE(drive([&] { return roomOf(*carol) && othersIn(*roomOf(*alice)).size() == 2; })) << kamailio->log();
    EXPECT_TRUE(roomOf(*carol)->getPeerAddress()->weakEqual(roomOf(*alice)->getPeerAddress()));
    EXPECT_EQ(othersIn(*roomOf(*carol)), (std::set<std::string>{"alice", "bob"}));
    const auto carolSide = callInto(*carol, uri, 1);
    ASSERT_TRUE(carolSide) << "an attendee added later may join";
    EXPECT_EQ(carolSide->getChatRoom(), roomOf(*carol));
}

// A meeting scheduled without text has no conversation.
TEST_F(ConferenceChat, meetingWithoutTextHasNone) {
    auto info = Factory::get()->createConferenceInfo();
    info->setOrganizer(alice->address(*kamailio));
    info->setSubject("Quick call");
    info->setDateTime(std::time(nullptr));
    info->setDuration(30);
    info->setParticipantInfos({Factory::get()->createParticipantInfo(bob->address(*kamailio))});
    auto scheduler = alice->core->createConferenceScheduler(alice->account);
    auto watcher = std::make_shared<SchedulerWatcher>();
    scheduler->addListener(watcher);
    scheduler->setInfo(info);
    ASSERT_TRUE(drive([&] { return watcher->last == ConferenceScheduler::State::Ready; }));
    const auto bobSide = callInto(*bob, scheduler->getInfo()->getUri(), 1);
    ASSERT_TRUE(bobSide);
    EXPECT_FALSE(bobSide->getChatRoom());
    EXPECT_FALSE(bobSide->getCurrentParams()->chatEnabled());
    EXPECT_EQ(focus->chatRoomCount(), 0u);
}

} // namespace
} // namespace parlovox::test
