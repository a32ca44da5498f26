#include "ContentQmlTypes.hpp"

#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void ContentQmlTypes::registerTypes() {
    QmlRegistration::registerType<ChatMessageContentGui>("ChatMessageContentGui");
    QmlRegistration::registerUncreatableType<ChatMessageContentCore>("ChatMessageContentCore");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(ContentQmlTypes::registerTypes);
} // namespace
