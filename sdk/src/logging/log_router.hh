#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <parlovox/logging.hh>

namespace parlovox::logging {

// Every log line of the process passes here: threshold, stack traces, the collection files, then the listeners.
class LogRouter {
public:
    static constexpr LogLevel DefaultThreshold = LogLevel::Message;

    static LogRouter &instance();

    void setThreshold(LogLevel level);
    LogLevel threshold() const;
    bool accepts(LogLevel level) const;

    void setStackTraceDumps(bool enable);
    bool stackTraceDumps() const;

    void addListener(std::shared_ptr<LoggingServiceListener> listener);
    void removeListener(const std::shared_ptr<LoggingServiceListener> &listener);

    void write(LogLevel level, std::string_view domain, std::string_view text);

    LogRouter(const LogRouter &) = delete;
    LogRouter &operator=(const LogRouter &) = delete;

private:
    LogRouter() = default;
    ~LogRouter() = default;

    void dispatch(LogLevel level, const std::string &domain, const std::string &text);

    std::atomic<int> mThreshold{static_cast<int>(DefaultThreshold)};
    std::atomic<bool> mStackTraceDumps{false};
    // Held while listeners run, so removeListener from another thread waits for a callback in flight;
    // recursive so a callback may log or remove listeners itself.
    std::recursive_mutex mListenersMutex;
    std::vector<std::shared_ptr<LoggingServiceListener>> mListeners;
};

// The current call stack, one frame a line, without the frames of the logging code itself.
std::string captureStackTrace();

} // namespace parlovox::logging
