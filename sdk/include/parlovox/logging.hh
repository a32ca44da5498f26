#pragma once

#include <memory>
#include <string>

#include <parlovox/listener.hh>

namespace parlovox {

enum class LogLevel : int {
    Debug = 1,
    Trace = 2,
    Message = 4,
    Warning = 8,
    Error = 16,
    Fatal = 32,
};

class LoggingService;

class LoggingServiceListener : public Listener {
public:
    // Called on the thread that wrote the line, for every line at or above the threshold.
    virtual void onLogMessageWritten(const std::shared_ptr<LoggingService> &service, const std::string &domain,
                                     LogLevel level, const std::string &message) {
        (void)service;
        (void)domain;
        (void)level;
        (void)message;
    }
};

// Process-wide and thread-safe. Lines written here carry the service's domain ("parlovox" unless set).
class LoggingService {
public:
    static std::shared_ptr<LoggingService> get();

    ~LoggingService();
    LoggingService(const LoggingService &) = delete;
    LoggingService &operator=(const LoggingService &) = delete;

    // An empty domain restores the default.
    void setDomain(const std::string &domain);
    // Lines at this level and above are kept; a mask counts from its lowest level.
    void setLogLevel(LogLevel level);
    // Fatal lines then carry a stack trace of the caller.
    void enableStackTraceDumps(bool enable);

    void debug(const std::string &message);
    void message(const std::string &message);
    void warning(const std::string &message);
    void error(const std::string &message);
    // Logs only: never aborts.
    void fatal(const std::string &message);

    void addListener(std::shared_ptr<LoggingServiceListener> listener);
    // No callback reaches the listener once this returns; unknown or repeated removal is harmless.
    void removeListener(std::shared_ptr<LoggingServiceListener> listener);

private:
    LoggingService();
    void write(LogLevel level, const std::string &message);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace parlovox
