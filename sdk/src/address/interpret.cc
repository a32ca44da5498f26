/*
 * Turns typed text into an address by trying rules in a fixed order, where the first that fits
 * decides: full SIP text, tel link, phone number, link of another scheme, user@host, bare name.
 * Forms without a host are completed by atDomain from the InterpretDefaults. The order matters: a
 * number such as 0612 would also pass as a bare name, so the phone test has to come first.
 */
#include "address/interpret.hh"

#include <algorithm>

#include <parlovox/dial_plan.hh>

#include "address/address_impl.hh"

namespace parlovox::address {
namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// parseHostPort fills the host and port of the URI from the default domain: example.org:5070 gives
// host example.org and port 5070. An IPv6 domain must be in brackets. An empty or malformed domain
// gives null.
std::shared_ptr<Address> atDomain(Uri uri, const InterpretDefaults &defaults) {
    if (defaults.domain.empty() || !parseHostPort(defaults.domain, uri.host, uri.port))
        return nullptr;
    NameAddr fields;
    fields.uri = std::move(uri);
    return std::make_shared<AddressImpl>(std::move(fields));
}

std::shared_ptr<Address> phoneAddress(std::string_view text, const InterpretDefaults &defaults,
                                      bool applyInternationalPrefix) {
    std::string number;
    // Punctuation is dropped, so "+1 (555) 010-9999" becomes +15550109999.
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || c == '+')
            number.push_back(c);
    }
    // Without the flag, a calling code or a plan for that code, the number stays as typed, apart
    // from its punctuation.
    if (applyInternationalPrefix && !defaults.callingCode.empty()) {
        if (const auto plan = DialPlan::byCcc(defaults.callingCode))
            number = plan->formatPhoneNumber(number, defaults.escapePlus);
    }
    Uri uri;
    uri.user = std::move(number);
    uri.params.push_back({"user", "phone"});
    return atDomain(std::move(uri), defaults);
}

// "mailto:", "http://" and the like: a link of another kind, not a name to call. A digit after the colon may be
// a port or part of a name, so that text is left to the other rules.
bool hasForeignScheme(std::string_view text) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !isLetter(text.front()))
        return false;
    std::size_t i = 1;
    while (i < text.size() &&
           (isLetter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-'))
        ++i;
    // With mailto:bob the scan stops at the colon and a letter follows, so the answer is true;
    // host:5060 has a digit there and is false, as is a name without a colon.
    return i < text.size() && text[i] == ':' && !(i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9');
}

} // namespace

bool isPhoneNumber(std::string_view text) {
    bool hasDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            hasDigit = true;
        else if (c == '+') {
            // A '+' may follow punctuation but not a digit, and there may be one at most: "(+33)
            // 1" passes, "00+33" and "++33" do not.
            if (hasDigit || text.find('+', i + 1) != std::string_view::npos)
                return false;
        } else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')')
            return false;
    }
    return hasDigit;
}

std::shared_ptr<Address> interpretUrl(std::string_view text, const InterpretDefaults &defaults,
                                      bool applyInternationalPrefix) {
    text = trim(text);
    if (text.empty() || text.size() > kMaxTextLength || !isSafeComponent(text))
        return nullptr;

    if (startsWithIgnoreCase(text, "sip:") || startsWithIgnoreCase(text, "sips:") ||
        text.find('<') != std::string_view::npos || text.front() == '"')
        return AddressImpl::parse(text);

    if (startsWithIgnoreCase(text, "tel:")) {
        // For tel:+33123;ext=5 the ';' is at 10, so 6 characters, +33123, are taken and the
        // parameters are dropped. Without a ';' the count is npos - 4, which is still large enough
        // for substr to run to the end.
        const std::string_view number = text.substr(4, text.find(';') - 4);
        return isPhoneNumber(number) ? phoneAddress(number, defaults, applyInternationalPrefix) : nullptr;
    }
    if (isPhoneNumber(text))
        return phoneAddress(text, defaults, applyInternationalPrefix);
    // Dial-pad punctuation without a digit is an unfinished number, not a name.
    if (text.find_first_not_of(" +-.()") == std::string_view::npos)
        return nullptr;
    if (hasForeignScheme(text))
        return nullptr;

    if (const std::size_t at = text.rfind('@'); at != std::string_view::npos) {
        if (auto parsed = AddressImpl::parse("sip:" + std::string(text)))
            return parsed;
        // Characters a URI cannot carry raw (spaces, '@', ...) are the user's own: keep them, escaped.
        NameAddr fields;
        fields.uri.user = std::string(trim(text.substr(0, at)));
        if (fields.uri.user.empty() || !parseHostPort(trim(text.substr(at + 1)), fields.uri.host, fields.uri.port))
            return nullptr;
        return std::make_shared<AddressImpl>(std::move(fields));
    }

    Uri uri;
    uri.user = std::string(text);
    return atDomain(std::move(uri), defaults);
}

} // namespace parlovox::address
