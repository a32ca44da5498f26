/*
 * Wraps one SQLite connection with cached statements, nested transactions and versioned schemas.
 * Database::open prepares the file, connects, checks it and runs the migrations; a damaged file is
 * moved aside for one fresh try, and other failures end in an in-memory database, so callers get
 * an object in either case. Statements borrow compiled SQL from the connection's idle list and
 * give it back when destroyed, hence they must not outlive it. Errors gather in mLastError and
 * mLastErrorText, from which set-up decides between moving the file and leaving it.
 */
#include "storage/database.hh"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/file_io.hh"
#include "logging/log.hh"
#include "text/case_fold.hh"

namespace parlovox::storage {

namespace {

constexpr std::string_view Domain = "storage";
// Counted in characters, not bytes; see cutSearchText.
constexpr std::size_t SearchTextLimit = 256;
// How long a statement waits for another connection's lock before it fails as busy.
constexpr int BusyTimeoutMs = 2000;

void logLine(LogLevel level, const std::string &text) {
    parlovox::log(level, Domain, text);
}

// fold_case(text): the text in Unicode case folding, to compare with a pattern from likeContains.
void foldCaseFunction(sqlite3_context *context, int, sqlite3_value **values) {
    // The text is fetched before its byte count: this call may convert the value, and the count
    // belongs to the converted form. SQL NULL stays NULL.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const std::string folded =
        text::foldCase(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(values[0]))));
    // SQLITE_TRANSIENT makes SQLite copy the result, which is needed because folded dies with this
    // function.
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

std::string codeText(int code) {
    return std::string(sqlite3_errstr(code));
}

// Errors that say the file itself is damaged or cannot be read: only these move it aside. Anything else (busy,
// disk full, a schema newer than this engine, a failing migration) leaves it in place for a later start.
bool isDamage(int code) {
    // Extended codes carry the basic one in their low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

// Missing folders above path are made 0700: the database holds who the user talked to.
bool makeParentFolders(const std::string &path, std::string &error) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty())
        return true;
    // mkdir makes one level at a time, so the path is walked from its start: for /a/b/c.db that is
    // /, /a, /a/b. A level that already exists is accepted and keeps its rights.
    std::filesystem::path current;
    for (const auto &part : parent) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create folder " + current.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Decides what open does next: Ok goes on to SQLite, Unusable has the path moved aside, and Failed
// leaves it untouched and goes to memory.
enum class FileCheck { Ok, Unusable, Failed };

// Creates the file 0600 before SQLite does, so it never exists with wider rights, and narrows an older one. An
// existing file is never opened here: closing any descriptor of it would drop every lock this process's connections
// hold on it, and another program reading it would then take the write-ahead log away from under them.
FileCheck prepareFile(const std::string &path, std::string &error) {
    if (!makeParentFolders(path, error))
        return FileCheck::Failed;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = "not a regular file";
            return FileCheck::Unusable;
        }
        // 07777 takes the special bits into the comparison as well. Failing to narrow the rights
        // is logged but does not stop the database from opening.
        if ((info.st_mode & 07777) != 0600 && ::chmod(path.c_str(), 0600) != 0)
            logLine(LogLevel::Warning, "cannot restrict " + path + " to its owner: " + std::strerror(errno));
        return FileCheck::Ok;
    }
    if (errno != ENOENT) {
        error = std::string("cannot read: ") + std::strerror(errno);
        return errno == EACCES || errno == EPERM ? FileCheck::Unusable : FileCheck::Failed;
    }
    // A new file: no connection holds it yet, so closing this descriptor costs no lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // EEXIST means that another process created the file after the stat above; it is then used
    // like any existing one.
    if (fd < 0 && errno != EEXIST) {
        error = std::string("cannot create: ") + std::strerror(errno);
        return errno == EACCES || errno == EPERM || errno == EISDIR ? FileCheck::Unusable : FileCheck::Failed;
    }
    if (fd >= 0)
        ::close(fd);
    return FileCheck::Ok;
}

// Keeps the damaged file and its write-ahead log together under the new name; the shared-memory index is rebuilt.
bool moveDatabaseAside(const std::string &path, std::string &aside, std::string &error) {
    aside = config::moveAside(path, std::time(nullptr), error);
    if (aside.empty())
        return false;
    // SQLite finds these files by the database's name, so they must be renamed with it. Left
    // behind, they would lie beside the new database made under the old path. Errors are ignored:
    // the main file has already moved.
    for (const char *suffix : {"-wal", "-journal"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored))
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
    std::error_code ignored;
    std::filesystem::remove(path + "-shm", ignored);
    return true;
}

