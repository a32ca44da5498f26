#pragma once

#include <string_view>

namespace parlovox::chat {

// The types of what rooms carry besides message bodies.
inline constexpr std::string_view CpimType = "message/cpim";
inline constexpr std::string_view ImdnType = "message/imdn+xml";
inline constexpr std::string_view ComposingType = "application/im-iscomposing+xml";
inline constexpr std::string_view ReactionType = "application/vnd.parlovox.reaction";
inline constexpr std::string_view EphemeralType = "application/vnd.parlovox.ephemeral";

} // namespace parlovox::chat
