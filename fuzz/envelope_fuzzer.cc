#include "e2e/envelope.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::e2e;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto envelope = Envelope::read(text);
    if (!envelope)
        return 0;
    // An envelope we read is one we could have sent: written again, it reads back to the same text.
    const std::string written = envelope->write();
    const auto again = Envelope::read(written);
    if (!again || again->write() != written)
        std::abort();
    return 0;
}
