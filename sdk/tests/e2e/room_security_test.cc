#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_params.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>

#include "e2e/encrypted_room.hh"
#include "e2e/end_to_end.hh"
#include "e2e/identity_store.hh"

namespace parlovox::test {
namespace {

using SecurityEvent = EventLog::SecurityEventType;

class SecurityEvents : public ChatRoomListener {
public:
    void onSecurityEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
        events.push_back(event);
    }
    std::vector<std::shared_ptr<const EventLog>> events;
};

std::shared_ptr<Participant> participantNamed(const std::shared_ptr<ChatRoom> &room, const std::string &user) {
    for (const auto &participant : room->getParticipants())
        if (participant->getAddress()->getUsername() == user)
            return participant;
    return nullptr;
}

// The security entries of a history as "type:participant", oldest first.
std::vector<std::string> securityNotices(const std::shared_ptr<ChatRoom> &room) {
    std::vector<std::string> lines;
    for (const auto &event : room->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::Notice)))
        if (event->getType() == EventLog::Type::ConferenceSecurityEvent)
            lines.push_back(std::to_string(event->getSecurityEventType()) + ":" +
                            event->getParticipantAddress()->getUsername());
    return lines;
}

std::string deviceOf(const std::shared_ptr<Participant> &participant, std::size_t index = 0) {
    auto devices = participant->getDevices();
    if (devices.size() <= index)
        return {};
    auto it = devices.begin();
    std::advance(it, static_cast<long>(index));
    return (*it)->getAddress()->asStringUriOnly();
}

using RoomSecurity = EncryptedRoomTest;

