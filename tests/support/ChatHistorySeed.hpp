#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Writes a conversation's history straight into the engine's store, as messages and notices exchanged before this
// run would have left it there: a long history is made in moments. The room must exist (made by the engine); the
// engine reads these rows back whenever it is asked for the room's history.
namespace chathistoryseed {

struct Item {
    std::string text;
    bool outgoing = false;
    bool read = true;
    // An EventLog type number for a notice (no text, no content), 0 for a message.
    int notice = 0;
    // A file the message carries on disk besides its text (a caption when the text is not empty); a voice
    // recording when voice is set, of durationMs.
    std::string filePath{};
    bool voice = false;
    int durationMs = 0;
};

// The MIME type the engine gives a file of that name.
inline std::pair<std::string, std::string> fileType(const std::string &path) {
    const auto dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (extension == "png" || extension == "jpeg" || extension == "gif")
        return {"image", extension};
    if (extension == "wav")
        return {"audio", "wav"};
    if (extension == "txt")
        return {"text", "plain"};
    return {"application", "octet-stream"};
}

// Items oldest first; each message is a plain text, from the peer or to it, with a file when it names one.
inline bool insert(const std::string &database, const std::string &roomIdentifier, const std::string &local,
                   const std::string &peer, const std::vector<Item> &items, std::int64_t firstTime = 1'700'000'000) {
    sqlite3 *db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_int64 room = 0;
    sqlite3_stmt *find = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT id FROM chat_rooms WHERE identifier = ?", -1, &find, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(find, 1, roomIdentifier.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(find) == SQLITE_ROW;
        room = ok ? sqlite3_column_int64(find, 0) : 0;
    }
    sqlite3_finalize(find);
    ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *message = nullptr;
    sqlite3_stmt *content = nullptr;
    sqlite3_stmt *file = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db,
                            "INSERT INTO chat_messages (room_id, message_id, outgoing, state, time, from_address, "
                            "to_address, is_read, notice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            -1, &message, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db,
                            "INSERT INTO chat_contents (message_id, position, type, subtype, body) VALUES (?, 0, "
                            "'text', 'plain', ?)",
                            -1, &content, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db,
                            "INSERT INTO chat_contents (message_id, position, type, subtype, body, is_file, name, "
                            "file_path, file_size, voice, duration) VALUES (?, 1, ?, ?, '', 1, ?, ?, ?, ?, ?)",
                            -1, &file, nullptr) == SQLITE_OK;
    std::int64_t time = firstTime;
    for (const auto &item : items) {
        if (!ok)
            break;
        const std::string id = "seeded-" + std::to_string(time) + "-" + roomIdentifier;
        sqlite3_reset(message);
        sqlite3_bind_int64(message, 1, room);
        sqlite3_bind_text(message, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(message, 3, item.outgoing ? 1 : 0);
        // Displayed for a sent message, Delivered for a received one: the states they end in.
        sqlite3_bind_int(message, 4, item.outgoing ? 7 : 2);
        sqlite3_bind_int64(message, 5, time++);
        sqlite3_bind_text(message, 6, (item.outgoing ? local : peer).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(message, 7, (item.outgoing ? peer : local).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(message, 8, item.read || item.outgoing ? 1 : 0);
        sqlite3_bind_int(message, 9, item.notice);
        ok = sqlite3_step(message) == SQLITE_DONE;
        if (!ok || item.notice != 0)
            continue;
        const sqlite3_int64 row = sqlite3_last_insert_rowid(db);
        if (!item.text.empty() || item.filePath.empty()) {
            sqlite3_reset(content);
            sqlite3_bind_int64(content, 1, row);
            sqlite3_bind_text(content, 2, item.text.c_str(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(content) == SQLITE_DONE;
        }
        if (!ok || item.filePath.empty())
            continue;
        const auto [type, subtype] = fileType(item.filePath);
        const auto slash = item.filePath.rfind('/');
        const std::string name = slash == std::string::npos ? item.filePath : item.filePath.substr(slash + 1);
        sqlite3_reset(file);
        sqlite3_bind_int64(file, 1, row);
        sqlite3_bind_text(file, 2, type.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(file, 3, subtype.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(file, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(file, 5, item.filePath.c_str(), -1, SQLITE_TRANSIENT);
        std::error_code noSize;
        const auto size = std::filesystem::file_size(item.filePath, noSize);
        sqlite3_bind_int64(file, 6, noSize ? 0 : static_cast<sqlite3_int64>(size));
        sqlite3_bind_int(file, 7, item.voice ? 1 : 0);
        sqlite3_bind_int(file, 8, item.durationMs);
        ok = sqlite3_step(file) == SQLITE_DONE;
    }
    sqlite3_finalize(message);
    sqlite3_finalize(content);
    sqlite3_finalize(file);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace chathistoryseed
