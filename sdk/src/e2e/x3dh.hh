#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "e2e/crypto.hh"
#include "e2e/identity_store.hh"
#include "e2e/ratchet.hh"

namespace parlovox::e2e {

// A peer device's keys as the key server gives them.
struct PeerBundle {
    std::string user;
    std::string device;
    Bytes identityKey;
    Bytes signingKey;
    std::uint32_t signedPreKeyId = 0;
    Bytes signedPreKey;
    Bytes signature;
    std::optional<std::uint32_t> oneTimePreKeyId;
    Bytes oneTimePreKey;

    Bytes publicIdentity() const { return concat({&identityKey, &signingKey}); }
    // The signed pre-key is signed by the identity's signing key, and every key has its size.
    bool valid() const;
};

// What the first messages of a session tell the responder, so that it can compute the same secret.
struct PreKeyHeader {
    Bytes identityKey;
    Bytes signingKey;
    // The initiator's ephemeral key; it also names the session.
    Bytes baseKey;
    std::uint32_t signedPreKeyId = 0;
    std::optional<std::uint32_t> oneTimePreKeyId;

    Bytes publicIdentity() const { return concat({&identityKey, &signingKey}); }
};

struct Initiated {
    Ratchet ratchet;
    PreKeyHeader header;
};

// X3DH from the initiator's side; nothing when the bundle is not valid.
std::optional<Initiated> initiate(const LocalDevice &me, const PeerBundle &peer);
// The responder's side, with the pre-keys the header names (the one-time one when it names one).
std::optional<Ratchet> respond(const LocalDevice &me, const KeyPair &signedPreKey,
                               const std::optional<KeyPair> &oneTimePreKey, const PreKeyHeader &header);

} // namespace parlovox::e2e
