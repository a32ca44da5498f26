#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/crypto.hh"
#include "storage/database.hh"

namespace parlovox::e2e {

struct SignedPreKey {
    std::uint32_t id = 0;
    KeyPair key;
    // By the device's signing key over signedPreKeyMessage().
    Bytes signature;
};

struct OneTimePreKey {
    std::uint32_t id = 0;
    KeyPair key;
};

// This device's keys for one local user: the long-term agreement (X25519) and signing (Ed25519) pairs that make
// its identity, and the current signed pre-key.
struct LocalDevice {
    std::string user;
    // Random, made with the keys; the key server and the peers know the device by it.
    std::string id;
    KeyPair identity;
    KeyPair signing;
    SignedPreKey signedPreKey;

    // The public identity peers remember: agreement key followed by signing key.
    Bytes publicIdentity() const { return concat({&identity.publicKey, &signing.publicKey}); }
};

// What the signature of a signed pre-key covers: it ties the pre-key to the agreement key of the same identity.
Bytes signedPreKeyMessage(const Bytes &identityKey, std::uint32_t id, const Bytes &preKey);

// What a device's user signature covers: it ties the device and its identity to its user ("name@domain"), so that
// a key server cannot hand out one user's devices as another's.
Bytes deviceUserMessage(const std::string &user, const std::string &device, const Bytes &identityKey,
                        const Bytes &signingKey);

// "sip:user@domain;gr=urn:uuid:<id>": how a device of user is named to the rest of the engine.
std::string deviceAddress(const std::string &user, const std::string &deviceId);

// The keys of this engine's devices, one per local user, in the engine's store (a 0600 file). Secret keys never
// leave it except into the agreement code, and are never logged.
class IdentityStore {
public:
    static storage::Schema schema();
    explicit IdentityStore(std::shared_ptr<storage::Database> db);

    // The device of user, made with fresh keys the first time.
    LocalDevice device(const std::string &user);
    // Replaces the device's identity and every pre-key by new ones, under the same device id: the peers see the
    // identity of a device they know change.
    LocalDevice regenerate(const std::string &user);
    // The signed pre-key with that id, the current one or the one before it (messages may be under way).
    std::optional<KeyPair> signedPreKey(const std::string &user, std::uint32_t id) const;
    // A one-time pre-key not used yet.
    std::optional<KeyPair> oneTimePreKey(const std::string &user, std::uint32_t id) const;
    // Used once: its secret is forgotten.
    void consumeOneTimePreKey(const std::string &user, std::uint32_t id);
    // count new one-time pre-keys, stored before they are handed out for publication.
    std::vector<OneTimePreKey> createOneTimePreKeys(const std::string &user, int count);

private:
    std::optional<LocalDevice> load(const std::string &user) const;
    LocalDevice create(const std::string &user, const std::string &keptId);

    std::shared_ptr<storage::Database> mDb;
};

} // namespace parlovox::e2e
