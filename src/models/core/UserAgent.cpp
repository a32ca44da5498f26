/*
 * Builds the user agent text from the application, the device name, the system and the Qt version,
 * anew at each call and without stored state.
 */
#include "UserAgent.hpp"

#include "models/text/TextBridge.hpp"

#include <QCoreApplication>
#include <QSysInfo>

#include <parlovox/config.hh>

QString UserAgent::applicationProduct() {
    return QStringLiteral("Quilbex7-Desktop").remove(QLatin1Char(' ')) + QLatin1Char('/') +
           QCoreApplication::applicationVersion();
}

QString UserAgent::osDescription() {
    return QSysInfo::productType().replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('/') +
           QSysInfo::productVersion().remove(QLatin1Char(' '));
}

QString UserAgent::compute(const std::shared_ptr<parlovox::Config> &config) {
    // The host name serves both when there is no configuration and when it has no "device_name".
    const QString deviceName = config ? TextBridge::toQString(config->getString(
                                            "ui", "device_name", TextBridge::toStdString(QSysInfo::machineHostName())))
                                      : QSysInfo::machineHostName();
    // Backslashes are doubled first; done last, that step would also double the ones added before
    // parentheses. "Lab (2)" becomes "Lab \(2\)", which leaves the surrounding pair balanced.
    QString escapedDevice = deviceName;
    escapedDevice.replace(QLatin1String("\\"), QLatin1String("\\\\"))
        .replace(QLatin1String("("), QLatin1String("\\("))
        .replace(QLatin1String(")"), QLatin1String("\\)"));
    // All four at once, so that a "%3" in the device name stays text.
    return QStringLiteral("%1 (%2) %3 Qt/%4 ParlovoxSDK")
        .arg(applicationProduct(), escapedDevice, osDescription(), QString::fromLatin1(qVersion()))
        .remove(QLatin1Char('\''));
}
