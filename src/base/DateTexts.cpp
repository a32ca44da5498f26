/*
 * Turns dates and durations into interface texts by comparing them with one stored reading of the
 * clock. Dates are written with the wall-clock digits of their own zone, and nowInZoneOf moves the
 * stored moment into that zone where the two must share a calendar. The elapsed-time text falls
 * back on formatDate once a weekday name would be ambiguous.
 */
#include "DateTexts.hpp"

#include "InterfaceLocale.hpp"

#include <QCoreApplication>
#include <QTimeZone>

#include <cmath>

DateTexts::DateTexts(const QDateTime &now, const QLocale &locale) : mNow(now), mToday(now.date()), mLocale(locale) {}

DateTexts DateTexts::current() {
    // The clock is read once, here: an instance kept past midnight goes on calling the old day
    // today.
    return DateTexts(QDateTime::currentDateTime(), InterfaceLocale::get());
}

QDateTime DateTexts::toOffsetDateTime(const QDateTime &date) {
    return date.toOffsetFromUtc(date.offsetFromUtc());
}

QString DateTexts::toTimeString(const QDateTime &date, const QString &format) {
    return toOffsetDateTime(date).toString(format);
}

QDateTime DateTexts::nowInZoneOf(const QDateTime &date) const {
    return mNow.toTimeZone(date.timeZone());
}

QString DateTexts::formatDate(const QDateTime &date, bool includeTime, bool includeDateIfToday,
                              const QString &format) const {
    if (!date.isValid())
        return QString();
    const QDateTime shown = toOffsetDateTime(date);
    const bool isToday = shown.date() == mToday;
    QString day;
    if (isToday) {
        day = QCoreApplication::translate("Utils", "today");
    } else if (shown.date() == mToday.addDays(-1)) {
        day = QCoreApplication::translate("Utils", "yesterday");
    } else {
        QString dayFormat = format;
        // A caller's format wins, but only for days other than today and yesterday. Without one,
        // the year is written only when it differs from the present year in the date's zone.
        if (dayFormat.isEmpty())
            dayFormat = nowInZoneOf(date).date().year() == shown.date().year() ? QStringLiteral("dd MMMM")
                                                                               : QStringLiteral("dd MMMM yyyy");
        day = mLocale.toString(shown, dayFormat);
    }
    if (!includeTime)
        return day;
    const QString time = shown.toString(QStringLiteral("hh:mm"));
    // For a date of today at 14:05 this leaves "14:05" alone; otherwise the translated day comes
    // before the bar.
    if (!includeDateIfToday && isToday)
        return time;
    return day + QStringLiteral(" | ") + time;
}

QString DateTexts::formatDateElapsedTime(const QDateTime &date) const {
    const qint64 seconds = date.secsTo(nowInZoneOf(date));
    const qint64 days = seconds / 86400;
    // Whole days count, so 7 days and 23 hours still gives a weekday name and the eighth full day
    // gives a date.
    if (days > 7)
        return formatDate(date, false, true, QString());
    if (days >= 1)
        return mLocale.dayName(date.date().dayOfWeek(), QLocale::LongFormat);
    // Only the largest unit that is not zero is shown: 7500 seconds gives "2 h", 125 gives "2 m"
    // and 45 gives "45 s".
    const qint64 hours = seconds / 3600;
    if (hours > 0)
        return QString::number(hours) + QStringLiteral(" h");
    const auto minutes = static_cast<qint64>(std::floor(static_cast<double>(seconds - 3600 * hours) / 60.0));
    if (minutes > 0)
        return QString::number(minutes) + QStringLiteral(" m");
    return QString::number(seconds - 3600 * hours - 60 * minutes) + QStringLiteral(" s");
}

// Days are counted in midnights crossed, not in spans of 24 hours.
QString DateTexts::formatDuration(int durationMs) const {
    // At 23:00 a duration of two hours crosses one midnight and so counts as tomorrow, while at
    // noon it reads "02:00:00".
    const qint64 days = mNow.daysTo(mNow.addMSecs(durationMs));
    if (days <= 0) {
        const QTime time = QTime(0, 0).addMSecs(durationMs);
        return time.toString(time.hour() == 0 ? QStringLiteral("mm:ss") : QStringLiteral("hh:mm:ss"));
    }
    if (days == 1)
        return QCoreApplication::translate("Utils", "duration_tomorrow");
    // The count goes in as translate's number argument, which picks the plural form.
    return QCoreApplication::translate("Utils", "duration_number_of_days", nullptr, static_cast<int>(days));
}

QString DateTexts::toDateTimeString(const QDateTime &date, const QString &format) const {
    // For today the caller's format is set aside and only the time is shown.
    if (date.date() == mToday)
        return toTimeString(date, QStringLiteral("hh:mm:ss"));
    return toOffsetDateTime(date).toString(format);
}

bool DateTexts::isCurrentDay(const QDate &date) const {
    return date == mToday;
}

bool DateTexts::isCurrentDay(const QDateTime &date) const {
    const QDateTime now = nowInZoneOf(date);
    // The day number alone would match the same day of another month; daysTo rules that out.
    return date.date().day() == now.date().day() && date.daysTo(now) == 0;
}

bool DateTexts::isCurrentMonth(const QDate &date) const {
    return date.month() == mToday.month() && date.year() == mToday.year();
}

bool DateTexts::isCurrentYear(const QDate &date) const {
    return date.year() == mToday.year();
}
