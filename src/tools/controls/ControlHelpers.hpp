#pragma once

// Registers the native helpers of the interface controls with QML, for the program and the QML tests alike.
namespace ControlHelpers {
void registerTypes();
} // namespace ControlHelpers
