#pragma once

#include <string>
#include <string_view>

namespace parlovox::text {

// text with the five characters XML gives a meaning (& < > " ') written as entities, for element content and
// attribute values alike.
std::string xmlEscape(std::string_view text);

} // namespace parlovox::text
