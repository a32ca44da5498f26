#include <gtest/gtest.h>

#include <filesystem>

#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>

#include "call/call_test_support.hh"
#include "core/core_devices.hh"
#include "core/core_test_support.hh"
#include "media/file_sound_card.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

constexpr int Rate = 16000;
// A sine of half the full scale, in dB full scale.
constexpr float ToneDb = -9.0f;

std::string idOf(const std::shared_ptr<AudioDevice> &device) {
    return device ? device->getId() : "<null>";
}

std::shared_ptr<AudioDevice> deviceWithId(const std::shared_ptr<Core> &core, const std::string &id) {
    for (auto &device : core->getExtendedAudioDevices())
        if (device->getId() == id)
            return device;
    return nullptr;
}

// What a core, or one of its calls, says about its sound devices.
class DeviceEvents : public CoreListener, public CallListener {
public:
    void onAudioDeviceChanged(const std::shared_ptr<Core> &, const std::shared_ptr<AudioDevice> &device) override {
        coreDevices.push_back(idOf(device));
    }
    void onAudioDevicesListUpdated(const std::shared_ptr<Core> &) override { ++listUpdates; }
    void onAudioDeviceChanged(const std::shared_ptr<Call> &, const std::shared_ptr<AudioDevice> &device) override {
        callDevices.push_back(idOf(device));
    }

    std::vector<std::string> coreDevices;
    std::vector<std::string> callDevices;
    int listUpdates = 0;
};

TEST(DeviceEvents, aReloadTellsTheListenersOnlyWhenTheCardsChanged) {
    TempFolder folder;
    auto core = makeCore(folder);
    auto events = std::make_shared<DeviceEvents>();
    core->addListener(events);

    core->reloadSoundDevices();
    EXPECT_EQ(events->listUpdates, 0) << "the same cards as before";

    // A card that appears between two probes, as a plugged headset would.
    core::CoreDevices::of(*core).cards().addCard(std::make_shared<media::FileSoundCard>("plugged"));
    EXPECT_EQ(events->listUpdates, 0) << "nothing is told before the reload finds it";
    core->reloadSoundDevices();
    EXPECT_EQ(events->listUpdates, 1);
    EXPECT_TRUE(deviceWithId(core, "File: plugged"));
    core->reloadSoundDevices();
    EXPECT_EQ(events->listUpdates, 1);
}

TEST(DeviceEvents, aNewCurrentDeviceIsToldOnceWithTheDeviceInUse) {
    TempFolder folder;
    auto core = makeCore(folder, "[sound]\ncapture_dev_id=File: file\nplayback_dev_id=File: file\n");
    auto events = std::make_shared<DeviceEvents>();
    core->addListener(events);
    auto null = deviceWithId(core, "Null: null");
    ASSERT_TRUE(null);

    core->setInputAudioDevice(null);
    core->setInputAudioDevice(null);
    core->setOutputAudioDevice(null);
    // Clearing the choice goes back to the default device, which is what the listeners hear.
    core->setInputAudioDevice(nullptr);
    core->setInputAudioDevice(nullptr);
    EXPECT_EQ(events->coreDevices, (std::vector<std::string>{"Null: null", "Null: null", "File: file"}));
    EXPECT_EQ(events->listUpdates, 0);
}