// Keys met by sealing a message, a ZRTP call whose code alice confirms, then a new key of bob's device: the
// participant, its device and the friend follow, and the drop is in the room's history and told to its listeners.
TEST_F(RoomSecurity, aVerifiedCallAndAKeyChangeReachParticipantDeviceAndFriend) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto &carol = join("carol", "carol-pass-3");
    (void)carol;
    auto room = encryptedRoom(alice, {"bob", "carol"});
    ASSERT_TRUE(room);
    auto events = std::make_shared<SecurityEvents>();
    room->addListener(events);
    auto bobHere = participantNamed(room, "bob");
    auto carolHere = participantNamed(room, "carol");
    ASSERT_TRUE(bobHere && carolHere);
    ASSERT_EQ(bobHere->getDevices().size(), 1u);
    // No key known yet: nothing is claimed.
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::None);
    EXPECT_EQ(bobHere->getDevices().front()->getSecurityLevel(), SecurityLevel::None);

    auto friends = alice.core->createFriendList();
    alice.core->addFriendList(friends);
    auto bobFriend = alice.core->createFriend();
    bobFriend->setAddress(address("bob"));
    bobFriend->setName("Bob");
    ASSERT_EQ(friends->addFriend(bobFriend), FriendList::Status::OK);
    EXPECT_TRUE(bobFriend->getDevices().empty());
    EXPECT_EQ(bobFriend->getSecurityLevel(), SecurityLevel::None);

    // Alice's first message is sealed for bob's and carol's devices, whose keys she gets from the key server.
    const auto bobUser = address("bob")->asStringUriOnly();
    const std::string bobDevice =
        e2e::deviceAddress(bobUser, std::dynamic_pointer_cast<core::CoreImpl>(bob.core)->endToEndDeviceId(bob.account));
    room->createMessageFromUtf8("keys, please")->send();
    ASSERT_TRUE(run([&] {
        const auto theirs = bob.room();
        const auto last = theirs ? theirs->getLastMessageInHistory() : nullptr;
        return last && last->getUtf8Text() == "keys, please";
    })) << keys->requestLog();
    EXPECT_EQ(alice.trust().devicesOf(bobUser), std::vector<std::string>{bobDevice});
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);
    EXPECT_EQ(bobHere->getDevices().front()->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);
    EXPECT_EQ(carolHere->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);
    // Alice has this one device, whose keys are her own.
    EXPECT_EQ(room->getMe()->getSecurityLevel(), SecurityLevel::EndToEndEncryptedAndVerified);
    ASSERT_EQ(bobFriend->getDevices().size(), 1u);
    EXPECT_EQ(bobFriend->getDevices().front()->getAddress()->asStringUriOnly(), bobDevice);
    EXPECT_EQ(bobFriend->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);

    // Alice calls bob and confirms his code.
    auto call = alice.core->inviteAddressWithParams(address("bob"), alice.core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(run([&] { return !bob.calls->calls.empty(); }));
    auto incoming = bob.calls->last();
    ASSERT_EQ(incoming->accept(), 0);
    ASSERT_TRUE(run([&] { return !alice.calls->encryptionChanges.empty(); }));
    ASSERT_EQ(call->getCurrentParams()->getMediaEncryption(), MediaEncryption::ZRTP);
    call->checkAuthenticationTokenSelected(incoming->getLocalAuthenticationToken());
    // Bob confirms alice's code as well: the INVITE named her device.
    ASSERT_TRUE(run([&] { return !bob.calls->encryptionChanges.empty(); }));
    incoming->checkAuthenticationTokenSelected(call->getLocalAuthenticationToken());
    const std::string aliceDevice =
        e2e::deviceAddress(address("alice")->asStringUriOnly(),
                           std::dynamic_pointer_cast<core::CoreImpl>(alice.core)->endToEndDeviceId(alice.account));
    EXPECT_EQ(bob.trust().levelOf(aliceDevice), SecurityLevel::EndToEndEncryptedAndVerified);
    call->terminate();
    ASSERT_TRUE(run([&] { return call->getState() == Call::State::Released; }));

    EXPECT_EQ(bobHere->getDevices().front()->getSecurityLevel(), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(bobFriend->getSecurityLevel(), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(bobFriend->getSecurityLevelForAddress(address("bob")), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(carolHere->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);
    EXPECT_TRUE(events->events.empty());

    // Bob's device comes with another identity key, as the end-to-end layer tells it.
    alice.trust().observeIdentity(bobUser, bobDevice, std::vector<uint8_t>(32, 9));
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::Unsafe);
    EXPECT_EQ(bobHere->getDevices().front()->getSecurityLevel(), SecurityLevel::Unsafe);
    EXPECT_EQ(bobFriend->getSecurityLevel(), SecurityLevel::Unsafe);
    EXPECT_EQ(carolHere->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);
    const auto keyChanged = std::to_string(static_cast<int>(SecurityEvent::ParticipantIdentityKeyChanged));
    const auto downgraded = std::to_string(static_cast<int>(SecurityEvent::SecurityLevelDowngraded));
    EXPECT_EQ(securityNotices(room), (std::vector<std::string>{keyChanged + ":bob", downgraded + ":bob"}));
    ASSERT_EQ(events->events.size(), 2u);
    for (const auto &event : events->events) {
        ASSERT_TRUE(event->getSecurityEventFaultyDeviceAddress());
        EXPECT_EQ(event->getSecurityEventFaultyDeviceAddress()->asStringUriOnly(), bobDevice);
    }

    // The history survives a restart of alice's core with the same entries.
    room->removeListener(events);
    const auto identifier = room->getIdentifier();
    room.reset();
    bobHere.reset();
    carolHere.reset();
    alice.core->stop();
    alice.core = makeCore(alice.folder);
    alice.core->start();
    std::shared_ptr<ChatRoom> again;
    ASSERT_TRUE(alice.core->getDefaultAccount());
    for (const auto &candidate : alice.core->getDefaultAccount()->getChatRooms())
        if (candidate->getIdentifier() == identifier)
            again = candidate;
    ASSERT_TRUE(again);
    EXPECT_EQ(securityNotices(again), (std::vector<std::string>{keyChanged + ":bob", downgraded + ":bob"}));
    EXPECT_EQ(alice.trust().levelOf(bobDevice), SecurityLevel::Unsafe);
}

// A participant with more devices than the setting allows is noted once, and a new unverified device of a verified
// participant lowers him.
TEST_F(RoomSecurity, aSecondDeviceOverTheLimitAndUnverifiedIsNoted) {
    auto &alice = join("alice", "alice-pass-1", "[e2e]\nmax_devices_per_participant=1\n");
    auto &bob = join("bob", "bob-pass-2");
    auto room = encryptedRoom(alice, {"bob"});
    ASSERT_TRUE(room);
    auto bobHere = participantNamed(room, "bob");
    ASSERT_TRUE(bobHere);
    // Alice meets the key of bob's phone with her first message, and verifies it.
    room->createMessageFromUtf8("keys, please")->send();
    ASSERT_TRUE(run([&] {
        const auto theirs = bob.room();
        const auto last = theirs ? theirs->getLastMessageInHistory() : nullptr;
        return last && last->getUtf8Text() == "keys, please";
    })) << keys->requestLog();
    alice.trust().markVerified(deviceOf(bobHere, 0));
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::EndToEndEncryptedAndVerified);

    // Bob's tablet registers once the room exists: it joins it, a device more than alice allows, and unverified.
    join("bob", "bob-pass-2");
    ASSERT_TRUE(run([&] {
        return bobHere->getDevices().size() == 2 && bobHere->getSecurityLevel() == SecurityLevel::EndToEndEncrypted;
    })) << keys->requestLog();

    const auto tooMany = std::to_string(static_cast<int>(SecurityEvent::ParticipantMaxDeviceCountExceeded));
    const auto downgraded = std::to_string(static_cast<int>(SecurityEvent::SecurityLevelDowngraded));
    EXPECT_EQ(securityNotices(room), (std::vector<std::string>{tooMany + ":bob", downgraded + ":bob"}));
    const auto history = room->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::Notice));
    EXPECT_EQ(history.back()->getSecurityEventFaultyDeviceAddress()->asStringUriOnly(), deviceOf(bobHere, 1));
}

