#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace parlovox::storage {

class Database;

// One step of a component's schema. Steps run in ascending version order, each in its own transaction together
// with the version bump, so a failed step leaves the database at the version before it.
struct Migration {
    int version;
    // Fixed SQL, may hold several statements.
    std::string_view sql;
    // Optional work after sql, for data that SQL alone cannot convert; false rolls the step back.
    std::function<bool(Database &)> transform = {};
};

// The tables of one engine area (call logs, chat, ...), versioned on their own in the shared database.
struct Schema {
    std::string component;
    std::vector<Migration> migrations;
};

// A prepared statement. Values only ever reach SQL through bind: there is no way to splice them into the text.
class Statement {
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // Parameters count from 1.
    Statement &bind(int index, std::int64_t value);
    Statement &bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement &bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement &bind(int index, double value);
    Statement &bind(int index, std::string_view value);
    Statement &bind(int index, const std::string &value) { return bind(index, std::string_view(value)); }
    Statement &bind(int index, const char *value) { return bind(index, std::string_view(value)); }
    Statement &bind(int index, std::nullptr_t);
    template <typename T> Statement &bind(int index, const std::optional<T> &value) {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    template <typename... Args> Statement &bindAll(const Args &...args) {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // True when a row is ready; false when done or failed (then ok() is false).
    bool step();
    // Runs to the end, discarding rows.
    bool run();
    // Ready to run again with new values.
    void reset();
    bool ok() const { return mStatus == 0; }

    std::int64_t columnInt64(int index) const;
    int columnInt(int index) const { return static_cast<int>(columnInt64(index)); }
    double columnDouble(int index) const;
    std::string columnText(int index) const;
    bool columnIsNull(int index) const;

private:
    friend class Database;
    Statement(Database *db, sqlite3_stmt *stmt, int status, std::string sql = {});
    void fail(int code, std::string_view what);
    void release();

    Database *mDb = nullptr;
    sqlite3_stmt *mStmt = nullptr;
    int mStatus = 0;
    std::string mSql; // the text it was prepared from, under which it is kept for the next use
};

// The engine's SQLite file: created 0600, WAL journal, schemas brought up to date on open. Used from the core's
// thread only.
class Database {
public:
    // A damaged or unreadable database is moved aside as "<path>.bad-<date>" with a log line, and a new one takes its
    // place. When the file cannot be used for another reason (busy, disk full, a schema newer than this engine, a
    // failing migration) it is left as it is and the data live in memory for this run. Never null.
    static std::shared_ptr<Database> open(const std::string &path, const std::vector<Schema> &schemas);
    static std::shared_ptr<Database> openInMemory(const std::vector<Schema> &schemas);

    // The engine's areas share one connection to the file: brings the tables of more areas up to date on this one.
    // False, with a log line, when one of them cannot be set up here; the caller then keeps that area elsewhere.
    bool addSchemas(const std::vector<Schema> &schemas);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // "" when in memory.
    const std::string &path() const { return mPath; }
    bool inMemory() const { return mPath.empty(); }

    // A statement that failed to prepare is returned anyway; running it fails and logs.
    Statement prepare(std::string_view sql);
    template <typename... Args> bool run(std::string_view sql, const Args &...args) {
        return prepare(sql).bindAll(args...).run();
    }
    // Fixed SQL without values, one or several statements.
    bool exec(std::string_view sql);

    // 0 when the component has no tables yet.
    int schemaVersion(std::string_view component);

    std::int64_t lastInsertId() const;
    // Rows touched by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // Error code and text of the last failure.
    int lastErrorCode() const { return mLastError; }
    const std::string &lastErrorText() const { return mLastErrorText; }

private:
    friend class Statement;
    friend class Transaction;
    Database(sqlite3 *handle, std::string path);

    enum class SetUp { Ok, Unusable, Failed };
    static SetUp setUp(Database &db, const std::vector<Schema> &schemas);
    SetUp migrate(const Schema &schema);
    void noteError(int code, std::string_view what);
    // Keeps a statement no longer used, reset, for the next prepare of the same text.
    void keep(std::string sql, sqlite3_stmt *stmt);

    sqlite3 *mDb;
    std::string mPath;
    // Parsing the same few texts again for each use costs more than running them: the store reads many rows one
    // query at a time (a conversation list asks each room for its last message and unread count).
    std::unordered_multimap<std::string, sqlite3_stmt *> mIdle;
    int mTransactionDepth = 0;
    int mLastError = 0;
    std::string mLastErrorText;
};

// Everything done between construction and commit() is undone unless commit() succeeds. Nests as savepoints.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool begun() const { return mBegun; }
    bool commit();
    // Undoes now instead of at the end of the scope.
    void rollback();

private:
    Database &mDb;
    std::string mName;
    bool mBegun = false;
    bool mDone = false;
};

// At most 256 characters of a user's search text, never cutting a UTF-8 sequence.
std::string cutSearchText(std::string_view text);
// Escapes '%', '_' and the escape character itself for "LIKE ? ESCAPE '\'".
std::string escapeLike(std::string_view text);
// A pattern for "contains text, whatever its case": the cut, case-folded, escaped text between '%', for
// "fold_case(column) LIKE ? ESCAPE '\'" (every connection has fold_case, Unicode case folding).
std::string likeContains(std::string_view text);

} // namespace parlovox::storage
