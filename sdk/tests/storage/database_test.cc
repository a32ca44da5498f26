/*
 * Checks how a database file is opened, migrated, protected and replaced, and how statements,
 * transactions and LIKE patterns behave on it. A schema names an area and lists its numbered
 * migrations, and opening a file runs those it still lacks. The outcome is either the file or a
 * database in memory, so tests ask inMemory before they rely on what was stored. A damaged file is
 * moved aside and replaced, whereas one with a failing migration or a newer schema stays where it
 * is. Tests play successive program starts by letting one connection go out of scope and opening
 * the same path again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

#include <testpeers/process.hh>
#include <testpeers/wait.hh>

#include "storage/database.hh"
#include "support/log_capture.hh"
#include "support/temp_folder.hh"

using parlovox::LogLevel;
using namespace parlovox::storage;
using namespace parlovox::test;

namespace {

const Migration NotesV1{1, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)"};
// SQLite accepts a new NOT NULL column only with a default that isn't null, as existing rows need
// a value.
const Migration NotesV2{2, "ALTER TABLE notes ADD COLUMN pinned INTEGER NOT NULL DEFAULT 0"};
const Migration NotesV3{3, "ALTER TABLE notes ADD COLUMN colour TEXT"};

// The length of the list decides which program version a test plays: {NotesV1} is an old one,
// {NotesV1, NotesV2} a newer one on the same file.
Schema notes(std::vector<Migration> migrations) {
    return Schema{"notes", std::move(migrations)};
}

// Rows come in the order of their IDs, which is the order they were inserted. step returns false
// on an error as well as at the end, so a query that fails looks like an empty table here.
std::vector<std::string> notesTexts(Database &db) {
    std::vector<std::string> texts;
    auto query = db.prepare("SELECT text FROM notes ORDER BY id");
    while (query.step())
        texts.push_back(query.columnText(0));
    return texts;
}

std::vector<std::string> movedAside(const TempFolder &folder, const std::string &name) {
    std::vector<std::string> names;
    for (const auto &entry : folder.entries()) {
        // rfind from position 0 tests for a prefix. A name such as "parlovox.db.bad-1" counts,
        // while the same name with "-wal" after it is left out, so that one damaged database gives
        // one entry.
        if (entry.rfind(name + ".bad-", 0) == 0 && entry.find("-wal") == std::string::npos)
            names.push_back(entry);
    }
    return names;
}

bool tableExists(Database &db, const std::string &table) {
    // COUNT gives a row even when nothing matches, so a missing table reads as 0 and not as a
    // failed step. Parameters are numbered from 1, result columns from 0.
    auto query = db.prepare("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.step() && query.columnInt(0) == 1;
}

} // namespace

TEST(DatabaseSchema, migratesAnOlderDatabaseStepByStepAndKeepsItsRows) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    {
        auto db = Database::open(path, {notes({NotesV1})});
        ASSERT_FALSE(db->inMemory());
        EXPECT_EQ(db->schemaVersion("notes"), 1);
        ASSERT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", "written by version 1"));
    }

    std::vector<int> transformedAt;
    // A migration may carry a function besides its SQL. This one fills the column that step 2
    // adds, so it would fail if the steps ran out of order.
    const Migration v3{3, "CREATE INDEX notes_by_pinned ON notes (pinned)", [&](Database &db) {
                           transformedAt.push_back(db.schemaVersion("notes"));
                           return db.run("UPDATE notes SET pinned = ? WHERE text = ?", 1, "written by version 1");
                       }};
    auto db = Database::open(path, {notes({NotesV1, NotesV2, v3})});
    ASSERT_FALSE(db->inMemory());
    EXPECT_EQ(db->schemaVersion("notes"), 3);
    // The function saw version 2, so the new version is recorded after the step's function has
    // succeeded, not before it.
    EXPECT_EQ(transformedAt, std::vector<int>{2}) << "steps run in order, each once";

    auto query = db->prepare("SELECT text, pinned FROM notes");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.columnText(0), "written by version 1");
    // The column's default is 0; the 1 comes from the function in step 3.
    EXPECT_EQ(query.columnInt(1), 1);
    // An area the file has no record of counts as version 0, from which every migration is still
    // due.
    EXPECT_EQ(db->schemaVersion("other component"), 0);
}

TEST(DatabaseSchema, aFailingStepIsUndoneAndTheFileKeptForALaterStart) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    {
        auto db = Database::open(path, {notes({NotesV1})});
        ASSERT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", "precious"));
    }
    {
        // Capturing starts before the open, since that is when the error is logged.
        ScopedLogCapture log;
        // The first statement works, the second fails: neither may stay.
        const Migration broken{2, "CREATE TABLE extra (x); ALTER TABLE missing ADD COLUMN y"};
        auto db = Database::open(path, {notes({NotesV1, broken})});
        // Falling back to memory keeps the program running, and the file isn't moved aside because
        // its contents are sound: a later start may get the step through.
        EXPECT_TRUE(db->inMemory());
        EXPECT_TRUE(movedAside(folder, "parlovox.db").empty());
        bool reported = false;
        for (const auto &line : log->lines())
            reported |= line.level == LogLevel::Error && line.domain == "storage";
        EXPECT_TRUE(reported);
    }
    // Opening with version 1 alone works only if the file still says 1. Had the failed step left a
    // 2 behind, the file would be refused as newer.
    auto db = Database::open(path, {notes({NotesV1})});
    ASSERT_FALSE(db->inMemory());
    EXPECT_EQ(db->schemaVersion("notes"), 1);
    EXPECT_FALSE(tableExists(*db, "extra"));
    EXPECT_EQ(notesTexts(*db), std::vector<std::string>{"precious"});
}

TEST(DatabaseSchema, aNewerSchemaIsLeftUntouched) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    {
        auto db = Database::open(path, {notes({NotesV1, NotesV2})});
        ASSERT_TRUE(db->run("INSERT INTO notes (text, pinned) VALUES (?, ?)", "from a newer engine", 1));
    }
    {
        // The file is at version 2 and this program knows 1. It gets a database in memory, and the
        // file waits for a program that knows its schema.
        auto older = Database::open(path, {notes({NotesV1})});
        EXPECT_TRUE(older->inMemory());
        EXPECT_TRUE(movedAside(folder, "parlovox.db").empty());
    }
    auto db = Database::open(path, {notes({NotesV1, NotesV2})});
    ASSERT_FALSE(db->inMemory());
    EXPECT_EQ(notesTexts(*db), std::vector<std::string>{"from a newer engine"});
}

TEST(DatabaseTransaction, undoesEverythingUnlessCommitted) {
    TempFolder folder;
    auto db = Database::open(folder.file("parlovox.db"), {notes({NotesV1})});

    {
        // Leaving the block without a commit rolls back, so both inserts below are undone, the
        // successful one too.
        Transaction transaction(*db);
        ASSERT_TRUE(transaction.begun());
        EXPECT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", "first"));
        // nullptr is bound as SQL NULL.
        EXPECT_FALSE(db->run("INSERT INTO notes (text) VALUES (?)", nullptr)) << "NOT NULL refuses it";
    }
    EXPECT_TRUE(notesTexts(*db).empty());

    try {
        Transaction transaction(*db);
        db->run("INSERT INTO notes (text) VALUES (?)", "before the throw");
        // The transaction's destructor runs while the exception unwinds the block, which undoes
        // the insert before the handler is reached.
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(notesTexts(*db).empty());

    {
        Transaction outer(*db);
        db->run("INSERT INTO notes (text) VALUES (?)", "outer");
        {
            // A transaction inside another is undone on its own: "inner" disappears at the end of
            // its block, while "outer" stays and can still be committed.
            Transaction inner(*db);
            db->run("INSERT INTO notes (text) VALUES (?)", "inner");
        }
        EXPECT_TRUE(outer.commit());
        EXPECT_FALSE(outer.commit()) << "a transaction ends once";
    }
    EXPECT_EQ(notesTexts(*db), std::vector<std::string>{"outer"});
}

TEST(DatabaseStatement, boundTextsArriveUnchanged) {
    TempFolder folder;
    auto db = Database::open(folder.file("parlovox.db"), {notes({NotesV1})});
    // The text with a zero byte gives its length, 3 + 1 + 6 = 10, because a string built from the
    // bare literal would end at the zero. The texts must all differ, as each is expected to be
    // found exactly once.
    const std::vector<std::string> hostile = {
        "'; DROP TABLE notes; --",
        "Robert'); DELETE FROM notes WHERE ('1' = '1",
        "%",
        "_",
        "\\",
        "\" OR 1=1 --",
        std::string("nul\0inside", 10),
        "caf\xC3\xA9 \xF0\x9F\x98\x80",
        "",
    };
    for (const auto &text : hostile)
        ASSERT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", text));

    EXPECT_TRUE(tableExists(*db, "notes"));
    // Reading the texts back shows that column values are taken with their length, so the part
    // after the zero byte survives.
    EXPECT_EQ(notesTexts(*db), hostile);
    for (const auto &text : hostile) {
        // The comparison is by equality, where "%" and "_" are ordinary characters, so each text
        // finds itself alone.
        auto query = db->prepare("SELECT COUNT(*) FROM notes WHERE text = ?");
        query.bind(1, text);
        ASSERT_TRUE(query.step());
        EXPECT_EQ(query.columnInt(0), 1) << text;
    }
}

TEST(DatabaseStatement, aBadStatementFailsWithoutHarm) {
    TempFolder folder;
    auto db = Database::open(folder.file("parlovox.db"), {notes({NotesV1})});
    // Preparing a bad statement doesn't throw. The failure shows in step and ok, and ok is what
    // tells it apart from a query that merely has no rows.
    auto query = db->prepare("SELECT nothing FROM nowhere");
    EXPECT_FALSE(query.step());
    EXPECT_FALSE(query.ok());
    EXPECT_NE(db->lastErrorText().find("nowhere"), std::string::npos);
    // The failed statement leaves the connection usable.
    EXPECT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", "still works"));
}

TEST(LikeEscaping, escapesWildcardsAndTheEscapeCharacter) {
    const struct {
        const char *text;
        // The backslashes are doubled for C++ as well: "100\\%" is the text 100\%, and the single
        // backslash in c:\dir becomes two.
        const char *escaped;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"100%", "100\\%"},
        {"a_b", "a\\_b"},
        {"c:\\dir", "c:\\\\dir"},
        {"%_\\", "\\%\\_\\\\"},
        {"'quote\"", "'quote\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(escapeLike(c.text), c.escaped) << c.text;
        // The outer percent signs are added after escaping and keep their meaning. An empty text
        // gives "%%", a pattern that matches everything.
        EXPECT_EQ(likeContains(c.text), std::string("%") + c.escaped + "%") << c.text;
    }
}

// The limit counts characters, not bytes. The 300 two-byte letters are cut to 256 letters, or 512
// bytes, and an emoji in place 256 stays whole although the text then has 255 + 4 = 259 bytes. A
// cut by bytes could split a character.
TEST(LikeEscaping, cutsSearchTextsAt256Characters) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    const struct {
        const char *name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"short", "alice", "alice"},
        {"exactly 256", std::string(256, 'a'), std::string(256, 'a')},
        {"ASCII", std::string(300, 'a'), std::string(256, 'a')},
        {"two-byte letters",
         [] {
             std::string s;
             for (int i = 0; i < 300; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 256; ++i)
                 s += "\xC3\xA9";
             return s;
         }()},
        {"emoji at the limit", std::string(255, 'a') + emoji + "tail", std::string(255, 'a') + emoji},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutSearchText(c.text), c.expected) << c.name;
    // The cut comes before the escaping: 300 percent signs become 256, each then doubled to two
    // characters. The other way round, a cut at 256 would leave 128 of them.
    EXPECT_EQ(likeContains(std::string(300, '%')), "%" + escapeLike(std::string(256, '%')) + "%");
}

TEST(LikeEscaping, matchesWildcardsLiterally) {
    TempFolder folder;
    auto db = Database::open(folder.file("parlovox.db"), {notes({NotesV1})});
    // The texts come in pairs, where the second is one that an unescaped search would find as
    // well: "_" as a wildcard matches "axb" too, and "0%" also matches "1000 sure".
    for (const char *text : {"100% sure", "1000 sure", "a_b", "axb", "c:\\dir", "c:dir"})
        db->run("INSERT INTO notes (text) VALUES (?)", text);

    const struct {
        const char *search;
        std::vector<std::string> found;
    } cases[] = {
        {"%", {"100% sure"}},  {"_", {"a_b"}},   {"\\", {"c:\\dir"}},
        {"0%", {"100% sure"}}, {"A_B", {"a_b"}}, {"", {"100% sure", "1000 sure", "a_b", "axb", "c:\\dir", "c:dir"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> found;
        // SQLite's LIKE has no escape character unless the ESCAPE clause names one, so patterns
        // from likeContains need this clause. LIKE also ignores the case of ASCII letters, which
        // is why "A_B" finds "a_b".
        auto query = db->prepare("SELECT text FROM notes WHERE text LIKE ? ESCAPE '\\' ORDER BY id");
        query.bind(1, likeContains(c.search));
        while (query.step())
            found.push_back(query.columnText(0));
        // An error would end the loop just as the last row does, so it is ruled out here.
        EXPECT_TRUE(query.ok());
        EXPECT_EQ(found, c.found) << c.search;
    }
}

TEST(DatabaseFile, isCreatedForItsOwnerOnlyInWriteAheadMode) {
    TempFolder folder;
    // Neither data nor engine exists yet, so opening has to create the folders as well as the
    // file.
    const std::string path = folder.path() + "/data/engine/parlovox.db";
    auto db = Database::open(path, {notes({NotesV1})});
    ASSERT_FALSE(db->inMemory());
    // In write-ahead mode new rows go to the "-wal" file first. This insert makes sure there is
    // one to check, and since it holds the same contents it needs the same narrow mode.
    ASSERT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", "x"));

    EXPECT_EQ(fileMode(path), 0600u);
    EXPECT_EQ(fileMode(path + "-wal"), 0600u);
    EXPECT_EQ(fileMode(folder.path() + "/data/engine"), 0700u);
    auto mode = db->prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.columnText(0), "wal");
}

TEST(DatabaseFile, openingALargeFileKeepsLittleOfItInMemory) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    {
        auto db = Database::open(path, {notes({NotesV1})});
        Transaction transaction(*db);
        // 4000 rows of 1000 bytes make about 4 MB. One transaction around them spares a commit for
        // each row.
        for (int i = 0; i < 4000; ++i)
            db->run("INSERT INTO notes (text) VALUES (?)", std::string(1000, static_cast<char>('a' + i % 26)));
        transaction.commit();
    }
    // Larger than the 2 MiB a connection may cache.
    ASSERT_GT(std::filesystem::file_size(path), 3u << 20);

    // SQLite counts memory for the whole process, so the difference is what matters, and no other
    // connection may be opened or closed between the two readings.
    const auto before = sqlite3_memory_used();
    auto db = Database::open(path, {notes({NotesV1})});
    ASSERT_FALSE(db->inMemory());
    // The limit is 256 KiB. If the pages read during the open stayed cached, the connection could
    // hold up to its 2 MiB.
    EXPECT_LT(sqlite3_memory_used() - before, 256 << 10);
    // The rows are read after the measurement, because reading them fills the cache.
    EXPECT_EQ(notesTexts(*db).size(), 4000u);
}

TEST(DatabaseFile, anOlderFileOpenToOthersIsNarrowed) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    // The returned connection is dropped at once, which leaves a closed file with its schema set
    // up.
    Database::open(path, {notes({NotesV1})});
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    auto db = Database::open(path, {notes({NotesV1})});
    ASSERT_FALSE(db->inMemory());
    // The mode is set on files that already exist too, not just on those being created.
    EXPECT_EQ(fileMode(path), 0600u);
}

TEST(DatabaseFile, aDamagedFileIsMovedAsideAndANewOneUsed) {
    // A database with enough rows to span several pages, whose bytes the cases then damage.
    const auto makeDatabase = [](const std::string &path) {
        // The connection closes when the function returns, and SQLite then brings the write-ahead
        // contents into the main file, so the damage hits the real pages.
        auto db = Database::open(path, {notes({NotesV1})});
        Transaction transaction(*db);
        for (int i = 0; i < 500; ++i)
            db->run("INSERT INTO notes (text) VALUES (?)", std::string(100, static_cast<char>('a' + i % 26)));
        transaction.commit();
    };
    const auto overwrite = [](const std::string &path, long offset, std::size_t length) {
        // Opening for reading and writing keeps the rest of the file; opening it for writing alone
        // would empty it.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        const std::string garbage(length, '\xA5');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    };
    const struct {
        const char *name;
        std::function<void(const std::string &)> damage;
    } cases[] = {
        {"text instead of a database",
         [](const std::string &path) { writeFile(path, "this is not a database, only some text\n"); }},
        {"damaged header",
         [&](const std::string &path) {
             makeDatabase(path);
             // SQLite recognises its files by the first 16 bytes, so after this the file no longer
             // counts as a database.
             overwrite(path, 0, 16);
         }},
        {"damaged table pages",
         [&](const std::string &path) {
             makeDatabase(path);
             // With SQLite's usual pages of 4096 bytes this spares the first page and spoils the
             // next three. The header stays valid, so the damage shows only when the table's pages
             // are read.
             overwrite(path, 4096, 3 * 4096);
         }},
        {"a folder in its place", [](const std::string &path) { ::mkdir(path.c_str(), 0700); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("parlovox.db");
        c.damage(path);
        // The case with a folder at the path has no bytes to compare, so it just checks that
        // something was moved aside.
        const bool wasFile = std::filesystem::is_regular_file(path);
        const std::string before = wasFile ? readFile(path) : std::string();
        ScopedLogCapture log;

        auto db = Database::open(path, {notes({NotesV1})});
        // Unlike a failing migration, damage leads to a new file at the same path and not to a
        // database in memory, so what is written from now on is kept.
        ASSERT_FALSE(db->inMemory());
        EXPECT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", "fresh start"));
        EXPECT_EQ(notesTexts(*db), std::vector<std::string>{"fresh start"});
        EXPECT_EQ(fileMode(path), 0600u);

        const auto aside = movedAside(folder, "parlovox.db");
        ASSERT_EQ(aside.size(), 1u);
        if (wasFile) {
            EXPECT_EQ(readFile(folder.file(aside[0])), before) << "the damaged file is kept as it was";
        }
        bool warned = false;
        // The warning has to contain the new name of the file, otherwise nobody could tell where
        // the old data went.
        for (const auto &line : log->lines())
            warned |= line.level == LogLevel::Warning && line.domain == "storage" &&
                      line.message.find(aside[0]) != std::string::npos;
        EXPECT_TRUE(warned);
    }
}

TEST(DatabaseFile, anUnusableFolderFallsBackToMemory) {
    TempFolder folder;
    // A file where the parent folder should be: nothing can be created or moved.
    writeFile(folder.file("blocked"), "");
    // The path leads through a regular file, so no folder can be made there, and moving things
    // aside doesn't help either.
    auto db = Database::open(folder.file("blocked") + "/parlovox.db", {notes({NotesV1})});
    EXPECT_TRUE(db->inMemory());
    // The database in memory gets the same schema, so callers can go on using their tables.
    EXPECT_TRUE(db->run("INSERT INTO notes (text) VALUES (?)", "kept for this run"));
    EXPECT_EQ(notesTexts(*db), std::vector<std::string>{"kept for this run"});
}

// Several parts of a program keep connections to the file while a backup tool or a user's query reads it from
// another process, again and again: every row written must still be there afterwards, and nothing moved aside.
TEST(DatabaseFile, anotherProgramReadingTheFileCostsNothing) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    const Schema marks{"marks", {{1, "CREATE TABLE marks (id INTEGER PRIMARY KEY, text TEXT NOT NULL)"}}};
    // Each area has its own connection to the same file, so the two writers also have to get along
    // with each other.
    auto notesDb = Database::open(path, {notes({NotesV1})});
    auto marksDb = Database::open(path, {marks});
    ASSERT_FALSE(notesDb->inMemory());
    ASSERT_FALSE(marksDb->inMemory());

    // With sh -c, the first argument after the script becomes $0, which passes the path on without
    // any quoting trouble. The loop starts a new sqlite3 each time, so the file is opened and
    // closed by another process again and again.
    testpeers::Process reader({.command = {"sh", "-c",
                                           "while :; do sqlite3 \"$0\" .tables 'PRAGMA integrity_check' "
                                           "'SELECT COUNT(*) FROM notes'; done",
                                           path},
                               .logFile = folder.file("reader.log")});
    // A passing integrity check prints "ok" on a line of its own, so the number of those lines is
    // the number of complete, sound reads.
    const auto readsDone = [&] {
        const std::string log = reader.log();
        std::size_t reads = 0;
        for (auto at = log.find("ok\n"); at != std::string::npos; at = log.find("ok\n", at + 1))
            ++reads;
        return reads;
    };
    int written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop goes on until there are 300 rows in each table and 30 reads, or until 20 seconds
    // have passed. On a slow machine it may stop at the deadline with fewer, so later checks
    // compare with written and not with 300.
    while ((written < 300 || readsDone() < 30) && std::chrono::steady_clock::now() < deadline) {
        // Each insert must succeed at the first try, even while the reader is busy with the file.
        ASSERT_TRUE(notesDb->run("INSERT INTO notes (text) VALUES (?)", "n" + std::to_string(written)));
        ASSERT_TRUE(marksDb->run("INSERT INTO marks (text) VALUES (?)", "m" + std::to_string(written)));
        ++written;
    }
    ASSERT_GE(readsDone(), 30u) << reader.log();
    reader.stop();
    // What another program sees while the engine still runs, as after the engine is killed.
    testpeers::Process counter(
        {.command = {"sqlite3", path, "SELECT COUNT(*) FROM notes", "SELECT COUNT(*) FROM marks"},
         .logFile = folder.file("counter.log")});
    // Both connections are still open, so the count comes from what another process can see
    // without the writers having closed the file.
    ASSERT_EQ(counter.wait(std::chrono::seconds(10)), 0) << counter.log();
    EXPECT_EQ(counter.log(), std::to_string(written) + "\n" + std::to_string(written) + "\n");
    // Both connections are released so that the open below starts afresh and would notice damage
    // left behind.
    notesDb.reset();
    marksDb.reset();

    EXPECT_TRUE(movedAside(folder, "parlovox.db").empty());
    auto db = Database::open(path, {notes({NotesV1}), marks});
    ASSERT_FALSE(db->inMemory());
    auto count = db->prepare("SELECT (SELECT COUNT(*) FROM notes), (SELECT COUNT(*) FROM marks)");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), written);
    EXPECT_EQ(count.columnInt(1), written);
}

TEST(DatabaseFile, areasSharingAConnectionAreSetUpOnTheirOwn) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    const Schema marks{"marks", {{1, "CREATE TABLE marks (id INTEGER PRIMARY KEY, text TEXT NOT NULL)"}}};
    // Leaves a file whose notes are at version 2, with no connection open.
    Database::open(path, {notes({NotesV1, NotesV2})});

    // Notes aren't in this list, so their version plays no part and the file is used.
    auto db = Database::open(path, {marks});
    ASSERT_FALSE(db->inMemory());
    // The file holds notes newer than this area knows: that area is refused, the one already set up goes on.
    EXPECT_FALSE(db->addSchemas({notes({NotesV1})}));
    // The refused area stays at the version it had, and the insert into marks shows the connection
    // wasn't given up for it.
    EXPECT_EQ(db->schemaVersion("notes"), 2);
    EXPECT_TRUE(db->run("INSERT INTO marks (text) VALUES (?)", "kept"));

    // The earlier refusal isn't final. With all three migrations known, only step 3 is still due,
    // and the insert that follows uses the column it adds.
    EXPECT_TRUE(db->addSchemas({notes({NotesV1, NotesV2, NotesV3})}));
    EXPECT_EQ(db->schemaVersion("notes"), 3);
    EXPECT_TRUE(db->run("INSERT INTO notes (text, pinned, colour) VALUES (?, 1, ?)", "new", "red"));
}
