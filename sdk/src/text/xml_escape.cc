/*
 * Replaces markup characters in a single pass over the input, so the ampersands it writes are not
 * escaped again, while text that is already escaped gets escaped a second time.
 */
#include "text/xml_escape.hh"

namespace parlovox::text {

std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace parlovox::text
