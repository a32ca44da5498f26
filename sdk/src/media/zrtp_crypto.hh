#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace parlovox::media::zrtp {

using Bytes = std::vector<uint8_t>;

Bytes sha256(const Bytes &data);
Bytes hmacSha256(const Bytes &key, const Bytes &data);
// The leftmost 64 bits of an HMAC-SHA-256: the MAC ZRTP messages and retained-secret ids carry.
Bytes mac64(const Bytes &key, const Bytes &data);
// RFC 6189 4.5.1: HMAC(KI, i || Label || 0x00 || Context || L), the leftmost bits bits.
Bytes kdf(const Bytes &key, std::string_view label, const Bytes &context, int bits);
// AES-128 in CFB mode with a 128-bit IV, both ways (the Confirm messages' encrypted part).
Bytes aesCfb(const Bytes &key, const Bytes &iv, const Bytes &data, bool encrypt);
Bytes randomBytes(std::size_t count);
// The rendering of a SAS value's leftmost 20 bits in ZRTP's base32 alphabet: four characters.
std::string base32Sas(const Bytes &sasHash);
// Compares without leaking where the first difference is.
bool sameBytes(const Bytes &a, const Bytes &b);

// One side of a Diffie-Hellman exchange of a ZRTP key agreement type: "X255" (X25519) or "DH3k" (the 3072-bit
// MODP group of RFC 3526).
class KeyAgreement {
public:
    // Null for a type we do not speak or when the key cannot be made.
    static std::unique_ptr<KeyAgreement> create(std::string_view type);
    ~KeyAgreement();
    KeyAgreement(const KeyAgreement &) = delete;
    KeyAgreement &operator=(const KeyAgreement &) = delete;

    // 32 bytes for X25519, 384 for DH-3k.
    std::size_t publicLength() const { return mLength; }
    const Bytes &publicValue() const { return mPublic; }
    // The shared secret at full length; nothing for a public value of the wrong length or a degenerate one.
    std::optional<Bytes> agree(const Bytes &peerPublic) const;

private:
    KeyAgreement() = default;

    bool mX25519 = true;
    std::size_t mLength = 0;
    void *mKey = nullptr;
    Bytes mPublic;
};

} // namespace parlovox::media::zrtp
