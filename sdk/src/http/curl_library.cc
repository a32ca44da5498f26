/*
 * Looks up the libcurl functions by name at run time and hands them out as one table of pointers.
 * The table lives in a function-local static, so nothing is set up before the first call of the
 * accessor. The fill step must find all the names and then run curl's global initialisation; it
 * returns an empty string on success and the reason otherwise.
 */
#include "http/curl_library.hh"

#include "core/system_library.hh"

namespace parlovox::http {

namespace {

std::string fill(core::SystemLibrary &library, CurlLibrary &f) {
    // The chain stops at the first name that is not found, so error() is read right after the
    // failing lookup.
    const bool resolved =
        library.resolve(f.global_init, "curl_global_init") && library.resolve(f.easy_init, "curl_easy_init") &&
        library.resolve(f.easy_setopt, "curl_easy_setopt") && library.resolve(f.easy_getinfo, "curl_easy_getinfo") &&
        library.resolve(f.easy_nextheader, "curl_easy_nextheader") &&
        library.resolve(f.easy_strerror, "curl_easy_strerror") &&
        library.resolve(f.easy_cleanup, "curl_easy_cleanup") && library.resolve(f.slist_append, "curl_slist_append") &&
        library.resolve(f.slist_free_all, "curl_slist_free_all") && library.resolve(f.mime_init, "curl_mime_init") &&
        library.resolve(f.mime_addpart, "curl_mime_addpart") && library.resolve(f.mime_name, "curl_mime_name") &&
        library.resolve(f.mime_filedata, "curl_mime_filedata") && library.resolve(f.mime_data, "curl_mime_data") &&
        library.resolve(f.mime_filename, "curl_mime_filename") && library.resolve(f.mime_type, "curl_mime_type") &&
        library.resolve(f.mime_free, "curl_mime_free") && library.resolve(f.multi_init, "curl_multi_init") &&
        library.resolve(f.multi_setopt, "curl_multi_setopt") &&
        library.resolve(f.multi_add_handle, "curl_multi_add_handle") &&
        library.resolve(f.multi_remove_handle, "curl_multi_remove_handle") &&
        library.resolve(f.multi_perform, "curl_multi_perform") &&
        library.resolve(f.multi_socket_action, "curl_multi_socket_action") &&
        library.resolve(f.multi_info_read, "curl_multi_info_read") &&
        library.resolve(f.multi_cleanup, "curl_multi_cleanup");
    if (!resolved)
        return library.error();
    // Reached only with all the pointers set, and before the client can make a handle from the
    // table.
    if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return "curl could not be initialised";
    return {};
}

} // namespace

const CurlLibrary *curlLibrary(std::string *error) {
    // C++ runs this initialiser once even when several threads make the first call together; the
    // others wait for it.
    static const core::LibraryTable<CurlLibrary> table(PARLOVOX_CURL_SONAME, fill, "http",
                                                       "No HTTP transfer can be made");
    return table.functions(error);
}

} // namespace parlovox::http
