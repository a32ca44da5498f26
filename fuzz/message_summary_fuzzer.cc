/*
 * Parses an owned copy of the input; neither the result nor the reason text is checked.
 */
#include "presence/message_summary.hh"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace parlovox;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::string why;
    presence::parseMessageSummary(text, why);
    return 0;
}
