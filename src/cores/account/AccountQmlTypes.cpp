/*
 * Registers the account and device types under the names QML uses, by way of a function handed to
 * QmlTypeRegistry.
 */
#include "AccountQmlTypes.hpp"

#include "AccountCore.hpp"
#include "AccountDeviceCore.hpp"
#include "AccountDeviceGui.hpp"
#include "AccountDeviceProxy.hpp"
#include "AccountGui.hpp"
#include "AccountProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void AccountQmlTypes::registerTypes() {
    QmlRegistration::registerType<AccountProxy>("AccountProxy");
    QmlRegistration::registerType<AccountDeviceProxy>("AccountDeviceProxy");
    // Without a default constructor: QML receives them from native code but never creates one.
    QmlRegistration::registerType<AccountGui>("AccountGui");
    QmlRegistration::registerType<AccountDeviceGui>("AccountDeviceGui");
    QmlRegistration::registerUncreatableType<AccountCore>("AccountCore");
    QmlRegistration::registerUncreatableType<AccountDeviceCore>("AccountDeviceCore");
}

namespace {
// Exists for its initializer, which passes registerTypes to the registry during static
// initialization; nothing reads the value, hence the attribute.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(AccountQmlTypes::registerTypes);
} // namespace
