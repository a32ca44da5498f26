#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "media/key_exchange.hh"
#include "media/zrtp_cache.hh"
#include "media/zrtp_crypto.hh"
#include "media/zrtp_messages.hh"

namespace parlovox::media {

// ZRTP (RFC 6189) in Diffie-Hellman mode on the RTP port: Hello, Commit, DHPart1/2, Confirm1/2, with X25519 or
// DH-3k, the hash chain H0-H3, SRTP keys from s0, the SAS in base32 and retained secrets in the cache. The side
// that may commit (the offerer of the call) becomes the initiator; the other answers.
class ZrtpSession final : public KeyExchange {
public:
    // What the handshake settled, read on the core's thread.
    struct Outcome {
        std::string sas;
        // The half of the SAS this side reads out, and the four codes the user picks the peer's half from.
        std::string localToken;
        std::list<std::string> remoteTokens;
        bool verified = false;
        bool cacheMismatch = false;
        std::string cipher, keyAgreement, hash, authTag, sasType;
    };

    // keyAgreements: the key agreement types our Hello offers, preferred first ("X255", "DH3k"); the others are
    // dropped, and none leaves both.
    static std::shared_ptr<ZrtpSession> create(std::shared_ptr<zrtp::Cache> cache,
                                               const std::vector<std::string> &keyAgreements,
                                               std::shared_ptr<EventSink> sink, Settled settled);
    ~ZrtpSession() override;

    // "1.10" and the hexadecimal SHA-256 of our Hello, for a=zrtp-hash.
    std::string helloHash() const;
    // The peer's a=zrtp-hash: a Hello that does not match it is refused.
    void expectPeerHello(const std::string &zrtpHash);
    void setMayCommit(bool mayCommit);

    std::optional<Outcome> outcome() const;
    // The user's pick among the remote tokens (" " for none): true when it is the peer's; remembered either way.
    bool checkToken(const std::string &token);

    // The SRTP keys, ours then the peer's, of a further stream of the call named stream ("video"), derived from the
    // session key once the handshake is secure (RFC 6189 4.5.2); nothing before. Never waits for handshake work.
    std::optional<std::pair<zrtp::Bytes, zrtp::Bytes>> streamKeys(std::string_view stream) const;

private:
    enum class Step { Discovery, CommitSent, DhPart1Sent, DhPart2Sent, Confirm1Sent, Confirm2Sent, Secure };

    ZrtpSession(std::shared_ptr<zrtp::Cache> cache, std::shared_ptr<EventSink> sink, Settled settled);

    bool isExchangePacket(const std::vector<uint8_t> &packet) const override;
    void onPacket(const std::vector<uint8_t> &packet) override;
    void onStart() override;
    void onTick() override;

    void onHello(const zrtp::Bytes &message);
    void onCommit(const zrtp::Bytes &message);
    void onDhPart1(const zrtp::Bytes &message);
    void onDhPart2(const zrtp::Bytes &message);
    void onConfirm1(const zrtp::Bytes &message);
    void onConfirm2(const zrtp::Bytes &message);
    void onConf2Ack();

    void sendMessage(const zrtp::Bytes &message, bool retransmit);
    bool prepareCommit();
    // Our DHPart for the role, with the retained-secret ids of our role.
    zrtp::Bytes makeOwnDhPart(bool first);
    // s0 and every key from the DH result, once both DHParts are known.
    bool deriveKeys(const zrtp::Bytes &peerPublic, const zrtp::DhPart &peerPart);
    void secure();
    void abort(const std::string &why);

    std::shared_ptr<zrtp::Cache> mCache;
    bool mMayCommit = false;
    bool mInitiator = false;
    Step mStep = Step::Discovery;
    zrtp::Algorithms mAlgorithms;
    zrtp::Bytes mZid;
    zrtp::Bytes mH0, mH1, mH2, mH3;
    zrtp::Bytes mHello;
    std::string mExpectedPeerHelloHash;
    uint32_t mSsrc = 0;
    uint16_t mSequence = 0;

    // The peer's Hello and what it said; its ZID.
    zrtp::Bytes mPeerHello;
    std::optional<zrtp::Hello> mPeer;
    bool mHelloAcked = false;
    std::string mKeyAgreementType;
    std::unique_ptr<zrtp::KeyAgreement> mKeyAgreement;
    zrtp::Bytes mCommit;
    zrtp::Bytes mOwnDhPart;
    zrtp::Bytes mPeerDhPart;
    zrtp::Bytes mPeerH1;
    zrtp::Bytes mPeerCommitH2;
    std::optional<zrtp::Retained> mRetained;

    zrtp::Bytes mS0;
    zrtp::Bytes mSendKey, mReceiveKey;
    zrtp::Bytes mMacKeyOwn, mMacKeyPeer, mZrtpKeyOwn, mZrtpKeyPeer;
    zrtp::Bytes mNewRs1;
    bool mSecretMatched = false;

    zrtp::Bytes mLastSent;
    bool mRetransmit = false;
    std::chrono::steady_clock::time_point mStartedAt;
    std::chrono::steady_clock::time_point mResendAt;
    std::chrono::milliseconds mResendInterval{50};

    std::optional<Outcome> mOutcome;

    // The session key and KDF context further streams derive from, kept apart from mMutex once secure.
    mutable std::mutex mStreamMutex;
    zrtp::Bytes mSessionKey;
    zrtp::Bytes mKdfContext;
    zrtp::Bytes mPendingSessionKey;
};

} // namespace parlovox::media
