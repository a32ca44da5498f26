/*
 * Turns one log record into a line of text: local time with milliseconds, domain, level word and
 * message, ended by a newline. It keeps no state, so threads can format at the same time.
 */
#include "logging/log_format.hh"

#include <cstdio>
#include <ctime>

namespace parlovox::logging {

std::string_view levelWord(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Trace:
        return "TRACE";
    case LogLevel::Message:
        return "MESSAGE";
    case LogLevel::Warning:
        return "WARNING";
    case LogLevel::Error:
        return "ERROR";
    case LogLevel::Fatal:
        return "FATAL";
    }
    return "";
}

std::string formatLine(std::chrono::system_clock::time_point when, std::string_view domain, LogLevel level,
                       std::string_view text) {
    using namespace std::chrono;
    const auto seconds = time_point_cast<std::chrono::seconds>(when);
    // The part left after cutting to whole seconds, 0 to 999 for times since 1970.
    const auto millis = duration_cast<milliseconds>(when - seconds).count();
    const std::time_t t = system_clock::to_time_t(seconds);
    std::tm local{};
    // The _r form fills our own struct; plain localtime shares one between threads.
    localtime_r(&t, &local);

    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d:%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));

    const std::string_view word = levelWord(level);
    std::string line;
    // The stamp takes 23 characters, and three spaces and the newline make 27, so 32 leaves room.
    line.reserve(32 + domain.size() + word.size() + text.size());
    line.append(stamp).append(" ").append(domain).append(" ").append(word).append(" ").append(text).append("\n");
    return line;
}

} // namespace parlovox::logging
