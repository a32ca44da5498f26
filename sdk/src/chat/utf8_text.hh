#pragma once

#include <string>
#include <string_view>

namespace parlovox::chat {

// Text as a peer sent it, made fit to store and show: each ill-formed UTF-8 sequence (its longest invalid prefix,
// as the Unicode standard recommends) and each NUL becomes U+FFFD; everything valid stays as it was.
std::string cleanUtf8(std::string_view text);

} // namespace parlovox::chat
