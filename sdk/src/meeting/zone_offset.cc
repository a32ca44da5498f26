/*
 * Converts a wall-clock time in a named zone to UTC, using the zone's TZif file from a given
 * folder. utcOfLocalTime() checks the name, reads the file and has readZone() parse it into sorted
 * transitions and, where present, the POSIX rule of the footer. Offsets come from the transition
 * table, and from the rule once the last transition is reached. The rule's yearly dates rest on
 * the calendar functions at the end, which count days from 1970-01-01. A name or file that cannot
 * be used gives nullopt; zoneOfWindowsName() is a separate lookup from Windows names to zone
 * names.
 */
#include "meeting/zone_offset.hh"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

namespace parlovox::meeting {

namespace {

// At most this many bytes of a file are read; the rest of a longer one is not looked at.
constexpr std::size_t MaxZoneFile = 1024 * 1024;
// A TZif header: the magic, a version byte, reserved bytes, then six 4-byte counts starting at
// byte 20.
constexpr std::size_t HeaderSize = 44;

// The name becomes part of a file path, so it must stay a relative path below the folder: no
// leading slash, no empty, "." or ".." part, and only letters, digits, "_", "-", "+" and "/".
// "America/Argentina/Buenos_Aires" passes, "Europe//Paris" and "../x" do not.
bool plainZoneName(std::string_view zone) {
    if (zone.empty() || zone.size() > 128 || zone.front() == '/' || zone.back() == '/')
        return false;
    std::size_t start = 0;
    while (start <= zone.size()) {
        const auto end = std::min(zone.find('/', start), zone.size());
        const auto part = zone.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        // After the last part end equals the size, so start moves past it and the loop stops.
        start = end + 1;
    }
    return std::all_of(zone.begin(), zone.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '+' || c == '/';
    });
}

// Does not check bounds: the caller must know that size bytes exist at that position, and size
// must be 1 to 8, since 0 would shift by 64. The four bytes FF FF F1 F0 give -3600, an offset one
// hour west.
std::int64_t bigEndian(const std::string &data, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    // Sign-extend what was read.
    const unsigned shift = static_cast<unsigned>(64 - 8 * size);
    return static_cast<std::int64_t>(value << shift) >> shift;
}

// A POSIX TZ rule, as the footer of a TZif file gives it ("CET-1CEST,M3.5.0,M10.5.0/3"): the offsets east of
// UTC and, with daylight saving time, when it starts and ends.
struct PosixRule {
    // One of the two yearly changes. Which fields count depends on kind: month, week and weekday
    // for 'M', day for the others. Without an explicit time the change is at 02:00, hence 7200.
    struct Date {
        char kind = 'M'; // 'M' month.week.day, 'J' day 1-365 without 29 February, 'D' day 0-365
        unsigned month = 0, week = 0, weekday = 0, day = 0;
        std::int64_t time = 7200;
    };
    // Seconds to add to UTC to get local time, the opposite sign of the one written in the rule
    // text.
    std::int64_t standard = 0;
    bool daylight = false;
    std::int64_t summer = 0;
    Date start, end;

    // The local (wall) second of the year's change, in the time then in force.
    static std::int64_t localOf(const Date &date, std::int64_t year) {
        std::int64_t days = 0;
        if (date.kind == 'M') {
            days = nthWeekdayOfMonth(year, date.month, date.weekday, static_cast<int>(date.week));
        } else {
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            unsigned day = date.day;
            // 'J' days never count 29 February, so from day 60 on a leap year needs one more. J60
            // is 1 March in every year: in 2024 it becomes 61, and 1 January plus 60 days is 1
            // March.
            if (date.kind == 'J' && leap && day >= 60)
                ++day;
            // 'J' counts from 1 and 'D' from 0, so only 'J' loses a day here.
            days = daysFromCivil(year, 1, 1) + day - (date.kind == 'J' ? 1 : 0);
        }
        // The time may be negative or exceed a day: "/-1" means 23:00 on the day before.
        return days * 86400 + date.time;
    }

