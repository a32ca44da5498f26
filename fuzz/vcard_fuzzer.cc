#include "friends/vcard_codec.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::friends;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const auto &card : vcard::read(text).cards) {
        // Each card read is written as one card that reads back to the very same text.
        const std::string written = vcard::write(card);
        const auto again = vcard::read(written);
        if (again.cards.size() != 1 || again.skipped != 0 || vcard::write(again.cards.front()) != written)
            std::abort();
    }
    return 0;
}
