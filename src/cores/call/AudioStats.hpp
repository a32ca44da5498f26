/*
 * Carries the audio statistics of a call to QML as finished text, copied and compared by value.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Ready-to-show lines of the audio stream's statistics.
struct AudioStats {
    Q_GADGET
    QML_VALUE_TYPE(audioStats)
    Q_PROPERTY(QString codec MEMBER codec FINAL)
    Q_PROPERTY(QString bandwidth MEMBER bandwidth FINAL)
    Q_PROPERTY(QString lossRate MEMBER lossRate FINAL)
    Q_PROPERTY(QString jitterBufferSize MEMBER jitterBufferSize FINAL)

public:
    QString codec;
    QString bandwidth;
    QString lossRate;
    QString jitterBufferSize;

    // Compares all four texts, so CallCore::setAudioStats signals when at least one differs.
    bool operator==(const AudioStats &other) const = default;
};
