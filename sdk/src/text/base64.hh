#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::text {

// Standard base64 with padding, on one line.
std::string base64Encode(const std::vector<std::uint8_t> &data);
// Empty for text that is not base64.
std::vector<std::uint8_t> base64Decode(std::string_view text);

} // namespace parlovox::text
