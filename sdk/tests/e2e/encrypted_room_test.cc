#include <gtest/gtest.h>

#include <algorithm>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/participant.hh>

#include <testpeers/key_server.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "chat/chat_sides.hh"
#include "chat/cpim.hh"
#include "core/core_impl.hh"
#include "e2e/device_trust.hh"
#include "e2e/envelope.hh"
#include "e2e/identity_store.hh"
#include "focus/focus_controller.hh"
#include "focus/focus_server.hh"
#include "support/log_capture.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using RoomState = ChatRoom::State;
using MessageState = ChatMessage::State;

constexpr int RoomEncryptedCapability = static_cast<int>(ChatRoom::Capabilities::Encrypted);

// What a room tells of the messages it could not open.
class UndecryptableRecorder : public ChatRoomListener {
public:
    void onUndecryptableMessageReceived(const std::shared_ptr<ChatRoom> &,
                                        const std::shared_ptr<ChatMessage> &message) override {
        undecryptable.push_back(message);
    }
    std::vector<std::shared_ptr<ChatMessage>> undecryptable;
};

std::string textOf(const std::shared_ptr<ChatMessage> &message) {
    return message ? message->getUtf8Text() : std::string();
}

// The bodies of the MESSAGE requests a sipp trace shows arriving, in order.
std::vector<std::string> cpimBodies(const std::string &trace) {
    std::vector<std::string> bodies;
    for (auto at = trace.find("MESSAGE sip:"); at != std::string::npos; at = trace.find("MESSAGE sip:", at + 1)) {
        const auto blank = trace.find("\r\n\r\n", at);
        const auto end = trace.find("\n\n----", blank);
        if (blank != std::string::npos)
            bodies.push_back(trace.substr(blank + 4, end == std::string::npos ? std::string::npos : end - blank - 4));
    }
    return bodies;
}

// Users registered at the proxy, each with a core whose account makes chat rooms at the focus (in the test's
// process) and keeps its end-to-end keys at the key server.
class EncryptedRoom : public ::testing::Test {
protected:
    void SetUp() override {
        testpeers::Kamailio::Options options;
        options.users = {
            {"alice", "alice-pass-1"}, {"bob", "bob-pass-2"}, {"carol", "carol-pass-3"}, {"dave", "dave-pass-4"}};
        options.transports = {testpeers::Transport::Udp};
        kamailio = std::make_unique<testpeers::Kamailio>(options);
        keys = std::make_unique<testpeers::KeyServer>(
            testpeers::KeyServer::Options{kamailio->domain(),
                                          {{"alice", "alice-pass-1"}, {"bob", "bob-pass-2"}, {"carol", "carol-pass-3"}},
                                          kamailio->domain()});
        focus::FocusSettings settings;
        settings.outboundProxy = "sip:" + kamailio->address(testpeers::Transport::Udp);
        std::string error;
        focus = focus::FocusServer::create(settings, error);
        ASSERT_TRUE(focus) << error;
    }

    Side &join(const std::string &user, const std::string &password) {
        auto &side = *sides.emplace_back(std::make_unique<Side>(*kamailio, user, password));
        auto params = side.account->getParams()->clone();
        params->setConferenceFactoryAddress(Factory::get()->createAddress(focus->chatFactoryUri()));
        params->setKestServerUrl(keys->url());
        side.account->setParams(params);
        EXPECT_TRUE(run([&] { return registered(side); })) << user << "\n" << kamailio->log();
        return side;
    }

    Side &joinWithKeys(const std::string &user, const std::string &password) {
        auto &side = join(user, password);
        EXPECT_TRUE(run([&] { return side.core->kestX3DhAvailable(); })) << user << "\n" << keys->requestLog();
        return side;
    }

    // A member that is no engine: sipp registered as dave, taking every MESSAGE and keeping it in its trace.
    std::unique_ptr<testpeers::Sipp> listenAsDave(unsigned messages) {
        return listenAs("dave", "dave-pass-4", messages);
    }

