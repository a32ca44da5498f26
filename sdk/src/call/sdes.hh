#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "call/sdp.hh"
#include "media/srtp_session.hh"

namespace parlovox::call {

// What an SDES exchange (RFC 4568) settled: the suite, our key for what we send, the peer's for what we receive.
struct SrtpAgreement {
    media::SrtpSuite suite = media::SrtpSuite::AesCm128HmacSha1_80;
    std::vector<uint8_t> sendKey;
    std::vector<uint8_t> receiveKey;
};

// Our offer: one line per suite we speak, strongest first, each with a fresh key.
std::vector<SdpCrypto> makeCryptoOffer();

struct CryptoAnswer {
    SdpCrypto line;
    SrtpAgreement agreement;
};
// The first line of the offer with a suite we speak and a usable key, answered with a fresh key of ours.
std::optional<CryptoAnswer> answerCryptoOffer(const std::vector<SdpCrypto> &offered);
// The answer's line to our offer: same tag, same suite; nothing when it names none of ours.
std::optional<SrtpAgreement> readCryptoAnswer(const std::vector<SdpCrypto> &answer,
                                              const std::vector<SdpCrypto> &offered);

} // namespace parlovox::call
