/*
 * Parses, checks, compares and prints SIP, SIPS and tel URIs and the name-addr form that wraps
 * them. parseNameAddr finds the display name and hands the URI to parseUri, which cuts the text at
 * its raw separators and only then percent-decodes the pieces; formatNameAddr and formatUri go the
 * other way. URI fields therefore hold decoded text, and decode and encodeInto must be given the
 * same character set for the same component. Parsers report failure by an empty optional or false,
 * and nothing is kept between calls.
 */
#include "address/uri.hh"
#include "text/blanks.hh"
#include "text/hex.hh"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "config/ini_document.hh"

namespace parlovox::address {
namespace {

using text::hexValue;

// Characters each component may carry unescaped, on top of alphanumerics and RFC 3261's "mark" set.
constexpr std::string_view kMarks = "-_.!~*'()";
// ';' and '?' can stand raw in a user name because parseUri cuts off the user part at the '@'
// before it looks for parameters and headers.
constexpr std::string_view kUserChars = "&=+$,;?/";
constexpr std::string_view kPasswordChars = "&=+$,";
// Leaves out ';', '=' and '?', which separate parameters and start the headers: inside a name or
// value they have to be escaped, or the printed text would split differently when read again.
constexpr std::string_view kParamChars = "[]/:&+$";
constexpr std::string_view kHeaderChars = "[]/?:+$";
// Values may also hold '=' raw: Base64 padding in links is common, and only a name's first '=' separates.
constexpr std::string_view kHeaderValueChars = "[]/?:+$=";
constexpr std::string_view kTelChars = "+";
constexpr std::string_view kTokenMarks = "-.!%*_+`'~";

// Plain ASCII ranges, so the answer does not depend on the C locale, and bytes from 0x80 up are
// never letters here.
bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isTokenChar(char c) {
    return isAlnum(c) || kTokenMarks.find(c) != std::string_view::npos;
}

bool isAllowed(char c, std::string_view extra) {
    return isAlnum(c) || kMarks.find(c) != std::string_view::npos || extra.find(c) != std::string_view::npos;
}

char toLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Raw non-ASCII bytes are taken leniently: they come back escaped when printed.
std::optional<std::string> decode(std::string_view text, std::string_view extra) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two more characters: in "a%41" the '%' is at 1 and 1 + 2 < 4, which
            // gives "aA", while "a%4" is refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            const char decoded = static_cast<char>(high * 16 + low);
            // The control check on the raw text cannot see these characters behind an escape such
            // as %0D, so they are refused here. That keeps fields within what isSafeComponent
            // accepts from the setters.
            if (decoded == '\0' || decoded == '\r' || decoded == '\n')
                return std::nullopt;
            out.push_back(decoded);
            i += 2;
        } else if (static_cast<unsigned char>(c) >= 0x80 || isAllowed(c, extra)) {
            out.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The reverse of decode. '%' is in none of the sets and so becomes %25, which keeps a literal %41
// in a field from turning into A on the next parse.
void encodeInto(std::string &out, std::string_view text, std::string_view extra) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80 && isAllowed(c, extra)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            text::appendHexByte(out, static_cast<unsigned char>(c));
        }
    }
}

// Checks length and characters only, not the shape of the labels. A dotted IPv4 address passes as
// a name, and '_' is accepted too.
bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 255)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_'; });
}

bool parseIpv6(std::string_view host, std::array<unsigned char, 16> *bytes = nullptr) {
    // 45 characters is the longest text form of an IPv6 address, the one that ends in a dotted
    // IPv4 part.
    if (host.empty() || host.size() > 45)
        return false;
    std::array<unsigned char, 16> buffer{};
    // The text is copied into a std::string because inet_pton needs a terminating null, which a
    // view does not promise. The caller's bytes are written only on success.
    if (inet_pton(AF_INET6, std::string(host).c_str(), buffer.data()) != 1)
        return false;
    if (bytes)
        *bytes = buffer;
    return true;
}

