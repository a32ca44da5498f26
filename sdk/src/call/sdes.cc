#include "call/sdes.hh"

#include <openssl/evp.h>

namespace parlovox::call {

namespace {

std::optional<SdpCrypto> freshLine(int tag, media::SrtpSuite suite) {
    const auto key = media::makeSrtpKey();
    if (key.empty())
        return std::nullopt;
    return SdpCrypto{tag, std::string(media::srtpSuiteName(suite)), base64Encode(key)};
}

} // namespace

std::string base64Encode(const std::vector<uint8_t> &data) {
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()), data.data(), static_cast<int>(data.size()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

std::vector<uint8_t> base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0)
        return {};
    std::vector<uint8_t> data(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char *>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0)
        return {};
    // EVP_DecodeBlock counts the padding as data.
    std::size_t size = static_cast<size_t>(length);
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --size;
    data.resize(size);
    return data;
}

std::vector<SdpCrypto> makeCryptoOffer() {
    std::vector<SdpCrypto> lines;
    int tag = 1;
    for (const auto suite : {media::SrtpSuite::AesCm128HmacSha1_80, media::SrtpSuite::AesCm128HmacSha1_32})
        if (auto line = freshLine(tag++, suite))
            lines.push_back(*line);
    return lines;
}

std::optional<CryptoAnswer> answerCryptoOffer(const std::vector<SdpCrypto> &offered) {
    for (const auto &line : offered) {
        media::SrtpSuite suite;
        if (!media::srtpSuiteFromName(line.suite, suite))
            continue;
        auto theirs = base64Decode(line.key);
        if (theirs.size() != media::SrtpKeyLength)
            continue;
        auto ours = freshLine(line.tag, suite);
        if (!ours)
            return std::nullopt;
        return CryptoAnswer{*ours, {suite, base64Decode(ours->key), std::move(theirs)}};
    }
    return std::nullopt;
}

std::optional<SrtpAgreement> readCryptoAnswer(const std::vector<SdpCrypto> &answer,
                                              const std::vector<SdpCrypto> &offered) {
    if (answer.empty())
        return std::nullopt;
    const auto &line = answer.front();
    for (const auto &mine : offered) {
        if (mine.tag != line.tag || mine.suite != line.suite)
            continue;
        media::SrtpSuite suite;
        auto theirs = base64Decode(line.key);
        if (!media::srtpSuiteFromName(line.suite, suite) || theirs.size() != media::SrtpKeyLength)
            return std::nullopt;
        return SrtpAgreement{suite, base64Decode(mine.key), std::move(theirs)};
    }
    return std::nullopt;
}

} // namespace parlovox::call
