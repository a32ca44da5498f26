/*
 * Runs the player and recorder against sound cards, mostly backed by files, then reads back what
 * was written to check its length and its 1 kHz tone. The player's end-of-file event reaches the
 * test through TestEventSink, so a test must keep running the sink while it waits; the recorder
 * tests poll the duration counter instead. The usual order is open, start, wait, close, and the
 * written file is read only after that.
 */
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "media/file_sound_card.hh"
#include "media/media_file.hh"
#include "media/media_test_support.hh"
#include "media/player_impl.hh"
#include "media/recorder_impl.hh"
#include "media/wav_file.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

struct EofCounter final : PlayerListener {
    void onEofReached(const std::shared_ptr<Player> &p) override {
        ++count;
        player = p.get();
    }
    int count = 0;
    Player *player = nullptr;
};

struct FileCase {
    const char *name;
    const char *extension;
};

class PlayerTest : public ::testing::TestWithParam<FileCase> {
protected:
    // One second of 1 kHz tone in the format under test.
    std::string makeFile() {
        const std::string path = folder.file(std::string("tone") + GetParam().extension);
        const auto tone = makeTone(1000, 48000, 1.0);
        media::AudioFileWriter writer;
        // Unknown leaves the path's extension as the only sign of the format. The check is EXPECT
        // because ASSERT returns without a value, which this function cannot do.
        EXPECT_TRUE(writer.open(path, MediaFileFormat::Unknown, 48000));
        writer.write(tone.data(), tone.size());
        writer.close();
        return path;
    }

    TempFolder folder;
    std::shared_ptr<TestEventSink> sink = std::make_shared<TestEventSink>();
};

TEST_P(PlayerTest, playsToTheCardForItsDurationAndReportsTheEnd) {
    const std::string path = makeFile();
    auto card = std::make_shared<media::FileSoundCard>("out", "", folder.file("heard.wav"));
    auto player = media::PlayerImpl::create(card, sink);
    auto listener = std::make_shared<EofCounter>();
    player->addListener(listener);
    EXPECT_EQ(player->getDuration(), 0);
    ASSERT_EQ(player->open(path), 0);
    EXPECT_NEAR(player->getDuration(), 1000, 100);
    EXPECT_FALSE(player->getIsVideoAvailable());

    // Playback has to keep real time: one second of tone must take 900 to 1100 ms, counted from
    // before start() so that its own cost is included.
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(player->start(), 0);
    EXPECT_EQ(player->getState(), Player::State::Playing);
    ASSERT_TRUE(sink->runUntil([&] { return listener->count > 0; }, 4s));
    const auto elapsed = std::chrono::steady_clock::now() - began;
    const double elapsedMs = std::chrono::duration<double, std::milli>(elapsed).count();
    EXPECT_NEAR(elapsedMs, 1000, 100);
    EXPECT_EQ(listener->count, 1);
    EXPECT_EQ(listener->player, player.get());
    // Reaching the end leaves the player paused; it takes close() to bring it to Closed.
    EXPECT_EQ(player->getState(), Player::State::Paused);
    player->close();
    EXPECT_EQ(player->getState(), Player::State::Closed);

    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(folder.file("heard.wav"), rate, channels, heard));
    EXPECT_NEAR(double(heard.size()), 48000, 4800);
    // Skips 4800 samples, 100 ms at 48 kHz, so the start of playback does not weigh on the tone's
    // share.
    EXPECT_GT(toneShare(heard, 1000, rate, 4800), 0.9);
}

TEST_P(PlayerTest, seeksBeforePlaying) {
    const std::string path = makeFile();
    auto card = std::make_shared<media::FileSoundCard>("out", "", folder.file("heard.wav"));
    auto player = media::PlayerImpl::create(card, sink);
    auto listener = std::make_shared<EofCounter>();
    player->addListener(listener);
    ASSERT_EQ(player->open(path), 0);
    ASSERT_EQ(player->seek(600), 0);
    EXPECT_EQ(player->getCurrentPosition(), 600);
    ASSERT_EQ(player->start(), 0);
    ASSERT_TRUE(sink->runUntil([&] { return listener->count > 0; }, 4s));
    player->close();
    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(folder.file("heard.wav"), rate, channels, heard));
    // Seeking to 600 ms leaves 400 ms of the file, or 19200 samples; 14400 to 24000 pass, so
    // playing all 48000 would fail.
    EXPECT_NEAR(double(heard.size()), 48000 * 0.4, 4800);
}

