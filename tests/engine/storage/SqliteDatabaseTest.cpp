#include "engine/storage/SqliteDatabase.h"

#include "StorageTest.h"
#include "support/FifoRescue.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

using namespace engine;

namespace {

// One shared object, built on the first call. The listed columns must agree with the CREATE TABLE
// text, since a notes table with other columns counts as broken (see the last damage case).
const SqliteSchema& notesSchema() {
    static const SqliteSchema schema{"notes",
                                     {{"notes", {"id", "text"}}},
                                     {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"}};
    return schema;
}

// The name is joined into the SQL because SQLite takes no bound parameter there. Values come back
// as text, so numbers are compared as "1" or "0".
std::string pragma(SqliteDatabase& db, const char* name) {
    SqliteStatement query = db.statement(std::string("PRAGMA ") + name);
    return query.step() == SQLITE_ROW ? query.columnText(0) : "(no row)";
}

// Replacing on a duplicate id lets a test write the same note many times, each call being a commit
// of its own. False means the step ended in anything but SQLITE_DONE.
bool insertNote(SqliteDatabase& db, int id, const std::string& text) {
    SqliteStatement insert =
        db.statement("INSERT OR REPLACE INTO notes (id, text) VALUES (?1, ?2)");
    return insert.bind(1, int64_t{id}).bind(2, text).step() == SQLITE_DONE;
}

// "(none)" tells a missing note from one with empty text; a failed step gives it too.
std::string noteText(SqliteDatabase& db, int id) {
    SqliteStatement select = db.statement("SELECT text FROM notes WHERE id = ?1");
    return select.bind(1, int64_t{id}).step() == SQLITE_ROW ? select.columnText(0) : "(none)";
}

// Polls a condition the background thread makes true; the generous limit is not a speed test.
template <typename Condition> bool eventually(Condition condition) {
    // A steady clock, so a change of the system time can't shorten or stretch the wait. The
    // condition is tried at least once before the limit is looked at.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A real database of the schema holding a few notes, closed, for tests that then damage it.
void makeNotesFile(const std::string& file, int notes) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(file, notesSchema()));
    for (int i = 0; i < notes; ++i) {
        // Sixty such notes hold 12,000 bytes of text, so a file cut to 6,144 bytes has surely lost
        // some of them.
        ASSERT_TRUE(insertNote(db, i, std::string(200, static_cast<char>('a' + i % 26))));
    }
}

} // namespace

class SqliteDatabaseTest : public StorageTest {};

TEST_F(SqliteDatabaseTest, EveryConnectionUsesTheWalPolicyWithAutomaticCheckpointsOff) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path("notes.sqlite"), notesSchema()));
    // Asked through the store's own connection, because synchronous and wal_autocheckpoint belong
    // to a connection, not to the file; another connection would report its own values.
    EXPECT_EQ(pragma(db, "journal_mode"), "wal");
    EXPECT_EQ(pragma(db, "synchronous"), "1") << "NORMAL";
    EXPECT_EQ(pragma(db, "wal_autocheckpoint"), "0");
    EXPECT_TRUE(db.isPersistent());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SqliteDatabaseTest, NoCommitRunsACheckpointOfItsOwn) {
    // SQLite's automatic checkpoint would restart the log at 1,000 pages; with it off and our
    // thread held back, every commit stays in the log.
    SqliteDatabase db;
    // An hour and 1 TiB: neither limit of the background thread is reached during the test.
    ASSERT_TRUE(db.open(path("notes.sqlite"), notesSchema(), {3600, int64_t{1} << 40}));
    const int commits = 1500;
    for (int i = 0; i < commits; ++i) {
        ASSERT_TRUE(insertNote(db, 1, std::to_string(i)));
    }
    int64_t pageBytes = std::stoll(pragma(db, "page_size"));
    // Measured while the store is open, since SQLite normally deletes the log when the last
    // connection closes.
    auto walBytes = static_cast<int64_t>(std::filesystem::file_size(path("notes.sqlite-wal")));
    // Each commit appends at least one whole page to the log. With 4,096-byte pages that is at
    // least 6,144,000 bytes, while a log restarted at 1,000 pages would stay far smaller.
    EXPECT_GE(walBytes, commits * pageBytes);
    EXPECT_EQ(db.backgroundCheckpointCount(), 0);
    EXPECT_TRUE(db.checkpointNow()) << "a checkpoint on demand copies the whole log";
}

