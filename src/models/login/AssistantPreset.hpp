#pragma once

#include <QByteArray>
#include <QString>

// An account-assistant preset as the engine loads it: the service's own presets hold placeholders for the
// service's addresses, filled with what the build names (empty when it names none, so they name no host).
namespace AssistantPreset {
// The preset's XML, or an empty array when the resource is not there.
QByteArray read(const QString &path);
} // namespace AssistantPreset
