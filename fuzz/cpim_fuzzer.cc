/*
 * Gives the same input to two parsers and ignores their results, so only a crash counts.
 */
#include "chat/cpim.hh"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace parlovox::chat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    readCpim(text);
    lifetimeOf(text);
    return 0;
}