    // Each change is written in the local time in force before it, so the start is converted with
    // the standard offset and the end with the summer one. For "CET-1CEST,M3.5.0,M10.5.0/3" these
    // are 02:00 - 1 h and 03:00 - 2 h, both 01:00 UTC.
    std::int64_t offsetAt(std::int64_t utc) const {
        if (!daylight)
            return standard;
        // Division truncates towards zero, so a negative remainder takes off one more day: one
        // second before 1970 must be day -1, not day 0.
        const auto year = yearOfDay((utc + standard) / 86400 - ((utc + standard) % 86400 < 0 ? 1 : 0));
        const auto begins = localOf(start, year) - standard;
        const auto ends = localOf(end, year) - summer;
        // South of the equator summer spans the new year and starts later in the year than it
        // ends. It is then everything outside the stretch from ends to begins.
        const bool inSummer = begins < ends ? (utc >= begins && utc < ends) : !(utc >= ends && utc < begins);
        return inSummer ? summer : standard;
    }
};

// A cursor over the rule text, which must outlive it as only a view is kept. A read that fails may
// already have moved the cursor, so readPosixRule() gives up the whole rule instead of trying
// again.
class RuleText {
public:
    explicit RuleText(std::string_view text) : mText(text) {}
    bool done() const { return mAt == mText.size(); }
    bool next(char c) const { return mAt < mText.size() && mText[mAt] == c; }
    bool take(char c) {
        if (mAt < mText.size() && mText[mAt] == c) {
            ++mAt;
            return true;
        }
        return false;
    }
    // Skips a zone abbreviation without keeping it: either at least three letters, or anything
    // between angle brackets, as in "<+03>-3", where digits and signs belong to the name.
    bool name() {
        if (take('<')) {
            const auto close = mText.find('>', mAt);
            if (close == std::string_view::npos)
                return false;
            mAt = close + 1;
            return true;
        }
        const auto start = mAt;
        while (mAt < mText.size() && std::isalpha(static_cast<unsigned char>(mText[mAt])))
            ++mAt;
        return mAt - start >= 3;
    }
    std::optional<std::int64_t> number(std::int64_t largest) {
        std::int64_t value = 0;
        const auto start = mAt;
        // Stopping after four digits keeps the value small; further digits stay unread and must
        // fit what the caller expects next.
        while (mAt < mText.size() && mText[mAt] >= '0' && mText[mAt] <= '9' && mAt - start < 4)
            value = value * 10 + (mText[mAt++] - '0');
        if (mAt == start || value > largest)
            return std::nullopt;
        return value;
    }
    // [+-]hh[:mm[:ss]] in seconds.
    std::optional<std::int64_t> duration(std::int64_t largestHours) {
        // The sign covers the whole duration, so it is applied at the end: "-3:30" is -(10800 +
        // 1800) = -12600.
        const bool negative = take('-');
        if (!negative)
            take('+');
        const auto hours = number(largestHours);
        if (!hours)
            return std::nullopt;
        std::int64_t seconds = *hours * 3600;
        // Minutes, then seconds, both optional; seconds can only follow minutes.
        for (const std::int64_t unit : {60, 1}) {
            if (!take(':'))
                break;
            const auto part = number(59);
            if (!part)
                return std::nullopt;
            seconds += *part * unit;
        }
        return negative ? -seconds : seconds;
    }
    // A missing dot leaves week or weekday empty, which the check below refuses together with
    // month 0 and week 0. Week 5 means the last such weekday of the month.
    std::optional<PosixRule::Date> date() {
        PosixRule::Date date;
        if (take('M')) {
            const auto month = number(12);
            std::optional<std::int64_t> week, weekday;
            if (take('.'))
                week = number(5);
            if (take('.'))
                weekday = number(6);
            if (!month || !week || !weekday || *month < 1 || *week < 1)
                return std::nullopt;
            date.month = static_cast<unsigned>(*month), date.week = static_cast<unsigned>(*week);
            date.weekday = static_cast<unsigned>(*weekday);
        } else {
            date.kind = take('J') ? 'J' : 'D';
            const auto day = number(365);
            if (!day || (date.kind == 'J' && *day < 1))
                return std::nullopt;
            date.day = static_cast<unsigned>(*day);
        }
        if (take('/')) {
            // Up to 167 hours either way, so a change can lie days from the date named.
            const auto time = duration(167);
            if (!time)
                return std::nullopt;
            date.time = *time;
        }
        return date;
    }

private:
    std::string_view mText;
    std::size_t mAt = 0;
};

// All of the text must be consumed for a rule to count. Without a second name the zone has one
// offset all year.
std::optional<PosixRule> readPosixRule(std::string_view text) {
    RuleText rule(text);
    PosixRule parsed;
    if (!rule.name())
        return std::nullopt;
    const auto west = rule.duration(24);
    if (!west)
        return std::nullopt;
    // POSIX writes offsets as hours west of UTC, so "CET-1" becomes +3600.
    parsed.standard = -*west;
    if (rule.done())
        return parsed;
    if (!rule.name())
        return std::nullopt;
    // A zone whose rule names no dates keeps its standard time.
    parsed.daylight = text.find(',') != std::string_view::npos;
    // Summer time is one hour ahead of standard unless the rule gives its own offset, as "CEST"
    // without a number does in the example above.
    parsed.summer = parsed.standard + 3600;
    if (!rule.done() && !rule.next(',')) {
        const auto summerWest = rule.duration(24);
        if (!summerWest)
            return std::nullopt;
        parsed.summer = -*summerWest;
    }
    if (!parsed.daylight)
        return rule.done() ? std::optional(parsed) : std::nullopt;
    const auto start = rule.take(',') ? rule.date() : std::nullopt;
    const auto end = rule.take(',') ? rule.date() : std::nullopt;
    if (!start || !end || !rule.done())
        return std::nullopt;
    parsed.start = *start;
    parsed.end = *end;
    return parsed;
}

// The transitions and the offsets of each type of a TZif file, from its 64-bit block when it has one, and the
// rule of its footer for the times after the last transition.
struct Zone {
    // Sorted ascending, with types holding one index into offsets for each transition. readZone()
    // guarantees this, that each index is in range and that there is at least one offset;
    // offsetAt() relies on all of it.
    std::vector<std::int64_t> transitions;
    std::vector<std::uint8_t> types;
    std::vector<std::int64_t> offsets;
    std::optional<PosixRule> footer;

