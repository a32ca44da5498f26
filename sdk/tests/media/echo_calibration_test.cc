/*
 * Checks echo-delay calibration on EchoCalibrator alone, then through Core. Where a delay is
 * measured, one simulated card serves as both microphone and speaker, so the delay and gain it is
 * given decide the expected result. The direct tests block on a promise until the calibrator
 * reports; the Core tests iterate the core until a listener has gathered the reports, then look at
 * the stored delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <random>
#include <vector>

#include <parlovox/audio_device.hh>
#include <parlovox/core.hh>

#include "core/core_devices.hh"
#include "core/core_test_support.hh"
#include "media/echo_calibrator.hh"
#include "media/loop_sound_card.hh"
#include "media/wav_file.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using Result = media::EchoCalibrator::Result;

// Runs one calibration and turns its callback into a return value. The callback holds done by
// reference, so done is declared first: locals are destroyed in reverse order, and the calibrator
// goes before the promise it writes to. A promise takes one value, so a second report would throw.
Result calibrate(std::shared_ptr<media::SoundCard> capture, std::shared_ptr<media::SoundCard> playback) {
    std::promise<Result> done;
    auto result = done.get_future();
    media::EchoCalibrator calibrator(std::move(capture), std::move(playback),
                                     [&done](const Result &r) { done.set_value(r); });
    EXPECT_EQ(result.wait_for(10s), std::future_status::ready);
    return result.get();
}

struct PlantedEcho {
    const char *name;
    int rate;
    int delayMs;
    double gain;
    int periodMs;
};

class EchoCalibratorTest : public ::testing::TestWithParam<PlantedEcho> {};

TEST_P(EchoCalibratorTest, findsTheDelayPlantedInTheRoom) {
    const auto &c = GetParam();
    auto room = std::make_shared<media::LoopSoundCard>("room", c.rate, c.delayMs, c.gain, std::string(), c.periodMs);
    const Result result = calibrate(room, room);
    EXPECT_EQ(result.status, EcCalibratorStatus::Done);
    // Within 3 ms either way: the 320 ms room passes from 317 to 323.
    EXPECT_NEAR(result.delayMs, c.delayMs, 3);
}

// atOnce expects about 0 with status Done, which keeps an echo without delay apart from no echo at
// all. The names become test-name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Rooms, EchoCalibratorTest,
                         ::testing::Values(PlantedEcho{"nearSpeaker", 16000, 40, 0.5, 0},
                                           PlantedEcho{"farAndFaint", 48000, 320, 0.05, 0},
                                           PlantedEcho{"bufferedCard", 48000, 150, 0.5, 60},
                                           PlantedEcho{"atOnce", 16000, 0, 0.8, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EchoCalibrator, saysSoWhenTheSoundDoesNotComeBack) {
    // A room without echo, and one where only someone talking is heard.
    TempFolder folder;
    const std::string voice = folder.file("voice.wav");
    std::mt19937 engine(9);
    std::normal_distribution<double> normal(0, 4000);
    std::vector<int16_t> talk(16000 * 2);
    // The clamp keeps each value within int16_t, since casting a double beyond that range is
    // undefined.
    for (auto &sample : talk)
        sample = static_cast<int16_t>(std::clamp(normal(engine), -32000.0, 32000.0));
    ASSERT_TRUE(media::writeWavFile(voice, 16000, 1, talk));
    for (auto card : {std::make_shared<media::LoopSoundCard>("quiet", 16000, 40, 0.0),
                      std::make_shared<media::LoopSoundCard>("talker", 16000, 40, 0.0, voice)}) {
        const Result result = calibrate(card, card);
        EXPECT_EQ(result.status, EcCalibratorStatus::DoneNoEcho) << card->deviceName();
        EXPECT_EQ(result.delayMs, 0);
    }
}

// A card that cannot open either stream.
class DeadCard final : public media::SoundCard {
public:
    std::string driverName() const override { return "Test"; }
    std::string deviceName() const override { return "dead"; }
    int capabilities() const override { return 3; }
    std::unique_ptr<media::CaptureStream> openCapture(int) override { return nullptr; }
    std::unique_ptr<media::PlaybackStream> openPlayback(int) override { return nullptr; }
};

// One side is dead at a time and the other is a working room, so each direction's failure to open
// is seen on its own.
TEST(EchoCalibrator, failsWhenACardCannotOpen) {
    auto room = std::make_shared<media::LoopSoundCard>("room", 16000, 40, 0.5);
    EXPECT_EQ(calibrate(std::make_shared<DeadCard>(), room).status, EcCalibratorStatus::Failed);
    EXPECT_EQ(calibrate(room, std::make_shared<DeadCard>()).status, EcCalibratorStatus::Failed);
}

class CalibrationEvents : public CoreListener {
public:
    void onEcCalibrationResult(const std::shared_ptr<Core> &, EcCalibratorStatus status, int delayMs) override {
        results.push_back({status, delayMs});
    }
    std::vector<Result> results;
};

// Registers the card with the core, then selects one device for input and output, so the core's
// own playback can reach its capture.
std::shared_ptr<AudioDevice> useRoom(const std::shared_ptr<Core> &core, std::shared_ptr<media::SoundCard> room) {
    core::CoreDevices::of(*core).cards().addCard(room);
    auto device = std::make_shared<AudioDevice>(room->device());
    core->setInputAudioDevice(device);
    core->setOutputAudioDevice(device);
    return device;
}

TEST(CoreEchoCalibration, measuresTheDevicesInUseAndKeepsTheDelayForLaterCalls) {
    TempFolder folder;
    {
        auto core = makeCore(folder);
        core->start();
        auto events = std::make_shared<CalibrationEvents>();
        core->addListener(events);
        EXPECT_EQ(core->getEchoCancellationCalibration(), 0) << "nothing measured yet";
        useRoom(core, std::make_shared<media::LoopSoundCard>("room", 48000, 90, 0.4));

        core->startEchoCancellerCalibration();
        core->startEchoCancellerCalibration(); // ignored: one runs
        ASSERT_TRUE(iterateUntil(core, [&] { return events->results.size() >= 2; }));
        // Iterating on after the second event gives a wrongly started second run time to report;
        // without it the count of 2 would hold as soon as the wait ended.
        iterateFor(core, 100ms);
        ASSERT_EQ(events->results.size(), 2u);
        EXPECT_EQ(events->results[0].status, EcCalibratorStatus::InProgress);
        EXPECT_EQ(events->results[1].status, EcCalibratorStatus::Done);
        EXPECT_NEAR(events->results[1].delayMs, 90, 3);
        EXPECT_EQ(core->getEchoCancellationCalibration(), events->results[1].delayMs);
        core->stop();
    }
    // Kept in the configuration.
    auto core = makeCore(folder);
    // This core was not started and has measured nothing; the folder outlives the first core, so
    // the delay can come only from what that core saved there.
    EXPECT_NEAR(core->getEchoCancellationCalibration(), 90, 3);
}

TEST(CoreEchoCalibration, aRoomWithoutEchoClearsTheDelay) {
    TempFolder folder;
    // Starts from 120 because a core that never measured also returns 0; only a stored delay shows
    // that the run cleared it.
    auto core = makeCore(folder, "[sound]\nec_delay_ms=120\n");
    core->start();
    auto events = std::make_shared<CalibrationEvents>();
    core->addListener(events);
    useRoom(core, std::make_shared<media::LoopSoundCard>("anechoic", 16000, 40, 0.0));
    core->startEchoCancellerCalibration();
    ASSERT_TRUE(iterateUntil(core, [&] { return events->results.size() >= 2; }));
    EXPECT_EQ(events->results[1].status, EcCalibratorStatus::DoneNoEcho);
    EXPECT_EQ(core->getEchoCancellationCalibration(), 0);
    core->stop();
}

} // namespace
} // namespace parlovox::test
