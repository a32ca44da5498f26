/*
 * Exercises a chat room's stored history through the public API: paging by position, ranges around
 * and between entries, text search, deletion and the running size. The fixture opens a core on a
 * temporary folder and a room towards one fixed peer; the tests then send texts into it and
 * compare what the queries return. Positions count from the newest entry at 0, while returned
 * lists run oldest first, so most expectations turn one order into the other. Several tests stop
 * the core and open it again on the same folder, to tell what is stored from what merely lives in
 * memory.
 */
#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>

#include <malloc.h>

#include "core/core_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// Plain unsigned values, so that the filters can be combined with | into one mask. A mask of 0
// filters nothing out.
constexpr unsigned Messages = static_cast<unsigned>(ChatRoom::HistoryFilter::ChatMessage);
constexpr unsigned Notices = static_cast<unsigned>(ChatRoom::HistoryFilter::Notice);

// Keeps the order of the list. Each entry must carry a message: getChatMessage() is null for a
// notice, so lists that may hold notices go through typesOf() instead.
std::vector<std::string> historyTexts(const std::list<std::shared_ptr<EventLog>> &history) {
    std::vector<std::string> texts;
    for (const auto &event : history)
        texts.push_back(event->getChatMessage()->getUtf8Text());
    return texts;
}

// Half-open like the history ranges and oldest first like their results: numbered(25, 45) is
// "message 25" to "message 44", twenty texts.
std::vector<std::string> numbered(int first, int end) {
    std::vector<std::string> texts;
    for (int i = first; i < end; ++i)
        texts.push_back("message " + std::to_string(i));
    return texts;
}

// A room of 45 sent messages, "message 0" the oldest. Nobody answers them: the history is what is stored.
class ChatHistoryTest : public ::testing::Test {
protected:
    // The room starts empty; each test sends its own texts with fill().
    void SetUp() override { open(); }

    // Also called in the middle of a test to restart on the same folder. It returns void because
    // the ASSERT macros leave the function with a bare return.
    void open() {
        core = makeCore(folder);
        ASSERT_TRUE(core);
        ASSERT_EQ(core->start(), 0);
        // After a restart the folder may already provide the account; adding one only to an empty
        // list keeps a second open() from creating another.
        if (core->getAccountList().empty()) {
            const auto account = addUnregisteredAlice(*core);
            ASSERT_TRUE(account);
            // Lifetimes, whose notices the history holds, travel in CPIM only.
            auto params = account->getParams()->clone();
            params->enableCpimInBasicChatRoom(true);
            // The clone was changed, not the account itself; the setting takes hold only once the
            // clone is handed back.
            account->setParams(params);
        }
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        // The same peer address on each open() leads back to the same stored room, which the
        // restart tests confirm by its identifier.
        room = core->createChatRoom(params, {Factory::get()->createAddress("sip:bob@127.0.0.1:" + port)});
        ASSERT_TRUE(room);
    }

    // Texts become entries in the order given, so the last one is the newest, at position 0. Later
    // calls append after earlier ones.
    void fill(const std::vector<std::string> &texts) {
        for (const auto &text : texts)
            room->createMessageFromUtf8(text)->send();
    }

