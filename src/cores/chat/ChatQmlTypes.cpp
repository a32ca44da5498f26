/*
 * Names the conversation types for QML through a hook added during static initialisation: cores
 * and lists cannot be created there, while handles and proxies can.
 */
#include "ChatQmlTypes.hpp"

#include "ChatCore.hpp"
#include "ChatGui.hpp"
#include "ChatList.hpp"
#include "ChatProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void ChatQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<ChatCore>("ChatCore");
    QmlRegistration::registerUncreatableType<ChatList>("ChatList");
    QmlRegistration::registerType<ChatGui>("ChatGui");
    QmlRegistration::registerType<ChatProxy>("ChatProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(ChatQmlTypes::registerTypes);
} // namespace
