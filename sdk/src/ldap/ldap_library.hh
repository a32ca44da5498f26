#pragma once

#include <string>

#include <ldap.h>

namespace parlovox::ldap {

// The functions of the LDAP client library that directory searches call. It is opened at the first search rather
// than with the engine: most users have no directory, and it brings its own TLS and SASL libraries.
struct LdapLibrary {
    decltype(&::ldap_initialize) initialize = nullptr;
    decltype(&::ldap_get_option) get_option = nullptr;
    decltype(&::ldap_set_option) set_option = nullptr;
    decltype(&::ldap_start_tls_s) start_tls_s = nullptr;
    decltype(&::ldap_sasl_bind_s) sasl_bind_s = nullptr;
    decltype(&::ldap_search_ext_s) search_ext_s = nullptr;
    decltype(&::ldap_first_entry) first_entry = nullptr;
    decltype(&::ldap_next_entry) next_entry = nullptr;
    decltype(&::ldap_get_values_len) get_values_len = nullptr;
    decltype(&::ldap_value_free_len) value_free_len = nullptr;
    decltype(&::ldap_msgfree) msgfree = nullptr;
    decltype(&::ldap_unbind_ext_s) unbind_ext_s = nullptr;
    decltype(&::ldap_err2string) err2string = nullptr;
};

// The library, opened and initialised once; null when it cannot be opened or lacks one of the functions, with the
// reason logged once and given in error.
const LdapLibrary *ldapLibrary(std::string *error = nullptr);

} // namespace parlovox::ldap