// Tells the two kinds of host apart by the colon alone, which isHostName never lets through. It
// does not check that the address is well formed.
bool isIpv6(std::string_view host) {
    return host.find(':') != std::string_view::npos;
}

bool hostEqual(std::string_view a, std::string_view b) {
    // IPv6 addresses are compared as bytes, since one address has many spellings: 2001:db8::1
    // equals 2001:DB8:0:0:0:0:0:1. An IPv6 address against a name falls to the text comparison,
    // which fails.
    if (isIpv6(a) && isIpv6(b)) {
        std::array<unsigned char, 16> first{}, second{};
        return parseIpv6(a, &first) && parseIpv6(b, &second) && first == second;
    }
    return equalsIgnoreCase(a, b);
}

bool parsePort(std::string_view text, int &port) {
    // At most five digits means at most 99999, so the conversion below cannot overflow or fail and
    // its result needs no check. Port 0 is refused in text because a stored 0 means that no port
    // was given.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), isDigit))
        return false;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

// ";name[=value]" repeated, each piece percent-decoded with the URI parameter characters.
bool parseUriParams(std::string_view text, std::vector<Param> &params) {
    while (!text.empty()) {
        if (text.front() != ';')
            return false;
        text.remove_prefix(1);
        const std::size_t end = text.find(';');
        const std::string_view piece = text.substr(0, end);
        // The rest keeps its leading ';', which the test at the top of the loop expects. ";lr;x=1"
        // gives lr without a value and x with 1; a doubled or trailing ';' makes an empty name and
        // fails.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
        const std::size_t equals = piece.find('=');
        auto name = decode(piece.substr(0, equals), kParamChars);
        if (!name || name->empty())
            return false;
        Param param{std::move(*name), std::nullopt};
        // A parameter with '=' and nothing after it gets an empty value, which is not the same as
        // no value: x= and x print differently. On failure params may be partly filled, and both
        // callers then drop the whole Uri.
        if (equals != std::string_view::npos) {
            param.value = decode(piece.substr(equals + 1), kParamChars);
            if (!param.value)
                return false;
        }
        params.push_back(std::move(param));
    }
    return true;
}

bool parseUriHeaders(std::string_view text, std::vector<Param> &headers) {
    while (true) {
        const std::size_t end = text.find('&');
        const std::string_view piece = text.substr(0, end);
        const std::size_t equals = piece.find('=');
        // A header needs its '=', so a lone '?' with nothing behind it and a trailing '&' are both
        // refused. The first '=' separates: in a=b== the value is b==.
        if (equals == std::string_view::npos)
            return false;
        auto name = decode(piece.substr(0, equals), kHeaderChars);
        auto value = decode(piece.substr(equals + 1), kHeaderValueChars);
        if (!name || name->empty() || !value)
            return false;
        headers.push_back({std::move(*name), std::move(*value)});
        if (end == std::string_view::npos)
            return true;
        text = text.substr(end + 1);
    }
}

// A tel URI has no host, port or headers. The number goes into the user field, and what follows
// the first ';' is read as URI parameters.
std::optional<Uri> parseTel(std::string_view rest) {
    Uri uri;
    uri.scheme = Scheme::Tel;
    const std::size_t semicolon = rest.find(';');
    auto number = decode(rest.substr(0, semicolon), kTelChars);
    if (!number || !isValidTelNumber(*number))
        return std::nullopt;
    uri.user = std::move(*number);
    if (semicolon != std::string_view::npos && !parseUriParams(rest.substr(semicolon), uri.params))
        return std::nullopt;
    return uri;
}

// With a null decoded it only measures; otherwise it also collects the content without its
// backslashes. For "a\"b" it returns 6 and collects a"b. A missing closing quote gives no offset,
// though decoded may already hold part of the text.
std::optional<std::size_t> skipQuotedString(std::string_view text, std::string *decoded) {
    // text[0] is the opening quote; returns the offset just past the closing one.
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            if (++i >= text.size())
                return std::nullopt;
            if (decoded)
                decoded->push_back(text[i]);
        } else if (c == '"') {
            return i + 1;
        } else if (decoded) {
            decoded->push_back(c);
        }
    }
    return std::nullopt;
}

