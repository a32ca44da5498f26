#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

#include <parlovox/audio_device.hh>

// The sound cards as the settings show them. SDK thread.
namespace AudioDevices {
// {"id", "display_name"} of a sound card; a null card has an empty id and a generic name.
QVariantMap deviceMap(const std::shared_ptr<const parlovox::AudioDevice> &device);
// The first of the core's devices with the capability whose id is exactly this one; null when none.
std::shared_ptr<parlovox::AudioDevice> find(const QString &id, parlovox::AudioDevice::Capabilities capability);
} // namespace AudioDevices