TEST_F(SqliteDatabaseTest, TheBackgroundThreadCheckpointsWhenTheLogPassesItsSize) {
    SqliteDatabase db;
    // The hour-long interval rules out the timer, so only size can trigger the checkpoint: 40
    // notes of 4,000 bytes make 160,000, well past the limit of 65,536.
    ASSERT_TRUE(db.open(path("notes.sqlite"), notesSchema(), {3600, 64 * 1024}));
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(insertNote(db, i, std::string(4000, 'x')));
    }
    EXPECT_TRUE(eventually([&] { return db.backgroundCheckpointCount() > 0; }));
    EXPECT_EQ(noteText(db, 39), std::string(4000, 'x'));
}

TEST_F(SqliteDatabaseTest, TheBackgroundThreadCheckpointsAfterItsIntervalWhenSomethingWasWritten) {
    SqliteDatabase db;
    // The reverse of the size test: the size limit is out of reach, so a single small note must be
    // checkpointed by the 0.02 s interval.
    ASSERT_TRUE(db.open(path("notes.sqlite"), notesSchema(), {0.02, int64_t{1} << 40}));
    ASSERT_TRUE(insertNote(db, 1, "one"));
    EXPECT_TRUE(eventually([&] { return db.backgroundCheckpointCount() > 0; }));
}

TEST_F(SqliteDatabaseTest, KeepsWhatWasCommittedAcrossReopening) {
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(path("notes.sqlite"), notesSchema()));
        ASSERT_TRUE(insertNote(db, 7, "seven"));
    }
    SqliteDatabase again;
    ASSERT_TRUE(again.open(path("notes.sqlite"), notesSchema()));
    EXPECT_EQ(noteText(again, 7), "seven");
    EXPECT_TRUE(filesStartingWith("notes.sqlite.broken").empty());
}

TEST_F(SqliteDatabaseTest, AnEmptyFileIsAFreshDatabaseNotABrokenOne) {
    // SQLite itself takes a file of zero bytes as a new database.
    write(path("notes.sqlite"), "");
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path("notes.sqlite"), notesSchema()));
    EXPECT_TRUE(insertNote(db, 1, "one"));
    EXPECT_TRUE(filesStartingWith("notes.sqlite.broken").empty());
    EXPECT_TRUE(errors().empty());
}

// Each case damages a good file in its own way; each must be moved aside whole, named with
// the new name in one error line, and a fresh store must work in its place.
struct Damage {
    const char* name;
    // A plain function pointer, so the cases are lambdas without captures; they can reach only
    // static helpers such as StorageTest::read and write.
    void (*apply)(const std::string& file);
};

class SqliteDatabaseDamageTest : public SqliteDatabaseTest,
                                 public ::testing::WithParamInterface<Damage> {};

