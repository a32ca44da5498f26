#include <gtest/gtest.h>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/participant_device.hh>

#include "e2e/encrypted_room.hh"
#include "e2e/identity_store.hh"

namespace parlovox::test {
namespace {

using MessageState = ChatMessage::State;

// The messages of a room's history whose text is text.
std::vector<std::shared_ptr<ChatMessage>> messagesWith(const std::shared_ptr<ChatRoom> &room, const std::string &text) {
    std::vector<std::shared_ptr<ChatMessage>> found;
    if (!room)
        return found;
    for (const auto &event : room->getHistory(0, static_cast<unsigned>(ChatRoom::HistoryFilter::ChatMessage)))
        if (const auto message = event->getChatMessage(); message && message->getUtf8Text() == text)
            found.push_back(message);
    return found;
}

// The device and security events a room tells.
class DeviceEvents : public ChatRoomListener {
public:
    void onParticipantDeviceAdded(const std::shared_ptr<ChatRoom> &,
                                  const std::shared_ptr<const EventLog> &event) override {
        added.push_back(event->getDeviceAddress() ? event->getDeviceAddress()->asStringUriOnly() : std::string());
    }
    void onSecurityEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
        security.push_back(event);
    }
    std::vector<std::string> added;
    std::vector<std::shared_ptr<const EventLog>> security;
};

std::string deviceOf(Member &member) {
    const auto user = member.account->getParams()->getIdentityAddress()->asStringUriOnly();
    return e2e::deviceAddress(user,
                              std::dynamic_pointer_cast<core::CoreImpl>(member.core)->endToEndDeviceId(member.account));
}

using UserDevices = EncryptedRoomTest;

// Alice on her desk and on her phone, both in the room with bob: what one of her devices sends reaches the other
// too (sealed for it in an encrypted room), which shows it as sent by her, and comes back to the sender only as the
// copy it already has. Bob's receipts reach the device that sent. Both with and without encryption.
class OwnDevices : public EncryptedRoomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OwnDevices, aMessageFromOneDeviceIsReadOnTheUsersOtherDeviceAsSent) {
    const bool encrypted = GetParam();
    auto &desk = join("alice", "alice-pass-1");
    auto &phone = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    // The phone hears of the room from the focus once the desk follows it.
    auto room = encryptedRoom(desk, {"bob"}, encrypted);
    ASSERT_TRUE(room);
    const auto phoneRoom = phone.room();
    const auto bobRoom = bob.room();
    ASSERT_TRUE(phoneRoom && bobRoom);
    EXPECT_EQ(phoneRoom->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)), encrypted);

    auto sent = room->createMessageFromUtf8("sent from the desk");
    sent->send();
    ASSERT_TRUE(run([&] {
        return messagesWith(bobRoom, "sent from the desk").size() == 1 &&
               messagesWith(phoneRoom, "sent from the desk").size() == 1;
    })) << keys->requestLog();
    const auto copy = messagesWith(phoneRoom, "sent from the desk").front();
    EXPECT_TRUE(copy->isOutgoing());
    EXPECT_EQ(copy->getFromAddress()->getUsername(), "alice");
    EXPECT_EQ(copy->getMessageId(), sent->getMessageId());
    EXPECT_EQ(phoneRoom->getUnreadMessagesCount(), 0);
    EXPECT_FALSE(messagesWith(bobRoom, "sent from the desk").front()->isOutgoing());
    EXPECT_EQ(bobRoom->getUnreadMessagesCount(), 1);
    // Bob's delivery notice reaches the desk; the copy that came back is not a second message there.
    ASSERT_TRUE(run([&] { return sent->getState() == MessageState::DeliveredToUser; }));
    EXPECT_EQ(messagesWith(room, "sent from the desk").size(), 1u);

    auto answer = phoneRoom->createMessageFromUtf8("and this from the phone");
    answer->send();
    ASSERT_TRUE(run([&] {
        return messagesWith(bobRoom, "and this from the phone").size() == 1 &&
               messagesWith(room, "and this from the phone").size() == 1;
    }));
    EXPECT_TRUE(messagesWith(room, "and this from the phone").front()->isOutgoing());
    EXPECT_EQ(messagesWith(phoneRoom, "and this from the phone").size(), 1u);
    ASSERT_TRUE(run([&] { return answer->getState() == MessageState::DeliveredToUser; }));
}

