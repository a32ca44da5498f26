#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace parlovox::meeting {

// The UTC instant of a wall-clock time (seconds as if it were UTC) in a zone of the system's time-zone database
// (TZif files under folder); past the file's last transition its footer rule (daylight saving time) holds. Nothing
// for a zone name that is no plain path inside it or a file that is not TZif.
std::optional<time_t> utcOfLocalTime(time_t local, std::string_view zone,
                                     const std::string &folder = "/usr/share/zoneinfo");

// The database's name of a zone that Windows names ("W. Europe Standard Time"); "" for another name.
std::string zoneOfWindowsName(std::string_view name);

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
// The year of a day counted from 1970-01-01.
std::int64_t yearOfDay(std::int64_t days);
// The day (from 1970-01-01) of the n-th weekday (0 Sunday) of a month; n of 5 or -1 is the last one.
std::int64_t nthWeekdayOfMonth(std::int64_t year, unsigned month, unsigned weekday, int n);

} // namespace parlovox::meeting
