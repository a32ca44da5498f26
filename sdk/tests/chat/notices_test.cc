#include <gtest/gtest.h>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>

#include <testpeers/ports.hh>

#include "chat/chat_sides.hh"
#include "support/sip_flood.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using MessageState = ChatMessage::State;

class TypingRecorder : public ChatRoomListener {
public:
    void onIsComposingReceived(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const Address> &remote,
                               bool isComposing) override {
        events.push_back(isComposing ? "typing" : "stopped");
        remotes.push_back(remote->asStringUriOnly());
    }
    void onChatMessageReceived(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &) override {
        events.push_back("message");
    }
    void onChatRoomRead(const std::shared_ptr<ChatRoom> &) override { events.push_back("read"); }
    std::vector<std::string> events;
    std::vector<std::string> remotes;
};

// Alice's core, with CPIM and no registration, and bob as a bare socket that says whatever a test makes it say.
class ChatNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sipPort = testpeers::freePort();
        core = makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) +
                                    "\nsip_tls_port=-1\n[chat]\ncomposing_idle_timeout_ms=300\n");
        ASSERT_TRUE(core);
        core->addListener(recorder);
        ASSERT_EQ(core->start(), 0);
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:alice@127.0.0.1"));
        params->enableRegister(false);
        params->enableCpimInBasicChatRoom(true);
        ASSERT_EQ(core->addAccount(core->createAccount(params)), 0);
        ASSERT_TRUE(bob.valid());
    }
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    std::string bobUri() const { return "sip:bob@127.0.0.1:" + std::to_string(bob.port()); }

    // A request of bob's (or of whoever from names) to alice; answered status.
    int say(const std::string &from, const std::string &contentType, const std::string &body) {
        SipRequest request;
        request.method = "MESSAGE";
        request.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
        request.from = from;
        request.to = "sip:alice@127.0.0.1";
        request.callId = "said-" + std::to_string(++said);
        request.contentType = contentType;
        request.body = body;
        std::vector<std::string> requests;
        const auto answers = floodCore(
            core, bob, sipPort, 1, [&](int) { return request; }, &requests);
        for (auto &each : requests)
            hear(std::move(each));
        return answers.byStatus.empty() ? 0 : answers.byStatus.begin()->first;
    }

    // A request alice sent bob: answered, and kept once however often it was sent.
    void hear(std::string request) {
        answer(request);
        const std::string key = headerOf(request, "Call-ID") + " " + headerOf(request, "CSeq");
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            return;
        keys.push_back(key);
        heard.push_back(std::move(request));
    }

    int notice(const std::string &from, const std::string &messageId, const std::string &status) {
        const std::string kind = status == "displayed" ? "display-notification" : "delivery-notification";
        return say(from, "message/cpim",
                   cpim(from, "notice-" + std::to_string(said), "",
                        "<?xml version=\"1.0\"?><imdn xmlns=\"urn:ietf:params:xml:ns:imdn\"><message-id>" + messageId +
                            "</message-id><" + kind + "><status><" + status + "/></status></" + kind + "></imdn>",
                        "message/imdn+xml"));
    }

    static std::string cpim(const std::string &from, const std::string &messageId, const std::string &wanted,
                            const std::string &inner, const std::string &type = "text/plain;charset=UTF-8") {
        std::string text = "From: <" + from + ">\r\nTo: <sip:alice@127.0.0.1>\r\nNS: imdn <urn:ietf:params:imdn>\r\n" +
                           "imdn.Message-ID: " + messageId + "\r\n";
        if (!wanted.empty())
            text += "imdn.Disposition-Notification: " + wanted + "\r\n";
        return text + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(inner.size()) + "\r\n\r\n" +
               inner;
    }

    // Drives alice's core and gathers the requests bob hears until condition holds; each is answered 200.
    bool listen(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 5s) {
        return iterateUntil(
            core,
            [&] {
                for (auto &datagram : bob.receive())
                    if (statusOf(datagram) == 0)
                        hear(std::move(datagram));
                return condition();
            },
            timeout);
    }

    void answer(const std::string &request) {
        std::string response = "SIP/2.0 200 OK\r\n";
        for (const char *name : {"Via", "From", "Call-ID", "CSeq"})
            response += std::string(name) + ": " + headerOf(request, name) + "\r\n";
        response += "To: " + headerOf(request, "To") + ";tag=bob\r\nContent-Length: 0\r\n\r\n";
        bob.send(response, sipPort);
    }

    int heardWith(const std::string &text) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [&](const auto &m) { return m.find(text) != std::string::npos; }));
    }

    std::shared_ptr<ChatRoom> roomWithBob() {
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        return core->createChatRoom(params, {Factory::get()->createAddress(bobUri())});
    }

    TempFolder folder;
    int sipPort = 0;
    int said = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<ChatRecorder> recorder = std::make_shared<ChatRecorder>();
    SipSocket bob;
    std::vector<std::string> heard;
    std::vector<std::string> keys;
};