    std::int64_t offsetAt(std::int64_t utc) const {
        if (footer && (transitions.empty() || utc >= transitions.back()))
            return footer->offsetAt(utc);
        // upper_bound finds the first transition after utc, so the one before it is in force, and
        // an instant equal to a transition already has the new offset. Before the first transition
        // the first type applies.
        const auto after = std::upper_bound(transitions.begin(), transitions.end(), utc);
        if (after == transitions.begin())
            return offsets.front();
        return offsets[types[static_cast<std::size_t>(after - transitions.begin() - 1)]];
    }
};

// Runs twice at most: for version 2 and later the first pass only measures the 32-bit block to
// find the second header, and the second pass reads 8-byte times. A version 1 file is read in the
// first pass.
std::optional<Zone> readZone(const std::string &data) {
    std::size_t at = 0;
    std::size_t timeSize = 4;
    for (int pass = 0; pass < 2; ++pass) {
        if (data.size() < at + HeaderSize || data.compare(at, 4, "TZif") != 0)
            return std::nullopt;
        const char version = data[at + 4];
        std::size_t counts[6];
        for (int i = 0; i < 6; ++i) {
            const auto count = bigEndian(data, at + 20 + 4 * static_cast<std::size_t>(i), 4);
            // Counts with the top bit set come out negative. The upper limit keeps the block size
            // computed below from overflowing.
            if (count < 0 || count > 100000)
                return std::nullopt;
            counts[i] = static_cast<std::size_t>(count);
        }
        const std::size_t utcCount = counts[0], stdCount = counts[1], leapCount = counts[2], timeCount = counts[3],
                          typeCount = counts[4], charCount = counts[5];
        const std::size_t block = timeCount * timeSize + timeCount + typeCount * 6 + charCount +
                                  leapCount * (timeSize + 4) + stdCount + utcCount;
        // Checked before anything in the block is read, because the reads below do not check
        // bounds.
        if (typeCount == 0 || data.size() < at + HeaderSize + block)
            return std::nullopt;
        if (pass == 0 && version >= '2') {
            // The 32-bit block is skipped: the 64-bit one after it covers every time.
            at += HeaderSize + block;
            timeSize = 8;
            continue;
        }
        Zone zone;
        std::size_t cursor = at + HeaderSize;
        for (std::size_t i = 0; i < timeCount; ++i, cursor += timeSize)
            zone.transitions.push_back(bigEndian(data, cursor, timeSize));
        for (std::size_t i = 0; i < timeCount; ++i, ++cursor) {
            const auto type = static_cast<std::uint8_t>(data[cursor]);
            if (type >= typeCount)
                return std::nullopt;
            zone.types.push_back(type);
        }
        // A type record has six bytes; only the first four, the offset, are used.
        for (std::size_t i = 0; i < typeCount; ++i, cursor += 6)
            zone.offsets.push_back(bigEndian(data, cursor, 4));
        if (!std::is_sorted(zone.transitions.begin(), zone.transitions.end()))
            return std::nullopt;
        // The footer: "\n" rule "\n" after the 64-bit block.
        const std::size_t footer = at + HeaderSize + block;
        if (timeSize == 8 && footer < data.size() && data[footer] == '\n') {
            const auto close = data.find('\n', footer + 1);
            // An empty footer, or a rule that cannot be parsed, does not reject the file: the last
            // transition's offset then stays in force.
            if (close != std::string::npos && close > footer + 1)
                zone.footer = readPosixRule(std::string_view(data).substr(footer + 1, close - footer - 1));
        }
        return zone;
    }
    return std::nullopt;
}

struct WindowsZone {
    std::string_view windows;
    std::string_view zone;
};

// The zones of the world's most used Windows names, as the Unicode CLDR maps them (its "001" territory).
constexpr WindowsZone WindowsZones[] = {
    {"Dateline Standard Time", "Etc/GMT+12"},
    {"UTC-11", "Etc/GMT+11"},
    {"Hawaiian Standard Time", "Pacific/Honolulu"},
    {"Alaskan Standard Time", "America/Anchorage"},
    {"Pacific Standard Time (Mexico)", "America/Tijuana"},
    {"Pacific Standard Time", "America/Los_Angeles"},
    {"US Mountain Standard Time", "America/Phoenix"},
    {"Mountain Standard Time (Mexico)", "America/Mazatlan"},
    {"Mountain Standard Time", "America/Denver"},
    {"Central America Standard Time", "America/Guatemala"},
    {"Central Standard Time", "America/Chicago"},
    {"Central Standard Time (Mexico)", "America/Mexico_City"},
    {"Canada Central Standard Time", "America/Regina"},
    {"SA Pacific Standard Time", "America/Bogota"},
    {"Eastern Standard Time", "America/New_York"},
    {"US Eastern Standard Time", "America/Indiana/Indianapolis"},
    {"Venezuela Standard Time", "America/Caracas"},
    {"Atlantic Standard Time", "America/Halifax"},
    {"SA Western Standard Time", "America/La_Paz"},
    {"Pacific SA Standard Time", "America/Santiago"},
    {"Newfoundland Standard Time", "America/St_Johns"},
    {"E. South America Standard Time", "America/Sao_Paulo"},
    {"Argentina Standard Time", "America/Argentina/Buenos_Aires"},
    {"SA Eastern Standard Time", "America/Cayenne"},
    {"Greenland Standard Time", "America/Nuuk"},
    {"UTC-02", "Etc/GMT+2"},
    {"Azores Standard Time", "Atlantic/Azores"},
    {"Cape Verde Standard Time", "Atlantic/Cape_Verde"},
    {"UTC", "Etc/UTC"},
    {"GMT Standard Time", "Europe/London"},
    {"Greenwich Standard Time", "Atlantic/Reykjavik"},
    {"W. Europe Standard Time", "Europe/Berlin"},
    {"Central Europe Standard Time", "Europe/Budapest"},
    {"Romance Standard Time", "Europe/Paris"},
    {"Central European Standard Time", "Europe/Warsaw"},
    {"W. Central Africa Standard Time", "Africa/Lagos"},
    {"GTB Standard Time", "Europe/Bucharest"},
    {"E. Europe Standard Time", "Europe/Chisinau"},
    {"Egypt Standard Time", "Africa/Cairo"},
    {"FLE Standard Time", "Europe/Kyiv"},
    {"Israel Standard Time", "Asia/Jerusalem"},
    {"South Africa Standard Time", "Africa/Johannesburg"},
    {"Turkey Standard Time", "Europe/Istanbul"},
    {"Arab Standard Time", "Asia/Riyadh"},
    {"Arabic Standard Time", "Asia/Baghdad"},
    {"Russian Standard Time", "Europe/Moscow"},
    {"E. Africa Standard Time", "Africa/Nairobi"},
    {"Iran Standard Time", "Asia/Tehran"},
    {"Arabian Standard Time", "Asia/Dubai"},
    {"Pakistan Standard Time", "Asia/Karachi"},
    {"India Standard Time", "Asia/Kolkata"},
    {"Nepal Standard Time", "Asia/Kathmandu"},
    {"Bangladesh Standard Time", "Asia/Dhaka"},
    {"SE Asia Standard Time", "Asia/Bangkok"},
    {"China Standard Time", "Asia/Shanghai"},
    {"Singapore Standard Time", "Asia/Singapore"},
    {"Taipei Standard Time", "Asia/Taipei"},
    {"W. Australia Standard Time", "Australia/Perth"},
    {"Tokyo Standard Time", "Asia/Tokyo"},
    {"Korea Standard Time", "Asia/Seoul"},
    {"Cen. Australia Standard Time", "Australia/Adelaide"},
    {"AUS Central Standard Time", "Australia/Darwin"},
    {"E. Australia Standard Time", "Australia/Brisbane"},
    {"AUS Eastern Standard Time", "Australia/Sydney"},
    {"Tasmania Standard Time", "Australia/Hobart"},
    {"New Zealand Standard Time", "Pacific/Auckland"},
    {"Tonga Standard Time", "Pacific/Tongatapu"},
};

} // namespace

