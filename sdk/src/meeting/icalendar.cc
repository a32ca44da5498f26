/*
 * Turns a CalendarEvent into iCalendar text and reads such text back. Writing sends each property
 * through addLine, which folds it, once text, parameter and URI values have been made fit for
 * their place. Reading unfolds the whole text into ContentLines, walks them once to sort them by
 * component and collect the time zones, and only then interprets the chosen event, so a VTIMEZONE
 * that follows the VEVENT still counts. Wall-clock times become UTC through the zone database, the
 * calendar's own observances or a Windows zone name. Unusable input ends the reading with an empty
 * optional.
 */
#include "meeting/icalendar.hh"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <utility>

#include "meeting/zone_offset.hh"

namespace parlovox::meeting {

namespace {

// The CRLF that ends a line is not counted.
constexpr std::size_t LineOctets = 75;
// Counts unfolded, non-empty lines: a continuation line is joined to the one before it and adds
// nothing.
constexpr std::size_t MaxLines = 20000;

// ---- writing ----

// TEXT values (RFC 5545 3.3.11): backslash, semicolon, comma and line breaks escaped.
std::string escapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            // A CR LF pair is one break, so its LF is skipped here; otherwise the branch below
            // would write a second \n for it. A lone CR also counts as one break.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\n";
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            // Other controls have no place in a content line.
        } else {
            out += c;
        }
    }
    return out;
}

// A parameter value: quoted, without the quotes and controls it cannot hold.
std::string paramValue(std::string_view text) {
    // Inside quotes a ';', ':' or ',' is plain text, so a name holding one does not end the
    // parameter. A quote has no escape there and is dropped: Ann "A" Lee becomes "Ann A Lee".
    std::string out = "\"";
    for (const char c : text)
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out + "\"";
}

// A URI value stays as it is, but a line break or control in it would split the line.
std::string uriValue(std::string_view text) {
    std::string out;
    // Without the cast, the octets of a UTF-8 sequence would be negative where char is signed, and
    // would be dropped. The bound itself is excluded, so spaces go as well as controls.
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x20)
            out += c;
    return out;
}

