/*
 * Gives applications one process-wide object for logging, which adds a domain to each message and
 * hands it to the LogRouter. Threshold, stack trace switch and listeners live in the router, so
 * setting them here affects the SDK's own log lines too; only the domain is kept in this object,
 * under its own mutex.
 */
#include <parlovox/logging.hh>

#include <mutex>

#include "logging/log_router.hh"

namespace parlovox {

namespace {

constexpr const char *DefaultDomain = "parlovox";

} // namespace

// The mutex guards domain, which one thread may set while another logs.
struct LoggingService::Private {
    std::mutex mutex;
    std::string domain = DefaultDomain;
};

LoggingService::LoggingService() : d(std::make_unique<Private>()) {}

LoggingService::~LoggingService() = default;

std::shared_ptr<LoggingService> LoggingService::get() {
    // Never destroyed: listeners may still be called during static destruction.
    static auto *service = new std::shared_ptr<LoggingService>(new LoggingService);
    return *service;
}

void LoggingService::setDomain(const std::string &domain) {
    std::lock_guard lock(d->mutex);
    d->domain = domain.empty() ? DefaultDomain : domain;
}

void LoggingService::setLogLevel(LogLevel level) {
    logging::LogRouter::instance().setThreshold(level);
}

void LoggingService::enableStackTraceDumps(bool enable) {
    logging::LogRouter::instance().setStackTraceDumps(enable);
}

void LoggingService::debug(const std::string &message) {
    write(LogLevel::Debug, message);
}

void LoggingService::message(const std::string &message) {
    write(LogLevel::Message, message);
}

void LoggingService::warning(const std::string &message) {
    write(LogLevel::Warning, message);
}

void LoggingService::error(const std::string &message) {
    write(LogLevel::Error, message);
}

void LoggingService::fatal(const std::string &message) {
    write(LogLevel::Fatal, message);
}

void LoggingService::addListener(std::shared_ptr<LoggingServiceListener> listener) {
    logging::LogRouter::instance().addListener(std::move(listener));
}

void LoggingService::removeListener(std::shared_ptr<LoggingServiceListener> listener) {
    logging::LogRouter::instance().removeListener(listener);
}

void LoggingService::write(LogLevel level, const std::string &message) {
    auto &router = logging::LogRouter::instance();
    // Checked first so that a message below the threshold costs neither the lock nor a string
    // copy.
    if (!router.accepts(level))
        return;
    std::string domain;
    {
        // The domain is copied and the lock released before the router runs: a listener may log
        // from its callback, and that nested write would lock this non-recursive mutex again.
        std::lock_guard lock(d->mutex);
        domain = d->domain;
    }
    router.write(level, domain, message);
}

} // namespace parlovox
