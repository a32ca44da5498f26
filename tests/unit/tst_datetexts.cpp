/*
 * Checks date and duration texts through two routes: DateTexts objects that are handed their own
 * "now" and language, and Utils functions that take neither as an argument. Most tests come in
 * pairs, where a function ending in _data fills a table and the function of the same name runs
 * once for each row, fetching the columns by name. The routes share two pieces of application-wide
 * state, the installed translator and the default locale. Both are set before the first test, and
 * the locale is set back after each row, so rows do not depend on their order.
 */
#include "DateTexts.hpp"
#include "tools/Utils.hpp"

#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>
#include <QTranslator>

// Date, time and duration texts against a fixed clock in a fixed zone. The interface texts come from a
// translator holding the English texts of their ids; month and day names come from the locales themselves.
namespace {
// Looks up a text by its id and picks singular or plural by the count. Ids with a single form give
// that form for any count.
class EnglishTexts : public QTranslator {
public:
    // QTranslator reports itself empty until a file is loaded, and installTranslator returns false
    // for an empty translator. Without this override the check in initTestCase would fail.
    bool isEmpty() const override { return false; }
    // A null result tells Qt to try the next translator and finally to show the id itself, so an
    // id absent from the table appears in a failed comparison as its raw name. Qt replaces %n with
    // the count after this returns, while %1 stays in the text for the caller's arg().
    QString translate(const char *context, const char *sourceText, const char *, int n) const override {
        static const QHash<QByteArray, QStringList> Texts = {
            {"today", {"Today"}},
            {"yesterday", {"Yesterday"}},
            {"duration_tomorrow", {"Tomorrow"}},
            {"duration_number_of_days", {"%n day", "%n days"}},
            {"number_of_years", {"one year", "%1 years"}},
            {"number_of_month", {"one month", "%1 months"}},
            {"number_of_weeks", {"one week", "%1 weeks"}},
            {"number_of_days", {"one day", "%1 days"}},
            {"nSeconds", {"%1 second", "%1 seconds"}},
            {"nMinute", {"%1 minute", "%1 minutes"}},
            {"nHour", {"%1 hour", "%1 hours"}},
            {"nDay", {"%1 day", "%1 days"}},
            {"nWeek", {"%1 week", "%1 weeks"}},
        };
        // Only ids asked for in the "Utils" context are answered, so a text looked up under
        // another context would come out as its bare id.
        if (qstrcmp(context, "Utils") != 0)
            return QString();
        const QStringList forms = Texts.value(sourceText);
        if (forms.isEmpty())
            return QString();
        // A call without a count passes -1 and so takes the last form, which is also the first one
        // for entries such as "today".
        return n == 1 ? forms.first() : forms.last();
    }
};

// Must stay above Now: objects at namespace scope in one file are built in the order they are
// written, and Now is computed from this zone.
const QTimeZone Paris("Europe/Paris");

// Takes a wall clock reading in Paris, so the UTC offset follows the date: one hour for 5 January,
// two for 5 July.
QDateTime paris(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Paris);
}

// Tuesday 12 March 2024, 14:05:30 in Paris.
const QDateTime Now = paris(2024, 3, 12, 14, 5, 30);

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale French(QLocale::French, QLocale::France);
} // namespace

class DateTextsTest : public QObject {
    Q_OBJECT

    EnglishTexts mTexts;

private slots:
    // Runs once, before the first row. A system without time zone data would give an invalid zone
    // and misleading failures everywhere, so that is checked first. The application keeps just a
    // pointer to mTexts, which therefore has to live as long as the tests do.
    void initTestCase() {
        QVERIFY(Paris.isValid());
        QVERIFY(QCoreApplication::installTranslator(&mTexts));
        QLocale::setDefault(English);
    }

    // Runs after every row, even one that failed and returned early, so a German or French default
    // never leaks into the next test.
    void cleanup() { QLocale::setDefault(English); }

