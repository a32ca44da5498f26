#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/key_server.hh>

#include "call/call_test_support.hh"
#include "chat/chat_room_impl.hh"
#include "core/core_impl.hh"
#include "core/core_test_support.hh"
#include "e2e/device_trust.hh"
#include "focus/focus_server.hh"

namespace parlovox::test {

using namespace std::chrono_literals;

// One user's core: registered at the proxy, rooms made at the focus, ZRTP calls without a sound card.
struct Member {
    Member(const testpeers::Kamailio &kamailio, const std::string &focusFactory, const std::string &keyServer,
           const std::string &name, const std::string &password, const std::string &extraConfig = {}) {
        core = makeCore(folder, "media_encryption=2\n[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n" +
                                    extraConfig);
        calls = std::make_shared<CallEventRecorder>();
        core->addListener(calls);
        core->start();
        core->addAuthInfo(Factory::get()->createAuthInfo(name, "", password, "", "", kamailio.domain()));
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:" + name + "@" + kamailio.domain()));
        params->setServerAddress(Factory::get()->createAddress(kamailio.proxyUri(testpeers::Transport::Udp)));
        params->setConferenceFactoryAddress(Factory::get()->createAddress(focusFactory));
        params->setKestServerUrl(keyServer);
        account = core->createAccount(params);
        core->addAccount(account);
    }
    ~Member() {
        if (core->getGlobalState() == GlobalState::On)
            core->stop();
    }
    e2e::DeviceTrust &trust() { return std::dynamic_pointer_cast<core::CoreImpl>(core)->deviceTrust(); }
    std::shared_ptr<ChatRoom> room() const {
        for (const auto &room : account->getChatRooms())
            if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)))
                return room;
        return nullptr;
    }

    TempFolder folder;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> calls;
    std::shared_ptr<Account> account;
    // A held member's core is not iterated: what is sent to it waits unread.
    bool held = false;
};

// Three users at the proxy, their rooms at the focus in the test's process.
class EncryptedRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        testpeers::Kamailio::Options options;
        options.users = {{"alice", "alice-pass-1"}, {"bob", "bob-pass-2"}, {"carol", "carol-pass-3"}};
        options.transports = {testpeers::Transport::Udp};
        kamailio = std::make_unique<testpeers::Kamailio>(options);
        keys = std::make_unique<testpeers::KeyServer>(
            testpeers::KeyServer::Options{kamailio->domain(),
                                          {{"alice", "alice-pass-1"}, {"bob", "bob-pass-2"}, {"carol", "carol-pass-3"}},
                                          kamailio->domain()});
        focus::FocusSettings settings;
        settings.outboundProxy = "sip:" + kamailio->address(testpeers::Transport::Udp);
        settings.roomsRequestInterval = roomsRequestInterval;
        std::string error;
        focus = focus::FocusServer::create(settings, error);
        ASSERT_TRUE(focus) << error;
    }

    Member &join(const std::string &user, const std::string &password, const std::string &extraConfig = {}) {
        auto &member = *members.emplace_back(
            std::make_unique<Member>(*kamailio, focus->chatFactoryUri(), keys->url(), user, password, extraConfig));
        // Registered, and its device's keys at the key server.
        EXPECT_TRUE(run([&] {
            return member.account->getState() == RegistrationState::Ok && member.core->kestX3DhAvailable();
        })) << kamailio->log()
            << keys->requestLog();
        return member;
    }

    std::shared_ptr<Address> address(const std::string &user) const {
        return Factory::get()->createAddress("sip:" + user + "@" + kamailio->domain());
    }

    // Alice's room with the others, end-to-end encrypted unless said, Created at every member.
    std::shared_ptr<ChatRoom> encryptedRoom(Member &alice, const std::vector<std::string> &others,
                                            bool encrypted = true) {
        auto params = alice.core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
        params->enableGroup(true);
        params->setSubject("Keys");
        params->setSecurityLevel(encrypted ? 2 : 0);
        std::list<std::shared_ptr<Address>> participants;
        for (const auto &user : others)
            participants.push_back(address(user));
        auto room = alice.core->createChatRoom(params, participants);
        EXPECT_TRUE(room);
        if (!room)
            return nullptr;
        // Every member in, and each of them seen with a device.
        EXPECT_TRUE(run([&] {
            const auto inRoom = room->getParticipants();
            return room->getState() == ChatRoom::State::Created &&
                   std::all_of(members.begin(), members.end(),
                               [](const auto &member) {
                                   const auto theirs = member->room();
                                   return theirs && theirs->getState() == ChatRoom::State::Created;
                               }) &&
                   inRoom.size() == others.size() &&
                   std::all_of(inRoom.begin(), inRoom.end(), [](const auto &p) { return !p->getDevices().empty(); });
        })) << kamailio->log();
        EXPECT_EQ(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted)), encrypted);
        return room;
    }

    // A device that registers within the focus's interval after another of its user's gets the user's rooms only
    // at the interval's end: the default wait covers it, with room to spare on a busy machine.
    bool run(const std::function<bool()> &condition) { return run(condition, roomsRequestInterval + 10s); }
    bool run(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (auto &member : members)
                if (!member->held)
                    member->core->iterate();
            focus->step(0ms);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // How often the focus sends a user's rooms again; a test may shorten it in its constructor.
    std::chrono::seconds roomsRequestInterval{10};
    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<testpeers::KeyServer> keys;
    std::unique_ptr<focus::FocusServer> focus;
    std::vector<std::unique_ptr<Member>> members;
};

} // namespace parlovox::test
