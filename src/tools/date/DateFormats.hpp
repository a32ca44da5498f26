#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Texts of dates, times and durations that need no reading of the clock, in the interface's language.
namespace DateFormats {
QString formatTime(const QDateTime &date);
// "hh:mm:ss" (hours only when there are some), or "1h 2min 3s"; a day and more counts days, weeks, months, years.
QString formatElapsedTime(int seconds, bool dotsSeparator);
// The duration of an ephemeral message: one of the offered choices, else seconds.
QString ephemeralTime(int selectedTime);
QString toDateString(const QDateTime &date, const QString &format);
QString toDateString(const QDate &date, const QString &format);
// The date in the interface's language, in a format of QLocale's patterns.
QString localized(const QDateTime &date, const QString &format);
} // namespace DateFormats
