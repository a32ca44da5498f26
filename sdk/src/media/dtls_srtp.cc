/*
 * Runs the DTLS handshake through OpenSSL without giving it a socket: received packets are written
 * into one memory BIO, and what OpenSSL leaves in the other goes out through flush(). create()
 * builds the TLS state that the handlers then use without a null check. onStart() and onPacket()
 * drive advance(), while onTick() covers lost packets and the time limit. Once the handshake
 * completes, finish() checks the peer's fingerprint before it derives any key, and the outcome
 * leaves through succeed() or fail().
 */
#include "media/dtls_srtp.hh"

#include <cctype>
#include <chrono>
#include <cstdio>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/srtp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace parlovox::media {

namespace {

// Far above a handshake's round trips and retransmissions, below a caller's patience.
constexpr auto DtlsHandshakeLimit = std::chrono::seconds(15);
// Link size in bytes given to OpenSSL, which splits its handshake messages to fit.
constexpr long Mtu = 1200;
// Master key and salt lengths, the same for both SRTP profiles create() offers, so finish() can
// cut the material before caring which was chosen.
constexpr std::size_t KeyBytes = 16;
constexpr std::size_t SaltBytes = 14;

// Empty for a null certificate or a failed digest. A SHA-256 digest gives 103 characters: the 8 of
// the prefix, then 32 pairs of digits with 31 colons between them.
std::string fingerprintOf(X509 *certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    std::string text = "sha-256 ";
    // Two digits, the colon and the terminating zero.
    char hex[4];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof hex, i + 1 < length ? "%02X:" : "%02X", digest[i]);
        text += hex;
    }
    return text;
}

// Compares the whole text, algorithm name included, ignoring case since the peer may write its
// digits in lower case. Two empty texts do not match, so a missing certificate cannot pass for a
// missing fingerprint.
bool sameFingerprint(const std::string &a, const std::string &b) {
    if (a.size() != b.size() || a.empty())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Takes the oldest queued error and drops the rest, so that a later failure does not report a
// leftover of this one.
std::string lastError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    const char *reason = code ? ERR_reason_error_string(code) : nullptr;
    return reason ? reason : "no detail";
}

} // namespace

// Owns the context and the session. The two BIOs belong to the session once SSL_set_bio() has run,
// which is why the destructor leaves them alone; until then create() must free them itself.
struct DtlsSrtp::Tls {
    SSL_CTX *context = nullptr;
    SSL *ssl = nullptr;
    BIO *in = nullptr;
    BIO *out = nullptr;
    std::chrono::steady_clock::time_point startedAt;

    ~Tls() {
        if (ssl)
            SSL_free(ssl);
        if (context)
            SSL_CTX_free(context);
    }
};

std::string certificateFingerprint(const std::string &certificatePem) {
    // The BIO reads the string in place, so the text has to outlive it.
    BIO *bio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    if (!bio)
        return {};
    X509 *certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // A null certificate needs no branch: fingerprintOf() turns it into an empty text and
    // X509_free() accepts it.
    const std::string text = fingerprintOf(certificate);
    X509_free(certificate);
    return text;
}

DtlsSrtp::DtlsSrtp(std::shared_ptr<EventSink> sink, Settled settled)
    : KeyExchange(std::move(sink), std::move(settled)) {}

// Stops the timer while mTls still exists: onTick() uses it, and the members are gone by the time
// the base destructor runs.
DtlsSrtp::~DtlsSrtp() {
    stopTimer();
}

