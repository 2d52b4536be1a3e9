/*
 * Checks a scope guard that begins a transaction when constructed, keeps its writes only on
 * commit() and otherwise rolls them back when it goes out of scope. Each test works on a real
 * database file opened by the fixture, lets guards end in inner scopes, and then looks at the
 * file's rows, the connection's state or the write lock. The guard is tried on a SqliteDatabase
 * and on a bare sqlite3 connection. A refused begin and a database reopened under a live guard
 * check that it ends no transaction but its own.
 */
#include "engine/storage/SqliteTransaction.h"

#include "StorageTest.h"
#include "engine/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <functional>

using namespace engine;

namespace {

// Notes, and marks that must name a note by the time their transaction commits.
const SqliteSchema& notesSchema() {
    // The deferred reference lets a mark without a note be inserted and fails only at COMMIT,
    // which gives the tests a commit that is sure to fail.
    static const SqliteSchema schema{
        "notes",
        {{"notes", {"id", "text"}}, {"marks", {"note"}}},
        {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)",
         "CREATE TABLE marks (note INTEGER REFERENCES notes (id) DEFERRABLE INITIALLY DEFERRED)"}};
    return schema;
}

// A plain INSERT, so a repeated id is a constraint error instead of a replacement. Returns the
// step's code, which is SQLITE_DONE on success, not SQLITE_OK.
int insertNote(SqliteDatabase& db, int id) {
    SqliteStatement insert = db.statement("INSERT INTO notes (id, text) VALUES (?1, 'note')");
    return insert.bind(1, int64_t{id}).step();
}

// SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, so 0 means a
// transaction is open.
bool inTransaction(SqliteDatabase& db) {
    return sqlite3_get_autocommit(db.handle()) == 0;
}

} // namespace

class SqliteTransactionTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        ASSERT_TRUE(db_.open(path("notes.sqlite"), notesSchema()));
        // SQLite leaves foreign keys unenforced by default, and the setting belongs to the
        // connection, so a reopened db_ does not inherit it from here.
        ASSERT_EQ(db_.execute("PRAGMA foreign_keys=ON"), SQLITE_OK);
    }

    // Reads by the file's path instead of through db_, so the answer is what the file holds.
    std::vector<std::vector<std::string>> notes() const {
        return query(db_.getPath(), "SELECT id FROM notes ORDER BY id");
    }

    // Whether another connection can take the write lock now (a transaction left open would
    // hold it).
    bool writeLockIsFree() const {
        sqlite3* other = nullptr;
        sqlite3_open_v2(db_.getPath().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE asks for the write lock at once, where a plain BEGIN would wait for the
        // first write. If it is refused, sqlite3_exec stops there and returns the error, so
        // ROLLBACK runs only after a lock was taken.
        const bool free = sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr,
                                       nullptr) == SQLITE_OK;
        sqlite3_close(other);
        return free;
    }

    SqliteDatabase db_;
};

