#pragma once

// The conversations as QML names them.
namespace ChatQmlTypes {
void registerTypes();
} // namespace ChatQmlTypes
