#include "focus/conference_document.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::focus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto document = readConferenceDocument(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!document)
        return 0;
    // A state we read we can tell again: the document we write reads back, and a change applies to it.
    const auto again = readConferenceDocument(writeConferenceDocument(*document));
    if (!again || again->users.size() != document->users.size())
        std::abort();
    auto state = *again;
    applyConferenceChange(state, *document);
    return 0;
}
