#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace parlovox::text {

// The whole of text as a number of type T, or nothing (empty, trailing bytes, out of range): never throws.
template <typename T> std::optional<T> parseNumber(std::string_view text, int base = 10) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace parlovox::text
