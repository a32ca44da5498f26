#include <gtest/gtest.h>

#include <filesystem>

#include "call/call_party.hh"
#include "call/call_sounds.hh"
#include "core/core_devices.hh"
#include "core/core_impl.hh"
#include "media/file_sound_card.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// The sounds the program ships, as the engine finds them through the factory.
class ShippedSounds {
public:
    ShippedSounds() : mBefore(Factory::get()->getSoundResourcesDir()) {
        Factory::get()->setSoundResourcesDir(PARLOVOX_TEST_SOUNDS_DIR);
    }
    ~ShippedSounds() { Factory::get()->setSoundResourcesDir(mBefore); }

private:
    std::string mBefore;
};

const call::CallSounds &soundsOf(const CallParty &party) {
    return std::dynamic_pointer_cast<core::CoreImpl>(party.core)->callSounds();
}

std::vector<int16_t> recorded(const std::string &path, int &rate) {
    int channels = 0;
    std::vector<int16_t> samples;
    if (!media::readWavFile(path, rate, channels, samples))
        return {};
    return samples;
}

// The share of the recording's power at the notes of a sound, taken over stretches of 50 ms so that notes that come
// one after another, or a sound that starts again, all count (and notes 20 Hz apart or more are told apart).
double shareAt(const std::vector<int16_t> &samples, int rate, const std::vector<double> &notes) {
    const size_t stretch = static_cast<size_t>(rate) / 20;
    double atNotes = 0, total = 0;
    for (size_t at = 0; at + stretch <= samples.size(); at += stretch) {
        for (const double hz : notes)
            atNotes += goertzelPower(samples.data() + at, stretch, hz, rate);
        total += meanPower(samples.data() + at, stretch);
    }
    return total > 0 ? atNotes / total : 0;
}

// Alice calls bob through the proxy; bob's ringer writes ringer.wav, alice hears her tones in out.wav.
class CallSoundsTest : public ::testing::Test {
protected:
    static testpeers::Kamailio::Options proxyOptions() {
        testpeers::Kamailio::Options options;
        options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
        options.transports = {testpeers::Transport::Udp};
        return options;
    }

    void SetUp() override {
        core::CoreDevices::of(*bob.core).cards().addCard(std::make_shared<media::FileSoundCard>("ringer", "", ringer));
        bob.core->setRingerDevice("File: ringer");
        ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();
    }

    // Alice's call, once bob's phone rings.
    std::shared_ptr<Call> ringBob() {
        auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), nullptr);
        if (!call || !driveAll({&alice, &bob}, [&] {
                return bob.recorder->last() && bob.recorder->last()->getState() == State::IncomingReceived &&
                       call->getState() == State::OutgoingRinging;
            }))
            return nullptr;
        return call;
    }

    bool drive(const std::function<bool()> &condition) { return driveAll({&alice, &bob}, condition, 15s); }

    ShippedSounds shipped;
    testpeers::Kamailio kamailio{proxyOptions()};
    CallParty alice{kamailio, "alice", "alice-secret-1", 0.0};
    CallParty bob{kamailio, "bob", "bob-secret-2"};
    std::string ringer = bob.folder.file("ringer.wav");
};

struct RingCase {
    const char *name;
    // Set in bob's configuration before the call.
    std::vector<std::pair<std::string, std::string>> settings;
    // The ringtone's notes; none: the call does not ring.
    std::vector<double> notes;
};

void PrintTo(const RingCase &c, std::ostream *out) {
    *out << c.name;
}

class IncomingRingTest : public CallSoundsTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(IncomingRingTest, ringsOnTheRingerUntilAnswered) {
    const auto &c = GetParam();
    const std::string chosen = bob.folder.file("chosen.wav");
    media::writeWavFile(chosen, 16000, 1, makeTone(660, 16000, 0.7));
    for (const auto &[key, value] : c.settings)
        bob.core->getConfig()->setString("sound", key, value == "chosen" ? chosen : value);

