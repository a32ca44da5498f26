/*
 * Keeps ratchet sessions in one SQL table and turns its rows back into Session values. save()
 * gives the row a number above all others in the table, and that order decides which session
 * current() returns and which rows are dropped. find() and current() select the same columns in
 * the same order, because read() takes them by position. The ratchet and the pending header are
 * stored as text fields separated by blanks.
 */
#include "e2e/session_store.hh"

#include <sstream>

#include "logging/log.hh"

namespace parlovox::e2e {

namespace {

constexpr std::string_view SessionComponent = "e2e_sessions";
// Sessions kept per peer device: a crossing start leaves two, a restarted peer one more.
constexpr int KeptPerDevice = 4;

// used is a counter set by save(), not a time. The primary key lets a session saved again replace
// its own row.
constexpr std::string_view SessionSchemaV1 = R"sql(
CREATE TABLE e2e_sessions (
    local_user TEXT NOT NULL,
    peer_device TEXT NOT NULL,
    id TEXT NOT NULL,
    peer_user TEXT NOT NULL,
    peer_identity TEXT NOT NULL,
    state TEXT NOT NULL,
    pending TEXT NOT NULL,
    used INTEGER NOT NULL,
    PRIMARY KEY (local_user, peer_device, id)
);
)sql";

// No header gives an empty text, and a missing one-time pre-key is written as -1. The id is
// widened to 64 bits first, so even the largest 32-bit id stays distinct from -1: signed pre-key 7
// without a one-time one ends in "7 -1".
std::string writePending(const std::optional<PreKeyHeader> &header) {
    if (!header)
        return {};
    std::ostringstream out;
    out << base64(header->identityKey) << ' ' << base64(header->signingKey) << ' ' << base64(header->baseKey) << ' '
        << header->signedPreKeyId << ' '
        << (header->oneTimePreKeyId ? static_cast<std::int64_t>(*header->oneTimePreKeyId) : -1);
    return out.str();
}

std::optional<PreKeyHeader> readPending(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    std::istringstream in(text);
    std::string identity, signing, base;
    std::int64_t signedId = 0, oneTimeId = -1;
    in >> identity >> signing >> base >> signedId >> oneTimeId;
    PreKeyHeader header;
    header.identityKey = unbase64(identity).value_or(Bytes{});
    header.signingKey = unbase64(signing).value_or(Bytes{});
    header.baseKey = unbase64(base).value_or(Bytes{});
    header.signedPreKeyId = static_cast<std::uint32_t>(signedId);
    // 0 is a valid id; only a negative number means that there was none.
    if (oneTimeId >= 0)
        header.oneTimePreKeyId = static_cast<std::uint32_t>(oneTimeId);
    return header;
}

} // namespace

storage::Schema SessionStore::schema() {
    return storage::Schema{std::string(SessionComponent), {storage::Migration{1, SessionSchemaV1}}};
}

SessionStore::SessionStore(std::shared_ptr<storage::Database> db) : mDb(std::move(db)) {}

// Nothing both when there is no row and when its ratchet cannot be read, and callers cannot tell
// these apart. current() does not go on to an older session in the second case.
std::optional<Session> SessionStore::read(storage::Statement &row) const {
    if (!row.step())
        return std::nullopt;
    auto ratchet = Ratchet::deserialize(row.columnText(5));
    if (!ratchet) {
        log(LogLevel::Error, "e2e", "a stored session is unreadable and is ignored");
        return std::nullopt;
    }
    return Session{row.columnText(0),
                   row.columnText(3),
                   row.columnText(1),
                   row.columnText(2),
                   unbase64(row.columnText(4)).value_or(Bytes{}),
                   std::move(*ratchet),
                   readPending(row.columnText(6))};
}

std::optional<Session> SessionStore::find(const std::string &localUser, const std::string &peerDevice,
                                          const std::string &id) const {
    auto row = mDb->prepare("SELECT local_user, peer_device, id, peer_user, peer_identity, state, pending "
                            "FROM e2e_sessions WHERE local_user = ? AND peer_device = ? AND id = ?");
    row.bindAll(localUser, peerDevice, id);
    return read(row);
}

// Opening a box saves its session too, so the choice follows the peer. If session A has 8 and B
// has 9, a box opened on A saves it with 10, and the next message goes out on A.
std::optional<Session> SessionStore::current(const std::string &localUser, const std::string &peerDevice) const {
    auto row = mDb->prepare("SELECT local_user, peer_device, id, peer_user, peer_identity, state, pending "
                            "FROM e2e_sessions WHERE local_user = ? AND peer_device = ? ORDER BY used DESC LIMIT 1");
    row.bindAll(localUser, peerDevice);
    return read(row);
}

bool SessionStore::save(const Session &session) {
    // Reading the highest number, writing the row and trimming belong to one transaction, so the
    // new number and the trimming take effect together.
    storage::Transaction transaction(*mDb);
    // The maximum runs over all users and devices, since only the order matters. An empty table
    // gives 0, so the first session gets 1.
    auto last = mDb->prepare("SELECT COALESCE(MAX(used), 0) FROM e2e_sessions");
    const std::int64_t used = last.step() ? last.columnInt64(0) + 1 : 1;
    mDb->run("INSERT OR REPLACE INTO e2e_sessions (local_user, peer_device, id, peer_user, peer_identity, state, "
             "pending, used) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             session.localUser, session.peerDevice, session.id, session.peerUser, base64(session.peerIdentity),
             session.ratchet.serialize(), writePending(session.pending), used);
    // The row just written has the highest number and so always survives. With rows numbered 3, 5,
    // 8, 9 and 12 for one device, only 3 is deleted.
    mDb->run("DELETE FROM e2e_sessions WHERE local_user = ? AND peer_device = ? AND id NOT IN (SELECT id FROM "
             "e2e_sessions WHERE local_user = ? AND peer_device = ? ORDER BY used DESC LIMIT ?)",
             session.localUser, session.peerDevice, session.localUser, session.peerDevice, KeptPerDevice);
    if (!transaction.commit()) {
        log(LogLevel::Error, "e2e", "cannot store a session with " + session.peerDevice);
        return false;
    }
    return true;
}

// A device may have several sessions but is listed once.
std::vector<std::string> SessionStore::devicesOf(const std::string &localUser, const std::string &peerUser) const {
    std::vector<std::string> devices;
    auto rows = mDb->prepare(
        "SELECT DISTINCT peer_device FROM e2e_sessions WHERE local_user = ? AND peer_user = ? ORDER BY peer_device");
    rows.bindAll(localUser, peerUser);
    while (rows.step())
        devices.push_back(rows.columnText(0));
    return devices;
}

// Drops every session with that device, not just the current one. SessionCipher::seal() then gives
// nothing for it until a new session is stored.
void SessionStore::forget(const std::string &localUser, const std::string &peerDevice) {
    mDb->run("DELETE FROM e2e_sessions WHERE local_user = ? AND peer_device = ?", localUser, peerDevice);
}

} // namespace parlovox::e2e
