#pragma once

#include <string_view>

namespace parlovox::core {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "core";

} // namespace parlovox::core
