#pragma once

#include <string_view>

namespace parlovox::media {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "parlovox-media";

} // namespace parlovox::media
