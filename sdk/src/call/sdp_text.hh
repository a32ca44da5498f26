/*
 * Helpers that split and compare pieces of SDP lines; the parsers use them to turn views of the
 * text into words and numbers without copying it.
 */
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include <parlovox/enums.hh>

// The few text pieces that reading and writing audio and video descriptions share.
namespace parlovox::call {

inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for a negative char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The whole text must be one number: "96" gives 96, while "96a", "+5", an empty text and an
// overflow give nothing. "-5" is accepted, so callers check ranges.
inline std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Splits at spaces only, and runs of them yield no empty words. The views point into text, which
// must outlive them.
inline std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find(' ', start), text.size());
        result.push_back(text.substr(start, end - start));
        at = end;
    }
    return result;
}

inline const char *directionAttribute(MediaDirection direction) {
    switch (direction) {
    case MediaDirection::Inactive:
        return "inactive";
    case MediaDirection::SendOnly:
        return "sendonly";
    case MediaDirection::RecvOnly:
        return "recvonly";
    default:
        return "sendrecv";
    }
}

} // namespace parlovox::call
