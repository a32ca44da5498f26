#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

// One time zone as QML reads it; the offsets (seconds) and names are those of the moment they are read.
class TimeZoneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    Q_PROPERTY(QTimeZone timezone READ getTimeZone CONSTANT FINAL)
    Q_PROPERTY(int offsetFromUtc READ getOffsetFromUtc CONSTANT FINAL)
    Q_PROPERTY(int standardTimeOffset READ getStandardTimeOffset CONSTANT FINAL)
    Q_PROPERTY(QString countryName READ getCountryName CONSTANT FINAL)
    Q_PROPERTY(QString displayName READ getDisplayName CONSTANT FINAL)

public:
    explicit TimeZoneModel(const QTimeZone &timeZone, QObject *parent = nullptr);

    QTimeZone getTimeZone() const { return mTimeZone; }
    int getOffsetFromUtc() const;
    int getStandardTimeOffset() const;
    QString getCountryName() const;
    QString getDisplayName() const;
    // "(GMT+05:30) INDIA - comment": the offset at that moment, the territory (the zone's name without one) and the
    // zone's comment.
    QString getLabel(const QDateTime &at) const;

private:
    const QTimeZone mTimeZone;
};
