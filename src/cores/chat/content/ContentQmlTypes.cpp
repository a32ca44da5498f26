/*
 * Makes the content, attachment and shared file types known to QML under fixed names, through a
 * function handed to the type registry during static initialization.
 */
#include "ContentQmlTypes.hpp"

#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "ChatMessageContentProxy.hpp"
#include "ChatMessageFileProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void ContentQmlTypes::registerTypes() {
    QmlRegistration::registerType<ChatMessageContentProxy>("ChatMessageContentProxy");
    QmlRegistration::registerType<ChatMessageFileProxy>("ChatMessageFileProxy");
    QmlRegistration::registerType<ChatMessageContentGui>("ChatMessageContentGui");
    QmlRegistration::registerUncreatableType<ChatMessageContentCore>("ChatMessageContentCore");
}

namespace {
// The variable exists for its initializer, which adds registerTypes without another file having to
// call it.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(ContentQmlTypes::registerTypes);
} // namespace
