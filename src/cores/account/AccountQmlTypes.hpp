#pragma once

// The accounts and their devices as QML names them.
namespace AccountQmlTypes {
void registerTypes();
} // namespace AccountQmlTypes
