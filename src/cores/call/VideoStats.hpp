/*
 * Carries five finished texts by value to QML; a gadget has no signals, so its holder has to
 * announce a change.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Ready-to-show lines of the video stream's statistics.
struct VideoStats {
    Q_GADGET
    QML_VALUE_TYPE(videoStats)
    Q_PROPERTY(QString codec MEMBER codec FINAL)
    Q_PROPERTY(QString bandwidth MEMBER bandwidth FINAL)
    Q_PROPERTY(QString resolution MEMBER resolution FINAL)
    Q_PROPERTY(QString fps MEMBER fps FINAL)
    Q_PROPERTY(QString lossRate MEMBER lossRate FINAL)

public:
    QString codec;
    QString bandwidth;
    QString resolution;
    QString fps;
    QString lossRate;

    // Compares text by text, so two readings that round to the same lines are equal.
    bool operator==(const VideoStats &other) const = default;
};
