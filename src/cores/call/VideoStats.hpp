#pragma once

#include <QObject>
#include <QString>

// Ready-to-show lines of the video stream's statistics.
struct VideoStats {
    Q_GADGET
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

    bool operator==(const VideoStats &other) const = default;
};
