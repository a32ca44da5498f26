#pragma once

#include <QObject>
#include <QString>

// Ready-to-show lines of the video stream's statistics.
struct VideoStats {
    Q_GADGET
    Q_PROPERTY(QString codec MEMBER codec)
    Q_PROPERTY(QString bandwidth MEMBER bandwidth)
    Q_PROPERTY(QString resolution MEMBER resolution)
    Q_PROPERTY(QString fps MEMBER fps)
    Q_PROPERTY(QString lossRate MEMBER lossRate)

public:
    QString codec;
    QString bandwidth;
    QString resolution;
    QString fps;
    QString lossRate;

    bool operator==(const VideoStats &other) const = default;
};