// One side of a direct call: a core on a known port whose file card plays toneHz (0: silence) as its microphone
// and writes what its loudspeaker plays.
struct Side {
    explicit Side(double toneHz) {
        const std::string input = folder.file("in.wav");
        output = folder.file("out.wav");
        media::writeWavFile(input, Rate, 1, toneHz > 0 ? makeTone(toneHz, Rate, 1.0) : std::vector<int16_t>(Rate));
        port = testpeers::freePort();
        core = makeCore(folder, "sip_udp_port=" + std::to_string(port) +
                                    "\nsip_tls_port=-1\n[sound]\ncapture_dev_id=File: file\n"
                                    "playback_dev_id=File: file\nfile_card_capture=" +
                                    input + "\nfile_card_playback=" + output + "\n");
        calls = std::make_shared<CallEventRecorder>();
        events = std::make_shared<DeviceEvents>();
        core->addListener(calls);
        core->addListener(events);
        core->start();
    }
    ~Side() {
        if (core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    TempFolder folder;
    std::string output;
    int port = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> calls;
    std::shared_ptr<DeviceEvents> events;
};

// Alice plays a tone to bob; both streams run when the fixture is set up.
class CallDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        call = alice.core->inviteAddressWithParams(
            Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(bob.port)),
            alice.core->createCallParams(nullptr));
        ASSERT_TRUE(call);
        ASSERT_TRUE(both([&] { return bob.calls->saw(State::IncomingReceived); })) << describe(alice.calls->states);
        incoming = bob.calls->last();
        ASSERT_EQ(incoming->accept(), 0);
        ASSERT_TRUE(both([&] {
            return call->getState() == State::StreamsRunning && incoming->getState() == State::StreamsRunning;
        })) << describe(alice.calls->states);
        call->addListener(alice.events);
        ASSERT_TRUE(both([&] { return call->getRecordVolume() > ToneDb - 3; })) << call->getRecordVolume();
    }

    void TearDown() override {
        if (call && call->getState() != State::Released) {
            call->terminate();
            both([&] { return call->getState() == State::Released && incoming->getState() == State::Released; });
        }
    }

    // Drives both cores until the condition holds or the time is up.
    bool both(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            alice.core->iterate();
            bob.core->iterate();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // Lets the audio flow for a while.
    void talk(std::chrono::milliseconds duration) {
        both([] { return false; }, duration);
    }

    Side alice{1000};
    Side bob{0};
    std::shared_ptr<Call> call;
    std::shared_ptr<Call> incoming;
};

TEST_F(CallDevicesTest, gainsActOnTheRunningStream) {
    EXPECT_EQ(call->getMicrophoneVolumeGain(), 1.0f);
    call->setMicrophoneVolumeGain(0.1f);
    EXPECT_EQ(call->getMicrophoneVolumeGain(), 0.1f);
    // A tenth of the amplitude is 20 dB less, measured on what the call sends.
    EXPECT_TRUE(both([&] {
        const float level = call->getRecordVolume();
        return level < ToneDb - 17 && level > ToneDb - 23;
    })) << call->getRecordVolume();

    talk(1s);
    incoming->setSpeakerVolumeGain(0.0f);
    EXPECT_EQ(incoming->getSpeakerVolumeGain(), 0.0f);
    talk(1500ms);
    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(both([&] { return incoming->getState() == State::Released; }));
    bob.core->stop();

    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(bob.output, rate, channels, heard));
    const auto half = static_cast<size_t>(rate / 2);
    ASSERT_GT(heard.size(), 4 * half);
    // Bob heard the quieter tone while his loudspeaker gain was 1, and nothing at all once it was 0.
    double loudest = 0;
    for (size_t start = 0; start + half <= heard.size() - 2 * half; start += half / 4)
        loudest = std::max(loudest, goertzelPower(heard.data() + start, half, 1000, rate));
    EXPECT_GT(loudest, 0.25 * 0.01 * 0.01 / 2) << "the tone at a tenth of half the full scale";
    const int16_t *tail = heard.data() + heard.size() - half;
    EXPECT_TRUE(std::all_of(tail, tail + half, [](int16_t sample) { return sample == 0; }));
}

TEST_F(CallDevicesTest, aNewCurrentCaptureDeviceMovesTheStreamOfTheCall) {
    auto null = deviceWithId(alice.core, "Null: null");
    ASSERT_TRUE(null);
    alice.core->setInputAudioDevice(null);
    EXPECT_EQ(alice.events->coreDevices, std::vector<std::string>{"Null: null"});
    EXPECT_EQ(alice.events->callDevices, std::vector<std::string>{"Null: null"});
    EXPECT_TRUE(both([&] { return call->getRecordVolume() <= -120.0f; })) << call->getRecordVolume();
    EXPECT_EQ(call->getState(), State::StreamsRunning);

    // Back to the file card: the tone is sent again.
    alice.core->setInputAudioDevice(deviceWithId(alice.core, "File: file"));
    EXPECT_TRUE(both([&] { return call->getRecordVolume() > ToneDb - 3; })) << call->getRecordVolume();
    EXPECT_EQ(alice.events->callDevices, (std::vector<std::string>{"Null: null", "File: file"}));
}

