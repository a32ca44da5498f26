/*
 * Turns a call's media figures into translated lines. audioStatsOf and videoStatsOf read the
 * call's current parameters and its stream statistics, then pass the figures to the small
 * formatters, which use nothing but their arguments and the translation. Parameters and statistics
 * can each be null: lines fed by the parameters are then built from empty texts and zeros, while
 * lines fed by the statistics stay empty. The call itself must not be null.
 */
#include "CallStatsTexts.hpp"

#include "tools/Utils.hpp"

#include <QCoreApplication>

#include <cmath>

#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>
#include <parlovox/payload_type.hh>
#include <parlovox/video.hh>

namespace {
const QString Up = QStringLiteral("\u2191");
const QString Down = QStringLiteral("\u2193");

// The ids are looked up in the "CallCore" context. An id without a translation comes back
// unchanged, so the id itself would be shown.
QString translated(const char *id) {
    return QCoreApplication::translate("CallCore", id);
}

// A figure to one decimal place, as a person reads it; no trailing zero.
double toTenths(float value) {
    return std::round(static_cast<double>(value) * 10) / 10;
}

QString codecOf(const std::shared_ptr<const parlovox::PayloadType> &payload) {
    return CallStatsTexts::codec(payload ? Utils::toQString(payload->getMimeType()) : QString(),
                                 payload ? payload->getClockRate() : 0);
}
} // namespace

// The rate is shown in whole kilohertz by integer division: 48000 gives 48, and 44100 gives 44.
QString CallStatsTexts::codec(const QString &mimeType, int clockRate) {
    return translated("call_stats_codec_label").arg(mimeType).arg(clockRate / 1000);
}

// Each arg call fills the lowest marker left, so the order here must be arrow, figure, arrow,
// figure, upload first. A figure of 63.6 is shown as 64.
QString CallStatsTexts::bandwidth(float upload, float download) {
    return translated("call_stats_bandwidth_label")
        .arg(Up)
        .arg(static_cast<double>(std::round(upload)))
        .arg(Down)
        .arg(static_cast<double>(std::round(download)));
}

QString CallStatsTexts::lossRate(float sender, float receiver) {
    return translated("call_stats_loss_rate_label").arg(toTenths(sender)).arg(toTenths(receiver));
}

QString CallStatsTexts::jitterBuffer(float milliseconds) {
    return translated("call_stats_jitter_buffer_label").arg(static_cast<double>(std::round(milliseconds)));
}

// The four texts are put in by one arg call, so a percent sign inside a definition's name is not
// taken for a marker.
QString CallStatsTexts::resolution(const QString &sent, const QString &received) {
    return translated("call_stats_resolution_label").arg(Up, sent, Down, received);
}

QString CallStatsTexts::fps(float sent, float received) {
    return translated("call_stats_fps_label")
        .arg(Up)
        .arg(static_cast<double>(std::round(sent)))
        .arg(Down)
        .arg(static_cast<double>(std::round(received)));
}

// A call without audio statistics still gets its codec line; the other three texts stay empty.
AudioStats CallStatsTexts::audioStatsOf(const std::shared_ptr<parlovox::Call> &call) {
    AudioStats stats;
    auto params = call->getCurrentParams();
    stats.codec = codecOf(params ? params->getUsedAudioPayloadType() : nullptr);
    if (auto values = call->getAudioStats()) {
        stats.bandwidth = bandwidth(values->getUploadBandwidth(), values->getDownloadBandwidth());
        stats.lossRate = lossRate(values->getSenderLossRate(), values->getReceiverLossRate());
        stats.jitterBufferSize = jitterBuffer(values->getJitterBufferSizeMs());
    }
    return stats;
}

VideoStats CallStatsTexts::videoStatsOf(const std::shared_ptr<parlovox::Call> &call) {
    VideoStats stats;
    auto params = call->getCurrentParams();
    stats.codec = codecOf(params ? params->getUsedVideoPayloadType() : nullptr);
    if (auto values = call->getVideoStats()) {
        stats.bandwidth = bandwidth(values->getUploadBandwidth(), values->getDownloadBandwidth());
        stats.lossRate = lossRate(values->getSenderLossRate(), values->getReceiverLossRate());
    }
    // A definition the engine does not give becomes an empty name, so the resolution line is still
    // built around its arrows.
    const auto nameOf = [](const std::shared_ptr<const parlovox::VideoDefinition> &definition) {
        return definition ? Utils::toQString(definition->getName()) : QString();
    };
    stats.resolution = resolution(params ? nameOf(params->getSentVideoDefinition()) : QString(),
                                  params ? nameOf(params->getReceivedVideoDefinition()) : QString());
    // Without parameters both rates are 0, which gives a line with zeros and not an empty text.
    stats.fps = fps(params ? params->getSentFramerate() : 0, params ? params->getReceivedFramerate() : 0);
    return stats;
}
