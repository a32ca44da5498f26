/*
 * Keeps scheduled meetings in two SQLite tables, one row per meeting and one per invitee, joined
 * by the meeting's id. save() writes a meeting whole in one transaction, and loadAll() puts the
 * rows together again in memory. remove() deletes the meeting's row only and leaves its invitees
 * to the cascade in the schema.
 */
#include "focus/meeting_store.hh"

#include <map>

namespace parlovox::focus {

namespace {

constexpr std::string_view SchemaV1 = R"sql(
CREATE TABLE focus_meetings (
    id TEXT PRIMARY KEY NOT NULL,
    uid TEXT NOT NULL,
    organizer TEXT NOT NULL,
    subject TEXT NOT NULL DEFAULT '',
    start_time INTEGER NOT NULL DEFAULT -1,
    minutes INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE focus_meeting_invitees (
    meeting_id TEXT NOT NULL REFERENCES focus_meetings (id) ON DELETE CASCADE,
    entity TEXT NOT NULL,
    PRIMARY KEY (meeting_id, entity)
);
)sql";

} // namespace

storage::Schema MeetingStore::schema() {
    return storage::Schema{"focus_meetings", {storage::Migration{1, SchemaV1}}};
}

std::vector<StoredMeeting> MeetingStore::loadAll() {
    std::vector<StoredMeeting> meetings;
    std::map<std::string, std::size_t> byId;
    auto rows = mDb->prepare("SELECT id, uid, organizer, subject, start_time, minutes FROM focus_meetings ORDER BY "
                             "rowid");
    while (rows.step()) {
        StoredMeeting meeting;
        meeting.id = rows.columnText(0);
        meeting.uid = rows.columnText(1);
        meeting.organizer = rows.columnText(2);
        meeting.subject = rows.columnText(3);
        meeting.start = static_cast<std::time_t>(rows.columnInt64(4));
        meeting.minutes = static_cast<unsigned>(rows.columnInt64(5));
        // Must come before the push_back: the size is then the index this meeting will get, 0 for
        // the first, and its id has not been moved away yet.
        byId[meeting.id] = meetings.size();
        meetings.push_back(std::move(meeting));
    }
    // Invitees come back in the order they were inserted; a row whose meeting was not loaded is
    // skipped.
    auto invitees = mDb->prepare("SELECT meeting_id, entity FROM focus_meeting_invitees ORDER BY rowid");
    while (invitees.step())
        if (const auto found = byId.find(invitees.columnText(0)); found != byId.end())
            meetings[found->second].invitees.push_back(invitees.columnText(1));
    return meetings;
}

bool MeetingStore::save(const StoredMeeting &meeting) {
    storage::Transaction transaction(*mDb);
    // An upsert changes the row in place, so an updated meeting keeps its rowid and thus its place
    // in loadAll().
    if (!mDb->run("INSERT INTO focus_meetings (id, uid, organizer, subject, start_time, minutes) VALUES "
                  "(?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET uid = excluded.uid, organizer = "
                  "excluded.organizer, subject = excluded.subject, start_time = excluded.start_time, minutes = "
                  "excluded.minutes",
                  meeting.id, meeting.uid, meeting.organizer, meeting.subject, static_cast<std::int64_t>(meeting.start),
                  static_cast<std::int64_t>(meeting.minutes)) ||
        !mDb->run("DELETE FROM focus_meeting_invitees WHERE meeting_id = ?", meeting.id))
        return false;
    // The old list was deleted above, so invitees left out disappear: a stored A, B saved as B, C
    // ends as B, C. An entity listed twice is ignored instead of failing the save.
    for (const auto &entity : meeting.invitees)
        if (!mDb->run("INSERT OR IGNORE INTO focus_meeting_invitees (meeting_id, entity) VALUES (?, ?)", meeting.id,
                      entity))
            return false;
    return transaction.commit();
}

void MeetingStore::remove(const std::string &id) {
    // SQLite applies ON DELETE CASCADE only on connections with foreign keys enabled, which
    // removing the invitees depends on. An unknown id deletes nothing.
    mDb->run("DELETE FROM focus_meetings WHERE id = ?", id);
}

} // namespace parlovox::focus
