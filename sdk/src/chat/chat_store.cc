/*
 * Keeps chat rooms, messages, contents, reactions, participants and delivery states in SQLite
 * tables and turns their rows into plain structs and back. Queries for messages put a condition
 * after one shared column list and pass through collect, which reads the rows, puts them oldest
 * first where a list was walked backwards, and then loads each row's contents. Two in-memory maps,
 * mUnread and mMessages, hold counts per room: they are filled when a count is first asked for,
 * adjusted by single inserts, deletes and reads, and dropped by bulk changes. Code that adds,
 * removes or marks messages must therefore keep both maps in step with the table. Columns are read
 * by position, so a SELECT list and its reader have to change together.
 */
#include "chat/chat_store.hh"

#include <algorithm>
#include <string>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>

namespace parlovox::chat {

namespace {

constexpr std::string_view Component = "chat";

// AUTOINCREMENT: a deleted row's id never comes back, so an old object can never alias a new row.
constexpr std::string_view SchemaV1 = R"sql(
CREATE TABLE chat_rooms (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    identifier TEXT NOT NULL UNIQUE,
    local_address TEXT NOT NULL,
    peer_address TEXT NOT NULL,
    capabilities INTEGER NOT NULL,
    creation_time INTEGER NOT NULL,
    last_update_time INTEGER NOT NULL
);
CREATE TABLE chat_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    room_id INTEGER NOT NULL REFERENCES chat_rooms (id) ON DELETE CASCADE,
    message_id TEXT NOT NULL,
    outgoing INTEGER NOT NULL CHECK (outgoing IN (0, 1)),
    state INTEGER NOT NULL,
    time INTEGER NOT NULL,
    from_address TEXT NOT NULL,
    to_address TEXT NOT NULL,
    is_read INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX chat_messages_by_room ON chat_messages (room_id, id);
CREATE TABLE chat_contents (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    message_id INTEGER NOT NULL REFERENCES chat_messages (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    type TEXT NOT NULL,
    subtype TEXT NOT NULL,
    body TEXT NOT NULL
);
CREATE INDEX chat_contents_by_message ON chat_contents (message_id, position);
)sql";

// Delivery and display notices, replies and forwards.
constexpr std::string_view SchemaV2 = R"sql(
ALTER TABLE chat_messages ADD COLUMN imdn INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_messages ADD COLUMN reply_to TEXT NOT NULL DEFAULT '';
ALTER TABLE chat_messages ADD COLUMN forwarded INTEGER NOT NULL DEFAULT 0;
CREATE INDEX chat_messages_by_message_id ON chat_messages (room_id, message_id);
)sql";

// Reactions, keyed by the bare address of the reacting participant.
constexpr std::string_view SchemaV3 = R"sql(
CREATE TABLE chat_reactions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    message_id INTEGER NOT NULL REFERENCES chat_messages (id) ON DELETE CASCADE,
    from_address TEXT NOT NULL,
    body TEXT NOT NULL,
    UNIQUE (message_id, from_address)
);
)sql";

// Ephemeral messages: the room's setting and each message's lifetime and expiry.
constexpr std::string_view SchemaV4 = R"sql(
ALTER TABLE chat_rooms ADD COLUMN ephemeral INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_rooms ADD COLUMN ephemeral_lifetime INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_messages ADD COLUMN ephemeral_lifetime INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_messages ADD COLUMN ephemeral_expire INTEGER NOT NULL DEFAULT 0;
CREATE INDEX chat_messages_by_expiry ON chat_messages (ephemeral_expire) WHERE ephemeral_expire > 0;
)sql";

// Files: sent ones and received ones, downloaded or still on the file-transfer server.
constexpr std::string_view SchemaV5 = R"sql(
ALTER TABLE chat_contents ADD COLUMN is_file INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_contents ADD COLUMN name TEXT NOT NULL DEFAULT '';
ALTER TABLE chat_contents ADD COLUMN file_path TEXT NOT NULL DEFAULT '';
ALTER TABLE chat_contents ADD COLUMN file_size INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_contents ADD COLUMN voice INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_contents ADD COLUMN duration INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_contents ADD COLUMN url TEXT NOT NULL DEFAULT '';
ALTER TABLE chat_contents ADD COLUMN expiry TEXT NOT NULL DEFAULT '';
)sql";

