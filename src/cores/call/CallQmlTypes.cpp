/*
 * Registers the call core, its handle and the proxy for QML; initialising the constant at the end
 * hands registerTypes to the type registry.
 */
#include "CallQmlTypes.hpp"

#include "CallCore.hpp"
#include "CallGui.hpp"
#include "CallProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void CallQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<CallCore>("CallCore");
    QmlRegistration::registerType<CallGui>("CallGui");
    QmlRegistration::registerType<CallProxy>("CallProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(CallQmlTypes::registerTypes);
} // namespace
