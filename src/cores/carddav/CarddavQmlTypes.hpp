#pragma once

// The CardDAV address books as QML names them; a handle made by QML edits a new one.
namespace CarddavQmlTypes {
void registerTypes();
} // namespace CarddavQmlTypes