// Conference rooms: their subject and state, their participants; history notices kept among the messages (a
// notice row has a type and no contents), and each participant's delivery state of outgoing messages.
constexpr std::string_view SchemaV6 = R"sql(
ALTER TABLE chat_rooms ADD COLUMN subject TEXT NOT NULL DEFAULT '';
ALTER TABLE chat_rooms ADD COLUMN state INTEGER NOT NULL DEFAULT 3;
CREATE TABLE chat_participants (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    room_id INTEGER NOT NULL REFERENCES chat_rooms (id) ON DELETE CASCADE,
    address TEXT NOT NULL,
    admin INTEGER NOT NULL DEFAULT 0,
    UNIQUE (room_id, address)
);
ALTER TABLE chat_messages ADD COLUMN notice INTEGER NOT NULL DEFAULT 0;
ALTER TABLE chat_messages ADD COLUMN notice_text TEXT NOT NULL DEFAULT '';
CREATE TABLE chat_imdn_states (
    message_id INTEGER NOT NULL REFERENCES chat_messages (id) ON DELETE CASCADE,
    participant TEXT NOT NULL,
    state INTEGER NOT NULL,
    time INTEGER NOT NULL,
    UNIQUE (message_id, participant)
);
)sql";

// Rooms the user muted.
constexpr std::string_view SchemaV7 = R"sql(
ALTER TABLE chat_rooms ADD COLUMN muted INTEGER NOT NULL DEFAULT 0;
)sql";

// The group call or meeting a conference room is the conversation of.
constexpr std::string_view SchemaV8 = R"sql(
ALTER TABLE chat_rooms ADD COLUMN conference_address TEXT NOT NULL DEFAULT '';
)sql";

// The unread messages of a room, counted for every conversation the list shows: without it each count reads the
// whole history of the room.
constexpr std::string_view SchemaV9 = R"sql(
CREATE INDEX chat_messages_unread ON chat_messages (room_id) WHERE outgoing = 0 AND is_read = 0;
)sql";

// The order here is the index order in readContent, with the id last at index 11. The text ends in
// a space and stops before any condition, so that a caller can append its own JOIN or WHERE using
// the alias c.
constexpr std::string_view ContentColumns =
    "SELECT c.type, c.subtype, c.body, c.is_file, c.name, c.file_path, c.file_size, c.voice, c.duration, c.url, "
    "c.expiry, c.id FROM chat_contents c ";

ContentRow readContent(const storage::Statement &query) {
    ContentRow row;
    row.type = query.columnText(0);
    row.subtype = query.columnText(1);
    row.body = query.columnText(2);
    row.file = query.columnInt(3) != 0;
    row.name = query.columnText(4);
    row.filePath = query.columnText(5);
    // SQLite integers are signed 64-bit, so the unsigned size is cast on the way in and cast back
    // here; the round trip keeps the value.
    row.fileSize = static_cast<std::uint64_t>(query.columnInt64(6));
    row.voice = query.columnInt(7) != 0;
    row.duration = query.columnInt(8);
    row.url = query.columnText(9);
    row.expiry = query.columnText(10);
    row.id = query.columnInt64(11);
    return row;
}

} // namespace

// Each step builds on the tables left by the earlier ones: step 2 alters chat_messages from step
// 1, and step 9 indexes is_read, also from step 1. A database that has already taken a step keeps
// its result, so a further change to the tables belongs in a new step with the next number, not in
// the text of an old one.
storage::Schema ChatStore::schema() {
    return storage::Schema{
        std::string(Component),
        {storage::Migration{1, SchemaV1}, storage::Migration{2, SchemaV2}, storage::Migration{3, SchemaV3},
         storage::Migration{4, SchemaV4}, storage::Migration{5, SchemaV5}, storage::Migration{6, SchemaV6},
         storage::Migration{7, SchemaV7}, storage::Migration{8, SchemaV8}, storage::Migration{9, SchemaV9}}};
}

// Keeps one reaction per message and sender. The new row gets a higher id than any before it, and
// reactions() sorts by id: if A and then B reacted, and A reacts again, the list reads B, A.
bool ChatStore::setReaction(std::int64_t message, const std::string &fromAddress, const std::string &body) {
    // Replaced rather than updated: the newest reaction comes last in the list.
    storage::Transaction transaction(*mDb);
    // The delete has to come first, because UNIQUE (message_id, from_address) would refuse the
    // insert while the old row is there. Deleting nothing still counts as success, so a first
    // reaction takes the same path. The chain stops at the first failure and then never reaches
    // the commit.
    return mDb->run("DELETE FROM chat_reactions WHERE message_id = ? AND from_address = ?", message, fromAddress) &&
           mDb->run("INSERT INTO chat_reactions (message_id, from_address, body) VALUES (?, ?, ?)", message,
                    fromAddress, body) &&
           transaction.commit();
}

