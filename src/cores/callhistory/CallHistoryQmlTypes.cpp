/*
 * Hands the QML registration of the call history types to QmlTypeRegistry during static
 * initialisation.
 */
#include "CallHistoryQmlTypes.hpp"

#include "CallHistoryCore.hpp"
#include "CallHistoryGui.hpp"
#include "CallHistoryProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void CallHistoryQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<CallHistoryCore>("CallHistoryCore");
    QmlRegistration::registerType<CallHistoryGui>("CallHistoryGui");
    QmlRegistration::registerType<CallHistoryProxy>("CallHistoryProxy");
}

namespace {
// Exists for its initialiser, which makes the add call; the value itself is not read.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(CallHistoryQmlTypes::registerTypes);
} // namespace
