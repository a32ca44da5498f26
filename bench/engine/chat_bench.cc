// What chat costs the engine: how many incoming messages a core stores and acknowledges a second under a sipp
// MESSAGE flood on loopback, and the time of one history page of 50 entries, of a text search and of the unread
// count in a room of 100,000 stored messages (half of them unread).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "chat/chat_store.hh"
#include "core/core_test_support.hh"
#include "storage/database.hh"

#include "short_run.hh"

namespace {

using namespace std::chrono_literals;
using parlovox::test::makeCore;
using parlovox::test::TempFolder;

const int FloodSize = benchSize(5000, 200);
const int StoredMessages = benchSize(100000, 500);

class Counter : public parlovox::CoreListener {
public:
    void onMessageReceived(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &,
                           const std::shared_ptr<parlovox::ChatMessage> &) override {
        ++received;
    }
    int received = 0;
};

// A core with alice's account, not registering, and rate and transaction limits far above the flood: answered
// MESSAGEs stay transactions for a while, so the flood holds thousands at once.
struct ChatCore {
    ChatCore()
        : port(testpeers::freePort()),
          core(makeCore(folder, "sip_udp_port=" + std::to_string(port) +
                                    "\nsip_tls_port=-1\nmax_server_transactions=1000000\n"
                                    "[chat]\nincoming_messages_per_second=1000000\n"
                                    "incoming_messages_burst=1000000\nincoming_messages_per_second_per_sender="
                                    "1000000\nincoming_messages_burst_per_sender=1000000\n")) {
        core->addListener(counter);
        core->start();
        auto params = core->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1"));
        params->enableRegister(false);
        core->addAccount(core->createAccount(params));
    }
    ~ChatCore() { core->stop(); }

    TempFolder folder;
    int port;
    std::shared_ptr<parlovox::Core> core;
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
};

// sipp sends FloodSize MESSAGEs as fast as the core answers, at most 100 unanswered; the core is iterated as
// soon as it has work. Counter: messages stored, told and answered per second.
void messagesStoredPerSecond(benchmark::State &state) {
    for (auto _ : state) {
        ChatCore chat;
        testpeers::Sipp::Options options;
        options.scenario = std::string(PARLOVOX_BENCH_SOURCE_DIR) + "/flood_message.xml";
        options.target = "127.0.0.1:" + std::to_string(chat.port);
        options.service = "bob";
        options.timeout = 120s;
        options.extraArguments = {"-m", std::to_string(FloodSize), "-r", "100000", "-l", "100"};
        const auto start = std::chrono::steady_clock::now();
        testpeers::Sipp sipp(options);
        parlovox::test::iterateOnWake(
            chat.core, [&] { return chat.counter->received == FloodSize; }, 120s);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto result = sipp.wait();
        if (!result.success)
            state.SkipWithError(result.describe().c_str());
        state.counters["stored"] = chat.counter->received;
        state.counters["messages_per_s"] = chat.counter->received / seconds;
    }
}
BENCHMARK(messagesStoredPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

// A room of StoredMessages messages written straight into the core's database before it starts.
struct StoredRoom {
    StoredRoom() {
        {
            auto db =
                parlovox::storage::Database::open(folder.file("parlovox.db"), {parlovox::chat::ChatStore::schema()});
            parlovox::chat::ChatStore store(db);
            parlovox::chat::RoomRow room;
            room.identifier = "sip:alice@127.0.0.1~sip:bob@127.0.0.1";
            room.localAddress = "sip:alice@127.0.0.1";
            room.peerAddress = "sip:bob@127.0.0.1";
            room.capabilities = 33;
            store.insertRoom(room);
            parlovox::storage::Transaction transaction(*db);
            for (int i = 0; i < StoredMessages; ++i) {
                parlovox::chat::MessageRow row;
                row.room = room.id;
                row.messageId = "m" + std::to_string(i);
                row.outgoing = i % 2 == 0;
                row.state = 2;
                row.time = 1700000000 + i;
                row.fromAddress = row.outgoing ? room.localAddress : room.peerAddress;
                row.toAddress = row.outgoing ? room.peerAddress : room.localAddress;
                row.contents.push_back(
                    parlovox::chat::ContentRow::text("message number " + std::to_string(i) + " of the history"));
                store.insertMessage(row);
            }
            transaction.commit();
        }
        core = makeCore(folder);
        core->start();
        auto params = core->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1"));
        params->enableRegister(false);
        core->addAccount(core->createAccount(params));
        room = core->searchChatRoom(nullptr, nullptr, parlovox::Factory::get()->createAddress("sip:bob@127.0.0.1"), {});
    }
    ~StoredRoom() { core->stop(); }

    TempFolder folder;
    std::shared_ptr<parlovox::Core> core;
    std::shared_ptr<parlovox::ChatRoom> room;
};

StoredRoom &storedRoom() {
    static StoredRoom stored;
    return stored;
}

// One page of 50 entries from the middle of the history, as scrolling back asks for it.
void historyPageOf50(benchmark::State &state) {
    auto &stored = storedRoom();
    int begin = 0;
    for (auto _ : state) {
        auto page = stored.room->getHistoryRangeEvents(begin, begin + 50);
        benchmark::DoNotOptimize(page);
        begin = (begin + 50) % (StoredMessages - 50);
    }
    state.counters["events"] = stored.room->getHistoryEventsSize();
}
BENCHMARK(historyPageOf50)->Unit(benchmark::kMillisecond);

// A search from the newest message for a text only the oldest one holds, and for a text none holds.
void searchOver100000(benchmark::State &state) {
    auto &stored = storedRoom();
    const std::string text = state.range(0) == 0 ? "number 0 of" : "absent text";
    for (auto _ : state) {
        auto found = stored.room->searchChatMessageByText(text, nullptr, parlovox::SearchDirection::Backward);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(searchOver100000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The unread count of the room, as the program asks for it at every arrival: it must not cost a count of the rows.
void unreadCountOf50000(benchmark::State &state) {
    auto &stored = storedRoom();
    for (auto _ : state)
        benchmark::DoNotOptimize(stored.room->getUnreadMessagesCount());
    state.counters["unread"] = stored.room->getUnreadMessagesCount();
}
BENCHMARK(unreadCountOf50000)->Unit(benchmark::kMicrosecond);

} // namespace
