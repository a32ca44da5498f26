#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <parlovox/logging.hh>

namespace parlovox::logging {

// The log files: <prefix>.log in the collection folder, rotated to <prefix>1.log and <prefix>2.log when the
// next line would pass the maximum size. Thread-safe; the Core's static log-collection functions drive it.
class LogCollector {
public:
    static constexpr std::string_view DefaultPrefix = "parlovox";
    static constexpr std::size_t DefaultMaxFileSize = 10 * 1024 * 1024;
    static constexpr int FileCount = 3;

    static LogCollector &instance();

    void setEnabled(bool enabled);
    bool isEnabled() const;
    // An empty prefix restores the default.
    void setPrefix(const std::string &prefix);
    std::string prefix() const;
    // 0 means no limit.
    void setMaxFileSize(std::size_t bytes);
    std::size_t maxFileSize() const;
    void setFolder(const std::string &folder);
    std::string folder() const;

    void write(std::chrono::system_clock::time_point when, std::string_view domain, LogLevel level,
               std::string_view text);
    // Deletes the collected files; collection goes on into a fresh file.
    void reset();
    // Existing files, newest first.
    std::vector<std::string> files() const;

    LogCollector(const LogCollector &) = delete;
    LogCollector &operator=(const LogCollector &) = delete;

private:
    LogCollector() = default;
    ~LogCollector();

    std::string pathLocked(int index) const;
    bool openLocked();
    void closeLocked();
    void rotateLocked();
    void appendLocked(const std::string &line);

    mutable std::mutex mMutex;
    bool mEnabled = false;
    std::string mPrefix{DefaultPrefix};
    std::size_t mMaxFileSize = DefaultMaxFileSize;
    std::string mFolder;
    int mFd = -1;
    std::size_t mFileSize = 0;
    // Lines written while collection is on but no folder is set yet, bounded.
    std::vector<std::string> mPending;
    std::size_t mPendingBytes = 0;
};

} // namespace parlovox::logging
