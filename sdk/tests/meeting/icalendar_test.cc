/*
 * Checks that writeIcalendar() and readIcalendar() are inverses, and that the reader copes with
 * calendars from other programs and refuses broken ones. Sample events go through write and read
 * and are compared whole, while the folded text is measured line by line. Handwritten texts,
 * mostly wrapped by calendar(), go to the reader alone and are compared with a start, a duration
 * or a refusal. A last test damages a written invitation at random and asks that what is still
 * accepted survives another write and read.
 */
#include <gtest/gtest.h>

#include <random>

#include "meeting/icalendar.hh"

namespace parlovox::meeting {
namespace {

using Role = CalendarAttendee::Role;

CalendarEvent meeting() {
    CalendarEvent event;
    event.uid = "4f1c2e@example.org";
    event.sequence = 3;
    event.start = 1797519600; // 2026-12-17 15:00:00 UTC
    event.durationMinutes = 90;
    event.subject = "Weekly sync";
    // Colon, semicolon, comma, line break and backslash all mean something in calendar text, so a
    // missed escape changes what is read back. The accented, Chinese and emoji characters take 2,
    // 3 and 4 bytes in UTF-8.
    event.description = "Agenda: budget; roadmap, hiring\nRéunion 会議 🎉 \\ done";
    event.organizer = "sip:alice@example.org";
    event.organizerName = "Alice Martin";
    // One attendee for each role, one of them without a name and one whose name holds quotes.
    event.attendees = {{"sip:bob@example.org", "Bob", Role::Speaker},
                       {"sip:carol@example.org", "", Role::Listener},
                       {"sip:dave@example.org", "Dave \"the\" Third", Role::Unknown}};
    event.url = "sip:conf-0a1b2c@focus.example.org:5080";
    return event;
}

struct RoundTrip {
    const char *name;
    CalendarEvent event;
};

class IcalendarRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// What is written is read back field for field; the names of attendees lose only the quotes a parameter cannot hold.
TEST_P(IcalendarRoundTrip, keepsEveryField) {
    const auto &event = GetParam().event;
    // The second argument is a fixed time instead of the clock, so the text does not vary from run
    // to run.
    const std::string text = writeIcalendar(event, 1797000000);
    const auto read = readIcalendar(text);
    ASSERT_TRUE(read) << text;
    auto expected = event;
    // Dave "the" Third is expected back as Dave the Third; the other fields must come back
    // untouched.
    for (auto &attendee : expected.attendees)
        std::erase(attendee.name, '"');
    EXPECT_EQ(*read, expected) << text;
    // Every line fits in 75 octets and no fold cuts a UTF-8 sequence.
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        // The text must end with a line break too: a last line without one finds no "\r\n" and
        // fails here.
        ASSERT_NE(end, std::string::npos);
        // Both positions count bytes and the line break is left out, so this is the length in
        // octets, not in characters.
        EXPECT_LE(end - at, 75u);
        // A line that starts with a space continues the one before. Its first byte after the space
        // must not have the form 10xxxxxx: é is C3 A9, and a fold between the two would leave A9,
        // where A9 & C0 is 80.
        if (end + 2 < text.size() && text[end + 2] == ' ') {
            EXPECT_NE(static_cast<unsigned char>(text[end + 3]) & 0xC0, 0x80) << text.substr(at, end - at);
        }
        at = end + 2;
    }
}

CalendarEvent cancelled() {
    auto event = meeting();
    event.method = CalendarEvent::Method::Cancel;
    event.sequence = 4;
    return event;
}

// Leaves everything but the UID at its default, so the writer and the reader must agree on how an
// absent start, duration or organiser looks.
CalendarEvent bare() {
    CalendarEvent event;
    event.uid = "only-an-id";
    return event;
}

// The subject repeats 2 + 3 + 4 bytes sixty times, 540 in all, so folds fall at varying places
// within the characters. The duration is 4381 minutes: 3 days, 1 hour and 1 minute.
CalendarEvent longTexts() {
    auto event = meeting();
    event.subject.clear();
    for (int i = 0; i < 60; ++i)
        event.subject += "é€😀";
    event.description = std::string(500, 'd') + "\n\n" + std::string(3, ';');
    event.durationMinutes = 3 * 24 * 60 + 61;
    return event;
}

INSTANTIATE_TEST_SUITE_P(Cases, IcalendarRoundTrip,
                         ::testing::Values(RoundTrip{"fullMeeting", meeting()}, RoundTrip{"cancellation", cancelled()},
                                           RoundTrip{"withoutStartOrPeople", bare()},
                                           RoundTrip{"longTextsFoldedOnCharacters", longTexts()}),
                         [](const auto &info) { return std::string(info.param.name); });

// Here lines holds a whole calendar, as calendar() returns it, and start is in seconds since 1970,
// UTC.
struct Foreign {
    const char *name;
    std::string lines;
    time_t start;
    unsigned minutes;
};

class IcalendarForeign : public ::testing::TestWithParam<Foreign> {};

// Puts eventLines into an otherwise valid event that has a UID but no METHOD. The lines go in
// unchanged, so they must bring their own line ends, in the same style as newline.
std::string calendar(const std::string &eventLines, const std::string &newline = "\r\n") {
    std::string text =
        "BEGIN:VCALENDAR" + newline + "VERSION:2.0" + newline + "BEGIN:VEVENT" + newline + "UID:x@y" + newline;
    text += eventLines;
    return text + "END:VEVENT" + newline + "END:VCALENDAR" + newline;
}

// Calendars written elsewhere: times in a zone, an end instead of a duration, bare line ends.
TEST_P(IcalendarForeign, readsTheInstant) {
    const auto read = readIcalendar(GetParam().lines);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->start, GetParam().start);
    EXPECT_EQ(read->durationMinutes, GetParam().minutes);
}

