/*
 * Keeps the call history in one SQLite table and hands its rows out as shared log objects. The
 * call code makes a log with create or prepare and closes it with finish, which derives the status
 * and writes through save. Queries by address narrow the rows with a stored key in SQL, then let
 * Address::weakEqual decide. Rows become objects through mLive, a map of weak pointers by row id,
 * so a row keeps one object while somebody holds it. Id 0 marks a log without a row, and mRemoved
 * one that must not be written again.
 */
#include "storage/call_log_store.hh"

#include <algorithm>
#include <cctype>

#include <arpa/inet.h>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>

namespace parlovox::storage {

namespace {

// The name under which schema_versions records how far this table has been migrated. Under another
// name an existing database would count as version 0, and the first migration would fail on the
// table already there.
constexpr std::string_view CallLogComponent = "call_logs";

// AUTOINCREMENT: a deleted row's id never comes back, so an old CallLog can never alias a new row.
constexpr std::string_view CallLogSchemaV1 = R"sql(
CREATE TABLE call_logs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    call_id TEXT NOT NULL DEFAULT '',
    direction INTEGER NOT NULL CHECK (direction IN (0, 1)),
    status INTEGER NOT NULL,
    from_address TEXT NOT NULL,
    to_address TEXT NOT NULL,
    local_key TEXT NOT NULL,
    remote_key TEXT NOT NULL,
    start_time INTEGER NOT NULL,
    duration INTEGER NOT NULL DEFAULT 0,
    quality REAL NOT NULL DEFAULT 0,
    video_enabled INTEGER NOT NULL DEFAULT 0,
    was_conference INTEGER NOT NULL DEFAULT 0,
    missed_seen INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX call_logs_by_local ON call_logs (local_key, start_time);
CREATE INDEX call_logs_by_remote ON call_logs (remote_key, local_key);
CREATE INDEX call_logs_by_call_id ON call_logs (call_id);
)sql";

// The subject of a group call that no stored meeting describes.
constexpr std::string_view CallLogSchemaV2 =
    "ALTER TABLE call_logs ADD COLUMN conference_subject TEXT NOT NULL DEFAULT '';";

// fromRow reads these by position, id at 0 up to conference_subject at 11, so a change of order
// here must be made there too.
constexpr std::string_view Columns = "id, call_id, direction, status, from_address, to_address, start_time, duration, "
                                     "quality, video_enabled, was_conference, conference_subject";
// The id settles the order of calls that started in the same second: the row inserted later comes
// first.
constexpr std::string_view NewestFirst = " ORDER BY start_time DESC, id DESC";
// Stored integers, written out because this is SQL text: direction 1 is what fromRow reads as
// Incoming, and status 2 must stay the number of the missed status in Call::Status.
constexpr std::string_view UnseenMissed = "direction = 1 AND status = 2 AND missed_seen = 0";

// Gives one spelling to a host that can be written in several ways. An IPv6 address goes to binary
// and back, so "2001:DB8:0:0::1" becomes "2001:db8::1"; a name, or text with a colon that
// inet_pton does not accept, is just lower-cased.
std::string canonicalHost(const std::string &host) {
    if (host.find(':') != std::string::npos) {
        in6_addr binary{};
        char text[INET6_ADDRSTRLEN] = {};
        if (inet_pton(AF_INET6, host.c_str(), &binary) == 1 && inet_ntop(AF_INET6, &binary, text, sizeof text))
            return text;
    }
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Narrows queries to rows that may be weakly equal: weakly equal addresses always share their key, and the
// survivors are checked with Address::weakEqual itself. Addresses without a host (tel URIs) share the empty key.
std::string matchKey(const std::shared_ptr<const Address> &address) {
    if (!address || address->getDomain().empty())
        return {};
    int port = address->getPort();
    const std::string scheme = address->getScheme();
    if ((scheme == "sip" && port == 5060) || (scheme == "sips" && port == 5061))
        port = 0;
    // This text is stored in local_key and remote_key and compared for equality, so a new format
    // would no longer find rows written with the old one.
    return address->getUsername() + "@" + canonicalHost(address->getDomain()) + ":" + std::to_string(port);
}

// Null equals nothing, not even another null, so a row whose address could not be parsed drops out
// of the filtered lists.
bool weaklyEqual(const std::shared_ptr<const Address> &a, const std::shared_ptr<const Address> &b) {
    return a && b && a->weakEqual(b);
}

// The address columns are NOT NULL, so a null address is stored as empty text; parseAddress turns
// that back into null.
std::string addressText(const std::shared_ptr<const Address> &address) {
    return address ? address->asString() : std::string();
}

std::shared_ptr<const Address> parseAddress(const std::string &text) {
    return text.empty() ? nullptr : Factory::get()->createAddress(text);
}

std::shared_ptr<const Address> copyOf(const std::shared_ptr<const Address> &address) {
    return address ? address->clone() : nullptr;
}

// The status column has no CHECK, so a number outside the enum is read as Aborted rather than
// cast. The test relies on Success being the lowest value and DeclinedElsewhere the highest.
Call::Status statusFromColumn(int value) {
    if (value < static_cast<int>(Call::Status::Success) || value > static_cast<int>(Call::Status::DeclinedElsewhere))
        return Call::Status::Aborted;
    return static_cast<Call::Status>(value);
}

} // namespace

// The order of the tests is the rule: an answered call is a Success whatever ended it, and an
// answer or refusal on another device comes before anything this side did.
Call::Status statusOf(const CallOutcome &outcome) {
    if (outcome.answered)
        return Call::Status::Success;
    if (outcome.elsewhere == CallOutcome::Elsewhere::Accepted)
        return Call::Status::AcceptedElsewhere;
    if (outcome.elsewhere == CallOutcome::Elsewhere::Declined)
        return Call::Status::DeclinedElsewhere;
    // An incoming call that gets this far ends as Declined or Missed, never as one of the aborted
    // statuses.
    if (outcome.dir == Call::Dir::Incoming) {
        // The engine's own no-answer timer ends the call on this side, yet nobody chose to refuse it.
        if (outcome.endedLocally && outcome.reason != Reason::NotAnswered)
            return Call::Status::Declined;
        return Call::Status::Missed;
    }
    // From here the call is outgoing. A refusal counts when the far side ended the call; if this
    // side hung up, peerReached chooses between EarlyAborted (false) and Aborted (true).
    if (!outcome.endedLocally && (outcome.reason == Reason::Declined || outcome.reason == Reason::Busy ||
                                  outcome.reason == Reason::DoNotDisturb))
        return Call::Status::Declined;
    if (outcome.endedLocally && !outcome.peerReached)
        return Call::Status::EarlyAborted;
    return Call::Status::Aborted;
}

Schema CallLogStore::schema() {
    // Versions must rise, since migrate takes the last entry as the newest one known. A database
    // already at 1 runs just the second step, so a table change belongs in a new entry at the end.
    return Schema{std::string(CallLogComponent), {Migration{1, CallLogSchemaV1}, Migration{2, CallLogSchemaV2}}};
}

CallLogStore::CallLogStore(std::shared_ptr<Database> db) : mDb(std::move(db)) {}

// Both keys are computed from the log's addresses at the moment of writing. missed_seen is not
// listed, so a new row starts with 0 and a missed call counts as unseen.
bool CallLogStore::insert(CallLogImpl &log) {
    const bool written =
        mDb->run(R"sql(INSERT INTO call_logs (call_id, direction, status, from_address, to_address, local_key,
                          remote_key, start_time, duration, quality, video_enabled, was_conference,
                          conference_subject)
                       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))sql",
                 log.mCallId, static_cast<int>(log.mDir), static_cast<int>(log.mStatus), addressText(log.mFrom),
                 addressText(log.mTo), matchKey(log.getLocalAddress()), matchKey(log.getRemoteAddress()),
                 static_cast<std::int64_t>(log.mStartDate), log.mDuration, static_cast<double>(log.mQuality),
                 log.mVideoEnabled, log.mConference, log.mConferenceSubject);
    if (!written)
        return false;
    // Must follow the INSERT directly: another insert on this connection would replace the value.
    // After a failed write the id stays 0, which sends the next save here again.
    log.mId = mDb->lastInsertId();
    return true;
}

