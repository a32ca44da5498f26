/*
 * Copies the bytes that may stay and writes the others as %XX. Both encoders share one loop and
 * differ only in the punctuation they keep, and one decoder reverses either.
 */
#include "text/percent_coding.hh"

#include <cctype>

#include "text/hex.hh"

namespace parlovox::text {

namespace {

std::string encodeAllBut(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    // Unsigned because std::isalnum is undefined for the negative values a plain char may give
    // above 0x7f.
    for (unsigned char c : text) {
        if (std::isalnum(c) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            appendHexByte(out, c);
        }
    }
    return out;
}

} // namespace

std::string percentEncode(std::string_view text) {
    return encodeAllBut(text, "-._~@!*+");
}

std::string percentEncodeUnreserved(std::string_view text) {
    return encodeAllBut(text, "-._~");
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist: in "%41" i + 2 is 2, below the size 3, and 'A' results; "%4" is
        // copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace parlovox::text
