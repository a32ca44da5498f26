#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

#include "call/call_test_support.hh"
#include "core/core_test_support.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"

namespace parlovox::test {

// One user of a call test: a core over its own folder, registered at the proxy. With a tone, its file card plays
// toneHz (0: silence) as the microphone and records what it hears; without, it uses the null card.
struct CallParty {
    static constexpr int Rate = 16000;

    // server: the registrar and proxy to use; empty: the kamailio's over UDP and IPv4.
    CallParty(const testpeers::Kamailio &kamailio, const std::string &name, const std::string &password,
              std::optional<double> toneHz = std::nullopt, const std::string &extraConfig = {},
              const std::string &server = {})
        : user(name) {
        std::string config;
        if (toneHz) {
            const std::string input = folder.file("in.wav");
            output = folder.file("out.wav");
            media::writeWavFile(input, Rate, 1,
                                *toneHz > 0 ? makeTone(*toneHz, Rate, 1.0) : std::vector<int16_t>(Rate));
            config = "[sound]\ncapture_dev_id=File: file\nplayback_dev_id=File: file\nfile_card_capture=" + input +
                     "\nfile_card_playback=" + output + "\n";
        } else {
            config = "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n";
        }
        core = makeCore(folder, config + extraConfig);
        recorder = std::make_shared<CallEventRecorder>();
        core->addListener(recorder);
        core->start();
        core->addAuthInfo(Factory::get()->createAuthInfo(name, "", password, "", "", kamailio.domain()));
        auto params = core->createAccountParams();
        params->setIdentityAddress(address(kamailio));
        params->setServerAddress(
            Factory::get()->createAddress(server.empty() ? kamailio.proxyUri(testpeers::Transport::Udp) : server));
        account = core->createAccount(params);
        core->addAccount(account);
    }
    ~CallParty() {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    std::shared_ptr<Address> address(const testpeers::Kamailio &kamailio) const {
        return Factory::get()->createAddress("sip:" + user + "@" + kamailio.domain());
    }
    bool registered() const { return account->getState() == RegistrationState::Ok; }

    TempFolder folder;
    std::string user;
    std::string output;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> recorder;
    std::shared_ptr<Account> account;
};

// Drives every party's core until the condition holds or the time is up.
inline bool driveAll(std::initializer_list<CallParty *> parties, const std::function<bool()> &condition,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        for (auto *party : parties)
            party->core->iterate();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The caller calls the callee through kamailio and the callee answers, until both calls' streams run. Run it inside
// ASSERT_NO_FATAL_FAILURE: a step that does not come fails the test there.
inline void callAndAnswer(const testpeers::Kamailio &kamailio, CallParty &caller, CallParty &callee,
                          std::shared_ptr<Call> &outgoing, std::shared_ptr<Call> &incoming) {
    outgoing = caller.core->inviteAddressWithParams(callee.address(kamailio), caller.core->createCallParams(nullptr));
    ASSERT_TRUE(outgoing);
    ASSERT_TRUE(driveAll({&caller, &callee}, [&] { return callee.recorder->saw(Call::State::IncomingReceived); }))
        << describe(caller.recorder->states) << kamailio.log();
    incoming = callee.recorder->last();
    ASSERT_EQ(incoming->accept(), 0);
    ASSERT_TRUE(driveAll({&caller, &callee}, [&] {
        return outgoing->getState() == Call::State::StreamsRunning &&
               incoming->getState() == Call::State::StreamsRunning;
    })) << describe(caller.recorder->states);
}

} // namespace parlovox::test