// In UTF-8 the bytes after the first of a character look like 10xxxxxx. Of the bytes C3 A9, A9 &
// C0 is 80, a continuation, while C3 & C0 is C0, a start.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// ---- Statement ----

Statement::Statement(Database *db, sqlite3_stmt *stmt, int status, std::string sql)
    : mDb(db), mStmt(stmt), mStatus(status), mSql(std::move(sql)) {}

// The source is left without a statement, so its destructor has nothing to give back and the
// compiled SQL keeps one owner.
Statement::Statement(Statement &&other) noexcept
    : mDb(other.mDb), mStmt(std::exchange(other.mStmt, nullptr)), mStatus(other.mStatus), mSql(std::move(other.mSql)) {}

Statement &Statement::operator=(Statement &&other) noexcept {
    if (this != &other) {
        release();
        mDb = other.mDb;
        mStmt = std::exchange(other.mStmt, nullptr);
        mStatus = other.mStatus;
        mSql = std::move(other.mSql);
    }
    return *this;
}

Statement::~Statement() {
    release();
}

// A compiled statement goes back to the connection's idle list under its SQL text instead of being
// finalized. With no statement this does nothing, since sqlite3_finalize accepts null.
void Statement::release() {
    if (mStmt && mDb)
        mDb->keep(std::move(mSql), mStmt);
    else
        sqlite3_finalize(mStmt);
    mStmt = nullptr;
}

// Keeps the first error: later binds and steps are skipped until reset, so the code that is logged
// names the cause and not its consequences.
void Statement::fail(int code, std::string_view what) {
    if (mStatus != 0)
        return;
    mStatus = code;
    const char *sql = mStmt ? sqlite3_sql(mStmt) : nullptr;
    mDb->noteError(code, std::string(what) + (sql ? std::string(" in: ") + sql : std::string()));
}

// Parameters count from 1. A failure is remembered rather than returned, so binds can be chained
// and the outcome tested once, after run or step.
Statement &Statement::bind(int index, std::int64_t value) {
    if (mStmt && mStatus == 0) {
        if (const int rc = sqlite3_bind_int64(mStmt, index, value); rc != SQLITE_OK)
            fail(rc, "bind");
    }
    return *this;
}

Statement &Statement::bind(int index, double value) {
    if (mStmt && mStatus == 0) {
        if (const int rc = sqlite3_bind_double(mStmt, index, value); rc != SQLITE_OK)
            fail(rc, "bind");
    }
    return *this;
}

Statement &Statement::bind(int index, std::string_view value) {
    if (mStmt && mStatus == 0) {
        // A null pointer would bind SQL NULL, which the NOT NULL columns refuse; a view without
        // data therefore binds empty text.
        const char *data = value.data() ? value.data() : "";
        if (const int rc = sqlite3_bind_text64(mStmt, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            rc != SQLITE_OK)
            fail(rc, "bind");
    }
    return *this;
}

Statement &Statement::bind(int index, std::nullptr_t) {
    if (mStmt && mStatus == 0) {
        if (const int rc = sqlite3_bind_null(mStmt, index); rc != SQLITE_OK)
            fail(rc, "bind");
    }
    return *this;
}

// False means both the end of the rows and an error; the two differ in mStatus. The extended code
// is read at once, before another call on the connection replaces it.
bool Statement::step() {
    if (!mStmt || mStatus != 0)
        return false;
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(sqlite3_extended_errcode(mDb->mDb), "step");
    return false;
}

bool Statement::run() {
    while (step()) {
    }
    return ok();
}

void Statement::reset() {
    if (!mStmt)
        return;
    // The result is ignored because sqlite3_reset repeats the error of the last step, already
    // noted. Bindings survive a reset, so they are cleared separately and a parameter left unbound
    // is NULL.
    sqlite3_reset(mStmt);
    sqlite3_clear_bindings(mStmt);
    mStatus = 0;
}

std::int64_t Statement::columnInt64(int index) const {
    return mStmt ? sqlite3_column_int64(mStmt, index) : 0;
}

double Statement::columnDouble(int index) const {
    return mStmt ? sqlite3_column_double(mStmt, index) : 0.0;
}

// SQLite's pointer is valid just until the next step or reset, so the text is copied. The length
// comes from SQLite, which keeps embedded zero bytes; NULL and empty text look the same here.
std::string Statement::columnText(int index) const {
    if (!mStmt)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(mStmt, index));
    if (!text)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(mStmt, index)));
}

