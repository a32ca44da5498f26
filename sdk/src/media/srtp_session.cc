#include "media/srtp_session.hh"

#include <cstring>

#include <openssl/rand.h>
#include <srtp2/srtp.h>

#include "logging/log.hh"

namespace parlovox::media {

namespace {

constexpr std::string_view Domain = "srtp";

bool libraryReady() {
    static const bool ready = srtp_init() == srtp_err_status_ok;
    return ready;
}

srtp_t createContext(SrtpSuite suite, const std::vector<uint8_t> &key, bool outbound) {
    srtp_policy_t policy;
    std::memset(&policy, 0, sizeof policy);
    if (suite == SrtpSuite::AesCm128HmacSha1_32)
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&policy.rtp);
    else
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_80(&policy.rtp);
    // RFC 4568: SRTCP keeps the 80-bit tag whatever the SRTP one.
    srtp_crypto_policy_set_aes_cm_128_hmac_sha1_80(&policy.rtcp);
    policy.ssrc.type = outbound ? ssrc_any_outbound : ssrc_any_inbound;
    std::vector<uint8_t> copy = key;
    policy.key = copy.data();
    policy.window_size = 128;
    // The end of a DTMF event goes out three times with the same payload.
    policy.allow_repeat_tx = 1;
    srtp_t context = nullptr;
    if (srtp_create(&context, &policy) != srtp_err_status_ok)
        context = nullptr;
    std::fill(copy.begin(), copy.end(), uint8_t(0));
    return context;
}

} // namespace

std::string_view srtpSuiteName(SrtpSuite suite) {
    return suite == SrtpSuite::AesCm128HmacSha1_32 ? "AES_CM_128_HMAC_SHA1_32" : "AES_CM_128_HMAC_SHA1_80";
}

bool srtpSuiteFromName(std::string_view name, SrtpSuite &suite) {
    if (name == "AES_CM_128_HMAC_SHA1_80")
        suite = SrtpSuite::AesCm128HmacSha1_80;
    else if (name == "AES_CM_128_HMAC_SHA1_32")
        suite = SrtpSuite::AesCm128HmacSha1_32;
    else
        return false;
    return true;
}

std::vector<uint8_t> makeSrtpKey() {
    std::vector<uint8_t> key(SrtpKeyLength);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return {};
    return key;
}

std::shared_ptr<SrtpSession> SrtpSession::create(SrtpSuite suite, const std::vector<uint8_t> &sendKey,
                                                 const std::vector<uint8_t> &receiveKey) {
    if (sendKey.size() != SrtpKeyLength || receiveKey.size() != SrtpKeyLength || !libraryReady())
        return nullptr;
    std::shared_ptr<SrtpSession> session(new SrtpSession());
    session->mSend = createContext(suite, sendKey, true);
    session->mReceive = createContext(suite, receiveKey, false);
    if (!session->mSend || !session->mReceive) {
        log(LogLevel::Error, Domain, "Cannot set up SRTP");
        return nullptr;
    }
    return session;
}

SrtpSession::~SrtpSession() {
    if (mSend)
        srtp_dealloc(static_cast<srtp_t>(mSend));
    if (mReceive)
        srtp_dealloc(static_cast<srtp_t>(mReceive));
}

bool SrtpSession::protect(std::vector<uint8_t> &packet, bool rtcp) {
    const auto size = packet.size();
    packet.resize(size + SRTP_MAX_TRAILER_LEN + 4);
    int length = static_cast<int>(size);
    std::lock_guard lock(mSendMutex);
    auto *context = static_cast<srtp_t>(mSend);
    const auto status =
        rtcp ? srtp_protect_rtcp(context, packet.data(), &length) : srtp_protect(context, packet.data(), &length);
    if (status != srtp_err_status_ok) {
        packet.resize(size);
        return false;
    }
    packet.resize(static_cast<size_t>(length));
    return true;
}

bool SrtpSession::unprotect(std::vector<uint8_t> &packet, bool rtcp) {
    int length = static_cast<int>(packet.size());
    std::lock_guard lock(mReceiveMutex);
    auto *context = static_cast<srtp_t>(mReceive);
    const auto status =
        rtcp ? srtp_unprotect_rtcp(context, packet.data(), &length) : srtp_unprotect(context, packet.data(), &length);
    if (status != srtp_err_status_ok)
        return false;
    packet.resize(static_cast<size_t>(length));
    return true;
}

} // namespace parlovox::media
