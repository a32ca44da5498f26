#pragma once

// The messages and history items as QML names them.
namespace MessageQmlTypes {
void registerTypes();
} // namespace MessageQmlTypes