// Bob is on two devices before alice's tablet, which allows one, ever hears of the room: the state the tablet
// starts from already has him over the limit, which is noted there once, and not again as the room goes on.
TEST_F(RoomSecurity, aParticipantOverTheLimitInTheFirstStateIsNotedOnce) {
    auto &desk = join("alice", "alice-pass-1");
    join("bob", "bob-pass-2");
    join("bob", "bob-pass-2");
    auto room = encryptedRoom(desk, {"bob"});
    ASSERT_TRUE(room);
    auto bobAtDesk = participantNamed(room, "bob");
    ASSERT_TRUE(bobAtDesk);
    ASSERT_TRUE(run([&] { return bobAtDesk->getDevices().size() == 2; })) << kamailio->log();
    // The desk allows ten devices: nothing to note there.
    EXPECT_TRUE(securityNotices(room).empty());

    auto &tablet = join("alice", "alice-pass-1", "[e2e]\nmax_devices_per_participant=1\n");
    std::shared_ptr<Participant> bobAtTablet;
    ASSERT_TRUE(run([&] {
        const auto theirs = tablet.room();
        bobAtTablet =
            theirs && theirs->getState() == ChatRoom::State::Created ? participantNamed(theirs, "bob") : nullptr;
        return bobAtTablet && bobAtTablet->getDevices().size() == 2;
    })) << kamailio->log();
    const auto tabletRoom = tablet.room();
    const auto tooMany = std::to_string(static_cast<int>(SecurityEvent::ParticipantMaxDeviceCountExceeded));
    ASSERT_TRUE(run([&] { return !securityNotices(tabletRoom).empty(); }));
    EXPECT_EQ(securityNotices(tabletRoom), std::vector<std::string>{tooMany + ":bob"});
    const auto history = tabletRoom->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::Notice));
    const auto notice = std::find_if(history.begin(), history.end(), [](const auto &event) {
        return event->getType() == EventLog::Type::ConferenceSecurityEvent;
    });
    ASSERT_NE(notice, history.end());
    ASSERT_TRUE((*notice)->getSecurityEventFaultyDeviceAddress());
    EXPECT_EQ((*notice)->getSecurityEventFaultyDeviceAddress()->asStringUriOnly(), deviceOf(bobAtTablet, 1));

    // Later states of the room, here a new subject, leave it at that one notice.
    auto events = std::make_shared<SecurityEvents>();
    tabletRoom->addListener(events);
    room->setSubject("Still keys");
    ASSERT_TRUE(run([&] { return tabletRoom->getSubject() == "Still keys"; }));
    EXPECT_EQ(securityNotices(tabletRoom), std::vector<std::string>{tooMany + ":bob"});
    EXPECT_TRUE(events->events.empty());
    tabletRoom->removeListener(events);

    // Nor does the tablet note it again when it follows the room after a restart.
    const auto identifier = tabletRoom->getIdentifier();
    bobAtTablet.reset();
    tablet.core->stop();
    tablet.core = makeCore(tablet.folder);
    tablet.core->start();
    std::shared_ptr<ChatRoom> again;
    ASSERT_TRUE(run([&] {
        const auto account = tablet.core->getDefaultAccount();
        if (!account || account->getState() != RegistrationState::Ok)
            return false;
        for (const auto &candidate : account->getChatRooms())
            if (candidate->getIdentifier() == identifier)
                again = candidate;
        const auto bobThere = again ? participantNamed(again, "bob") : nullptr;
        return bobThere && bobThere->getDevices().size() == 2;
    })) << kamailio->log();
    EXPECT_EQ(securityNotices(again), std::vector<std::string>{tooMany + ":bob"});
}

