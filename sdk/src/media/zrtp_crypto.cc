/*
 * Wraps OpenSSL for the ZRTP handshake: hashing, HMAC and key derivation, AES-CFB, random bytes,
 * the SAS text and Diffie-Hellman. kdf and mac64 are both cut from the output of hmacSha256.
 * KeyAgreement::create makes our key pair, whose public value is meant for the peer, and agree
 * combines the private key with the peer's public value. Failures of the cipher, the random source
 * and the key agreement come back as empty bytes, null or nullopt, so callers have to check.
 */
#include "media/zrtp_crypto.hh"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/dh.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

namespace parlovox::media::zrtp {

namespace {

constexpr std::size_t X25519Length = 32;
constexpr std::size_t Dh3kLength = 384;
constexpr const char *Dh3kGroup = "modp_3072";

void appendBe32(Bytes &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Wraps the peer's big-endian number and the group name into an OpenSSL key. The result is null if
// a step fails and otherwise belongs to the caller; the free calls accept null, so they need no
// checks.
EVP_PKEY *peerDhKey(const Bytes &peerPublic) {
    BIGNUM *value = BN_bin2bn(peerPublic.data(), static_cast<int>(peerPublic.size()), nullptr);
    OSSL_PARAM_BLD *builder = OSSL_PARAM_BLD_new();
    EVP_PKEY *key = nullptr;
    if (value && builder && OSSL_PARAM_BLD_push_utf8_string(builder, OSSL_PKEY_PARAM_GROUP_NAME, Dh3kGroup, 0) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_PUB_KEY, value) == 1) {
        OSSL_PARAM *params = OSSL_PARAM_BLD_to_param(builder);
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr);
        if (params && context && EVP_PKEY_fromdata_init(context) == 1)
            EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params);
        EVP_PKEY_CTX_free(context);
        OSSL_PARAM_free(params);
    }
    OSSL_PARAM_BLD_free(builder);
    BN_free(value);
    return key;
}

} // namespace

Bytes sha256(const Bytes &data) {
    Bytes digest(32);
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

Bytes hmacSha256(const Bytes &key, const Bytes &data) {
    Bytes digest(32);
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), digest.data(), &length);
    return digest;
}

Bytes mac64(const Bytes &key, const Bytes &data) {
    Bytes full = hmacSha256(key, data);
    full.resize(8);
    return full;
}

// The leading 1 is the counter i and stays at 1, as a single HMAC suffices. bits must therefore be
// at most 256, and a multiple of 8: 128 keeps 16 of the 32 bytes.
Bytes kdf(const Bytes &key, std::string_view label, const Bytes &context, int bits) {
    Bytes input;
    appendBe32(input, 1);
    input.insert(input.end(), label.begin(), label.end());
    input.push_back(0);
    input.insert(input.end(), context.begin(), context.end());
    appendBe32(input, static_cast<uint32_t>(bits));
    Bytes out = hmacSha256(key, input);
    out.resize(static_cast<std::size_t>(bits) / 8);
    return out;
}

// CFB needs no padding, so output and input have the same length and there is no final step. The
// key and IV sizes are checked before OpenSSL gets the raw pointers, which carry no length. An
// empty result means failure, or empty data.
Bytes aesCfb(const Bytes &key, const Bytes &iv, const Bytes &data, bool encrypt) {
    Bytes out(data.size());
    EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
    int written = 0;
    const bool ok = context && key.size() == 16 && iv.size() == 16 &&
                    EVP_CipherInit_ex(context, EVP_aes_128_cfb128(), nullptr, key.data(), iv.data(), encrypt) == 1 &&
                    EVP_CipherUpdate(context, out.data(), &written, data.data(), static_cast<int>(data.size())) == 1;
    EVP_CIPHER_CTX_free(context);
    if (!ok)
        return {};
    return out;
}

