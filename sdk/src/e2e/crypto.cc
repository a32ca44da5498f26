/*
 * Wraps libcrypto in functions over byte vectors, with its objects held by unique_ptr so that
 * early returns free them. Failures go two ways. Work on this side's own material (key generation,
 * random bytes, signing, derivation, sealing) logs and aborts, while work on a peer's data
 * (agreement, verification, opening) reports failure through its result, since bad input is to be
 * expected there.
 */
#include "e2e/crypto.hh"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "logging/log.hh"
#include "text/base64.hh"

namespace parlovox::e2e {

namespace {

// These deleters are called by unique_ptr for non-null pointers only, so a failed allocation needs
// no special handling.
struct PkeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX *ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct KdfFree {
    void operator()(EVP_KDF *kdf) const { EVP_KDF_free(kdf); }
};
struct KdfCtxFree {
    void operator()(EVP_KDF_CTX *ctx) const { EVP_KDF_CTX_free(ctx); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Does not return, so callers go on without a check of their own after it.
[[noreturn]] void fatal(std::string_view what) {
    log(LogLevel::Fatal, "e2e", std::string("libcrypto failed: ") + std::string(what));
    std::abort();
}

// Serves both curves, since X25519 and Ed25519 keys are alike 32 raw bytes for each half.
KeyPair generate(int type) {
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(type, nullptr));
    EVP_PKEY *raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        fatal("key generation");
    Pkey key(raw);
    KeyPair pair;
    pair.publicKey.resize(KeySize);
    pair.privateKey.resize(KeySize);
    // The lengths go in as buffer sizes and come back as the bytes written; anything but 32 is
    // fatal.
    std::size_t publicLength = KeySize;
    std::size_t privateLength = KeySize;
    if (EVP_PKEY_get_raw_public_key(key.get(), pair.publicKey.data(), &publicLength) != 1 ||
        EVP_PKEY_get_raw_private_key(key.get(), pair.privateKey.data(), &privateLength) != 1 ||
        publicLength != KeySize || privateLength != KeySize)
        fatal("raw key");
    return pair;
}

} // namespace

Bytes randomBytes(std::size_t count) {
    Bytes out(count);
    // A count of 0 gives an empty vector without asking libcrypto.
    if (count != 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        fatal("random bytes");
    return out;
}

KeyPair generateX25519() {
    return generate(EVP_PKEY_X25519);
}

KeyPair generateEd25519() {
    return generate(EVP_PKEY_ED25519);
}

// Both sides reach the same 32 bytes, each from its own private key and the other's public key.
std::optional<Bytes> agree(const Bytes &privateKey, const Bytes &peerPublicKey) {
    if (privateKey.size() != KeySize || peerPublicKey.size() != KeySize)
        return std::nullopt;
    Pkey own(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), privateKey.size()));
    Pkey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublicKey.data(), peerPublicKey.size()));
    if (!own || !peer)
        return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(own.get(), nullptr));
    Bytes secret(KeySize);
    std::size_t length = secret.size();
    // libcrypto refuses the all-zero result of a small-order peer key.
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) != 1 ||
        EVP_PKEY_derive(ctx.get(), secret.data(), &length) != 1 || length != KeySize)
        return std::nullopt;
    // Checked here too, so the rule holds whatever the derivation reported.
    if (std::all_of(secret.begin(), secret.end(), [](std::uint8_t b) { return b == 0; }))
        return std::nullopt;
    return secret;
}

Bytes sign(const Bytes &privateKey, const Bytes &message) {
    Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateKey.data(), privateKey.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    Bytes signature(SignatureSize);
    std::size_t length = signature.size();
    // No digest is named because Ed25519 does its own hashing, and the message goes in as a whole
    // because the scheme does not take it in pieces.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature.data(), &length, message.data(), message.size()) != 1 ||
        length != SignatureSize)
        fatal("signature");
    return signature;
}

