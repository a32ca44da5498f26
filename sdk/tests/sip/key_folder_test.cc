#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "sip/stack.hh"
#include "support/temp_folder.hh"

using namespace parlovox::test;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::optional<std::string> &value) : mName(name) {
        if (const char *old = std::getenv(name))
            mOld = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }

private:
    const char *mName;
    std::optional<std::string> mOld;
};

pid_t deadPid() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string keyFolderName(pid_t pid, const char *suffix) {
    return "parlovox-tls-" + std::to_string(pid) + "-" + suffix;
}

void makeFolder(const std::string &path, fs::perms perms = fs::perms::owner_all) {
    fs::create_directories(path);
    fs::permissions(path, perms);
}

void plantKey(const std::string &folder) {
    makeFolder(folder);
    writeFile(folder + "/agent.pem", "-----BEGIN PRIVATE KEY-----\n");
}

class KeyFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeFolder(run);
        makeFolder(shared, fs::perms::all);
    }

    std::unique_ptr<parlovox::sip::Stack> start() {
        parlovox::sip::StackSettings settings;
        settings.bindAddress = "127.0.0.1";
        settings.caFile = "/etc/ssl/certs/ca-certificates.crt";
        settings.keyFolder = engine;
        std::string error;
        auto stack = parlovox::sip::Stack::create(settings, error);
        EXPECT_TRUE(stack) << error;
        return stack;
    }

    // The key folders of this process in base.
    static std::vector<std::string> ownKeyFolders(const std::string &base) {
        std::vector<std::string> found;
        const std::string prefix = "parlovox-tls-" + std::to_string(::getpid()) + "-";
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(base, error))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path().string());
        return found;
    }

    TempFolder folder;
    const std::string run = folder.file("run");
    const std::string shared = folder.file("tmp");
    const std::string engine = folder.file("data/tls");
    ScopedEnv tmpdir{"TMPDIR", shared};
};

} // namespace

TEST_F(KeyFolderTest, keepsKeysInTheRuntimeFolderForTheStacksLifeOnly) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", run);
    auto stack = start();
    ASSERT_TRUE(stack);
    const auto folders = ownKeyFolders(run);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(fileMode(folders.front()), 0700u);
    EXPECT_EQ(fileMode(folders.front() + "/agent.pem"), 0600u);
    EXPECT_TRUE(fs::is_empty(shared));
    EXPECT_FALSE(exists(engine));

    stack.reset();
    EXPECT_TRUE(fs::is_empty(run));
}

TEST_F(KeyFolderTest, removesFoldersLeftByKilledEngines) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", run);
    const std::string killed = run + "/" + keyFolderName(deadPid(), "aB3dE9");
    // pid 1 always runs: its folder belongs to a live engine.
    const std::string live = run + "/" + keyFolderName(1, "Zz81qQ");
    const std::string unrelated = run + "/parlovox-tls-notes";
    const std::string oldShared = shared + "/parlovox-tls-Xy12Ab";
    const std::string recentShared = shared + "/parlovox-tls-Qw34Er";
    for (const auto &path : {killed, live, unrelated, oldShared, recentShared})
        plantKey(path);
    fs::last_write_time(oldShared, fs::file_time_type::clock::now() - std::chrono::hours(1));

    auto stack = start();
    ASSERT_TRUE(stack);
    EXPECT_FALSE(exists(killed));
    EXPECT_FALSE(exists(oldShared));
    EXPECT_TRUE(exists(live + "/agent.pem"));
    EXPECT_TRUE(exists(unrelated + "/agent.pem"));
    // A recent one may still be starting.
    EXPECT_TRUE(exists(recentShared + "/agent.pem"));
}

TEST_F(KeyFolderTest, usesAUserOnlyEngineFolderWithoutAPrivateRuntimeFolder) {
    makeFolder(folder.file("open-run"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    for (const std::optional<std::string> &value :
         {std::optional<std::string>(), std::optional<std::string>(folder.file("open-run")),
          std::optional<std::string>("relative/run")}) {
        ScopedEnv runtime("XDG_RUNTIME_DIR", value);
        auto stack = start();
        ASSERT_TRUE(stack);
        EXPECT_EQ(ownKeyFolders(engine).size(), 1u) << value.value_or("(unset)");
        EXPECT_EQ(fileMode(engine), 0700u);
        EXPECT_EQ(fileMode(folder.file("data")), 0700u);
        EXPECT_TRUE(fs::is_empty(shared));
        EXPECT_TRUE(fs::is_empty(folder.file("open-run")));
    }
}