TEST_F(ChatNoticeTest, onlyThePeerMovesAMessageOnAndNeverBack) {
    const auto room = roomWithBob();
    const auto message = room->createMessageFromUtf8("hi bob");
    message->send();
    ASSERT_TRUE(listen([&] { return message->getState() == MessageState::Delivered; }));
    ASSERT_EQ(heardWith("imdn.Message-ID: " + message->getMessageId()), 1);
    EXPECT_EQ(heardWith("imdn.Disposition-Notification: positive-delivery, negative-delivery, display"), 1);
    EXPECT_EQ(heardWith("Content-Type: message/cpim"), 1);

    struct Step {
        std::string from;
        const char *status;
        MessageState after;
    };
    const std::string carol = "sip:carol@127.0.0.1:" + std::to_string(bob.port());
    const std::vector<Step> steps{
        {carol, "displayed", MessageState::Delivered},
        {"sip:bob@127.0.0.1", "displayed", MessageState::Delivered},
        {"sip:bob@elsewhere.example:" + std::to_string(bob.port()), "delivered", MessageState::Delivered},
        {bobUri(), "delivered", MessageState::DeliveredToUser},
        {bobUri(), "displayed", MessageState::Displayed},
        {bobUri(), "delivered", MessageState::Displayed},
        {bobUri(), "error", MessageState::Displayed},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(notice(step.from, message->getMessageId(), step.status), 200) << step.from;
        EXPECT_EQ(message->getState(), step.after) << step.from << " " << step.status;
    }
    // A notice about a message bob never got from alice changes nothing either.
    EXPECT_EQ(notice(bobUri(), "made-up", "displayed"), 200);
    EXPECT_EQ(room->getHistoryEventsSize(), 1);
}

TEST_F(ChatNoticeTest, aMessageIsStoredOnceAndReadOnAnotherDeviceTellsNobody) {
    const std::string body = cpim(bobUri(), "m-1", "positive-delivery, display", "read me");
    ASSERT_EQ(say(bobUri(), "message/cpim", body), 200);
    ASSERT_TRUE(listen([&] { return heardWith("<delivered/>") == 1; }));
    EXPECT_EQ(heardWith("<message-id>m-1</message-id>"), 1);
    // Bob missed the answer and sends it again.
    ASSERT_EQ(say(bobUri(), "message/cpim", body), 200);
    ASSERT_EQ(recorder->messages.size(), 1u);
    const auto room = recorder->rooms.front();
    auto events = std::make_shared<TypingRecorder>();
    room->addListener(events);
    EXPECT_EQ(room->getHistoryEventsSize(), 1);
    EXPECT_EQ(room->getUnreadMessagesCount(), 1);

    // Alice read it on her phone, which tells her other devices.
    EXPECT_EQ(notice("sip:alice@127.0.0.1", "m-1", "displayed"), 200);
    EXPECT_EQ(room->getUnreadMessagesCount(), 0);
    EXPECT_TRUE(recorder->messages.front()->isRead());
    EXPECT_EQ(events->events, std::vector<std::string>{"read"});
    EXPECT_EQ(recorder->read, std::vector<std::shared_ptr<ChatRoom>>{room});
    // Bob was told by the phone; this device stays silent, even when its user opens the room.
    room->markAsRead();
    listen([] { return false; }, 300ms);
    EXPECT_EQ(heardWith("<displayed/>"), 0);
    EXPECT_EQ(events->events, std::vector<std::string>{"read"});
}

