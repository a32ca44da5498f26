#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

#include "call/call_test_support.hh"
#include "core/core_test_support.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

constexpr int Rate = 16000;

// One side of the call: a core over its own folder whose file card plays toneHz (0: silence) and records what it
// hears.
struct Side {
    Side(const testpeers::Kamailio &kamailio, const std::string &user, const std::string &password, double toneHz) {
        const std::string input = folder.file("in.wav");
        output = folder.file("out.wav");
        media::writeWavFile(input, Rate, 1, toneHz > 0 ? makeTone(toneHz, Rate, 1.0) : std::vector<int16_t>(Rate));
        core = makeCore(folder, "[sound]\ncapture_dev_id=File: file\nplayback_dev_id=File: file\n"
                                "file_card_capture=" +
                                    input + "\nfile_card_playback=" + output + "\n");
        recorder = std::make_shared<CallEventRecorder>();
        core->addListener(recorder);
        core->start();
        core->addAuthInfo(Factory::get()->createAuthInfo(user, "", password, "", "", kamailio.domain()));
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:" + user + "@" + kamailio.domain()));
        params->setServerAddress(Factory::get()->createAddress(kamailio.proxyUri(testpeers::Transport::Udp)));
        account = core->createAccount(params);
        core->addAccount(account);
    }
    ~Side() {
        if (core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    TempFolder folder;
    std::string output;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> recorder;
    std::shared_ptr<Account> account;
};

// Drives both cores until the condition holds or the time is up.
bool both(Side &a, Side &b, const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        a.core->iterate();
        b.core->iterate();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(CallAudio, toneCrossesACallThroughTheProxy) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    Side alice(kamailio, "alice", "alice-secret-1", 1000);
    Side bob(kamailio, "bob", "bob-secret-2", 0);
    ASSERT_TRUE(both(alice, bob, [&] {
        return alice.account->getState() == RegistrationState::Ok && bob.account->getState() == RegistrationState::Ok;
    })) << kamailio.log();

    // The proxy challenges alice's INVITE: the call only goes through with the credentials answered.
    auto call = alice.core->inviteAddressWithParams(Factory::get()->createAddress("sip:bob@" + kamailio.domain()),
                                                    alice.core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(both(alice, bob, [&] { return bob.recorder->saw(State::IncomingReceived); }))
        << describe(alice.recorder->states) << kamailio.log();
    auto incoming = bob.recorder->last();
    EXPECT_EQ(incoming->getRemoteAddress()->getUsername(), "alice");
    ASSERT_EQ(incoming->accept(), 0);
    ASSERT_TRUE(both(alice, bob, [&] {
        return call->getState() == State::StreamsRunning && incoming->getState() == State::StreamsRunning;
    })) << describe(alice.recorder->states);
    EXPECT_EQ(call->getCurrentParams()->getUsedAudioPayloadType()->getMimeType(), "opus");
    both(
        alice, bob, [] { return false; }, 2s);
    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(both(alice, bob,
                     [&] { return call->getState() == State::Released && incoming->getState() == State::Released; }));
    EXPECT_EQ(call->getCallLog()->getStatus(), Call::Status::Success);
    EXPECT_EQ(incoming->getCallLog()->getStatus(), Call::Status::Success);
    bob.core->stop();

    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(bob.output, rate, channels, heard));
    ASSERT_GT(heard.size(), static_cast<size_t>(rate));
    // The last second holds the conversation; the tone stands far above any other frequency.
    const int16_t *tail = heard.data() + heard.size() - static_cast<size_t>(rate);
    const double tone = goertzelPower(tail, static_cast<size_t>(rate), 1000, rate);
    const double other = goertzelPower(tail, static_cast<size_t>(rate), 1700, rate);
    EXPECT_GT(tone, 0.01);
    EXPECT_GT(tone, 100 * other);
}

} // namespace
} // namespace parlovox::test
