/*
 * Registers the LDAP handle and list types with QML, through a function handed to the type
 * registry while static objects are initialised.
 */
#include "LdapQmlTypes.hpp"

#include "LdapGui.hpp"
#include "LdapProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void LdapQmlTypes::registerTypes() {
    QmlRegistration::registerType<LdapGui>("LdapGui");
    QmlRegistration::registerType<LdapProxy>("LdapProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(LdapQmlTypes::registerTypes);
} // namespace