TEST_F(ChatNoticeTest, anEphemeralMessageReadOnAnotherDeviceStartsItsCountdownHere) {
    auto withLifetime = [&](const std::string &id, const std::string &text) {
        auto body = cpim(bobUri(), id, "display", text);
        body.insert(body.find("\r\n\r\n"), "\r\nNS: pvx <urn:parlovox:params:chat>\r\npvx.Ephemeral-Lifetime: 60");
        return say(bobUri(), "message/cpim", body);
    };
    ASSERT_EQ(withLifetime("e-1", "gone in a minute"), 200);
    ASSERT_EQ(withLifetime("e-2", "not read yet"), 200);
    ASSERT_EQ(recorder->messages.size(), 2u);
    const auto first = recorder->messages[0];
    const auto second = recorder->messages[1];
    EXPECT_TRUE(first->isEphemeral());
    EXPECT_EQ(first->getEphemeralLifetime(), 60);
    EXPECT_EQ(first->getEphemeralExpireTime(), 0);

    const time_t before = std::time(nullptr);
    EXPECT_EQ(notice("sip:alice@127.0.0.1", "e-1", "displayed"), 200);
    EXPECT_GE(first->getEphemeralExpireTime(), before + 60);
    EXPECT_LE(first->getEphemeralExpireTime(), std::time(nullptr) + 60);
    EXPECT_EQ(second->getEphemeralExpireTime(), 0);
    EXPECT_FALSE(second->isRead());
}

TEST_F(ChatNoticeTest, displayNoticesGoOnlyForMessagesThatAskedForThem) {
    ASSERT_EQ(say(bobUri(), "message/cpim", cpim(bobUri(), "wants", "display", "one")), 200);
    ASSERT_EQ(say(bobUri(), "message/cpim", cpim(bobUri(), "silent", "", "two")), 200);
    ASSERT_EQ(say(bobUri(), "text/plain", "three"), 200);
    const auto room = recorder->rooms.front();
    EXPECT_EQ(room->getUnreadMessagesCount(), 3);
    room->markAsRead();
    ASSERT_TRUE(listen([&] { return heardWith("<displayed/>") == 1; }));
    listen([] { return false; }, 300ms);
    EXPECT_EQ(heardWith("<displayed/>"), 1);
    EXPECT_EQ(heardWith("<message-id>wants</message-id>"), 1);
    EXPECT_EQ(heardWith("<delivered/>"), 0);
}

TEST_F(ChatNoticeTest, reactionsComeOnlyFromThePeerAndAboutItsRoom) {
    const auto room = roomWithBob();
    const auto message = room->createMessageFromUtf8("react to me");
    message->send();
    ASSERT_TRUE(listen([&] { return message->getState() == MessageState::Delivered; }));
    const auto react = [&](const std::string &from, const std::string &to, const std::string &body) {
        auto text = cpim(from, "r-" + std::to_string(said), "", body, "application/vnd.parlovox.reaction");
        text.insert(text.find("\r\n\r\n"), "\r\nNS: pvx <urn:parlovox:params:chat>\r\npvx.Reaction-To: " + to);
        return say(from, "message/cpim", text);
    };
    struct Step {
        std::string from;
        std::string to;
        std::string body;
        std::vector<std::string> after;
    };
    const std::string id = message->getMessageId();
    const std::vector<Step> steps{
        {"sip:carol@127.0.0.1:" + std::to_string(bob.port()), id, "👎", {}},
        {"sip:alice@127.0.0.1", id, "👎", {}},
        {bobUri(), "made-up", "👎", {}},
        {bobUri(), id, std::string(65, 'x'), {}},
        {bobUri(), id, "🎉", {"🎉"}},
        {bobUri(), id, "a\xFF", {"a\xEF\xBF\xBD"}},
        {bobUri(), id, "", {}},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(react(step.from, step.to, step.body), 200) << step.from;
        std::vector<std::string> bodies;
        for (const auto &reaction : message->getReactions()) {
            bodies.push_back(reaction->getBody());
            EXPECT_EQ(reaction->getFromAddress()->asStringUriOnly(), bobUri());
        }
        EXPECT_EQ(bodies, step.after) << step.from << " " << step.body;
    }
}

class EntryRecorder : public ChatRoomListener {
public:
    void onChatMessageReceived(const std::shared_ptr<ChatRoom> &,
                               const std::shared_ptr<const EventLog> &event) override {
        single.push_back(event);
    }
    void onChatMessagesReceived(const std::shared_ptr<ChatRoom> &,
                                const std::list<std::shared_ptr<const EventLog>> &events) override {
        batches.push_back({events.begin(), events.end()});
    }
    std::vector<std::shared_ptr<const EventLog>> single;
    std::vector<std::vector<std::shared_ptr<const EventLog>>> batches;
};

