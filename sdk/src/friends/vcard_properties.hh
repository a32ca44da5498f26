#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "friends/vcard_codec.hh"

// What reading and writing cards share: the case and escapes of content lines, and what a property says.
namespace parlovox::friends::vcard {

inline constexpr std::string_view Domain = "friends";
inline constexpr std::string_view StarredProperty = "X-PARLOVOX-STARRED";

std::string upper(std::string_view text);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// RFC 6868's ^ escapes, with quotes where the value needs them.
std::string encodeParameterValue(std::string_view value);
std::string unescapeText(std::string_view value);
// Splits at unescaped separators, keeping the escapes of each piece.
std::vector<std::string> splitRaw(std::string_view value, char separator);
std::string joined(const std::vector<std::string> &pieces, char separator);

std::string phoneNumber(std::string value);
bool isSipUri(std::string_view value);
bool isNamed(const Property &property, std::string_view wanted);
// The types that say what kind of line it is rather than anything the user named.
bool isKindType(std::string_view type);
// The label that names the property for its user: the label of its group, else its types.
std::optional<std::size_t> labelPropertyOf(const std::vector<Property> &properties, std::size_t index);
std::string labelOf(const std::vector<Property> &properties, std::size_t index);
// The phone number of a TEL property; "" for another property.
std::string phoneAt(const std::vector<Property> &properties, std::size_t index);
// The SIP address of an IMPP or X-SIP property; "" for another property or another scheme.
std::string sipAt(const Property &property);
bool isStarredValue(const Property &property);

} // namespace parlovox::friends::vcard
