#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <parlovox/logging.hh>

namespace parlovox::logging {

// "DEBUG", "TRACE", "MESSAGE", "WARNING", "ERROR", "FATAL"; "" for anything else.
std::string_view levelWord(LogLevel level);

// "YYYY-MM-DD hh:mm:ss:zzz <domain> <LEVEL> <text>\n" in local time.
std::string formatLine(std::chrono::system_clock::time_point when, std::string_view domain, LogLevel level,
                       std::string_view text);

} // namespace parlovox::logging
