/*
 * Checks the key tones and sound files a core plays with no call up, using cards that write to
 * files instead of a device. A test starts a sound, iterates the core until the player is idle or
 * far enough on, then reads the written file back and measures its length and the share of each
 * frequency. Key tones belong in out.wav and played files in ring.wav; a file that does not exist
 * shows that nothing was written through its card.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core_devices.hh"
#include "core/core_impl.hh"
#include "core/core_test_support.hh"
#include "media/file_sound_card.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// The DTMF keypad's four row frequencies, then its four column frequencies. A key sounds one of
// each: 5 is 770 with 1336.
constexpr double KeyFrequencies[] = {697, 770, 852, 941, 1209, 1336, 1477, 1633};

// A core whose playback card writes out.wav and whose ringer writes ring.wav.
class LocalSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = makeCore(folder, "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=File: file\n"
                                "file_card_playback=" +
                                    playback + "\n");
        // The card has to be added before the next line can select it by its type and name. Its
        // file is the fixture's path, not the card name.
        core::CoreDevices::of(*core).cards().addCard(std::make_shared<media::FileSoundCard>("ringer", "", ringer));
        core->setRingerDevice("File: ringer");
        core->start();
    }
    void TearDown() override { core->stop(); }

    // The reference outlives the temporary pointer because the fixture's own pointer keeps the
    // core alive.
    media::LocalSound &sound() { return std::dynamic_pointer_cast<core::CoreImpl>(core)->localSound(); }
    // False when the sound is still playing after five seconds.
    bool finished() {
        return iterateUntil(
            core, [&] { return !sound().isPlaying(); }, 5s);
    }

    // An unreadable file gives no samples. Callers start rate at 0 and check it before they divide
    // by it.
    static std::vector<int16_t> written(const std::string &path, int &rate) {
        int channels = 0;
        std::vector<int16_t> samples;
        if (!media::readWavFile(path, rate, channels, samples))
            return {};
        return samples;
    }

    // Must stay declared before the two paths: members are initialised in declaration order and
    // both paths are built from the folder.
    TempFolder folder;
    std::string playback = folder.file("out.wav");
    std::string ringer = folder.file("ring.wav");
    std::shared_ptr<Core> core;
};

struct KeyCase {
    char key;
    double low;
    double high;
};

// gtest finds this through the type's namespace; without it a failing case would be printed as raw
// bytes.
void PrintTo(const KeyCase &c, std::ostream *out) {
    *out << "key " << c.key;
}

class DtmfToneTest : public LocalSoundTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DtmfToneTest, aKeyPlaysItsTwoFrequenciesOnThePlaybackCard) {
    const auto &c = GetParam();
    core->playDtmf(c.key, 200);
    ASSERT_TRUE(finished());
    int rate = 0;
    const auto samples = written(playback, rate);
    ASSERT_GT(rate, 0);
    // 200 ms were asked for: at 48000 Hz that is 9600 samples, with 960 allowed either way.
    EXPECT_NEAR(double(samples.size()) / rate, 0.2, 0.02);
    // Both tones carry the sound; the other keys' frequencies are absent.
    for (const double hz : KeyFrequencies) {
        const double share = toneShare(samples, hz, rate);
        // Comparing doubles exactly works here, as both sides come from the same whole-number
        // literals.
        if (hz == c.low || hz == c.high)
            EXPECT_GT(share, 0.4) << hz;
        else
            EXPECT_LT(share, 0.01) << hz;
    }
    EXPECT_FALSE(std::filesystem::exists(ringer));
}

INSTANTIATE_TEST_SUITE_P(Keys, DtmfToneTest,
                         ::testing::Values(KeyCase{'1', 697, 1209}, KeyCase{'5', 770, 1336}, KeyCase{'9', 852, 1477},
                                           KeyCase{'*', 941, 1209}, KeyCase{'#', 941, 1477}, KeyCase{'D', 941, 1633}),
                         [](const auto &info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the two signs are spelled out.
                             const char key = info.param.key;
                             return key == '*'   ? std::string("star")
                                    : key == '#' ? std::string("hash")
                                                 : std::string(1, key);
                         });

TEST_F(LocalSoundTest, charactersThatAreNotKeysPlayNothing) {
    // D is a key in the cases above, but E and the lower-case a are not.
    for (const char key : {'x', 'E', ' ', '\0', 'a'})
        core->playDtmf(key, 200);
    EXPECT_FALSE(sound().isPlaying());
    EXPECT_FALSE(std::filesystem::exists(playback));
}

TEST_F(LocalSoundTest, aToneWithoutDurationLastsUntilStopped) {
    core->playDtmf('0', 0);
    // 48000 * 3 / 10 is 14400 frames, 0.3 seconds at 48 kHz, which the length of the written file
    // must then confirm.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return sound().framesPlayed() >= 48000 * 3 / 10; }, 5s));
    EXPECT_TRUE(sound().isPlaying());
    core->stopDtmf();
    // Checked without iterating in between: the stop must take effect within the call.
    EXPECT_FALSE(sound().isPlaying());
    int rate = 0;
    const auto samples = written(playback, rate);
    ASSERT_GT(rate, 0);
    EXPECT_GE(double(samples.size()) / rate, 0.3);
    EXPECT_GT(toneShare(samples, 941, rate), 0.4);
    EXPECT_GT(toneShare(samples, 1336, rate), 0.4);
}

TEST_F(LocalSoundTest, aFileIsPlayedOnTheRingerCard) {
    const std::string file = folder.file("sound.wav");
    // Half a second at 16000 Hz, 8000 samples. The length is compared in seconds below, so the
    // card may write at another rate.
    media::writeWavFile(file, 16000, 1, makeTone(440, 16000, 0.5));
    core->playLocal(file);
    EXPECT_TRUE(sound().isPlaying());
    // Stopping a key's tone leaves the file playing.
    core->stopDtmf();
    EXPECT_TRUE(sound().isPlaying());
    ASSERT_TRUE(finished());
    int rate = 0;
    const auto samples = written(ringer, rate);
    ASSERT_GT(rate, 0);
    EXPECT_NEAR(double(samples.size()) / rate, 0.5, 0.03);
    EXPECT_GT(toneShare(samples, 440, rate), 0.9);
    EXPECT_FALSE(std::filesystem::exists(playback));
}

TEST_F(LocalSoundTest, aFileThatCannotBeReadPlaysNothing) {
    const std::string text = folder.file("notes.wav");
    writeFile(text, "not a sound");
    // One path names no file; the other has the right extension but no WAV content, so the name
    // alone must not be enough.
    for (const std::string &path : {folder.file("missing.wav"), text}) {
        core->playLocal(path);
        EXPECT_FALSE(sound().isPlaying()) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(ringer));
}

} // namespace
} // namespace parlovox::test