std::shared_ptr<DtlsSrtp> DtlsSrtp::create(const DtlsIdentity &identity, bool client,
                                           const std::string &peerFingerprint, std::shared_ptr<EventSink> sink,
                                           Settled settled) {
    std::shared_ptr<DtlsSrtp> exchange(new DtlsSrtp(std::move(sink), std::move(settled)));
    exchange->mClient = client;
    exchange->mPeerFingerprint = peerFingerprint;
    auto tls = std::make_unique<Tls>();
    tls->context = SSL_CTX_new(DTLS_method());
    if (!tls->context)
        return nullptr;
    SSL_CTX_set_min_proto_version(tls->context, DTLS1_2_VERSION);
    BIO *pem = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
    X509 *certificate = pem ? PEM_read_bio_X509(pem, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(pem);
    pem = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
    EVP_PKEY *key = pem ? PEM_read_bio_PrivateKey(pem, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(pem);
    // The last check makes sure that the private key belongs to the certificate. The context holds
    // its own references, so both objects are released below whether or not loading worked.
    const bool loaded = certificate && key && SSL_CTX_use_certificate(tls->context, certificate) == 1 &&
                        SSL_CTX_use_PrivateKey(tls->context, key) == 1 && SSL_CTX_check_private_key(tls->context) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    // Returns 0 on success.
    if (!loaded || SSL_CTX_set_tlsext_use_srtp(tls->context, "SRTP_AES128_CM_SHA1_80:SRTP_AES128_CM_SHA1_32") != 0)
        return nullptr;
    // Certificates here are self-signed: the peer is known by the fingerprint of its session description, which
    // finish() compares once the handshake is through.
    SSL_CTX_set_verify(tls->context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT,
                       [](int, X509_STORE_CTX *) { return 1; });
    tls->ssl = SSL_new(tls->context);
    tls->in = BIO_new(BIO_s_mem());
    tls->out = BIO_new(BIO_s_mem());
    // BIO_free() accepts null, so whichever of the three is missing, the BIOs that do exist are
    // released.
    if (!tls->ssl || !tls->in || !tls->out) {
        BIO_free(tls->in);
        BIO_free(tls->out);
        return nullptr;
    }
    // An empty BIO then means "try again later" and not end of file, so a handshake waiting for
    // the next packet ends in SSL_ERROR_WANT_READ, which advance() takes as normal.
    BIO_set_mem_eof_return(tls->in, -1);
    BIO_set_mem_eof_return(tls->out, -1);
    SSL_set_bio(tls->ssl, tls->in, tls->out);
    // Without this option OpenSSL would ask the BIO for the MTU, and a memory BIO knows of none.
    SSL_set_options(tls->ssl, SSL_OP_NO_QUERY_MTU);
    DTLS_set_link_mtu(tls->ssl, Mtu);
    if (client)
        SSL_set_connect_state(tls->ssl);
    else
        SSL_set_accept_state(tls->ssl);
    exchange->mTls = std::move(tls);
    return exchange;
}

bool DtlsSrtp::isExchangePacket(const std::vector<uint8_t> &packet) const {
    // RFC 7983: a first byte of 20-63 is DTLS, RTP and RTCP start at 128.
    return !packet.empty() && packet[0] >= 20 && packet[0] <= 63;
}

// The time limit counts from here for both sides. The server sends nothing yet: its first
// advance() comes with the client's first packet.
void DtlsSrtp::onStart() {
    mTls->startedAt = std::chrono::steady_clock::now();
    if (mClient)
        advance();
}

void DtlsSrtp::onPacket(const std::vector<uint8_t> &packet) {
    BIO_write(mTls->in, packet.data(), static_cast<int>(packet.size()));
    if (!mHandshakeDone) {
        advance();
        return;
    }
    // After the handshake: a retransmitted last flight is answered, an alert is read; nothing else comes.
    unsigned char discard[2048];
    while (SSL_read(mTls->ssl, discard, sizeof discard) > 0) {
    }
    ERR_clear_error();
    flush();
}

// DTLS runs over a lossy path, so OpenSSL has to be asked regularly whether its retransmission
// timer has run out. When it has, the flight is written again into the outgoing BIO and flush()
// sends it.
void DtlsSrtp::onTick() {
    if (mHandshakeDone || done())
        return;
    if (std::chrono::steady_clock::now() - mTls->startedAt > DtlsHandshakeLimit) {
        fail("DTLS handshake timed out");
        return;
    }
    if (DTLSv1_handle_timeout(mTls->ssl) < 0) {
        fail("DTLS handshake gave up: " + lastError());
        return;
    }
    flush();
}

// One step of the handshake, repeated for each packet until it completes or fails.
void DtlsSrtp::advance() {
    const int result = SSL_do_handshake(mTls->ssl);
    // Comes before the result is looked at, because the last flight of a finished handshake, or
    // the alert of a failed one, is waiting in the BIO and the peer needs it.
    flush();
    if (result == 1) {
        mHandshakeDone = true;
        finish();
        return;
    }
    const int error = SSL_get_error(mTls->ssl, result);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
        fail("DTLS handshake failed: " + lastError());
}

void DtlsSrtp::flush() {
    const auto pending = BIO_ctrl_pending(mTls->out);
    if (pending == 0)
        return;
    std::vector<uint8_t> datagram(pending);
    const int read = BIO_read(mTls->out, datagram.data(), static_cast<int>(datagram.size()));
    if (read <= 0)
        return;
    datagram.resize(static_cast<std::size_t>(read));
    send(datagram);
}

// Runs once, when the handshake completes. The fingerprint check has to stay ahead of the key
// export: the verify callback accepts any certificate, so this is the only place where the peer's
// identity is tested.
void DtlsSrtp::finish() {
    X509 *peer = SSL_get1_peer_certificate(mTls->ssl);
    const std::string seen = fingerprintOf(peer);
    X509_free(peer);
    if (!sameFingerprint(seen, mPeerFingerprint)) {
        fail("DTLS peer certificate does not match the fingerprint of its session description");
        return;
    }
    const SRTP_PROTECTION_PROFILE *profile = SSL_get_selected_srtp_profile(mTls->ssl);
    if (!profile) {
        fail("DTLS peer chose no SRTP profile");
        return;
    }
    // Only two profiles were offered, so one that is not the 32-bit tag variant is the 80-bit one.
    const SrtpSuite suite =
        profile->id == SRTP_AES128_CM_SHA1_32 ? SrtpSuite::AesCm128HmacSha1_32 : SrtpSuite::AesCm128HmacSha1_80;
    // RFC 5764 4.2: client key, server key, client salt, server salt.
    std::vector<uint8_t> material(2 * (KeyBytes + SaltBytes));
    static constexpr char Label[] = "EXTRACTOR-dtls_srtp";
    // The label goes in without its terminating zero; with it the two sides would derive different
    // keys.
    if (SSL_export_keying_material(mTls->ssl, material.data(), material.size(), Label, sizeof Label - 1, nullptr, 0,
                                   0) != 1) {
        fail("DTLS keying material could not be exported");
        return;
    }
    // The 60 bytes hold the client key at 0-15, the server key at 16-31, the client salt at 32-45
    // and the server salt at 46-59. Each result is a key followed by its own salt, 30 bytes.
    const auto at = [&](std::size_t offset) { return material.begin() + static_cast<std::ptrdiff_t>(offset); };
    std::vector<uint8_t> clientKey(at(0), at(KeyBytes));
    clientKey.insert(clientKey.end(), at(2 * KeyBytes), at(2 * KeyBytes + SaltBytes));
    std::vector<uint8_t> serverKey(at(KeyBytes), at(2 * KeyBytes));
    serverKey.insert(serverKey.end(), at(2 * KeyBytes + SaltBytes), at(2 * (KeyBytes + SaltBytes)));
    // This side's own key goes first, the peer's second, so the two ends pass the same pair in
    // opposite order.
    if (mClient)
        succeed(suite, clientKey, serverKey);
    else
        succeed(suite, serverKey, clientKey);
    // Wiped only after succeed() has been given them, so that the keys do not linger in freed
    // memory.
    OPENSSL_cleanse(material.data(), material.size());
    OPENSSL_cleanse(clientKey.data(), clientKey.size());
    OPENSSL_cleanse(serverKey.data(), serverKey.size());
}

} // namespace parlovox::media
