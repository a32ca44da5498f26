#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/call_stats.hh>
#include <parlovox/enums.hh>

#include "call/sdes.hh"
#include "call/sdp.hh"
#include "media/dtls_srtp.hh"
#include "media/key_exchange.hh"
#include "media/zrtp_session.hh"

namespace parlovox::call {

// How one call's media is protected and what its session descriptions say about it: SDES keys (RFC 4568), a
// DTLS-SRTP handshake (RFC 5763/5764), ZRTP (RFC 6189, announced by a=zrtp-hash) or none. Offers and answers are read
// and written here; the protection it hands the stream is kept across restarts so that a handshake is made once per
// call.
class MediaSecurity {
public:
    struct Context {
        std::shared_ptr<media::EventSink> sink;
        // Our DTLS certificate, asked for when a DTLS offer or answer is written.
        std::function<std::optional<media::DtlsIdentity>()> identity;
        // The retained secrets ZRTP handshakes use.
        std::function<std::shared_ptr<media::zrtp::Cache>()> zrtpCache;
        // The ZRTP key agreements to offer, preferred first.
        std::vector<std::string> zrtpKeyAgreements;
        // A handshake settled; called on the core's thread.
        media::KeyExchange::Settled settled;
    };

    MediaSecurity() = default;
    void setContext(Context context) { mContext = std::move(context); }

    // Writes our offer's profile and security lines: what is running goes on, else what was asked; mandatory
    // never offers plain.
    void writeOffer(SdpAudio &audio, MediaEncryption asked, bool mandatory);
    // After a 488 to an encrypted offer the call may try again in the clear.
    void offerPlainFromNowOn() { mPlainOnly = true; }
    bool offeredEncryption() const { return mOffered != MediaEncryption::None; }
    MediaEncryption offered() const { return mOffered; }
    // The security lines of our answer to the offer taken last.
    void writeAnswer(SdpAudio &audio);

    // The peer's offer: false when it must be refused (nothing of ours, or plain while we insist).
    bool takeOffer(const SdpAudio &offer, bool mandatory);
    // The peer's answer to our offer: false when the call cannot go on.
    bool takeAnswer(const SdpAudio &answer, bool mandatory);

    // What the last exchange settled.
    MediaEncryption settled() const { return mSettled; }
    // The stream's protection for what was settled; null for plain media, or when it cannot be built (false).
    // rtcpProtection: RTCP's own on its port (DTLS without rtcp-mux), else null.
    bool protection(std::shared_ptr<media::PacketProtection> &protection,
                    std::shared_ptr<media::PacketProtection> &rtcpProtection, bool rtcpMux);
    // The encryption a description of the peer proposes or took.
    static MediaEncryption describedBy(const SdpAudio &audio);
    // Our DTLS certificate, loaded (or made) on first use; nothing when there is none.
    const std::optional<media::DtlsIdentity> &dtlsIdentity();
    // A fingerprint we can check a certificate against (SHA-256).
    static bool usableFingerprint(const std::string &fingerprint);
    // The ZRTP handshake of the call, once one was offered or answered.
    const std::shared_ptr<media::ZrtpSession> &zrtp() const { return mZrtp; }
    // ZRTP's algorithm names in the statistics, once it settled.
    void describe(CallStats::Values &values) const;

private:
    bool takeDtls(const SdpAudio &audio, bool answering);
    bool takeZrtp(const SdpAudio &audio, bool mayCommit);
    bool ensureZrtp();

    Context mContext;
    bool mPlainOnly = false;
    MediaEncryption mOffered = MediaEncryption::None;
    MediaEncryption mSettled = MediaEncryption::None;
    // SDES: the lines of our offers, our line answering the peer's offer, and what the last exchange settled.
    std::vector<SdpCrypto> mLocalCryptos;
    std::optional<SdpCrypto> mAnswerCrypto;
    std::optional<SrtpAgreement> mSrtp;
    // DTLS: our certificate, our role and the peer's fingerprint as the last exchange said, and the handshake.
    std::optional<media::DtlsIdentity> mIdentity;
    bool mDtlsClient = false;
    std::string mPeerFingerprint;
    std::shared_ptr<media::DtlsSrtp> mDtls;
    std::shared_ptr<media::DtlsSrtp> mDtlsRtcp;
    std::shared_ptr<media::ZrtpSession> mZrtp;
};

} // namespace parlovox::call