INSTANTIATE_TEST_SUITE_P(Formats, PlayerTest,
                         ::testing::Values(FileCase{"Wav", ".wav"}, FileCase{"OpusInMatroska", ".mka"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Player, refusesWhatItCannotOpen) {
    TempFolder folder;
    writeFile(folder.file("junk.mka"), "not a media file");
    auto player =
        media::PlayerImpl::create(std::make_shared<media::NullSoundCard>(), std::make_shared<TestEventSink>());
    // The extension is valid but the content is not, so the name alone must not be enough for
    // open(). After a failed open the player has nothing to play: start() fails too and the
    // duration stays 0.
    EXPECT_EQ(player->open(folder.file("junk.mka")), -1);
    EXPECT_EQ(player->open(folder.file("missing.wav")), -1);
    EXPECT_EQ(player->start(), -1);
    EXPECT_EQ(player->getDuration(), 0);
}

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 0.3 s holds exactly 300 cycles of the tone, so it can repeat without a jump at the seam.
        // The tests record for longer than that and still expect the tone, so they rely on the
        // card starting the file over.
        ASSERT_TRUE(media::writeWavFile(folder.file("mic.wav"), 16000, 1, makeTone(1000, 16000, 0.3)));
        card = std::make_shared<media::FileSoundCard>("mic", folder.file("mic.wav"));
    }

    // Waits for the recorder to hold that much, polling its own counter.
    static bool waitForDuration(const Recorder &recorder, int ms) {
        // ms is a lower bound: the recorder runs on while this polls, so callers read the duration
        // again once it has stopped.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (recorder.getDuration() < ms) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Declared before card, which uses a file in it, so the folder is destroyed last.
    TempFolder folder;
    std::shared_ptr<media::FileSoundCard> card;
};

TEST_F(RecorderTest, writesMatroskaThatFfmpegReadsBackWithTheRightDuration) {
    RecorderParams params;
    params.setFileFormat(static_cast<int>(MediaFileFormat::Matroska));
    media::RecorderImpl recorder(card, params);
    const std::string path = folder.file("voice.mka");
    EXPECT_EQ(recorder.getState(), Recorder::State::Closed);
    ASSERT_EQ(recorder.open(path), 0);
    EXPECT_EQ(recorder.getFile(), path);
    EXPECT_EQ(recorder.getState(), Recorder::State::Paused);
    ASSERT_EQ(recorder.start(), 0);
    EXPECT_EQ(recorder.getState(), Recorder::State::Running);
    ASSERT_TRUE(waitForDuration(recorder, 1200));
    EXPECT_GT(recorder.getCaptureVolume(), -12.0f);
    recorder.close();
    EXPECT_EQ(recorder.getState(), Recorder::State::Closed);
    // Read after close(), as recording went on past 1200 ms until then. The file may differ from
    // this counter by a tenth, 120 ms at 1200.
    const int recorded = recorder.getDuration();

    EXPECT_NEAR(double(media::probeAudioDurationMs(path)), recorded, recorded * 0.1);
    media::AudioFileReader reader;
    ASSERT_TRUE(reader.open(path, 48000));
    EXPECT_NEAR(double(reader.durationMs()), recorded, recorded * 0.1);
    std::vector<int16_t> samples(48000 * 2);
    samples.resize(reader.read(samples.data(), samples.size()));
    EXPECT_GT(toneShare(samples, 1000, 48000, 4800), 0.9);
}

TEST_F(RecorderTest, pausedTimeIsNotRecordedAndWavWorksToo) {
    RecorderParams params;
    params.setFileFormat(static_cast<int>(MediaFileFormat::Wav));
    media::RecorderImpl recorder(card, params);
    ASSERT_EQ(recorder.open(folder.file("voice.wav")), 0);
    ASSERT_EQ(recorder.start(), 0);
    ASSERT_TRUE(waitForDuration(recorder, 300));
    ASSERT_EQ(recorder.pause(), 0);
    const int atPause = recorder.getDuration();
    ASSERT_EQ(recorder.start(), 0);
    ASSERT_TRUE(waitForDuration(recorder, atPause + 300));
    recorder.close();
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
    ASSERT_TRUE(media::readWavFile(folder.file("voice.wav"), rate, channels, samples));
    EXPECT_EQ(rate, 48000);
    // Must match exactly, for one channel: 29280 samples give 29280 * 1000 / 48000 = 610 ms.
    // Multiplying first keeps the part below a whole second.
    EXPECT_EQ(int(samples.size() * 1000 / 48000), recorder.getDuration());
}

TEST_F(RecorderTest, destroyingARunningRecorderFinishesTheFile) {
    const std::string path = folder.file("dropped.mka");
    {
        media::RecorderImpl recorder(card, RecorderParams());
        ASSERT_EQ(recorder.open(path), 0);
        ASSERT_EQ(recorder.start(), 0);
        ASSERT_TRUE(waitForDuration(recorder, 400));
    }
    // No close() was called, so the destructor has to complete the file when the scope ends. 360
    // allows a tenth less than the 400 ms waited for.
    EXPECT_GE(media::probeAudioDurationMs(path), 360);
}

TEST_F(RecorderTest, failsOnAFolderThatDoesNotExist) {
    media::RecorderImpl recorder(card, RecorderParams());
    // open() must not create the missing folders, and start() is refused after it fails.
    EXPECT_LT(recorder.open(folder.file("no/such/folder/x.mka")), 0);
    EXPECT_LT(recorder.start(), 0);
}

} // namespace
} // namespace parlovox::test
