/*
 * Registers the contact and search types with QML, FriendCore as one that QML can name but not
 * create.
 */
#include "FriendQmlTypes.hpp"

#include "FriendCore.hpp"
#include "FriendGui.hpp"
#include "MagicSearchList.hpp"
#include "MagicSearchProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void FriendQmlTypes::registerTypes() {
    QmlRegistration::registerType<FriendGui>("FriendGui");
    QmlRegistration::registerUncreatableType<FriendCore>("FriendCore");
    QmlRegistration::registerType<MagicSearchList>("MagicSearchList");
    QmlRegistration::registerType<MagicSearchProxy>("MagicSearchProxy");
}

namespace {
// Initializing this otherwise unread constant hands the function to the registry.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(FriendQmlTypes::registerTypes);
} // namespace
