/*
 * Appends formatted log lines to a file in a chosen folder and rotates it by size. Lines written
 * before a folder is known wait in memory and are flushed when one is set. One mutex guards all
 * the state: public methods take it, and the methods ending in Locked expect it to be held, so
 * they must not call the public ones. The file is opened lazily by the next append, which is why a
 * change of folder or prefix only has to close it.
 */
#include "logging/log_collector.hh"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/file_io.hh"
#include "logging/log_format.hh"

namespace parlovox::logging {

namespace {

// Early lines kept until a folder is known; beyond this they are dropped.
constexpr std::size_t MaxPendingBytes = 1024 * 1024;

} // namespace

LogCollector &LogCollector::instance() {
    // Never destroyed: engine code may log during static destruction.
    static auto *collector = new LogCollector;
    return *collector;
}

LogCollector::~LogCollector() {
    closeLocked();
}

// Turning collection off also drops the waiting lines, so they do not turn up in a folder set
// later. Folder and prefix are kept.
void LogCollector::setEnabled(bool enabled) {
    std::lock_guard lock(mMutex);
    mEnabled = enabled;
    if (!enabled) {
        closeLocked();
        mPending.clear();
        mPendingBytes = 0;
    }
}

bool LogCollector::isEnabled() const {
    std::lock_guard lock(mMutex);
    return mEnabled;
}

void LogCollector::setPrefix(const std::string &prefix) {
    std::lock_guard lock(mMutex);
    const std::string wanted = prefix.empty() ? std::string(DefaultPrefix) : prefix;
    // Files already written under the old prefix keep their names; the next line opens one under
    // the new prefix.
    if (wanted != mPrefix) {
        closeLocked();
        mPrefix = wanted;
    }
}

std::string LogCollector::prefix() const {
    std::lock_guard lock(mMutex);
    return mPrefix;
}

// Takes effect at the next append, which compares the current size with it.
void LogCollector::setMaxFileSize(std::size_t bytes) {
    std::lock_guard lock(mMutex);
    mMaxFileSize = bytes;
}

std::size_t LogCollector::maxFileSize() const {
    std::lock_guard lock(mMutex);
    return mMaxFileSize;
}

void LogCollector::setFolder(const std::string &folder) {
    std::lock_guard lock(mMutex);
    if (folder == mFolder)
        return;
    closeLocked();
    mFolder = folder;
    if (mFolder.empty() || !mEnabled)
        return;
    std::vector<std::string> pending;
    // Swapped out first, so the waiting list is empty again whatever becomes of the lines. A line
    // that cannot be written now is lost.
    pending.swap(mPending);
    mPendingBytes = 0;
    for (const auto &line : pending)
        appendLocked(line);
}

std::string LogCollector::folder() const {
    std::lock_guard lock(mMutex);
    return mFolder;
}

void LogCollector::write(std::chrono::system_clock::time_point when, std::string_view domain, LogLevel level,
                         std::string_view text) {
    std::lock_guard lock(mMutex);
    if (!mEnabled)
        return;
    std::string line = formatLine(when, domain, level, text);
    if (mFolder.empty()) {
        // A line that does not fit is dropped whole, but a shorter one after it may still be kept.
        // With 1,048,500 bytes waiting, a line of 100 is dropped and one of 70 is stored.
        if (mPendingBytes + line.size() <= MaxPendingBytes) {
            mPendingBytes += line.size();
            mPending.push_back(std::move(line));
        }
        return;
    }
    appendLocked(line);
}

void LogCollector::reset() {
    std::lock_guard lock(mMutex);
    // Closed before the unlink: an open descriptor would go on writing to the deleted file.
    closeLocked();
    mPending.clear();
    mPendingBytes = 0;
    if (mFolder.empty())
        return;
    for (int i = 0; i < FileCount; ++i)
        ::unlink(pathLocked(i).c_str());
}

std::vector<std::string> LogCollector::files() const {
    std::lock_guard lock(mMutex);
    std::vector<std::string> result;
    if (mFolder.empty())
        return result;
    for (int i = 0; i < FileCount; ++i) {
        const std::string path = pathLocked(i);
        if (::access(path.c_str(), F_OK) == 0)
            result.push_back(path);
    }
    return result;
}

// Index 0 is the file being written and has no number: folder "logs" gives "logs/parlovox.log",
// and index 1 "logs/parlovox1.log".
std::string LogCollector::pathLocked(int index) const {
    std::string path = mFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += mPrefix;
    if (index > 0)
        path += std::to_string(index);
    path += ".log";
    return path;
}

bool LogCollector::openLocked() {
    if (mFd >= 0)
        return true;
    // Log lines name users and hosts: a folder made here is the user's alone.
    std::string ignored;
    config::makePrivateFolders(mFolder, ignored);
    const std::string path = pathLocked(0);
    // O_APPEND continues a file left by an earlier run, and O_CLOEXEC keeps the descriptor out of
    // programs started by this one.
    mFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (mFd < 0)
        return false;
    // The file may predate us with wider rights; log lines can name users and hosts.
    ::fchmod(mFd, 0600);
    struct stat info {};
    // Counting starts from what the file already holds, so the size limit covers earlier runs too.
    mFileSize = ::fstat(mFd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return true;
}

void LogCollector::closeLocked() {
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mFileSize = 0;
}

void LogCollector::rotateLocked() {
    closeLocked();
    ::unlink(pathLocked(FileCount - 1).c_str());
    // Goes from the oldest down, so each target name has been vacated: 2 is deleted, 1 becomes 2,
    // then the current file becomes 1. The other direction would overwrite files not yet moved.
    for (int i = FileCount - 1; i > 0; --i)
        std::rename(pathLocked(i - 1).c_str(), pathLocked(i).c_str());
}

void LogCollector::appendLocked(const std::string &line) {
    if (!openLocked())
        return;
    // With a limit of 100 and 90 bytes in the file, a line of 10 still fits and one of 11 rotates.
    // An empty file is not rotated, so a line longer than the limit gets a file to itself.
    if (mMaxFileSize > 0 && mFileSize > 0 && mFileSize + line.size() > mMaxFileSize) {
        rotateLocked();
        if (!openLocked())
            return;
    }
    const char *data = line.data();
    std::size_t left = line.size();
    // write may take only part of the data, so the loop goes on from where it stopped.
    while (left > 0) {
        const ssize_t written = ::write(mFd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // A full disk or a vanished folder: drop the line rather than block or recurse into logging.
            closeLocked();
            return;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
        mFileSize += static_cast<std::size_t>(written);
    }
}

} // namespace parlovox::logging