    void TearDown() override {
        // A failed open() can leave no core, or one that never reached On; neither is stopped
        // here.
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    // Chosen once per fixture object, so the peer address stays the same across a restart within a
    // test.
    const std::string port = std::to_string(testpeers::freePort());
    // Declared before core and room: members are destroyed in reverse order, so the folder
    // outlives both.
    TempFolder folder;
    std::shared_ptr<Core> core;
    std::shared_ptr<ChatRoom> room;
};

TEST_F(ChatHistoryTest, rangesPageFromTheNewestEntry) {
    fill(numbered(0, 45));
    ASSERT_EQ(room->getHistoryEventsSize(), 45);

    struct Page {
        int begin, end;
        std::vector<std::string> texts;
    };
    // With 45 entries, {0, 20} covers positions 0 to 19, messages 44 down to 25. An end past the
    // oldest entry is cut, so {40, 60} gives the same five as {40, 45}; a negative begin counts as
    // 0, so {-3, 2} gives two entries, not five. Empty and reversed ranges give nothing.
    const std::vector<Page> pages{
        {0, 20, numbered(25, 45)},
        {20, 40, numbered(5, 25)},
        {40, 45, numbered(0, 5)},
        {40, 60, numbered(0, 5)},
        {45, 50, {}},
        {10, 10, {}},
        {12, 8, {}},
        {-3, 2, numbered(43, 45)},
    };
    for (const auto &page : pages)
        EXPECT_EQ(historyTexts(room->getHistoryRangeEvents(page.begin, page.end)), page.texts)
            << page.begin << ", " << page.end;

    // The pages hand out the objects every other query hands out.
    const auto newest = room->getHistoryRangeEvents(0, 1).front();
    // Comparing shared_ptr compares addresses: an equal copy of the entry would fail here.
    EXPECT_EQ(newest, room->getHistoryEvents(1).front());
    EXPECT_EQ(newest->getChatMessage(), room->getLastMessageInHistory());
    EXPECT_EQ(historyTexts(room->getHistoryEvents(3)), numbered(42, 45));
}

// The size, once read, follows what is sent, deleted one by one and deleted whole, in this room only, and is
// counted again after a restart.
TEST_F(ChatHistoryTest, theSizeFollowsEveryChange) {
    auto params = core->createConferenceParams(nullptr);
    params->enableChat(true);
    const auto other = core->createChatRoom(params, {Factory::get()->createAddress("sip:carol@127.0.0.1:" + port)});
    ASSERT_TRUE(other);
    other->createMessageFromUtf8("to carol")->send();
    fill(numbered(0, 5));
    ASSERT_EQ(room->getHistoryEventsSize(), 5);
    ASSERT_EQ(other->getHistoryEventsSize(), 1);

    fill(numbered(5, 7));
    EXPECT_EQ(room->getHistoryEventsSize(), 7);
    // Removes "message 6"; "message 5" is then the newest and goes with the next call, once
    // reached as last message and once through its event.
    room->deleteMessage(room->getLastMessageInHistory());
    room->deleteMessage(room->getHistoryEvents(1).front()->getChatMessage());
    EXPECT_EQ(room->getHistoryEventsSize(), 5);
    EXPECT_EQ(historyTexts(room->getHistoryRangeEvents(0, 10)), numbered(0, 5));
    EXPECT_EQ(other->getHistoryEventsSize(), 1);

    room->deleteHistory();
    EXPECT_EQ(room->getHistoryEventsSize(), 0);
    fill({"after the clean-up"});
    EXPECT_EQ(room->getHistoryEventsSize(), 1);
    EXPECT_EQ(other->getHistoryEventsSize(), 1);

    core->deleteChatRoom(other);
    core->stop();
    open();
    EXPECT_EQ(room->getHistoryEventsSize(), 1);
    EXPECT_EQ(historyTexts(room->getHistoryRangeEvents(0, 10)), std::vector<std::string>{"after the clean-up"});
}

TEST_F(ChatHistoryTest, nearAndBetweenLeaveTheirBoundsOutAsDocumented) {
    fill(numbered(0, 45));
    // Oldest first, so events[i] is the entry of "message i" in the checks below.
    const auto all = room->getHistoryRangeEvents(0, 45);
    const std::vector<std::shared_ptr<EventLog>> events(all.begin(), all.end());

    // Three entries before the anchor and two after it, the anchor itself left out: 7, 8, 9, then
    // 11, 12.
    EXPECT_EQ(historyTexts(room->getHistoryRangeNear(3, 2, events[10], Messages)),
              (std::vector<std::string>{"message 7", "message 8", "message 9", "message 11", "message 12"}));
    // Only one entry precedes "message 1", so the side before it is short; the missing four are
    // not made up on the other side.
    EXPECT_EQ(historyTexts(room->getHistoryRangeNear(5, 5, events[1], Messages | Notices)),
              (std::vector<std::string>{"message 0", "message 2", "message 3", "message 4", "message 5", "message 6"}));
    EXPECT_EQ(historyTexts(room->getHistoryRangeNear(2, 9, events[44], 0)),
              (std::vector<std::string>{"message 42", "message 43"}));
    // No notices exist in this room, so the filter leaves nothing; a null anchor gives an empty
    // list as well.
    EXPECT_TRUE(room->getHistoryRangeNear(5, 5, events[10], Notices).empty());
    EXPECT_TRUE(room->getHistoryRangeNear(5, 5, nullptr, Messages).empty());

    // The first bound is included and the last is not: 40, 41, 42. A null last bound runs through
    // to the newest entry, but a null first bound gives nothing, as do bounds in the wrong order.
    EXPECT_EQ(historyTexts(room->getHistoryRangeBetween(events[40], events[43], Messages)), numbered(40, 43));
    EXPECT_EQ(historyTexts(room->getHistoryRangeBetween(events[40], nullptr, Messages)), numbered(40, 45));
    EXPECT_TRUE(room->getHistoryRangeBetween(events[43], events[40], Messages).empty());
    EXPECT_TRUE(room->getHistoryRangeBetween(nullptr, events[40], Messages).empty());
    EXPECT_EQ(room->getHistoryRangeBetween(events[7], events[8], Messages).front(), events[7]);
}

// Collects the events passed to onNewEvent so that they can be compared by address with the
// history's entries. The test expects two after ten messages and two lifetime changes, so sent
// messages are not reported this way.
class NoticeCatcher : public ChatRoomListener {
public:
    void onNewEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
        told.push_back(event);
    }
    std::vector<std::shared_ptr<const EventLog>> told;
};

