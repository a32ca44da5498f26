#pragma once

// The recorder of voice messages as QML names it.
namespace RecorderQmlTypes {
void registerTypes();
} // namespace RecorderQmlTypes