std::shared_ptr<CallLogImpl> CallLogStore::prepare(const NewCallLog &data) {
    auto log = std::make_shared<CallLogImpl>(data.dir, copyOf(data.from), copyOf(data.to));
    // The log gets the finder set at this moment; setMeetingFinder installs a new object, which
    // logs made earlier are not given.
    log->mMeetingOf = mMeetingFinder;
    log->mCallId = data.callId;
    log->mStartDate = data.startDate ? data.startDate : std::time(nullptr);
    log->mVideoEnabled = data.videoEnabled;
    log->mConference = data.conference;
    log->mConferenceSubject = data.conferenceSubject;
    return log;
}

std::shared_ptr<CallLogImpl> CallLogStore::create(const NewCallLog &data) {
    auto log = prepare(data);
    // A failed write still gives the call its log; save() tries the write again.
    if (insert(*log))
        mLive[log->mId] = log;
    return log;
}

bool CallLogStore::save(const std::shared_ptr<CallLog> &log) {
    const auto impl = std::dynamic_pointer_cast<CallLogImpl>(log);
    if (!impl || impl->mRemoved)
        return false;
    // First write of a log from prepare, or of one whose write in create failed. It joins mLive so
    // that later queries return this same object.
    if (impl->mId == 0) {
        if (!insert(*impl))
            return false;
        mLive[impl->mId] = impl;
        return true;
    }
    // missed_seen is left out on purpose of the written columns: a missed call already
    // acknowledged stays so when its log is saved again. The keys are rewritten together with the
    // addresses they come from.
    const bool written =
        mDb->run(R"sql(UPDATE call_logs SET call_id = ?, direction = ?, status = ?, from_address = ?, to_address = ?,
                          local_key = ?, remote_key = ?, start_time = ?, duration = ?, quality = ?,
                          video_enabled = ?, was_conference = ?, conference_subject = ?
                       WHERE id = ?)sql",
                 impl->mCallId, static_cast<int>(impl->mDir), static_cast<int>(impl->mStatus), addressText(impl->mFrom),
                 addressText(impl->mTo), matchKey(impl->getLocalAddress()), matchKey(impl->getRemoteAddress()),
                 static_cast<std::int64_t>(impl->mStartDate), impl->mDuration, static_cast<double>(impl->mQuality),
                 impl->mVideoEnabled, impl->mConference, impl->mConferenceSubject, impl->mId);
    // An UPDATE that matches no row still succeeds in SQL; the count tells that the row is gone.
    return written && mDb->changes() == 1;
}

