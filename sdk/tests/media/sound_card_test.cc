/*
 * Checks the list of sound cards and the card that uses WAV files as microphone and loudspeaker.
 * The manager tests look at which ids turn up and what find() answers; the file card tests read a
 * WAV file as capture, play into another and compare the samples. The first test changes the
 * process environment, and does so before it creates the manager, so that the search for cards
 * sees the new address.
 */
#include <chrono>
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "media/file_sound_card.hh"
#include "media/media_test_support.hh"
#include "media/sound_card_manager.hh"
#include "media/wav_file.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

TEST(SoundCardManager, listsOnlyFileAndNullCardsWithoutASoundServer) {
    // A server address where nothing listens stands for a machine without sound.
    ::setenv("PULSE_SERVER", "unix:/nonexistent/parlovox-test-pulse", 1);
    media::SoundCardManager manager;
    const auto began = std::chrono::steady_clock::now();
    manager.reload();
    // Bounds the search: an address where nothing listens has to fail quickly and not hold up the
    // list.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));

    // A machine with sound hardware still has its ALSA cards; nothing else may appear.
    const bool alsaHardware = exists("/dev/snd");
    std::set<std::string> ids;
    for (const auto &device : manager.devices()) {
        if (alsaHardware && device.getDriverName() == "ALSA")
            continue;
        ids.insert(device.getId());
        EXPECT_TRUE(device.hasCapability(AudioDevice::Capabilities::Record));
        EXPECT_TRUE(device.hasCapability(AudioDevice::Capabilities::Play));
    }
    // Comparing the whole set also catches an unexpected extra driver, which the loop would let
    // pass.
    EXPECT_EQ(ids, (std::set<std::string>{"File: file", "Null: null"}));
    ASSERT_TRUE(manager.find("File: file"));
    EXPECT_EQ(manager.find("File: file")->driverName(), "File");
    EXPECT_EQ(manager.find("Null: null")->driverName(), "Null");
    // An empty or unknown id gives no card; there is no fallback to a default one.
    EXPECT_FALSE(manager.find(""));
    EXPECT_FALSE(manager.find("PulseAudio: nothing"));
    ::unsetenv("PULSE_SERVER");
}

TEST(SoundCardManager, addedCardReplacesOneWithTheSameId) {
    media::SoundCardManager manager;
    manager.addCard(std::make_shared<media::FileSoundCard>("test", "/a.wav"));
    manager.addCard(std::make_shared<media::FileSoundCard>("test", "/b.wav"));
    // The cast gives null for a missing card as well as for one of another type, so the assertion
    // covers both.
    auto card = std::dynamic_pointer_cast<media::FileSoundCard>(manager.find("File: test"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->captureFile(), "/b.wav");
    // Two other cards are present without a reload(); a second entry under the same id would make
    // four.
    EXPECT_EQ(manager.cards().size(), 3u);
}

TEST(FileSoundCard, loopsItsFileAsMicrophoneAndWritesWhatItPlays) {
    TempFolder folder;
    const auto tone = makeTone(1000, 8000, 0.05);
    ASSERT_TRUE(media::writeWavFile(folder.file("in.wav"), 8000, 1, tone));
    media::FileSoundCard card("t", folder.file("in.wav"), folder.file("out.wav"));
    auto capture = card.openCapture(48000);
    ASSERT_TRUE(capture);
    // The file's own rate wins; the stream resamples.
    EXPECT_EQ(capture->sampleRate(), 8000);
    // Two rounds of the file and ten samples more, so index size + 5 lies in the second round and
    // must repeat sample 5.
    std::vector<int16_t> read(tone.size() * 2 + 10);
    ASSERT_TRUE(capture->read(read.data(), read.size()));
    EXPECT_EQ(read[tone.size() + 5], tone[5]);
    {
        // The block ends the playback before the file is read back below.
        auto playback = card.openPlayback(16000);
        ASSERT_TRUE(playback->write(read.data(), 160));
    }
    int rate = 0, channels = 0;
    std::vector<int16_t> written;
    ASSERT_TRUE(media::readWavFile(folder.file("out.wav"), rate, channels, written));
    EXPECT_EQ(rate, 16000);
    EXPECT_EQ(written.size(), 160u);
}

TEST(FileSoundCard, capturesSilenceWhenItsFileIsMissing) {
    media::FileSoundCard card("t", "/nonexistent/in.wav");
    auto capture = card.openCapture(8000);
    ASSERT_TRUE(capture);
    // Filled with 7, so that zero power proves that read() wrote silence and did not just leave
    // the buffer alone.
    std::vector<int16_t> read(160, 7);
    ASSERT_TRUE(capture->read(read.data(), read.size()));
    EXPECT_EQ(meanPower(read.data(), read.size()), 0);
}

} // namespace
} // namespace parlovox::test
