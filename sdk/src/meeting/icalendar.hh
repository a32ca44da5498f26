#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::meeting {

// A meeting invitation as iCalendar (RFC 5545) with its iTIP method (RFC 5546): one VEVENT in a VCALENDAR.
struct CalendarAttendee {
    enum class Role { Unknown, Speaker, Listener };
    std::string uri;
    std::string name;
    Role role = Role::Unknown;

    bool operator==(const CalendarAttendee &) const = default;
};

struct CalendarEvent {
    // The iTIP methods; a calendar without one, or PUBLISH, reads as Request, one of another name as Other.
    enum class Method { Request, Cancel, Reply, Add, Refresh, Counter, DeclineCounter, Other };
    Method method = Method::Request;
    std::string uid;
    unsigned sequence = 0;
    // Seconds since 1970 UTC; -1 when the event has no start.
    time_t start = -1;
    // The occurrence of a recurring meeting the event is about (its RECURRENCE-ID); -1 for the whole meeting.
    time_t recurrenceId = -1;
    unsigned durationMinutes = 0;
    std::string subject;
    std::string description;
    std::string organizer;
    std::string organizerName;
    std::vector<CalendarAttendee> attendees;
    // The conference's address.
    std::string url;

    bool operator==(const CalendarEvent &) const = default;
};

// Lines of at most 75 octets, CRLF ended, times in UTC. stamp is the DTSTAMP (when the invitation was made).
std::string writeIcalendar(const CalendarEvent &event, time_t stamp);
// Nothing for text that is not a calendar with a readable event: no UID, a broken time or duration, unbalanced
// components, text that is no UTF-8, or more than the limits below allow. Of several events, the one without
// RECURRENCE-ID (the meeting itself) is read, else the first. A time with a TZID is read in that zone of the
// system's time-zone database (also when the name has a "/vendor/.../" prefix), else by the rules of the
// calendar's VTIMEZONE of that TZID, else, for a Windows zone name, in the database's zone of that name; a zone
// none of these knows, like a floating time, counts as UTC. An attendee or organiser without a URI scheme is a SIP
// address.
std::optional<CalendarEvent> readIcalendar(std::string_view text);

constexpr std::size_t MaxCalendarSize = 256 * 1024;
constexpr std::size_t MaxAttendees = 1000;

} // namespace parlovox::meeting
