#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <variant>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/file_config.hh"
#include "config/ini_document.hh"
#include "support/temp_folder.hh"

using parlovox::config::FileConfig;
using parlovox::config::IniDocument;
using namespace parlovox::test;

namespace {

constexpr int Keys = 3000;

std::string expectedValue(char generation, int key) {
    return std::string(1, generation) + "-" + std::to_string(key) + "-" + std::string(40, generation);
}

// Saves content A, then B, then A... forever, reporting each finished save with one byte on the pipe.
[[noreturn]] void saveForever(const std::string &path, int reportFd) {
    // Both contents are built once, so that the child spends nearly all its time inside a save.
    std::shared_ptr<FileConfig> contents[2];
    for (const char tag : {'A', 'B'}) {
        auto &config = contents[tag - 'A'];
        config = FileConfig::create(path, "");
        for (int key = 0; key < Keys; ++key)
            config->setString("bulk", "key_" + std::to_string(key), expectedValue(tag, key));
    }
    for (unsigned generation = 0;; ++generation) {
        if (contents[generation % 2]->sync() != 0)
            ::_exit(2);
        const char done = 1;
        if (::write(reportFd, &done, 1) != 1)
            ::_exit(3);
    }
}

// Kills and reaps the child whatever way the test leaves.
class Child {
public:
    explicit Child(pid_t pid) : mPid(pid) {}
    ~Child() { kill(); }
    void kill() {
        if (mPid <= 0)
            return;
        ::kill(mPid, SIGKILL);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
    }

private:
    pid_t mPid;
};

// Which generation the file holds completely: 'A' or 'B', or a description of the damage.
std::string generationOf(const std::string &text) {
    auto parsed = IniDocument::parse(text);
    if (std::holds_alternative<IniDocument::ParseError>(parsed))
        return "unparseable";
    const auto &document = std::get<IniDocument>(parsed);
    if (document.keys("bulk").size() != static_cast<std::size_t>(Keys))
        return "wrong key count";
    for (const char generation : {'A', 'B'}) {
        bool all = true;
        for (int key = 0; key < Keys && all; ++key) {
            const std::string *value = document.find("bulk", "key_" + std::to_string(key));
            all = value && *value == expectedValue(generation, key);
        }
        if (all)
            return std::string(1, generation);
    }
    return "mixed values";
}

} // namespace

TEST(ConfigSaveInterruption, killAtAnyMomentLeavesTheOldOrTheNewFile) {
    using Clock = std::chrono::steady_clock;
    TempFolder folder;
    const std::string path = folder.file("parlovoxrc");
    constexpr int Rounds = 24;
    Clock::duration savePeriod{};

    // Round 0 only measures how long one save takes; the others kill at points spread across a save.
    for (int round = 0; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            saveForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        Child child(pid);

        const int wantedSaves = round == 0 ? 5 : 1 + round % 3;
        Clock::time_point first{}, last{};
        for (int saves = 0; saves < wantedSaves; ++saves) {
            pollfd report{pipeFds[0], POLLIN, 0};
            ASSERT_EQ(::poll(&report, 1, 10000), 1) << "the child stopped saving";
            char done = 0;
            ASSERT_EQ(::read(pipeFds[0], &done, 1), 1) << "the child failed to save";
            last = Clock::now();
            if (saves == 0)
                first = last;
        }
        if (round == 0) {
            savePeriod = (last - first) / (wantedSaves - 1);
        } else {
            // A bounded busy wait, no sleep: the kill lands at round/Rounds of the next save.
            const auto killAt = last + savePeriod * round / Rounds;
            while (Clock::now() < killAt) {
            }
        }
        child.kill();
        ::close(pipeFds[0]);

        const std::string state = generationOf(readFile(path));
        EXPECT_TRUE(state == "A" || state == "B") << state;
        EXPECT_EQ(fileMode(path), 0600u);
    }

    // The next load clears what the killed saves left behind.
    FileConfig::create(path, "");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"parlovoxrc"}));
}
