#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/ratchet.hh"
#include "e2e/x3dh.hh"
#include "storage/database.hh"

namespace parlovox::e2e {

// A ratchet between a local user's device and one peer device. A pair of devices may hold several when both
// started one at the same time; messages name theirs, and the one used last carries what is sent.
struct Session {
    std::string localUser;
    std::string peerUser;
    std::string peerDevice;
    // The initiator's base key, in base64.
    std::string id;
    Bytes peerIdentity;
    Ratchet ratchet;
    // Sent along with every message of a session this side started, until the peer answers on it.
    std::optional<PreKeyHeader> pending;
};

// The sessions, in the engine's store, rewritten after every message so that a restart goes on where it stopped.
class SessionStore {
public:
    static storage::Schema schema();
    explicit SessionStore(std::shared_ptr<storage::Database> db);

    std::optional<Session> find(const std::string &localUser, const std::string &peerDevice,
                                const std::string &id) const;
    // The session used last with that device.
    std::optional<Session> current(const std::string &localUser, const std::string &peerDevice) const;
    // Stores the session as the one used last with its device; older ones beyond a few are dropped.
    bool save(const Session &session);
    // The peer devices of peerUser this user has a session with.
    std::vector<std::string> devicesOf(const std::string &localUser, const std::string &peerUser) const;
    void forget(const std::string &localUser, const std::string &peerDevice);

private:
    std::optional<Session> read(storage::Statement &row) const;

    std::shared_ptr<storage::Database> mDb;
};

} // namespace parlovox::e2e
