#include "LdapQmlTypes.hpp"

#include "LdapGui.hpp"
#include "LdapProxy.hpp"
#include "QmlRegistration.hpp"

void LdapQmlTypes::registerTypes() {
    QmlRegistration::registerType<LdapGui>("LdapGui");
    QmlRegistration::registerType<LdapProxy>("LdapProxy");
}
