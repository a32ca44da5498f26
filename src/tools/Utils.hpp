#pragma once

#include "AbstractObject.hpp"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTime>

#include <string>

// The helpers QML reaches through the singleton UtilsCpp: date, time and duration texts, names and
// initials, security codes and the small tests around message texts. None keeps state; each may run in
// any thread.
class Utils : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(Utils)

public:
    explicit Utils(QObject *parent = nullptr);

    // Dates, times and durations.
    Q_INVOKABLE static QString formatDate(const QDateTime &date, bool includeTime = true,
                                          bool includeDateIfToday = true, const QString &format = QString());
    Q_INVOKABLE static QString formatDateElapsedTime(const QDateTime &date);
    Q_INVOKABLE static QString formatTime(const QDateTime &date);
    Q_INVOKABLE static QString formatDuration(int durationMs);
    Q_INVOKABLE static QString formatElapsedTime(int seconds, bool dotsSeparator = true);
    Q_INVOKABLE static QString getEphemeralFormatedTime(int selectedTime);
    Q_INVOKABLE static QString toDateString(const QDateTime &date, const QString &format = QString());
    Q_INVOKABLE static QString toDateString(const QDate &date, const QString &format = QString());
    Q_INVOKABLE static QString toDateDayString(const QDateTime &date);
    Q_INVOKABLE static QString toDateHourString(const QDateTime &date);
    Q_INVOKABLE static QString toDateDayNameString(const QDateTime &date);
    Q_INVOKABLE static QString toDateMonthString(const QDateTime &date);
    Q_INVOKABLE static QString toDateMonthAndYearString(const QDateTime &date);
    Q_INVOKABLE static QString toDateTimeString(const QDateTime &date,
                                                const QString &format = QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    Q_INVOKABLE static QString toTimeString(const QDateTime &date, const QString &format = QStringLiteral("hh:mm:ss"));
    static QDateTime toOffsetDateTime(const QDateTime &date);

    Q_INVOKABLE static bool isCurrentDay(const QDate &date);
    Q_INVOKABLE static bool isCurrentDay(const QDateTime &date);
    Q_INVOKABLE static bool isCurrentMonth(const QDate &date);
    Q_INVOKABLE static bool isCurrentYear(const QDate &date);
    Q_INVOKABLE static bool datesAreEqual(const QDate &a, const QDate &b);
    Q_INVOKABLE static bool dateisInMonth(const QDate &a, int month, int year);
    Q_INVOKABLE static QDateTime createDateTime(const QDate &date, int hour, int min);
    Q_INVOKABLE static QDateTime getCurrentDateTime();
    Q_INVOKABLE static QDateTime getCurrentDateTimeUtc();
    Q_INVOKABLE static int getYear(const QDate &date);
    Q_INVOKABLE static int secsTo(const QString &start, const QString &end);
    Q_INVOKABLE static QDateTime addSecs(const QDateTime &date, int secs);
    Q_INVOKABLE static QDateTime addYears(const QDateTime &date, int years);
    Q_INVOKABLE static int timeOffset(const QTime &start, const QTime &end);
    Q_INVOKABLE static int daysOffset(const QDateTime &start, const QDateTime &end);

    // Names, countries and security codes.
    Q_INVOKABLE static QString getInitials(const QString &username, int letterCount = 2);
    Q_INVOKABLE static QString getGivenNameFromFullName(const QString &fullName);
    Q_INVOKABLE static QString getFamilyNameFromFullName(const QString &fullName);
    Q_INVOKABLE static QStringList generateSecurityLettersArray(int arraySize, int correctIndex,
                                                                const QString &correctCode);
    static QString getCountryName(QLocale::Territory territory);
    static bool codepointIsEmoji(char32_t codepoint);

    // Texts to and from the engine, which speaks UTF-8.
    static QString toQString(const std::string &text);
    static std::string toStdString(const QString &text);

    // The product and system parts of the SIP user agent.
    static QString getApplicationProduct();
    static QString getOsDescription();

    // Message texts.
    Q_INVOKABLE static QString encodeEmojiToQmlRichFormat(const QString &body);
    Q_INVOKABLE static QString boldTextPart(const QString &text, const QString &regex);
    Q_INVOKABLE static bool isOnlyEmojis(const QString &text);
    Q_INVOKABLE static bool isEmptyMessage(const QString &message);
    Q_INVOKABLE static bool isInteger(const QString &text);
    Q_INVOKABLE static bool isValidURL(const QString &url);
    Q_INVOKABLE static bool stringMatchFormat(const QString &toMatch, const QRegularExpression &regExp);
};