INSTANTIATE_TEST_SUITE_P(Rooms, OwnDevices, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "encrypted" : "clear"); });

// Alice's tablet registers after the room was made: it asks the focus for her rooms, joins this one, and reads what
// bob sends afterwards, not before. Bob sees the device come and, since he had verified alice's only device, her
// level go down.
TEST_F(UserDevices, aDeviceRegisteredLaterJoinsTheRoomAndReadsOnlyLaterMessages) {
    auto &desk = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto room = encryptedRoom(bob, {"alice"});
    ASSERT_TRUE(room);
    const auto deskRoom = desk.room();
    ASSERT_TRUE(deskRoom);
    room->createMessageFromUtf8("before the tablet")->send();
    ASSERT_TRUE(run([&] { return messagesWith(deskRoom, "before the tablet").size() == 1; })) << keys->requestLog();
    bob.trust().markVerified(deviceOf(desk));
    ASSERT_EQ(room->getParticipants().size(), 1u);
    const auto aliceThere = room->getParticipants().front();
    EXPECT_EQ(aliceThere->getSecurityLevel(), SecurityLevel::EndToEndEncryptedAndVerified);
    auto events = std::make_shared<DeviceEvents>();
    room->addListener(events);

    auto &tablet = join("alice", "alice-pass-1");
    const std::string tabletDevice = deviceOf(tablet);
    ASSERT_TRUE(run([&] {
        const auto tabletRoom = tablet.room();
        return tabletRoom && tabletRoom->getState() == ChatRoom::State::Created && !events->security.empty();
    })) << kamailio->log();
    EXPECT_EQ(events->added, std::vector<std::string>{tabletDevice});
    EXPECT_EQ(aliceThere->getDevices().size(), 2u);
    ASSERT_EQ(events->security.size(), 1u);
    EXPECT_EQ(events->security.front()->getSecurityEventType(),
              static_cast<int>(EventLog::SecurityEventType::SecurityLevelDowngraded));
    ASSERT_TRUE(events->security.front()->getSecurityEventFaultyDeviceAddress());
    EXPECT_EQ(events->security.front()->getSecurityEventFaultyDeviceAddress()->asStringUriOnly(), tabletDevice);
    EXPECT_EQ(aliceThere->getSecurityLevel(), SecurityLevel::EndToEndEncrypted);

    room->createMessageFromUtf8("after the tablet")->send();
    const auto tabletRoom = tablet.room();
    ASSERT_TRUE(run([&] {
        return messagesWith(tabletRoom, "after the tablet").size() == 1 &&
               messagesWith(deskRoom, "after the tablet").size() == 1;
    })) << keys->requestLog();
    EXPECT_TRUE(messagesWith(tabletRoom, "before the tablet").empty());
    EXPECT_FALSE(messagesWith(tabletRoom, "after the tablet").front()->isOutgoing());
    // The desk heard of its user's new device as well, and seals for it.
    deskRoom->createMessageFromUtf8("the desk greets the tablet")->send();
    ASSERT_TRUE(run([&] { return messagesWith(tabletRoom, "the desk greets the tablet").size() == 1; }));
    EXPECT_TRUE(messagesWith(tabletRoom, "the desk greets the tablet").front()->isOutgoing());
}

// The messages of a room ask the key server for a member's devices once, and again for each message when the
// configured age of a list is 0. Bob's device joining alice's room may ask once more on its own: a message sent
// meanwhile waits for that answer instead of asking too, so a kept list is asked for once in all.
struct ListAge {
    const char *name;
    const char *config;
    std::size_t fewest;
    std::size_t most;
};

void PrintTo(const ListAge &age, std::ostream *out) {
    *out << age.name;
}

class DeviceListAge : public EncryptedRoomTest, public ::testing::WithParamInterface<ListAge> {};

