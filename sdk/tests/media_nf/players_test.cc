/*
 * Plays and records short files through a core whose file card replaces microphone and
 * loudspeaker. The fixture writes a 0.6 s tone as the card's input and names a second file for its
 * output, so what a player sends to the card can be opened and measured. Default capture is the
 * file card and default playback the null card, which lets a test tell the two outputs apart by
 * whether the output file exists. Ends and durations arrive while the core is iterated, so the
 * tests wait with a time limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/player.hh>
#include <parlovox/recorder.hh>

#include "core/core_test_support.hh"

using namespace parlovox;
using namespace parlovox::test;
using namespace std::chrono_literals;

namespace {

// A mono 16-bit WAV file of a 440 Hz tone.
void writeTone(const std::string &path, int sampleRate, double seconds) {
    // One channel, so samples and frames are the same: 48000 Hz for 0.6 s gives 28800.
    const auto count = static_cast<uint32_t>(sampleRate * seconds);
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the machine's own order, which is what WAV expects on a little-endian
    // machine.
    const auto u32 = [&](uint32_t value) { out.write(reinterpret_cast<const char *>(&value), 4); };
    const auto u16 = [&](uint16_t value) { out.write(reinterpret_cast<const char *>(&value), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
    // 57636 for 28800 samples in a file of 57644.
    u32(36 + count * 2);
    out << "WAVEfmt ";
    // The format chunk in its fixed order: chunk size 16, PCM, one channel, sample rate, bytes per
    // second, bytes per frame, bits per sample.
    u32(16), u16(1), u16(1), u32(uint32_t(sampleRate)), u32(uint32_t(sampleRate * 2)), u16(2), u16(16);
    out << "data";
    u32(count * 2);
    // Goes through int16_t first, because converting a negative floating-point value straight to
    // an unsigned type is undefined.
    for (uint32_t i = 0; i < count; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / sampleRate))));
}

// Counts the ends reported, so a test can wait for the first one.
struct EofListener final : PlayerListener {
    void onEofReached(const std::shared_ptr<Player> &) override { ++count; }
    int count = 0;
};

class PlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        tone = folder.file("tone.wav");
        heard = folder.file("heard.wav");
        // The tone has to exist before the card reads it. heard.wav is just named here, and its
        // absence later shows that nothing was played on the file card.
        writeTone(tone, 48000, 0.6);
        // The file card stands for the machine's microphone and loudspeaker.
        core = makeCore(folder, "[sound]\nfile_card_capture=" + tone + "\nfile_card_playback=" + heard +
                                    "\ncapture_dev_id=File: file\nplayback_dev_id=Null: null\n");
        ASSERT_TRUE(core);
    }

    // Members are destroyed in reverse order, so the core goes before the folder it works in.
    TempFolder folder;
    std::string tone;
    std::string heard;
    std::shared_ptr<Core> core;
};

} // namespace

TEST_F(PlayersTest, aPlayerPlaysOnTheNamedCardToTheEnd) {
    auto player = core->createLocalPlayer("File: file", "", nullptr);
    ASSERT_TRUE(player);
    auto listener = std::make_shared<EofListener>();
    player->addListener(listener);
    // Without an open file there is no duration; after open, 28800 samples at 48000 Hz make 600
    // ms.
    EXPECT_EQ(player->getDuration(), 0);
    ASSERT_EQ(player->open(tone), 0);
    EXPECT_NEAR(player->getDuration(), 600, 40);
    ASSERT_EQ(player->start(), 0);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count == 1; }, 5s));
    player->close();
    // What the card heard is the whole file (the card writes at its own rate: compare durations, not bytes).
    ASSERT_TRUE(std::filesystem::exists(heard));
    // The second player serves to measure the written file; on the null card it does not write
    // over it.
    auto check = core->createLocalPlayer("Null: null", "", nullptr);
    ASSERT_EQ(check->open(heard), 0);
    EXPECT_NEAR(check->getDuration(), 600, 100);
}

// An unknown card (unplugged since it was chosen) is no reason for a missing player.
TEST_F(PlayersTest, anUnknownCardFallsBackToTheDefaultPlaybackCard) {
    auto player = core->createLocalPlayer("PulseAudio: unplugged", "", nullptr);
    ASSERT_TRUE(player);
    auto listener = std::make_shared<EofListener>();
    player->addListener(listener);
    ASSERT_EQ(player->open(tone), 0);
    ASSERT_EQ(player->start(), 0);
    EXPECT_TRUE(iterateUntil(
        core, [&] { return listener->count == 1; }, 5s));
    EXPECT_FALSE(std::filesystem::exists(heard)) << "the default card is the null card, not the file card";
    // A missing file is reported by open, in contrast to the missing card, which is replaced.
    EXPECT_NE(player->open(folder.file("missing.wav")), 0);
}

TEST_F(PlayersTest, aRecorderRecordsTheCaptureDeviceIntoAFileAPlayerReads) {
    // Parameters are required: without them no recorder is made.
    EXPECT_FALSE(core->createRecorder(nullptr));
    auto params = core->createRecorderParams();
    ASSERT_TRUE(params);
    params->setFileFormat(2);
    params->setVideoCodec("");
    auto recorder = core->createRecorder(params);
    ASSERT_TRUE(recorder);
    // The folder does not exist, so open fails with a negative value. The same recorder must still
    // open a valid path afterwards.
    EXPECT_LT(recorder->open(folder.file("no/such/folder/voice.mka")), 0);
    const std::string voice = folder.file("voice.mka");
    ASSERT_EQ(recorder->open(voice), 0);
    EXPECT_EQ(recorder->getFile(), voice);
    ASSERT_EQ(recorder->start(), 0);
    EXPECT_EQ(recorder->getState(), Recorder::State::Running);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return recorder->getDuration() >= 500; }, 5s));
    // The tone is in the file card's microphone: the level is well above silence.
    EXPECT_GT(recorder->getCaptureVolume(), -40.0f);
    recorder->close();
    EXPECT_EQ(recorder->getState(), Recorder::State::Closed);
    // The duration can still be read after close and is then final, so it can be compared with
    // what a player finds in the file.
    const int recorded = recorder->getDuration();

    auto player = core->createLocalPlayer("Null: null", "", nullptr);
    ASSERT_EQ(player->open(voice), 0);
    EXPECT_NEAR(player->getDuration(), recorded, 100);
}

// Sounds of the core follow the file card's configuration as it is when they start, like calls do, also once the
// cards have been listed.
TEST_F(PlayersTest, localSoundsFollowTheFileCardConfiguredLater) {
    // Lists the cards before the configuration changes, so a path remembered from the listing
    // would send the sound to the wrong file.
    ASSERT_FALSE(core->getExtendedAudioDevices().empty());
    const std::string tones = folder.file("tones.wav");
    core->getConfig()->setString("sound", "file_card_playback", tones);
    core->getConfig()->setString("sound", "playback_dev_id", "File: file");
    core->getConfig()->setString("sound", "ringer_dev_id", "File: file");
    core->playDtmf('5', 300);
    // Existence is asked first because file_size throws for a missing file. The limit is a 44-byte
    // header and 4800 samples, 9644 bytes, so a file with nothing but a header does not pass.
    EXPECT_TRUE(iterateUntil(
        core, [&] { return std::filesystem::exists(tones) && std::filesystem::file_size(tones) > 44 + 2 * 4800; }, 5s));

    const std::string ring = folder.file("ring.wav");
    // Changed once more after a sound was played: the path has to be read at each start, not just
    // the first time.
    core->getConfig()->setString("sound", "file_card_playback", ring);
    core->playLocal(tone);
    EXPECT_TRUE(iterateUntil(
        core, [&] { return std::filesystem::exists(ring) && std::filesystem::file_size(ring) > 44 + 2 * 4800; }, 5s));
}
