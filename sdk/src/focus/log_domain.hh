#pragma once

#include <string_view>

namespace parlovox::focus {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "focus";

} // namespace parlovox::focus