    // sipp registered as user (beside any engine of the user's), taking the first messages MESSAGE requests to the
    // user's address and keeping them in its trace.
    std::unique_ptr<testpeers::Sipp> listenAs(const std::string &user, const std::string &password, unsigned messages) {
        const auto port = testpeers::freePort();
        testpeers::Sipp::Options registration;
        registration.scenario = "register.xml";
        registration.target = kamailio->address(testpeers::Transport::Udp);
        registration.service = user;
        registration.authUser = user;
        registration.authPassword = password;
        registration.keys = {{"domain", kamailio->domain()}, {"expires", "300"}};
        registration.localPort = port;
        const auto registered = testpeers::Sipp::run(registration);
        EXPECT_TRUE(registered.success) << registered.describe();
        testpeers::Sipp::Options receiving;
        receiving.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/chat/sipp/accept_message.xml";
        receiving.service = user;
        receiving.localPort = port;
        receiving.calls = messages;
        receiving.timeout = 30s;
        auto sipp = std::make_unique<testpeers::Sipp>(receiving);
        EXPECT_TRUE(sipp->waitListening(20s));
        return sipp;
    }

    std::shared_ptr<Address> address(const std::string &user) const {
        return Factory::get()->createAddress("sip:" + user + "@" + kamailio->domain());
    }

    std::shared_ptr<ChatRoom> createRoom(Side &side, const std::vector<std::string> &users, bool group,
                                         int securityLevel = 2) {
        auto params = side.core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
        params->enableGroup(group);
        params->setSubject(group ? "Sealed" : "Dummy subject");
        params->setSecurityLevel(securityLevel);
        std::list<std::shared_ptr<Address>> participants;
        for (const auto &user : users)
            participants.push_back(address(user));
        return side.core->createChatRoom(params, participants);
    }

    std::shared_ptr<ChatRoom> roomOf(Side &side) {
        for (const auto &room : side.account->getChatRooms())
            if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)))
                return room;
        return nullptr;
    }

    bool run(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 15s) {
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

    // The first message received by side whose text is text.
    static std::shared_ptr<ChatMessage> received(Side &side, const std::string &text) {
        for (const auto &message : side.recorder->messages)
            if (textOf(message) == text)
                return message;
        return nullptr;
    }

    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<testpeers::KeyServer> keys;
    std::unique_ptr<focus::FocusServer> focus;
    std::vector<std::unique_ptr<Side>> sides;
};

// A group room asked with end-to-end encryption: every member's room is marked encrypted, the words arrive at the
// other members' devices, and what the focus relays (here to a member that is a plain SIP peer) holds only the
// sealed envelope. A removed member's device is no longer sealed for.
TEST_F(EncryptedRoom, groupMessagesArriveOpenedWhileTheFocusRelaysOnlyCiphertext) {
    auto dave = listenAsDave(5);
    auto &alice = joinWithKeys("alice", "alice-pass-1");
    auto &bob = joinWithKeys("bob", "bob-pass-2");
    auto &carol = joinWithKeys("carol", "carol-pass-3");

    auto aliceRoom = createRoom(alice, {"bob", "carol", "dave"}, true);
    ASSERT_TRUE(aliceRoom);
    EXPECT_TRUE(aliceRoom->hasCapability(RoomEncryptedCapability));
    std::shared_ptr<ChatRoom> bobRoom, carolRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        carolRoom = roomOf(carol);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created &&
               carolRoom && carolRoom->getState() == RoomState::Created;
    })) << kamailio->log();
    EXPECT_TRUE(bobRoom->hasCapability(RoomEncryptedCapability));
    EXPECT_TRUE(carolRoom->hasCapability(RoomEncryptedCapability));

    auto message = aliceRoom->createMessageFromUtf8("the launch code is 7421");
    message->send();
    ASSERT_TRUE(run([&] {
        return received(bob, "the launch code is 7421") && received(carol, "the launch code is 7421") &&
               message->getState() != MessageState::InProgress;
    })) << keys->requestLog();
    EXPECT_NE(message->getState(), MessageState::NotDelivered);
    EXPECT_EQ(received(bob, "the launch code is 7421")->getFromAddress()->getUsername(), "alice");

    auto reply = bobRoom->createMessageFromUtf8("copy that, 7421");
    reply->send();
    ASSERT_TRUE(run([&] { return received(alice, "copy that, 7421") && received(carol, "copy that, 7421"); }));
    // Reactions are contents too: sealed like messages.
    received(bob, "the launch code is 7421")->createReaction("🚀")->send();
    ASSERT_TRUE(run([&] { return !message->getReactions().empty(); }));
    EXPECT_EQ(message->getReactions().front()->getBody(), "🚀");

    ASSERT_TRUE(aliceRoom->getParticipants().size() == 3);
    for (const auto &participant : aliceRoom->getParticipants())
        if (participant->getAddress()->getUsername() == "carol")
            aliceRoom->removeParticipant(participant);
    ASSERT_TRUE(run([&] { return aliceRoom->getParticipants().size() == 2; }));
    auto later = aliceRoom->createMessageFromUtf8("carol is gone");
    later->send();
    ASSERT_TRUE(run([&] { return received(bob, "carol is gone") != nullptr; }));
    EXPECT_FALSE(received(carol, "carol is gone"));

    // The invitation, alice's message, bob's reply and reaction, and alice's last message, as dave's device got them.
    const auto trace = dave->wait();
    const auto bodies = cpimBodies(trace.messages);
    ASSERT_EQ(bodies.size(), 5u) << trace.describe();
    std::vector<std::size_t> boxes;
    for (const auto &body : bodies) {
        // The digits alone could be part of a device's identifier, which travels in clear: each is looked for with a
        // character no identifier, key or sealed box has.
        for (const auto *word : {"launch", "is 7421", ", 7421", "copy that", "carol is gone", "🚀"})
            EXPECT_EQ(body.find(word), std::string::npos) << word << " in\n" << body;
        const auto cpim = chat::readCpim(body);
        if (!cpim)
            continue;
        EXPECT_EQ(cpim->contentType, e2e::EnvelopeType);
        const auto envelope = e2e::Envelope::read(cpim->content);
        ASSERT_TRUE(envelope) << cpim->content;
        boxes.push_back(envelope->boxes.size());
    }
    // Sealed for bob and carol, for alice and carol (twice), then for bob alone; dave has no device with keys.
    EXPECT_EQ(boxes, (std::vector<std::size_t>{2, 2, 2, 1}));
}

