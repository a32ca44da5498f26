#pragma once

#include <filesystem>

namespace testpeers {

// Where the harness keeps its configuration templates and sipp scenarios (tests/peers in the source tree).
std::filesystem::path dataDirectory();

} // namespace testpeers
