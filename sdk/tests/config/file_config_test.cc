/*
 * Checks the whole life of a config file: loading, typed reads and writes, delayed saving, file
 * modes, failures and use from several threads. Most tests change a config, let sync() or the end
 * of the config's life write it, then open a second config on the same path, so that the values
 * compared come from disk and not from memory. Tests that need the factory layer, the dirty flag
 * or the flush clock use FileConfig directly, while others go through Factory::createConfig(). The
 * fixture supplies a new folder for each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include <sys/stat.h>

#include <parlovox/config.hh>
#include <parlovox/factory.hh>

#include "config/file_config.hh"
#include "support/log_capture.hh"
#include "support/temp_folder.hh"

using parlovox::Config;
using parlovox::Factory;
using parlovox::LogLevel;
using parlovox::config::FileConfig;
using namespace parlovox::test;

namespace {

// The folder must stay the first member: both paths are initialised from it, and members are built
// in the order of declaration. The paths are only names here, no file exists until a test writes
// one.
class ConfigFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    const std::string userPath = folder.file("parlovoxrc");
    const std::string factoryPath = folder.file("parlovoxrc-factory");
};

// Restores the process umask when the test ends.
class UmaskGuard {
public:
    // umask() sets the new mask and returns the old one, so a single call does both. The mask
    // belongs to the whole process, and the destructor puts it back even when a failed ASSERT
    // leaves the test early.
    explicit UmaskGuard(mode_t mask) : mPrevious(::umask(mask)) {}
    ~UmaskGuard() { ::umask(mPrevious); }

private:
    mode_t mPrevious;
};

} // namespace

TEST_F(ConfigFileTest, roundTripsEveryTypeThroughSaveAndFreshLoad) {
    // The multiline value contains text that looks like a section header and an entry. Written
    // raw, it would come back as a section "proxy_9", which the check of the section names below
    // would show.
    const std::pair<std::string, std::string> strings[] = {
        {"plain", "value"},       {"empty", ""},
        {"spaces", "  around  "}, {"multiline", "one\ntwo\n[proxy_9]\nreg_proxy=evil"},
        {"unicode", "Zoë 日本"},  {"not utf8", "\xFF\xFE"},
        {"quoted", "\"x\""},      {"hash", "#x;y"},
    };
    const std::pair<std::string, int> ints[] = {{"zero", 0}, {"negative", -42}, {"max", INT_MAX}, {"min", INT_MIN}};
    {
        auto config = Factory::get()->createConfig(userPath);
        for (const auto &[key, value] : strings)
            config->setString("sip:a@b;c", key, value);
        for (const auto &[key, value] : ints)
            config->setInt("numbers", key, value);
        config->setBool("flags", "on", true);
        config->setBool("flags", "off", false);
        ASSERT_EQ(config->sync(), 0);
    }

    // The first config is gone by now. The defaults passed below differ from the stored values, so
    // an entry that got lost cannot pass by way of its default.
    const auto reread = Factory::get()->createConfig(userPath);
    for (const auto &[key, value] : strings)
        EXPECT_EQ(reread->getString("sip:a@b;c", key, "<default>"), value) << key;
    for (const auto &[key, value] : ints)
        EXPECT_EQ(reread->getInt("numbers", key, 7), value) << key;
    EXPECT_TRUE(reread->getBool("flags", "on", false));
    EXPECT_FALSE(reread->getBool("flags", "off", true));
    EXPECT_EQ(reread->getInt("flags", "on", 0), 1) << "booleans read back as integers";
    EXPECT_EQ(reread->getSectionsNamesList(), (std::list<std::string>{"sip:a@b;c", "numbers", "flags"}));
    // The save must leave no temporary file beside the real one.
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"parlovoxrc"}));
}

TEST_F(ConfigFileTest, persistsWritesWithoutSync) {
    {
        auto config = Factory::get()->createConfig(userPath);
        config->setString("ui", "theme", "dark");
        // setString() only marks the change. With no sync() call, the file has to be written by
        // the time the config is destroyed at the end of this block.
        EXPECT_FALSE(exists(userPath)) << "written at once instead of debounced";
    }
    EXPECT_EQ(Factory::get()->createConfig(userPath)->getString("ui", "theme", ""), "dark");
}

TEST_F(ConfigFileTest, debouncedFlushWaitsUntilWritesSettle) {
    auto config = FileConfig::create(userPath, "");
    config->flushIfDue();
    EXPECT_FALSE(exists(userPath)) << "nothing to write yet";

    config->setInt("ui", "a", 1);
    // Read after the write, so changedAt plus FlushQuietTime plus 1 ms is certainly past the quiet
    // time. Passing the time to flushIfDue() spares the test from sleeping.
    const auto changedAt = FileConfig::Clock::now();
    config->flushIfDue(changedAt);
    EXPECT_TRUE(config->isDirty());
    EXPECT_FALSE(exists(userPath));

    config->flushIfDue(changedAt + FileConfig::FlushQuietTime + std::chrono::milliseconds(1));
    EXPECT_FALSE(config->isDirty());
    EXPECT_EQ(FileConfig::create(userPath, "")->getInt("ui", "a", 0), 1);

    // With nothing to write, flushing counts as success.
    EXPECT_EQ(config->flushIfDirty(), 0);
    config->setInt("ui", "a", 1);
    EXPECT_FALSE(config->isDirty()) << "an unchanged value is not a change";
}

TEST_F(ConfigFileTest, getIntReadsDecimalAndHexAndOtherwiseGivesTheDefault) {
    // The whole text must be a number that fits an int, otherwise the default of -1 comes back; no
    // valid case uses -1 as its value. A leading zero does not mean octal, so "010" is 10, while
    // "0x1F" is 16 + 15 = 31. 2147483648 is one above INT_MAX and is refused rather than wrapped
    // or clamped.
    const std::pair<std::string, int> cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"010", 10},
        {"0x1F", 31},
        {"0X10", 16},
        {"-0x10", -16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -1},
        {"99999999999999999999", -1},
        {"", -1},
        {"abc", -1},
        {"12abc", -1},
        {"0x", -1},
        {"--1", -1},
        {"1.5", -1},
        {"0xZZ", -1},
    };
    // Empty paths give a config that lives in memory alone, which is enough to test the reading of
    // values.
    auto config = FileConfig::create("", "");
    for (const auto &[text, expected] : cases) {
        config->setString("n", "k", text);
        EXPECT_EQ(config->getInt("n", "k", -1), expected) << '"' << text << '"';
    }
    EXPECT_EQ(config->getInt("n", "missing", 99), 99);
}

TEST_F(ConfigFileTest, getBoolAcceptsNumbersAndWordsAndOtherwiseGivesTheDefault) {
    // Each text is read with both defaults. Equal results mean that the text decided, as for "2",
    // which is true like other nonzero numbers; different results, as for "maybe" and the empty
    // text, mean that the default came through.
    struct Case {
        const char *text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    const Case cases[] = {
        {"1", true, true},    {"0", false, false}, {"true", true, true},   {"FALSE", false, false}, {"yes", true, true},
        {"no", false, false}, {"2", true, true},   {"maybe", false, true}, {"", false, true},
    };
    auto config = FileConfig::create("", "");
    for (const auto &c : cases) {
        config->setString("b", "k", c.text);
        EXPECT_EQ(config->getBool("b", "k", false), c.whenDefaultFalse) << '"' << c.text << '"';
        EXPECT_EQ(config->getBool("b", "k", true), c.whenDefaultTrue) << '"' << c.text << '"';
    }
}

TEST_F(ConfigFileTest, factoryValuesShowUnderUserValuesAndAreNeverWritten) {
    const std::string factoryText = "[net]\nshared=factory\nfactory_only=f\n[defaults_only]\nx=1\n";
    writeFile(factoryPath, factoryText);
    writeFile(userPath, "[net]\nshared=user\n[user_only]\nk=v\n");

    auto config = FileConfig::create(userPath, factoryPath);
    EXPECT_EQ(config->getString("net", "shared", ""), "user");
    EXPECT_EQ(config->getString("net", "factory_only", ""), "f");
    EXPECT_TRUE(config->hasEntry("defaults_only", "x"));
    // Sections of the user file come first, then those that only the factory file has. "net" is in
    // both and is listed once.
    EXPECT_EQ(config->getSectionsNamesList(), (std::list<std::string>{"net", "user_only", "defaults_only"}));

    // Setting a factory entry stores a user entry that hides it, and cleaning removes only the
    // user's entry. So "shared" falls back to "factory", and cleaning "defaults_only", which has
    // no user entries, changes nothing.
    config->setString("net", "factory_only", "changed");
    config->cleanEntry("net", "shared");
    config->cleanSection("defaults_only");
    ASSERT_EQ(config->sync(), 0);

    EXPECT_EQ(readFile(factoryPath), factoryText);
    EXPECT_EQ(config->getString("net", "shared", ""), "factory") << "the factory value shows again";
    EXPECT_EQ(config->getString("net", "factory_only", ""), "changed");
    EXPECT_EQ(config->getInt("defaults_only", "x", 0), 1) << "factory sections cannot be removed";

    // Opened without the factory file to see what the user file itself holds; with it, a factory
    // value copied there by mistake would go unnoticed.
    const auto userOnly = FileConfig::create(userPath, "");
    EXPECT_FALSE(userOnly->hasEntry("net", "shared"));
    EXPECT_EQ(userOnly->getString("net", "factory_only", ""), "changed");
    EXPECT_FALSE(userOnly->hasEntry("defaults_only", "x"));
}

TEST_F(ConfigFileTest, hasEntryCleanEntryAndCleanSection) {
    auto config = Factory::get()->createConfig(userPath);
    config->setString("shortcut_0", "name", "a");
    config->setString("shortcut_0", "link", "b");
    config->setString("shortcut_1", "name", "c");
    config->setString("ui", "secure_chat_enabled/readonly", "1");

    // The slash is an ordinary part of the key, so an entry "x/readonly" does not make "x" exist.
    EXPECT_TRUE(config->hasEntry("ui", "secure_chat_enabled/readonly"));
    EXPECT_FALSE(config->hasEntry("ui", "secure_chat_enabled"));
    EXPECT_FALSE(config->hasEntry("nowhere", "name"));

    config->cleanEntry("shortcut_0", "name");
    // Cleaning what is already gone, or was never there, does nothing.
    config->cleanEntry("shortcut_0", "name");
    config->cleanEntry("nowhere", "name");
    config->cleanSection("shortcut_1");
    config->cleanSection("shortcut_1");
    ASSERT_EQ(config->sync(), 0);

    const auto reread = Factory::get()->createConfig(userPath);
    EXPECT_FALSE(reread->hasEntry("shortcut_0", "name"));
    EXPECT_TRUE(reread->hasEntry("shortcut_0", "link"));
    EXPECT_FALSE(reread->hasEntry("shortcut_1", "name"));
    EXPECT_EQ(reread->getSectionsNamesList(), (std::list<std::string>{"shortcut_0", "ui"}));
}

TEST_F(ConfigFileTest, keepsUnknownKeysCommentsAndFileOrderAcrossRewrite) {
    writeFile(userPath, "# hand-written\n[proxy_1]\nfuture_key=kept\n[proxy_0]\nreg_expires=3600\n");
    {
        auto config = Factory::get()->createConfig(userPath);
        // The changed entry stays in its place, a new section goes to the end, and the rewrite
        // puts a blank line before each section header. That is why the expected text has blank
        // lines that the input lacks.
        config->setInt("proxy_0", "reg_expires", 600);
        config->setString("ui_sip:bob@example.org", "note", "n");
        ASSERT_EQ(config->sync(), 0);
    }
    EXPECT_EQ(readFile(userPath), "# hand-written\n\n[proxy_1]\nfuture_key=kept\n\n[proxy_0]\nreg_expires=600\n\n"
                                  "[ui_sip:bob@example.org]\nnote=n\n");
}

TEST_F(ConfigFileTest, createsTheFileWithMode0600WhateverTheUmask) {
    // With a mask of 0 the system removes no permission bits, so 0600 can only come from the code
    // that saves. Under a common mask such as 022, a file requested with 0666 would end up as
    // 0644.
    UmaskGuard permissive(0);
    auto config = Factory::get()->createConfig(userPath);
    config->setString("auth_info_0", "ha1", "secret");
    ASSERT_EQ(config->sync(), 0);
    EXPECT_EQ(fileMode(userPath), 0600u);
}

TEST_F(ConfigFileTest, keepsMode0600WhenRewritingAWiderFile) {
    writeFile(userPath, "[auth_info_0]\nusername=bob\n");
    ASSERT_EQ(::chmod(userPath.c_str(), 0644), 0);

    auto config = Factory::get()->createConfig(userPath);
    EXPECT_EQ(fileMode(userPath), 0600u) << "tightened as soon as it is read";
    // Widened again after loading, so that the checks below depend on the save and not on the
    // tightening done by the load.
    ASSERT_EQ(::chmod(userPath.c_str(), 0644), 0);
    config->setString("auth_info_0", "ha1", "secret");
    ASSERT_EQ(config->sync(), 0);
    EXPECT_EQ(fileMode(userPath), 0600u);
    config->setString("auth_info_0", "ha1", "other");
    ASSERT_EQ(config->sync(), 0);
    EXPECT_EQ(fileMode(userPath), 0600u);
}

TEST_F(ConfigFileTest, unreadableFileIsNeitherMovedNorOverwritten) {
    // A folder in place of the file: open works, read fails, whoever runs the test.
    ASSERT_EQ(::mkdir(userPath.c_str(), 0700), 0);
    ScopedLogCapture log;

    auto config = FileConfig::create(userPath, "");
    EXPECT_TRUE(config->isReadOnly());
    config->setString("ui", "k", "v");
    EXPECT_EQ(config->getString("ui", "k", ""), "v") << "still usable in memory";
    EXPECT_EQ(config->sync(), -1);
    // The change is still unsaved here, so this also checks that destroying the config does not
    // replace the folder with a file.
    config.reset();

    struct stat info {};
    ASSERT_EQ(::stat(userPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // No ".bad-" name and no temporary: a read error says nothing about the content, so the file
    // is not treated as damaged.
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"parlovoxrc"}));

    bool errorLogged = false;
    for (const auto &line : log->lines())
        errorLogged |= line.level == LogLevel::Error && line.message.find(userPath) != std::string::npos;
    EXPECT_TRUE(errorLogged);
}

TEST_F(ConfigFileTest, failedSaveReturnsMinusOneKeepsTheChangesAndLogsOnce) {
    const std::string path = folder.file("profile/parlovoxrc");
    ScopedLogCapture log;
    // Created before the plain file blocks the folder, so loading meets just an absent file and
    // the errors counted below come from saving.
    auto config = FileConfig::create(path, "");
    // The folder cannot be created once a plain file takes its name, whoever runs the test.
    writeFile(folder.file("profile"), "");

    config->setString("ui", "k", "v");
    EXPECT_EQ(config->sync(), -1);
    EXPECT_EQ(config->sync(), -1);
    // The config stays dirty after a failure, so a later attempt still has the changes to write.
    EXPECT_TRUE(config->isDirty());
    EXPECT_EQ(config->getString("ui", "k", ""), "v");

    std::size_t errors = 0;
    for (const auto &line : log->lines())
        errors += line.level == LogLevel::Error ? 1 : 0;
    // Two failed saves, one error line: repeated attempts must not flood the log.
    EXPECT_EQ(errors, 1u);
}

TEST_F(ConfigFileTest, createsMissingParentFolders) {
    const std::string path = folder.file("config/parlovox/parlovoxrc");
    auto config = Factory::get()->createConfig(path);
    config->setInt("ui", "rc_version", 7);
    ASSERT_EQ(config->sync(), 0);
    EXPECT_EQ(fileMode(folder.file("config")), 0700u);
    EXPECT_EQ(Factory::get()->createConfig(path)->getInt("ui", "rc_version", 0), 7);
}

TEST_F(ConfigFileTest, removesTemporariesLeftByAnInterruptedSave) {
    writeFile(userPath, "[ui]\nk=v\n");
    // The cleanup runs on opening, without a save. It takes the name ending in six letters and
    // digits and leaves "other-name", so the prefix ".tmp-" alone is not enough for a file to be
    // deleted. The half-written value is not read either.
    writeFile(userPath + ".tmp-a1B2c3", "[ui]\nk=half");
    writeFile(folder.file("parlovoxrc.tmp-other-name"), "not ours");

    auto config = Factory::get()->createConfig(userPath);
    EXPECT_EQ(config->getString("ui", "k", ""), "v");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"parlovoxrc", "parlovoxrc.tmp-other-name"}));
}

TEST_F(ConfigFileTest, inMemoryConfigWithoutPathNeverWrites) {
    auto config = Factory::get()->createConfig("");
    config->setString("ui", "k", "v");
    EXPECT_EQ(config->getString("ui", "k", ""), "v");
    // Without a path there is nowhere to save, which sync() reports as -1, the same as a failed
    // write.
    EXPECT_EQ(config->sync(), -1);
    EXPECT_TRUE(folder.entries().empty());
}

TEST(Factory, isProcessWideAndNeverNull) {
    const auto factory = Factory::get();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, Factory::get());
    std::shared_ptr<Factory> fromThread;
    // Joined in the same statement, so fromThread is fully written before it is compared.
    std::thread([&] { fromThread = Factory::get(); }).join();
    EXPECT_EQ(fromThread, factory);
}

TEST_F(ConfigFileTest, standaloneConfigTakesWritesFromSeveralThreads) {
    constexpr int Threads = 4;
    constexpr int Keys = 200;
    {
        auto config = Factory::get()->createConfig(userPath);
        std::vector<std::thread> writers;
        for (int t = 0; t < Threads; ++t) {
            // The config is captured by reference, which holds because the threads are joined
            // before the block ends; t is copied because the loop goes on changing it. Each thread
            // has its own section, so the end result is known however the threads interleave.
            writers.emplace_back([&, t] {
                const std::string section = "thread_" + std::to_string(t);
                for (int k = 0; k < Keys; ++k) {
                    config->setInt(section, "k" + std::to_string(k), k);
                    config->getSectionsNamesList();
                    // Syncs at k = 0, 50, 100 and 150 make saves overlap with the writes of other
                    // threads. Keys from 151 on have no later sync() from their own thread and may
                    // reach the disk only when the config is destroyed.
                    if (k % 50 == 0)
                        config->sync();
                }
            });
        }
        for (auto &writer : writers)
            writer.join();
    }
    const auto reread = Factory::get()->createConfig(userPath);
    for (int t = 0; t < Threads; ++t) {
        for (int k = 0; k < Keys; ++k)
            ASSERT_EQ(reread->getInt("thread_" + std::to_string(t), "k" + std::to_string(k), -1), k);
    }
}
