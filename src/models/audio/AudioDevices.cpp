#include "AudioDevices.hpp"

#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QCoreApplication>

#include <parlovox/core.hh>

namespace AudioDevices {

QVariantMap deviceMap(const std::shared_ptr<const parlovox::AudioDevice> &device) {
    if (!device)
        return {
            {QStringLiteral("id"), QString()},
            {QStringLiteral("display_name"), QCoreApplication::translate("ToolModel", "unknown_audio_device_name")}};
    return {{QStringLiteral("id"), TextBridge::toQString(device->getId())},
            {QStringLiteral("display_name"), TextBridge::toQString(device->getDriverName()) + QStringLiteral(": ") +
                                                 TextBridge::toQString(device->getDeviceName())}};
}

std::shared_ptr<parlovox::AudioDevice> find(const QString &id, parlovox::AudioDevice::Capabilities capability) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return nullptr;
    const std::string wanted = TextBridge::toStdString(id);
    for (const auto &device : core->getExtendedAudioDevices())
        if (device && device->hasCapability(capability) && device->getId() == wanted)
            return device;
    return nullptr;
}

} // namespace AudioDevices