// Folds after 75 octets (RFC 5545 3.1), never inside a UTF-8 sequence.
void addLine(std::string &out, const std::string &line) {
    std::size_t start = 0;
    std::size_t room = LineOctets;
    while (line.size() - start > room) {
        // line[cut] is the first octet of the next piece. If it is a continuation octet
        // (10xxxxxx), the cut moves back to the octet that leads the sequence: a two-octet letter
        // at positions 74 and 75 goes whole to the next line, and this one ends after 74 octets.
        std::size_t cut = start + room;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        // The space that opens a continuation line counts towards its 75 octets, which leaves 74
        // for content.
        room = LineOctets - 1;
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
}

// The trailing Z marks the value as UTC, so no TZID is needed with it. Time 0 gives
// 19700101T000000Z.
std::string utcText(time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::string durationText(unsigned minutes) {
    // Zero would pass every test below and leave a bare "P", which is no duration.
    if (minutes == 0)
        return "PT0S";
    std::string text = "P";
    if (minutes / (24 * 60))
        text += std::to_string(minutes / (24 * 60)) + "D";
    // The T may stand only before a time part, so whole days go without it: 1440 minutes give P1D,
    // 1530 give P1DT1H30M and 90 give PT1H30M.
    if (minutes % (24 * 60)) {
        text += "T";
        if ((minutes % (24 * 60)) / 60)
            text += std::to_string((minutes % (24 * 60)) / 60) + "H";
        if (minutes % 60)
            text += std::to_string(minutes % 60) + "M";
    }
    return text;
}

// Null tells the caller to leave the ROLE parameter out, which roleOf reads back as Unknown.
const char *roleText(CalendarAttendee::Role role) {
    switch (role) {
    case CalendarAttendee::Role::Speaker:
        return "REQ-PARTICIPANT";
    case CalendarAttendee::Role::Listener:
        return "OPT-PARTICIPANT";
    case CalendarAttendee::Role::Unknown:
        break;
    }
    return nullptr;
}

struct MethodName {
    CalendarEvent::Method method;
    const char *name;
};

// Serves both directions: methodText looks up the name, readIcalendar the method. Other has no
// row, so it is written as X-UNKNOWN, and that name in turn reads as Other.
constexpr MethodName Methods[] = {{CalendarEvent::Method::Request, "REQUEST"},
                                  {CalendarEvent::Method::Cancel, "CANCEL"},
                                  {CalendarEvent::Method::Reply, "REPLY"},
                                  {CalendarEvent::Method::Add, "ADD"},
                                  {CalendarEvent::Method::Refresh, "REFRESH"},
                                  {CalendarEvent::Method::Counter, "COUNTER"},
                                  {CalendarEvent::Method::DeclineCounter, "DECLINECOUNTER"}};

const char *methodText(CalendarEvent::Method method) {
    for (const auto &entry : Methods)
        if (entry.method == method)
            return entry.name;
    return "X-UNKNOWN";
}

// ---- reading ----

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead octet tells how many octets follow and holds the top bits of the code. 0x80 to
        // 0xBF cannot lead, 0xC0 and 0xC1 could only begin overlong forms, and anything above 0xF4
        // would pass U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last octet of the sequence is at i + extra and must lie inside the text; a sequence
        // cut off at the end fails here, before the loop reads past it.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation octet adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends
            // as 0x20AC, the euro sign.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

struct ContentLine {
    // Upper case, as are the parameter names, since iCalendar names ignore case and the code below
    // compares them with capitals.
    std::string name;
    // Values without their quotes. When a parameter name occurs twice, the later one replaces the
    // earlier.
    std::map<std::string, std::string> params;
    // As written, with backslash escapes still in it; readers of TEXT properties call unescapeText
    // themselves.
    std::string value;
};

// Changes ASCII letters only, so it does not depend on the locale and leaves the octets of UTF-8
// sequences alone.
std::string upper(std::string_view text) {
    std::string out(text);
    for (auto &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Unfolds and splits into content lines; nothing when a line has no name or no ':'.
std::optional<std::vector<ContentLine>> contentLines(std::string_view text) {
    std::vector<std::string> raw;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Lines may end in LF alone or in CR LF. One CR is taken off, so any further one is caught
        // by the control check.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // When the last line has no line break, end is text.size(), so at goes one past it and the
        // loop ends.
        at = end + 1;
        // Controls other than the tab have no place in a content line (RFC 5545 3.1): a lone CR, a NUL.
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }))
            return std::nullopt;
        // A leading space or tab marks a continuation. Just that one character is removed, as any
        // further blanks belong to the value; a continuation with no line before it makes the text
        // unreadable.
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            if (raw.empty())
                return std::nullopt;
            raw.back().append(line.substr(1));
        } else if (!line.empty()) {
            if (raw.size() >= MaxLines)
                return std::nullopt;
            raw.emplace_back(line);
        }
    }
    std::vector<ContentLine> lines;
    for (const auto &line : raw) {
        // A character may be split by a fold (RFC 5545 3.1): only the unfolded line is UTF-8.
        if (!validUtf8(line))
            return std::nullopt;
        ContentLine parsed;
        std::size_t i = 0;
        while (i < line.size() && line[i] != ';' && line[i] != ':')
            ++i;
        // i is 0 when the name is empty, and the line's size when neither ';' nor ':' was found.
        // Past this test line[i] is one of the two, which the loop below relies on.
        if (i == 0 || i == line.size())
            return std::nullopt;
        parsed.name = upper(std::string_view(line).substr(0, i));
        while (line[i] == ';') {
            ++i;
            const auto equals = line.find('=', i);
            if (equals == std::string::npos)
                return std::nullopt;
            const std::string name = upper(std::string_view(line).substr(i, equals - i));
            i = equals + 1;
            std::string value;
            // Several values, some quoted, up to the next ';' or ':' outside quotes.
            while (i < line.size() && line[i] != ';' && line[i] != ':') {
                // A quoted part is copied whole, so a ';' or ':' in it does not end the parameter.
                // Quoted and plain parts are joined, commas between them included.
                if (line[i] == '"') {
                    const auto close = line.find('"', i + 1);
                    if (close == std::string::npos)
                        return std::nullopt;
                    value.append(line, i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    value += line[i++];
                }
            }
            // The line ran out before the ':' that must come before the value.
            if (i == line.size())
                return std::nullopt;
            parsed.params[name] = value;
        }
        // i is on the first ':' outside the parameters, so later colons, as in a URI, stay in the
        // value.
        parsed.value = line.substr(i + 1);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::string unescapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // n and N both stand for a line break; any other escaped character stands for itself,
        // which undoes escapeText for backslash, semicolon and comma.
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

// Digits alone, without sign or blanks. At most nine are taken, as 999999999 still fits an int, so
// the sum below cannot overflow. Empty text is a failure, not zero.
std::optional<int> digits(std::string_view text) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A UTC offset ("+0100", "-0530", "+013000") in seconds east.
std::optional<std::int64_t> offsetOf(std::string_view text) {
    const auto value = trimmed(text);
    if ((value.size() != 5 && value.size() != 7) || (value[0] != '+' && value[0] != '-'))
        return std::nullopt;
    const auto hours = digits(std::string_view(value).substr(1, 2));
    const auto minutes = digits(std::string_view(value).substr(3, 2));
    // The short form has no seconds; they count as 0 rather than as a failed read.
    const auto seconds = value.size() == 7 ? digits(std::string_view(value).substr(5, 2)) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59)
        return std::nullopt;
    // "-0530" gives 5 * 3600 + 30 * 60 = 19800, returned as -19800.
    const std::int64_t total = *hours * 3600 + *minutes * 60 + *seconds;
    return value[0] == '-' ? -total : total;
}

// A DATE or DATE-TIME value as written: the wall-clock second (as if UTC) and whether it is UTC.
std::optional<std::pair<std::int64_t, bool>> wallTimeOf(std::string_view text) {
    const std::string value = trimmed(text);
    // The length decides the form: 8 for 20250131, 15 for 20250131T090000, 16 for the same with a
    // Z. This also keeps the substr calls below within the text.
    if (value.size() != 8 && value.size() != 15 && value.size() != 16)
        return std::nullopt;
    const auto year = digits(std::string_view(value).substr(0, 4));
    const auto month = digits(std::string_view(value).substr(4, 2));
    const auto day = digits(std::string_view(value).substr(6, 2));
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    bool utc = false;
    if (value.size() > 8) {
        const auto h = digits(std::string_view(value).substr(9, 2));
        const auto m = digits(std::string_view(value).substr(11, 2));
        const auto s = digits(std::string_view(value).substr(13, 2));
        // Second 60 is let through for leap seconds; in the sum below it becomes second 0 of the
        // next minute.
        if (value[8] != 'T' || !h || !m || !s || *h > 23 || *m > 59 || *s > 60)
            return std::nullopt;
        if (value.size() == 16 && value[15] != 'Z')
            return std::nullopt;
        utc = value.size() == 16;
        hour = *h, minute = *m, second = *s;
    }
    return std::pair(daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400 +
                         hour * 3600 + minute * 60 + second,
                     utc);
}

// One STANDARD or DAYLIGHT of a VTIMEZONE: from its onset on, the offset is to; a yearly rule (RRULE with BYMONTH
// and BYDAY, BYMONTHDAY for the older form) or RDATEs repeat the onset.
struct Observance {
    std::int64_t onset = 0; // wall clock, in the offset before it
    // Both offsets are in seconds east of UTC, so they are subtracted from a wall-clock time to
    // get UTC.
    std::int64_t from = 0;
    std::int64_t to = 0;
    bool yearly = false;
    // 0 when the rule names no readable BYMONTH; the yearly repeat is then not worked out.
    unsigned month = 0;
    // Which such weekday of the month, counted from its end when negative: 2SU gives 2, -1SU gives
    // -1. 0 when BYDAY has no number.
    int ordinal = 0;
    // 0 is Sunday, 6 is Saturday, -1 means no BYDAY.
    int weekday = -1;
    std::vector<unsigned> monthDays;
    std::optional<std::int64_t> until; // UTC
    std::vector<std::int64_t> dates;   // wall clock

    // The latest onset at or before the wall-clock time; nothing when it starts later.
    std::optional<std::int64_t> lastOnsetAt(std::int64_t wall) const {
        std::optional<std::int64_t> best;
        // Keeps the latest candidate that is not after wall, not before the first onset and not
        // past until. As until is in UTC, the offset in force before the change is taken off
        // first: with from at 3600, an onset at 02:00 is compared as 01:00.
        const auto consider = [&](std::int64_t candidate) {
            if (candidate <= wall && candidate >= onset && (!best || candidate > *best) &&
                (!until || candidate - from <= *until))
                best = candidate;
        };
        consider(onset);
        for (const auto date : dates)
            consider(date);
        if (yearly && month >= 1 && month <= 12) {
            // Division rounds towards zero, so a negative onset with a remainder needs one day
            // less. An onset of -3600 gives day -1 and a time of day of 82800, which is 23:00.
            const auto day = onset / 86400 - (onset % 86400 < 0 ? 1 : 0);
            const auto timeOfDay = onset - day * 86400;
            const auto year = yearOfDay(wall / 86400 - (wall % 86400 < 0 ? 1 : 0));
            // This year's change may still lie ahead, and then last year's is in force. For a
            // change in March and a wall time in January 2025, March 2025 is refused as too late
            // and March 2024 is found.
            for (auto y = year - 1; y <= year; ++y) {
                std::optional<std::int64_t> date;
                if (weekday >= 0 && monthDays.empty()) {
                    date = nthWeekdayOfMonth(y, month, static_cast<unsigned>(weekday), ordinal == 0 ? 1 : ordinal);
                } else {
                    // The older form gives a range of days and a weekday:
                    // BYMONTHDAY=8,9,10,11,12,13,14 with BYDAY=SU is the second Sunday. The first
                    // listed day that falls on the weekday is taken, or simply the first when
                    // there is no BYDAY.
                    for (const auto monthDay : monthDays) {
                        const auto candidate = daysFromCivil(y, month, monthDay);
                        // Day 0, 1 January 1970, was a Thursday, hence the 4. The second remainder
                        // keeps days before 1970 from giving a negative weekday: day -5 gives -1,
                        // then 6, a Saturday.
                        if (weekday < 0 || ((candidate + 4) % 7 + 7) % 7 == weekday) {
                            date = candidate;
                            break;
                        }
                    }
                }
                if (date)
                    consider(*date * 86400 + timeOfDay);
            }
        }
        return best;
    }
};

using CalendarZones = std::map<std::string, std::vector<Observance>>;

// An unreadable DTSTART or offset loses the whole observance, as does the absence of one of the
// three; an unreadable RDATE entry or rule part is just passed over.
std::optional<Observance> observanceOf(const std::vector<const ContentLine *> &lines) {
    Observance observance;
    bool onset = false, from = false, to = false;
    for (const auto *line : lines) {
        if (line->name == "DTSTART") {
            const auto wall = wallTimeOf(line->value);
            if (!wall)
                return std::nullopt;
            observance.onset = wall->first;
            onset = true;
        } else if (line->name == "TZOFFSETFROM" || line->name == "TZOFFSETTO") {
            const auto offset = offsetOf(line->value);
            if (!offset)
                return std::nullopt;
            (line->name == "TZOFFSETTO" ? observance.to : observance.from) = *offset;
            (line->name == "TZOFFSETTO" ? to : from) = true;
        } else if (line->name == "RDATE") {
            std::size_t start = 0;
            // The comma falls back to the end of the value, so the last date is read like the
            // others; start then goes past the end and stops the loop.
            while (start <= line->value.size()) {
                const auto comma = std::min(line->value.find(',', start), line->value.size());
                if (const auto wall = wallTimeOf(std::string_view(line->value).substr(start, comma - start)))
                    observance.dates.push_back(wall->first);
                start = comma + 1;
            }
        } else if (line->name == "RRULE") {
            std::size_t start = 0;
            const std::string rule = upper(line->value);
            // Parts may come in any order, so each only fills its field, and lastOnsetAt combines
            // them.
            while (start < rule.size()) {
                const auto end = std::min(rule.find(';', start), rule.size());
                const std::string part = rule.substr(start, end - start);
                start = end + 1;
                const auto equals = part.find('=');
                if (equals == std::string::npos)
                    continue;
                const std::string key = part.substr(0, equals), value = part.substr(equals + 1);
                if (key == "FREQ") {
                    observance.yearly = value == "YEARLY";
                } else if (key == "BYMONTH") {
                    observance.month = static_cast<unsigned>(digits(value).value_or(0));
                } else if (key == "BYDAY" && value.size() >= 2) {
                    static constexpr const char *Days[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
                    for (int i = 0; i < 7; ++i)
                        if (value.ends_with(Days[i]))
                            observance.weekday = i;
                    // What stands before the two weekday letters is the ordinal. The sign is taken
                    // off because digits accepts none, and put back after: -1SU gives weekday 0
                    // and ordinal -1.
                    const std::string ordinal = value.substr(0, value.size() - 2);
                    const bool negative = ordinal.starts_with("-");
                    const auto number = digits(negative || ordinal.starts_with("+") ? ordinal.substr(1) : ordinal);
                    observance.ordinal = number ? (negative ? -*number : *number) : 0;
                } else if (key == "BYMONTHDAY") {
                    std::size_t at = 0;
                    while (at <= value.size()) {
                        const auto comma = std::min(value.find(',', at), value.size());
                        if (const auto day = digits(value.substr(at, comma - at)); day && *day >= 1 && *day <= 31)
                            observance.monthDays.push_back(static_cast<unsigned>(*day));
                        at = comma + 1;
                    }
                } else if (key == "UNTIL") {
                    if (const auto wall = wallTimeOf(value))
                        observance.until = wall->first;
                }
            }
        }
    }
    if (!onset || !from || !to)
        return std::nullopt;
    return observance;
}

// The UTC instant of a wall-clock time by the observances of a VTIMEZONE.
std::int64_t utcByObservances(const std::vector<Observance> &observances, std::int64_t wall) {
    // The observance that changed last before the wall time sets the offset. At noon on 1 July
    // 2024 a DAYLIGHT onset of March 2024 beats a STANDARD onset of October 2023; with an offset
    // of 7200 the result is 10:00 UTC.
    std::optional<std::int64_t> best;
    std::int64_t offset = 0;
    for (const auto &observance : observances)
        if (const auto onset = observance.lastOnsetAt(wall); onset && (!best || *onset > *best)) {
            best = onset;
            offset = observance.to;
        }
    if (!best) {
        // Before every onset: the offset the earliest one leaves.
        const auto earliest = std::min_element(observances.begin(), observances.end(),
                                               [](const auto &a, const auto &b) { return a.onset < b.onset; });
        // The list must not be empty, or there is no earliest element to read; utcInZone checks
        // this before the call.
        offset = earliest->from;
    }
    return wall - offset;
}

// Tries the sources in order and stops at the first that knows the zone. For a name with a leading
// slash the endings are tried from the longest down, 20070129_1/Europe/Berlin, then Europe/Berlin,
// then Berlin, so the full name is met before its last part alone.
std::optional<std::int64_t> utcInZone(std::int64_t wall, const std::string &zone, const CalendarZones &zones) {
    if (const auto utc = utcOfLocalTime(static_cast<time_t>(wall), zone))
        return *utc;
    // "/vendor.example/Tzfile/Europe/Berlin", "/vendor.example/20070129_1/Europe/Berlin": the database's name ends it.
    if (zone.starts_with("/"))
        for (auto slash = zone.find('/', 1); slash != std::string::npos; slash = zone.find('/', slash + 1))
            if (const auto utc = utcOfLocalTime(static_cast<time_t>(wall), zone.substr(slash + 1)))
                return *utc;
    // A VTIMEZONE whose observances were all unreadable has no entry here, so the Windows names
    // still get their turn.
    if (const auto found = zones.find(zone); found != zones.end() && !found->second.empty())
        return utcByObservances(found->second, wall);
    if (const auto windows = zoneOfWindowsName(zone); !windows.empty())
        if (const auto utc = utcOfLocalTime(static_cast<time_t>(wall), windows))
            return *utc;
    return std::nullopt;
}

// A DATE or DATE-TIME value with its TZID; nothing when unreadable.
std::optional<time_t> timeOf(const ContentLine &line, const CalendarZones &zones) {
    const auto wall = wallTimeOf(line.value);
    if (!wall)
        return std::nullopt;
    const auto zone = line.params.find("TZID");
    // A value ending in Z is already UTC, and a TZID beside it is ignored.
    if (wall->second || zone == line.params.end())
        return static_cast<time_t>(wall->first);
    return static_cast<time_t>(utcInZone(wall->first, zone->second, zones).value_or(wall->first));
}

// A calendar user's address: one without a scheme ("bob@example.org") is a SIP address.
std::string calendarUserOf(std::string_view value) {
    std::string uri = trimmed(value);
    const auto colon = uri.find(':');
    const bool hasScheme =
        colon != std::string::npos && colon > 0 &&
        std::all_of(
            uri.begin(), uri.begin() + static_cast<std::ptrdiff_t>(colon),
            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }) &&
        (uri.find('@') == std::string::npos || colon < uri.find('@'));
    // An empty value stays empty instead of becoming a bare "sip:".
    return hasScheme || uri.empty() ? uri : "sip:" + uri;
}

// A DURATION value ("P1DT2H30M", "PT90M", "P2W"), rounded down to minutes; nothing when unreadable or negative.
std::optional<unsigned> minutesOf(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.size() < 2 || text.front() != 'P')
        return std::nullopt;
    std::uint64_t seconds = 0;
    bool inTime = false;
    bool any = false;
    std::uint64_t number = 0;
    bool haveNumber = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number = number * 10 + static_cast<unsigned>(c - '0');
            // The bound keeps number from overflowing however many digits follow, and its product
            // with the largest unit, a week, well within 64 bits.
            if (number > 100000000)
                return std::nullopt;
            haveNumber = true;
            continue;
        }
        // T is taken once and not straight after a number. It changes what the letters mean: M is
        // minutes after it and is refused before it, as a month has no fixed length.
        if (c == 'T' && !inTime && !haveNumber) {
            inTime = true;
            continue;
        }
        if (!haveNumber)
            return std::nullopt;
        std::uint64_t unit = 0;
        if (!inTime && c == 'W')
            unit = 7 * 86400;
        else if (!inTime && c == 'D')
            unit = 86400;
        else if (inTime && c == 'H')
            unit = 3600;
        else if (inTime && c == 'M')
            unit = 60;
        else if (inTime && c == 'S')
            unit = 1;
        else
            return std::nullopt;
        // P1DT2H30M adds 86400, 7200 and 1800 to 95400 seconds, which makes 1590 minutes.
        seconds += number * unit;
        number = 0;
        haveNumber = false;
        any = true;
    }
    // Refuses "PT", which has no number with a unit, and "PT90", whose number has no unit, as well
    // as a result too large for unsigned.
    if (!any || haveNumber || seconds / 60 > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<unsigned>(seconds / 60);
}

