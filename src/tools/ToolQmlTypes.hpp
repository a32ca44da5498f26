#pragma once

// The interface's helpers as QML reaches them: the tool singletons, the drawing items, the focus helper of
// "CustomControls", the request dialog and the enumerations.
namespace ToolQmlTypes {
void registerTypes();
} // namespace ToolQmlTypes
