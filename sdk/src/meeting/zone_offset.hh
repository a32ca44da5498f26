#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace parlovox::meeting {

// The UTC instant of a wall-clock time (seconds as if it were UTC) in a zone of the system's time-zone database
// (TZif files under folder). Nothing for a zone name that is no plain path inside it or a file that is not TZif.
std::optional<time_t> utcOfLocalTime(time_t local, std::string_view zone,
                                     const std::string &folder = "/usr/share/zoneinfo");

} // namespace parlovox::meeting
