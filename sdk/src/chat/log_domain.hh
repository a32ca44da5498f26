#pragma once

#include <string_view>

namespace parlovox::chat {

// The domain of the module's log lines.
inline constexpr std::string_view LogDomain = "chat";

} // namespace parlovox::chat