// A malformed key, a libcrypto error and a wrong signature all give false. Comparing with 1
// matters, since libcrypto may report errors with negative values.
bool verify(const Bytes &publicKey, const Bytes &message, const Bytes &signature) {
    if (publicKey.size() != KeySize || signature.size() != SignatureSize)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    return key && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

Bytes hkdf(const Bytes &salt, const Bytes &inputKey, std::string_view info, std::size_t length) {
    std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    // HKDF with an empty salt uses a block of zeros (RFC 5869), which is what an absent one means here.
    const Bytes zeros(KeySize, 0);
    // Both sides are named vectors, so the reference copies nothing and stays valid through the
    // derivation.
    const Bytes &usedSalt = salt.empty() ? zeros : salt;
    char digest[] = "SHA256";
    // The parameters only point at the caller's buffers, which must live until the derive call is
    // done. The casts are there because the constructors take non-const pointers; the inputs are
    // only read.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t *>(inputKey.data()),
                                          inputKey.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t *>(usedSalt.data()),
                                          usedSalt.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char *>(info.data()), info.size()),
        OSSL_PARAM_construct_end()};
    Bytes out(length);
    if (!ctx || EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1)
        fatal("HKDF");
    return out;
}

Bytes hmacSha256(const Bytes &key, const Bytes &data) {
    Bytes out(SHA256_DIGEST_LENGTH);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &length) ||
        length != out.size())
        fatal("HMAC");
    return out;
}

Bytes sha256(const Bytes &data) {
    Bytes out(SHA256_DIGEST_LENGTH);
    SHA256(data.data(), data.size(), out.data());
    return out;
}

// The ciphertext is as long as the plain text, so 5 bytes give 21 with the tag. GCM breaks down
// when a nonce is used twice with one key, so the caller must bring a new nonce or a new key each
// time.
Bytes seal(const Bytes &key, const Bytes &nonce, const Bytes &plain, const Bytes &associated) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    Bytes out(plain.size() + TagSize);
    int length = 0;
    int total = 0;
    // Associated data has to go in before the text. Its null output means it is covered by the tag
    // but not written out.
    if (key.size() != KeySize || nonce.size() != NonceSize || !ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()) != 1 ||
        (!associated.empty() &&
         EVP_EncryptUpdate(ctx.get(), nullptr, &length, associated.data(), static_cast<int>(associated.size())) != 1) ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &length, plain.data(), static_cast<int>(plain.size())) != 1)
        fatal("AES-GCM seal");
    total = length;
    // The final step writes no bytes in GCM but completes the tag, which can be read only
    // afterwards.
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), out.data() + plain.size()) != 1)
        fatal("AES-GCM tag");
    return out;
}

std::optional<Bytes> open(const Bytes &key, const Bytes &nonce, const Bytes &sealed, const Bytes &associated) {
    // A box shorter than its tag is refused before the subtraction below, which would wrap around.
    // Exactly 16 bytes is a sealed empty text.
    if (key.size() != KeySize || nonce.size() != NonceSize || sealed.size() < TagSize)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    const std::size_t textSize = sealed.size() - TagSize;
    Bytes out(textSize);
    // A copy, since the control call takes a non-const pointer.
    Bytes tag(sealed.end() - static_cast<std::ptrdiff_t>(TagSize), sealed.end());
    int length = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()) != 1 ||
        (!associated.empty() &&
         EVP_DecryptUpdate(ctx.get(), nullptr, &length, associated.data(), static_cast<int>(associated.size())) != 1) ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &length, sealed.data(), static_cast<int>(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) != 1)
        return std::nullopt;
    int last = 0;
    // The final step compares the tag, so it must have been set before.
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + length, &last) != 1) {
        // The text was already decrypted into out before the tag was checked, so it is erased
        // rather than left in freed memory.
        wipe(out);
        return std::nullopt;
    }
    return out;
}

void wipe(Bytes &secret) {
    // OPENSSL_cleanse is not optimised away as a plain memset before a release may be. The vector
    // is empty afterwards and can be used again.
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

std::string base64(const Bytes &data) {
    return text::base64Encode(data);
}

std::optional<Bytes> unbase64(std::string_view encoded) {
    // Handled first, because an empty result of the decoder is taken as a failure below.
    if (encoded.empty())
        return Bytes{};
    // Only the one spelling base64 has for the bytes: a sealed box is never read two ways.
    Bytes out = text::base64Decode(encoded);
    // "QQ==" and "QR==" differ only in unused bits, and a lenient decoder reads both as the byte
    // 0x41. Encoding it again gives "QQ==", so the second spelling is refused.
    if (out.empty() || text::base64Encode(out) != encoded)
        return std::nullopt;
    return out;
}

// Writes no lengths or separators, so whoever splits the result must know the sizes of the parts.
Bytes concat(std::initializer_list<const Bytes *> parts) {
    Bytes out;
    for (const auto *part : parts)
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

} // namespace parlovox::e2e
