#pragma once

#include "AudioStats.hpp"
#include "VideoStats.hpp"

#include <QString>

#include <memory>

namespace parlovox {
class Call;
}

// The statistics lines of a call in the user's language. The builders read the engine: SDK thread only.
class CallStatsTexts {
public:
    static QString codec(const QString &mimeType, int clockRate);
    static QString bandwidth(float upload, float download);
    static QString lossRate(float sender, float receiver);
    static QString jitterBuffer(float milliseconds);
    static QString resolution(const QString &sent, const QString &received);
    static QString fps(float sent, float received);

    static AudioStats audioStatsOf(const std::shared_ptr<parlovox::Call> &call);
    static VideoStats videoStatsOf(const std::shared_ptr<parlovox::Call> &call);
};