// A secure one-to-one room: what the focus relays to bob's address, taken here also by a plain SIP peer registered
// as a second device of bob's, is the sealed envelope whichever way the words go (bob's own message comes back to
// his address for his other devices). Only delivery notices and the invitation travel in clear.
TEST_F(EncryptedRoom, oneToOneMessagesCrossTheFocusOnlyAsCiphertext) {
    ScopedLogCapture focusLog;
    auto &alice = joinWithKeys("alice", "alice-pass-1");
    auto &bob = joinWithKeys("bob", "bob-pass-2");
    // Bob's engine asked the focus for his rooms once registered: answered before the room exists, it adds no
    // invitation to the one below.
    const std::string asked = "sip:bob@" + kamailio->domain() + " asked for its chat rooms";
    ASSERT_TRUE(run([&] {
        const auto lines = focusLog->lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const CapturedLine &line) { return line.message.starts_with(asked); });
    }));
    // The invitation, alice's message, bob's answer coming back, and alice's delivery notice of the answer.
    auto wire = listenAs("bob", "bob-pass-2", 4);
    auto aliceRoom = createRoom(alice, {"bob"}, false);
    ASSERT_TRUE(aliceRoom);
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created;
    })) << kamailio->log();
    for (const auto &room : {aliceRoom, bobRoom}) {
        EXPECT_TRUE(room->hasCapability(RoomEncryptedCapability));
        EXPECT_TRUE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)));
    }

    aliceRoom->createMessageFromUtf8("meet me at the old mill")->send();
    ASSERT_TRUE(run([&] { return received(bob, "meet me at the old mill") != nullptr; })) << keys->requestLog();
    auto answer = bobRoom->createMessageFromUtf8("bring the blue folder");
    answer->send();
    ASSERT_TRUE(run([&] {
        return received(alice, "bring the blue folder") && answer->getState() == MessageState::DeliveredToUser;
    }));

    const auto trace = wire->wait();
    const auto bodies = cpimBodies(trace.messages);
    ASSERT_EQ(bodies.size(), 4u) << trace.describe();
    std::vector<std::string> kinds;
    for (const auto &body : bodies) {
        for (const auto *word : {"old mill", "meet me", "blue folder", "bring"})
            EXPECT_EQ(body.find(word), std::string::npos) << word << " in\n" << body;
        // The trace keeps line feeds only, so a CPIM body whose content has several lines reads short.
        const auto cpim = chat::readCpim(body);
        kinds.push_back(cpim                                                 ? cpim->contentType
                        : body.find("<conference-info") != std::string::npos ? "invitation"
                        : body.find("<imdn") != std::string::npos            ? "notice"
                                                                             : "other");
        if (!cpim || cpim->contentType != e2e::EnvelopeType)
            continue;
        const auto envelope = e2e::Envelope::read(cpim->content);
        ASSERT_TRUE(envelope) << cpim->content;
        // Each side's one device with keys: the peer that sipp stands beside has none.
        EXPECT_EQ(envelope->boxes.size(), 1u);
    }
    const std::string sealed(e2e::EnvelopeType);
    EXPECT_EQ(kinds, (std::vector<std::string>{"invitation", sealed, sealed, "notice"})) << trace.messages;
}