// Parameters after the closing '>': generic-param of RFC 3261, values kept as written.
bool parseNameAddrParams(std::string_view text, std::vector<Param> &params) {
    text = text::trimBlanks(text);
    while (!text.empty()) {
        if (text.front() != ';')
            return false;
        text = text::trimBlanks(text.substr(1));
        std::size_t nameEnd = 0;
        while (nameEnd < text.size() && isTokenChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd == 0)
            return false;
        Param param{std::string(text.substr(0, nameEnd)), std::nullopt};
        text = text::trimBlanks(text.substr(nameEnd));
        if (!text.empty() && text.front() == '=') {
            text = text::trimBlanks(text.substr(1));
            std::size_t valueEnd = 0;
            if (!text.empty() && text.front() == '"') {
                const auto end = skipQuotedString(text, nullptr);
                if (!end)
                    return false;
                // The offset covers both quotes, so the stored value includes them and
                // formatNameAddr can write it back without quoting again.
                valueEnd = *end;
            } else {
                // ':' and brackets are not token characters but are needed for a value that is a
                // host, such as [::1]:5060.
                while (valueEnd < text.size() && (isTokenChar(text[valueEnd]) || text[valueEnd] == ':' ||
                                                  text[valueEnd] == '[' || text[valueEnd] == ']'))
                    ++valueEnd;
                if (valueEnd == 0)
                    return false;
            }
            param.value = std::string(text.substr(0, valueEnd));
            text = text::trimBlanks(text.substr(valueEnd));
        }
        params.push_back(std::move(param));
    }
    return true;
}

bool hasForbiddenControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // As a signed char, a UTF-8 byte would be negative and count as below 0x20; the cast
        // prevents that. Tab is the one control character let through.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

std::string formatDisplayName(std::string_view name, bool quoted) {
    // A name that was quoted in the parsed text stays quoted; otherwise quotes are added only for
    // characters outside tokens and spaces, which includes non-ASCII bytes. Bob "B" Lee is written
    // as "Bob \"B\" Lee".
    const bool bare =
        !quoted && std::all_of(name.begin(), name.end(), [](char c) { return isTokenChar(c) || c == ' '; });
    if (bare)
        return std::string(name);
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Drops the visual separators, so +1-555-0100 and +1(555)0100 both become +15550100. Case is
// folded because a tel number may hold the hexadecimal digits A to F.
std::string normalizedTel(std::string_view number) {
    std::string out;
    for (const char c : number) {
        if (c != '-' && c != '.' && c != '(' && c != ')')
            out.push_back(toLower(c));
    }
    return out;
}

// No value and an empty value count as equal, so ;x matches ;x= here although the two print
// differently.
bool optionalEqualIgnoreCase(const std::optional<std::string> &a, const std::optional<std::string> &b) {
    return equalsIgnoreCase(a.value_or(std::string()), b.value_or(std::string()));
}

// Every header present in one is present in the other with the same value; names ignore case.
bool sameHeaders(const std::vector<Param> &a, const std::vector<Param> &b) {
    if (a.size() != b.size())
        return false;
    // Marks the headers of b already paired, so that a repeated header needs as many partners: two
    // equal ones in a do not both match a single one in b. Order does not matter, but the case of
    // values does.
    std::vector<bool> used(b.size(), false);
    for (const Param &header : a) {
        bool matched = false;
        for (std::size_t i = 0; i < b.size() && !matched; ++i) {
            if (!used[i] && equalsIgnoreCase(header.name, b[i].name) && header.value == b[i].value) {
                used[i] = true;
                matched = true;
            }
        }
        if (!matched)
            return false;
    }
    return true;
}

} // namespace

