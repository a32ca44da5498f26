/*
 * Collects log lines from the logging service in memory so that a test can inspect them or wait
 * for them. The service's callback appends under a mutex and wakes waiters; readers take the same
 * mutex, so logging and checking may happen on different threads. A scoped owner registers the
 * listener on construction and unregisters it on destruction.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <parlovox/logging.hh>

namespace parlovox::test {

struct CapturedLine {
    std::string domain;
    LogLevel level;
    std::string message;
    std::thread::id thread;
    // A raw pointer that keeps nothing alive: fine to compare, but dereference it only while the
    // service is known to exist.
    const LoggingService *service;
};

// Records every line the logging service hands out while it is registered.
class LogCapture : public LoggingServiceListener {
public:
    void onLogMessageWritten(const std::shared_ptr<LoggingService> &service, const std::string &domain, LogLevel level,
                             const std::string &message) override {
        std::lock_guard lock(mMutex);
        mLines.push_back({domain, level, message, std::this_thread::get_id(), service.get()});
        mChanged.notify_all();
    }

    std::vector<CapturedLine> lines() const {
        std::lock_guard lock(mMutex);
        return mLines;
    }

    std::size_t count() const {
        std::lock_guard lock(mMutex);
        return mLines.size();
    }

    bool waitForCount(std::size_t wanted, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mMutex);
        // The total since construction counts, not just lines after this call: with 3 lines held,
        // waiting for 3 returns true at once. A timeout gives false.
        return mChanged.wait_for(lock, timeout, [&] { return mLines.size() >= wanted; });
    }

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<CapturedLine> mLines;
};

// Keeps a LogCapture registered for its own lifetime.
class ScopedLogCapture {
public:
    ScopedLogCapture() { LoggingService::get()->addListener(mCapture); }
    ~ScopedLogCapture() { LoggingService::get()->removeListener(mCapture); }
    ScopedLogCapture(const ScopedLogCapture &) = delete;
    ScopedLogCapture &operator=(const ScopedLogCapture &) = delete;

    LogCapture &operator*() const { return *mCapture; }
    LogCapture *operator->() const { return mCapture.get(); }
    const std::shared_ptr<LogCapture> &listener() const { return mCapture; }

private:
    std::shared_ptr<LogCapture> mCapture = std::make_shared<LogCapture>();
};

} // namespace parlovox::test
