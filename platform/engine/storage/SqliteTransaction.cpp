#include "engine/storage/SqliteTransaction.h"

#include "engine/base/Log.h"
#include "engine/storage/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : database_(&database) {
    beginResult_ = run("BEGIN IMMEDIATE");
    open_ = beginResult_ == SQLITE_OK;
}

SqliteTransaction::SqliteTransaction(sqlite3* connection) : connection_(connection) {
    beginResult_ = run("BEGIN IMMEDIATE");
    open_ = beginResult_ == SQLITE_OK;
}

SqliteTransaction::~SqliteTransaction() {
    rollback();
}

sqlite3* SqliteTransaction::connection() const {
    return database_ ? database_->handle() : connection_;
}

// The database's cached statements save parsing BEGIN and COMMIT at every purchase.
int SqliteTransaction::run(const char* sql) {
    if (database_) {
        return database_->execute(sql);
    }
    return connection_ ? sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
}

int SqliteTransaction::commit() {
    if (!open_) {
        return SQLITE_MISUSE;
    }
    const int rc = run("COMMIT");
    open_ = rc != SQLITE_OK;
    return rc;
}

void SqliteTransaction::rollback() {
    if (!open_) {
        return;
    }
    open_ = false;
    // A failed statement or commit may have ended the transaction already, and a database
    // that started afresh has a connection of its own with nothing open.
    sqlite3* handle = connection();
    if (!handle || sqlite3_get_autocommit(handle)) {
        return;
    }
    if (run("ROLLBACK") != SQLITE_OK) {
        const char* file = sqlite3_db_filename(handle, "main");
        ENGINE_ERROR("cannot roll back a transaction on %s: %s; what it wrote stays pending "
                     "until the file is closed",
                     file && *file ? file : "a database in memory", sqlite3_errmsg(handle));
    }
}

} // namespace engine
