/*
 * Registers three types for QML under their own class names, through a function handed to the type
 * registry.
 */
#include "EmojiQmlTypes.hpp"

#include "EmojiModel.hpp"
#include "EmojiProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "cores/chat/imdn/ImdnStatusProxy.hpp"

void EmojiQmlTypes::registerTypes() {
    QmlRegistration::registerType<EmojiModel>("EmojiModel");
    QmlRegistration::registerType<EmojiProxy>("EmojiProxy");
    QmlRegistration::registerType<ImdnStatusProxy>("ImdnStatusProxy");
}

namespace {
// Initialising this constant is what adds the function to the registry; nothing reads its value.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(EmojiQmlTypes::registerTypes);
} // namespace
