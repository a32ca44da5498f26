/*
 * Checks how FileConfig treats a user file whose text cannot be parsed: it is renamed within its
 * folder, a warning is logged, and reading goes on from the factory file. Each test works in its
 * own TempFolder and judges the outcome by the folder's entries and file contents as well as by
 * the config's answers. Loading happens inside create(), so a test must write its files before
 * that call. moveAside() is also called directly with a fixed time, which makes the names it gives
 * predictable.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "config/file_config.hh"
#include "config/file_io.hh"
#include "support/log_capture.hh"
#include "support/temp_folder.hh"

using parlovox::LogLevel;
using parlovox::config::FileConfig;
using parlovox::config::moveAside;
using namespace parlovox::test;

namespace {

// Names in the folder that start with "parlovoxrc.bad-".
std::vector<std::string> movedAside(const TempFolder &folder) {
    std::vector<std::string> names;
    for (const auto &name : folder.entries()) {
        if (name.rfind("parlovoxrc.bad-", 0) == 0)
            names.push_back(name);
    }
    return names;
}

} // namespace

TEST(DamagedConfigFile, isMovedAsideAndTheDefaultsApply) {
    struct Case {
        const char *name;
        std::string content;
    };
    // The NUL and binary cases pass their length to std::string, because a plain literal would end
    // at the first zero byte: 8 bytes of header line, 7 of "ringer=", the NUL, "card" and the
    // newline make 21.
    const Case cases[] = {
        {"NUL byte", std::string("[sound]\nringer=\0card\n", 21)},
        {"invalid UTF-8", "[sound]\nringer=\xC3\x28\n"},
        {"entry before any section", "ringer=card\n[sound]\n"},
        {"unterminated section header", "[sound\nringer=card\n"},
        {"line that is not an entry", "[sound]\nringer card\n"},
        {"binary garbage", std::string("\x7F"
                                       "ELF\x02\x01\x01\0\0\0",
                                       10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the count of moved files below at one.
        TempFolder folder;
        const std::string userPath = folder.file("parlovoxrc");
        const std::string factoryPath = folder.file("parlovoxrc-factory");
        writeFile(factoryPath, "[sound]\nringer=factory-card\n");
        writeFile(userPath, c.content);
        ScopedLogCapture log;

        auto config = FileConfig::create(userPath, factoryPath);
        EXPECT_EQ(config->getString("sound", "ringer", "none"), "factory-card");
        EXPECT_FALSE(exists(userPath));
        const auto aside = movedAside(folder);
        // Has to be an ASSERT: aside[0] is read next and does not exist in an empty vector.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(folder.file(aside[0])), c.content) << "the damaged file is kept as it was";

        bool warned = false;
        // The warning must contain the new name, so that a user can find the old settings from the
        // log.
        for (const auto &line : log->lines())
            warned |= line.level == LogLevel::Warning && line.domain == "parlovox-config" &&
                      line.message.find(aside[0]) != std::string::npos;
        EXPECT_TRUE(warned);

        config->setString("sound", "playback", "default");
        ASSERT_EQ(config->sync(), 0);
        // The new file holds just the entry set above: neither factory values nor remains of the
        // damaged text are written.
        EXPECT_EQ(readFile(userPath), "[sound]\nplayback=default\n");
        EXPECT_EQ(readFile(folder.file(aside[0])), c.content);
    }
}

TEST(DamagedConfigFile, aSecondDamagedFileDoesNotReplaceTheFirst) {
    TempFolder folder;
    const std::string userPath = folder.file("parlovoxrc");
    writeFile(userPath, "first damaged\n");
    FileConfig::create(userPath, "");
    // The first create() has moved the file away, so this puts a new one at the same path. Both
    // moves may fall in the same second.
    writeFile(userPath, "second damaged\n");
    FileConfig::create(userPath, "");

    const auto aside = movedAside(folder);
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents;
    for (const auto &name : aside)
        contents.insert(readFile(folder.file(name)));
    EXPECT_EQ(contents, (std::set<std::string>{"first damaged\n", "second damaged\n"}));
}

TEST(DamagedConfigFile, moveAsideNamesByTimeAndCountsWhenTaken) {
    TempFolder folder;
    const std::string path = folder.file("parlovoxrc");
    // tm counts years from 1900 and months from 0, so month 2 is March, "03" in the name. With
    // tm_isdst at -1, mktime() works out daylight saving itself, and the local time 07:08:09 gives
    // "070809" in the time zone of the machine.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&when);
    const std::string base = path + ".bad-20240305-070809";

    std::string error;
    // All three moves use the same stamp. The first takes the bare name, the next two find it
    // taken and get "-1" and "-2".
    for (const char *content : {"one", "two", "three"}) {
        writeFile(path, content);
        moveAside(path, stamp, error);
    }
    EXPECT_EQ(readFile(base), "one");
    EXPECT_EQ(readFile(base + "-1"), "two");
    EXPECT_EQ(readFile(base + "-2"), "three");

    EXPECT_EQ(moveAside(folder.file("missing"), stamp, error), "");
    EXPECT_FALSE(error.empty());
}

// Unlike a damaged file, an absent one leaves the folder empty and the log silent, and the config
// stays writable.
TEST(DamagedConfigFile, aMissingFileIsNormalAndCreatedAtTheFirstSave) {
    TempFolder folder;
    const std::string userPath = folder.file("parlovoxrc");
    ScopedLogCapture log;

    auto config = FileConfig::create(userPath, "");
    EXPECT_FALSE(config->isReadOnly());
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_EQ(log->count(), 0u);

    config->setInt("ui", "rc_version", 7);
    ASSERT_EQ(config->sync(), 0);
    EXPECT_EQ(readFile(userPath), "[ui]\nrc_version=7\n");
}
