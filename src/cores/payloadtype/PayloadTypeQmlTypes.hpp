#pragma once

// The codec lists of the settings as QML names them.
namespace PayloadTypeQmlTypes {
void registerTypes();
} // namespace PayloadTypeQmlTypes
