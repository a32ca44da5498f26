/*
 * Checks that an INI document survives being written and read again: the second text must equal
 * the first, and each value must be found unchanged. Input the parser refuses ends the run early.
 */
#include "config/ini_document.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

using namespace parlovox::config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto parsed = IniDocument::parse(text);
    // The pointer leads into parsed, which must therefore live as long as document is used.
    const auto *document = std::get_if<IniDocument>(&parsed);
    if (!document)
        return 0;
    // Whatever was read is written back so that it reads the same.
    const std::string written = document->serialize();
    const auto reread = IniDocument::parse(written);
    const auto *again = std::get_if<IniDocument>(&reread);
    if (!again || again->serialize() != written)
        std::abort();
    for (const auto &section : document->sectionNames())
        for (const auto &key : document->keys(section)) {
            const std::string *value = document->find(section, key);
            const std::string *other = again->find(section, key);
            if (!value || !other || *value != *other)
                std::abort();
        }
    return 0;
}
