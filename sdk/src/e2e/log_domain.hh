#pragma once

#include <string_view>

namespace parlovox::e2e {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "e2e";

} // namespace parlovox::e2e
