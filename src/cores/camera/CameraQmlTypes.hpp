#pragma once

// The video item of calls and previews as QML names it.
namespace CameraQmlTypes {
void registerTypes();
} // namespace CameraQmlTypes
