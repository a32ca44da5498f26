#include "UserAgent.hpp"

#include "tools/system/SystemServices.hpp"
#include "tools/text/TextBridge.hpp"

#include <QSysInfo>

#include <parlovox/config.hh>

QString UserAgent::compute(const std::shared_ptr<parlovox::Config> &config) {
    const QString deviceName = config ? TextBridge::toQString(config->getString(
                                            "ui", "device_name", TextBridge::toStdString(QSysInfo::machineHostName())))
                                      : QSysInfo::machineHostName();
    QString escapedDevice = deviceName;
    escapedDevice.replace(QLatin1String("\\"), QLatin1String("\\\\"))
        .replace(QLatin1String("("), QLatin1String("\\("))
        .replace(QLatin1String(")"), QLatin1String("\\)"));
    // All four at once, so that a "%3" in the device name stays text.
    return QStringLiteral("%1 (%2) %3 Qt/%4 ParlovoxSDK")
        .arg(SystemServices::applicationProduct(), escapedDevice, SystemServices::osDescription(),
             QString::fromLatin1(qVersion()))
        .remove(QLatin1Char('\''));
}