bool Statement::columnIsNull(int index) const {
    return !mStmt || sqlite3_column_type(mStmt, index) == SQLITE_NULL;
}

// ---- Database ----

Database::Database(sqlite3 *handle, std::string path) : mDb(handle), mPath(std::move(path)) {}

// Idle statements are finalized first: sqlite3_close_v2 keeps a connection open in the background
// while statements of it remain.
Database::~Database() {
    for (const auto &[sql, stmt] : mIdle)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(mDb);
}

void Database::keep(std::string sql, sqlite3_stmt *stmt) {
    // Enough for every fixed text of the stores; texts made for one use push out an older one.
    constexpr std::size_t MaxIdle = 64;
    // A statement stopped between rows holds its read transaction open; the reset ends that before
    // it goes idle.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (mIdle.size() >= MaxIdle) {
        sqlite3_finalize(mIdle.begin()->second);
        mIdle.erase(mIdle.begin());
    }
    mIdle.emplace(std::move(sql), stmt);
}

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any other
// SQLite call.
void Database::noteError(int code, std::string_view what) {
    mLastError = code;
    mLastErrorText = codeText(code) + " (" + sqlite3_errmsg(mDb) + "): " + std::string(what);
    logLine(LogLevel::Error, (mPath.empty() ? std::string("in-memory database") : mPath) + ": " + mLastErrorText);
}

Statement Database::prepare(std::string_view sql) {
    std::string text(sql);
    // The statement leaves the idle list while in use. A second prepare of the same text meanwhile
    // finds nothing and compiles its own, so two users never share one cursor.
    if (const auto idle = mIdle.find(text); idle != mIdle.end()) {
        sqlite3_stmt *stmt = idle->second;
        mIdle.erase(idle);
        return Statement(this, stmt, 0, std::move(text));
    }
    sqlite3_stmt *stmt = nullptr;
    const int rc =
        sqlite3_prepare_v3(mDb, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        noteError(sqlite3_extended_errcode(mDb), "prepare of: " + std::string(sql));
        sqlite3_finalize(stmt);
        // A statement without compiled SQL: binds and steps on it do nothing, and its columns read
        // as 0 or empty.
        return Statement(this, nullptr, rc);
    }
    return Statement(this, stmt, 0, std::move(text));
}

bool Database::exec(std::string_view sql) {
    // sqlite3_exec needs text that ends in a zero byte, which a string_view does not promise. It
    // may hold several statements; they stop at the first that fails.
    const std::string text(sql);
    char *message = nullptr;
    const int rc = sqlite3_exec(mDb, text.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        noteError(sqlite3_extended_errcode(mDb), "exec of: " + text);
        return false;
    }
    return true;
}

// Gives 0 both for a component never migrated and for a failed query, so migrate clears mLastError
// first and looks at it afterwards.
int Database::schemaVersion(std::string_view component) {
    auto query = prepare("SELECT version FROM schema_versions WHERE component = ?");
    query.bind(1, component);
    return query.step() ? query.columnInt(0) : 0;
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(mDb);
}

int Database::changes() const {
    return sqlite3_changes(mDb);
}

