#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testpeers {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A child program in its own process group, stdout and stderr going to a log file. The destructor stops the
// whole group (SIGTERM, then SIGKILL after a grace), so nothing outlives a failing test. The child also gets
// SIGKILL if the thread that started it dies, so start peers from the test's main thread.
class Process {
public:
    struct Options {
        std::vector<std::string> command{};       // program (looked up in PATH) and its arguments
        Environment environment{};                // set on top of the current environment
        std::filesystem::path workingDirectory{}; // empty: the current one
        std::filesystem::path logFile{};          // receives stdout and stderr; required
        std::vector<int> inheritedFds{};          // descriptors the child keeps under the same number
    };

    // Throws StartError when the program cannot be run.
    explicit Process(Options options);
    ~Process();

    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    pid_t pid() const { return mPid; }
    bool running();

    // The exit code (128 + signal number when killed) once the program ended within timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    std::optional<int> exitCode() const { return mExitCode; }

    // Stops the process group; returns the leader's exit code. Safe to call again.
    int stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

    const std::filesystem::path &logFile() const { return mLogFile; }
    std::string log() const;

private:
    void reap(int status);
    void signalGroup(int signal);
    bool groupGone() const;

    pid_t mPid = -1;
    int mPidFd = -1;
    std::optional<int> mExitCode;
    std::filesystem::path mLogFile;
};

// Live (not zombie) processes whose process group is pgid.
std::vector<pid_t> processGroupMembers(pid_t pgid);

// True while pid names a process that is not a zombie.
bool processAlive(pid_t pid);

// Reads a whole file; empty when it does not exist.
std::string readFile(const std::filesystem::path &path);

} // namespace testpeers
