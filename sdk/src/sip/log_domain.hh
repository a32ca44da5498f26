#pragma once

#include <string_view>

namespace parlovox::sip {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "sip";

} // namespace parlovox::sip