// Works for messages and notices alike, as it never touches the message. Types become int to
// compare with plain numbers.
std::vector<int> typesOf(const std::list<std::shared_ptr<EventLog>> &history) {
    std::vector<int> types;
    for (const auto &event : history)
        types.push_back(static_cast<int>(event->getType()));
    return types;
}

// Notices are entries of the history among the messages, in one numbering; the filters pick either.
TEST_F(ChatHistoryTest, noticesShareTheNumberingAndFiltersPickThem) {
    auto catcher = std::make_shared<NoticeCatcher>();
    room->addListener(catcher);
    fill(numbered(0, 5));
    ASSERT_EQ(room->activateEphemeral(60), 0);
    fill(numbered(5, 10));
    ASSERT_EQ(room->deactivateEphemeral(), 0);
    constexpr int Message = 5, Enabled = 15, Disabled = 16;

    // Ten messages and two notices, oldest first: messages 0 to 4, Enabled, messages 5 to 9,
    // Disabled. Counted from the newest, Disabled is at 0, "message 5" at 5, Enabled at 6 and
    // "message 4" at 7, hence the two ranges below.
    EXPECT_EQ(room->getHistoryEventsSize(), 12);
    EXPECT_EQ(typesOf(room->getHistoryRangeEvents(0, 2)), (std::vector<int>{Message, Disabled}));
    EXPECT_EQ(typesOf(room->getHistoryRangeEvents(5, 8)), (std::vector<int>{Message, Enabled, Message}));
    // A count of 0 means no limit.
    const auto notices = room->getHistory(0, Notices);
    ASSERT_EQ(typesOf(notices), (std::vector<int>{Enabled, Disabled}));
    EXPECT_EQ(notices.front()->getEphemeralMessageLifetime(), 60);
    EXPECT_FALSE(notices.front()->getChatMessage());
    // The objects told are the history's.
    ASSERT_EQ(catcher->told.size(), 2u);
    EXPECT_EQ(catcher->told.front(), notices.front());
    EXPECT_EQ(catcher->told.back(), notices.back());

    // The anchor need not pass the filter: a notice serves as the fixed point while only messages
    // are counted around it.
    EXPECT_EQ(historyTexts(room->getHistoryRangeNear(1, 1, notices.front(), Messages)),
              (std::vector<std::string>{"message 4", "message 5"}));
    // The first bound counts as part of the range and the last does not, so only Enabled remains.
    EXPECT_EQ(typesOf(room->getHistoryRangeBetween(notices.front(), notices.back(), Notices)),
              (std::vector<int>{Enabled}));
    EXPECT_EQ(room->getHistoryRangeBetween(notices.front(), nullptr, Messages).size(), 5u);
    EXPECT_EQ(room->getHistory(0, Messages).size(), 10u);
    // The newest entry is the Disabled notice, yet the last message skips it.
    EXPECT_EQ(room->getLastMessageInHistory()->getUtf8Text(), "message 9");
    // The search finds messages only.
    EXPECT_EQ(room->searchChatMessageByText("message 4", notices.front(), SearchDirection::Backward)
                  ->getChatMessage()
                  ->getUtf8Text(),
              "message 4");
}

