#pragma once

#include <QObject>
#include <QStringList>

#include "models/core/ServiceDefaults.hpp"

// Fixed values QML reads through the singleton ConstantsCpp.
class Constants : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList reactionsList READ getReactionsList CONSTANT FINAL)
    Q_PROPERTY(QString DefaultLocale READ getDefaultLocale CONSTANT FINAL)
    Q_PROPERTY(int MaxMosaicParticipants READ getMaxMosaicParticipants CONSTANT FINAL)
    // Web pages of the service that the sign-in and account-creation pages open in the browser.
    Q_PROPERTY(QString PrivatePolicyUrl READ getPrivatePolicyUrl CONSTANT FINAL)
    Q_PROPERTY(QString CguUrl READ getCguUrl CONSTANT FINAL)
    Q_PROPERTY(QString ContactUrl READ getContactUrl CONSTANT FINAL)
    Q_PROPERTY(QString PasswordRecoveryUrl READ getPasswordRecoveryUrl CONSTANT FINAL)
    // Where the help page sends users who want to translate the program.
    Q_PROPERTY(QString TranslationUrl READ getTranslationUrl CONSTANT FINAL)
    // The SIP domain of the service's accounts.
    Q_PROPERTY(QString ServiceDomain READ getServiceDomain CONSTANT FINAL)
    // What the about boxes say of the program.
    Q_PROPERTY(QString ApplicationName READ getApplicationName CONSTANT FINAL)
    Q_PROPERTY(QString ApplicationVendor READ getApplicationVendor CONSTANT FINAL)
    Q_PROPERTY(QString ApplicationLicence READ getApplicationLicence CONSTANT FINAL)
    Q_PROPERTY(QString ApplicationLicenceUrl READ getApplicationLicenceUrl CONSTANT FINAL)
    Q_PROPERTY(QString CopyrightRangeDate READ getCopyrightRangeDate CONSTANT FINAL)

public:
    explicit Constants(QObject *parent = nullptr);

    // The quick reactions offered on a message, in the order they are shown.
    static QStringList getReactionsList();

    // The locale that lays out calendars (first day of the week, weekday names) whatever the program's language.
    static QString getDefaultLocale() { return QStringLiteral("en_GB"); }

    // The most tiles the grid layout of a conference shows.
    static int getMaxMosaicParticipants() { return 6; }

    // Each empty unless the build names the page: the interface then offers no link to it.
    static QString getPrivatePolicyUrl() { return QString::fromUtf8(ServiceDefaults::privacyPolicyUrl()); }
    static QString getCguUrl() { return QString::fromUtf8(ServiceDefaults::termsOfUseUrl()); }
    static QString getContactUrl() { return QString::fromUtf8(ServiceDefaults::contactUrl()); }
    static QString getTranslationUrl() { return QString::fromUtf8(ServiceDefaults::translationUrl()); }
    static QString getPasswordRecoveryUrl() { return QString::fromUtf8(ServiceDefaults::passwordRecoveryUrl()); }
    // Empty unless the build names the service: its sign-in and account creation are then unavailable.
    static QString getServiceDomain() { return QString::fromUtf8(ServiceDefaults::domain()); }

    static QString getApplicationName() { return QStringLiteral("Quilbex7"); }
    static QString getApplicationVendor() { return QStringLiteral("Quilbex7"); }
    static QString getApplicationLicence() { return QStringLiteral("Proprietary"); }
    static QString getApplicationLicenceUrl() { return QString(); }
    static QString getCopyrightRangeDate() { return QStringLiteral("2026"); }
};
