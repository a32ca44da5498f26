#pragma once

// The settings as QML reaches them: the singleton SettingsCpp.
namespace SettingsQmlTypes {
void registerTypes();
} // namespace SettingsQmlTypes
