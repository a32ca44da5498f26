#pragma once

#include <string>
#include <string_view>

namespace parlovox::text {

// UTF-8 text in Unicode's full case folding, the form in which texts that differ only by case are equal: "É" and
// "é" give "é", "straße" and "STRASSE" give "strasse". Text that is not valid UTF-8 comes back unchanged.
std::string foldCase(std::string_view text);

} // namespace parlovox::text
