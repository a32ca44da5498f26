#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <parlovox/ldap.hh>

namespace parlovox::ldap {

// Everything one search needs, copied on the core's thread so that the search can run on another.
struct Query {
    std::string url;
    std::string bindDn;
    std::string password;
    Ldap::AuthMethod authMethod = Ldap::AuthMethod::Simple;
    bool tls = true;
    Ldap::CertVerificationMode verification = Ldap::CertVerificationMode::Default;
    std::string baseObject;
    std::string filterTemplate;
    std::vector<std::string> nameAttributes;
    std::vector<std::string> sipAttributes;
    unsigned limit = 50;
    unsigned timeoutSeconds = 5;
    bool verbose = false;
    std::string text;
};

struct Hit {
    std::string name;
    // Values of the SIP attributes, in attribute order.
    std::vector<std::string> sipValues;
};

struct Outcome {
    std::vector<Hit> hits;
    // The server had more entries than the limit.
    bool moreResults = false;
    // Empty on success.
    std::string error;
};

// A value for an LDAP filter as RFC 4515 section 3 asks: '*', '(', ')', '\' and NUL as \XX.
std::string escapeFilterValue(std::string_view value);
// Every '*' of the template becomes "*<escaped text>*", so the text is matched as a substring.
std::string buildFilter(std::string_view filterTemplate, std::string_view text);
// "a, b ,c" -> {"a", "b", "c"}.
std::vector<std::string> splitAttributes(std::string_view list);
// A SIP URI for a directory value: kept when it has a scheme, else "sip:" + value, with "@" + domain when it has
// none and a domain is given. A phone number keeps only its digits and "+", and is marked "user=phone".
std::string sipUriFromValue(std::string_view value, std::string_view domain);

// Blocking: connects, binds, searches and disconnects. Runs on a background thread; logs without secrets.
Outcome run(const Query &query);

} // namespace parlovox::ldap