// A message that does not open (forged, replayed under another name, or sent in clear into the room) is told to
// the room as undecryptable and never shown; the room goes on and the real messages still arrive.
TEST_F(EncryptedRoom, messagesThatDoNotOpenAreReportedAndTheRoomGoesOn) {
    auto &alice = joinWithKeys("alice", "alice-pass-1");
    auto &bob = joinWithKeys("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, {"bob"}, false);
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created;
    }));
    EXPECT_TRUE(bobRoom->hasCapability(RoomEncryptedCapability));
    EXPECT_TRUE(bobRoom->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)));
    auto undecryptable = std::make_shared<UndecryptableRecorder>();
    bobRoom->addListener(undecryptable);
    auto first = aliceRoom->createMessageFromUtf8("first sealed words");
    first->send();
    ASSERT_TRUE(run([&] { return received(bob, "first sealed words") != nullptr; }));

    // Someone speaking with the room's voice, as a server that is not trusted with the contents could.
    FocusController forger("<" + aliceRoom->getPeerAddress()->asStringUriOnly() + ">");
    ASSERT_TRUE(forger.valid());
    const auto forged = [&](const std::string &id, const std::string &contentType, const std::string &content) {
        chat::CpimMessage cpim;
        cpim.from = "sip:alice@" + kamailio->domain();
        cpim.to = "sip:bob@" + kamailio->domain();
        cpim.messageId = id;
        cpim.contentType = contentType;
        cpim.content = content;
        auto handle = forger.message(bob.account->getContactAddress()->asStringUriOnly(), "message/cpim",
                                     chat::writeCpim(cpim), "<sip:bob@" + kamailio->domain() + ">");
        return run([&] {
                   forger.step();
                   return forger.answer(handle).has_value();
               }) &&
               forger.answer(handle) == 200;
    };
    const std::string garbage = R"({"v":1,"device":"x","keys":[{"device":"y","session":"AAAA","header":"AAAA",)"
                                R"("box":"AAAA"}],"nonce":"AAAA","payload":"AAAA"})";
    struct Forgery {
        const char *id;
        std::string contentType;
        std::string content;
    };
    const std::vector<Forgery> forgeries{
        {"forged-clear", "text/plain;charset=UTF-8", "wire the money now"},
        {"forged-envelope", std::string(e2e::EnvelopeType), garbage},
        {"forged-truncated", std::string(e2e::EnvelopeType), garbage.substr(0, garbage.size() / 2)},
    };
    for (const auto &forgery : forgeries)
        ASSERT_TRUE(forged(forgery.id, forgery.contentType, forgery.content)) << forgery.id;
    ASSERT_TRUE(run([&] { return undecryptable->undecryptable.size() == forgeries.size(); }));
    for (std::size_t i = 0; i < forgeries.size(); ++i)
        EXPECT_EQ(undecryptable->undecryptable[i]->getMessageId(), forgeries[i].id);
    EXPECT_FALSE(received(bob, "wire the money now"));
    EXPECT_EQ(bob.recorder->messages.size(), 1u);

    auto second = aliceRoom->createMessageFromUtf8("second sealed words");
    second->send();
    ASSERT_TRUE(run([&] { return received(bob, "second sealed words") != nullptr; }));
    EXPECT_EQ(undecryptable->undecryptable.size(), forgeries.size());
}

