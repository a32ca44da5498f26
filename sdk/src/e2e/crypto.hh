#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The primitives of end-to-end chat, on libcrypto: X25519 for agreement, Ed25519 for signatures, HKDF and HMAC over
// SHA-256 for derivation, AES-256-GCM for sealing. Keys are raw 32-byte values.
namespace parlovox::e2e {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t KeySize = 32;
inline constexpr std::size_t NonceSize = 12;
inline constexpr std::size_t TagSize = 16;
inline constexpr std::size_t SignatureSize = 64;

struct KeyPair {
    Bytes publicKey;
    Bytes privateKey;
};

// From the system's random source; aborts rather than hand out predictable bytes.
Bytes randomBytes(std::size_t count);

KeyPair generateX25519();
// The shared secret; nothing for a key of the wrong size or a peer key that yields the all-zero secret.
std::optional<Bytes> agree(const Bytes &privateKey, const Bytes &peerPublicKey);

KeyPair generateEd25519();
Bytes sign(const Bytes &privateKey, const Bytes &message);
bool verify(const Bytes &publicKey, const Bytes &message, const Bytes &signature);

Bytes hkdf(const Bytes &salt, const Bytes &inputKey, std::string_view info, std::size_t length);
Bytes hmacSha256(const Bytes &key, const Bytes &data);
Bytes sha256(const Bytes &data);

// AES-256-GCM: ciphertext followed by its tag.
Bytes seal(const Bytes &key, const Bytes &nonce, const Bytes &plain, const Bytes &associated);
// Nothing when the tag does not match (tampered, truncated, wrong key or associated data).
std::optional<Bytes> open(const Bytes &key, const Bytes &nonce, const Bytes &sealed, const Bytes &associated);

// Overwrites secret material before it is released.
void wipe(Bytes &secret);

std::string base64(const Bytes &data);
// Nothing for text that is not canonical base64.
std::optional<Bytes> unbase64(std::string_view text);

Bytes concat(std::initializer_list<const Bytes *> parts);

} // namespace parlovox::e2e
