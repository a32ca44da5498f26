/*
 * Catches fatal signals and writes a text report with the signal, the caller's annotations and a
 * backtrace. install does the allocating work in advance and publishes an immutable Armed object
 * through an atomic pointer. onFatalSignal then only reads that object, formats into fixed buffers
 * and writes with plain system calls, since the heap may be damaged or locked at that moment.
 * Afterwards the signal is raised again with its default action, so the process still ends by it.
 */
#include "CrashHandler.hpp"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {
constexpr int HandledSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t AltStackSize = 64 * 1024;
constexpr int MaxFrames = 64;
// Room left in a path for "/<seconds>-<pid>.report.partial".
constexpr std::size_t FileNameRoom = 64;

// Complete before it is published and const afterwards, so the handler can read both strings
// without a lock.
struct Armed {
    std::string folder;
    std::string annotations;
};

std::atomic<const Armed *> gArmed{nullptr};
std::atomic<bool> gInstalled{false};
std::atomic<bool> gAltStackSet{false};
// Never cleared: a process writes at most one report.
std::atomic_flag gHandling = ATOMIC_FLAG_INIT;

// Earlier values stay alive: a handler in another thread may be reading them while they are replaced.
std::mutex gRetiredMutex;
std::vector<std::unique_ptr<const Armed>> gRetired;

// Static memory for the handler's stack. After a stack overflow the thread's normal stack has no
// room left to run a handler on.
alignas(16) char gAltStack[AltStackSize];

// Fixed-size text built without allocation, for use inside the handler.
class Line {
public:
    // Text that does not fit is cut off, and one byte is always left for the terminator.
    void append(const char *text) {
        while (*text && mSize + 1 < sizeof(mData))
            mData[mSize++] = *text++;
        mData[mSize] = '\0';
    }
    // Digits come out lowest first and are then reversed: 26 in base 16 yields "a", "1" and so
    // "1a". The loop body runs once even for 0, which gives "0".
    void appendNumber(std::uintmax_t value, unsigned base = 10) {
        char digits[32];
        std::size_t count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value && count < sizeof(digits));
        char reversed[33];
        for (std::size_t i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = '\0';
        append(reversed);
    }
    const char *data() const { return mData; }
    std::size_t size() const { return mSize; }

private:
    char mData[PATH_MAX + FileNameRoom] = {};
    std::size_t mSize = 0;
};

// write may take only part of the data or be interrupted by a signal, hence the loop. On any other
// error the rest is dropped, as the handler has nobody to tell.
void writeAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeLine(int fd, const Line &line) {
    writeAll(fd, line.data(), line.size());
}

const char *signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "unknown";
    }
}

void writeReport(const Armed &armed, int signal, const siginfo_t *info) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const pid_t pid = getpid();

    Line path;
    path.append(armed.folder.c_str());
    path.append("/");
    path.appendNumber(static_cast<std::uintmax_t>(now.tv_sec));
    path.append("-");
    path.appendNumber(static_cast<std::uintmax_t>(pid));
    path.append(CrashHandler::ReportSuffix);
    // Written under the partial name and renamed at the end, so a file with the final suffix has
    // gone through every step.
    Line partialPath = path;
    partialPath.append(".partial");

    // O_EXCL refuses a name that exists already, so no earlier file or link is written through; in
    // that case there is no report.
    const int fd = ::open(partialPath.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;

    Line header;
    header.append("signal=");
    header.appendNumber(static_cast<std::uintmax_t>(signal));
    header.append("\nsignal_name=");
    header.append(signalName(signal));
    header.append("\npid=");
    header.appendNumber(static_cast<std::uintmax_t>(pid));
    header.append("\ntime=");
    header.appendNumber(static_cast<std::uintmax_t>(now.tv_sec));
    header.append("\n");
    // Only these signals carry a fault address. For SIGABRT the field has no such meaning, so the
    // line is left out.
    if (info && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL)) {
        header.append("fault_address=0x");
        header.appendNumber(reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
        header.append("\n");
    }
    writeLine(fd, header);
    writeAll(fd, armed.annotations.data(), armed.annotations.size());
    // 12 is the length of the text without its terminator: two newlines and the ten characters of
    // "backtrace:".
    writeAll(fd, "\nbacktrace:\n", 12);

    void *frames[MaxFrames];
    // Comes last because unwinding a damaged stack can itself fault. The header and annotations
    // are then already in the partial file.
    const int frameCount = backtrace(frames, MaxFrames);
    backtrace_symbols_fd(frames, frameCount, fd);

    fsync(fd);
    ::close(fd);
    ::rename(partialPath.data(), path.data());
}