TEST_P(SqliteDatabaseDamageTest, AnUnusableFileIsMovedAsideWithOneErrorAndAFreshOneStarts) {
    const std::string file = path("notes.sqlite");
    makeNotesFile(file, 60);
    GetParam().apply(file);
    // Read after the damage and before the store opens, so the comparison below is with the
    // damaged bytes.
    const std::string before = read(file);
    clearLog();

    SqliteDatabase db;
    EXPECT_TRUE(db.open(file, notesSchema()));
    EXPECT_TRUE(db.isPersistent());
    std::vector<std::string> aside = filesStartingWith("notes.sqlite.broken-");
    // A log moved along would carry the same prefix, so a count of one also says that only the
    // database file was moved.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read(path(aside[0])), before) << "kept as it was found";
    std::vector<std::string> errorLines = errors();
    ASSERT_EQ(errorLines.size(), 1u);
    // The new name begins with the old path, so the old path alone would match inside it. The
    // trailing space makes sure the original is named separately.
    EXPECT_NE(errorLines[0].find(file + " "), std::string::npos) << errorLines[0];
    EXPECT_NE(errorLines[0].find(path(aside[0])), std::string::npos) << errorLines[0];

    EXPECT_EQ(noteText(db, 1), "(none)") << "the fresh store starts empty";
    EXPECT_TRUE(insertNote(db, 1, "fresh"));
    // Closed by hand because db stays in scope, and the second store must find the notes in the
    // file.
    db.close();
    SqliteDatabase again;
    ASSERT_TRUE(again.open(file, notesSchema()));
    EXPECT_EQ(noteText(again, 1), "fresh");
    EXPECT_EQ(filesStartingWith("notes.sqlite.broken-").size(), 1u) << "nothing moved twice";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteDatabaseDamageTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const std::string& file) {
                   // Nearly 10,000 bytes of text, so the file is neither empty nor shorter than a
                   // database header.
                   std::string text;
                   for (int i = 0; i < 300; ++i) {
                       text += "this is not a database, line " + std::to_string(i) + "\n";
                   }
                   StorageTest::write(file, text);
               }},
        Damage{"TruncatedToAPageAndAHalf",
               [](const std::string& file) { std::filesystem::resize_file(file, 6144); }},
        Damage{"HeaderOverwritten",
               [](const std::string& file) {
                   std::string bytes = StorageTest::read(file);
                   // SQLite's file header is the first 100 bytes; the pages behind it keep their
                   // contents.
                   for (size_t i = 0; i < 100; ++i) {
                       bytes[i] = static_cast<char>(0xA5);
                   }
                   StorageTest::write(file, bytes);
               }},
        Damage{"AnotherKindOfDatabase",
               [](const std::string& file) {
                   // Without removing the file, the scores table would merely be added beside a
                   // good notes table.
                   std::filesystem::remove(file);
                   sqlite3* other = nullptr;
                   sqlite3_open(file.c_str(), &other);
                   sqlite3_exec(other, "CREATE TABLE scores (player, points)", nullptr, nullptr,
                                nullptr);
                   sqlite3_close(other);
               }},
        Damage{"OurTableWithOtherColumns",
               [](const std::string& file) {
                   // The old file has to go first: CREATE TABLE would fail on the existing notes
                   // table and leave the file undamaged.
                   std::filesystem::remove(file);
                   sqlite3* other = nullptr;
                   sqlite3_open(file.c_str(), &other);
                   sqlite3_exec(other, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body BLOB)",
                                nullptr, nullptr, nullptr);
                   sqlite3_close(other);
               }}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST_F(SqliteDatabaseTest, ABrokenFilesLogMovesWithItAndNeverReachesTheFreshFile) {
    const std::string file = path("notes.sqlite");
    write(file, std::string(8192, 'z'));
    // SQLite looks for a log under the database's name plus "-wal", so one left behind would lie
    // beside the fresh file.
    write(file + "-wal", std::string(5000, 'w'));
    SqliteDatabase db;
    ASSERT_TRUE(db.open(file, notesSchema()));
    std::vector<std::string> aside = filesStartingWith("notes.sqlite.broken-");
    ASSERT_EQ(aside.size(), 2u);
    // The names are sorted and the database's is a prefix of its log's, so the database is at 0
    // and the log at 1.
    EXPECT_EQ(read(path(aside[1])), std::string(5000, 'w'));
    EXPECT_EQ(aside[1], aside[0] + "-wal");
    EXPECT_TRUE(insertNote(db, 1, "fresh"));
}

TEST_F(SqliteDatabaseTest, ASecondBreakInTheSameSecondGetsItsOwnName) {
    const std::string file = path("notes.sqlite");
    for (int i = 0; i < 2; ++i) {
        SqliteDatabase db;
        // The second pass overwrites the fresh store left by the first, which was closed when its
        // db went out of scope. The number makes the two contents differ, so the last check shows
        // that neither moved file replaced the other.
        write(file, "broken " + std::to_string(i) + std::string(4000, '!'));
        ASSERT_TRUE(db.open(file, notesSchema()));
    }
    std::vector<std::string> aside = filesStartingWith("notes.sqlite.broken-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(read(path(aside[0])), read(path(aside[1])));
}

TEST_F(SqliteDatabaseTest, AFileThatCannotBeOpenedIsLeftAloneAndValuesLiveInMemory) {
    const std::string place = path("notes.sqlite");
    std::filesystem::create_directory(place); // a folder where the file should be
    SqliteDatabase db;
    // False reports that nothing will be kept on disk; the object stays usable, as the insert and
    // read below show.
    EXPECT_FALSE(db.open(place, notesSchema()));
    EXPECT_FALSE(db.isPersistent());
    EXPECT_TRUE(std::filesystem::is_directory(place));
    EXPECT_TRUE(filesStartingWith("notes.sqlite.broken").empty());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(place), std::string::npos);
    EXPECT_TRUE(insertNote(db, 1, "in memory"));
    EXPECT_EQ(noteText(db, 1), "in memory");
}

// The line once gave the rollback's "not an error" in place of SQLite's reason.
TEST_F(SqliteDatabaseTest, AFreshFileWhoseTablesCannotBeMadeSaysWhyAndHoldsNoneOfThem) {
    SqliteSchema schema = notesSchema();
    schema.creates.push_back("CREATE TABLE unfinished (");
    const std::string file = path("notes.sqlite");
    SqliteDatabase db;
    EXPECT_FALSE(db.open(file, schema));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("cannot open " + file + " (incomplete input)"), std::string::npos)
        << errors()[0];
    EXPECT_TRUE(query(file, "SELECT name FROM sqlite_master").empty()) << "all the tables or none";
    EXPECT_TRUE(insertNote(db, 1, "in memory"));
}