bool CallLogStore::finish(const std::shared_ptr<CallLog> &log, const CallOutcome &outcome, int durationSeconds,
                          float quality) {
    const auto impl = std::dynamic_pointer_cast<CallLogImpl>(log);
    if (!impl)
        return false;
    // The object takes its final values before save is asked, so a holder sees them even when the
    // write fails or the log was removed.
    impl->mStatus = statusOf(outcome);
    // Unanswered calls have no duration: 35 seconds with answered false gives 0, and so does -2
    // with answered true.
    impl->mDuration = outcome.answered ? std::max(durationSeconds, 0) : 0;
    impl->mQuality = quality;
    return save(impl);
}

std::shared_ptr<CallLog> CallLogStore::fromRow(const Statement &row) {
    const std::int64_t id = row.columnInt64(0);
    // A live object wins over the row: it is returned as it stands, with changes not saved yet,
    // and the other columns are not read.
    if (const auto found = mLive.find(id); found != mLive.end()) {
        if (auto live = found->second.lock())
            return live;
    }
    const auto dir = row.columnInt(2) == 1 ? Call::Dir::Incoming : Call::Dir::Outgoing;
    auto log = std::make_shared<CallLogImpl>(dir, parseAddress(row.columnText(4)), parseAddress(row.columnText(5)));
    log->mMeetingOf = mMeetingFinder;
    log->mId = id;
    log->mCallId = row.columnText(1);
    log->mStatus = statusFromColumn(row.columnInt(3));
    log->mStartDate = static_cast<time_t>(row.columnInt64(6));
    log->mDuration = row.columnInt(7);
    log->mQuality = static_cast<float>(row.columnDouble(8));
    log->mVideoEnabled = row.columnInt(9) != 0;
    log->mConference = row.columnInt(10) != 0;
    log->mConferenceSubject = row.columnText(11);
    // A weak pointer, so the store does not keep the log alive. This also replaces an expired
    // entry under the same id.
    mLive[id] = log;
    return log;
}

