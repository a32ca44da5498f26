/*
 * Checks how the engine reads invitations written by other calendars, and what it writes in turn.
 * Small builders put together calendar texts, and a table pairs each text with the values expected
 * from it. Each entry is read, compared, written out and read again. The entries with a known
 * start, and one fuller invitation, are also written to files for a Python reader, whose output
 * must match the engine's own view. A separate test covers the offsets of named zones in 2040.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <testpeers/process.hh>

#include "meeting/icalendar.hh"
#include "meeting/zone_offset.hh"
#include "support/temp_folder.hh"

namespace parlovox::meeting {
namespace {

using Method = CalendarEvent::Method;

constexpr time_t WinterAfternoon = 1797519600; // 2026-12-17 15:00 UTC
constexpr time_t SummerMorning = 1782892800;   // 2026-07-01 08:00 UTC

// Invitations as other calendars write them, and what must be read of them.
struct Shape {
    std::string name{};
    std::string text{};
    // Compared only when it is not negative; entries about other matters leave it at -1.
    time_t start = -1;
    Method method = Method::Request;
    // Left empty, the subject is not compared, and the same goes for the attendees.
    std::string subject{};
    std::vector<std::string> attendees{};
    // Compared for each entry, so -1 demands that the event has no recurrence id.
    time_t recurrenceId = -1;
};

// Zones and events must be whole components that end in CRLF, as they are joined without anything
// between them. An empty method leaves the METHOD line out.
std::string interchangeCalendar(const std::string &method, const std::string &zones, const std::string &events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Calendar//EN\r\n" +
           (method.empty() ? std::string() : "METHOD:" + method + "\r\n") + zones + events + "END:VCALENDAR\r\n";
}

// Each of the given lines must bring its own CRLF, or it would run into END:VEVENT. The summary is
// the same for all these events, so an entry that expects "Planning" is told apart from one with
// another VEVENT.
std::string event(const std::string &lines, const std::string &uid = "meeting-1@calendar.test") {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:Planning\r\nORGANIZER;CN=Alice:mailto:alice@calendar.test\r\n" +
           lines + "END:VEVENT\r\n";
}

std::string invitation(const std::string &lines, const std::string &zones = {}) {
    return interchangeCalendar("REQUEST", zones, event(lines));
}

// A zone with daylight saving time, as the calendars that write Windows names write it.
std::string yearlyZone(const std::string &id, const std::string &standardFrom, const std::string &standardTo,
                       const std::string &standardRule, const std::string &daylightRule) {
    // The two offsets serve both halves, swapped. With "+0200" and "+0100" the STANDARD part goes
    // from +0200 to +0100 and the DAYLIGHT part back from +0100 to +0200, so the first argument is
    // the summer offset. The start in 1601 lets the yearly rules cover any date used here.
    return "BEGIN:VTIMEZONE\r\nTZID:" + id +
           "\r\nBEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:" + standardFrom +
           "\r\nTZOFFSETTO:" + standardTo + "\r\nRRULE:FREQ=YEARLY;" + standardRule +
           "\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:" + standardTo +
           "\r\nTZOFFSETTO:" + standardFrom + "\r\nRRULE:FREQ=YEARLY;" + daylightRule +
           "\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

// Last Sunday of October and of March: in 2026 summer time runs from 29 March to 25 October, so
// 10:00 on 1 July is at +0200, which is 08:00 UTC.
const std::string WindowsBerlin =
    yearlyZone("W. Europe Standard Time", "+0200", "+0100", "BYDAY=-1SU;BYMONTH=10", "BYDAY=-1SU;BYMONTH=3");
// Second Sunday of March to first Sunday of November. 10:00 in December is at -0500 and so 15:00
// UTC; 04:00 in July is at -0400 and so 08:00 UTC.
const std::string UsEastern = "BEGIN:VTIMEZONE\r\nTZID:US-Eastern\r\nBEGIN:STANDARD\r\nDTSTART:19671029T020000\r\n"
                              "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
                              "TZNAME:EST\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19870405T020000\r\n"
                              "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
                              "TZNAME:EDT\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
// The southern summer: daylight time from October to April.
const std::string OwnSydney =
    yearlyZone("Sydney office", "+1100", "+1000", "BYDAY=1SU;BYMONTH=4", "BYDAY=1SU;BYMONTH=10");
// The older form of a rule: the first Sunday on or after the 8th.
const std::string MonthDays = "BEGIN:VTIMEZONE\r\nTZID:Old rules\r\nBEGIN:STANDARD\r\nDTSTART:20071104T020000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=SU;BYMONTHDAY=1,2,3,4,5,6,7\r\n"
                              "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
                              "DTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=SU;"
                              "BYMONTHDAY=8,9,10,11,12,13,14\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
                              "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
// One part without a rule: the offset holds all year, and 20:30 at +0530 is 15:00 UTC.
const std::string FixedOffset = "BEGIN:VTIMEZONE\r\nTZID:Office time\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                "TZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
// The doubled backslash puts a single one into the text, before the comma. 23:00 at +0800 is 15:00
// UTC.
const std::string KualaLumpur = "BEGIN:VTIMEZONE\r\nTZID:Kuala Lumpur\\, Singapore\r\nBEGIN:STANDARD\r\n"
                                "DTSTART:16010101T000000\r\nTZOFFSETFROM:+0800\r\nTZOFFSETTO:+0800\r\n"
                                "END:STANDARD\r\nEND:VTIMEZONE\r\n";

// Must stay below the zone strings: objects in one source file are initialised in the order of
// their definition, and the entries copy those strings into their texts. Most zone entries lead to
// one of the two moments above from another local time. In the Sydney zone 02:00 on 18 December is
// at +1100, so 15:00 UTC on the day before, and 18:00 on 1 July is at +1000, so 08:00 UTC. In
// Berlin 12:00 on 1 July 2040 is 10:00 UTC, the 2224749600 below.
const Shape Shapes[] = {
    // Zones.
    {.name = "windowsNameWithItsZone",
     .text = invitation("DTSTART;TZID=\"W. Europe Standard Time\":20260701T100000\r\n", WindowsBerlin),
     .start = SummerMorning},
    {.name = "windowsNameWithoutAZone",
     .text = invitation("DTSTART;TZID=Eastern Standard Time:20261217T100000\r\n"),
     .start = WinterAfternoon},
    {.name = "legacyNameInWinter",
     .text = invitation("DTSTART;TZID=US-Eastern:20261217T100000\r\n", UsEastern),
     .start = WinterAfternoon},
    {.name = "legacyNameInSummer",
     .text = invitation("DTSTART;TZID=US-Eastern:20260701T040000\r\n", UsEastern),
     .start = SummerMorning},
    {.name = "southernSummer",
     .text = invitation("DTSTART;TZID=Sydney office:20261218T020000\r\n", OwnSydney),
     .start = WinterAfternoon},
    {.name = "southernWinter",
     .text = invitation("DTSTART;TZID=Sydney office:20260701T180000\r\n", OwnSydney),
     .start = SummerMorning},
    {.name = "rulesByMonthDays",
     .text = invitation("DTSTART;TZID=Old rules:20260701T040000\r\n", MonthDays),
     .start = SummerMorning},
    {.name = "fixedOffsetZone",
     .text = invitation("DTSTART;TZID=Office time:20261217T203000\r\n", FixedOffset),
     .start = WinterAfternoon},
    // The zone's own TZID is text, its comma escaped; the reference to it is a quoted parameter.
    {.name = "zoneNameWithAComma",
     .text = invitation("DTSTART;TZID=\"Kuala Lumpur, Singapore\":20261217T230000\r\n", KualaLumpur),
     .start = WinterAfternoon},
    {.name = "vendorPrefixedName",
     .text = invitation("DTSTART;TZID=/softwarestudio.org/Tzfile/Europe/Paris:20261217T160000\r\n"),
     .start = WinterAfternoon},
    {.name = "datedVendorPrefix",
     .text = invitation("DTSTART;TZID=/calendar.test/20050126_1/America/New_York:20261217T100000\r\n"),
     .start = WinterAfternoon},
    {.name = "daylightSavingAfter2037",
     .text = invitation("DTSTART;TZID=Europe/Berlin:20400701T120000\r\n"),
     .start = 2224749600},
    {.name = "winterAfter2037",
     .text = invitation("DTSTART;TZID=Europe/Berlin:20400115T120000\r\n"),
     .start = 2210238000},
    // Methods.
    {.name = "reply",
     .text = interchangeCalendar("REPLY", {}, event("DTSTART:20261217T150000Z\r\n")),
     .method = Method::Reply},
    {.name = "counter",
     .text = interchangeCalendar("COUNTER", {}, event("DTSTART:20261217T150000Z\r\n")),
     .method = Method::Counter},
    {.name = "refresh",
     .text = interchangeCalendar("REFRESH", {}, event("DTSTART:20261217T150000Z\r\n")),
     .method = Method::Refresh},
    {.name = "add",
     .text = interchangeCalendar("ADD", {}, event("DTSTART:20261217T150000Z\r\n")),
     .method = Method::Add},
    {.name = "declineCounter",
     .text = interchangeCalendar("DECLINECOUNTER", {}, event("DTSTART:20261217T150000Z\r\n")),
     .method = Method::DeclineCounter},
    {.name = "publish", .text = interchangeCalendar("PUBLISH", {}, event("DTSTART:20261217T150000Z\r\n"))},
    {.name = "unknownMethod",
     .text = interchangeCalendar("X-POLL", {}, event("DTSTART:20261217T150000Z\r\n")),
     .method = Method::Other},
    {.name = "cancelOfOneOccurrence",
     .text = interchangeCalendar(
         "CANCEL", {}, event("RECURRENCE-ID;TZID=Europe/Paris:20261217T160000\r\nDTSTART:20261217T150000Z\r\n")),
     .method = Method::Cancel,
     .recurrenceId = WinterAfternoon},
    {.name = "meetingAfterItsChangedOccurrence",
     .text = interchangeCalendar(
         "REQUEST", {},
         "BEGIN:VEVENT\r\nUID:m@calendar.test\r\nRECURRENCE-ID:20261224T150000Z\r\nSUMMARY:Moved\r\n"
         "DTSTART:20261224T170000Z\r\nEND:VEVENT\r\n" +
             event("DTSTART:20261217T150000Z\r\nRRULE:FREQ=WEEKLY\r\n", "m@calendar.test")),
     .subject = "Planning"},
    {.name = "onlyOccurrencesReadsTheFirst",
     .text = interchangeCalendar("REQUEST", {},
                                 event("RECURRENCE-ID:20261217T150000Z\r\nDTSTART:20261217T150000Z\r\n") +
                                     "BEGIN:VEVENT\r\nUID:meeting-1@calendar.test\r\nRECURRENCE-ID:20261224T150000Z\r\n"
                                     "SUMMARY:Second\r\nDTSTART:20261224T150000Z\r\nEND:VEVENT\r\n"),
     .recurrenceId = WinterAfternoon},
    // Small faults of other writers.
    {.name = "spaceAfterTheColon", .text = invitation("DTSTART: 20261217T150000Z\r\n"), .start = WinterAfternoon},
    {.name = "characterSplitByAFold",
     .text = interchangeCalendar("REQUEST", {},
                                 "BEGIN:VEVENT\r\nUID:u@calendar.test\r\nSUMMARY:Caf\xC3\r\n \xA9 cr\xC3\r\n \xA8me\r\n"
                                 "DTSTART:20261217T150000Z\r\nEND:VEVENT\r\n"),
     .subject = "Café crème"},
    {.name = "attendeeWithoutScheme",
     .text = invitation("DTSTART:20261217T150000Z\r\nATTENDEE;CN=Bob:bob@calendar.test\r\n"
                        "ATTENDEE:sip:carol@calendar.test\r\n"),
     .attendees = {"sip:bob@calendar.test", "sip:carol@calendar.test"}},
};

// Found by googletest through the type of its argument; without it a failing entry would be
// printed as raw bytes.
void PrintTo(const Shape &shape, std::ostream *out) {
    *out << shape.name;
}

class IcalendarShapeTest : public ::testing::TestWithParam<Shape> {};

// Runs once for each entry of the table: first the comparison with the expected values, then a
// round trip through the engine's own writer.
TEST_P(IcalendarShapeTest, readsWhatTheInvitationMeans) {
    const auto &shape = GetParam();
    const auto read = readIcalendar(shape.text);
    ASSERT_TRUE(read) << shape.text;
    if (shape.start >= 0) {
        EXPECT_EQ(read->start, shape.start);
    }
    EXPECT_EQ(read->method, shape.method);
    if (!shape.subject.empty()) {
        EXPECT_EQ(read->subject, shape.subject);
    }
    if (!shape.attendees.empty()) {
        std::vector<std::string> uris;
        for (const auto &attendee : read->attendees)
            uris.push_back(attendee.uri);
        // Compares the whole list, so the order and the number of attendees count as well as the
        // added sip scheme.
        EXPECT_EQ(uris, shape.attendees);
    }
    EXPECT_EQ(read->recurrenceId, shape.recurrenceId);
    // What the engine writes of it says the same.
    const auto again = readIcalendar(writeIcalendar(*read, 0));
    ASSERT_TRUE(again);
    // Compares the two events with their own ==, not field by field as above.
    EXPECT_EQ(*again, *read);
}

// The name of an entry becomes part of the test's name, so it must be unique and made of ASCII
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(OtherCalendars, IcalendarShapeTest, ::testing::ValuesIn(Shapes),
                         [](const auto &info) { return info.param.name; });

// The first argument is the time on the local clock, counted as if it were UTC; the result is the
// true moment. 2224749600 is 10:00 UTC, so two hours more stands for 12:00 on a Berlin clock. Zone
// files commonly list single transitions only up to 2037 and give a rule for later years, which
// these dates need.
TEST(ZoneOffsetTest, followsTheDatabaseRuleAfterItsLastTransition) {
    // 2040-07-01 12:00 in Berlin is summer time, 2040-01-15 12:00 winter time; Sydney's summer is in January.
    EXPECT_EQ(utcOfLocalTime(2224749600 + 2 * 3600, "Europe/Berlin"), 2224749600);
    EXPECT_EQ(utcOfLocalTime(2210238000 + 3600, "Europe/Berlin"), 2210238000);
    // The same January moment as in the line before: winter time in Berlin, but summer time in
    // Sydney, at eleven hours; in July Sydney is at ten.
    EXPECT_EQ(utcOfLocalTime(2210238000 + 11 * 3600, "Australia/Sydney"), 2210238000);
    EXPECT_EQ(utcOfLocalTime(2224749600 + 10 * 3600, "Australia/Sydney"), 2224749600);
    EXPECT_EQ(utcOfLocalTime(2224749600 - 4 * 3600, "America/New_York"), 2224749600);
    // Tokyo has no summer time, so a zone without any yearly change is covered too.
    EXPECT_EQ(utcOfLocalTime(2224749600 + 9 * 3600, "Asia/Tokyo"), 2224749600);
}

// What the engine read, in the independent reader's terms.
std::string engineView(const CalendarEvent &event) {
    // The layout must match the output of the Python script byte for byte, with tabs between the
    // fields. The end is worked out from the duration: 90 minutes add 5400 seconds to the start.
    std::string out = "SUMMARY\t" + event.subject + "\nSTART\t" + std::to_string(event.start) + "\nEND\t" +
                      std::to_string(event.start + static_cast<time_t>(event.durationMinutes) * 60) + "\n";
    // Without an organiser the line is left out. An attendee without a name still gets its second
    // tab, with nothing after it.
    if (!event.organizer.empty())
        out += "ORGANIZER\t" + event.organizer + "\n";
    for (const auto &attendee : event.attendees)
        out += "ATTENDEE\t" + attendee.uri + "\t" + attendee.name + "\n";
    return out + "END-EVENT\n";
}

// A round trip through the engine alone would not notice a mistake that its reader and its writer
// share; the second reader does not use that code.
TEST(IcalendarIndependentReaderTest, anotherReaderFindsInTheWrittenInvitationsWhatTheEngineRead) {
    test::TempFolder folder;
    // The path is joined by the compiler from two neighbouring literals, so the macro has to be a
    // string literal.
    std::vector<std::string> command{"/usr/bin/python3", PARLOVOX_TEST_SOURCE_DIR "/meeting/ical_reader.py"};
    std::string expected;
    // Adds what the table's entries with a start lack: an end and a named attendee. 10:00 to 11:30
    // in Berlin gives START 1782892800 and END 1782898200.
    const std::string full = invitation("DTSTART;TZID=\"W. Europe Standard Time\":20260701T100000\r\n"
                                        "DTEND;TZID=\"W. Europe Standard Time\":20260701T113000\r\n"
                                        "ATTENDEE;CN=\"Bob B.\";ROLE=REQ-PARTICIPANT:sip:bob@calendar.test\r\n"
                                        "ATTENDEE:carol@calendar.test\r\n",
                                        WindowsBerlin);
    std::vector<std::string> texts{full};
    for (const auto &shape : Shapes)
        if (shape.start >= 0)
            texts.push_back(shape.text);
    // The files go on the command line in the same order as their views go into expected, so the
    // script has to report them in the order of its arguments.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto read = readIcalendar(texts[i]);
        ASSERT_TRUE(read) << texts[i];
        const auto path = std::filesystem::path(folder.path()) / ("invitation" + std::to_string(i) + ".ics");
        // Binary mode leaves the CRLF line ends as they were written, and the unnamed stream
        // closes the file at the end of the statement, before the reader is started.
        std::ofstream(path, std::ios::binary) << writeIcalendar(*read, 1797000000);
        command.push_back(path.string());
        expected += engineView(*read);
    }
    testpeers::Process reader({.command = command, .logFile = std::filesystem::path(folder.path()) / "reader.log"});
    // Waits for the end of the process before its output is compared, and shows that output if the
    // script failed.
    ASSERT_EQ(reader.wait(std::chrono::seconds(60)), 0) << reader.log();
    // The whole log is compared, so even one extra line, such as a warning, fails the test.
    EXPECT_EQ(reader.log(), expected);
}

} // namespace
} // namespace parlovox::meeting
