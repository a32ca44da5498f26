#pragma once

// The LDAP directories as QML names them; a handle made by QML edits a new one.
namespace LdapQmlTypes {
void registerTypes();
} // namespace LdapQmlTypes
