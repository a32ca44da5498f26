/*
 * Filters log lines by level, then hands each accepted one to the file collector and after that to
 * the registered listeners. The threshold and the stack trace switch are read without the
 * listeners' lock, which guards only the list and its callbacks. A thread-local flag marks a
 * thread that is inside a callback, so that a listener which logs does not call itself without
 * end.
 */
#include "logging/log_router.hh"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <execinfo.h>

#include "logging/log.hh"
#include "logging/log_collector.hh"

namespace parlovox::logging {

namespace {

// Lines logged by a listener callback go to the files but are not handed to listeners again.
thread_local bool tDispatching = false;

} // namespace

LogRouter &LogRouter::instance() {
    // Never destroyed: engine code may log during static destruction.
    static auto *router = new LogRouter;
    return *router;
}

void LogRouter::setThreshold(LogLevel level) {
    // The level is taken as a mask of six bits and its lowest set bit becomes the threshold: 12
    // (binary 1100) gives 4. With no bit set, the threshold falls back to Debug.
    auto bits = static_cast<unsigned>(level) & 0x3fu;
    const int lowest = bits == 0 ? static_cast<int>(LogLevel::Debug) : static_cast<int>(bits & (~bits + 1));
    mThreshold.store(lowest);
}

LogLevel LogRouter::threshold() const {
    return static_cast<LogLevel>(mThreshold.load());
}

bool LogRouter::accepts(LogLevel level) const {
    // Compares plain numbers, so it relies on the values of the levels growing with their
    // severity.
    return static_cast<int>(level) >= mThreshold.load();
}

void LogRouter::setStackTraceDumps(bool enable) {
    mStackTraceDumps.store(enable);
}

bool LogRouter::stackTraceDumps() const {
    return mStackTraceDumps.load();
}

void LogRouter::addListener(std::shared_ptr<LoggingServiceListener> listener) {
    if (!listener)
        return;
    std::lock_guard lock(mListenersMutex);
    // A listener added twice is kept once, so it gets each line once and a single removal is
    // enough.
    if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(std::move(listener));
}

void LogRouter::removeListener(const std::shared_ptr<LoggingServiceListener> &listener) {
    std::lock_guard lock(mListenersMutex);
    std::erase(mListeners, listener);
}

void LogRouter::write(LogLevel level, std::string_view domain, std::string_view text) {
    if (!accepts(level))
        return;
    std::string message(text);
    if (level == LogLevel::Fatal && stackTraceDumps())
        message += "\n" + captureStackTrace();

    // The file comes first, so the line is handed to the collector before a listener's code runs.
    LogCollector::instance().write(std::chrono::system_clock::now(), domain, level, message);
    if (!tDispatching)
        dispatch(level, std::string(domain), message);
}

void LogRouter::dispatch(LogLevel level, const std::string &domain, const std::string &text) {
    // Set for this thread only: lines that other threads log meanwhile still go to the listeners.
    tDispatching = true;
    {
        std::lock_guard lock(mListenersMutex);
        if (!mListeners.empty()) {
            const auto service = LoggingService::get();
            // Callbacks may change the list, so the loop walks a copy, whose shared pointers also
            // keep a removed listener alive until the loop ends. One added meanwhile gets its
            // first line from the next dispatch.
            const auto snapshot = mListeners;
            for (const auto &listener : snapshot) {
                // An earlier callback may have removed this one.
                if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
                    continue;
                try {
                    listener->onLogMessageWritten(service, domain, level, text);
                } catch (...) {
                    // A throwing listener must not take the logging thread down with it.
                }
            }
        }
    }
    tDispatching = false;
}

std::string captureStackTrace() {
    constexpr int MaxFrames = 64;
    // This function and LogRouter::write.
    constexpr int SkippedFrames = 2;
    void *frames[MaxFrames];
    const int count = ::backtrace(frames, MaxFrames);
    // One allocated block holds the array and its strings, so a single free releases it. It is
    // null when memory runs out; the frames are then printed as "?".
    char **symbols = ::backtrace_symbols(frames, count);
    std::string trace = "Stack trace:";
    for (int i = SkippedFrames; i < count; ++i) {
        // Numbering starts again after the skipped frames: frame 2 is printed as #0.
        trace += "\n#" + std::to_string(i - SkippedFrames) + " ";
        trace += symbols ? symbols[i] : "?";
    }
    std::free(symbols);
    return trace;
}

} // namespace parlovox::logging

namespace parlovox {

void log(LogLevel level, std::string_view domain, std::string_view text) {
    logging::LogRouter::instance().write(level, domain, text);
}

} // namespace parlovox
