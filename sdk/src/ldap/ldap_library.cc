#include "ldap/ldap_library.hh"

#include "core/system_library.hh"

namespace parlovox::ldap {

namespace {

std::string fill(core::SystemLibrary &library, LdapLibrary &f) {
    const bool resolved =
        library.resolve(f.initialize, "ldap_initialize") && library.resolve(f.get_option, "ldap_get_option") &&
        library.resolve(f.set_option, "ldap_set_option") && library.resolve(f.start_tls_s, "ldap_start_tls_s") &&
        library.resolve(f.sasl_bind_s, "ldap_sasl_bind_s") && library.resolve(f.search_ext_s, "ldap_search_ext_s") &&
        library.resolve(f.first_entry, "ldap_first_entry") && library.resolve(f.next_entry, "ldap_next_entry") &&
        library.resolve(f.get_values_len, "ldap_get_values_len") &&
        library.resolve(f.value_free_len, "ldap_value_free_len") && library.resolve(f.msgfree, "ldap_msgfree") &&
        library.resolve(f.unbind_ext_s, "ldap_unbind_ext_s") && library.resolve(f.err2string, "ldap_err2string");
    if (!resolved)
        return library.error();
    // The library sets up its global state at its first call; searches run on several threads at once, so that
    // first call is made here, once, by whichever opens it.
    int version = 0;
    f.get_option(nullptr, LDAP_OPT_PROTOCOL_VERSION, &version);
    return {};
}

} // namespace

const LdapLibrary *ldapLibrary(std::string *error) {
    static const core::LibraryTable<LdapLibrary> table(PARLOVOX_LDAP_SONAME, fill, "ldap",
                                                       "No LDAP directory can be searched");
    return table.functions(error);
}

} // namespace parlovox::ldap