Database::SetUp Database::migrate(const Schema &schema) {
    const int known = schema.migrations.empty() ? 0 : schema.migrations.back().version;
    mLastError = 0;
    int current = schemaVersion(schema.component);
    if (mLastError != 0)
        return isDamage(mLastError) ? SetUp::Unusable : SetUp::Failed;
    // The tables may have a shape this code does not know. Failed, not Unusable, keeps the file
    // where it is.
    if (current > known) {
        mLastErrorText = "schema of " + schema.component + " is version " + std::to_string(current) +
                         ", newer than this engine's " + std::to_string(known);
        logLine(LogLevel::Error, mPath + ": " + mLastErrorText);
        return SetUp::Failed;
    }
    // With a database at 1 and known versions 1 and 2, the first step is skipped and the second
    // runs. The steps must be listed in rising order.
    for (const auto &step : schema.migrations) {
        if (step.version <= current)
            continue;
        // One transaction per step: if a later step fails, the earlier ones stay applied and the
        // next start resumes after them.
        Transaction transaction(*this);
        // The version row is written in the same transaction as the change, so a step can neither
        // be applied without being recorded nor recorded without being applied.
        bool done = transaction.begun() && exec(step.sql) && (!step.transform || step.transform(*this)) &&
                    run("INSERT INTO schema_versions (component, version) VALUES (?, ?) "
                        "ON CONFLICT (component) DO UPDATE SET version = excluded.version",
                        schema.component, step.version) &&
                    transaction.commit();
        if (!done) {
            // No SQLite error means that a transform returned false, or a transaction could not be
            // completed without one being noted; the text is then made here.
            if (mLastError == 0)
                mLastErrorText =
                    "migration of " + schema.component + " to version " + std::to_string(step.version) + " failed";
            logLine(LogLevel::Error, mPath + ": " + mLastErrorText);
            return isDamage(mLastError) ? SetUp::Unusable : SetUp::Failed;
        }
        current = step.version;
    }
    return SetUp::Ok;
}

Database::SetUp Database::setUp(Database &db, const std::vector<Schema> &schemas) {
    // Timeout, extended codes and fold_case belong to the connection, not the file, so they are
    // set on each opening, before the first read and before migrations that may call the function.
    sqlite3_busy_timeout(db.mDb, BusyTimeoutMs);
    sqlite3_extended_result_codes(db.mDb, 1);
    sqlite3_create_function_v2(db.mDb, "fold_case", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldCaseFunction, nullptr, nullptr, nullptr);
    const auto failed = [&db] { return isDamage(db.mLastError) ? SetUp::Unusable : SetUp::Failed; };

    if (!db.inMemory()) {
        // The first read of the file: a file that is not a database fails here.
        auto mode = db.prepare("PRAGMA journal_mode = WAL");
        if (!mode.step())
            return failed();
        if (mode.columnText(0) != "wal")
            logLine(LogLevel::Warning, db.mPath + ": write-ahead log refused, journal " + mode.columnText(0));
        auto check = db.prepare("PRAGMA quick_check");
        if (!check.step())
            return failed();
        if (const std::string verdict = check.columnText(0); verdict != "ok") {
            db.mLastErrorText = "integrity check failed: " + verdict.substr(0, verdict.find('\n'));
            logLine(LogLevel::Error, db.mPath + ": " + db.mLastErrorText);
            // Returned directly: the check itself ran without an SQLite error, so mLastError is 0
            // and failed() would not report damage.
            return SetUp::Unusable;
        }
    }
    // In write-ahead mode NORMAL still keeps every committed transaction when the process is killed; only a power
    // loss may take the last ones (never the file). FULL would make each commit wait for the disk, calls included.
    if (!db.exec("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;"
                 "CREATE TABLE IF NOT EXISTS schema_versions ("
                 " component TEXT PRIMARY KEY NOT NULL, version INTEGER NOT NULL)"))
        return failed();
    for (const auto &schema : schemas) {
        if (const SetUp result = db.migrate(schema); result != SetUp::Ok)
            return result;
    }
    // The check has read every page into this connection's cache: kept, that would be up to the cache's 2 MiB for
    // the whole run.
    sqlite3_db_release_memory(db.mDb);
    return SetUp::Ok;
}

// For a database already set up. Components migrated before a failing one stay migrated.
bool Database::addSchemas(const std::vector<Schema> &schemas) {
    for (const auto &schema : schemas) {
        if (migrate(schema) != SetUp::Ok)
            return false;
    }
    sqlite3_db_release_memory(mDb);
    return true;
}

std::shared_ptr<Database> Database::openInMemory(const std::vector<Schema> &schemas) {
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // Without even memory for SQLite the engine runs on with statements that fail and log.
        logLine(LogLevel::Fatal, "cannot open an in-memory database: " + std::string(sqlite3_errmsg(handle)));
    }
    std::shared_ptr<Database> db(new Database(handle, {}));
    // Even a failed set-up returns the object, so callers need no null test; their statements then
    // fail and log.
    if (setUp(*db, schemas) != SetUp::Ok)
        logLine(LogLevel::Error, "in-memory database set-up failed: " + db->mLastErrorText);
    return db;
}

