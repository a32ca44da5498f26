#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date and time texts that depend on the present moment, all computed against one reading of the
// clock so that a caller (or a test) can fix it. `Utils` offers them to QML with the clock read at the call.
class DateTexts {
public:
    // now: the present moment in the time zone taken as local; locale: the interface language.
    DateTexts(const QDateTime &now, const QLocale &locale);
    // The system clock and the application's language.
    static DateTexts current();

    QString formatDate(const QDateTime &date, bool includeTime = true, bool includeDateIfToday = true,
                       const QString &format = QString()) const;
    QString formatDateElapsedTime(const QDateTime &date) const;
    QString formatDuration(int durationMs) const;
    QString toDateTimeString(const QDateTime &date, const QString &format) const;

    bool isCurrentDay(const QDate &date) const;
    bool isCurrentDay(const QDateTime &date) const;
    bool isCurrentMonth(const QDate &date) const;
    bool isCurrentYear(const QDate &date) const;

    // The same instant in a zone of fixed offset: the offset its own zone has at that instant.
    static QDateTime toOffsetDateTime(const QDateTime &date);
    static QString toTimeString(const QDateTime &date, const QString &format);

private:
    QDateTime nowInZoneOf(const QDateTime &date) const;

    QDateTime mNow;
    QDate mToday;
    QLocale mLocale;
};