std::optional<time_t> utcOfLocalTime(time_t local, std::string_view zone, const std::string &folder) {
    if (!plainZoneName(zone))
        return std::nullopt;
    std::ifstream file(folder + "/" + std::string(zone), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string data;
    data.resize(MaxZoneFile);
    file.read(data.data(), static_cast<std::streamsize>(data.size()));
    // Cuts the buffer to what was really read, so that readZone() measures the file and not the
    // zero padding.
    data.resize(static_cast<std::size_t>(file.gcount()));
    const auto parsed = readZone(data);
    if (!parsed)
        return std::nullopt;
    // The offset at the instant the wall clock shows, found from a first guess; a time skipped or repeated by a
    // change of offset lands on one of its two readings.
    const auto guess = static_cast<std::int64_t>(local) - parsed->offsetAt(local);
    return static_cast<time_t>(static_cast<std::int64_t>(local) - parsed->offsetAt(guess));
}

// The match is exact, case included; an unlisted name gives an empty string.
std::string zoneOfWindowsName(std::string_view name) {
    for (const auto &entry : WindowsZones)
        if (entry.windows == name)
            return std::string(entry.zone);
    return {};
}

// H. Hinnant's algorithms.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so that the leap day comes last; January and February belong
    // to the year before.
    year -= month <= 2;
    // Rounds down for negative years too. An era is 400 years or 146097 days, after which the
    // calendar repeats.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 1 March of year 0 to 1970-01-01. For that date the era is
    // 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil(), reduced to the year. Day 0 gives yoe 369 in era 4, and as its
// month is January the last term adds one: 1600 + 369 + 1 = 1970.
std::int64_t yearOfDay(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
}

// Weekdays count from Sunday as 0, and the result is a day number since 1970-01-01. An n outside 1
// to 4 means the last such weekday: the fifth Sunday of March 2024 starts from the 3rd and steps
// by weeks to the 31st.
std::int64_t nthWeekdayOfMonth(std::int64_t year, unsigned month, unsigned weekday, int n) {
    const auto first = daysFromCivil(year, month, 1);
    // 1970-01-01 was a Thursday.
    const auto firstWeekday = ((first + 4) % 7 + 7) % 7;
    auto day = first + (static_cast<std::int64_t>(weekday) - firstWeekday + 7) % 7;
    if (n >= 1 && n <= 4)
        return day + 7 * (n - 1);
    const auto next = month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1);
    while (day + 7 < next)
        day += 7;
    return day;
}

} // namespace parlovox::meeting
