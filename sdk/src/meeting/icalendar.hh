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
    enum class Method { Request, Cancel };
    Method method = Method::Request;
    std::string uid;
    unsigned sequence = 0;
    // Seconds since 1970 UTC; -1 when the event has no start.
    time_t start = -1;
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
// Nothing for text that is not a calendar with one readable event: no UID, a broken time or duration, unbalanced
// components, text that is no UTF-8, or more than the limits below allow. Times with a TZID are read in that zone
// of the system's time-zone database; an unknown zone, like a floating time, counts as UTC.
std::optional<CalendarEvent> readIcalendar(std::string_view text);

constexpr std::size_t MaxCalendarSize = 256 * 1024;
constexpr std::size_t MaxAttendees = 1000;

} // namespace parlovox::meeting
