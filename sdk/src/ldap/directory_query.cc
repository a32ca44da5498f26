/*
 * Searches an LDAP directory for a piece of text and turns directory values into SIP URIs. A
 * search builds its filter from the template and the escaped text, then goes through one session
 * in a fixed order: options, StartTLS, bind, search, reading of entries. A failing step after the
 * options ends the search with a text in the outcome, and owning pointers release the session and
 * the result on each way out. The string helpers keep no state and can be used on their own.
 */
#include "ldap/directory_query.hh"

#include <memory>

#include "address/interpret.hh"
#include "ldap/ldap_library.hh"
#include "logging/log.hh"
#include "text/blanks.hh"
#include "text/hex.hh"

namespace parlovox::ldap {

namespace {

constexpr std::string_view Domain = "ldap";

// Deleter for the session. It carries the table because the library's functions are reached only
// through these pointers; unbinding also closes the connection and frees the handle.
struct Unbind {
    const LdapLibrary *library;
    void operator()(LDAP *handle) const { library->unbind_ext_s(handle, nullptr, nullptr); }
};
struct FreeMessage {
    const LdapLibrary *library;
    void operator()(LDAPMessage *message) const { library->msgfree(message); }
};

std::string failure(const LdapLibrary &library, const std::string &what, int code) {
    return what + ": " + library.err2string(code);
}

} // namespace

std::string escapeFilterValue(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        // These characters have a meaning in filter syntax; unescaped, typed text could change the
        // structure of the filter. For example "a*(b" becomes "a\2a\28b".
        if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0') {
            escaped += '\\';
            // The cast keeps a byte above 0x7f from turning negative where char is signed.
            text::appendHexByte(escaped, static_cast<unsigned char>(c), text::HexCase::Lower);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string buildFilter(std::string_view filterTemplate, std::string_view text) {
    // With "ann", the template "(cn=*)" gives "(cn=*ann*)". Empty text gives a single "*", so the
    // filter stays "(cn=*)", which matches entries that have the attribute at all.
    const std::string value = text.empty() ? std::string("*") : "*" + escapeFilterValue(text) + "*";
    std::string filter;
    // Only the template is scanned, so the stars inside the inserted value are not expanded again.
    for (const char c : filterTemplate) {
        if (c == '*')
            filter += value;
        else
            filter += c;
    }
    return filter;
}

std::vector<std::string> splitAttributes(std::string_view list) {
    std::vector<std::string> attributes;
    size_t start = 0;
    // The bound includes size() itself: after a trailing comma start equals size(), where substr
    // still gives an empty piece instead of throwing. For "a,,b" start goes 0, 2, 3, and the empty
    // middle piece is dropped.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const auto piece =
            text::trimBlanks(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (!piece.empty())
            attributes.emplace_back(piece);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return attributes;
}

std::string sipUriFromValue(std::string_view value, std::string_view domain) {
    // A number as people write it in a directory: its spaces, dashes, dots and brackets are not dialled.
    if (const auto trimmed = text::trimBlanks(value); address::isPhoneNumber(trimmed)) {
        // Once the value counts as a phone number, "+1 55-12" without a domain becomes
        // "sip:+15512;user=phone".
        std::string number;
        for (const char c : trimmed)
            if ((c >= '0' && c <= '9') || c == '+')
                number.push_back(c);
        return "sip:" + number + (domain.empty() ? "" : "@" + std::string(domain)) + ";user=phone";
    }
    std::string uri(value);
    if (uri.rfind("sip:", 0) == 0 || uri.rfind("sips:", 0) == 0 || uri.rfind("tel:", 0) == 0)
        return uri;
    // A value that already has an "@" keeps its own domain; the given one only completes a bare
    // name.
    if (uri.find('@') == std::string::npos && !domain.empty())
        uri += "@" + std::string(domain);
    return "sip:" + uri;
}

Outcome run(const Query &query) {
    Outcome outcome;
    std::string missing;
    const LdapLibrary *library = ldapLibrary(&missing);
    if (!library) {
        outcome.error = "No LDAP directory can be searched: " + missing;
        return outcome;
    }
    LDAP *raw = nullptr;
    // This parses the address and allocates the handle; the connection itself is opened by the
    // first operation that needs it.
    int code = library->initialize(&raw, query.url.c_str());
    if (code != LDAP_SUCCESS) {
        outcome.error = failure(*library, "Cannot use the LDAP server address " + query.url, code);
        log(LogLevel::Warning, Domain, outcome.error);
        return outcome;
    }
    // From here on each return closes the session. The raw pointer is still used for the calls
    // below, but no longer owned by it.
    std::unique_ptr<LDAP, Unbind> handle(raw, Unbind{library});

    const int version = LDAP_VERSION3;
    library->set_option(raw, LDAP_OPT_PROTOCOL_VERSION, &version);
    // Off, so that the library does not follow referrals to other servers by itself.
    library->set_option(raw, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    timeval timeout{static_cast<time_t>(query.timeoutSeconds), 0};
    // The first limit covers connecting, the second the synchronous calls that wait for an answer.
    // The search is also given the same timeout directly.
    library->set_option(raw, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
    library->set_option(raw, LDAP_OPT_TIMEOUT, &timeout);
    // Certificates are checked unless the directory was explicitly set not to.
    const int requireCertificate =
        query.verification == Ldap::CertVerificationMode::Disabled ? LDAP_OPT_X_TLS_NEVER : LDAP_OPT_X_TLS_DEMAND;
    library->set_option(raw, LDAP_OPT_X_TLS_REQUIRE_CERT, &requireCertificate);
    const int newContext = 0;
    // A new TLS context is what makes the certificate setting above take effect for this handle,
    // so this must come after it and before StartTLS.
    library->set_option(raw, LDAP_OPT_X_TLS_NEWCTX, &newContext);

    if (query.tls && query.url.rfind("ldaps://", 0) != 0) {
        code = library->start_tls_s(raw, nullptr, nullptr);
        if (code != LDAP_SUCCESS) {
            outcome.error = failure(*library, "StartTLS with " + query.url + " failed", code);
            log(LogLevel::Warning, Domain, outcome.error);
            return outcome;
        }
    }

    // Without a simple bind or a DN no bind is sent, and the search runs anonymously.
    if (query.authMethod == Ldap::AuthMethod::Simple && !query.bindDn.empty()) {
        // berval has no const pointer member, hence the cast. The password is passed with its
        // length, not as a terminated string.
        berval credentials{static_cast<ber_len_t>(query.password.size()), const_cast<char *>(query.password.data())};
        code =
            library->sasl_bind_s(raw, query.bindDn.c_str(), LDAP_SASL_SIMPLE, &credentials, nullptr, nullptr, nullptr);
        if (code != LDAP_SUCCESS) {
            // The bind DN is not a secret; the password never reaches the log.
            outcome.error = failure(*library, "Bind as " + query.bindDn + " on " + query.url + " failed", code);
            log(LogLevel::Warning, Domain, outcome.error);
            return outcome;
        }
    }

    std::vector<std::string> attributes = query.nameAttributes;
    attributes.insert(attributes.end(), query.sipAttributes.begin(), query.sipAttributes.end());
    // The C call wants a null-terminated array of char pointers. They point into the strings of
    // attributes, which must stay unchanged until the search returns.
    std::vector<char *> attributeList;
    for (auto &attribute : attributes)
        attributeList.push_back(attribute.data());
    attributeList.push_back(nullptr);

    const std::string filter = buildFilter(query.filterTemplate, query.text);
    if (query.verbose)
        log(LogLevel::Debug, Domain, "Searching " + query.url + " under \"" + query.baseObject + "\" with " + filter);
    LDAPMessage *rawResult = nullptr;
    code =
        library->search_ext_s(raw, query.baseObject.c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(), attributeList.data(),
                              0, nullptr, nullptr, &timeout, static_cast<int>(query.limit), &rawResult);
    // Taken over before the code is checked, since a failed search can also leave a result to
    // free. It is declared after the handle and so is freed before the session ends.
    std::unique_ptr<LDAPMessage, FreeMessage> result(rawResult, FreeMessage{library});
    // Not a failure: the entries sent up to the limit are in the result and are read below.
    if (code == LDAP_SIZELIMIT_EXCEEDED) {
        outcome.moreResults = true;
    } else if (code != LDAP_SUCCESS) {
        outcome.error = failure(*library, "Search on " + query.url + " failed", code);
        log(LogLevel::Warning, Domain, outcome.error);
        return outcome;
    }

    // Copies the values of one attribute, by length since they may hold NUL bytes. An attribute
    // the entry lacks gives an empty vector.
    const auto values = [&](LDAPMessage *entry, const std::string &attribute) {
        std::vector<std::string> found;
        if (berval **list = library->get_values_len(raw, entry, attribute.c_str())) {
            for (int i = 0; list[i]; ++i)
                found.emplace_back(list[i]->bv_val, list[i]->bv_len);
            library->value_free_len(list);
        }
        return found;
    };
    // Entries are parts of the result message: they are not freed one by one and are valid only
    // while it lives.
    for (LDAPMessage *entry = library->first_entry(raw, rawResult); entry; entry = library->next_entry(raw, entry)) {
        Hit hit;
        // The order of the name attributes is their priority: the first one with a value gives the
        // name, and the name stays empty when none has one. The SIP attributes below are all
        // collected instead.
        for (const auto &attribute : query.nameAttributes) {
            const auto names = values(entry, attribute);
            if (!names.empty()) {
                hit.name = names.front();
                break;
            }
        }
        for (const auto &attribute : query.sipAttributes)
            for (auto &value : values(entry, attribute))
                hit.sipValues.push_back(std::move(value));
        outcome.hits.push_back(std::move(hit));
    }
    if (query.verbose)
        log(LogLevel::Debug, Domain, std::to_string(outcome.hits.size()) + " entries from " + query.url);
    return outcome;
}

} // namespace parlovox::ldap
