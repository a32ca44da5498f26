/*
 * Runs the input through the address parsers. URIs and name-addresses must print, parse and print
 * again to the same text; host parsing only has to return.
 */
#include "address/uri.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace parlovox::address;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (const auto uri = parseUri(text)) {
        // A printed URI reads back as the same URI, unless escaping made it longer than any text we read.
        const std::string printed = formatUri(*uri);
        const auto again = parseUri(printed);
        // uriEqual also compares with the URI first parsed, which catches a loss in the first
        // print that later prints would repeat.
        if (printed.size() <= kMaxTextLength && (!again || formatUri(*again) != printed || !uriEqual(*uri, *again)))
            std::abort();
    }
    if (const auto address = parseNameAddr(text)) {
        const std::string printed = formatNameAddr(*address);
        const auto again = parseNameAddr(printed);
        if (printed.size() <= kMaxTextLength && (!again || formatNameAddr(*again) != printed))
            std::abort();
    }
    std::string host;
    int port = 0;
    parseHostPort(text, host, port);
    normalizeHost(text);
    return 0;
}
