#pragma once

#include <string>
#include <string_view>

namespace parlovox::text {

// ASCII letters in lower case, the rest as it is: for the names of protocols (headers, media types, parameters).
inline std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (auto &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace parlovox::text
