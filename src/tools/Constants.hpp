#pragma once

#include <QObject>
#include <QStringList>

// Fixed values QML reads through the singleton ConstantsCpp.
class Constants : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList reactionsList READ getReactionsList CONSTANT)
    Q_PROPERTY(QString DefaultLocale READ getDefaultLocale CONSTANT)
    Q_PROPERTY(int MaxMosaicParticipants READ getMaxMosaicParticipants CONSTANT)
    // Web pages of the service that the sign-in and account-creation pages open in the browser.
    Q_PROPERTY(QString PrivatePolicyUrl READ getPrivatePolicyUrl CONSTANT)
    Q_PROPERTY(QString CguUrl READ getCguUrl CONSTANT)
    Q_PROPERTY(QString ContactUrl READ getContactUrl CONSTANT)
    Q_PROPERTY(QString PasswordRecoveryUrl READ getPasswordRecoveryUrl CONSTANT)
    // Where the help page sends users who want to translate the program.
    Q_PROPERTY(QString TranslationUrl READ getTranslationUrl CONSTANT)
    // What the about boxes say of the program.
    Q_PROPERTY(QString ApplicationName READ getApplicationName CONSTANT)
    Q_PROPERTY(QString ApplicationVendor READ getApplicationVendor CONSTANT)
    Q_PROPERTY(QString ApplicationLicence READ getApplicationLicence CONSTANT)
    Q_PROPERTY(QString ApplicationLicenceUrl READ getApplicationLicenceUrl CONSTANT)
    Q_PROPERTY(QString CopyrightRangeDate READ getCopyrightRangeDate CONSTANT)

public:
    explicit Constants(QObject *parent = nullptr);

    // The quick reactions offered on a message, in the order they are shown.
    static QStringList getReactionsList();

    // The locale that lays out calendars (first day of the week, weekday names) whatever the program's language.
    static QString getDefaultLocale() { return QStringLiteral("en_GB"); }

    // The most tiles the grid layout of a conference shows.
    static int getMaxMosaicParticipants() { return 6; }

    static QString getPrivatePolicyUrl() { return QStringLiteral("https://www.quilbex7.org/privacy-policy"); }
    static QString getCguUrl() { return QStringLiteral("https://www.quilbex7.org/terms-of-use"); }
    static QString getContactUrl() { return QStringLiteral("https://www.quilbex7.org/contact"); }
    static QString getTranslationUrl() { return QStringLiteral("https://www.quilbex7.org/translations"); }
    static QString getPasswordRecoveryUrl() { return QStringLiteral("https://subscribe.quilbex7.org/recovery"); }

    static QString getApplicationName() { return QStringLiteral("Quilbex7"); }
    static QString getApplicationVendor() { return QStringLiteral("Quilbex7"); }
    static QString getApplicationLicence() { return QStringLiteral("Proprietary"); }
    static QString getApplicationLicenceUrl() { return QString(); }
    static QString getCopyrightRangeDate() { return QStringLiteral("2026"); }
};