TEST_F(SqliteDatabaseTest, AStatementInUseHoldsNoReadOpenAfterItsScope) {
    SqliteDatabase db; // the thread held back, so only checkpointNow() checkpoints
    ASSERT_TRUE(db.open(path("notes.sqlite"), notesSchema(), {3600, int64_t{1} << 40}));
    ASSERT_TRUE(insertNote(db, 1, "one"));
    ASSERT_TRUE(insertNote(db, 2, "two"));
    {
        // The inner scope ends with the query unfinished, so it is the statement's destruction
        // that has to end the read, not a final step.
        SqliteStatement select = db.statement("SELECT text FROM notes ORDER BY id");
        ASSERT_EQ(select.step(), SQLITE_ROW); // one row read, one left: a read is open
    }
    // An open read would keep the checkpoint from copying the whole log.
    EXPECT_TRUE(db.checkpointNow());
    // The same SQL text as above, so the cached statement is used again. Had it kept its position,
    // the next row would be "two".
    SqliteStatement again = db.statement("SELECT text FROM notes ORDER BY id");
    ASSERT_EQ(again.step(), SQLITE_ROW);
    EXPECT_EQ(again.columnText(0), "one") << "the cached statement starts from its first row";
}

// --- what stands at the file's names ------------------------------------------------------------

// SQLite writes through a link at the file's own name (its journals it opens without following
// links, and then refuses to open the file at all), and a FIFO there is no database either. So
// whatever is planted at one of the names is never opened: at the file's name it is moved aside
// like a damaged file, at a journal's name removed (only the name: what a link points at is left
// alone); one error line each, and the store works on files of its own.
struct Planted {
    const char* name;
    const char* suffix; // "" for the file itself, else a journal's
    bool fifo;          // else a link to an empty file of the player's
};
void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name;
}

class SqliteDatabasePlantedTest : public SqliteDatabaseTest,
                                  public ::testing::WithParamInterface<Planted> {};

TEST_P(SqliteDatabasePlantedTest, IsNeverOpenedAndTheStoreKeepsItsOwnFiles) {
    const Planted& planted = GetParam();
    const std::string file = path("notes.sqlite");
    const bool atTheFile = *planted.suffix == '\0';
    if (!atTheFile) {
        makeNotesFile(file, 3); // closed: its journals are gone
    }
    const std::string target = path("player-file");
    write(target, "");
    const std::string name = file + planted.suffix;
    if (planted.fifo) {
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    } else {
        std::filesystem::create_symlink(target, name);
    }
    clearLog();

    FifoRescue rescue(name, std::chrono::seconds(4));
    SqliteDatabase db;
    const bool opened = db.open(file, notesSchema());
    rescue.stop();
    EXPECT_FALSE(rescue.rescued()) << "opening waited on the FIFO";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(db.isPersistent());
    EXPECT_TRUE(insertNote(db, 7, "new"));
    EXPECT_EQ(noteText(db, 1), atTheFile ? "(none)" : std::string(200, 'b'));
    db.close();

    EXPECT_EQ(std::filesystem::file_size(target), 0u) << "written through the link";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    std::vector<std::string> aside = filesStartingWith("notes.sqlite.broken-");
    if (atTheFile) {
        ASSERT_EQ(aside.size(), 1u);
        const auto kind = std::filesystem::symlink_status(path(aside[0])).type();
        EXPECT_EQ(kind, planted.fifo ? std::filesystem::file_type::fifo
                                     : std::filesystem::file_type::symlink);
    } else {
        EXPECT_TRUE(aside.empty());
    }
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(name), std::string::npos) << errors()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Names, SqliteDatabasePlantedTest,
    ::testing::Values(Planted{"TheFileALink", "", false}, Planted{"TheFileAFifo", "", true},
                      Planted{"TheLogALink", "-wal", false}, Planted{"TheLogAFifo", "-wal", true},
                      Planted{"TheIndexALink", "-shm", false}),
    [](const ::testing::TestParamInfo<Planted>& param) { return std::string(param.param.name); });

// The settings hold the player's profile: the file and its journals are for this account alone,
// whatever the umask; a file an earlier version left readable by all is made private too.
TEST_F(SqliteDatabaseTest, TheFileAndItsJournalsAreReadableByThisAccountAlone) {
    struct MaskGuard {
        mode_t saved;
        ~MaskGuard() { ::umask(saved); }
    } mask{::umask(022)};
    const std::string older = path("older.sqlite");
    makeNotesFile(older, 1);
    ::chmod(older.c_str(), 0644);
    for (const std::string& file : {path("notes.sqlite"), older}) {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file, notesSchema()));
        ASSERT_TRUE(insertNote(db, 1, "x"));
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat info;
            ASSERT_EQ(::lstat((file + suffix).c_str(), &info), 0) << file << suffix;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file << suffix;
        }
    }
}