CalendarAttendee::Role roleOf(const ContentLine &line) {
    const auto found = line.params.find("ROLE");
    if (found == line.params.end())
        return CalendarAttendee::Role::Unknown;
    const std::string role = upper(found->second);
    // Four roles are folded into two, so a CHAIR that is read and written again comes out as
    // REQ-PARTICIPANT.
    if (role == "REQ-PARTICIPANT" || role == "CHAIR")
        return CalendarAttendee::Role::Speaker;
    if (role == "OPT-PARTICIPANT" || role == "NON-PARTICIPANT")
        return CalendarAttendee::Role::Listener;
    return CalendarAttendee::Role::Unknown;
}

std::string nameOf(const ContentLine &line) {
    const auto found = line.params.find("CN");
    return found == line.params.end() ? std::string() : found->second;
}

} // namespace

std::string writeIcalendar(const CalendarEvent &event, time_t stamp) {
    const bool cancel = event.method == CalendarEvent::Method::Cancel;
    std::string out;
    addLine(out, "BEGIN:VCALENDAR");
    addLine(out, "VERSION:2.0");
    addLine(out, "PRODID:-//Parlovox//Meetings//EN");
    addLine(out, std::string("METHOD:") + methodText(event.method));
    addLine(out, "BEGIN:VEVENT");
    addLine(out, "UID:" + escapeText(event.uid));
    addLine(out, "SEQUENCE:" + std::to_string(event.sequence));
    addLine(out, "DTSTAMP:" + utcText(stamp));
    // Negative means not set, here and for the start, and the property is then left out. utcText
    // would otherwise write a date in 1969.
    if (event.recurrenceId >= 0)
        addLine(out, "RECURRENCE-ID:" + utcText(event.recurrenceId));
    if (event.start >= 0)
        addLine(out, "DTSTART:" + utcText(event.start));
    addLine(out, "DURATION:" + durationText(event.durationMinutes));
    if (!event.subject.empty())
        addLine(out, "SUMMARY:" + escapeText(event.subject));
    if (!event.description.empty())
        addLine(out, "DESCRIPTION:" + escapeText(event.description));
    // Parameters must stand between the property name and the ':', and CN is left out when there
    // is no name.
    if (!event.organizer.empty())
        addLine(out, "ORGANIZER" +
                         (event.organizerName.empty() ? std::string() : ";CN=" + paramValue(event.organizerName)) +
                         ":" + uriValue(event.organizer));
    for (const auto &attendee : event.attendees) {
        std::string line = "ATTENDEE";
        if (const char *role = roleText(attendee.role))
            line += ";ROLE=" + std::string(role);
        if (!attendee.name.empty())
            line += ";CN=" + paramValue(attendee.name);
        addLine(out, line + ":" + uriValue(attendee.uri));
    }
    if (!event.url.empty())
        addLine(out, "URL:" + uriValue(event.url));
    // The status repeats what METHOD says, for readers that look only at the event; readIcalendar
    // also takes it as a cancellation.
    if (cancel)
        addLine(out, "STATUS:CANCELLED");
    addLine(out, "END:VEVENT");
    addLine(out, "END:VCALENDAR");
    return out;
}

