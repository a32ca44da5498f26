/*
 * Encrypts and authenticates RTP and RTCP through libsrtp, which is loaded when the first session
 * is made. SrtpSession::create() checks both keys, opens the library and builds one context per
 * direction; protect() and unprotect() then change packets in place. Each direction has its own
 * mutex because a context carries changing state, such as packet indexes and the replay window, so
 * sending and receiving don't hold each other up.
 */
#include "media/srtp_session.hh"

#include <cstring>

#include <openssl/rand.h>
#include <srtp2/srtp.h>

#include "core/system_library.hh"
#include "logging/log.hh"

namespace parlovox::media {

namespace {

constexpr std::string_view SrtpDomain = "srtp";

// libsrtp and the NSS libraries behind it are opened at the first protected call rather than with the engine.
struct SrtpLibrary {
    decltype(&::srtp_init) init = nullptr;
    decltype(&::srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32) policySha1_32 = nullptr;
    // The header names the 80-bit suite after this one, its default.
    decltype(&::srtp_crypto_policy_set_rtp_default) policySha1_80 = nullptr;
    decltype(&::srtp_create) create = nullptr;
    decltype(&::srtp_dealloc) dealloc = nullptr;
    decltype(&::srtp_protect) protect = nullptr;
    decltype(&::srtp_protect_rtcp) protectRtcp = nullptr;
    decltype(&::srtp_unprotect) unprotect = nullptr;
    decltype(&::srtp_unprotect_rtcp) unprotectRtcp = nullptr;
};

// Returns an empty string on success, otherwise the reason. srtp_init runs here, before the table
// can be used, because libsrtp requires it ahead of its other calls.
std::string fill(core::SystemLibrary &library, SrtpLibrary &f) {
    const bool resolved =
        library.resolve(f.init, "srtp_init") &&
        library.resolve(f.policySha1_32, "srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32") &&
        library.resolve(f.policySha1_80, "srtp_crypto_policy_set_rtp_default") &&
        library.resolve(f.create, "srtp_create") && library.resolve(f.dealloc, "srtp_dealloc") &&
        library.resolve(f.protect, "srtp_protect") && library.resolve(f.protectRtcp, "srtp_protect_rtcp") &&
        library.resolve(f.unprotect, "srtp_unprotect") && library.resolve(f.unprotectRtcp, "srtp_unprotect_rtcp");
    if (!resolved)
        return library.error();
    return f.init() == srtp_err_status_ok ? std::string() : "libsrtp could not be initialised";
}

// Opened and initialised once; null when that failed, with the reason logged once. Sessions exist only once it
// is open, so their own calls use it as it is.
const SrtpLibrary *srtp() {
    // A function-local static, so threads that arrive together wait for a single initialisation,
    // and a failed load is not tried again.
    static const core::LibraryTable<SrtpLibrary> table(PARLOVOX_SRTP_SONAME, fill, SrtpDomain,
                                                       "No SRTP session can be made");
    return table.functions();
}

srtp_t createContext(const SrtpLibrary &library, SrtpSuite suite, const std::vector<uint8_t> &key, bool outbound) {
    srtp_policy_t policy;
    // Zeroing also leaves the policy's next pointer null, which ends the list srtp_create walks.
    std::memset(&policy, 0, sizeof policy);
    if (suite == SrtpSuite::AesCm128HmacSha1_32)
        library.policySha1_32(&policy.rtp);
    else
        library.policySha1_80(&policy.rtp);
    // RFC 4568: SRTCP keeps the 80-bit tag whatever the SRTP one.
    library.policySha1_80(&policy.rtcp);
    // Accepts any SSRC in the given direction, so the context needs no knowledge of the stream's
    // SSRCs in advance.
    policy.ssrc.type = outbound ? ssrc_any_outbound : ssrc_any_inbound;
    // The policy wants a non-const pointer and carries no key length; create() has checked the
    // size before libsrtp reads from it. srtp_create derives its session keys from these bytes, so
    // the copy can be cleared once it returns.
    std::vector<uint8_t> copy = key;
    policy.key = copy.data();
    policy.window_size = 128;
    // The end of a DTMF event goes out three times with the same payload.
    policy.allow_repeat_tx = 1;
    srtp_t context = nullptr;
    if (library.create(&context, &policy) != srtp_err_status_ok)
        context = nullptr;
    std::fill(copy.begin(), copy.end(), uint8_t(0));
    return context;
}

} // namespace

std::string_view srtpSuiteName(SrtpSuite suite) {
    return suite == SrtpSuite::AesCm128HmacSha1_32 ? "AES_CM_128_HMAC_SHA1_32" : "AES_CM_128_HMAC_SHA1_80";
}

// Leaves suite untouched when the name is unknown. The match is exact, case included.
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
    // An empty result means the random generator failed; create() turns such a key down by its
    // length.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return {};
    return key;
}

std::shared_ptr<SrtpSession> SrtpSession::create(SrtpSuite suite, const std::vector<uint8_t> &sendKey,
                                                 const std::vector<uint8_t> &receiveKey) {
    if (sendKey.size() != SrtpKeyLength || receiveKey.size() != SrtpKeyLength)
        return nullptr;
    const SrtpLibrary *library = srtp();
    if (!library)
        return nullptr;
    std::shared_ptr<SrtpSession> session(new SrtpSession());
    session->mSend = createContext(*library, suite, sendKey, true);
    session->mReceive = createContext(*library, suite, receiveKey, false);
    // If just one context was made, the session's destructor releases it on this return.
    if (!session->mSend || !session->mReceive) {
        log(LogLevel::Error, SrtpDomain, "Cannot set up SRTP");
        return nullptr;
    }
    return session;
}

SrtpSession::~SrtpSession() {
    if (mSend)
        srtp()->dealloc(static_cast<srtp_t>(mSend));
    if (mReceive)
        srtp()->dealloc(static_cast<srtp_t>(mReceive));
}

bool SrtpSession::protect(std::vector<uint8_t> &packet, bool rtcp) {
    const auto size = packet.size();
    // libsrtp writes the authentication tag, and for RTCP an index word too, behind the payload
    // without knowing the vector's size, so the room has to exist first. A 172-byte RTP packet
    // ends up at 182 bytes with the 80-bit tag and at 176 with the 32-bit one.
    packet.resize(size + SRTP_MAX_TRAILER_LEN + 4);
    int length = static_cast<int>(size);
    std::lock_guard lock(mSendMutex);
    auto *context = static_cast<srtp_t>(mSend);
    const auto status =
        rtcp ? srtp()->protectRtcp(context, packet.data(), &length) : srtp()->protect(context, packet.data(), &length);
    if (status != srtp_err_status_ok) {
        // Only the size is restored; the bytes may already have been changed.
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
    const auto status = rtcp ? srtp()->unprotectRtcp(context, packet.data(), &length)
                             : srtp()->unprotect(context, packet.data(), &length);
    // Covers forged, damaged and replayed packets alike. The vector keeps its size, and
    // RtpTransport::receive() reports Nothing for it.
    if (status != srtp_err_status_ok)
        return false;
    // Cuts off the tag, leaving the plain packet.
    packet.resize(static_cast<size_t>(length));
    return true;
}

} // namespace parlovox::media