// Levels and notices belong to encrypted rooms only.
TEST_F(RoomSecurity, aRoomWithoutEncryptionHasNoSecurityLevels) {
    auto &alice = join("alice", "alice-pass-1");
    join("bob", "bob-pass-2");
    auto room = encryptedRoom(alice, {"bob"}, false);
    ASSERT_TRUE(room);
    auto bobHere = participantNamed(room, "bob");
    ASSERT_TRUE(bobHere);
    alice.trust().observeIdentity(address("bob")->asStringUriOnly(), deviceOf(bobHere), std::vector<uint8_t>(32, 1));
    alice.trust().observeIdentity(address("bob")->asStringUriOnly(), deviceOf(bobHere), std::vector<uint8_t>(32, 2));
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::None);
    EXPECT_TRUE(securityNotices(room).empty());
}

// Bob's device comes back with another identity key, published at the key server: alice's next message meets it,
// bob's device and participant turn Unsafe, and the room notes the changed key and the lowered level.
TEST_F(RoomSecurity, aKnownDeviceWithANewIdentityKeyLowersItsParticipantWithNotices) {
    auto &alice = join("alice", "alice-pass-1", "[e2e]\ndevice_list_max_age=0\n");
    auto &bob = join("bob", "bob-pass-2");
    auto room = encryptedRoom(alice, {"bob"});
    ASSERT_TRUE(room);
    auto events = std::make_shared<SecurityEvents>();
    room->addListener(events);
    auto bobHere = participantNamed(room, "bob");
    ASSERT_TRUE(bobHere);
    const auto readByBob = [&](const std::string &text) {
        const auto theirs = bob.room();
        const auto last = theirs ? theirs->getLastMessageInHistory() : nullptr;
        return last && last->getUtf8Text() == text;
    };
    room->createMessageFromUtf8("before")->send();
    ASSERT_TRUE(run([&] { return readByBob("before"); })) << keys->requestLog();
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);

    const std::string bobUser = address("bob")->asStringUriOnly();
    const auto bobCore = std::dynamic_pointer_cast<core::CoreImpl>(bob.core);
    const std::string bobDevice = e2e::deviceAddress(bobUser, bobCore->endToEndDeviceId(bob.account));
    bobCore->endToEnd().identities().regenerate(bobUser);
    // A registration checks the device's keys at the server, which then gets the new ones.
    const auto published = keys->requestLog().size();
    bob.account->refreshRegister();
    ASSERT_TRUE(run([&] {
        const auto log = keys->requestLog().substr(published);
        return log.find("\"PUT\"") != std::string::npos &&
               log.find("\"status\": 200", log.find("\"PUT\"")) != std::string::npos;
    })) << keys->requestLog();

    room->createMessageFromUtf8("after")->send();
    ASSERT_TRUE(run([&] { return readByBob("after"); })) << keys->requestLog();
    EXPECT_EQ(alice.trust().levelOf(bobDevice), SecurityLevel::Unsafe);
    EXPECT_EQ(bobHere->getSecurityLevel(), SecurityLevel::Unsafe);
    const auto keyChanged = std::to_string(static_cast<int>(SecurityEvent::ParticipantIdentityKeyChanged));
    const auto downgraded = std::to_string(static_cast<int>(SecurityEvent::SecurityLevelDowngraded));
    EXPECT_EQ(securityNotices(room), (std::vector<std::string>{keyChanged + ":bob", downgraded + ":bob"}));
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events.front()->getSecurityEventFaultyDeviceAddress()->asStringUriOnly(), bobDevice);
}

} // namespace
} // namespace parlovox::test
