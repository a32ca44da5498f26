#pragma once

#include <string_view>

namespace parlovox::call {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "call";

} // namespace parlovox::call