std::list<std::shared_ptr<CallLog>> CallLogStore::load(Statement &query) {
    // Entries of logs nobody holds any more are dropped before each query; otherwise the map would
    // grow with every row ever read.
    std::erase_if(mLive, [](const auto &entry) { return entry.second.expired(); });
    std::list<std::shared_ptr<CallLog>> logs;
    while (query.step())
        logs.push_back(fromRow(query));
    return logs;
}

std::list<std::shared_ptr<CallLog>> CallLogStore::all() {
    auto query = mDb->prepare("SELECT " + std::string(Columns) + " FROM call_logs" + std::string(NewestFirst));
    return load(query);
}

std::list<std::shared_ptr<CallLog>> CallLogStore::forLocal(const std::shared_ptr<const Address> &local) {
    if (!local)
        return {};
    auto query = mDb->prepare("SELECT " + std::string(Columns) + " FROM call_logs WHERE local_key = ?" +
                              std::string(NewestFirst));
    query.bind(1, matchKey(local));
    auto logs = load(query);
    // Equal keys are necessary but not sufficient, so the real comparison has the last word.
    logs.remove_if([&](const auto &log) { return !weaklyEqual(log->getLocalAddress(), local); });
    return logs;
}

std::list<std::shared_ptr<CallLog>> CallLogStore::history(const std::shared_ptr<const Address> &remote,
                                                          const std::shared_ptr<const Address> &local) {
    if (!remote)
        return {};
    auto query = mDb->prepare("SELECT " + std::string(Columns) + " FROM call_logs WHERE remote_key = ?" +
                              (local ? " AND local_key = ?" : "") + std::string(NewestFirst));
    query.bind(1, matchKey(remote));
    // The second placeholder is in the SQL just when local is given, so the bind has to follow the
    // same condition.
    if (local)
        query.bind(2, matchKey(local));
    auto logs = load(query);
    logs.remove_if([&](const auto &log) {
        return !weaklyEqual(log->getRemoteAddress(), remote) || (local && !weaklyEqual(log->getLocalAddress(), local));
    });
    return logs;
}

std::shared_ptr<CallLog> CallLogStore::findByCallId(const std::string &callId) {
    // Logs without a Call-ID are stored with empty text, and an empty search would return the
    // newest of those.
    if (callId.empty())
        return nullptr;
    auto query = mDb->prepare("SELECT " + std::string(Columns) + " FROM call_logs WHERE call_id = ?" +
                              std::string(NewestFirst) + " LIMIT 1");
    query.bind(1, callId);
    auto logs = load(query);
    return logs.empty() ? nullptr : logs.front();
}

// Cuts the tie between a deleted row and an object still held elsewhere: save then refuses it.
// Call it after the row is really gone. The id comes by value because the object's own mId is
// zeroed here.
void CallLogStore::forget(std::int64_t id) {
    if (const auto found = mLive.find(id); found != mLive.end()) {
        if (auto live = found->second.lock()) {
            live->mRemoved = true;
            live->mId = 0;
        }
        mLive.erase(found);
    }
}

