#include "meeting/icalendar.hh"

#include <algorithm>
#include <cstdint>
#include <map>

#include "meeting/zone_offset.hh"

namespace parlovox::meeting {

namespace {

constexpr std::size_t LineOctets = 75;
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
    std::string out = "\"";
    for (const char c : text)
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out + "\"";
}

// A URI value stays as it is, but a line break or control in it would split the line.
std::string uriValue(std::string_view text) {
    std::string out;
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
        std::size_t cut = start + room;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        room = LineOctets - 1;
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
}

std::string utcText(time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::string durationText(unsigned minutes) {
    if (minutes == 0)
        return "PT0S";
    std::string text = "P";
    if (minutes / (24 * 60))
        text += std::to_string(minutes / (24 * 60)) + "D";
    if (minutes % (24 * 60)) {
        text += "T";
        if ((minutes % (24 * 60)) / 60)
            text += std::to_string((minutes % (24 * 60)) / 60) + "H";
        if (minutes % 60)
            text += std::to_string(minutes % 60) + "M";
    }
    return text;
}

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
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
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
    std::string name;
    std::map<std::string, std::string> params;
    std::string value;
};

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
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        at = end + 1;
        // Controls other than the tab have no place in a content line (RFC 5545 3.1): a lone CR, a NUL.
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }))
            return std::nullopt;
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
        ContentLine parsed;
        std::size_t i = 0;
        while (i < line.size() && line[i] != ';' && line[i] != ':')
            ++i;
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
            if (i == line.size())
                return std::nullopt;
            parsed.params[name] = value;
        }
        parsed.value = line.substr(i + 1);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::string unescapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

std::optional<int> digits(std::string_view text) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// A DATE or DATE-TIME value with its TZID; nothing when unreadable.
std::optional<time_t> timeOf(const ContentLine &line) {
    const std::string &value = line.value;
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
        if (value[8] != 'T' || !h || !m || !s || *h > 23 || *m > 59 || *s > 60)
            return std::nullopt;
        if (value.size() == 16 && value[15] != 'Z')
            return std::nullopt;
        utc = value.size() == 16;
        hour = *h, minute = *m, second = *s;
    }
    const auto wall =
        static_cast<time_t>(daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400 +
                            hour * 3600 + minute * 60 + second);
    const auto zone = line.params.find("TZID");
    if (utc || zone == line.params.end())
        return wall;
    return utcOfLocalTime(wall, zone->second).value_or(wall);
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
            if (number > 100000000)
                return std::nullopt;
            haveNumber = true;
            continue;
        }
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
        seconds += number * unit;
        number = 0;
        haveNumber = false;
        any = true;
    }
    if (!any || haveNumber || seconds / 60 > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<unsigned>(seconds / 60);
}

CalendarAttendee::Role roleOf(const ContentLine &line) {
    const auto found = line.params.find("ROLE");
    if (found == line.params.end())
        return CalendarAttendee::Role::Unknown;
    const std::string role = upper(found->second);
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
    addLine(out, cancel ? "METHOD:CANCEL" : "METHOD:REQUEST");
    addLine(out, "BEGIN:VEVENT");
    addLine(out, "UID:" + escapeText(event.uid));
    addLine(out, "SEQUENCE:" + std::to_string(event.sequence));
    addLine(out, "DTSTAMP:" + utcText(stamp));
    if (event.start >= 0)
        addLine(out, "DTSTART:" + utcText(event.start));
    addLine(out, "DURATION:" + durationText(event.durationMinutes));
    if (!event.subject.empty())
        addLine(out, "SUMMARY:" + escapeText(event.subject));
    if (!event.description.empty())
        addLine(out, "DESCRIPTION:" + escapeText(event.description));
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
    if (cancel)
        addLine(out, "STATUS:CANCELLED");
    addLine(out, "END:VEVENT");
    addLine(out, "END:VCALENDAR");
    return out;
}

std::optional<CalendarEvent> readIcalendar(std::string_view text) {
    if (text.size() > MaxCalendarSize || !validUtf8(text))
        return std::nullopt;
    const auto lines = contentLines(text);
    if (!lines)
        return std::nullopt;
    CalendarEvent event;
    std::vector<std::string> components;
    bool sawCalendar = false;
    bool sawEvent = false;
    bool sawUid = false;
    std::optional<time_t> end;
    bool sawDuration = false;
    for (const auto &line : *lines) {
        if (line.name == "BEGIN") {
            const std::string component = upper(line.value);
            if (components.empty() && component != "VCALENDAR")
                return std::nullopt;
            if (components.size() >= 8)
                return std::nullopt;
            components.push_back(component);
            sawCalendar = sawCalendar || component == "VCALENDAR";
            if (component == "VEVENT") {
                // One event per invitation: another one is not ours to read.
                if (sawEvent || components.size() != 2)
                    return std::nullopt;
                sawEvent = true;
            }
            continue;
        }
        if (line.name == "END") {
            if (components.empty() || components.back() != upper(line.value))
                return std::nullopt;
            components.pop_back();
            continue;
        }
        if (components.empty())
            return std::nullopt;
        if (components.size() == 1 && line.name == "METHOD") {
            const std::string method = upper(line.value);
            event.method = method == "CANCEL" ? CalendarEvent::Method::Cancel : CalendarEvent::Method::Request;
            continue;
        }
        if (components.size() != 2 || components.back() != "VEVENT")
            continue;
        if (line.name == "UID") {
            event.uid = unescapeText(line.value);
            sawUid = !event.uid.empty();
        } else if (line.name == "SEQUENCE") {
            const auto sequence = digits(line.value);
            if (!sequence)
                return std::nullopt;
            event.sequence = static_cast<unsigned>(*sequence);
        } else if (line.name == "DTSTART") {
            // A meeting before 1970 is no meeting of ours.
            const auto start = timeOf(line);
            if (!start || *start < 0)
                return std::nullopt;
            event.start = *start;
        } else if (line.name == "DTEND") {
            end = timeOf(line);
            if (!end)
                return std::nullopt;
        } else if (line.name == "DURATION") {
            const auto minutes = minutesOf(line.value);
            if (!minutes)
                return std::nullopt;
            event.durationMinutes = *minutes;
            sawDuration = true;
        } else if (line.name == "SUMMARY") {
            event.subject = unescapeText(line.value);
        } else if (line.name == "DESCRIPTION") {
            event.description = unescapeText(line.value);
        } else if (line.name == "ORGANIZER") {
            event.organizer = line.value;
            event.organizerName = nameOf(line);
        } else if (line.name == "ATTENDEE") {
            if (event.attendees.size() >= MaxAttendees)
                return std::nullopt;
            event.attendees.push_back({line.value, nameOf(line), roleOf(line)});
        } else if (line.name == "URL" || line.name == "X-PARLOVOX-CONFERENCE") {
            event.url = line.value;
        } else if (line.name == "STATUS" && upper(line.value) == "CANCELLED") {
            event.method = CalendarEvent::Method::Cancel;
        }
    }
    if (!sawCalendar || !sawEvent || !sawUid || !components.empty())
        return std::nullopt;
    if (!sawDuration && end && event.start >= 0 && *end > event.start)
        event.durationMinutes = static_cast<unsigned>(std::min<std::int64_t>((*end - event.start) / 60, 0xFFFFFFFF));
    return event;
}

} // namespace parlovox::meeting
