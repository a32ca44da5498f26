/*
 * Puts single SIP requests to a focus server and checks the status each one gets and what state
 * the room is left in. The first suite is driven by a table: its fixture starts a server, lets ann
 * make a room with ben, and the one test body sends the request a row describes, then subscribes
 * as ann to look at the room. The last test uses a server of its own with a short interval to
 * check how repeated requests for a user's rooms are held back. Server and clients are stepped by
 * turns in a drive() loop, so every wait for an answer, a notification or an invitation goes
 * through one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "chat/cpim.hh"
#include "focus/conference_document.hh"
#include "focus/focus_controller.hh"
#include "focus/focus_server.hh"
#include "focus/session_body.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

const std::string Ann = "sip:ann@127.0.0.1:9";
// Port 9 takes nothing: what the focus sends its members fails at once.
const std::string Ben = "sip:ben@127.0.0.1:9";
// Left out of the room SetUp() makes, so she plays the stranger; the one creation that lists her
// is expected to be refused.
const std::string Eve = "sip:eve@127.0.0.1:9";

// The author is a parameter so that a row can put a name in the envelope that differs from the
// client sending it, as envelopeNamingSomeoneElse does.
std::string cpimFrom(const std::string &author, const std::string &contentType = "text/plain",
                     const std::string &text = "hello") {
    chat::CpimMessage cpim;
    cpim.from = author;
    cpim.to = Ann;
    cpim.messageId = "m1";
    cpim.contentType = contentType;
    cpim.content = text;
    return chat::writeCpim(cpim);
}

// Builds a partial document with a single user entry. With the state "deleted" it asks for a
// removal if entity is someone else and for leaving if entity is the sender, so the expected
// status depends on who sends it.
std::string change(const std::string &room, const std::string &entity, const std::string &state) {
    focus::ConferenceDocument document;
    document.entity = room;
    document.state = "partial";
    focus::UserEntry user;
    user.entity = entity;
    user.state = state;
    document.users.push_back(user);
    return focus::writeConferenceDocument(document);
}

// What one request to a chat room (or its factory) is answered with.
struct RefusalCase {
    // Becomes the test's name suffix, so it has to be unique and made of characters gtest accepts.
    // The test body also compares it to find the case in which ben leaves.
    const char *name;
    const std::string *sender;
    // Decides whether target is given the room's or the factory's address, and which fields are
    // used: Subscribe reads neither contentType nor body, which is why its row can leave body
    // null.
    enum Kind { Message, Subscribe, Create, FactoryMessage } kind;
    // The room's address in, the request's target out; for Create and FactoryMessage, the factory's.
    std::function<std::string(const std::string &)> target;
    std::string contentType;
    // Gets the room's address for every kind that uses it, even where target gets the factory's.
    std::function<std::string(const std::string &room)> body;
    int status;
};

std::string same(const std::string &uri) {
    return uri;
}

// The order of the rows doesn't matter, since each runs against a new server and room. The rows
// expecting 200 mark the other side of the rules: what a plain member, or a stranger asking for
// rooms, may still do.
const RefusalCase Cases[] = {
    {"messageFromAStranger", &Eve, RefusalCase::Message, same, "message/cpim",
     [](const std::string &) { return cpimFrom(Eve); }, 403},
    {"envelopeNamingSomeoneElse", &Ben, RefusalCase::Message, same, "message/cpim",
     [](const std::string &) { return cpimFrom(Ann); }, 403},
    {"noticeForAStranger", &Ben, RefusalCase::Message, same, "message/cpim",
     [](const std::string &) {
         // Ben writes in his own name, so the author is in order and the addressee outside the
         // room is what leads to 404.
         chat::CpimMessage cpim;
         cpim.from = Ben;
         cpim.to = Eve;
         cpim.contentType = "message/imdn+xml";
         cpim.content = "<imdn/>";
         return chat::writeCpim(cpim);
     },
     404},
    {"brokenEnvelope", &Ann, RefusalCase::Message, same, "message/cpim",
     [](const std::string &) { return "From: <" + Ann + ">\r\n"; }, 400},
    {"plainTextWithoutAuthor", &Ann, RefusalCase::Message, same, "text/plain",
     [](const std::string &) { return std::string("hello"); }, 415},
    {"removalByANonAdmin", &Ben, RefusalCase::Message, same, "application/conference-info+xml",
     [](const std::string &room) { return change(room, Ann, "deleted"); }, 403},
    {"subjectByANonAdmin", &Ben, RefusalCase::Message, same, "application/conference-info+xml",
     [](const std::string &room) {
         // No user entry is set, so the subject is the only change asked for. Ben is a member,
         // which isn't enough here.
         focus::ConferenceDocument document;
         document.entity = room;
         document.state = "partial";
         document.subject = "mine now";
         return focus::writeConferenceDocument(document);
     },
     403},
    {"removalOfAStranger", &Ann, RefusalCase::Message, same, "application/conference-info+xml",
     [](const std::string &room) { return change(room, Eve, "deleted"); }, 400},
    {"notConferenceInfo", &Ann, RefusalCase::Message, same, "application/conference-info+xml",
     [](const std::string &) { return std::string("<nothing/>"); }, 400},
    {"messageToAnUnknownRoom", &Ann, RefusalCase::Message,
     [](const std::string &room) {
         // Keeps everything from the '@' on, so sip:chat-abc@host becomes
         // sip:chat-000000000000@host: the same server, but a room it doesn't have.
         const auto at = room.find('@');
         return "sip:chat-000000000000" + room.substr(at);
     },
     "message/cpim", [](const std::string &) { return cpimFrom(Ann); }, 404},
    {"subscriptionOfAStranger", &Eve, RefusalCase::Subscribe, same, "", nullptr, 403},
    {"createWithoutInvitees", &Ann, RefusalCase::Create, same, std::string(focus::ResourceListType),
     [](const std::string &) { return focus::writeResourceList({}); }, 400},
    {"oneToOneWithTwoInvitees", &Ann, RefusalCase::Create,
     [](const std::string &factory) { return factory + ";one-to-one"; }, std::string(focus::ResourceListType),
     [](const std::string &) {
         return focus::writeResourceList({Ben, Eve});
     },
     400},
    // A device asking for its user's rooms: the focus invites the member again, and a stranger into nothing.
    {"roomsRequestOfAMember", &Ben, RefusalCase::FactoryMessage, same, std::string(focus::ChatRoomsRequestType),
     [](const std::string &) { return std::string(); }, 200},
    {"roomsRequestOfAStranger", &Eve, RefusalCase::FactoryMessage, same, std::string(focus::ChatRoomsRequestType),
     [](const std::string &) { return std::string(); }, 200},
    {"factoryMessageOfAnotherType", &Ann, RefusalCase::FactoryMessage, same, "text/plain",
     [](const std::string &) { return std::string("hello"); }, 415},
    {"leavingIsEveryonesRight", &Ben, RefusalCase::Message, same, "application/conference-info+xml",
     [](const std::string &room) { return change(room, Ben, "deleted"); }, 200},
    {"relayFromAMember", &Ben, RefusalCase::Message, same, "message/cpim",
     [](const std::string &) { return cpimFrom(Ben); }, 200},
};

// gtest builds a new object for each row, so a member leaving in one case doesn't change the room
// of the next.
class ChatFactoryRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    // A failed assertion here makes gtest skip the test body, which relies on both server and room
    // being set.
    void SetUp() override {
        focus::FocusSettings settings;
        std::string error;
        server = focus::FocusServer::create(settings, error);
        ASSERT_TRUE(server) << error;
        for (auto *controller : {&ann, &ben, &eve})
            ASSERT_TRUE(controller->valid());
        // Ann makes a room with ben.
        auto creation = ann.invite(server->chatFactoryUri(), std::string(focus::ResourceListType),
                                   focus::writeResourceList({Ben}), "Plans");
        // Waits for any answer and compares it afterwards, so a refusal shows up as a wrong status
        // instead of a timeout.
        ASSERT_TRUE(drive([&] { return ann.answer(creation).has_value(); }));
        ASSERT_EQ(ann.answer(creation), 200);
        room = ann.focusContact(creation);
        ASSERT_TRUE(ann.contactIsFocus(creation));
        // Ends the call that made the room, not ann's membership: the test still expects her as
        // its first user and admin.
        ann.bye(creation);
    }

    // Checks the condition before the first step, so one that already holds returns at once, and
    // once more at the deadline. Returns false on timeout and leaves it to the caller to assert.
    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            server->step(0ms);
            for (auto *controller : {&ann, &ben, &eve})
                controller->step();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Any identity other than Ann and Ben falls through to eve.
    FocusController &controllerOf(const std::string &identity) {
        return identity == Ann ? ann : identity == Ben ? ben : eve;
    }

    // Declared before the clients, so it is destroyed after them.
    std::unique_ptr<focus::FocusServer> server;
    FocusController ann{"<" + Ann + ">"};
    FocusController ben{"<" + Ben + ">"};
    FocusController eve{"<" + Eve + ">"};
    std::string room;
};

// Only members speak in a room, only in their own name, only admins change it, and the focus keeps going after
// every refusal.
TEST_P(ChatFactoryRefusal, isAnsweredAsTheRulesSay) {
    const auto &wanted = GetParam();
    auto &sender = controllerOf(*wanted.sender);
    nua_handle_t *handle = nullptr;
    switch (wanted.kind) {
    case RefusalCase::Message:
        handle = sender.message(wanted.target(room), wanted.contentType, wanted.body(room));
        break;
    case RefusalCase::Subscribe:
        handle = sender.subscribe(wanted.target(room));
        break;
    case RefusalCase::Create:
        handle = sender.invite(wanted.target(server->chatFactoryUri()), wanted.contentType, wanted.body(room));
        break;
    case RefusalCase::FactoryMessage:
        handle = sender.message(wanted.target(server->chatFactoryUri()), wanted.contentType, wanted.body(room));
        break;
    }
    ASSERT_TRUE(drive([&] { return sender.answer(handle).has_value(); }));
    EXPECT_EQ(sender.answer(handle), wanted.status);

    // The room is as it was, apart from a member who left.
    auto subscription = ann.subscribe(room);
    // This is the only subscription ann makes in any case, so the first notification shows the
    // room after the request was answered.
    ASSERT_TRUE(drive([&] { return !ann.notifications.empty(); }));
    EXPECT_EQ(ann.answer(subscription), 200);
    const auto &state = ann.notifications.front();
    EXPECT_EQ(state.subject.value_or(""), "Plans");
    const bool benLeft = std::string_view(wanted.name) == "leavingIsEveryonesRight";
    // Has to be fatal, because front() below needs at least one user.
    ASSERT_EQ(state.users.size(), benLeft ? 1u : 2u);
    EXPECT_EQ(state.users.front().entity, Ann);
    EXPECT_TRUE(state.users.front().hasRole("admin"));
    // Holds after the Create rows too: a refused creation leaves no second room behind.
    EXPECT_EQ(server->chatRoomCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChatFactoryRefusal, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test

namespace parlovox::test {
namespace {

// Ben's device asks for his rooms over and over: the focus invites him once at once and once more when the
// interval is over, however many requests came meanwhile, and answers the waiting ones with 202.
TEST(ChatRoomsRequests, comeAtMostOncePerIntervalAndNoneIsLost) {
    focus::FocusSettings settings;
    settings.roomsRequestInterval = 1s;
    std::string error;
    auto server = focus::FocusServer::create(settings, error);
    ASSERT_TRUE(server) << error;
    FocusController ann{"<" + Ann + ">"};
    FocusController ben{"<" + Ben + ">"};
    ASSERT_TRUE(ann.valid() && ben.valid());
    // Ben is invited under this address instead of the constant, because here the invitations have
    // to arrive to be counted.
    const std::string benAddress = ben.becomeReachable("ben");
    const auto drive = [&](const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            server->step(0ms);
            ann.step();
            ben.step();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    };
    // A running total over the whole test: 1 after the creation, 2 after the first request, 3
    // after the waiting ones, 4 after the last.
    const auto invitations = [&] {
        return std::count(ben.received.begin(), ben.received.end(), std::string(focus::ConferenceInfoType));
    };
    auto creation = ann.invite(server->chatFactoryUri(), std::string(focus::ResourceListType),
                               focus::writeResourceList({benAddress}), "Plans");
    // The creation's own invitation has to be in before any request is sent, or it would be
    // mistaken for an answer to one.
    ASSERT_TRUE(drive([&] { return ann.answer(creation) == 200 && invitations() == 1; }, 5s));
    ann.bye(creation);

    std::vector<nua_handle_t *> requests;
    for (int i = 0; i < 20; ++i)
        requests.push_back(ben.message(server->chatFactoryUri(), std::string(focus::ChatRoomsRequestType), ""));
    ASSERT_TRUE(drive(
        [&] {
            return std::all_of(requests.begin(), requests.end(), [&](auto *h) { return ben.answer(h).has_value(); });
        },
        5s));
    EXPECT_EQ(ben.answer(requests.front()), 200);
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(ben.answer(requests[i]), 202) << i;
    // Taken once all twenty answers are in, so somewhat after the focus met the first request. The
    // wait measured from here can therefore fall short of the full second, hence the bound of
    // 900ms below.
    const auto first = std::chrono::steady_clock::now();
    ASSERT_TRUE(drive([&] { return invitations() == 2; }, 5s));
    // The nineteen waiting requests bring one more invitation, not before the interval is over.
    ASSERT_TRUE(drive([&] { return invitations() == 3; }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - first, 900ms);
    // Expected to time out, so it takes the full 1500ms when it passes. That is also the
    // request-free interval of over 1s that the next request needs to get 200 instead of 202.
    EXPECT_FALSE(drive([&] { return invitations() > 3; }, 1500ms));

    // Once a whole interval went by without a request, the next one is met at once.
    auto later = ben.message(server->chatFactoryUri(), std::string(focus::ChatRoomsRequestType), "");
    ASSERT_TRUE(drive([&] { return ben.answer(later).has_value(); }, 5s));
    EXPECT_EQ(ben.answer(later), 200);
    EXPECT_TRUE(drive([&] { return invitations() == 4; }, 5s));
}

} // namespace
} // namespace parlovox::test
