// A write transaction that always ends: BEGIN IMMEDIATE when made, COMMIT only by commit(),
// ROLLBACK when it leaves scope uncommitted, so that no early return or failed statement leaves
// half a change pending or the write lock held. The economy's purchases and balance changes,
// a fresh file's tables and the log's restart go through it. One at a time on a connection:
// SQLite refuses a BEGIN inside another transaction, and a guard whose BEGIN was refused leaves
// the transaction it met alone.
#pragma once

struct sqlite3;

namespace engine {

class SqliteDatabase;

class SqliteTransaction {
public:
    // On a database's connection, through its cached statements. The database may close or
    // start a fresh file meanwhile (recover()): then nothing is left to roll back.
    explicit SqliteTransaction(SqliteDatabase& database);
    // On a bare connection (the checkpoint thread's own), which must outlive the guard.
    explicit SqliteTransaction(sqlite3* connection);
    // Rolls back what was not committed.
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // SQLITE_OK when the transaction began, else BEGIN's result code (SQLITE_BUSY, SQLITE_ERROR
    // inside another transaction...); then there is nothing to commit or roll back.
    int beginResult() const { return beginResult_; }
    // Began and neither committed nor rolled back yet.
    bool isOpen() const { return open_; }
    // Returns SQLite's result code; a failed commit is rolled back when the guard goes (or by
    // rollback()). SQLITE_MISUSE when the transaction is not open.
    int commit();
    // Rolls back now, once: the guard then does nothing more. A rollback SQLite refuses gives
    // one error line.
    void rollback();

private:
    int run(const char* sql);
    sqlite3* connection() const;

    SqliteDatabase* database_ = nullptr;
    sqlite3* connection_ = nullptr; // when made on a bare connection
    int beginResult_ = 0;
    bool open_ = false;
};

} // namespace engine
