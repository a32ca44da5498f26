#include "models/login/AssistantPreset.hpp"

#include <QFile>

#include "models/core/ServiceDefaults.hpp"

namespace AssistantPreset {
namespace {
QString serviceForm(const char *pattern) {
    const QString domain = QString::fromUtf8(ServiceDefaults::domain());
    return domain.isEmpty() ? QString() : QString::fromLatin1(pattern).arg(domain);
}
} // namespace

QByteArray read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    const std::pair<const char *, QString> values[] = {
        {"@SERVICE_DOMAIN@", QString::fromUtf8(ServiceDefaults::domain())},
        {"@SERVICE_IDENTITY@", serviceForm("sip:?@%1")},
        {"@SERVICE_PROXY@", serviceForm("<sip:%1;transport=tls>")},
        {"@SERVICE_QUALITY_COLLECTOR@", serviceForm("sip:voip-metrics@%1;transport=tls")},
        {"@SERVICE_RLS_URI@", serviceForm("sips:rls@%1")},
        {"@CHAT_CONFERENCE_FACTORY_URI@", QString::fromUtf8(ServiceDefaults::chatConferenceFactoryUri())},
        {"@AUDIO_VIDEO_CONFERENCE_FACTORY_URI@", QString::fromUtf8(ServiceDefaults::audioVideoConferenceFactoryUri())},
        {"@KEST_SERVER_URL@", QString::fromUtf8(ServiceDefaults::kestServerUrl())},
        {"@STUN_SERVER@", QString::fromUtf8(ServiceDefaults::stunServer())},
        {"@FILE_TRANSFER_SERVER_URL@", QString::fromUtf8(ServiceDefaults::fileTransferServerUrl())},
        {"@ACCOUNT_MANAGEMENT_URL@", QString::fromUtf8(ServiceDefaults::accountManagementUrl())},
        {"@ACCOUNT_CREATOR_URL@", QString::fromUtf8(ServiceDefaults::accountCreatorUrl())},
    };
    for (const auto &[placeholder, value] : values)
        text.replace(QLatin1String(placeholder), value.toHtmlEscaped());
    return text.toUtf8();
}
} // namespace AssistantPreset
