/*
 * Encoding goes through OpenSSL's block encoder, while decoding is done by hand: sextet gives each
 * character's value and four of them make three bytes. A decoder result is empty both for empty
 * text and for text it turns down, so callers cannot tell the two apart.
 */
#include "text/base64.hh"

#include <algorithm>

#include <openssl/evp.h>

namespace parlovox::text {

std::string base64Encode(const std::vector<std::uint8_t> &data) {
    // Each started group of three bytes takes four characters, and one more holds the NUL that
    // EVP_EncodeBlock writes: 4 bytes need 4 * 2 + 1 = 9, cut to 8 below.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()), data.data(), static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::vector<std::uint8_t> base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0)
        return {};
    // At most two '=', and only at the very end: anything else is not base64, however a lenient decoder reads it.
    const std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> data;
    data.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text.substr(0, text.size() - padding)) {
        const int value = sextet(c);
        if (value < 0)
            return {};
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        if (++held == 4) {
            data.push_back(static_cast<std::uint8_t>(bits >> 16));
            data.push_back(static_cast<std::uint8_t>(bits >> 8));
            data.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            held = 0;
        }
    }
    // Two characters hold 12 bits, the low four of them spare: "TQ==" gives 19 and 16, so bits is
    // 1232 and the shift leaves 77, 'M'.
    if (held == 2) {
        data.push_back(static_cast<std::uint8_t>(bits >> 4));
    } else if (held == 3) {
        data.push_back(static_cast<std::uint8_t>(bits >> 10));
        data.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return data;
}

} // namespace parlovox::text
