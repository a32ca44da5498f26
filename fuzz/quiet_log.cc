// The fuzz targets build single parsers without the engine's logging service: what they log goes nowhere.
#include "logging/log.hh"

namespace parlovox {

void log(LogLevel, std::string_view, std::string_view) {}

} // namespace parlovox
