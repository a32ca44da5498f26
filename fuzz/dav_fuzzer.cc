/*
 * Parses the input once and drops the result, so only a crash shows up.
 */
#include "carddav/dav_xml.hh"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace parlovox::carddav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    parseMultistatus(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
