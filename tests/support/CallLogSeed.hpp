#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

// Writes call logs straight into the engine's store, as calls made before this run would have left them: a long
// history is made in moments, where placing each call would take minutes. The engine reads them back from there.
namespace calllogseed {

struct Log {
    // Hosts without a port keep the store's match keys simple.
    std::string remoteUser;
    std::string remoteHost;
    std::string localUser;
    std::string localHost;
    bool outgoing = true;
    int status = 0;
    std::int64_t startTime = 0;
    int duration = 0;
    std::string displayName = {};
    // A call into a conference.
    bool conference = false;
};

inline bool insert(const std::string &database, const std::vector<Log> &logs) {
    sqlite3 *db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *statement = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO call_logs (call_id, direction, status, from_address, to_address, "
                                  "local_key, remote_key, start_time, duration, was_conference) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                  -1, &statement, nullptr) == SQLITE_OK;
    int number = 0;
    for (const auto &log : logs) {
        if (!ok)
            break;
        const std::string remoteKey = log.remoteUser + "@" + log.remoteHost + ":0";
        const std::string localKey = log.localUser + "@" + log.localHost + ":0";
        std::string remote = "sip:" + log.remoteUser + "@" + log.remoteHost;
        if (!log.displayName.empty())
            remote = "\"" + log.displayName + "\" <" + remote + ">";
        const std::string local = "sip:" + log.localUser + "@" + log.localHost;
        const std::string callId = "seeded-" + std::to_string(++number) + "-" + std::to_string(log.startTime);
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, callId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, log.outgoing ? 0 : 1);
        sqlite3_bind_int(statement, 3, log.status);
        sqlite3_bind_text(statement, 4, (log.outgoing ? local : remote).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 5, (log.outgoing ? remote : local).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 6, localKey.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 7, remoteKey.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 8, log.startTime);
        sqlite3_bind_int(statement, 9, log.duration);
        sqlite3_bind_int(statement, 10, log.conference ? 1 : 0);
        ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Rows of the store whose own identity key is localUser@localHost: what a fresh engine would load.
inline int countFor(const std::string &database, const std::string &localUser, const std::string &localHost) {
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        const std::string key = localUser + "@" + localHost + ":0";
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM call_logs WHERE local_key = ?", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

} // namespace calllogseed
