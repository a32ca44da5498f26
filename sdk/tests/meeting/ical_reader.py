"""Reads iCalendar files with python3-icalendar and prints, for the event of each, one field a line,
tab-separated: SUMMARY, START and END (UTC, seconds since 1970), ORGANIZER, ATTENDEE (address and name)."""

import calendar
import datetime
import sys

import icalendar


def seconds(value):
    if value.tzinfo is None:
        value = value.replace(tzinfo=datetime.timezone.utc)
    return str(calendar.timegm(value.astimezone(datetime.timezone.utc).timetuple()))


def main(paths):
    for path in paths:
        cal = icalendar.Calendar.from_ical(open(path, "rb").read())
        event = next(c for c in cal.walk("VEVENT"))
        print("SUMMARY\t" + str(event.get("SUMMARY", "")))
        start = event.decoded("DTSTART")
        print("START\t" + seconds(start))
        if "DURATION" in event:
            print("END\t" + seconds(start + event.decoded("DURATION")))
        elif "DTEND" in event:
            print("END\t" + seconds(event.decoded("DTEND")))
        if "ORGANIZER" in event:
            print("ORGANIZER\t" + str(event["ORGANIZER"]))
        attendees = event.get("ATTENDEE", [])
        if not isinstance(attendees, list):
            attendees = [attendees]
        for attendee in attendees:
            print("ATTENDEE\t" + str(attendee) + "\t" + str(attendee.params.get("CN", "")))
        print("END-EVENT")


if __name__ == "__main__":
    main(sys.argv[1:])