TEST_F(SqliteTransactionTest, ACommitKeepsEveryWriteAndEndsTheTransaction) {
    {
        SqliteTransaction transaction(db_);
        ASSERT_EQ(transaction.beginResult(), SQLITE_OK);
        EXPECT_TRUE(transaction.isOpen());
        ASSERT_EQ(insertNote(db_, 1), SQLITE_DONE);
        ASSERT_EQ(insertNote(db_, 2), SQLITE_DONE);
        EXPECT_EQ(transaction.commit(), SQLITE_OK);
        EXPECT_FALSE(transaction.isOpen());
        EXPECT_EQ(transaction.commit(), SQLITE_MISUSE) << "nothing is open any more";
    }
    // Read after the guard's scope, so this also shows that its destructor undoes nothing once the
    // commit is made.
    EXPECT_EQ(notes(), (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
    EXPECT_TRUE(writeLockIsFree());
    EXPECT_TRUE(errors().empty());
}

// Every way out of a transaction but its commit: nothing it wrote stays, the lock is free and
// the connection can begin the next one.
TEST_F(SqliteTransactionTest, EveryWayOutButTheCommitRollsBackAllItWrote) {
    struct Case {
        const char* name;
        std::function<void(SqliteDatabase&, SqliteTransaction&)> body;
    };
    const Case cases[] = {
        {"an early return", [](SqliteDatabase& db, SqliteTransaction&) { insertNote(db, 1); }},
        {"a failing statement",
         [](SqliteDatabase& db, SqliteTransaction&) {
             insertNote(db, 1);
             // The low byte of an extended result code is its primary code: a primary key
             // conflict, 1555, gives 1555 & 0xff = 19, SQLITE_CONSTRAINT. The failed insert undoes
             // only itself, so the first note is still there for the guard to roll back.
             EXPECT_EQ(insertNote(db, 1) & 0xff, SQLITE_CONSTRAINT) << "the same id twice";
         }},
        {"a failed commit",
         [](SqliteDatabase& db, SqliteTransaction& transaction) {
             insertNote(db, 1);
             SqliteStatement mark = db.statement("INSERT INTO marks (note) VALUES (7)");
             ASSERT_EQ(mark.step(), SQLITE_DONE) << "the reference is checked at the commit";
             // Mark 7 names no note, so SQLite refuses the COMMIT and keeps the transaction open;
             // the guard must therefore still count itself as open or the lock would stay held.
             EXPECT_EQ(transaction.commit() & 0xff, SQLITE_CONSTRAINT);
             EXPECT_TRUE(transaction.isOpen()) << "still to roll back";
         }},
        {"a rollback asked for, then the end of scope",
         [](SqliteDatabase& db, SqliteTransaction& transaction) {
             insertNote(db, 1);
             transaction.rollback();
             EXPECT_FALSE(transaction.isOpen());
             EXPECT_EQ(transaction.commit(), SQLITE_MISUSE);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        {
            SqliteTransaction transaction(db_);
            ASSERT_EQ(transaction.beginResult(), SQLITE_OK);
            test.body(db_, transaction);
        }
        EXPECT_FALSE(inTransaction(db_));
        EXPECT_TRUE(notes().empty());
        EXPECT_TRUE(writeLockIsFree());
        // Left uncommitted, so it rolls back at the end of this pass, before the next case begins
        // its own on the same connection.
        SqliteTransaction next(db_);
        EXPECT_EQ(next.beginResult(), SQLITE_OK);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(SqliteTransactionTest, ASecondOneOnTheSameConnectionIsRefusedAndLeavesTheFirstAlone) {
    SqliteTransaction outer(db_);
    ASSERT_EQ(outer.beginResult(), SQLITE_OK);
    ASSERT_EQ(insertNote(db_, 1), SQLITE_DONE);
    {
        // SQLite rejects a BEGIN inside a transaction. A guard whose begin failed must not send a
        // ROLLBACK either, as that would end the outer transaction and lose note 1.
        SqliteTransaction inner(db_);
        EXPECT_EQ(inner.beginResult(), SQLITE_ERROR) << "no transaction within a transaction";
        EXPECT_FALSE(inner.isOpen());
        EXPECT_EQ(inner.commit(), SQLITE_MISUSE) << "the inner one commits nothing of the outer";
    }
    EXPECT_TRUE(inTransaction(db_)) << "the refused one rolled back nothing";
    ASSERT_EQ(insertNote(db_, 2), SQLITE_DONE);
    EXPECT_EQ(outer.commit(), SQLITE_OK);
    EXPECT_EQ(notes(), (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
}

// The economy moves a damaged file aside in the middle of a purchase: the guard must then
// leave the fresh file's connection alone.
TEST_F(SqliteTransactionTest, ADatabaseThatStartedAfreshMeanwhileHasNothingRolledBack) {
    {
        SqliteTransaction transaction(db_);
        ASSERT_EQ(insertNote(db_, 1), SQLITE_DONE);
        db_.close(); // closing rolls the transaction back
        ASSERT_TRUE(db_.open(path("notes.sqlite"), notesSchema()));
        // The new connection has no transaction open, so this insert commits by itself, before the
        // old guard reaches the end of its scope.
        ASSERT_EQ(insertNote(db_, 2), SQLITE_DONE);
    }
    EXPECT_EQ(notes(), (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(SqliteTransactionTest, OnABareConnectionItCommitsAndRollsBackTheSame) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db_.getPath().c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    {
        // The guard only borrows the connection: two guards use it in turn and the test closes it
        // after both have ended.
        SqliteTransaction kept(connection);
        ASSERT_EQ(kept.beginResult(), SQLITE_OK);
        sqlite3_exec(connection, "INSERT INTO notes VALUES (1, 'kept')", nullptr, nullptr, nullptr);
        EXPECT_EQ(kept.commit(), SQLITE_OK);
    }
    {
        SqliteTransaction dropped(connection);
        ASSERT_EQ(dropped.beginResult(), SQLITE_OK);
        sqlite3_exec(connection, "INSERT INTO notes VALUES (2, 'dropped')", nullptr, nullptr,
                     nullptr);
    }
    EXPECT_EQ(sqlite3_get_autocommit(connection), 1);
    sqlite3_close(connection);
    EXPECT_EQ(notes(), (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_TRUE(errors().empty());
}
