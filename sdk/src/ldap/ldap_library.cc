#include "ldap/ldap_library.hh"

#include "core/system_library.hh"
#include "logging/log.hh"

namespace parlovox::ldap {

namespace {

struct Loaded {
    LdapLibrary functions;
    std::string error;
    bool usable = false;
};

Loaded load() {
    Loaded loaded;
    core::SystemLibrary library(PARLOVOX_LDAP_SONAME);
    auto &f = loaded.functions;
    loaded.usable =
        library.resolve(f.initialize, "ldap_initialize") && library.resolve(f.get_option, "ldap_get_option") &&
        library.resolve(f.set_option, "ldap_set_option") && library.resolve(f.start_tls_s, "ldap_start_tls_s") &&
        library.resolve(f.sasl_bind_s, "ldap_sasl_bind_s") && library.resolve(f.search_ext_s, "ldap_search_ext_s") &&
        library.resolve(f.first_entry, "ldap_first_entry") && library.resolve(f.next_entry, "ldap_next_entry") &&
        library.resolve(f.get_values_len, "ldap_get_values_len") &&
        library.resolve(f.value_free_len, "ldap_value_free_len") && library.resolve(f.msgfree, "ldap_msgfree") &&
        library.resolve(f.unbind_ext_s, "ldap_unbind_ext_s") && library.resolve(f.err2string, "ldap_err2string");
    if (!loaded.usable) {
        loaded.error = library.error();
        log(LogLevel::Error, "ldap", "No LDAP directory can be searched: " + loaded.error);
        return loaded;
    }
    // The library sets up its global state at its first call; searches run on several threads at once, so that
    // first call is made here, once, by whichever opens it.
    int version = 0;
    f.get_option(nullptr, LDAP_OPT_PROTOCOL_VERSION, &version);
    return loaded;
}

} // namespace

const LdapLibrary *ldapLibrary(std::string *error) {
    static const Loaded loaded = load();
    if (error)
        *error = loaded.error;
    return loaded.usable ? &loaded.functions : nullptr;
}

} // namespace parlovox::ldap
