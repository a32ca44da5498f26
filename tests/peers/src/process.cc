/*
 * Starts a program in its own process group, sends its output to a log file and makes sure that
 * the whole group ends with the object. The constructor forks, and execChild() reports a failed
 * exec back through a pipe, so a bad program is an exception and not an early exit. From then on
 * mExitCode is the central state: running() sets it when it reaps the child, and wait(), stop()
 * and groupGone() build on that. The helpers at the end read /proc to find group members that
 * outlive the leader.
 */
#include <testpeers/errors.hh>
#include <testpeers/process.hh>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace testpeers {

namespace {

using Clock = std::chrono::steady_clock;

// The PATH search happens in the parent, so the child can call plain execve() and needs no
// allocation after the fork.
std::string resolveProgram(const std::string &program) {
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char *path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current folder, as in the shell.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// Copies the environment of the test and lets the overrides win. Only the first equals sign splits
// an entry, so "A=b=c" gives A the value "b=c".
std::vector<std::string> mergedEnvironment(const Environment &overrides) {
    std::map<std::string, std::string> merged;
    for (char **entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            merged[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto &[name, value] : overrides) {
        merged[name] = value;
    }
    std::vector<std::string> result;
    result.reserve(merged.size());
    for (const auto &[name, value] : merged) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The result points into the given strings, so they must neither change nor go away while it is
// used. The closing null pointer is what execve() expects.
std::vector<char *> pointers(std::vector<std::string> &strings) {
    std::vector<char *> result;
    result.reserve(strings.size() + 1);
    for (auto &text : strings) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// Follows the shell convention: exit code 3 stays 3, and death by SIGKILL (9) becomes 137.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// Only async-signal-safe calls between fork and exec: the test process may have threads.
[[noreturn]] void execChild(const char *program, char *const argv[], char *const envp[], int devNull, int logFd,
                            int errorPipe, const std::vector<int> &inherited, const char *workingDirectory,
                            pid_t parent) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl() took effect, and then no death signal would ever
    // come. A changed parent pid shows that case.
    if (::getppid() != parent) {
        ::_exit(127);
    }
    sigset_t all;
    sigemptyset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    // Blocked and ignored signals survive an exec. Without the reset, a test that ignores SIGTERM
    // would start a peer that ignores it too.
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            ::signal(signal, SIG_DFL);
        }
    }
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(logFd, STDOUT_FILENO);
    ::dup2(logFd, STDERR_FILENO);
    // Descriptors the test holds (sockets, files) must not leak into the peer.
#ifdef SYS_close_range
    ::syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
#endif
    // Must follow the call above, which marks everything from 3 upwards; clearing the flag lets
    // the descriptors asked for through the exec. Marking instead of closing also keeps errorPipe
    // usable until then.
    for (int fd : inherited) {
        ::fcntl(fd, F_SETFD, 0);
    }
    int error = 0;
    if (workingDirectory && ::chdir(workingDirectory) != 0) {
        error = errno;
    } else {
        ::execve(program, argv, envp);
        error = errno;
    }
    // Reached only on failure. A successful exec closes the pipe without writing, and the parent
    // takes that silence as success.
    [[maybe_unused]] auto written = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}

} // namespace

Process::Process(Options options) : mLogFile(std::move(options.logFile)) {
    if (options.command.empty()) {
        throw std::invalid_argument("Process: empty command");
    }
    if (mLogFile.empty()) {
        throw std::invalid_argument("Process: a log file is required");
    }
    const std::string program = resolveProgram(options.command.front());
    if (program.empty()) {
        throw StartError("program not found in PATH: " + options.command.front(), {});
    }

    // Everything the child needs is built before the fork and kept in locals here, because the
    // child must not allocate memory.
    std::vector<std::string> arguments = options.command;
    std::vector<std::string> environment = mergedEnvironment(options.environment);
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    const std::string workingDirectory = options.workingDirectory.string();

    // Truncation makes each start begin with an empty log, even in a reused folder. Standard
    // output and standard error share this descriptor, so their lines stay in the order written.
    const int logFd = ::open(mLogFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (logFd < 0) {
        throw StartError("cannot open log file " + mLogFile.string() + ": " + std::strerror(errno), {});
    }
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int errorPipe[2];
    if (devNull < 0 || ::pipe2(errorPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(logFd);
        if (devNull >= 0) {
            ::close(devNull);
        }
        throw StartError(std::string("cannot prepare the child: ") + std::strerror(error), {});
    }

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(errorPipe[0]);
        execChild(program.c_str(), argv.data(), envp.data(), devNull, logFd, errorPipe[1], options.inheritedFds,
                  workingDirectory.empty() ? nullptr : workingDirectory.c_str(), parent);
    }
    // Saved at once, because the close() calls below may overwrite errno. The parent's write end
    // must be closed too, or the read below would never see the end of the pipe.
    const int forkError = errno;
    ::close(errorPipe[1]);
    ::close(logFd);
    ::close(devNull);
    if (pid < 0) {
        ::close(errorPipe[0]);
        throw StartError(std::string("fork failed: ") + std::strerror(forkError), {});
    }
    // Also from this side, so the group exists before anyone signals it.
    ::setpgid(pid, pid);
    mPid = pid;

    int childError = 0;
    ssize_t got;
    // Blocks until the child has either run the program (0 bytes) or sent its errno.
    do {
        got = ::read(errorPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    if (got > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        reap(status);
        throw StartError("cannot run " + program + ": " + std::strerror(childError), log());
    }

#ifdef SYS_pidfd_open
    // A pidfd becomes readable when the process exits, so wait() can sleep in poll(). If the
    // kernel refuses, this is -1 and wait() falls back to short sleeps.
    mPidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
}

Process::~Process() {
    stop();
    if (mPidFd >= 0) {
        ::close(mPidFd);
    }
}

void Process::reap(int status) {
    mExitCode = exitCodeOf(status);
    if (mPidFd >= 0) {
        ::close(mPidFd);
        mPidFd = -1;
    }
}

// Not a pure query: it reaps the child when it has exited. That works only once per child, so the
// exit code is stored and answers later calls.
bool Process::running() {
    if (mExitCode) {
        return false;
    }
    int status = 0;
    if (::waitpid(mPid, &status, WNOHANG) == mPid) {
        reap(status);
        return false;
    }
    return true;
}

// Waits for the leader only; other members of the group may still run afterwards. With a timeout
// of zero it checks once and returns nullopt if the process is running.
std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        if (mPidFd >= 0) {
            pollfd entry{mPidFd, POLLIN, 0};
            ::poll(&entry, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
        }
    }
    return mExitCode;
}

void Process::signalGroup(int signal) {
    // Once the leader is reaped the group id could in theory be reused; only signal a group that still has us.
    if (!mExitCode || !processGroupMembers(mPid).empty()) {
        ::kill(-mPid, signal);
    }
}

bool Process::groupGone() const {
    return mExitCode && processGroupMembers(mPid).empty();
}

// Ends the whole group and returns the leader's exit code, or -1 if there is none. The leader has
// the grace period to react to SIGTERM; once it has exited or time is up, members still there get
// SIGKILL.
int Process::stop(std::chrono::milliseconds grace) {
    if (mPid <= 0) {
        return -1;
    }
    if (!groupGone()) {
        signalGroup(SIGTERM);
        wait(grace);
        // Calls running() first, because groupGone() stays false until the leader has been reaped
        // and its code stored.
        const auto settled = [this] {
            running();
            return groupGone();
        };
        if (!settled()) {
            signalGroup(SIGKILL);
            wait(std::chrono::seconds(5));
            const auto deadline = Clock::now() + std::chrono::seconds(5);
            while (!settled() && Clock::now() < deadline) {
                // Repeated because a member may have forked while the earlier signal was being
                // sent. The deadline keeps a process stuck in the kernel from blocking the test
                // forever.
                signalGroup(SIGKILL);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }
    return mExitCode.value_or(-1);
}

std::string Process::log() const {
    return readFile(mLogFile);
}

std::vector<pid_t> processGroupMembers(pid_t pgid) {
    std::vector<pid_t> members;
    DIR *proc = ::opendir("/proc");
    if (!proc) {
        return members;
    }
    while (const dirent *entry = ::readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Skips entries that are not processes: "self" yields 0, and a name with anything after
        // the digits leaves end short of the terminator.
        if (pid <= 0 || *end != '\0') {
            continue;
        }
        const std::string stat = readFile(std::string("/proc/") + entry->d_name + "/stat");
        // "pid (comm) state ppid pgrp ...": comm may hold spaces and parentheses, so parse after the last ')'.
        const auto close = stat.rfind(')');
        // A process can vanish between listing and reading; its text is then empty and it is left
        // out.
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        long group = 0;
        // Zombies and dead entries do not count, as they run no code and would otherwise keep
        // groupGone() false until someone reaped them.
        if (fields >> state >> parent >> group && group == pgid && state != 'Z' && state != 'X') {
            members.push_back(static_cast<pid_t>(pid));
        }
    }
    ::closedir(proc);
    return members;
}

bool processAlive(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) {
        return false;
    }
    // In "42 (sh) S 1" the state letter is two places after the closing parenthesis.
    const char state = stat[close + 2];
    return state != 'Z' && state != 'X';
}

// Returns the bytes unchanged, or an empty string when the file cannot be opened, so callers
// cannot tell a missing file from an empty one. It streams to the end and does not ask for the
// size, which /proc files report as 0.
std::string readFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testpeers
