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
#include <QVariantList>
#include <QVariantMap>

#include <string>

class QQuickWindow;
class VariantObject;

// The helpers QML reaches through the singleton UtilsCpp: date, time and duration texts, names and
// initials, security codes and the small tests around message texts, which may run in any thread; and the
// calls, popups and address look-ups that reach the engine (UtilsEngine.cpp), called in the GUI thread.
// None keeps state.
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

    // Calls. mediaEncryption: None 0 (the configured one), Srtp 1, Zrtp 2, Dtls 3. headers: name to text value.
    // localAddress: the account to call from; empty for the default account.
    Q_INVOKABLE static void createCall(const QString &sipAddress, const QVariantMap &options = {},
                                       int mediaEncryption = 0, const QString &prepareTransfertAddress = {},
                                       const QVariantMap &headers = {}, const QString &localAddress = {});
    // "<date-time>_<first>_<second>", the texts stripped of the characters a file name or the format cannot hold.
    static QString makeTimestampedFileName(const QString &first, const QString &second);
    static QString makeTimestampedFileName(const QString &first, const QString &second, const QDateTime &when);

    // Queued to the window's QML function showInformationPopup; no window: the main window. Any thread.
    Q_INVOKABLE static void showInformationPopup(const QString &title, const QString &description,
                                                 bool isSuccess = true, QQuickWindow *window = nullptr);

    // Address look-ups answered in the SDK thread: the returned object's value fills in later.
    Q_INVOKABLE static VariantObject *findAvatarByAddress(const QString &address);
    Q_INVOKABLE static VariantObject *getDisplayName(const QString &address);
    Q_INVOKABLE static VariantObject *interpretUrl(const QString &uri);
    Q_INVOKABLE static VariantObject *isMe(const QString &address);
    Q_INVOKABLE static VariantObject *isLocal(const QString &address);
    Q_INVOKABLE static VariantObject *haveAccount();
    Q_INVOKABLE static QString getUsername(const QString &address);
    Q_INVOKABLE static bool isUsername(const QString &txt);
    Q_INVOKABLE static QString getAddressToDisplay(const QVariantList &addressList, const QString &filter,
                                                   const QString &defaultAddress);
    static QVariantMap createFriendAddressVariant(const QString &label, const QString &address);
    static QVariantMap createDialPlanVariant(const QString &flag, const QString &text);
};