std::string_view schemeName(Scheme scheme) {
    switch (scheme) {
    case Scheme::Sips:
        return "sips";
    case Scheme::Tel:
        return "tel";
    case Scheme::Sip:
        break;
    }
    return "sip";
}

int defaultPort(Scheme scheme) {
    switch (scheme) {
    case Scheme::Sip:
        return 5060;
    case Scheme::Sips:
        return 5061;
    case Scheme::Tel:
        break;
    }
    return 0;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal reads as many characters from b as a has, and
    // would run past the end of a shorter b. Only ASCII letters are folded.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return toLower(x) == toLower(y); });
}

// Returns the first match as a pointer into the vector, so it is good only until the vector
// changes. isFirstOf relies on getting the element itself and not a copy.
const Param *findParam(const std::vector<Param> &params, std::string_view name) {
    for (const Param &param : params) {
        if (equalsIgnoreCase(param.name, name))
            return &param;
    }
    return nullptr;
}

bool isSafeComponent(std::string_view text) {
    // The length is given because the literal starts with a null character; measured as a C string
    // it would be empty, and the test would let everything through.
    return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

bool isValidDisplayName(std::string_view name) {
    return !hasForbiddenControl(name) && config::isValidUtf8(name);
}

bool isValidTelNumber(std::string_view number) {
    bool hasDigit = false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        // Hexadecimal letters count as digits, as RFC 3966 allows for local numbers. '+' is
        // accepted at the very start only, and "*#" alone fails for want of a digit.
        if (hexValue(c) >= 0)
            hasDigit = true;
        else if (c == '+' && i != 0)
            return false;
        else if (std::string_view("+*#-.()").find(c) == std::string_view::npos)
            return false;
    }
    return hasDigit;
}

std::optional<std::string> normalizeHost(std::string_view host) {
    // Strips a matching pair of brackets; a bracket on one side only is refused. The result is
    // bare, the form in which Uri keeps its host.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    else if (!host.empty() && (host.front() == '[' || host.back() == ']'))
        return std::nullopt;
    if (isIpv6(host) ? parseIpv6(host) : isHostName(host))
        return std::string(host);
    return std::nullopt;
}

bool parseHostPort(std::string_view text, std::string &host, int &port) {
    std::string_view hostText;
    std::string_view portText;
    bool hasPort = false;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return false;
        hostText = text.substr(1, close - 1);
        const std::string_view after = text.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return false;
            portText = after.substr(1);
            hasPort = true;
        }
        if (!parseIpv6(hostText))
            return false;
    } else {
        // An IPv6 address without brackets does not get through here: 2001:db8::1 is cut at its
        // first colon into host 2001 and port "db8::1", which parsePort refuses.
        const std::size_t colon = text.find(':');
        hostText = text.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = text.substr(colon + 1);
            hasPort = true;
        }
        if (!isHostName(hostText))
            return false;
    }
    int parsedPort = 0;
    if (hasPort && !parsePort(portText, parsedPort))
        return false;
    // The outputs are written only once both parts are known to be good, so a failed call leaves
    // the caller's host and port as they were. Text without a port sets port to 0.
    host = std::string(hostText);
    port = parsedPort;
    return true;
}