// A sealed message sent again keeps being one message: with its own Message-ID it is ignored as already taken;
// under another one its keys are spent and it is reported as undecryptable.
TEST_F(EncryptedRoom, replayedEnvelopesAreIgnoredOrReported) {
    auto dave = listenAsDave(2);
    auto &alice = joinWithKeys("alice", "alice-pass-1");
    auto &bob = joinWithKeys("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, {"bob", "dave"}, true);
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created;
    }));
    auto undecryptable = std::make_shared<UndecryptableRecorder>();
    bobRoom->addListener(undecryptable);
    aliceRoom->createMessageFromUtf8("only once")->send();
    ASSERT_TRUE(run([&] { return received(bob, "only once") != nullptr; }));
    const auto trace = dave->wait();
    const auto bodies = cpimBodies(trace.messages);
    ASSERT_EQ(bodies.size(), 2u) << trace.describe();
    auto sealed = chat::readCpim(bodies.back());
    ASSERT_TRUE(sealed);

    FocusController forger("<" + aliceRoom->getPeerAddress()->asStringUriOnly() + ">");
    ASSERT_TRUE(forger.valid());
    const auto replay = [&](const std::string &id) {
        auto cpim = *sealed;
        // As read, the addresses keep their brackets, which writing adds again.
        cpim.from = "sip:alice@" + kamailio->domain();
        cpim.to = "sip:bob@" + kamailio->domain();
        cpim.messageId = id;
        cpim.contentType = cpim.contentTypeHeader;
        auto handle = forger.message(bob.account->getContactAddress()->asStringUriOnly(), "message/cpim",
                                     chat::writeCpim(cpim), "<sip:bob@" + kamailio->domain() + ">");
        return run([&] {
                   forger.step();
                   return forger.answer(handle).has_value();
               }) &&
               forger.answer(handle) == 200;
    };
    ASSERT_TRUE(replay(sealed->messageId));
    ASSERT_TRUE(replay("replayed-under-another-id"));
    ASSERT_TRUE(run([&] { return !undecryptable->undecryptable.empty(); }));
    ASSERT_EQ(undecryptable->undecryptable.size(), 1u);
    EXPECT_EQ(undecryptable->undecryptable.front()->getMessageId(), "replayed-under-another-id");
    EXPECT_EQ(bob.recorder->messages.size(), 1u);
}

// A core that stops and starts again keeps its device keys and its sessions: it publishes nothing new, reads
// what was sealed for it after the restart, and its answers open at the other side.
TEST_F(EncryptedRoom, restartedCoreGoesOnWithItsKeysAndSessions) {
    auto &alice = joinWithKeys("alice", "alice-pass-1");
    auto &bob = joinWithKeys("bob", "bob-pass-2");
    auto aliceRoom = createRoom(alice, {"bob"}, false);
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created;
    }));
    aliceRoom->createMessageFromUtf8("before the restart")->send();
    ASSERT_TRUE(run([&] { return received(bob, "before the restart") != nullptr; }));
    bobRoom->createMessageFromUtf8("answer before")->send();
    ASSERT_TRUE(run([&] { return received(alice, "answer before") != nullptr; }));

    bobRoom.reset();
    bob.core->stop();
    bob.core = makeCore(bob.folder);
    bob.core->addListener(bob.recorder);
    bob.core->start();
    bob.account = bob.core->getDefaultAccount();
    ASSERT_TRUE(bob.account);
    ASSERT_TRUE(run([&] { return registered(bob) && bob.core->kestX3DhAvailable(); })) << keys->requestLog();
    bobRoom = roomOf(bob);
    ASSERT_TRUE(bobRoom);
    EXPECT_TRUE(bobRoom->hasCapability(RoomEncryptedCapability));

    aliceRoom->createMessageFromUtf8("after the restart")->send();
    ASSERT_TRUE(run([&] { return received(bob, "after the restart") != nullptr; }));
    bobRoom->createMessageFromUtf8("answer after")->send();
    ASSERT_TRUE(run([&] { return received(alice, "answer after") != nullptr; }));

    // One publication of bob's keys (the challenge, then the answer), none after the restart.
    const auto log = keys->requestLog();
    std::size_t published = 0;
    for (auto at = log.find("\"PUT\", \"path\": \"/v1/users/bob"); at != std::string::npos;
         at = log.find("\"PUT\", \"path\": \"/v1/users/bob", at + 1))
        ++published;
    EXPECT_EQ(published, 2u) << log;
}

