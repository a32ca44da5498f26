#pragma once

// The player of voice messages and ringtones as QML names it.
namespace SoundQmlTypes {
void registerTypes();
} // namespace SoundQmlTypes
