#pragma once

#include <string_view>

#include <parlovox/logging.hh>

namespace parlovox {

// How engine modules log: same threshold, files and listeners as LoggingService, under the module's own domain.
void log(LogLevel level, std::string_view domain, std::string_view text);

} // namespace parlovox