void CallLogStore::remove(const std::shared_ptr<CallLog> &log) {
    const auto impl = std::dynamic_pointer_cast<CallLogImpl>(log);
    if (!impl || impl->mRemoved)
        return;
    // A log not written yet is only marked, so that a later save does not bring it back.
    impl->mRemoved = true;
    if (impl->mId == 0)
        return;
    if (mDb->run("DELETE FROM call_logs WHERE id = ?", impl->mId))
        forget(impl->mId);
}

// Expects the columns id, direction, from_address, to_address in that order. The own side of an
// incoming call is the to address (column 3), of an outgoing one the from address (column 2).
std::list<std::int64_t> CallLogStore::idsForLocal(Statement &query, const std::shared_ptr<const Address> &local) {
    std::list<std::int64_t> ids;
    while (query.step()) {
        const auto dir = query.columnInt(1) == 1 ? Call::Dir::Incoming : Call::Dir::Outgoing;
        const auto own = parseAddress(query.columnText(dir == Call::Dir::Incoming ? 3 : 2));
        if (weaklyEqual(own, local))
            ids.push_back(query.columnInt64(0));
    }
    return ids;
}

void CallLogStore::removeAll(const std::shared_ptr<const Address> &local) {
    if (!local)
        return;
    // Declared before the statements, so an early return destroys them first and the rollback runs
    // after they are reset.
    Transaction transaction(*mDb);
    auto query = mDb->prepare("SELECT id, direction, from_address, to_address FROM call_logs WHERE local_key = ?");
    query.bind(1, matchKey(local));
    const auto ids = idsForLocal(query, local);
    auto remove = mDb->prepare("DELETE FROM call_logs WHERE id = ?");
    for (const auto id : ids) {
        // The statement is reused for each id: without the reset the bind would hit a statement
        // that has already run.
        remove.reset();
        if (!remove.bind(1, id).run())
            return;
    }
    if (!transaction.commit())
        return;
    // Live logs are marked after the commit. Done earlier, a rollback would leave rows in place
    // whose objects refuse to be saved.
    for (const auto id : ids)
        forget(id);
}

int CallLogStore::missedCallsCount() {
    auto query = mDb->prepare("SELECT COUNT(*) FROM call_logs WHERE " + std::string(UnseenMissed));
    return query.step() ? query.columnInt(0) : 0;
}

// Counts in code rather than with COUNT(*), because rows that share the key may still belong to
// another identity.
int CallLogStore::missedCallsCount(const std::shared_ptr<const Address> &local) {
    if (!local)
        return 0;
    auto query = mDb->prepare("SELECT id, direction, from_address, to_address FROM call_logs WHERE " +
                              std::string(UnseenMissed) + " AND local_key = ?");
    query.bind(1, matchKey(local));
    return static_cast<int>(idsForLocal(query, local).size());
}

void CallLogStore::resetMissedCallsCount() {
    mDb->run("UPDATE call_logs SET missed_seen = 1 WHERE " + std::string(UnseenMissed));
}

void CallLogStore::resetMissedCallsCount(const std::shared_ptr<const Address> &local) {
    if (!local)
        return;
    Transaction transaction(*mDb);
    auto query = mDb->prepare("SELECT id, direction, from_address, to_address FROM call_logs WHERE " +
                              std::string(UnseenMissed) + " AND local_key = ?");
    query.bind(1, matchKey(local));
    auto mark = mDb->prepare("UPDATE call_logs SET missed_seen = 1 WHERE id = ?");
    // idsForLocal reads the query to its end before the first UPDATE, so the rows being changed
    // are not being read at the same time.
    for (const auto id : idsForLocal(query, local)) {
        mark.reset();
        // Leaving here rolls back the marks already set: the identity's calls are acknowledged
        // together or not at all.
        if (!mark.bind(1, id).run())
            return;
    }
    transaction.commit();
}

} // namespace parlovox::storage
