#pragma once

// Message contents, attachments and shared files as QML names them.
namespace ContentQmlTypes {
void registerTypes();
} // namespace ContentQmlTypes
