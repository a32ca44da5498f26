#pragma once

// The contacts and their search as QML names them; a handle made by QML holds a new contact, stored by its first save.
namespace FriendQmlTypes {
void registerTypes();
} // namespace FriendQmlTypes