TEST_F(CallDevicesTest, aCallWithItsOwnDeviceStaysOnIt) {
    call->setInputAudioDevice(deviceWithId(alice.core, "File: file"));
    alice.core->setInputAudioDevice(deviceWithId(alice.core, "Null: null"));
    EXPECT_EQ(alice.events->coreDevices, std::vector<std::string>{"Null: null"});
    EXPECT_TRUE(alice.events->callDevices.empty());
    talk(300ms);
    EXPECT_GT(call->getRecordVolume(), ToneDb - 3);
}

// The call's own microphone, chosen during the call, is what the call sends from at once; none brings back the core's.
TEST_F(CallDevicesTest, aCallsOwnCaptureDeviceTakesEffectInTheRunningCall) {
    call->setInputAudioDevice(deviceWithId(alice.core, "Null: null"));
    EXPECT_EQ(idOf(std::const_pointer_cast<AudioDevice>(call->getInputAudioDevice())), "Null: null");
    EXPECT_EQ(alice.events->callDevices, std::vector<std::string>{"Null: null"});
    EXPECT_TRUE(both([&] { return call->getRecordVolume() <= -120.0f; })) << call->getRecordVolume();
    EXPECT_EQ(call->getState(), State::StreamsRunning);

    call->setInputAudioDevice(nullptr);
    EXPECT_EQ(alice.events->callDevices, (std::vector<std::string>{"Null: null", "File: file"}));
    EXPECT_TRUE(both([&] { return call->getRecordVolume() > ToneDb - 3; })) << call->getRecordVolume();
    EXPECT_TRUE(alice.events->coreDevices.empty());
}

// The call's own loudspeaker, chosen during the call: the file card stops hearing the call the moment another device
// plays it, and hears it again once the call is back on the core's device.
TEST_F(CallDevicesTest, aCallsOwnPlaybackDeviceTakesEffectInTheRunningCall) {
    const auto heardTone = [this]() {
        int rate = 0, channels = 0;
        std::vector<int16_t> heard;
        if (!media::readWavFile(bob.output, rate, channels, heard) || heard.size() < static_cast<size_t>(rate / 2))
            return false;
        const size_t half = static_cast<size_t>(rate / 2);
        double loudest = 0;
        for (size_t start = 0; start + half <= heard.size(); start += half / 4)
            loudest = std::max(loudest, goertzelPower(heard.data() + start, half, 1000, rate));
        // Half the full scale, less what the codec takes.
        return loudest > 0.25 / 2 / 4;
    };
    incoming->addListener(bob.events);
    talk(1s);
    incoming->setOutputAudioDevice(deviceWithId(bob.core, "Null: null"));
    EXPECT_EQ(bob.events->callDevices, std::vector<std::string>{"Null: null"});
    // The file card let the call go: its file is complete, with what bob heard until then.
    ASSERT_TRUE(heardTone());
    const auto closedSize = std::filesystem::file_size(bob.output);
    talk(1s);
    EXPECT_EQ(std::filesystem::file_size(bob.output), closedSize) << "the file card still plays the call";

    incoming->setOutputAudioDevice(nullptr);
    EXPECT_EQ(bob.events->callDevices, (std::vector<std::string>{"Null: null", "File: file"}));
    talk(1s);
    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(both([&] { return incoming->getState() == State::Released; }));
    bob.core->stop();
    // The card started a new file when it took the call back, and heard the tone in it.
    EXPECT_TRUE(heardTone());
    EXPECT_TRUE(bob.events->coreDevices.empty());
}

} // namespace
} // namespace parlovox::test
