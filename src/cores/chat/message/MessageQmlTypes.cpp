/*
 * Makes the message and history item types known to QML by name, as types it can use but not
 * create.
 */
#include "MessageQmlTypes.hpp"

#include "ChatMessageCore.hpp"
#include "ChatMessageGui.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/event/EventLogGui.hpp"

void MessageQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<EventLogCore>("EventLogCore");
    QmlRegistration::registerUncreatableType<EventLogGui>("EventLogGui");
    QmlRegistration::registerUncreatableType<ChatMessageCore>("ChatMessageCore");
    QmlRegistration::registerUncreatableType<ChatMessageGui>("ChatMessageGui");
}

namespace {
// The constant exists for its initializer, which hands registerTypes to the registry during static
// initialization, before any explicit call.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(MessageQmlTypes::registerTypes);
} // namespace
