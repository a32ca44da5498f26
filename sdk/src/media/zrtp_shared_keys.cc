/*
 * Creates a stream's SRTP session on the first packet that finds keys, then reuses it both ways;
 * until then protect and unprotect return false.
 */
#include "media/zrtp_shared_keys.hh"

#include <openssl/crypto.h>

namespace parlovox::media {

ZrtpSharedKeys::ZrtpSharedKeys(std::shared_ptr<ZrtpSession> session, std::string stream)
    : mSession(std::move(session)), mStream(std::move(stream)) {}

std::shared_ptr<SrtpSession> ZrtpSharedKeys::srtp() {
    std::lock_guard lock(mMutex);
    if (mSrtp || !mSession)
        return mSrtp;
    auto keys = mSession->streamKeys(mStream);
    // Nothing is remembered here, so the next packet asks again.
    if (!keys)
        return nullptr;
    mSrtp = SrtpSession::create(SrtpSuite::AesCm128HmacSha1_80, keys->first, keys->second);
    // Wiped only after create has read them; a plain memset could be optimised away.
    OPENSSL_cleanse(keys->first.data(), keys->first.size());
    OPENSSL_cleanse(keys->second.data(), keys->second.size());
    return mSrtp;
}

bool ZrtpSharedKeys::protect(std::vector<uint8_t> &packet, bool rtcp) {
    auto session = srtp();
    return session && session->protect(packet, rtcp);
}

bool ZrtpSharedKeys::unprotect(std::vector<uint8_t> &packet, bool rtcp) {
    auto session = srtp();
    return session && session->unprotect(packet, rtcp);
}

} // namespace parlovox::media
