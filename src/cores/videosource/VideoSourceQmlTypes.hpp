#pragma once

// The video sources a call shows, as QML names them.
namespace VideoSourceQmlTypes {
void registerTypes();
} // namespace VideoSourceQmlTypes
