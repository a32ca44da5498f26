#pragma once

#include <string_view>

namespace parlovox::meeting {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "meeting";

} // namespace parlovox::meeting
