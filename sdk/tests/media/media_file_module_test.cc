#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/core_test_support.hh"
#include "media/media_file.hh"
#include "media/media_file_module.hh"
#include "media/media_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

// Whether a library whose file name contains name is mapped into this process.
bool mapped(const std::string &name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

// Run first, in a process of its own (ctest runs each test alone): nothing has touched an encoded file before.
TEST(MediaFileModule, engineMapsFfmpegOnlyOnceAnEncodedFileIsUsed) {
    TempFolder folder;
    auto core = makeCore(folder, "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n");
    ASSERT_EQ(core->start(), 0);
    iterateFor(core, std::chrono::milliseconds(50));
    EXPECT_FALSE(mapped("libavformat"));
    EXPECT_FALSE(mapped(media::MediaFileModuleName));

    const auto tone = makeTone(1000, 16000, 0.5);
    media::AudioFileWriter wav;
    ASSERT_TRUE(wav.open(folder.file("plain.wav"), MediaFileFormat::Unknown, 16000));
    EXPECT_TRUE(wav.write(tone.data(), tone.size()));
    wav.close();
    EXPECT_FALSE(mapped("libavformat")) << "a WAV file needs no FFmpeg";

    // Nor does reading one, at another rate, as the ring and the tones are; the core plays one too.
    media::AudioFileReader wavReader;
    ASSERT_TRUE(wavReader.open(folder.file("plain.wav"), 48000));
    EXPECT_EQ(wavReader.durationMs(), 500);
    EXPECT_EQ(media::probeAudioDurationMs(folder.file("plain.wav")), 500);
    std::vector<int16_t> played(48000);
    played.resize(wavReader.read(played.data(), played.size()));
    EXPECT_NEAR(double(played.size()), 24000, 100);
    EXPECT_GT(toneShare(played, 1000, 48000, 4800), 0.9);
    ASSERT_TRUE(wavReader.seek(250));
    std::vector<int16_t> rest(48000);
    rest.resize(wavReader.read(rest.data(), rest.size()));
    EXPECT_NEAR(double(rest.size()), 12000, 100);
    core->playLocal(folder.file("plain.wav"));
    iterateFor(core, std::chrono::milliseconds(100));
    EXPECT_FALSE(mapped("libavformat")) << "a WAV file is read without FFmpeg";

    media::AudioFileWriter writer;
    ASSERT_TRUE(writer.open(folder.file("tone.mka"), MediaFileFormat::Unknown, 16000));
    EXPECT_TRUE(writer.write(tone.data(), tone.size()));
    writer.close();
    EXPECT_TRUE(mapped(media::MediaFileModuleName));
    EXPECT_TRUE(mapped("libavformat"));

    media::AudioFileReader reader;
    ASSERT_TRUE(reader.open(folder.file("tone.mka"), 16000));
    EXPECT_NEAR(double(reader.durationMs()), 500, 40);
    std::vector<int16_t> heard(16000);
    heard.resize(reader.read(heard.data(), heard.size()));
    EXPECT_NEAR(double(heard.size()), 8000, 400);
    EXPECT_GT(toneShare(heard, 1000, 16000, 1600), 0.9);
    core->stop();
}

struct RefusedCase {
    const char *name;
    // The library to load, relative to the engine's folder, or absolute.
    std::string path;
    const char *reason;
};

class RefusedModuleTest : public ::testing::TestWithParam<RefusedCase> {};

// What the engine says instead of crashing when its module is missing or is something else.
TEST_P(RefusedModuleTest, refusesWithItsReason) {
    const auto folder = std::filesystem::path(media::mediaFileModulePath()).parent_path();
    const std::string path =
        std::filesystem::path(GetParam().path).is_absolute() ? GetParam().path : (folder / GetParam().path).string();
    std::string error;
    EXPECT_EQ(media::loadMediaFileModule(path, error), nullptr);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(MediaFileModule, RefusedModuleTest,
                         ::testing::Values(RefusedCase{"missing", "/nonexistent/libparlovox-media-file.so",
                                                       "No such file"},
                                           RefusedCase{"notAModule", "libparlovox.so.0", "is not a media-file module"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MediaFileModule, theEngineFindsItsModuleBesideItself) {
    std::string error;
    const auto *module = media::loadMediaFileModule(media::mediaFileModulePath(), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->version, media::MediaFileModuleVersion);
    EXPECT_EQ(media::mediaFileModule(), module);
}

} // namespace
} // namespace parlovox::test