    // The values of each row must follow the order and types of the columns declared here, since
    // QTest matches them by position.
    void formatsDates_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("includeTime");
        QTest::addColumn<bool>("includeDateIfToday");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("now") << Now << English << Now << true << true << ""
                             << "Today | 14:05";
        QTest::newRow("now, time alone") << Now << English << Now << true << false << ""
                                         << "14:05";
        // With both flags off the day is still named, so today's date never ends up with no text
        // at all.
        QTest::newRow("now, no time") << Now << English << Now << false << false << ""
                                      << "Today";
        QTest::newRow("yesterday") << Now << English << paris(2024, 3, 11, 9, 30) << true << true << ""
                                   << "Yesterday | 09:30";
        // Same flags as in "now, time alone", but the day stays: includeDateIfToday has no effect
        // on other days.
        QTest::newRow("yesterday, time alone is only for today")
            << Now << English << paris(2024, 3, 11, 9, 30) << true << false << ""
            << "Yesterday | 09:30";
        // The two moments are 90 seconds apart. "Yesterday" is decided by the calendar date and
        // not by the hours elapsed.
        QTest::newRow("just after midnight, a minute before is yesterday")
            << paris(2024, 3, 12, 0, 0, 30) << English << paris(2024, 3, 11, 23, 59) << true << true << ""
            << "Yesterday | 23:59";
        QTest::newRow("two days ago") << Now << English << paris(2024, 3, 10, 23, 59) << true << true << ""
                                      << "10 March | 23:59";
        QTest::newRow("this year, English") << Now << English << paris(2024, 1, 5, 18, 0) << true << true << ""
                                            << "05 January | 18:00";
        QTest::newRow("this year, German") << Now << German << paris(2024, 1, 5, 18, 0) << true << true << ""
                                           << "05 Januar | 18:00";
        QTest::newRow("this year, French") << Now << French << paris(2024, 1, 5, 18, 0) << true << true << ""
                                           << "05 janvier | 18:00";
        // Same day and month as Now, one year earlier. The year is added as soon as it differs
        // from the current one.
        QTest::newRow("earlier year shows it") << Now << English << paris(2023, 3, 12, 18, 0) << true << true << ""
                                               << "12 March 2023 | 18:00";
        QTest::newRow("given format, French")
            << Now << French << paris(2024, 2, 1, 8, 0) << false << true << "ddd d, MMMM"
            << "jeu. 1, février";
        // 23:30 UTC on 11 March is already 00:30 on 12 March in Paris. The date's own day and time
        // are used without conversion, hence "Yesterday" and not "Today".
        QTest::newRow("a date keeps the wall clock of its own zone")
            << Now << English << QDateTime(QDate(2024, 3, 11), QTime(23, 30), Qt::UTC) << true << true << ""
            << "Yesterday | 23:30";
        QTest::newRow("invalid date") << Now << English << QDateTime() << true << true << ""
                                      << "";
    }

    void formatsDates() {
        QFETCH(QDateTime, now);
        QFETCH(QLocale, language);
        QFETCH(QDateTime, date);
        QFETCH(bool, includeTime);
        QFETCH(bool, includeDateIfToday);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(DateTexts(now, language).formatDate(date, includeTime, includeDateIfToday, format), expected);
    }

    // The rows sit on the edges between the forms: a date beyond seven days, a weekday name from
    // seven days down to one, then whole hours, minutes or seconds.
    void formatsElapsedTimeSinceDate_data() {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("8 days ago") << English << Now.addDays(-8) << "04 March";
        // 5 March was a Tuesday like Now, so at exactly seven days the text is today's own weekday
        // name.
        QTest::newRow("7 days ago") << English << Now.addDays(-7) << "Tuesday";
        QTest::newRow("2 days ago, English") << English << Now.addDays(-2) << "Sunday";
        QTest::newRow("2 days ago, German") << German << Now.addDays(-2) << "Sonntag";
        QTest::newRow("2 days ago, French") << French << Now.addDays(-2) << "dimanche";
        QTest::newRow("exactly one day") << English << Now.addSecs(-86400) << "Monday";
        // 86399 seconds are 23 h 59 min 59 s, rounded down to 23 h. The date is yesterday's, but
        // here the elapsed time decides, unlike in formatsDates.
        QTest::newRow("yesterday but under a day") << English << Now.addSecs(-86399) << "23 h";
        QTest::newRow("90 minutes") << English << Now.addSecs(-90 * 60) << "1 h";
        QTest::newRow("59 minutes 59 seconds") << English << Now.addSecs(-3599) << "59 m";
        QTest::newRow("45 seconds") << English << Now.addSecs(-45) << "45 s";
        QTest::newRow("now") << English << Now << "0 s";
        // Elapsed time is measured between instants, so the zone of the date makes no difference.
        QTest::newRow("same instant in another zone") << English << Now.toUTC().addSecs(-120) << "2 m";
    }

    void formatsElapsedTimeSinceDate() {
        QFETCH(QLocale, language);
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        QCOMPARE(DateTexts(Now, language).formatDateElapsedTime(date), expected);
    }

    // The text depends on where now plus the duration lands: a clock form on the same day,
    // otherwise the number of midnights crossed. Durations are int milliseconds, which overflow
    // after about 24 days, so longer rows would need another type.
    void formatsDurations_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<QString>("expected");
        const QDateTime noon = paris(2024, 3, 12, 12, 0);
        QTest::newRow("nothing") << noon << 0 << "00:00";
        QTest::newRow("under an hour") << noon << (59 * 60 + 59) * 1000 << "59:59";
        QTest::newRow("two hours at noon") << noon << 2 * 3600 * 1000 << "02:00:00";
        QTest::newRow("two hours at 23:00") << paris(2024, 3, 12, 23, 0) << 2 * 3600 * 1000 << "Tomorrow";
        QTest::newRow("one hour across midnight") << paris(2024, 3, 12, 23, 30) << 3600 * 1000 << "Tomorrow";
        // 23:00 plus one hour is 00:00 on 13 March, and midnight belongs to the day it opens.
        QTest::newRow("one hour ending at midnight") << paris(2024, 3, 12, 23, 0) << 3600 * 1000 << "Tomorrow";
        QTest::newRow("25 hours") << noon << 25 * 3600 * 1000 << "Tomorrow";
        // Noon plus 36 hours is 00:00 on 14 March. That is one and a half days of time but two
        // changes of date, while the 25 hours above end at 13:00 on the 13th and cross one.
        QTest::newRow("36 hours cross two midnights") << noon << 36 * 3600 * 1000 << "2 days";
        QTest::newRow("three days") << noon << 3 * 86400 * 1000 << "3 days";
        QTest::newRow("across the change to summer time") << paris(2024, 3, 30, 23, 30) << 3600 * 1000 << "Tomorrow";
    }

    void formatsDurations() {
        QFETCH(QDateTime, now);
        QFETCH(int, durationMs);
        QFETCH(QString, expected);
        QCOMPARE(DateTexts(now, English).formatDuration(durationMs), expected);
    }

    // Below a day the two forms differ; from a day up both give the largest whole unit and drop
    // the rest. A month counts as 30 days and a year as twelve such months.
    void formatsElapsedSeconds_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("withDots");
        QTest::addColumn<QString>("withoutDots");
        QTest::newRow("zero") << 0 << "00:00"
                              << "0s";
        QTest::newRow("59 s") << 59 << "00:59"
                              << "59s";
        QTest::newRow("65 s") << 65 << "01:05"
                              << "1min 5s";
        // The form without dots leaves out zero minutes between hours and seconds, whereas the
        // dotted one keeps them as 00.
        QTest::newRow("3605 s") << 3605 << "01:00:05"
                                << "1h 5s";
        QTest::newRow("3725 s") << 3725 << "01:02:05"
                                << "1h 2min 5s";
        // Seconds are written even when they are zero, so the short form always ends in them below
        // a day.
        QTest::newRow("ten hours") << 36000 << "10:00:00"
                                   << "10h 0s";
        QTest::newRow("one day") << 86400 << "one day"
                                 << "one day";
        QTest::newRow("two days") << 2 * 86400 << "2 days"
                                  << "2 days";
        QTest::newRow("one week") << 604800 << "one week"
                                  << "one week";
        // 2591999 / 604800 is 4.28, cut to 4 weeks. One second more reaches the month.
        QTest::newRow("30 days less a second") << 2592000 - 1 << "4 weeks"
                                               << "4 weeks";
        QTest::newRow("one month") << 2592000 << "one month"
                                   << "one month";
        QTest::newRow("one year of 360 days") << 31104000 << "one year"
                                              << "one year";
        QTest::newRow("two years") << 2 * 31104000 << "2 years"
                                   << "2 years";
    }

    void formatsElapsedSeconds() {
        QFETCH(int, seconds);
        QFETCH(QString, withDots);
        QFETCH(QString, withoutDots);
        QCOMPARE(Utils::formatElapsedTime(seconds), withDots);
        QCOMPARE(Utils::formatElapsedTime(seconds, false), withoutDots);
    }

    void formatsEphemeralLifetimes_data() {
        QTest::addColumn<int>("selectedTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("minute") << 60 << "1 minute";
        QTest::newRow("hour") << 3600 << "1 hour";
        QTest::newRow("day") << 86400 << "1 day";
        QTest::newRow("three days") << 259200 << "3 days";
        QTest::newRow("week") << 604800 << "1 week";
        QTest::newRow("one second") << 1 << "1 second";
        QTest::newRow("45 seconds") << 45 << "45 seconds";
        // 120 is a whole number of minutes and still reads in seconds, so this is not a general
        // conversion to the largest unit. Compare 259200, which does become 3 days.
        QTest::newRow("two minutes stay seconds") << 120 << "120 seconds";
    }

    void formatsEphemeralLifetimes() {
        QFETCH(int, selectedTime);
        QFETCH(QString, expected);
        QCOMPARE(Utils::getEphemeralFormatedTime(selectedTime), expected);
    }

    // These follow the default locale, which the application sets to the interface language.
    void formatsWithTheDefaultLocale_data() {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QStringList>("expected");
        // The eight texts stand in the order of the calls in the test below; adding a call there
        // means adding a text to each of the three lists.
        QTest::newRow("English") << English
                                 << QStringList{"Tue 12 March 2024", "Tue 12, March", "12", "14:05", "Tue", "March",
                                                "March 2024",        "12/03 14"};
        QTest::newRow("German") << German
                                << QStringList{"Di. 12 März 2024", "Di. 12, März", "12", "14:05", "Di.", "März",
                                               "März 2024",        "12/03 14"};
        QTest::newRow("French") << French
                                << QStringList{"mar. 12 mars 2024", "mar. 12, mars", "12", "14:05", "mar.", "mars",
                                               "mars 2024",         "12/03 14"};
    }

    void formatsWithTheDefaultLocale() {
        QFETCH(QLocale, language);
        QFETCH(QStringList, expected);
        // Changes the locale for the whole process; cleanup() sets it back.
        QLocale::setDefault(language);
        // The QDateTime and QDate overloads of toDateString have different default formats: the
        // first shows the year, the second a comma and no year.
        const QStringList texts = {Utils::toDateString(Now),
                                   Utils::toDateString(Now.date()),
                                   Utils::toDateDayString(Now),
                                   Utils::toDateHourString(Now),
                                   Utils::toDateDayNameString(Now),
                                   Utils::toDateMonthString(Now),
                                   Utils::toDateMonthAndYearString(Now),
                                   Utils::toDateString(Now, "dd/MM hh")};
        QCOMPARE(texts, expected);
    }

    void formatsDateTimes_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // 12 March is the day of Now, so the time alone is given and "yyyy" goes unused.
        QTest::newRow("today ignores the format") << paris(2024, 3, 12, 9, 8, 7) << "yyyy"
                                                  << "09:08:07";
        QTest::newRow("another day") << paris(2024, 3, 10, 9, 8, 7) << "yyyy/MM/dd hh:mm:ss"
                                     << "2024/03/10 09:08:07";
        // The t in the format prints the offset and not a zone abbreviation, because the text is
        // made from a fixed-offset view of the date.
        QTest::newRow("another zone keeps its wall clock")
            << QDateTime(QDate(2024, 3, 10), QTime(21, 0), QTimeZone("Asia/Kolkata")) << "dd hh:mm t"
            << "10 21:00 UTC+05:30";
    }

    void formatsDateTimes() {
        QFETCH(QDateTime, date);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(DateTexts(Now, English).toDateTimeString(date, format), expected);
    }

    // The rows cover offsets of +1 h, +2 h, -5 h and zero. The New York time lies half an hour
    // before its clocks go forward.
    void offsetViewKeepsInstantAndWallClock_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("winter in Paris") << paris(2024, 1, 5, 18, 0);
        QTest::newRow("summer in Paris") << paris(2024, 7, 5, 18, 0);
        QTest::newRow("New York before the change")
            << QDateTime(QDate(2024, 3, 10), QTime(1, 30), QTimeZone("America/New_York"));
        QTest::newRow("UTC") << QDateTime(QDate(2024, 3, 10), QTime(1, 30), Qt::UTC);
    }

    void offsetViewKeepsInstantAndWallClock() {
        QFETCH(QDateTime, date);
        const QDateTime view = Utils::toOffsetDateTime(date);
        // A fixed offset: zero of them is plain UTC.
        QCOMPARE(view.timeSpec(), date.offsetFromUtc() == 0 ? Qt::UTC : Qt::OffsetFromUTC);
        // Comparing two QDateTime values compares their instants alone, so offset, instant, date
        // and time are checked one by one. A view converted to another zone would pass the instant
        // check and fail the others.
        QCOMPARE(view.offsetFromUtc(), date.offsetFromUtc());
        QCOMPARE(view.toMSecsSinceEpoch(), date.toMSecsSinceEpoch());
        QCOMPARE(view.date(), date.date());
        QCOMPARE(view.time(), date.time());
        QCOMPARE(Utils::toTimeString(date), date.time().toString("hh:mm:ss"));
    }

    void testsCurrentPeriods_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("currentDay");
        QTest::addColumn<bool>("currentDayOfDate");
        QTest::addColumn<bool>("currentMonth");
        QTest::addColumn<bool>("currentYear");
        QTest::newRow("same day") << Now << paris(2024, 3, 12, 0, 0) << true << true << true << true;
        QTest::newRow("yesterday") << Now << paris(2024, 3, 11, 23, 59) << false << false << true << true;
        // The day of the month is 12 in both dates, so comparing day numbers alone would wrongly
        // pass. The next row does the same for the month.
        QTest::newRow("a month earlier") << Now << paris(2024, 2, 12, 14, 0) << false << false << false << true;
        QTest::newRow("a year earlier") << Now << paris(2023, 3, 12, 14, 0) << false << false << false << false;
        // Now is 00:30 on 12 March in Paris, which is 23:30 on 11 March in UTC. Seen from the
        // date's own zone both fall on the 11th, but the bare date 11 March is not the 12th.
        QTest::newRow("same day in its own zone only")
            << paris(2024, 3, 12, 0, 30) << QDateTime(QDate(2024, 3, 11), QTime(22, 0), Qt::UTC) << false << true
            << true << true;
    }

    void testsCurrentPeriods() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, date);
        QFETCH(bool, currentDay);
        QFETCH(bool, currentDayOfDate);
        QFETCH(bool, currentMonth);
        QFETCH(bool, currentYear);
        const DateTexts texts(now, English);
        // The overload taking a QDate compares it with the day of now in now's zone. The one
        // taking a QDateTime first views now in the zone of its argument.
        QCOMPARE(texts.isCurrentDay(date.date()), currentDay);
        QCOMPARE(texts.isCurrentDay(date), currentDayOfDate);
        QCOMPARE(texts.isCurrentMonth(date.date()), currentMonth);
        QCOMPARE(texts.isCurrentYear(date.date()), currentYear);
    }

    void computesWithDatesAndTimes() {
        QCOMPARE(Utils::secsTo("10:00", "09:30"), -1800);
        QCOMPARE(Utils::secsTo("09:30", "10:00"), 1800);
        // A time that cannot be parsed gives 0, the same result as two equal times, so callers
        // cannot tell the two apart.
        QCOMPARE(Utils::secsTo("25:00", "10:00"), 0);
        QCOMPARE(Utils::secsTo("", "10:00"), 0);
        QCOMPARE(Utils::timeOffset(QTime(10, 0), QTime(9, 30)), -1800);
        QCOMPARE(Utils::timeOffset(QTime(), QTime(9, 30)), 0);
        // Two minutes apart but on different dates gives 1, while nearly 24 hours within one date
        // gives 0 in the next line.
        QCOMPARE(Utils::daysOffset(paris(2024, 3, 11, 23, 59), paris(2024, 3, 12, 0, 1)), 1);
        QCOMPARE(Utils::daysOffset(paris(2024, 3, 12, 0, 1), paris(2024, 3, 12, 23, 59)), 0);
        QCOMPARE(Utils::addSecs(Now, 30), paris(2024, 3, 12, 14, 6));
        QCOMPARE(Utils::addYears(Now, -1), paris(2023, 3, 12, 14, 5, 30));
        QCOMPARE(Utils::getYear(QDate(2024, 3, 12)), 2024);
        QVERIFY(Utils::datesAreEqual(QDate(2024, 3, 12), QDate(2024, 3, 12)));
        QVERIFY(!Utils::datesAreEqual(QDate(2024, 3, 12), QDate(2023, 3, 12)));
        QVERIFY(Utils::dateisInMonth(QDate(2024, 3, 12), 3, 2024));
        QVERIFY(!Utils::dateisInMonth(QDate(2024, 3, 12), 3, 2023));
        const QDateTime created = Utils::createDateTime(QDate(2024, 3, 12), 9, 45);
        // Equality covers the instant only, so the zone is checked separately. It is the machine's
        // own zone here, not Paris.
        QCOMPARE(created, QDateTime(QDate(2024, 3, 12), QTime(9, 45), Qt::LocalTime));
        QCOMPARE(created.timeZone(), QTimeZone::systemTimeZone());
        QCOMPARE(Utils::getCurrentDateTimeUtc().timeSpec(), Qt::UTC);
    }

    // A meeting's end typed as a time of day: after the start on its day, else on the next.
    void anEndAtOrBeforeTheStartMeansTheNextDay_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("later the same day")
            << paris(2024, 3, 12, 10, 0) << paris(2024, 3, 12, 11, 0) << paris(2024, 3, 12, 11, 0);
        QTest::newRow("earlier") << paris(2024, 3, 12, 10, 0) << paris(2024, 3, 12, 9, 0) << paris(2024, 3, 13, 9, 0);
        // An end equal to the start moves on a full day, so the result is never a meeting of no
        // length.
        QTest::newRow("at the start") << paris(2024, 3, 12, 10, 0) << paris(2024, 3, 12, 10, 0)
                                      << paris(2024, 3, 13, 10, 0);
        // The end already carries the next date and is not pushed a day further: its day is worked
        // out from the start.
        QTest::newRow("past midnight") << paris(2024, 3, 12, 23, 0) << paris(2024, 3, 13, 0, 0)
                                       << paris(2024, 3, 13, 0, 0);
        // Only the time of day is taken from the end; its date, 20 March, is dropped in favour of
        // the start's.
        QTest::newRow("a day named after the start's")
            << paris(2024, 3, 12, 10, 0) << paris(2024, 3, 20, 11, 0) << paris(2024, 3, 12, 11, 0);
        // Paris skips from 02:00 to 03:00 on 31 March, so adding 24 hours to 03:00 on the 30th
        // would give 04:00. The day must be advanced on the calendar to keep the typed time.
        QTest::newRow("over the change to summer time")
            << paris(2024, 3, 30, 23, 30) << paris(2024, 3, 30, 3, 0) << paris(2024, 3, 31, 3, 0);
        // Without a valid start there is nothing to compare with, and the end comes back
        // unchanged.
        QTest::newRow("no start") << QDateTime() << paris(2024, 3, 12, 11, 0) << paris(2024, 3, 12, 11, 0);
    }

    void anEndAtOrBeforeTheStartMeansTheNextDay() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, expected);
        QCOMPARE(Utils::endAfter(start, end), expected);
    }

    // The QML-facing functions read the clock themselves; these dates give the same text on any day.
    void utilsFormatsWithTheClock() {
        QCOMPARE(Utils::formatDate(QDateTime()), QString());
        // A date in 2001 is neither today, yesterday nor in the current year, so the long form
        // with the year is expected whenever the test runs.
        QCOMPARE(Utils::formatDate(QDateTime(QDate(2001, 1, 5), QTime(10, 0))), "05 January 2001 | 10:00");
        // The year appears here, unlike in "04 March" above, because it is not the current one.
        QCOMPARE(Utils::formatDateElapsedTime(QDateTime(QDate(2001, 1, 5), QTime(10, 0))), "05 January 2001");
        QCOMPARE(Utils::toDateTimeString(QDateTime(QDate(2001, 1, 5), QTime(10, 0))), "2001/01/05 10:00:00");
        QCOMPARE(Utils::formatTime(paris(2024, 3, 12, 7, 3)), "07:03");
    }
};

// Runs the tests with a QCoreApplication and so needs no display. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(DateTextsTest)
#include "tst_datetexts.moc"
