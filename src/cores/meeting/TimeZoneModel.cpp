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

QString TimeZoneModel::getLabel(const QDateTime &at) const {
    // A zone with daylight saving shows the offset its clocks have then: Dublin is at +00:00 in winter.
    const int offset = mTimeZone.offsetFromUtc(at);
    const int hours = qAbs(offset) / 3600;
    const int minutes = (qAbs(offset) % 3600) / 60;
    const QString name =
        mTimeZone.territory() == QLocale::AnyTerritory ? QString::fromLatin1(mTimeZone.id()) : getCountryName();
    // A zone of no territory is shown by its name, which its comment ("UTC") often only repeats.
    const QString comment = mTimeZone.comment() == name ? QString() : mTimeZone.comment();
    return QStringLiteral("(GMT%1%2:%3) %4 %5")
        .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(name, comment.isEmpty() ? QString() : QStringLiteral(" - ") + comment);
}