std::optional<CalendarEvent> readIcalendar(std::string_view text) {
    // Checked before any parsing, so the size of the text bounds the work and memory of all that
    // follows.
    if (text.size() > MaxCalendarSize)
        return std::nullopt;
    const auto lines = contentLines(text);
    if (!lines)
        return std::nullopt;
    // First the calendar's shape: its method, its events, its zones.
    CalendarEvent event;
    // The stack of open components, outermost first. Its size is the nesting depth: 1 inside
    // VCALENDAR, 2 inside VEVENT or VTIMEZONE, 3 inside STANDARD or DAYLIGHT.
    std::vector<std::string> components;
    bool sawCalendar = false;
    // Holds pointers into lines, which therefore must stay unchanged until the end of the
    // function. observances does the same.
    std::vector<std::vector<const ContentLine *>> events;
    CalendarZones zones;
    std::string zoneId;
    std::vector<std::vector<const ContentLine *>> observances;
    for (const auto &line : *lines) {
        if (line.name == "BEGIN") {
            const std::string component = upper(trimmed(line.value));
            if (components.empty() && component != "VCALENDAR")
                return std::nullopt;
            if (components.size() >= 8)
                return std::nullopt;
            components.push_back(component);
            sawCalendar = sawCalendar || component == "VCALENDAR";
            if (component == "VEVENT") {
                // An event may stand only directly inside the calendar.
                if (components.size() != 2)
                    return std::nullopt;
                events.emplace_back();
            } else if (component == "VTIMEZONE" && components.size() == 2) {
                // Forgets the TZID of the zone before, so that a VTIMEZONE without one does not
                // add its rules to that zone.
                zoneId.clear();
            } else if ((component == "STANDARD" || component == "DAYLIGHT") && components.size() == 3 &&
                       components[1] == "VTIMEZONE") {
                observances.emplace_back();
            }
            continue;
        }
        if (line.name == "END") {
            if (components.empty() || components.back() != upper(trimmed(line.value)))
                return std::nullopt;
            // Observances are interpreted only at the end of the zone because its TZID may come
            // after them. This must run before pop_back, as it tests the depth of the component
            // being closed.
            if (components.size() == 2 && components.back() == "VTIMEZONE") {
                for (const auto &observanceLines : observances)
                    if (auto observance = observanceOf(observanceLines); observance && !zoneId.empty())
                        zones[zoneId].push_back(std::move(*observance));
                observances.clear();
            }
            components.pop_back();
            continue;
        }
        if (components.empty())
            return std::nullopt;
        if (components.size() == 1 && line.name == "METHOD") {
            const std::string method = upper(trimmed(line.value));
            // Sets the answer for a name the table lacks, which the loop then replaces if it finds
            // a match. Without a METHOD line the default, Request, stays.
            event.method = method == "PUBLISH" ? CalendarEvent::Method::Request : CalendarEvent::Method::Other;
            for (const auto &entry : Methods)
                if (method == entry.name)
                    event.method = entry.method;
            continue;
        }
        // The depth test keeps out lines of components nested in the event: the DESCRIPTION of a
        // VALARM sits at depth 3 and does not replace the meeting's.
        if (components.size() == 2 && components.back() == "VEVENT")
            events.back().push_back(&line);
        else if (components.size() == 2 && components.back() == "VTIMEZONE" && line.name == "TZID")
            zoneId = unescapeText(line.value);
        else if (components.size() == 3 && components[1] == "VTIMEZONE" && !observances.empty())
            observances.back().push_back(&line);
    }
    // A component still open here means a missing END. From this point events has at least one
    // entry, so front() below is valid.
    if (!sawCalendar || events.empty() || !components.empty())
        return std::nullopt;
    // The meeting itself rather than one of its occurrences.
    const auto isOccurrence = [](const std::vector<const ContentLine *> &eventLines) {
        return std::any_of(eventLines.begin(), eventLines.end(),
                           [](const ContentLine *line) { return line->name == "RECURRENCE-ID"; });
    };
    const auto chosen = std::find_if_not(events.begin(), events.end(), isOccurrence);
    const auto &eventLines = chosen != events.end() ? *chosen : events.front();

    bool sawUid = false;
    // Kept aside because DTEND may come before DTSTART; the length is worked out after the loop.
    std::optional<time_t> end;
    bool sawDuration = false;
    bool cancelled = false;
    for (const auto *linePointer : eventLines) {
        const auto &line = *linePointer;
        if (line.name == "UID") {
            event.uid = unescapeText(line.value);
            sawUid = !event.uid.empty();
        } else if (line.name == "SEQUENCE") {
            // A sequence number that is unreadable or has more than nine digits fails the whole
            // event, where reading it as 0 would make an update look like the first version.
            const auto sequence = digits(trimmed(line.value));
            if (!sequence)
                return std::nullopt;
            event.sequence = static_cast<unsigned>(*sequence);
        } else if (line.name == "DTSTART") {
            // A meeting before 1970 is no meeting of ours.
            const auto start = timeOf(line, zones);
            // Also keeps -1 free as the mark for an event without a start.
            if (!start || *start < 0)
                return std::nullopt;
            event.start = *start;
        } else if (line.name == "RECURRENCE-ID") {
            const auto occurrence = timeOf(line, zones);
            if (!occurrence || *occurrence < 0)
                return std::nullopt;
            event.recurrenceId = *occurrence;
        } else if (line.name == "DTEND") {
            end = timeOf(line, zones);
            if (!end)
                return std::nullopt;
        } else if (line.name == "DURATION") {
            const auto minutes = minutesOf(trimmed(line.value));
            if (!minutes)
                return std::nullopt;
            event.durationMinutes = *minutes;
            sawDuration = true;
        } else if (line.name == "SUMMARY") {
            event.subject = unescapeText(line.value);
        } else if (line.name == "DESCRIPTION") {
            event.description = unescapeText(line.value);
        } else if (line.name == "ORGANIZER") {
            event.organizer = calendarUserOf(line.value);
            event.organizerName = nameOf(line);
        } else if (line.name == "ATTENDEE") {
            if (event.attendees.size() >= MaxAttendees)
                return std::nullopt;
            event.attendees.push_back({calendarUserOf(line.value), nameOf(line), roleOf(line)});
        } else if (line.name == "URL" || line.name == "X-PARLOVOX-CONFERENCE") {
            // Both names fill the same field, so the later line wins. A URI is not a TEXT value
            // and is not unescaped.
            event.url = line.value;
        } else if (line.name == "STATUS" && upper(trimmed(line.value)) == "CANCELLED") {
            cancelled = true;
        }
    }
    if (!sawUid)
        return std::nullopt;
    // Changes a Request only: a reply or counter about a cancelled meeting keeps its own method.
    if (cancelled && event.method == CalendarEvent::Method::Request)
        event.method = CalendarEvent::Method::Cancel;
    // DURATION goes before DTEND if both are there. From 10:00 to 11:30 is 5400 seconds, so 90
    // minutes; an end not after the start leaves 0, and a very long span is capped at the largest
    // 32-bit value before the cast.
    if (!sawDuration && end && event.start >= 0 && *end > event.start)
        event.durationMinutes = static_cast<unsigned>(std::min<std::int64_t>((*end - event.start) / 60, 0xFFFFFFFF));
    return event;
}

} // namespace parlovox::meeting
