// What a group room costs: one member sends messages into a room of N members (kamailio, the focus in this process
// and N cores) and every other member stores them; the figure is messages a second from the first send until the
// last member stored the last message.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <parlovox/chat_message.hh>

#include "chat/chat_sides.hh"
#include "focus/focus_server.hh"

#include "short_run.hh"

namespace {

using namespace std::chrono_literals;
using parlovox::test::Side;

const int Messages = benchSize(50, 3);

// Members u0 … u(N-1) registered at the proxy, their accounts making rooms at the focus.
struct GroupRoom {
    explicit GroupRoom(int members) {
        testpeers::Kamailio::Options options;
        for (int i = 0; i < members; ++i)
            options.users.push_back({"u" + std::to_string(i), "pass-" + std::to_string(i)});
        options.transports = {testpeers::Transport::Udp};
        kamailio = std::make_unique<testpeers::Kamailio>(options);
        parlovox::focus::FocusSettings settings;
        settings.outboundProxy = "sip:" + kamailio->address(testpeers::Transport::Udp);
        std::string error;
        focus = parlovox::focus::FocusServer::create(settings, error);
        if (!focus)
            return;
        for (const auto &user : options.users) {
            auto &side = *sides.emplace_back(std::make_unique<Side>(*kamailio, user.name, user.password));
            // The figure is the relay's, not the rate limits' that guard each core.
            auto config = side.core->getConfig();
            for (const char *key : {"incoming_messages_per_second", "incoming_messages_burst",
                                    "incoming_messages_per_second_per_sender", "incoming_messages_burst_per_sender"})
                config->setInt("chat", key, 1000000);
            auto params = side.account->getParams()->clone();
            params->setConferenceFactoryAddress(parlovox::Factory::get()->createAddress(focus->chatFactoryUri()));
            side.account->setParams(params);
        }
    }

    // Every core and the focus in turn until condition holds; false at timeout.
    bool run(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            for (auto &side : sides)
                side->core->iterate();
            focus->step(0ms);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::shared_ptr<parlovox::ChatRoom> roomOf(Side &side) {
        for (const auto &room : side.account->getChatRooms())
            if (room->getState() == parlovox::ChatRoom::State::Created)
                return room;
        return nullptr;
    }

    // u0 makes the room with everyone else; true once every member is in it.
    bool make() {
        if (!focus || !run(
                          [&] {
                              for (auto &side : sides)
                                  if (!parlovox::test::registered(*side))
                                      return false;
                              return true;
                          },
                          20s))
            return false;
        auto params = sides.front()->core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
        params->enableGroup(true);
        params->setSubject("Bench");
        std::list<std::shared_ptr<parlovox::Address>> others;
        for (std::size_t i = 1; i < sides.size(); ++i)
            others.push_back(
                parlovox::Factory::get()->createAddress("sip:u" + std::to_string(i) + "@" + kamailio->domain()));
        room = sides.front()->core->createChatRoom(params, others);
        return room && run(
                           [&] {
                               for (auto &side : sides)
                                   if (!roomOf(*side) || roomOf(*side)->getParticipants().size() != sides.size() - 1)
                                       return false;
                               return true;
                           },
                           30s);
    }

    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<parlovox::focus::FocusServer> focus;
    std::vector<std::unique_ptr<Side>> sides;
    std::shared_ptr<parlovox::ChatRoom> room;
};

// Counters: messages a second into the room, the copies the focus relayed a second (messages times the other
// members), and the share of copies that arrived.
void groupRoomMessagesPerSecond(benchmark::State &state) {
    const int members = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GroupRoom group(members);
        if (!group.make()) {
            state.SkipWithError("the room could not be made");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::shared_ptr<parlovox::ChatMessage>> sent;
        for (int i = 0; i < Messages; ++i) {
            sent.push_back(group.room->createMessageFromUtf8("group message " + std::to_string(i)));
            sent.back()->send();
        }
        const auto stored = [&] {
            std::size_t copies = 0;
            for (std::size_t i = 1; i < group.sides.size(); ++i)
                copies += group.sides[i]->recorder->messages.size() + group.sides[i]->recorder->batched.size();
            return copies;
        };
        const std::size_t wanted = static_cast<std::size_t>(Messages) * (members - 1);
        group.run([&] { return stored() >= wanted; }, 120s);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        state.counters["messages_per_s"] = Messages / seconds;
        state.counters["copies_per_s"] = static_cast<double>(stored()) / seconds;
        state.counters["arrived_share"] = static_cast<double>(stored()) / static_cast<double>(wanted);
        group.sides.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(groupRoomMessagesPerSecond)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