TEST_F(ChatHistoryTest, entriesOfAnotherRoomAreRefused) {
    fill(numbered(0, 3));
    auto params = core->createConferenceParams(nullptr);
    params->enableChat(true);
    const auto other = core->createChatRoom(params, {Factory::get()->createAddress("sip:carol@127.0.0.1:" + port)});
    ASSERT_TRUE(other);
    other->createMessageFromUtf8("message elsewhere")->send();
    // A valid, stored entry, but of the other room: the queries below must reject it for where it
    // belongs, not for being null.
    const auto foreign = other->getHistoryEvents(1).front();

    EXPECT_TRUE(room->getHistoryRangeNear(5, 5, foreign, Messages).empty());
    EXPECT_TRUE(room->getHistoryRangeBetween(foreign, nullptr, Messages).empty());
    EXPECT_FALSE(room->searchChatMessageByText("message", foreign, SearchDirection::Backward));
    EXPECT_EQ(historyTexts(other->getHistoryEvents(0)), (std::vector<std::string>{"message elsewhere"}));
}

TEST_F(ChatHistoryTest, searchTakesTheTextLiterallyAndWalksBothWays) {
    // One character longer than the part of a search text that counts, so a cut search text can
    // still match it.
    const std::string longText = std::string(256, 'y') + "!";
    fill({"Sale: 50% off", "5000 off", "a_b", "axb", "A_B again", "back\\slash", longText, "nothing here"});

    struct Case {
        const char *text;
        SearchDirection direction;
        std::vector<std::string> found;
    };
    // Matching ignores case, while %, _ and the backslash stand for themselves: "50%" misses "5000
    // off" and "a_b" misses "axb". Forward lists hits from the oldest, Backward from the newest.
    // An empty text finds nothing.
    const std::vector<Case> cases{
        {"50%", SearchDirection::Backward, {"Sale: 50% off"}},
        {"a_b", SearchDirection::Forward, {"a_b", "A_B again"}},
        {"a_b", SearchDirection::Backward, {"A_B again", "a_b"}},
        {"OFF", SearchDirection::Forward, {"Sale: 50% off", "5000 off"}},
        {"%", SearchDirection::Forward, {"Sale: 50% off"}},
        {"\\", SearchDirection::Forward, {"back\\slash"}},
        {"_", SearchDirection::Forward, {"a_b", "A_B again"}},
        {"absent", SearchDirection::Forward, {}},
        {"", SearchDirection::Forward, {}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> found;
        std::shared_ptr<EventLog> from;
        // Each hit is the start of the next search and is itself left out, which moves the walk
        // on. A null start begins at the end that fits the direction. The limit of 10 ends the
        // loop should a search return the same hit again.
        while ((from = room->searchChatMessageByText(c.text, from, c.direction)) && found.size() < 10)
            found.push_back(from->getChatMessage()->getUtf8Text());
        EXPECT_EQ(found, c.found) << c.text << " " << static_cast<int>(c.direction);
    }

    // "axb" is the fourth of eight texts, so four newer ones precede it and it sits at position 4.
    const auto hit = room->searchChatMessageByText("axb", nullptr, SearchDirection::Backward);
    ASSERT_TRUE(hit);
    // The same object as the pages hand out.
    EXPECT_EQ(hit, room->getHistoryRangeEvents(4, 5).front());
    // Only the first 256 characters of a search text count.
    const auto cut =
        room->searchChatMessageByText(std::string(256, 'y') + " and more", nullptr, SearchDirection::Forward);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->getChatMessage()->getUtf8Text(), longText);
}