TEST_F(ChatNoticeTest, incomingMessagesAreToldAsEntriesOneByOneAndInBatches) {
    const auto room = roomWithBob();
    auto entries = std::make_shared<EntryRecorder>();
    room->addListener(entries);
    ASSERT_EQ(say(bobUri(), "text/plain", "first"), 200);
    ASSERT_EQ(say(bobUri(), "message/cpim", cpim(bobUri(), "second-id", "", "second")), 200);
    ASSERT_EQ(entries->single.size(), 2u);
    EXPECT_EQ(entries->batches,
              (std::vector<std::vector<std::shared_ptr<const EventLog>>>{{entries->single[0]}, {entries->single[1]}}));
    const auto history = room->getHistoryEvents(0);
    EXPECT_EQ(std::vector<std::shared_ptr<const EventLog>>(history.begin(), history.end()), entries->single);
}

std::string typing(const std::string &state, const std::string &refresh = "") {
    return "<?xml version=\"1.0\"?><isComposing xmlns=\"urn:ietf:params:xml:ns:im-iscomposing\"><state>" + state +
           "</state>" + (refresh.empty() ? "" : "<refresh>" + refresh + "</refresh>") + "</isComposing>";
}

TEST_F(ChatNoticeTest, thePeersTypingIsToldUntilItStopsRunsOutOrSends) {
    const std::string composing = "application/im-iscomposing+xml";
    // Typing alone makes no room.
    EXPECT_EQ(say(bobUri(), composing, typing("active")), 200);
    EXPECT_TRUE(recorder->rooms.empty());
    EXPECT_TRUE(recorder->created.empty());

    const auto room = roomWithBob();
    auto events = std::make_shared<TypingRecorder>();
    room->addListener(events);
    EXPECT_EQ(say(bobUri(), composing, typing("active", "60")), 200);
    EXPECT_EQ(say(bobUri(), composing, typing("active", "60")), 200);
    EXPECT_EQ(say(bobUri(), composing, typing("idle")), 200);
    // Within CPIM as well; the refresh it promised runs out.
    EXPECT_EQ(say(bobUri(), "message/cpim", cpim(bobUri(), "t-1", "", typing("active", "1"), composing)), 200);
    const auto ranOut = std::chrono::steady_clock::now();
    ASSERT_TRUE(iterateUntil(
        core, [&] { return events->events.size() == 4; }, 3s))
        << testing::PrintToString(events->events);
    EXPECT_GE(std::chrono::steady_clock::now() - ranOut, 900ms);
    EXPECT_EQ(say(bobUri(), composing, typing("active")), 200);
    EXPECT_EQ(say(bobUri(), "text/plain", "done typing"), 200);
    // Garbage is answered and ignored.
    EXPECT_EQ(say(bobUri(), composing, "<isComposing><state>"), 200);
    EXPECT_EQ(events->events,
              (std::vector<std::string>{"typing", "stopped", "typing", "stopped", "typing", "stopped", "message"}));
    EXPECT_EQ(events->remotes.front(), bobUri());
}

TEST_F(ChatNoticeTest, ownTypingIsAnnouncedOnceAndEndsWhenIdle) {
    const auto room = roomWithBob();
    room->compose();
    room->compose();
    room->compose();
    ASSERT_TRUE(listen([&] { return heardWith("<state>active</state>") == 1; }));
    EXPECT_EQ(heardWith("<refresh>60</refresh>"), 1);
    const auto typed = std::chrono::steady_clock::now();
    ASSERT_TRUE(listen([&] { return heardWith("<state>idle</state>") == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - typed, 250ms);
    EXPECT_EQ(heardWith("<state>active</state>"), 1);

    // Sending the message ends the typing without an idle announcement.
    room->compose();
    room->createMessageFromUtf8("typed")->send();
    ASSERT_TRUE(listen([&] { return heardWith("typed") == 1; }));
    listen([] { return false; }, 500ms);
    EXPECT_EQ(heardWith("<state>active</state>"), 2);
    EXPECT_EQ(heardWith("<state>idle</state>"), 1);
}

} // namespace
} // namespace parlovox::test
