#pragma once

#include <string_view>

namespace parlovox::presence {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "presence";

} // namespace parlovox::presence
