#include "chat/utf8_text.hh"

namespace parlovox::chat {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Bytes in a sequence led by lead, with the range its second byte must fall in (overlongs, surrogates and code
// points past U+10FFFF excluded); 0 for a byte that cannot lead.
struct Lead {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

} // namespace

std::string cleanUtf8(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == 0) {
            clean += Replacement;
            ++at;
            continue;
        }
        if (byte < 0x80) {
            clean += static_cast<char>(byte);
            ++at;
            continue;
        }
        const Lead lead = leadOf(byte);
        // How many bytes of the sequence are well-formed, the lead included.
        int good = lead.length == 0 ? 0 : 1;
        while (good > 0 && good < lead.length && at + good < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + good]);
            const unsigned char low = good == 1 ? lead.low : 0x80;
            const unsigned char high = good == 1 ? lead.high : 0xBF;
            if (next < low || next > high)
                break;
            ++good;
        }
        if (lead.length > 0 && good == lead.length) {
            clean.append(text.substr(at, static_cast<std::size_t>(good)));
            at += static_cast<std::size_t>(good);
        } else {
            clean += Replacement;
            at += static_cast<std::size_t>(good > 0 ? good : 1);
        }
    }
    return clean;
}

} // namespace parlovox::chat
