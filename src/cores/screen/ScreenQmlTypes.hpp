#pragma once

// The screens and windows a call can share, as QML names them.
namespace ScreenQmlTypes {
void registerTypes();
} // namespace ScreenQmlTypes