// True means that a reaction was really removed. A failed statement and a sender without a
// reaction both give false, so a caller can't tell these two apart from the result.
bool ChatStore::removeReaction(std::int64_t message, const std::string &fromAddress) {
    // changes() speaks of the latest statement on this connection, so it must be asked right after
    // the delete and before anything else is run.
    return mDb->run("DELETE FROM chat_reactions WHERE message_id = ? AND from_address = ?", message, fromAddress) &&
           mDb->changes() > 0;
}

// Oldest reaction first, by row id. A message without reactions, or an unknown id, gives an empty
// list.
std::vector<ReactionRow> ChatStore::reactions(std::int64_t message) {
    std::vector<ReactionRow> rows;
    auto query = mDb->prepare("SELECT from_address, body FROM chat_reactions WHERE message_id = ? ORDER BY id");
    query.bind(1, message);
    while (query.step())
        rows.push_back({query.columnText(0), query.columnText(1)});
    return rows;
}

ChatStore::ChatStore(std::shared_ptr<storage::Database> db) : mDb(std::move(db)) {}

// Reads the rooms in the order they were created. The column numbers below follow the SELECT list,
// not the table: conference_address, for instance, is 12 because it is named thirteenth.
std::vector<RoomRow> ChatStore::rooms() {
    std::vector<RoomRow> rows;
    auto query =
        mDb->prepare("SELECT id, identifier, local_address, peer_address, capabilities, creation_time, "
                     "last_update_time, ephemeral, ephemeral_lifetime, subject, state, muted, conference_address "
                     "FROM chat_rooms ORDER BY id");
    while (query.step()) {
        RoomRow row;
        row.id = query.columnInt64(0);
        row.identifier = query.columnText(1);
        row.localAddress = query.columnText(2);
        row.peerAddress = query.columnText(3);
        // Read as 64 bits and then narrowed, matching the widening in insertRoom, so that a
        // capability in the top bit of the unsigned value survives.
        row.capabilities = static_cast<unsigned>(query.columnInt64(4));
        row.creationTime = static_cast<time_t>(query.columnInt64(5));
        row.lastUpdateTime = static_cast<time_t>(query.columnInt64(6));
        row.ephemeral = query.columnInt(7) != 0;
        row.ephemeralLifetime = static_cast<long>(query.columnInt64(8));
        row.subject = query.columnText(9);
        row.state = query.columnInt(10);
        row.muted = query.columnInt(11) != 0;
        row.conferenceAddress = query.columnText(12);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes a new room and fills in row.id. The ephemeral columns are not part of the insert: a new
// room starts with their schema default of 0, and setEphemeral changes them. The identifier is
// UNIQUE, so a second room with the same one makes this return false with row.id untouched.
bool ChatStore::insertRoom(RoomRow &row) {
    if (!mDb->run("INSERT INTO chat_rooms (identifier, local_address, peer_address, capabilities, creation_time, "
                  "last_update_time, subject, state, muted, conference_address) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?)",
                  row.identifier, row.localAddress, row.peerAddress, static_cast<std::int64_t>(row.capabilities),
                  static_cast<std::int64_t>(row.creationTime), static_cast<std::int64_t>(row.lastUpdateTime),
                  row.subject, row.state, row.muted, row.conferenceAddress))
        return false;
    row.id = mDb->lastInsertId();
    return true;
}

void ChatStore::setLastUpdateTime(std::int64_t room, time_t when) {
    mDb->run("UPDATE chat_rooms SET last_update_time = ? WHERE id = ?", static_cast<std::int64_t>(when), room);
}

// Stores a message or a notice with its contents as one unit. The caller's row and the cached
// counts are changed after the commit has succeeded, so a false result leaves both as they were.
bool ChatStore::insertMessage(MessageRow &row) {
    storage::Transaction transaction(*mDb);
    if (!mDb->run("INSERT INTO chat_messages (room_id, message_id, outgoing, state, time, from_address, "
                  "to_address, is_read, imdn, reply_to, forwarded, ephemeral_lifetime, ephemeral_expire, notice, "
                  "notice_text) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  row.room, row.messageId, row.outgoing, row.state, static_cast<std::int64_t>(row.time),
                  row.fromAddress, row.toAddress, row.read, row.imdn, row.replyTo, row.forwarded,
                  static_cast<std::int64_t>(row.ephemeralLifetime), static_cast<std::int64_t>(row.ephemeralExpire),
                  row.notice, row.noticeText))
        return false;
    // Taken before the contents are inserted, since each of those inserts changes what
    // lastInsertId returns.
    const std::int64_t id = mDb->lastInsertId();
    int position = 0;
    // The content ids wait here instead of going straight into the row, because a later insert or
    // the commit may still fail and the ids would then name rows that do not exist.
    std::vector<std::int64_t> contentIds;
    for (const auto &content : row.contents) {
        // Here message_id is the numeric row id of the message, not the Message-ID text that
        // chat_messages keeps in its column of the same name. The position starts at 0 and keeps
        // the order of the parts for reading back.
        if (!mDb->run("INSERT INTO chat_contents (message_id, position, type, subtype, body, is_file, name, "
                      "file_path, file_size, voice, duration, url, expiry) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?)",
                      id, position++, content.type, content.subtype, content.body, content.file, content.name,
                      content.filePath, static_cast<std::int64_t>(content.fileSize), content.voice, content.duration,
                      content.url, content.expiry))
            return false;
        contentIds.push_back(mDb->lastInsertId());
    }
    if (!transaction.commit())
        return false;
    // A count is raised only if it is already cached. Starting an entry at 1 here would hide the
    // older unread rows; without an entry, the next unreadCount reads the table, which already
    // includes this row. Outgoing rows and rows stored as read do not count as unread.
    if (const auto counted = mUnread.find(row.room); counted != mUnread.end() && !row.outgoing && !row.read)
        ++counted->second;
    // Notices are counted too, since messageCount does not filter them out.
    if (const auto counted = mMessages.find(row.room); counted != mMessages.end())
        ++counted->second;
    row.id = id;
    // contentIds was filled in the order of row.contents, so index i means the same part in both.
    for (std::size_t i = 0; i < contentIds.size(); ++i)
        row.contents[i].id = contentIds[i];
    return true;
}

// Saves what can change once a part is stored: path, size, URL, expiry and body. Type, name, voice
// flag and duration stay as inserted. The part is found by content.id, so it must come from a
// stored row or from insertMessage; ids start at 1, and a part still at 0 matches nothing.
void ChatStore::updateContent(const ContentRow &content) {
    mDb->run("UPDATE chat_contents SET file_path = ?, file_size = ?, url = ?, expiry = ?, body = ? WHERE id = ?",
             content.filePath, static_cast<std::int64_t>(content.fileSize), content.url, content.expiry, content.body,
             content.id);
}

// The room is known to the message and not to the content, hence the join. Files come in message
// order and, within one message, in the order of its parts.
std::vector<ContentRow> ChatStore::fileContents(std::int64_t room) {
    std::vector<ContentRow> contents;
    auto query = mDb->prepare(std::string(ContentColumns) +
                              "JOIN chat_messages m ON m.id = c.message_id WHERE m.room_id = ? AND c.is_file = 1 "
                              "ORDER BY m.id, c.position");
    query.bind(1, room);
    while (query.step())
        contents.push_back(readContent(query));
    return contents;
}

void ChatStore::setState(std::int64_t message, int state) {
    mDb->run("UPDATE chat_messages SET state = ? WHERE id = ?", state, message);
}

void ChatStore::setEphemeral(std::int64_t room, bool enabled, long lifetime) {
    mDb->run("UPDATE chat_rooms SET ephemeral = ?, ephemeral_lifetime = ? WHERE id = ?", enabled,
             static_cast<std::int64_t>(lifetime), room);
}

void ChatStore::setMuted(std::int64_t room, bool muted) {
    mDb->run("UPDATE chat_rooms SET muted = ? WHERE id = ?", muted, room);
}

void ChatStore::setEphemeralExpire(std::int64_t message, time_t when) {
    mDb->run("UPDATE chat_messages SET ephemeral_expire = ? WHERE id = ?", static_cast<std::int64_t>(when), message);
}

// The earliest moment at which a message expires, over all rooms, or 0 when no expiry is set.
time_t ChatStore::nextExpiry() {
    auto query = mDb->prepare("SELECT MIN(ephemeral_expire) FROM chat_messages WHERE ephemeral_expire > 0");
    // MIN over no rows still yields one row, holding NULL. The step alone therefore does not show
    // that there is an expiry, and the NULL check is what turns this case into 0.
    return query.step() && !query.columnIsNull(0) ? static_cast<time_t>(query.columnInt64(0)) : 0;
}

// Settles transfers that the table still shows as running or being cancelled. A received message
// goes back to Delivered, while a sent one becomes FileTransferError. This covers all rooms and
// can't tell a stale state from a live one, so it belongs before any transfer starts.
void ChatStore::recoverInterruptedTransfers() {
    constexpr int Running[] = {static_cast<int>(ChatMessage::State::FileTransferInProgress),
                               static_cast<int>(ChatMessage::State::FileTransferCancelling)};
    for (const int state : Running) {
        mDb->run("UPDATE chat_messages SET state = ? WHERE state = ? AND outgoing = 0",
                 static_cast<int>(ChatMessage::State::Delivered), state);
        mDb->run("UPDATE chat_messages SET state = ? WHERE state = ? AND outgoing = 1",
                 static_cast<int>(ChatMessage::State::FileTransferError), state);
    }
}

// Runs a statement that returns a room id and an "incoming and unread" flag for each changed row,
// and lowers the cached counts to match. With deleted false, as when a message is read, the number
// of messages stays. Example: a room cached at 3 unread of 10 goes to 2 of 9 when an unread
// incoming message is deleted, and to 2 of 10 when it is read.
void ChatStore::forget(storage::Statement &changed, bool deleted) {
    // Stepping is what executes the change; the statement must not have been run before. If no row
    // matches, the loop body is skipped and the counts stay.
    while (changed.step()) {
        const std::int64_t room = changed.columnInt64(0);
        const auto unread = mUnread.find(room);
        if (unread != mUnread.end() && changed.columnInt(1) != 0)
            --unread->second;
        const auto messages = mMessages.find(room);
        if (deleted && messages != mMessages.end())
            --messages->second;
    }
    // A failure leaves the table's counts unknown here: they are read again when next asked.
    if (!changed.ok()) {
        // All rooms are dropped, not one, because a failed statement may not have told which room
        // it was about.
        mUnread.clear();
        mMessages.clear();
    }
}

// RETURNING hands back the values the row had before it went, so one statement both deletes the
// message and tells which counts to lower. An unknown id returns no row and changes no count.
void ChatStore::deleteMessage(std::int64_t message) {
    auto deleted =
        mDb->prepare("DELETE FROM chat_messages WHERE id = ? RETURNING room_id, outgoing = 0 AND is_read = 0");
    deleted.bind(1, message);
    forget(deleted, true);
}

// Clears the room's history, notices included, but keeps the room. The counts are dropped rather
// than set to 0, so the next question is answered from the table even if the delete failed.
void ChatStore::deleteMessages(std::int64_t room) {
    mDb->run("DELETE FROM chat_messages WHERE room_id = ?", room);
    mUnread.erase(room);
    mMessages.erase(room);
}

// The messages and participants refer to the room with ON DELETE CASCADE, and contents, reactions
// and delivery states refer to their message the same way, so one delete is written for all of
// them. The cached counts are outside the database and have to be dropped by hand.
void ChatStore::deleteRoom(std::int64_t room) {
    mDb->run("DELETE FROM chat_rooms WHERE id = ?", room);
    mUnread.erase(room);
    mMessages.erase(room);
}

// The condition is_read = 0 keeps the count right when a message is marked twice: the second call
// changes no row, returns none and lowers nothing. RETURNING on an update shows the new values,
// where is_read is already 1, so the flag is built from outgoing alone.
void ChatStore::markRead(std::int64_t message) {
    auto read = mDb->prepare("UPDATE chat_messages SET is_read = 1 WHERE id = ? AND is_read = 0 "
                             "RETURNING room_id, outgoing = 0");
    read.bind(1, message);
    forget(read, false);
}

// Queries that look for unread rows, such as unreadWantingDisplay and unreadEphemeral, find
// nothing in this room afterwards; a caller that needs their answer must ask first.
void ChatStore::markRoomRead(std::int64_t room) {
    mDb->run("UPDATE chat_messages SET is_read = 1 WHERE room_id = ? AND is_read = 0", room);
    mUnread.erase(room);
}

// Marks incoming rows up to and including the given one, going by row id and not by the message's
// time. With unread rows 4, 6 and 9 and message 6, row 9 stays unread. How many rows changed isn't
// known here, so the cached count is dropped.
void ChatStore::markReadUpTo(std::int64_t room, std::int64_t message) {
    mDb->run("UPDATE chat_messages SET is_read = 1 WHERE room_id = ? AND outgoing = 0 AND is_read = 0 AND id <= ?",
             room, message);
    mUnread.erase(room);
}

// Answers from the cache, or counts once and remembers.
int ChatStore::unreadCount(std::int64_t room) {
    if (const auto counted = mUnread.find(room); counted != mUnread.end())
        return counted->second;
    // The two conditions on outgoing and is_read repeat those of the chat_messages_unread index.
    // SQLite uses a partial index only where the query implies its condition, so changing them
    // here alone would bring back the walk through the room's history.
    auto query = mDb->prepare("SELECT COUNT(*) FROM chat_messages WHERE room_id = ? AND outgoing = 0 AND is_read = 0");
    query.bind(1, room);
    // A failed read gives 0 but is not cached, so the next call tries the table again.
    if (!query.step())
        return 0;
    const int unread = query.columnInt(0);
    mUnread.emplace(room, unread);
    return unread;
}

// Counts each history row of the room, notices as well as messages, with the same caching as
// unreadCount.
int ChatStore::messageCount(std::int64_t room) {
    if (const auto counted = mMessages.find(room); counted != mMessages.end())
        return counted->second;
    auto query = mDb->prepare("SELECT COUNT(*) FROM chat_messages WHERE room_id = ?");
    query.bind(1, room);
    if (!query.step())
        return 0;
    const int messages = query.columnInt(0);
    mMessages.emplace(room, messages);
    return messages;
}

// Takes the row id of the message, not its Message-ID. A notice has no contents and gives an empty
// list.
std::vector<ContentRow> ChatStore::contentsOf(std::int64_t message) {
    std::vector<ContentRow> contents;
    auto query = mDb->prepare(std::string(ContentColumns) + "WHERE c.message_id = ? ORDER BY c.position");
    query.bind(1, message);
    while (query.step())
        contents.push_back(readContent(query));
    return contents;
}

namespace {

// The index order in readMessage. No alias is set, so search refers to the outer row as
// chat_messages.id.
constexpr std::string_view MessageColumns =
    "SELECT id, room_id, message_id, outgoing, state, time, from_address, to_address, is_read, imdn, reply_to, "
    "forwarded, ephemeral_lifetime, ephemeral_expire, notice, notice_text FROM chat_messages ";

// The part of the history a filter keeps (placed after "room_id = ?").
std::string kept(HistoryPart part) {
    // Each result begins with " AND", so it must follow an existing condition. It contains fixed
    // text and no placeholder, and so does not shift the numbers of the parameters bound by the
    // callers.
    switch (part) {
    case HistoryPart::Messages:
        return " AND notice = 0";
    case HistoryPart::Notices:
        return " AND notice != 0";
    case HistoryPart::All:
        break;
    }
    return {};
}

MessageRow readMessage(const storage::Statement &query) {
    MessageRow row;
    row.id = query.columnInt64(0);
    row.room = query.columnInt64(1);
    row.messageId = query.columnText(2);
    row.outgoing = query.columnInt(3) != 0;
    row.state = query.columnInt(4);
    row.time = static_cast<time_t>(query.columnInt64(5));
    row.fromAddress = query.columnText(6);
    row.toAddress = query.columnText(7);
    row.read = query.columnInt(8) != 0;
    row.imdn = query.columnInt(9);
    row.replyTo = query.columnText(10);
    row.forwarded = query.columnInt(11) != 0;
    row.ephemeralLifetime = static_cast<long>(query.columnInt64(12));
    row.ephemeralExpire = static_cast<time_t>(query.columnInt64(13));
    row.notice = query.columnInt(14);
    row.noticeText = query.columnText(15);
    return row;
}

} // namespace

// Turns a bound message query into full rows, oldest first. newestFirst describes the order in
// which the query delivers, not the order wanted: true means that the rows are turned round.
std::vector<MessageRow> ChatStore::collect(storage::Statement &query, bool newestFirst) {
    std::vector<MessageRow> rows;
    while (query.step())
        rows.push_back(readMessage(query));
    if (newestFirst)
        std::reverse(rows.begin(), rows.end());
    // Contents are loaded after the message query has been read to its end, with one further query
    // per row. A long range thus costs as many extra queries as it has rows.
    for (auto &row : rows)
        row.contents = contentsOf(row.id);
    return rows;
}

std::vector<MessageRow> ChatStore::newestMessages(std::int64_t room, int count, HistoryPart part) {
    // SQLite reads a negative LIMIT as no limit, so a count of 0 or less asks for the whole
    // history.
    return range(room, 0, count > 0 ? count : -1, part);
}

// Both skip and count go from the newest row backwards, but the result is oldest first. With rows
// 1 to 10, skip 2 and count 3, the query passes over 10 and 9, delivers 8, 7, 6, and the caller
// gets 6, 7, 8.
std::vector<MessageRow> ChatStore::range(std::int64_t room, int skip, int count, HistoryPart part) {
    auto query = mDb->prepare(std::string(MessageColumns) + "WHERE room_id = ?" + kept(part) +
                              " ORDER BY id DESC LIMIT ? OFFSET ?");
    // A negative skip starts at the newest row. The count is passed on as it is: -1 means no
    // limit, 0 gives nothing.
    query.bind(1, room).bind(2, count).bind(3, std::max(0, skip));
    return collect(query, true);
}

// The rows nearest before the message, which is itself left out. With rows 1 to 9, message 7 and
// count 2, the descending walk finds 6 and 5, returned as 5, 6. An ascending walk with the same
// limit would return 1 and 2 instead.
std::vector<MessageRow> ChatStore::olderThan(std::int64_t room, std::int64_t message, int count, HistoryPart part) {
    auto query = mDb->prepare(std::string(MessageColumns) + "WHERE room_id = ?" + kept(part) +
                              " AND id < ? ORDER BY id DESC LIMIT ?");
    query.bind(1, room).bind(2, message).bind(3, count);
    return collect(query, true);
}

// The mirror of olderThan: an ascending walk already starts at the nearest row, so nothing has to
// be turned round.
std::vector<MessageRow> ChatStore::newerThan(std::int64_t room, std::int64_t message, int count, HistoryPart part) {
    auto query = mDb->prepare(std::string(MessageColumns) + "WHERE room_id = ?" + kept(part) +
                              " AND id > ? ORDER BY id LIMIT ?");
    query.bind(1, room).bind(2, message).bind(3, count);
    return collect(query, false);
}

// Includes first and leaves out last; a last of 0 means up to the newest row. With first 4 and
// last 7 the result is 4, 5, 6.
std::vector<MessageRow> ChatStore::between(std::int64_t room, std::int64_t first, std::int64_t last, HistoryPart part) {
    auto query = mDb->prepare(std::string(MessageColumns) + "WHERE room_id = ?" + kept(part) +
                              " AND id >= ? AND (? = 0 OR id < ?) ORDER BY id");
    // last is bound twice because each plain ? is a parameter of its own: one tests for 0, the
    // other sets the bound.
    query.bind(1, room).bind(2, first).bind(3, last).bind(4, last);
    return collect(query, false);
}

// Looks through all rooms. The bound is inclusive, so a message whose time equals now, as
// nextExpiry would report it, is already returned. An ephemeral_expire of 0 means that none is
// set, and such rows are left out.
std::vector<MessageRow> ChatStore::expired(time_t now) {
    auto query =
        mDb->prepare(std::string(MessageColumns) + "WHERE ephemeral_expire > 0 AND ephemeral_expire <= ? ORDER BY id");
    query.bind(1, static_cast<std::int64_t>(now));
    return collect(query, false);
}

// The direction is part of the key, so a sent and a received message with the same Message-ID in
// one room are told apart. If several rows still match, the oldest is returned.
std::optional<MessageRow> ChatStore::findByMessageId(std::int64_t room, const std::string &messageId, bool outgoing) {
    auto query =
        mDb->prepare(std::string(MessageColumns) +
                     "WHERE room_id = ? AND message_id = ? AND outgoing = ? AND notice = 0 ORDER BY id LIMIT 1");
    query.bind(1, room).bind(2, messageId).bind(3, outgoing);
    auto rows = collect(query, false);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Finds rooms by subject, by the peer's address or by a participant's address. The local user's
// own address is skipped among the participants, since otherwise text found in it would match each
// room that lists that user.
std::vector<std::int64_t> ChatStore::roomsMatching(std::string_view text) {
    // A conference room's peer is its address at the server, which names nobody the user knows.
    auto query = mDb->prepare(
        "SELECT id FROM chat_rooms r WHERE fold_case(r.subject) LIKE ?1 ESCAPE '\\' OR ((r.capabilities & ?2) = 0 AND "
        "fold_case(r.peer_address) LIKE ?1 ESCAPE '\\') OR EXISTS (SELECT 1 FROM chat_participants p WHERE p.room_id = "
        "r.id "
        "AND p.address <> r.local_address AND fold_case(p.address) LIKE ?1 ESCAPE '\\')");
    // ?1 is numbered and used in three places, so one bind serves them all.
    query.bind(1, storage::likeContains(text)).bind(2, static_cast<int>(ChatRoom::Capabilities::Conference));
    std::vector<std::int64_t> ids;
    while (query.step())
        ids.push_back(query.columnInt64(0));
    return ids;
}

// Returns the Message-ID texts of unread incoming messages whose imdn flags include ImdnDisplay,
// oldest first. It has to be called before the messages are marked as read.
std::vector<std::string> ChatStore::unreadWantingDisplay(std::int64_t room) {
    std::vector<std::string> ids;
    auto query = mDb->prepare("SELECT message_id FROM chat_messages WHERE room_id = ? AND outgoing = 0 AND "
                              "is_read = 0 AND (imdn & ?) != 0 ORDER BY id");
    query.bind(1, room).bind(2, ImdnDisplay);
    while (query.step())
        ids.push_back(query.columnText(0));
    return ids;
}

// Unread incoming messages that carry a lifetime. Like unreadWantingDisplay it depends on is_read,
// so it must come before the marking.
std::vector<MessageRow> ChatStore::unreadEphemeral(std::int64_t room) {
    auto query =
        mDb->prepare(std::string(MessageColumns) +
                     "WHERE room_id = ? AND outgoing = 0 AND is_read = 0 AND ephemeral_lifetime > 0 ORDER BY id");
    query.bind(1, room);
    return collect(query, false);
}

// Outgoing messages still in PendingDelivery, in the order they were stored, so that a caller
// going through the list keeps that order.
std::vector<MessageRow> ChatStore::pending(std::int64_t room) {
    auto query =
        mDb->prepare(std::string(MessageColumns) + "WHERE room_id = ? AND outgoing = 1 AND state = ? ORDER BY id");
    query.bind(1, room).bind(2, static_cast<int>(ChatMessage::State::PendingDelivery));
    return collect(query, false);
}

// Finds the nearest matching message before or after from, which is itself left out. With from 0 a
// backward search begins at the newest row and a forward one at the oldest.
std::optional<MessageRow> ChatStore::search(std::int64_t room, std::string_view text, std::int64_t from,
                                            bool backward) {
    // Text parts only: file descriptions and notices are no message text.
    // The bound on id only when there is one: "? = 0 OR id > ?" would keep the index from narrowing the walk.
    const std::string bound = from == 0 ? std::string() : std::string(" AND id ") + (backward ? "<" : ">") + " ?";
    // The joined parts are fixed text; the room, the bound and the searched text are bound as
    // parameters. EXISTS yields a message once even if several of its parts match.
    const std::string sql =
        std::string(MessageColumns) + "WHERE room_id = ?" + bound +
        " AND EXISTS (SELECT 1 FROM chat_contents c WHERE c.message_id = chat_messages.id AND c.is_file = 0 "
        "AND c.type = 'text' AND c.subtype = 'plain' AND fold_case(c.body) LIKE ? ESCAPE '\\') ORDER BY id " +
        (backward ? "DESC" : "ASC") + " LIMIT 1";
    auto query = mDb->prepare(sql);
    query.bind(1, room);
    // The number of the text parameter depends on the bound: it is 2 without one, and 3 when from
    // takes place 2.
    int next = 2;
    if (from != 0)
        query.bind(next++, from);
    query.bind(next, storage::likeContains(text));
    auto rows = collect(query, false);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

} // namespace parlovox::chat

namespace parlovox::chat {

void ChatStore::setSubject(std::int64_t room, const std::string &subject) {
    mDb->run("UPDATE chat_rooms SET subject = ? WHERE id = ?", subject, room);
}

void ChatStore::setConferenceAddress(std::int64_t room, const std::string &address) {
    mDb->run("UPDATE chat_rooms SET conference_address = ? WHERE id = ?", address, room);
}

void ChatStore::setRoomState(std::int64_t room, int state) {
    mDb->run("UPDATE chat_rooms SET state = ? WHERE id = ?", state, room);
}

std::vector<ParticipantRow> ChatStore::participants(std::int64_t room) {
    std::vector<ParticipantRow> rows;
    auto query = mDb->prepare("SELECT address, admin FROM chat_participants WHERE room_id = ? ORDER BY id");
    query.bind(1, room);
    while (query.step())
        rows.push_back({query.columnText(0), query.columnInt(1) != 0});
    return rows;
}

// Replaces the whole list. The rows are written anew in the given order, and participants() sorts
// by id, so it returns that same order. An address given twice breaks UNIQUE (room_id, address),
// and the function then returns before the commit.
void ChatStore::setParticipants(std::int64_t room, const std::vector<ParticipantRow> &participants) {
    storage::Transaction transaction(*mDb);
    if (!mDb->run("DELETE FROM chat_participants WHERE room_id = ?", room))
        return;
    for (const auto &participant : participants)
        if (!mDb->run("INSERT INTO chat_participants (room_id, address, admin) VALUES (?, ?, ?)", room,
                      participant.address, participant.admin))
            return;
    transaction.commit();
}

// Keeps one row per message and participant: a further report for the same pair overwrites state
// and time instead of adding a row.
bool ChatStore::setImdnState(std::int64_t message, const std::string &participant, int state, time_t when) {
    return mDb->run("INSERT INTO chat_imdn_states (message_id, participant, state, time) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (message_id, participant) DO UPDATE SET state = excluded.state, time = excluded.time",
                    message, participant, state, static_cast<std::int64_t>(when));
}

// The order of the rows is not fixed by the query, so callers should not rely on it.
std::vector<ImdnStateRow> ChatStore::imdnStates(std::int64_t message) {
    std::vector<ImdnStateRow> rows;
    auto query = mDb->prepare("SELECT participant, state, time FROM chat_imdn_states WHERE message_id = ?");
    query.bind(1, message);
    while (query.step())
        rows.push_back({query.columnText(0), query.columnInt(1), static_cast<time_t>(query.columnInt64(2))});
    return rows;
}

} // namespace parlovox::chat
