#include "text/base64.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace parlovox::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // Whatever we read, we write so that it reads back the same.
    const auto decoded = base64Decode(text);
    if (!decoded.empty() && base64Decode(base64Encode(decoded)) != decoded)
        std::abort();
    // And any bytes survive the way there and back.
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (base64Decode(base64Encode(bytes)) != bytes)
        std::abort();
    return 0;
}