// Without an answering key server a secure one-to-one room falls back to a basic one, as the interop mode says;
// a room made encrypted never sends in clear when the server goes away later.
TEST_F(EncryptedRoom, withoutTheKeyServerNothingGoesInClear) {
    auto &alice = joinWithKeys("alice", "alice-pass-1");
    auto &bob = joinWithKeys("bob", "bob-pass-2");
    auto &carol = joinWithKeys("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, {"bob", "carol"}, true);
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created;
    }));

    keys->stop();
    auto message = aliceRoom->createMessageFromUtf8("should never travel");
    message->send();
    ASSERT_TRUE(run([&] { return message->getState() == MessageState::NotDelivered; }));
    // Nothing reached the others, sealed or not.
    ASSERT_FALSE(run([&] { return !bob.recorder->messages.empty() || !carol.recorder->messages.empty(); }, 1s));

    // A new core of alice's finds no key server when it registers: a secure one-to-one room is basic.
    auto &dora = join("alice", "alice-pass-1");
    EXPECT_FALSE(dora.core->kestX3DhAvailable());
    EXPECT_FALSE(dora.core->kestX3DhEnabled());
    auto basic = createRoom(dora, {"bob"}, false);
    ASSERT_TRUE(basic);
    EXPECT_TRUE(basic->hasCapability(static_cast<int>(ChatRoom::Capabilities::Basic)));
    EXPECT_FALSE(basic->hasCapability(RoomEncryptedCapability));
    // A group cannot be basic: it is still made encrypted, and its messages wait for the key server.
    auto group = createRoom(dora, {"bob", "carol"}, true);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->hasCapability(RoomEncryptedCapability));
}

// A faulty key server that lists carol's devices when asked for bob's.
class MisdirectedKeys : public EncryptedRoom {
protected:
    void SetUp() override {
        EncryptedRoom::SetUp();
        keys = std::make_unique<testpeers::KeyServer>(
            testpeers::KeyServer::Options{kamailio->domain(),
                                          {{"alice", "alice-pass-1"}, {"bob", "bob-pass-2"}, {"carol", "carol-pass-3"}},
                                          kamailio->domain(),
                                          10s,
                                          {{"bob", "carol"}}});
    }
};

// What alice writes to bob is sealed for no device of carol's, whose devices the server gave as bob's: with none
// bound to bob, it is not sent at all.
TEST_F(MisdirectedKeys, aRoomSealsNothingForDevicesOfAnotherUser) {
    auto &alice = joinWithKeys("alice", "alice-pass-1");
    auto &bob = joinWithKeys("bob", "bob-pass-2");
    auto &carol = joinWithKeys("carol", "carol-pass-3");
    auto aliceRoom = createRoom(alice, {"bob"}, false);
    ASSERT_TRUE(aliceRoom);
    std::shared_ptr<ChatRoom> bobRoom;
    ASSERT_TRUE(run([&] {
        bobRoom = roomOf(bob);
        return aliceRoom->getState() == RoomState::Created && bobRoom && bobRoom->getState() == RoomState::Created;
    })) << kamailio->log();
    ASSERT_TRUE(aliceRoom->hasCapability(RoomEncryptedCapability));

    auto message = aliceRoom->createMessageFromUtf8("secret for bob only");
    message->send();
    ASSERT_TRUE(run([&] {
        return message->getState() != MessageState::InProgress && message->getState() != MessageState::Idle;
    })) << keys->requestLog();
    EXPECT_EQ(message->getState(), MessageState::NotDelivered);
    // Nor does alice take carol's device for one of bob's.
    const auto carolDevice = std::dynamic_pointer_cast<core::CoreImpl>(carol.core)->endToEndDeviceId(carol.account);
    const auto &trust = std::dynamic_pointer_cast<core::CoreImpl>(alice.core)->deviceTrust();
    EXPECT_EQ(trust.levelOf(e2e::deviceAddress(address("bob")->asStringUriOnly(), carolDevice)), SecurityLevel::None);
}

} // namespace
} // namespace parlovox::test