std::shared_ptr<Database> Database::open(const std::string &path, const std::vector<Schema> &schemas) {
    // The first round may move a damaged file away, and the second starts on a new one. If that
    // fails too, the run goes on in memory.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string reason;
        SetUp result = SetUp::Unusable;
        const FileCheck file = prepareFile(path, reason);
        if (file == FileCheck::Failed) {
            result = SetUp::Failed;
        } else if (file == FileCheck::Ok) {
            sqlite3 *handle = nullptr;
            // No SQLITE_OPEN_CREATE: prepareFile has already made the file with its narrow rights,
            // and SQLite must not make one with others.
            const int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
            // Wrapped before rc is tested, because SQLite usually hands out a handle even when
            // opening fails and it still has to be closed.
            std::shared_ptr<Database> db(new Database(handle, path));
            if (rc != SQLITE_OK) {
                db->noteError(rc, "open");
                result = isDamage(rc) ? SetUp::Unusable : SetUp::Failed;
            } else {
                result = setUp(*db, schemas);
            }
            if (result == SetUp::Ok)
                return db;
            // Copied out because db ends with this block. That also closes the connection before
            // the file is moved.
            reason = db->mLastErrorText;
        }

        if (result == SetUp::Failed || attempt > 0) {
            logLine(LogLevel::Error, path + " cannot be used (" + reason + "); keeping this run's data in memory only");
            break;
        }
        std::string aside, error;
        if (!moveDatabaseAside(path, aside, error)) {
            logLine(LogLevel::Error, path + " cannot be used (" + reason + ") nor moved aside (" + error +
                                         "); keeping this run's data in memory only");
            break;
        }
        logLine(LogLevel::Warning,
                path + " cannot be used (" + reason + "); moved aside as " + aside + ", starting a new database");
    }
    return openInMemory(schemas);
}

// ---- Transaction ----

Transaction::Transaction(Database &db) : mDb(db), mName("pv_tx_" + std::to_string(db.mTransactionDepth)) {
    // Savepoints nest where BEGIN does not: the outermost is pv_tx_0, one opened inside it
    // pv_tx_1. Transactions must end in reverse order of opening, as local objects do.
    mBegun = mDb.exec("SAVEPOINT " + mName);
    if (mBegun)
        ++mDb.mTransactionDepth;
}

Transaction::~Transaction() {
    rollback();
}

bool Transaction::commit() {
    if (!mBegun || mDone)
        return false;
    // Releasing an inner savepoint merges its changes into the outer one, whose rollback still
    // undoes them; the outermost release commits.
    if (!mDb.exec("RELEASE " + mName)) {
        // A failed outermost release leaves the transaction open: undo it rather than leave it hanging.
        rollback();
        return false;
    }
    mDone = true;
    --mDb.mTransactionDepth;
    return true;
}

void Transaction::rollback() {
    if (!mBegun || mDone)
        return;
    mDone = true;
    --mDb.mTransactionDepth;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE. Going round
    // Database::exec leaves the noted error of the failed step in place for migrate and setUp.
    sqlite3_exec(mDb.mDb, ("ROLLBACK TO " + mName + "; RELEASE " + mName).c_str(), nullptr, nullptr, nullptr);
}

// ---- LIKE helpers ----

std::string cutSearchText(std::string_view text) {
    std::size_t characters = 0;
    std::size_t end = 0;
    // Takes one byte and the continuation bytes after it per round, so a character is never split:
    // 300 two-byte characters are cut to 256, or 512 bytes.
    while (end < text.size()) {
        if (characters == SearchTextLimit)
            break;
        ++end;
        while (end < text.size() && isContinuation(static_cast<unsigned char>(text[end])))
            ++end;
        ++characters;
    }
    return std::string(text.substr(0, end));
}

// The query must say ESCAPE with a backslash, since LIKE in SQLite has no escape character by
// default. The text 50%_a becomes 50\%\_a.
std::string escapeLike(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string likeContains(std::string_view text) {
    // Cut first, escape last: cutting afterwards could part a backslash from its character. Ann_B
    // gives %ann\_b%, to be compared with fold_case of the column.
    return "%" + escapeLike(text::foldCase(cutSearchText(text))) + "%";
}

} // namespace parlovox::storage
