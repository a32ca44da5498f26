#pragma once

#include <string_view>

namespace parlovox::text {

// Spaces and tabs: the blanks of both SIP headers and configuration lines.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace parlovox::text