    auto call = ringBob();
    ASSERT_TRUE(call) << describe(bob.recorder->states);
    const auto &ring = soundsOf(bob).ringer();
    if (c.notes.empty()) {
        EXPECT_FALSE(ring.isPlaying());
    } else {
        // Past the end of the chosen file: the ringtone starts again while the call rings.
        ASSERT_TRUE(drive([&] { return ring.framesPlayed() >= 48000 * 3 / 2; }));
        EXPECT_TRUE(ring.isPlaying());
    }
    ASSERT_EQ(bob.recorder->last()->accept(), 0);
    EXPECT_FALSE(ring.isPlaying());
    ASSERT_TRUE(drive([&] { return call->getState() == State::StreamsRunning; }));
    call->terminate();
    ASSERT_TRUE(drive([&] { return bob.recorder->saw(State::Released); }));

    if (c.notes.empty()) {
        EXPECT_FALSE(std::filesystem::exists(ringer));
        return;
    }
    int rate = 0;
    const auto samples = recorded(ringer, rate);
    ASSERT_GT(rate, 0);
    EXPECT_GE(double(samples.size()) / rate, 1.5);
    EXPECT_GT(meanPower(samples.data(), samples.size()), 1e-3);
    EXPECT_GT(shareAt(samples, rate, c.notes), 0.8);
    EXPECT_LT(shareAt(samples, rate, {440, 2000}), 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Ringtones, IncomingRingTest,
    ::testing::Values(RingCase{"shipped", {}, {1000, 1250}}, RingCase{"chosen", {{"local_ring", "chosen"}}, {660}},
                      RingCase{"ringingOff", {{"disable_ringing", "1"}}, {}},
                      // What do-not-disturb writes.
                      RingCase{"doNotDisturb", {{"disable_ringing", "1"}, {"tone_indications", "0"}}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Alice hears what her call does, with call tones on; with them off she hears nothing.
struct ToneCase {
    const char *name;
    bool tones;
    // How bob's side ends it: 0 alice gives up while it rings, 486 bob is busy, 200 bob answers then hangs up.
    int bobAnswers;
    std::vector<double> notes;
};

void PrintTo(const ToneCase &c, std::ostream *out) {
    *out << c.name;
}

class CallToneTest : public CallSoundsTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(CallToneTest, playsTheCallsTonesOnThePlaybackCard) {
    const auto &c = GetParam();
    alice.core->enableCallToneIndications(c.tones);
    auto call = ringBob();
    ASSERT_TRUE(call) << describe(alice.recorder->states);
    const auto &tones = soundsOf(alice).tones();
    auto incoming = bob.recorder->last();
    if (c.bobAnswers == 0) {
        if (c.tones) {
            ASSERT_TRUE(drive([&] { return tones.framesPlayed() >= 48000; }));
        }
        EXPECT_EQ(tones.isPlaying(), c.tones);
        call->terminate();
    } else if (c.bobAnswers == 486) {
        ASSERT_EQ(incoming->decline(Reason::Busy), 0);
    } else {
        ASSERT_EQ(incoming->accept(), 0);
        ASSERT_TRUE(drive([&] { return call->getState() == State::StreamsRunning; }));
        incoming->terminate();
    }
    ASSERT_TRUE(drive([&] { return alice.recorder->saw(State::Released) && !tones.isPlaying(); }));
    if (!c.tones) {
        EXPECT_EQ(tones.framesPlayed(), 0);
        return;
    }
    int rate = 0;
    const auto samples = recorded(alice.output, rate);
    ASSERT_GT(rate, 0);
    EXPECT_GT(meanPower(samples.data(), samples.size()), 1e-3);
    EXPECT_GT(shareAt(samples, rate, c.notes), 0.8);
}

INSTANTIATE_TEST_SUITE_P(Tones, CallToneTest,
                         ::testing::Values(ToneCase{"ringBack", true, 0, {440, 480}},
                                           ToneCase{"busy", true, 486, {480, 620}},
                                           ToneCase{"hangUp", true, 200, {700, 500}},
                                           ToneCase{"ringBackOff", false, 0, {}}, ToneCase{"busyOff", false, 486, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
