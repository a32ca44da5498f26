#include "call/sdes.hh"

#include "text/base64.hh"

namespace parlovox::call {

namespace {

std::optional<SdpCrypto> freshLine(int tag, media::SrtpSuite suite) {
    const auto key = media::makeSrtpKey();
    if (key.empty())
        return std::nullopt;
    return SdpCrypto{tag, std::string(media::srtpSuiteName(suite)), text::base64Encode(key)};
}

} // namespace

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
        auto theirs = text::base64Decode(line.key);
        if (theirs.size() != media::SrtpKeyLength)
            continue;
        auto ours = freshLine(line.tag, suite);
        if (!ours)
            return std::nullopt;
        return CryptoAnswer{*ours, {suite, text::base64Decode(ours->key), std::move(theirs)}};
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
        auto theirs = text::base64Decode(line.key);
        if (!media::srtpSuiteFromName(line.suite, suite) || theirs.size() != media::SrtpKeyLength)
            return std::nullopt;
        return SrtpAgreement{suite, text::base64Decode(mine.key), std::move(theirs)};
    }
    return std::nullopt;
}

} // namespace parlovox::call