void onFatalSignal(int signal, siginfo_t *info, void *) {
    // A second fatal signal, from this handler or another thread, goes straight to the default action.
    if (!gHandling.test_and_set()) {
        if (const Armed *armed = gArmed.load())
            writeReport(*armed, signal, info);
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signal, &defaultAction, nullptr);
    // Pending until this handler returns, then it ends the process as if no handler had been there.
    raise(signal);
}

// Only one thread gets the stack: two threads must never share it.
void setAltStackOnce() {
    if (gAltStackSet.exchange(true))
        return;
    // A thread that already has an alternate stack keeps it.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;
    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof(gAltStack);
    sigaltstack(&stack, nullptr);
}
} // namespace

bool CrashHandler::install(const QString &folder, const std::map<std::string, std::string> &annotations) {
    if (folder.isEmpty())
        return false;
    // Reports hold memory contents: the folder is the user's alone, whoever made it.
    if ((!QDir(folder).exists() && !QDir().mkpath(folder)) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    auto armed = std::make_unique<Armed>(
        Armed{QDir::cleanPath(QDir(folder).absolutePath()).toStdString(), formatAnnotations(annotations)});
    // Makes sure the longest path fits into a Line. With a PATH_MAX of 4096, a folder of 4032
    // bytes passes and one of 4033 is refused.
    if (armed->folder.size() + FileNameRoom > PATH_MAX)
        return false;

    // The first call loads the unwinder, which allocates: done now, never for the first time in the handler. No
    // frame is asked for: walking one would read the program's unwind tables, 0.3 MiB, for nothing.
    void *frame[1];
    backtrace(frame, 0);
    setAltStackOnce();

    {
        std::lock_guard lock(gRetiredMutex);
        // Ownership changes hands here: the earlier object moves to gRetired, and release() leaves
        // the new one to gArmed, so that it is not freed at the end of this function.
        if (const Armed *previous = gArmed.exchange(armed.get()))
            gRetired.emplace_back(previous);
        armed.release();
    }

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : HandledSignals)
        sigaddset(&action.sa_mask, signal);
    // SA_ONSTACK selects the alternate stack; without it the one set above would go unused.
    // SA_SIGINFO provides the siginfo_t that writeReport reads.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    bool installed = true;
    // sigaction stands before the && so that the remaining signals are still tried after one has
    // failed.
    for (int signal : HandledSignals)
        installed = sigaction(signal, &action, nullptr) == 0 && installed;
    gInstalled = installed;
    return installed;
}

bool CrashHandler::isInstalled() {
    return gInstalled;
}

// Keeps each annotation on one line that splits at its first "=": key "a=b" with a value of "x",
// newline, "y" becomes "a_b=x y". An "=" inside a value stays.
std::string CrashHandler::formatAnnotations(const std::map<std::string, std::string> &annotations) {
    std::string text;
    for (const auto &[key, value] : annotations) {
        for (char c : key)
            text += (c == '\n' || c == '\r' || c == '=') ? '_' : c;
        text += '=';
        for (char c : value)
            text += (c == '\n' || c == '\r') ? ' ' : c;
        text += '\n';
    }
    return text;
}
