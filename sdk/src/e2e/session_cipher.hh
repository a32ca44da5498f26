#pragma once

#include <functional>
#include <optional>
#include <string>

#include "e2e/identity_store.hh"
#include "e2e/session_store.hh"
#include "e2e/x3dh.hh"

namespace parlovox::e2e {

// The part of a message sealed for one device.
struct KeyBox {
    std::string device;
    // The session it was sealed in (its base key, base64).
    std::string session;
    // Present while the sender waits for the first answer on that session.
    std::optional<PreKeyHeader> preKey;
    Bytes header;
    Bytes ciphertext;
};

// Seals and opens per-device boxes over the stored sessions, starting them with X3DH as needed.
class SessionCipher {
public:
    SessionCipher(IdentityStore &identities, SessionStore &sessions) : mIdentities(identities), mSessions(sessions) {}

    // A new session with the bundle's device becomes the one used with it; false for an invalid bundle.
    bool start(const std::string &localUser, const PeerBundle &bundle);
    // Nothing when there is no session with that device.
    std::optional<KeyBox> seal(const std::string &localUser, const std::string &peerDevice, const Bytes &plain);

    struct Opened {
        Bytes plain;
        // The sender device's public identity, as its session knows it.
        Bytes identity;
        // The box started a new session.
        bool started = false;
    };
    // Nothing for a box that does not open: tampered, replayed, out of the window, or for a session unknown here
    // that it does not start. accept sees the plain text first: what it turns down leaves the sessions and the
    // pre-keys as they were, so a forgery cannot use up the key of the real message.
    std::optional<Opened> open(const std::string &localUser, const std::string &peerUser, const std::string &peerDevice,
                               const KeyBox &box, const std::function<bool(const Bytes &plain)> &accept);

private:
    IdentityStore &mIdentities;
    SessionStore &mSessions;
};

} // namespace parlovox::e2e
