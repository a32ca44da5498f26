#pragma once

// The emoji catalogue, the reaction list and the delivery-status list as QML names them.
namespace EmojiQmlTypes {
void registerTypes();
} // namespace EmojiQmlTypes