TEST_F(ChatHistoryTest, searchFoldsCaseBeyondAscii) {
    fill({"Café CRÈME", "STRASSE 5", "Große Straße", "ÉTÉ", "100%É", "plain"});

    struct Case {
        const char *text;
        std::vector<std::string> found;
    };
    // Case folds for accented letters too, and ß matches SS in both directions. Accents still
    // count: "e" finds "Café CRÈME" by its final E but neither "ÉTÉ" nor "100%É".
    const std::vector<Case> cases{
        {"é", {"Café CRÈME", "ÉTÉ", "100%É"}},
        {"É", {"Café CRÈME", "ÉTÉ", "100%É"}},
        {"crème", {"Café CRÈME"}},
        {"straße", {"STRASSE 5", "Große Straße"}},
        {"STRASSE", {"STRASSE 5", "Große Straße"}},
        {"%é", {"100%É"}},
        {"e", {"Café CRÈME", "STRASSE 5", "Große Straße"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> found;
        std::shared_ptr<EventLog> from;
        while ((from = room->searchChatMessageByText(c.text, from, SearchDirection::Forward)) && found.size() < 10)
            found.push_back(from->getChatMessage()->getUtf8Text());
        EXPECT_EQ(found, c.found) << c.text;
    }
}

// Records state changes in order, so a repeated report would show up as a second element.
class RoomStates : public ChatRoomListener {
public:
    void onStateChanged(const std::shared_ptr<ChatRoom> &, ChatRoom::State state) override { states.push_back(state); }
    std::vector<ChatRoom::State> states;
};

TEST_F(ChatHistoryTest, deletionsAreLocalHarmlessTwiceAndLast) {
    fill(numbered(0, 5));
    // Position 2 of five entries is "message 2". Holding the message lets the second deletion pass
    // an object that has already left the history.
    const auto third = room->getHistoryRangeEvents(2, 3).front()->getChatMessage();
    room->deleteMessage(third);
    room->deleteMessage(third);
    room->deleteMessage(nullptr);
    EXPECT_EQ(historyTexts(room->getHistoryEvents(0)),
              (std::vector<std::string>{"message 0", "message 1", "message 3", "message 4"}));
    EXPECT_FALSE(room->searchChatMessageByText("message 2", nullptr, SearchDirection::Forward));

    room->deleteHistory();
    EXPECT_EQ(room->getHistoryEventsSize(), 0);
    EXPECT_FALSE(room->getLastMessageInHistory());
    fill({"after the purge"});
    EXPECT_EQ(historyTexts(room->getHistoryEvents(0)), std::vector<std::string>{"after the purge"});

    auto states = std::make_shared<RoomStates>();
    // Added only now, so the list starts with what the deletion reports.
    room->addListener(states);
    // Taken before the deletion, for the lookup and the comparison after it.
    const auto peer = room->getPeerAddress()->clone();
    const std::string identifier = room->getIdentifier();
    // The second call changes nothing: the listener sees a single Deleted. The test still holds
    // the room object, which answers with its final state and creates no more messages.
    core->deleteChatRoom(room);
    core->deleteChatRoom(room);
    EXPECT_EQ(states->states, std::vector<ChatRoom::State>{ChatRoom::State::Deleted});
    EXPECT_EQ(room->getState(), ChatRoom::State::Deleted);
    EXPECT_FALSE(room->createMessageFromUtf8("into the void"));
    EXPECT_FALSE(core->searchChatRoom(nullptr, nullptr, peer, {}));

    // Gone for good: after a restart as well; the same peer later gets a fresh room.
    core->stop();
    room.reset();
    core.reset();
    open();
    // The identifier is the same as before, so the empty history shows that the old entries were
    // removed and not just hidden behind a new name.
    EXPECT_EQ(room->getIdentifier(), identifier);
    EXPECT_EQ(room->getHistoryEventsSize(), 0);
}

TEST_F(ChatHistoryTest, rangesSurviveARestart) {
    fill(numbered(0, 45));
    const std::string identifier = room->getIdentifier();
    core->stop();
    // Letting go of room and core before opening again means that what follows comes from the
    // folder, not from objects still in memory.
    room.reset();
    core.reset();
    open();
    EXPECT_EQ(room->getIdentifier(), identifier);
    // The last five positions of 45 are the oldest messages, 0 to 4.
    EXPECT_EQ(historyTexts(room->getHistoryRangeEvents(40, 45)), numbered(0, 5));
    const auto hit = room->searchChatMessageByText("message 3", nullptr, SearchDirection::Forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->getChatMessage()->getUtf8Text(), "message 3");
    // "message 3" has 41 newer entries, 4 to 44, so it is at position 41.
    EXPECT_EQ(hit, room->getHistoryRangeEvents(41, 42).front());
    // Read back, a message still names both ends of its room.
    const auto message = hit->getChatMessage();
    ASSERT_TRUE(message->getFromAddress() && message->getToAddress());
    // These are messages sent from here, so the sender is the room's local address and the
    // recipient its peer.
    EXPECT_TRUE(message->getFromAddress()->weakEqual(room->getLocalAddress()));
    EXPECT_TRUE(message->getToAddress()->weakEqual(room->getPeerAddress()));
    EXPECT_TRUE(message->getPeerAddress()->weakEqual(room->getPeerAddress()));
}

// A list scrolled through a long history reads it page after page and lets each go: the engine keeps nothing of the
// messages nobody holds any more.
TEST_F(ChatHistoryTest, pagesLetGoAreGivenBack) {
    constexpr int Total = 2000;
    constexpr int Page = 100;
    fill(numbered(0, Total));
    // Read back after a restart: the messages just sent wait for the account, held by the engine until then.
    core->stop();
    room.reset();
    core.reset();
    open();
    // Bytes currently allocated from the heap, as glibc counts them. Signed, so that the
    // difference may fall below zero when memory is given back.
    const auto heap = [] { return static_cast<long long>(mallinfo2().uordblks); };
    // One page is read before the first measurement, so what a first read sets up once is not
    // counted as growth.
    ASSERT_EQ(room->getHistoryRangeEvents(0, Page).size(), static_cast<std::size_t>(Page));
    const auto before = heap();
    for (int begin = 0; begin < Total; begin += Page) {
        // Lives for one turn of the loop, so each page is released before the next is read.
        const auto page = room->getHistoryRangeEvents(begin, begin + Page);
        ASSERT_EQ(page.size(), static_cast<std::size_t>(Page));
        // The last entry of a page is its newest, at position begin: for begin 100 that is
        // "message 1899".
        EXPECT_EQ(page.back()->getChatMessage()->getUtf8Text(), "message " + std::to_string(Total - 1 - begin));
    }
    // A message left held keeps some 400 bytes: all of them would be 800 KB.
    EXPECT_LT(heap() - before, 250'000);
}

} // namespace
} // namespace parlovox::test
