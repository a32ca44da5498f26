#include "text/base64.hh"

#include <algorithm>

#include <openssl/evp.h>

namespace parlovox::text {

std::string base64Encode(const std::vector<std::uint8_t> &data) {
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()), data.data(), static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

std::vector<std::uint8_t> base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0)
        return {};
    std::vector<std::uint8_t> data(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char *>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0)
        return {};
    // EVP_DecodeBlock counts the padding as data.
    std::size_t size = static_cast<std::size_t>(length);
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --size;
    data.resize(size);
    return data;
}

} // namespace parlovox::text
