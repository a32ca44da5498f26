#pragma once

#include <memory>
#include <string>

#include "media/key_exchange.hh"

namespace parlovox::media {

// A certificate and its private key in PEM, the identity one side shows in a DTLS handshake.
struct DtlsIdentity {
    std::string certificatePem;
    std::string keyPem;
    // "sha-256" and the colon-separated upper-case hexadecimal digest of the certificate, as SDP carries them.
    std::string fingerprint;
};

// The SHA-256 fingerprint of a PEM certificate, as SDP writes it; empty when the text holds no certificate.
std::string certificateFingerprint(const std::string &certificatePem);

// DTLS-SRTP (RFC 5764) on the RTP port: the handshake runs over the media path, the peer's certificate must match
// the fingerprint its session description announced (RFC 5763), and the SRTP keys come from the handshake's
// exported keying material. The client (a=setup:active) speaks first.
class DtlsSrtp final : public KeyExchange {
public:
    // Null when the identity cannot be loaded.
    static std::shared_ptr<DtlsSrtp> create(const DtlsIdentity &identity, bool client,
                                            const std::string &peerFingerprint, std::shared_ptr<EventSink> sink,
                                            Settled settled);
    ~DtlsSrtp() override;

private:
    struct Tls;
    DtlsSrtp(std::shared_ptr<EventSink> sink, Settled settled);

    bool isExchangePacket(const std::vector<uint8_t> &packet) const override;
    void onPacket(const std::vector<uint8_t> &packet) override;
    void onStart() override;
    void onTick() override;

    void advance();
    void flush();
    void finish();

    std::unique_ptr<Tls> mTls;
    bool mClient = false;
    std::string mPeerFingerprint;
    bool mHandshakeDone = false;
};

} // namespace parlovox::media