TEST_P(DeviceListAge, messagesOfARoomAskForTheMembersDevicesAsTheAgeSays) {
    auto &alice = join("alice", "alice-pass-1", GetParam().config);
    auto &bob = join("bob", "bob-pass-2");
    auto room = encryptedRoom(alice, {"bob"});
    ASSERT_TRUE(room);
    const auto bobRoom = bob.room();
    const std::vector<std::string> texts{"one", "two", "three", "four"};
    for (const auto &text : texts) {
        room->createMessageFromUtf8(text)->send();
        ASSERT_TRUE(run([&] { return messagesWith(bobRoom, text).size() == 1; })) << text;
    }
    const auto log = keys->requestLog();
    const std::string fetch =
        "/v1/users/bob%40" + kamailio->domain() + "/bundles\", \"status\": 200, \"user\": \"alice@";
    std::size_t fetches = 0;
    for (auto at = log.find(fetch); at != std::string::npos; at = log.find(fetch, at + 1))
        ++fetches;
    EXPECT_GE(fetches, GetParam().fewest) << log;
    EXPECT_LE(fetches, GetParam().most) << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceListAge,
                         ::testing::Values(ListAge{"kept", "", 1, 1},
                                           ListAge{"noAge", "[e2e]\ndevice_list_max_age=0\n", 4, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test

namespace parlovox::test {
namespace {

// Alice's phone takes eight messages in all and never more: the copies of what her desk sends are hers, and all
// ten arrive, while bob's messages to the room are still held to the limits.
TEST_F(UserDevices, copiesOfTheUsersOwnMessagesDoNotCountAgainstTheIncomingLimits) {
    const std::string tight = "[chat]\nincoming_messages_per_second=0\nincoming_messages_burst=8\n"
                              "incoming_messages_per_second_per_sender=0\nincoming_messages_burst_per_sender=8\n";
    auto &desk = join("alice", "alice-pass-1");
    auto &phone = join("alice", "alice-pass-1", tight);
    auto &bob = join("bob", "bob-pass-2");
    auto room = encryptedRoom(desk, {"bob"});
    ASSERT_TRUE(room);
    const auto phoneRoom = phone.room();
    const auto bobRoom = bob.room();
    ASSERT_TRUE(phoneRoom && bobRoom);

    std::vector<std::string> texts;
    for (int i = 1; i <= 10; ++i) {
        texts.push_back("from the desk " + std::to_string(i));
        room->createMessageFromUtf8(texts.back())->send();
    }
    ASSERT_TRUE(run([&] {
        return std::all_of(texts.begin(), texts.end(),
                           [&](const auto &text) { return messagesWith(phoneRoom, text).size() == 1; });
    })) << kamailio->log();
    for (const auto &text : texts)
        EXPECT_TRUE(messagesWith(phoneRoom, text).front()->isOutgoing()) << text;

    std::vector<std::string> bobs;
    for (int i = 1; i <= 10; ++i) {
        bobs.push_back("from bob " + std::to_string(i));
        bobRoom->createMessageFromUtf8(bobs.back())->send();
    }
    ASSERT_TRUE(run([&] { return messagesWith(room, bobs.back()).size() == 1; }));
    const auto taken = [&] {
        return std::count_if(bobs.begin(), bobs.end(),
                             [&](const auto &text) { return messagesWith(phoneRoom, text).size() == 1; });
    };
    EXPECT_FALSE(run([&] { return taken() == 10; }, 3s)) << taken();
}

} // namespace
} // namespace parlovox::test

namespace parlovox::test {
namespace {

class QuickDevices : public EncryptedRoomTest {
protected:
    QuickDevices() { roomsRequestInterval = 2s; }
};

// Alice's phone registers once the room exists and asks the focus for her rooms; her tablet registers just after the
// phone got them and asks too, within the focus's interval: it gets them when the interval is over, and both devices
// read what bob sends next.
TEST_F(QuickDevices, aDeviceAskingForItsRoomsWithinTheIntervalStillJoins) {
    join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    auto room = encryptedRoom(bob, {"alice"});
    ASSERT_TRUE(room);
    const auto created = [](Member &member) {
        const auto theirs = member.room();
        return theirs && theirs->getState() == ChatRoom::State::Created;
    };
    auto &phone = join("alice", "alice-pass-1");
    ASSERT_TRUE(run([&] { return created(phone); })) << kamailio->log();
    auto &tablet = join("alice", "alice-pass-1");
    ASSERT_TRUE(run(
        [&] {
            return created(tablet) && room->getParticipants().size() == 1 &&
                   room->getParticipants().front()->getDevices().size() == 3;
        },
        15s))
        << kamailio->log();
    room->createMessageFromUtf8("to every device")->send();
    ASSERT_TRUE(run([&] {
        return messagesWith(phone.room(), "to every device").size() == 1 &&
               messagesWith(tablet.room(), "to every device").size() == 1;
    })) << keys->requestLog();
}

} // namespace
} // namespace parlovox::test
