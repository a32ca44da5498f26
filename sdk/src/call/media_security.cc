#include "call/media_security.hh"

#include <strings.h>

#include "call/log_domain.hh"
#include "logging/log.hh"
#include "media/srtp_session.hh"

namespace parlovox::call {

namespace {

constexpr std::string_view DtlsProfile = "UDP/TLS/RTP/SAVP";

} // namespace

bool MediaSecurity::usableFingerprint(const std::string &fingerprint) {
    return fingerprint.size() > 8 && ::strncasecmp(fingerprint.c_str(), "sha-256 ", 8) == 0;
}

const std::optional<media::DtlsIdentity> &MediaSecurity::dtlsIdentity() {
    if (!mIdentity && mContext.identity)
        mIdentity = mContext.identity();
    return mIdentity;
}

void MediaSecurity::writeOffer(SdpAudio &audio, MediaEncryption asked, bool mandatory) {
    // A call once encrypted stays so in its re-offers, whatever was asked.
    MediaEncryption wanted = mSettled != MediaEncryption::None ? mSettled : asked;
    if (mPlainOnly && !mandatory && mSettled == MediaEncryption::None)
        wanted = MediaEncryption::None;
    if (wanted == MediaEncryption::None && mandatory)
        wanted = MediaEncryption::SRTP;
    if (wanted == MediaEncryption::ZRTP && !ensureZrtp()) {
        log(LogLevel::Warning, LogDomain, "ZRTP unavailable: SRTP with SDES keys offered instead");
        wanted = MediaEncryption::SRTP;
    }
    if (wanted == MediaEncryption::DTLS && !dtlsIdentity()) {
        log(LogLevel::Warning, LogDomain, "No DTLS certificate: SRTP with SDES keys offered instead");
        wanted = MediaEncryption::SRTP;
    }
    mOffered = wanted;
    if (wanted == MediaEncryption::SRTP) {
        if (mLocalCryptos.empty())
            mLocalCryptos = makeCryptoOffer();
        audio.profile = "RTP/SAVP";
        audio.cryptos = mLocalCryptos;
    } else if (wanted == MediaEncryption::DTLS) {
        audio.profile = DtlsProfile;
        audio.fingerprint = mIdentity->fingerprint;
        // A running association keeps its roles; a new one lets the answerer choose (RFC 5763 5).
        audio.setup = mDtls ? (mDtlsClient ? "active" : "passive") : "actpass";
    } else if (wanted == MediaEncryption::ZRTP) {
        audio.zrtpHash = mZrtp->helloHash();
    }
}

void MediaSecurity::writeAnswer(SdpAudio &audio) {
    if (mSettled == MediaEncryption::SRTP && mAnswerCrypto) {
        audio.profile = "RTP/SAVP";
        audio.cryptos.push_back(*mAnswerCrypto);
    } else if (mSettled == MediaEncryption::DTLS && mIdentity) {
        audio.profile = DtlsProfile;
        audio.fingerprint = mIdentity->fingerprint;
        audio.setup = mDtlsClient ? "active" : "passive";
    } else if (mSettled == MediaEncryption::ZRTP && mZrtp) {
        audio.zrtpHash = mZrtp->helloHash();
    }
}

bool MediaSecurity::takeDtls(const SdpAudio &audio, bool answering) {
    if (!usableFingerprint(audio.fingerprint) || !dtlsIdentity())
        return false;
    // RFC 4145: a side that names no role is active. The answerer takes the role the offerer left it.
    const bool client = answering ? !(audio.setup == "active" || audio.setup.empty()) : audio.setup == "passive";
    if (mDtls && (client != mDtlsClient || ::strcasecmp(audio.fingerprint.c_str(), mPeerFingerprint.c_str()) != 0)) {
        mDtls.reset();
        mDtlsRtcp.reset();
    }
    mDtlsClient = client;
    mPeerFingerprint = audio.fingerprint;
    return true;
}

bool MediaSecurity::ensureZrtp() {
    if (!mZrtp)
        mZrtp = media::ZrtpSession::create(mContext.zrtpCache ? mContext.zrtpCache() : nullptr,
                                           mContext.zrtpKeyAgreements, mContext.sink, mContext.settled);
    return mZrtp != nullptr;
}

bool MediaSecurity::takeZrtp(const SdpAudio &audio, bool mayCommit) {
    if (!ensureZrtp())
        return false;
    mZrtp->expectPeerHello(audio.zrtpHash);
    // The offerer commits, the answerer answers: no contention between our own engines.
    mZrtp->setMayCommit(mayCommit);
    return true;
}

bool MediaSecurity::takeOffer(const SdpAudio &offer, bool mandatory) {
    mAnswerCrypto.reset();
    if (offer.dtls()) {
        if (!takeDtls(offer, true))
            return false;
        mSrtp.reset();
        mSettled = MediaEncryption::DTLS;
        return true;
    }
    if (offer.secure()) {
        auto answer = answerCryptoOffer(offer.cryptos);
        if (!answer)
            return false;
        mAnswerCrypto = answer->line;
        mSrtp = std::move(answer->agreement);
        mSettled = MediaEncryption::SRTP;
        return true;
    }
    if (!offer.plain())
        return false;
    mSrtp.reset();
    // A peer that announces ZRTP gets it, as one that offers SRTP does: encryption is never turned down.
    if (!offer.zrtpHash.empty() && takeZrtp(offer, false)) {
        mSettled = MediaEncryption::ZRTP;
        return true;
    }
    if (mandatory)
        return false;
    mSettled = MediaEncryption::None;
    return true;
}

bool MediaSecurity::takeAnswer(const SdpAudio &answer, bool mandatory) {
    if (mOffered == MediaEncryption::None) {
        mSrtp.reset();
        mSettled = MediaEncryption::None;
        return true;
    }
    if (answer.dtls()) {
        if (mOffered != MediaEncryption::DTLS || !takeDtls(answer, false))
            return false;
        mSettled = MediaEncryption::DTLS;
        return true;
    }
    if (answer.secure()) {
        mSrtp = mOffered == MediaEncryption::SRTP ? readCryptoAnswer(answer.cryptos, mLocalCryptos) : std::nullopt;
        mSettled = mSrtp ? MediaEncryption::SRTP : MediaEncryption::None;
        return mSrtp.has_value();
    }
    mSrtp.reset();
    if (mOffered == MediaEncryption::ZRTP && answer.plain() && !answer.zrtpHash.empty()) {
        if (!takeZrtp(answer, true))
            return false;
        mSettled = MediaEncryption::ZRTP;
        return true;
    }
    // A plain answer to our encrypted offer: taken only when encryption was a wish.
    mSettled = MediaEncryption::None;
    return !mandatory;
}

bool MediaSecurity::protection(std::shared_ptr<media::PacketProtection> &protection,
                               std::shared_ptr<media::PacketProtection> &rtcpProtection, bool rtcpMux) {
    protection.reset();
    rtcpProtection.reset();
    switch (mSettled) {
    case MediaEncryption::SRTP:
        protection = mSrtp ? media::SrtpSession::create(mSrtp->suite, mSrtp->sendKey, mSrtp->receiveKey) : nullptr;
        return protection != nullptr;
    case MediaEncryption::DTLS:
        if (!mDtls && mIdentity)
            mDtls = media::DtlsSrtp::create(*mIdentity, mDtlsClient, mPeerFingerprint, mContext.sink, mContext.settled);
        // Without rtcp-mux the RTCP port has a handshake of its own; the call's encryption is the RTP port's.
        if (!rtcpMux && !mDtlsRtcp && mIdentity)
            mDtlsRtcp = media::DtlsSrtp::create(
                *mIdentity, mDtlsClient, mPeerFingerprint, mContext.sink, [](bool ok, const std::string &why) {
                    if (!ok)
                        log(LogLevel::Warning, LogDomain, "DTLS on the RTCP port: " + why);
                });
        protection = mDtls;
        rtcpProtection = rtcpMux ? nullptr : mDtlsRtcp;
        return protection != nullptr && (rtcpMux || rtcpProtection != nullptr);
    case MediaEncryption::ZRTP:
        protection = mZrtp;
        return protection != nullptr;
    default:
        return true;
    }
}

MediaEncryption MediaSecurity::describedBy(const SdpAudio &audio) {
    if (audio.dtls() && !audio.fingerprint.empty())
        return MediaEncryption::DTLS;
    if (audio.secure() && !audio.cryptos.empty())
        return MediaEncryption::SRTP;
    if (audio.plain() && !audio.zrtpHash.empty())
        return MediaEncryption::ZRTP;
    return MediaEncryption::None;
}

void MediaSecurity::describe(CallStats::Values &values) const {
    const auto outcome = mSettled == MediaEncryption::ZRTP && mZrtp ? mZrtp->outcome() : std::nullopt;
    if (!outcome)
        return;
    values.zrtpCipher = outcome->cipher;
    values.zrtpKeyAgreement = outcome->keyAgreement;
    values.zrtpHash = outcome->hash;
    values.zrtpAuthTag = outcome->authTag;
    values.zrtpSas = outcome->sasType;
    // No post-quantum key agreement is available in the libraries we build on.
    values.zrtpPostQuantum = false;
}

} // namespace parlovox::call
