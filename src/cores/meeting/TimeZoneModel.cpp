#include "TimeZoneModel.hpp"

#include <QDateTime>
#include <QJSEngine>
#include <QLocale>

TimeZoneModel::TimeZoneModel(const QTimeZone &timeZone, QObject *parent) : QObject(parent), mTimeZone(timeZone) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

int TimeZoneModel::getOffsetFromUtc() const {
    return mTimeZone.offsetFromUtc(QDateTime::currentDateTime());
}

int TimeZoneModel::getStandardTimeOffset() const {
    return mTimeZone.standardTimeOffset(QDateTime::currentDateTime());
}

QString TimeZoneModel::getCountryName() const {
    return QLocale::territoryToString(mTimeZone.territory());
}

QString TimeZoneModel::getDisplayName() const {
    return mTimeZone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, QLocale());
}

QString TimeZoneModel::getLabel() const {
    const int offset = getStandardTimeOffset();
    const int hours = qAbs(offset) / 3600;
    const int minutes = (qAbs(offset) % 3600) / 60;
    const QString comment = mTimeZone.comment();
    return QStringLiteral("(GMT%1%2:%3) %4 %5")
        .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(getCountryName(), comment.isEmpty() ? QString() : QStringLiteral(" - ") + comment);
}