std::optional<Uri> parseUri(std::string_view text) {
    if (text.size() > kMaxTextLength || hasForbiddenControl(text))
        return std::nullopt;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    const std::string_view rest = text.substr(colon + 1);
    if (equalsIgnoreCase(scheme, "tel"))
        return parseTel(rest);

    Uri uri;
    if (equalsIgnoreCase(scheme, "sips"))
        uri.scheme = Scheme::Sips;
    else if (!equalsIgnoreCase(scheme, "sip"))
        return std::nullopt;

    // Neither the host nor the parameters or headers may hold a raw '@', so the first one ends the user part.
    std::string_view hostPart = rest;
    if (const std::size_t at = rest.find('@'); at != std::string_view::npos) {
        const std::string_view userInfo = rest.substr(0, at);
        hostPart = rest.substr(at + 1);
        // The first colon ends the user name, so a colon within it must be written as %3A. An
        // empty password, as in alice:@example.org, is kept as such and printed again.
        const std::size_t passwordColon = userInfo.find(':');
        auto user = decode(userInfo.substr(0, passwordColon), kUserChars);
        if (!user || user->empty())
            return std::nullopt;
        uri.user = std::move(*user);
        if (passwordColon != std::string_view::npos) {
            uri.password = decode(userInfo.substr(passwordColon + 1), kPasswordChars);
            if (!uri.password)
                return std::nullopt;
        }
    }

    const std::size_t hostEnd = hostPart.find_first_of(";?");
    if (!parseHostPort(hostPart.substr(0, hostEnd), uri.host, uri.port))
        return std::nullopt;
    if (hostEnd == std::string_view::npos)
        return uri;

    const std::string_view tail = hostPart.substr(hostEnd);
    // Parameters cannot hold a raw '?', so the first one starts the headers. In
    // ;transport=tcp?subject=hi the text before it goes to parseUriParams and the text after it to
    // parseUriHeaders. With headers alone the parameter text is empty, which is accepted.
    const std::size_t question = tail.find('?');
    if (!parseUriParams(tail.substr(0, question), uri.params))
        return std::nullopt;
    if (question != std::string_view::npos && !parseUriHeaders(tail.substr(question + 1), uri.headers))
        return std::nullopt;
    return uri;
}

std::optional<NameAddr> parseNameAddr(std::string_view text) {
    if (text.size() > kMaxTextLength || hasForbiddenControl(text))
        return std::nullopt;
    text = text::trimBlanks(text);
    if (text.empty())
        return std::nullopt;

    NameAddr address;
    std::string_view bracketed;
    if (text.front() == '"') {
        // The display name is stored without its quotes and backslashes; formatDisplayName adds
        // them again.
        const auto end = skipQuotedString(text, &address.displayName);
        if (!end)
            return std::nullopt;
        address.quoted = true;
        bracketed = text::trimBlanks(text.substr(*end));
        if (bracketed.empty() || bracketed.front() != '<')
            return std::nullopt;
    } else {
        const std::size_t open = text.find('<');
        if (open == std::string_view::npos) {
            auto uri = parseUri(text);
            if (!uri)
                return std::nullopt;
            address.uri = std::move(*uri);
            return address;
        }
        const std::string_view name = text::trimBlanks(text.substr(0, open));
        if (!std::all_of(name.begin(), name.end(), [](char c) {
                return isTokenChar(c) || text::isBlank(c) || static_cast<unsigned char>(c) >= 0x80;
            }))
            return std::nullopt;
        address.displayName = std::string(name);
        bracketed = text.substr(open);
    }
    if (!isValidDisplayName(address.displayName))
        return std::nullopt;

    // The first '>' ends the URI, as parseUri accepts a '>' in a component only in escaped form.
    const std::size_t close = bracketed.find('>');
    if (close == std::string_view::npos)
        return std::nullopt;
    auto uri = parseUri(bracketed.substr(1, close - 1));
    if (!uri || !parseNameAddrParams(bracketed.substr(close + 1), address.params))
        return std::nullopt;
    address.uri = std::move(*uri);
    return address;
}

std::string formatUri(const Uri &uri) {
    std::string out(schemeName(uri.scheme));
    out.push_back(':');
    if (uri.scheme == Scheme::Tel) {
        encodeInto(out, uri.user, kTelChars);
    } else {
        if (!uri.user.empty()) {
            encodeInto(out, uri.user, kUserChars);
            if (uri.password) {
                out.push_back(':');
                encodeInto(out, *uri.password, kPasswordChars);
            }
            // Without a host the user stands alone ("sip:alice" once the domain was cleared).
            if (!uri.host.empty())
                out.push_back('@');
        }
        // The host field is bare, and without brackets the colons of an IPv6 address could not be
        // told from the one before the port: ::1 with port 5070 prints as [::1]:5070.
        if (isIpv6(uri.host))
            out.append("[").append(uri.host).append("]");
        else
            out.append(uri.host);
        if (uri.port != 0)
            out.append(":").append(std::to_string(uri.port));
    }
    for (const Param &param : uri.params) {
        out.push_back(';');
        encodeInto(out, param.name, kParamChars);
        if (param.value) {
            out.push_back('=');
            encodeInto(out, *param.value, kParamChars);
        }
    }
    for (std::size_t i = 0; i < uri.headers.size(); ++i) {
        out.push_back(i == 0 ? '?' : '&');
        encodeInto(out, uri.headers[i].name, kHeaderChars);
        out.push_back('=');
        encodeInto(out, uri.headers[i].value.value_or(std::string()), kHeaderValueChars);
    }
    return out;
}

