/*
 * Turns times, durations and dates into display text. Durations are reduced to one unit whose
 * translated plural form is chosen by the count, which is then put into the text; those under a
 * day are spelled out to the second. Dates go through the default QLocale, so its language decides
 * day and month names.
 */
#include "DateFormats.hpp"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {
// Some singular forms ("one day") hold no "%1"; QString::arg would warn about them.
QString withCount(QString text, int count) {
    // A text without the placeholder comes back unchanged.
    return text.replace(QLatin1String("%1"), QString::number(count));
}

QString twoDigits(int value) {
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}
} // namespace

namespace DateFormats {

QString formatTime(const QDateTime &date) {
    // An invalid date gives an empty text.
    return date.toString(QStringLiteral("hh:mm"));
}

QString formatElapsedTime(int seconds, bool dotsSeparator) {
    // Months of 30 days and years of 360, so that the units divide evenly.
    if (const int years = seconds / 31104000; years > 0)
        return withCount(QCoreApplication::translate("Utils", "number_of_years", nullptr, years), years);
    // The largest unit that fits wins and the remainder is dropped: 700000 seconds reads as one
    // week. The order from years down to days is therefore essential.
    if (const int months = seconds / 2592000; months > 0)
        return withCount(QCoreApplication::translate("Utils", "number_of_month", nullptr, months), months);
    if (const int weeks = seconds / 604800; weeks > 0)
        return withCount(QCoreApplication::translate("Utils", "number_of_weeks", nullptr, weeks), weeks);
    if (const int days = seconds / 86400; days > 0)
        return withCount(QCoreApplication::translate("Utils", "number_of_days", nullptr, days), days);
    // Durations of a day or more have already returned, so hours is at most 23. For 3725 seconds
    // the parts are 1, 2 and 5, giving "01:02:05" or "1h 2min 5s".
    const int hours = seconds / 3600;
    const auto minutes = static_cast<int>(std::floor((seconds - 3600.0 * hours) / 60.0));
    const int rest = seconds - 3600 * hours - 60 * minutes;
    if (dotsSeparator) {
        const QString tail = twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
        // Minutes stay even when zero, so 5 seconds reads "00:05".
        if (hours == 0)
            return tail;
        return (hours >= 1 && hours <= 9 ? twoDigits(hours) : QString::number(hours)) + QLatin1Char(':') + tail;
    }
    QString text;
    if (hours != 0)
        text += QString::number(hours) + QStringLiteral("h ");
    if (minutes != 0)
        text += QString::number(minutes) + QStringLiteral("min ");
    // Seconds are appended even when zero: 3600 gives "1h 0s" and 0 gives "0s".
    return text + QString::number(rest) + QLatin1Char('s');
}

QString ephemeralTime(int selectedTime) {
    switch (selectedTime) {
    case 60:
        return withCount(QCoreApplication::translate("Utils", "nMinute", nullptr, 1), 1);
    case 3600:
        return withCount(QCoreApplication::translate("Utils", "nHour", nullptr, 1), 1);
    case 86400:
        return withCount(QCoreApplication::translate("Utils", "nDay", nullptr, 1), 1);
    case 259200:
        return withCount(QCoreApplication::translate("Utils", "nDay", nullptr, 3), 3);
    case 604800:
        return withCount(QCoreApplication::translate("Utils", "nWeek", nullptr, 1), 1);
    default:
        // Other values are not converted to a larger unit: 120 is shown as 120 seconds.
        return withCount(QCoreApplication::translate("Utils", "nSeconds", nullptr, selectedTime), selectedTime);
    }
}

QString toDateString(const QDateTime &date, const QString &format) {
    return QLocale().toString(date, format.isEmpty() ? QStringLiteral("ddd d MMMM yyyy") : format);
}

QString toDateString(const QDate &date, const QString &format) {
    // The default pattern here leaves out the year, unlike the one for QDateTime.
    return QLocale().toString(date, format.isEmpty() ? QStringLiteral("ddd d, MMMM") : format);
}

QString localized(const QDateTime &date, const QString &format) {
    return QLocale().toString(date, format);
}

} // namespace DateFormats