// The expected starts are worked out by hand. Paris is an hour ahead of UTC in winter, so 16:00 is
// 15:00 UTC, and two in July, so 10:00 is 08:00. Kolkata's 20:30 less 5:30 is 15:00 again. New
// York's 11:00 is 16:00 UTC, which makes the meeting 60 minutes long. A zone name that cannot be
// used counts as UTC, and a whole day starts at midnight UTC.
INSTANTIATE_TEST_SUITE_P(
    Cases, IcalendarForeign,
    ::testing::Values(
        Foreign{"winterTimeInParis", calendar("DTSTART;TZID=Europe/Paris:20261217T160000\r\nDURATION:PT1H\r\n"),
                1797519600, 60},
        Foreign{"summerTimeInParis", calendar("DTSTART;TZID=\"Europe/Paris\":20260701T100000\r\nDURATION:PT1H\r\n"),
                1782892800, 60},
        Foreign{"halfHourZone", calendar("DTSTART;TZID=Asia/Kolkata:20261217T203000\r\nDURATION:PT30M\r\n"), 1797519600,
                30},
        Foreign{"endInsteadOfDuration",
                calendar("DTSTART:20261217T150000Z\r\nDTEND;TZID=America/New_York:20261217T110000\r\n"), 1797519600,
                60},
        Foreign{"unknownZoneIsUtc", calendar("DTSTART;TZID=Nowhere/Atlantis:20261217T150000\r\n"), 1797519600, 0},
        Foreign{"zoneNameLeavingTheDatabase", calendar("DTSTART;TZID=../../etc/passwd:20261217T150000\r\n"), 1797519600,
                0},
        Foreign{"bareLineEndsAndFolds", calendar("DTSTART:20261217T1\n 50000Z\nDURATION:P1W\n", "\n"), 1797519600,
                7 * 24 * 60},
        Foreign{"wholeDay", calendar("DTSTART;VALUE=DATE:20261217\r\nDURATION:P1D\r\n"), 1797465600, 24 * 60}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Icalendar, readsRolesAndCancellationFromOtherWriters) {
    const auto read =
        readIcalendar(calendar("ATTENDEE;ROLE=CHAIR:sip:a@h\r\nATTENDEE;ROLE=NON-PARTICIPANT;CN=B:sip:b@h\r\n"
                               "ATTENDEE:sip:c@h\r\nSTATUS:CANCELLED\r\n"));
    ASSERT_TRUE(read);
    // calendar() writes no METHOD, so the cancellation can come only from the STATUS line.
    EXPECT_EQ(read->method, CalendarEvent::Method::Cancel);
    const std::vector<CalendarAttendee> expected{
        {"sip:a@h", "", Role::Speaker}, {"sip:b@h", "B", Role::Listener}, {"sip:c@h", "", Role::Unknown}};
    EXPECT_EQ(read->attendees, expected);
}

struct Malformed {
    const char *name;
    std::string text;
};

class IcalendarMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(IcalendarMalformed, isRefused) {
    // The refusal does not say its cause, so a new case should hold a single defect or it may pass
    // for the wrong reason.
    EXPECT_FALSE(readIcalendar(GetParam().text));
}

// The loop runs up to and including MaxAttendees, which gives one attendee more than the limit.
std::string manyAttendees() {
    std::string lines;
    for (std::size_t i = 0; i <= MaxAttendees; ++i)
        lines += "ATTENDEE:sip:u" + std::to_string(i) + "@h\r\n";
    return calendar(lines);
}

// The control character case gives its length, 13, because a plain C string would end at the zero
// byte. C0 AF is a two-byte spelling of the slash, which UTF-8 forbids.
INSTANTIATE_TEST_SUITE_P(
    Cases, IcalendarMalformed,
    ::testing::Values(Malformed{"empty", ""}, Malformed{"notACalendar", "hello\r\n"},
                      Malformed{"noEvent", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"},
                      Malformed{"noUid",
                                "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
                      Malformed{"unbalanced", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nEND:VCALENDAR\r\n"},
                      Malformed{"unclosed", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n"},
                      Malformed{"dashedDate", calendar("DTSTART:2026-12-17\r\n")},
                      Malformed{"thirteenthMonth", calendar("DTSTART:20261317T150000Z\r\n")},
                      Malformed{"emptyDuration", calendar("DURATION:P\r\n")},
                      Malformed{"negativeDuration", calendar("DURATION:-PT5M\r\n")},
                      Malformed{"hugeDuration", calendar("DURATION:P99999999W\r\n")},
                      Malformed{"wordAsSequence", calendar("SEQUENCE:two\r\n")},
                      Malformed{"invalidUtf8", calendar("SUMMARY:caf\xC3\r\n")},
                      Malformed{"overlongUtf8", calendar("SUMMARY:\xC0\xAF\r\n")},
                      Malformed{"controlCharacter", calendar(std::string("SUMMARY:a\0b\r\n", 13))},
                      Malformed{"loneCarriageReturn", calendar("SUMMARY:a\rb\r\n")},
                      Malformed{"unclosedQuote", calendar("ORGANIZER;CN=\"Alice:sip:a@h\r\n")},
                      Malformed{"lineWithoutColon", calendar("SUMMARY\r\n")},
                      Malformed{"foldBeforeAnyLine", " BEGIN:VCALENDAR\r\n"},
                      Malformed{"tooManyAttendees", manyAttendees()},
                      Malformed{"tooLarge", calendar("DESCRIPTION:" + std::string(MaxCalendarSize, 'a') + "\r\n")}),
    [](const auto &info) { return std::string(info.param.name); });

// Random damage to a real invitation never crashes the reader, and whatever it still accepts is a calendar that
// writes and reads back the same.
TEST(Icalendar, survivesDamagedInput) {
    const std::string valid = writeIcalendar(meeting(), 1797000000);
    // The seed is fixed, so a failing round can be met again by running the same build.
    std::mt19937 random(20261217);
    for (int round = 0; round < 20000; ++round) {
        std::string text = valid;
        const int damage = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < damage; ++i) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0:
                text[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                text.erase(at, 1 + random() % 20);
                break;
            case 2:
                // Copies up to 39 bytes of the text to another place, which can repeat a property
                // or a BEGIN.
                text.insert(at, text.substr(random() % text.size(), random() % 40));
                break;
            default:
                // Mostly the characters that carry the format's structure; index 8 is the
                // literal's closing zero byte.
                text.insert(at, 1, "\r\n:;\"\\ ,"[random() % 9]);
                break;
            }
            // The next damage takes a remainder by text.size(), which must not be zero.
            if (text.empty())
                text = "x";
        }
        // A refusal is a fine outcome; only an accepted text is tested further.
        if (const auto read = readIcalendar(text)) {
            const auto again = readIcalendar(writeIcalendar(*read, 0));
            ASSERT_TRUE(again) << text;
            EXPECT_EQ(again->uid, read->uid);
            EXPECT_EQ(again->start, read->start);
            EXPECT_EQ(again->attendees.size(), read->attendees.size());
        }
    }
}

} // namespace
} // namespace parlovox::meeting