std::string formatNameAddr(const NameAddr &address) {
    // The bare URI is enough here. With parameters of the name-addr itself the brackets are
    // needed, or parseNameAddr would read them back as parameters of the URI.
    if (address.displayName.empty() && address.params.empty())
        return formatUri(address.uri);
    std::string out;
    if (!address.displayName.empty())
        out.append(formatDisplayName(address.displayName, address.quoted)).append(" ");
    out.append("<").append(formatUri(address.uri)).append(">");
    for (const Param &param : address.params) {
        out.append(";").append(param.name);
        if (param.value)
            out.append("=").append(*param.value);
    }
    return out;
}

namespace {
// A repeated parameter counts by its first occurrence, the one findParam reads, so that a URI equals itself.
bool isFirstOf(const std::vector<Param> &params, const Param &param) {
    // Compares addresses, not contents, so param must be an element of params itself; a copy would
    // never be the first.
    return findParam(params, param.name) == &param;
}
} // namespace

bool uriEqual(const Uri &a, const Uri &b) {
    if (a.scheme != b.scheme)
        return false;
    if (a.scheme == Scheme::Tel) {
        // For tel the parameter counts must be equal and each name must be found on both sides,
        // unlike the SIP rule below, where an extra parameter may be ignored.
        if (normalizedTel(a.user) != normalizedTel(b.user) || a.params.size() != b.params.size())
            return false;
        return std::all_of(a.params.begin(), a.params.end(), [&a, &b](const Param &param) {
            const Param *other = findParam(b.params, param.name);
            return other && (!isFirstOf(a.params, param) || optionalEqualIgnoreCase(param.value, other->value));
        });
    }
    if (a.user != b.user || a.password != b.password || !hostEqual(a.host, b.host) || a.port != b.port)
        return false;

    // These must appear in both or in neither; any other parameter only counts when both carry it.
    for (const std::string_view name : {"user", "ttl", "method", "maddr", "transport"}) {
        const Param *first = findParam(a.params, name);
        const Param *second = findParam(b.params, name);
        if ((first == nullptr) != (second == nullptr))
            return false;
        if (first && !optionalEqualIgnoreCase(first->value, second->value))
            return false;
    }
    // One pass over a is enough, since a parameter that only b carries does not count. The
    // relation is therefore not transitive: a URI without foo equals one with foo=1 and one with
    // foo=2, but those two differ. Do not use it to group URIs.
    for (const Param &param : a.params) {
        const Param *other = findParam(b.params, param.name);
        if (other && isFirstOf(a.params, param) && !optionalEqualIgnoreCase(param.value, other->value))
            return false;
    }
    return sameHeaders(a.headers, b.headers);
}

bool uriWeakEqual(const Uri &a, const Uri &b) {
    const auto effectivePort = [](const Uri &uri) { return uri.port == defaultPort(uri.scheme) ? 0 : uri.port; };
    const bool sameUser = (a.scheme == Scheme::Tel && b.scheme == Scheme::Tel)
                              ? normalizedTel(a.user) == normalizedTel(b.user)
                              : a.user == b.user;
    return sameUser && hostEqual(a.host, b.host) && effectivePort(a) == effectivePort(b);
}

} // namespace parlovox::address
