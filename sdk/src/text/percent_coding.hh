#pragma once

#include <string>
#include <string_view>

namespace parlovox::text {

// %XX escapes (RFC 3986) for the header part of SIP URIs: letters, digits and -._~@!*+ stay as they are.
std::string percentEncode(std::string_view text);
// %XX escapes for all but the unreserved characters (letters, digits, -._~): form values and path segments.
std::string percentEncodeUnreserved(std::string_view text);
// Total over any input: a '%' not followed by two hexadecimal digits is kept as it came.
std::string percentDecode(std::string_view text);

} // namespace parlovox::text
