#include "text/numbers.hh"
#include "text/percent_coding.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // Decoding takes any text; what we encode decodes back to itself.
    percentDecode(text);
    if (percentDecode(percentEncode(text)) != text)
        std::abort();
    parseNumber<int>(text);
    parseNumber<unsigned>(text, 16);
    return 0;
}
