/*
 * Stores meetings and their invitees in two SQLite tables and rebuilds the objects from them.
 * loadAll reads both tables once and joins them in memory, while save rewrites a meeting and its
 * whole invitee list inside one transaction. The storage id carried by the meeting object links
 * the two: 0 means no row yet, and save sets it after a successful commit. remove deletes by that
 * same id.
 */
#include "storage/conference_info_store.hh"

#include <map>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

#include "meeting/conference_info_impl.hh"

namespace parlovox::storage {

namespace {

// Versions are recorded per component name, so this schema advances independently of the call
// log's in the same database.
constexpr std::string_view ConferenceInfoComponent = "conference_infos";

// AUTOINCREMENT: the row of a deleted meeting never comes back under another one.
constexpr std::string_view ConferenceInfoSchemaV1 = R"sql(
CREATE TABLE conference_infos (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_key TEXT NOT NULL,
    uid TEXT NOT NULL,
    sequence INTEGER NOT NULL DEFAULT 0,
    state INTEGER NOT NULL DEFAULT 0 CHECK (state IN (0, 1, 2)),
    uri TEXT NOT NULL DEFAULT '',
    organizer TEXT NOT NULL DEFAULT '',
    subject TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    start_time INTEGER NOT NULL DEFAULT -1,
    duration INTEGER NOT NULL DEFAULT 0,
    capabilities INTEGER NOT NULL DEFAULT 1,
    UNIQUE (account_key, uid)
);
CREATE INDEX conference_infos_by_uri ON conference_infos (uri);
CREATE TABLE conference_info_participants (
    info_id INTEGER NOT NULL REFERENCES conference_infos (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    address TEXT NOT NULL,
    role INTEGER NOT NULL,
    PRIMARY KEY (info_id, position)
);
)sql";

// The text columns are NOT NULL, so a missing address is written as empty text.
std::string textOf(const std::shared_ptr<const Address> &address) {
    return address ? address->asString() : std::string();
}

} // namespace

Schema ConferenceInfoStore::schema() {
    return Schema{std::string(ConferenceInfoComponent), {Migration{1, ConferenceInfoSchemaV1}}};
}

ConferenceInfoStore::ConferenceInfoStore(std::shared_ptr<Database> db) : mDb(std::move(db)) {}

// Uses two queries in all, not one per meeting. infos keeps the row order for the caller, and byId
// points to the same objects so that the invitees can be attached afterwards.
std::vector<std::pair<std::string, std::shared_ptr<meeting::ConferenceInfoImpl>>> ConferenceInfoStore::loadAll() {
    auto factory = Factory::get();
    std::vector<std::pair<std::string, std::shared_ptr<meeting::ConferenceInfoImpl>>> infos;
    std::map<std::int64_t, std::shared_ptr<meeting::ConferenceInfoImpl>> byId;
    auto rows = mDb->prepare("SELECT id, account_key, uid, sequence, state, uri, organizer, subject, description, "
                             "start_time, duration, capabilities FROM conference_infos ORDER BY id");
    while (rows.step()) {
        auto info = std::make_shared<meeting::ConferenceInfoImpl>();
        // With an id other than 0 a later save updates this row instead of inserting a second one.
        info->setStorageId(rows.columnInt64(0));
        info->setUid(rows.columnText(2));
        info->setSequence(static_cast<unsigned>(rows.columnInt64(3)));
        // The cast needs no range test because the table's CHECK admits just 0, 1 and 2; a new
        // state needs a migration as well.
        info->setState(static_cast<ConferenceInfo::State>(rows.columnInt(4)));
        info->setUri(factory->createAddress(rows.columnText(5)));
        info->setOrganizer(factory->createAddress(rows.columnText(6)));
        info->setSubject(rows.columnText(7));
        info->setDescription(rows.columnText(8));
        info->setDateTime(static_cast<time_t>(rows.columnInt64(9)));
        info->setDuration(static_cast<unsigned>(rows.columnInt64(10)));
        info->setCapabilities(static_cast<unsigned>(rows.columnInt64(11)));
        byId[info->storageId()] = info;
        infos.emplace_back(rows.columnText(1), info);
    }
    // Rows arrive sorted by position within a meeting, so appending them restores the order in
    // which the invitees were saved.
    std::map<std::int64_t, std::list<std::shared_ptr<ParticipantInfo>>> participants;
    auto invitees =
        mDb->prepare("SELECT info_id, address, role FROM conference_info_participants ORDER BY info_id, position");
    while (invitees.step()) {
        // An invitee whose address does not parse is skipped; the meeting and its other invitees
        // still load.
        auto address = factory->createAddress(invitees.columnText(1));
        if (!address)
            continue;
        auto participant = std::make_shared<ParticipantInfo>(address);
        const int role = invitees.columnInt(2);
        // The role column has no CHECK, so the range is tested here: a stored 7 becomes Unknown.
        participant->setRole(role >= 0 && role <= 2 ? static_cast<Participant::Role>(role)
                                                    : Participant::Role::Unknown);
        participants[invitees.columnInt64(0)].push_back(participant);
    }
    for (auto &[id, list] : participants)
        if (const auto found = byId.find(id); found != byId.end())
            found->second->setParticipantInfos(list);
    return infos;
}

// accountKey is used for the insert alone; an update leaves the meeting with its account. A second
// new meeting with the same uid under one account breaks the UNIQUE rule and gives false.
bool ConferenceInfoStore::save(const std::string &accountKey, meeting::ConferenceInfoImpl &info) {
    Transaction transaction(*mDb);
    // Without an open transaction each statement below would commit by itself, and a failure
    // midway would leave half a meeting.
    if (!transaction.begun())
        return false;
    const auto sequence = static_cast<std::int64_t>(info.sequence());
    const int state = static_cast<int>(info.getState());
    const auto start = static_cast<std::int64_t>(info.getDateTime());
    const auto duration = static_cast<std::int64_t>(info.getDuration());
    const auto capabilities = static_cast<std::int64_t>(info.capabilities());
    bool written;
    if (info.storageId() == 0) {
        written = mDb->run("INSERT INTO conference_infos (account_key, uid, sequence, state, uri, organizer, subject, "
                           "description, start_time, duration, capabilities) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           accountKey, info.uid(), sequence, state, textOf(info.getUri()), textOf(info.getOrganizer()),
                           info.getSubject(), info.getDescription(), start, duration, capabilities);
    } else {
        written = mDb->run("UPDATE conference_infos SET uid = ?, sequence = ?, state = ?, uri = ?, organizer = ?, "
                           "subject = ?, description = ?, start_time = ?, duration = ?, capabilities = ? WHERE id = ?",
                           info.uid(), sequence, state, textOf(info.getUri()), textOf(info.getOrganizer()),
                           info.getSubject(), info.getDescription(), start, duration, capabilities, info.storageId()) &&
                  mDb->changes() == 1;
    }
    if (!written)
        return false;
    // Taken before the invitees are written, since their inserts change the connection's last row
    // id.
    const std::int64_t id = info.storageId() ? info.storageId() : mDb->lastInsertId();
    // The list is replaced, not compared. When three invitees become two, positions 0 and 1 are
    // written anew and the old row at 2 is gone; without the delete the inserts would collide on
    // the primary key.
    if (!mDb->run("DELETE FROM conference_info_participants WHERE info_id = ?", id))
        return false;
    int position = 0;
    for (const auto &participant : info.getParticipantInfos())
        if (!mDb->run("INSERT INTO conference_info_participants (info_id, position, address, role) VALUES (?, ?, ?, ?)",
                      id, position++, participant->getAddress()->asString(), static_cast<int>(participant->getRole())))
            return false;
    if (!transaction.commit())
        return false;
    // Set after the commit: an id from a rolled-back insert would make the next save update a row
    // that does not exist.
    info.setStorageId(id);
    return true;
}

// The object keeps its storage id, so saving it afterwards updates no row and returns false.
void ConferenceInfoStore::remove(const meeting::ConferenceInfoImpl &info) {
    if (info.storageId() == 0)
        return;
    Transaction transaction(*mDb);
    // Invitees go first, so this does not depend on the cascade, which works just while foreign
    // keys are switched on. If either delete fails, the destructor undoes both.
    if (mDb->run("DELETE FROM conference_info_participants WHERE info_id = ?", info.storageId()) &&
        mDb->run("DELETE FROM conference_infos WHERE id = ?", info.storageId()))
        transaction.commit();
}

} // namespace parlovox::storage
