#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// SIP, SIPS and tel URIs and name-addrs (RFC 3261 section 25, RFC 3966), parsed into decoded fields
// and printed back with the escaping each component needs.
namespace parlovox::address {

enum class Scheme { Sip, Sips, Tel };

struct Param {
    std::string name;                 // percent-decoded
    std::optional<std::string> value; // percent-decoded; absent for a flag such as ";lr"

    bool operator==(const Param &) const = default;
};

struct Uri {
    Scheme scheme = Scheme::Sip;
    std::string user;                    // decoded; the number of a tel URI
    std::optional<std::string> password; // decoded
    std::string host;                    // an IPv6 reference is kept without its brackets
    int port = 0;                        // 0 when absent
    std::vector<Param> params;
    std::vector<Param> headers; // every header has a value, possibly empty
};

struct NameAddr {
    std::string displayName; // decoded UTF-8; empty when there is none
    bool quoted = false;     // the name was written as a quoted string and stays so
    Uri uri;
    std::vector<Param> params; // after '>' (e.g. ";tag="), values kept as written
};

// Longer texts are refused outright: no real address comes near it.
inline constexpr std::size_t kMaxTextLength = 16 * 1024;

std::optional<NameAddr> parseNameAddr(std::string_view text);
std::optional<Uri> parseUri(std::string_view text);
// "host", "host:port", "[v6]" or "[v6]:port".
bool parseHostPort(std::string_view text, std::string &host, int &port);

std::string formatUri(const Uri &uri);
std::string formatNameAddr(const NameAddr &address);

std::string_view schemeName(Scheme scheme);
int defaultPort(Scheme scheme);

// A host name, an IPv4 address, or an IPv6 address with or without brackets; brackets are removed.
std::optional<std::string> normalizeHost(std::string_view host);
// Decoded component text: anything but NUL, CR and LF, which would end up in a SIP message.
bool isSafeComponent(std::string_view text);
// UTF-8 without control characters other than tab.
bool isValidDisplayName(std::string_view name);
bool isValidTelNumber(std::string_view number);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
const Param *findParam(const std::vector<Param> &params, std::string_view name);

// RFC 3261 section 19.1.4.
bool uriEqual(const Uri &a, const Uri &b);
// User (case-sensitive), host (case-insensitive) and port, a default port counting as absent.
bool uriWeakEqual(const Uri &a, const Uri &b);

} // namespace parlovox::address
