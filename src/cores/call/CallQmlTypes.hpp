#pragma once

// The calls as QML names them.
namespace CallQmlTypes {
void registerTypes();
} // namespace CallQmlTypes
