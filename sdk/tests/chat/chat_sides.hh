/*
 * Gives chat tests two or more complete participants that talk through a Kamailio proxy. A Side
 * starts a core with a ChatRecorder attached and adds a registering account; roomWith then opens a
 * room to a peer. Nothing moves by itself: a test calls drive or both, which iterate the cores
 * until a condition holds, typically one over registered or the recorder's lists. The listeners
 * for single messages are attached by the tests themselves.
 */
#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

#include "core/core_test_support.hh"

namespace parlovox::test {

// What a core tells about its chat, in order.
class ChatRecorder : public CoreListener {
public:
    void onMessageReceived(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room,
                           const std::shared_ptr<ChatMessage> &message) override {
        rooms.push_back(room);
        messages.push_back(message);
        events.push_back("message");
    }
    // A batch adds one entry to rooms but one per message to batched. Since single messages also
    // add to rooms, its positions need not match those of either message list.
    void onMessagesReceived(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room,
                            const std::list<std::shared_ptr<ChatMessage>> &batch) override {
        rooms.push_back(room);
        batched.insert(batched.end(), batch.begin(), batch.end());
        events.push_back("batch");
    }
    // The room is added at each change of state, so created can hold the same room several times.
    // The event carries the state's number, for example "room:" followed by 1 for the value 1.
    void onChatRoomStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room,
                                ChatRoom::State state) override {
        created.push_back(room);
        events.push_back("room:" + std::to_string(static_cast<int>(state)));
    }
    void onChatRoomRead(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room) override {
        read.push_back(room);
    }

    std::vector<std::shared_ptr<ChatRoom>> rooms;
    std::vector<std::shared_ptr<ChatRoom>> created;
    std::vector<std::shared_ptr<ChatMessage>> messages;
    std::vector<std::shared_ptr<ChatMessage>> batched;
    std::vector<std::shared_ptr<ChatRoom>> read;
    // Keeps messages, batches and room states in one sequence, which the separate lists can't
    // show. Reading a room leaves no entry here.
    std::vector<std::string> events;
};

// A message listener that leaves file uploads to the engine, as the program does.
class MessageListener : public ChatMessageListener {
public:
    std::shared_ptr<Buffer> onFileTransferSend(const std::shared_ptr<ChatMessage> &, const std::shared_ptr<Content> &,
                                               std::size_t, std::size_t) override {
        return nullptr;
    }
};

// Collects the states of whichever messages it is attached to, without telling them apart, so use
// one recorder for each message whose progress matters.
class StateRecorder : public MessageListener {
public:
    void onMsgStateChanged(const std::shared_ptr<ChatMessage> &, ChatMessage::State state) override {
        states.push_back(state);
    }
    std::vector<ChatMessage::State> states;
};

// One side of a conversation through the proxy: a core whose account registers there.
struct Side {
    struct Options {
        testpeers::Transport transport = testpeers::Transport::Udp;
        bool cpim = false;
    };

    // An overload stands in for a default argument: the initializers inside Options can't be used
    // in one until the enclosing struct is complete.
    Side(const testpeers::Kamailio &kamailio, const std::string &user, const std::string &password)
        : Side(kamailio, user, password, Options{}) {}
    Side(const testpeers::Kamailio &kamailio, const std::string &user, const std::string &password, Options options) {
        core = makeCore(folder);
        recorder = std::make_shared<ChatRecorder>();
        // The recorder is attached before the start, so it also hears what the core reports while
        // starting.
        core->addListener(recorder);
        core->start();
        // The password is in place before the account is added, ready for the registrar's
        // challenge. The constructor does not wait for the registration; tests do that with
        // registered.
        core->addAuthInfo(Factory::get()->createAuthInfo(user, "", password, "", "", kamailio.domain()));
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:" + user + "@" + kamailio.domain()));
        params->setServerAddress(Factory::get()->createAddress(kamailio.proxyUri(options.transport)));
        params->enableCpimInBasicChatRoom(options.cpim);
        account = core->createAccount(params);
        core->addAccount(account);
    }
    // A test may stop the core itself, for instance to play an absent peer; the check avoids a
    // second stop.
    ~Side() {
        if (core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    std::shared_ptr<ChatRoom> roomWith(const std::string &peer) {
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        return core->createChatRoom(params, {Factory::get()->createAddress(peer)});
    }

    // Declared first and so destroyed last: the core's files stay in place until this side has let
    // go of the core.
    TempFolder folder;
    std::shared_ptr<Core> core;
    std::shared_ptr<ChatRecorder> recorder;
    std::shared_ptr<Account> account;
};

// Drives the cores in turn until the condition holds or the time is up.
inline bool drive(const std::vector<Side *> &sides, const std::function<bool()> &condition,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the first iteration, so one that already holds returns at
    // once and costs no time.
    while (!condition()) {
        // One last look at the deadline counts what the final round of iterations brought about.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        for (auto *side : sides)
            side->core->iterate();
        // The short pause leaves time for the proxy and the network and keeps the loop from taking
        // a whole processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline bool both(Side &a, Side &b, const std::function<bool()> &condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return drive({&a, &b}, condition, timeout);
}

// Only reads the state, which changes while the core iterates, so it belongs in a condition given
// to drive or both.
inline bool registered(const Side &side) {
    return side.account->getState() == RegistrationState::Ok;
}

} // namespace parlovox::test
