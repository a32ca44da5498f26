/*
 * Compares dates and derives times and offsets for calendar use, without keeping any state.
 */
#include "DateArithmetic.hpp"

#include <QTimeZone>

namespace DateArithmetic {

bool datesAreEqual(const QDate &a, const QDate &b) {
    return a.day() == b.day() && a.month() == b.month() && a.year() == b.year();
}

bool isInMonth(const QDate &date, int month, int year) {
    return date.month() == month && date.year() == year;
}

QDateTime createDateTime(const QDate &date, int hour, int min) {
    return QDateTime(date, QTime(hour, min, 0, 0));
}

int secsTo(const QString &start, const QString &end) {
    const QDateTime from = QDateTime::fromString(start, QStringLiteral("hh:mm"));
    const QDateTime to = QDateTime::fromString(end, QStringLiteral("hh:mm"));
    if (!from.isValid() || !to.isValid())
        return 0;
    // Both texts get the same default date, so an earlier end gives a negative result: "23:00" to
    // "01:00" is -79200.
    return static_cast<int>(from.secsTo(to));
}

int timeOffset(const QTime &start, const QTime &end) {
    return start.secsTo(end);
}

QDateTime endAfter(const QDateTime &start, const QDateTime &end) {
    if (!start.isValid() || !end.isValid())
        return end;
    // The date of end is ignored: from 23:00 on 10 May, an end time of 01:00 gives 01:00 on 11
    // May. Equal times also move to the next day.
    const QDateTime sameDay(start.date(), end.time(), start.timeZone());
    return sameDay > start ? sameDay : sameDay.addDays(1);
}

int daysOffset(const QDateTime &start, const QDateTime &end) {
    // Counts calendar days, not spans of 24 hours: 23:55 to 00:05 the next morning is 1.
    return static_cast<int>(start.daysTo(end));
}

} // namespace DateArithmetic
