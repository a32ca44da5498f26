#pragma once

#include <string_view>

namespace parlovox::video {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "video";

} // namespace parlovox::video