Bytes randomBytes(std::size_t count) {
    Bytes out(count);
    // Without this check a failure would pass off the zero-filled vector as random.
    if (RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        return {};
    return out;
}

std::string base32Sas(const Bytes &sasHash) {
    static constexpr char Alphabet[] = "ybndrfg8ejkmcpqxot1uwisza345h769";
    if (sasHash.size() < 4)
        return {};
    const uint32_t value = (uint32_t(sasHash[0]) << 24) | (uint32_t(sasHash[1]) << 16) | (uint32_t(sasHash[2]) << 8) |
                           uint32_t(sasHash[3]);
    std::string text;
    // Takes five bits at a time from the top, with shifts of 27, 22, 17 and 12: bytes 00 44 30 00
    // give the indexes 0, 1, 2, 3 and the text "ybnd".
    for (int i = 0; i < 4; ++i)
        text += Alphabet[(value >> (27 - 5 * i)) & 31];
    return text;
}

// Only the contents are compared in constant time; a difference in length shows at once.
bool sameBytes(const Bytes &a, const Bytes &b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::unique_ptr<KeyAgreement> KeyAgreement::create(std::string_view type) {
    std::unique_ptr<KeyAgreement> agreement(new KeyAgreement());
    EVP_PKEY *key = nullptr;
    if (type == "X255") {
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519");
        agreement->mLength = X25519Length;
        agreement->mPublic.resize(X25519Length);
        size_t length = X25519Length;
        if (!key || EVP_PKEY_get_raw_public_key(key, agreement->mPublic.data(), &length) != 1) {
            EVP_PKEY_free(key);
            return nullptr;
        }
    } else if (type == "DH3k") {
        agreement->mX25519 = false;
        agreement->mLength = Dh3kLength;
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr);
        OSSL_PARAM params[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char *>(Dh3kGroup), 0),
            OSSL_PARAM_construct_end()};
        if (context && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_CTX_set_params(context, params) == 1)
            EVP_PKEY_generate(context, &key);
        EVP_PKEY_CTX_free(context);
        BIGNUM *value = nullptr;
        if (!key || EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PUB_KEY, &value) != 1) {
            EVP_PKEY_free(key);
            return nullptr;
        }
        agreement->mPublic.resize(Dh3kLength);
        // Pads on the left with zeros, since the number may need fewer than 384 bytes while agree
        // accepts only the full length.
        BN_bn2binpad(value, agreement->mPublic.data(), static_cast<int>(Dh3kLength));
        BN_free(value);
    } else {
        return nullptr;
    }
    // Ownership passes to the object only here; the failing paths above free the key themselves
    // while mKey is still null.
    agreement->mKey = key;
    return agreement;
}

KeyAgreement::~KeyAgreement() {
    EVP_PKEY_free(static_cast<EVP_PKEY *>(mKey));
}

std::optional<Bytes> KeyAgreement::agree(const Bytes &peerPublic) const {
    // The raw-key call reads mLength bytes through a bare pointer, so the length has to match
    // first.
    if (peerPublic.size() != mLength)
        return std::nullopt;
    EVP_PKEY *peer = mX25519 ? EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublic.data(), mLength)
                             : peerDhKey(peerPublic);
    EVP_PKEY_CTX *context = peer ? EVP_PKEY_CTX_new(static_cast<EVP_PKEY *>(mKey), nullptr) : nullptr;
    Bytes secret(mLength);
    // Goes in as the buffer size and comes out as the bytes written. A DH secret with one leading
    // zero byte cut off would be 383 long and fail the last check below.
    size_t length = secret.size();
    // DH keeps the leading zeros: ZRTP hashes the result at the group's full length. OpenSSL refuses a peer value
    // of 0, 1 or p-1, and an X25519 result of all zeros.
    const bool ok = context && EVP_PKEY_derive_init(context) == 1 &&
                    (mX25519 || EVP_PKEY_CTX_set_dh_pad(context, 1) == 1) &&
                    EVP_PKEY_derive_set_peer(context, peer) == 1 &&
                    EVP_PKEY_derive(context, secret.data(), &length) == 1 && length == mLength;
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(peer);
    if (!ok)
        return std::nullopt;
    return secret;
}

} // namespace parlovox::media::zrtp
