#include "engine/storage/SqliteDatabase.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Past this the log is cut back when a checkpoint has emptied it, so one burst of writes does
// not keep a large file for ever.
const int64_t JOURNAL_SIZE_LIMIT = 4 * 1024 * 1024;
// The write lock is held now and then for a moment by the checkpoint thread (restartLog), or
// by a second copy of the game on the same folder. Short polls end the wait as soon as the lock
// is free, for up to a quarter of a second.
int waitWhileBusy(void*, int attempts) {
    if (attempts >= 2500) {
        return 0;
    }
    ::usleep(100);
    return 1;
}

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Runs a statement whose rows are single text values; collects the first one.
int firstValue(sqlite3* connection, const char* sql, std::string& value) {
    value.clear();
    return sqlite3_exec(
        connection, sql,
        [](void* out, int columns, char** values, char**) {
            auto* text = static_cast<std::string*>(out);
            if (text->empty() && columns > 0 && values[0]) {
                *text = values[0];
            }
            return 0;
        },
        &value, nullptr);
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? name : ", " + name;
    }
    return text;
}

// Every database object alive, for checkpointAll(); main thread only.
std::vector<SqliteDatabase*>& liveDatabases() {
    static std::vector<SqliteDatabase*> databases;
    return databases;
}

} // namespace

SqliteDatabase::SqliteDatabase() {
    liveDatabases().push_back(this);
}

SqliteDatabase::~SqliteDatabase() {
    std::erase(liveDatabases(), this);
    close();
}

void SqliteDatabase::checkpointAll() {
    for (SqliteDatabase* database : liveDatabases()) {
        if (database->isOpen()) {
            database->checkpointNow();
        }
    }
}

bool SqliteDatabase::open(const std::string& path, const SqliteSchema& schema, Options options) {
    close();
    path_ = path;
    schema_ = schema;
    options_ = options;
    std::string reason;
    switch (openFile(reason)) {
    case OpenResult::OK:
        return true;
    case OpenResult::BROKEN:
        return replaceBrokenFile(reason);
    case OpenResult::FAILED:
        break;
    }
    // On a full disk the index beside the file cannot be made, yet the file still holds the
    // player's progress: reading it beats starting from nothing in memory.
    std::string aloneReason;
    if (exists(path_)) {
        switch (openFile(aloneReason, true)) {
        case OpenResult::OK:
            ENGINE_ERROR("%s: %s cannot be shared (%s), the disk may be full; it is open for this "
                         "process alone and writes that find no room fail",
                         schema_.label.c_str(), path_.c_str(), reason.c_str());
            return true;
        case OpenResult::BROKEN:
            return replaceBrokenFile(aloneReason);
        case OpenResult::FAILED:
            break;
        }
    }
    ENGINE_ERROR("%s: cannot open %s (%s); values are kept in memory until the next launch",
                 schema_.label.c_str(), path_.c_str(), reason.c_str());
    return openInMemory();
}

void SqliteDatabase::close() {
    closeConnection(true);
}

SqliteDatabase::OpenResult SqliteDatabase::openFile(std::string& reason, bool alone) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &connection_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        reason = connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(rc);
        closeConnection(false);
        return OpenResult::FAILED;
    }
    sqlite3_busy_handler(connection_, &waitWhileBusy, nullptr);
    // The file comes from outside: its schema may not run code or rewrite itself.
    sqlite3_db_config(connection_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    auto fail = [&](int code) {
        reason = sqlite3_errmsg(connection_);
        OpenResult result = isCorruption(code) ? OpenResult::BROKEN : OpenResult::FAILED;
        closeConnection(false);
        return result;
    };
    std::string check;
    // It must come before the first read, which would make the index file.
    if (alone &&
        (rc = firstValue(connection_, "PRAGMA locking_mode=EXCLUSIVE", check)) != SQLITE_OK) {
        return fail(rc);
    }
    // Looked at before anything is written, so a file of another kind is kept as it was found.
    rc = firstValue(connection_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    if (check != "ok") {
        reason = "integrity check: " + check;
        closeConnection(false);
        return OpenResult::BROKEN;
    }
    bool empty = false;
    if (!checkShape(empty, reason)) {
        closeConnection(false);
        return OpenResult::BROKEN;
    }
    std::string mode;
    rc = firstValue(connection_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    if (empty) {
        std::string script = "BEGIN IMMEDIATE;";
        for (const std::string& create : schema_.creates) {
            script += create + ";";
        }
        script += "COMMIT;";
        rc = sqlite3_exec(connection_, script.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            rollback();
            return fail(rc);
        }
    }
    if (mode != "wal") {
        ENGINE_WARN("%s: %s cannot use a write-ahead log (journal mode %s); commits will be "
                    "slower",
                    schema_.label.c_str(), path_.c_str(), mode.c_str());
    }
    if (!applyPolicy()) {
        reason = sqlite3_errmsg(connection_);
        closeConnection(false);
        return OpenResult::FAILED;
    }
    persistent_ = true;
    if (mode == "wal" && !alone) {
        // The log's first header flush happens now, while opening, not in the first commit.
        WalCheckpointer::restartLog(connection_);
        checkpointer_ = std::make_unique<WalCheckpointer>(path_, options_.checkpointIntervalSeconds,
                                                          options_.checkpointWalBytes, frameBytes_);
        sqlite3_wal_hook(connection_, &SqliteDatabase::onCommit, this);
    }
    return OpenResult::OK;
}

// False when the file holds tables of another kind; empty when it holds none at all.
bool SqliteDatabase::checkShape(bool& empty, std::string& reason) {
    std::vector<std::string> tables;
    sqlite3_exec(
        connection_, "SELECT name FROM sqlite_master WHERE type = 'table'",
        [](void* out, int, char** values, char**) {
            if (values[0] && std::strncmp(values[0], "sqlite_", 7) != 0) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
            }
            return 0;
        },
        &tables, nullptr);
    empty = tables.empty();
    if (empty) {
        return true;
    }
    for (const SqliteSchema::Table& table : schema_.tables) {
        std::vector<std::string> columns;
        std::string sql = "SELECT name FROM pragma_table_info('" + table.name + "') ORDER BY cid";
        sqlite3_exec(
            connection_, sql.c_str(),
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
                return 0;
            },
            &columns, nullptr);
        if (columns.empty()) {
            reason = "it has no table " + table.name + " but " + joined(tables);
            return false;
        }
        if (columns != table.columns) {
            reason = "its table " + table.name + " has columns (" + joined(columns) +
                     ") instead of (" + joined(table.columns) + ")";
            return false;
        }
    }
    return true;
}

bool SqliteDatabase::applyPolicy() {
    // Commits wait for no disk flush (a crash of the program loses nothing committed; only a
    // power cut can lose the last commits), and no commit runs a checkpoint: the thread does.
    std::string pageSize;
    std::string sql = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
                      "PRAGMA journal_size_limit=" +
                      std::to_string(JOURNAL_SIZE_LIMIT) + ";";
    if (sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        firstValue(connection_, "PRAGMA page_size", pageSize) != SQLITE_OK) {
        return false;
    }
    frameBytes_ = std::strtoll(pageSize.c_str(), nullptr, 10) + 24;
    return true;
}

bool SqliteDatabase::openInMemory() {
    closeConnection(false);
    if (sqlite3_open_v2(":memory:", &connection_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        closeConnection(false);
        return false;
    }
    for (const std::string& create : schema_.creates) {
        sqlite3_exec(connection_, create.c_str(), nullptr, nullptr, nullptr);
    }
    return false;
}

void SqliteDatabase::closeConnection(bool checkpoint) {
    checkpointer_.reset();
    for (auto& [sql, prepared] : statements_) {
        sqlite3_finalize(prepared);
    }
    statements_.clear();
    if (connection_) {
        if (!checkpoint) {
            sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
    }
    persistent_ = false;
}

bool SqliteDatabase::recover(const std::string& reason) {
    closeConnection(false);
    return replaceBrokenFile(reason);
}

bool SqliteDatabase::replaceBrokenFile(const std::string& problem) {
    const char* label = schema_.label.c_str();
    std::string moveError;
    std::string aside = moveAside(moveError);
    if (aside.empty()) {
        ENGINE_ERROR("%s: %s is not a usable database (%s) and cannot be moved aside (%s); "
                     "values are kept in memory until the next launch",
                     label, path_.c_str(), problem.c_str(), moveError.c_str());
        return openInMemory();
    }
    std::string reason;
    if (openFile(reason) == OpenResult::OK) {
        ENGINE_ERROR("%s: %s is not a usable database (%s); moved it to %s and started afresh",
                     label, path_.c_str(), problem.c_str(), aside.c_str());
        return true;
    }
    ENGINE_ERROR("%s: %s is not a usable database (%s); moved it to %s, but a fresh one cannot "
                 "be made either (%s); values are kept in memory until the next launch",
                 label, path_.c_str(), problem.c_str(), aside.c_str(), reason.c_str());
    return openInMemory();
}

// Renames the file (and its journals, which must never meet the fresh file) to a new
// PATH.broken-STAMP name; returns that name, or "" with the error.
std::string SqliteDatabase::moveAside(std::string& error) const {
    std::time_t seconds = static_cast<std::time_t>(Clock::nowSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path_ + ".broken-" + stamp;
    std::string aside = base;
    for (int n = 2; exists(aside) || exists(aside + "-wal"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return "";
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        std::string journal = path_ + suffix;
        struct stat info;
        if (::lstat(journal.c_str(), &info) != 0) {
            continue;
        }
        // An empty one holds nothing (opening the file to look at it may have made it).
        if (info.st_size == 0 ? ::unlink(journal.c_str()) != 0
                              : std::rename(journal.c_str(), (aside + suffix).c_str()) != 0 &&
                                    ::unlink(journal.c_str()) != 0) {
            error = journal + ": " + std::strerror(errno);
            return "";
        }
    }
    ::unlink((path_ + "-shm").c_str()); // an index of the log, rebuilt from it
    return aside;
}

SqliteStatement SqliteDatabase::statement(std::string_view sql) {
    if (!connection_) {
        return SqliteStatement();
    }
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return SqliteStatement(found->second);
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(connection_, sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK ||
        !prepared) {
        sqlite3_finalize(prepared);
        return SqliteStatement();
    }
    statements_.emplace(std::string(sql), prepared);
    return SqliteStatement(prepared);
}

int SqliteDatabase::execute(const char* sql) {
    SqliteStatement use = statement(sql);
    if (!use.isValid()) {
        return connection_ ? sqlite3_errcode(connection_) : SQLITE_MISUSE;
    }
    int rc = use.step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

void SqliteDatabase::rollback() {
    if (connection_ && !sqlite3_get_autocommit(connection_)) {
        execute("ROLLBACK");
    }
}

int SqliteDatabase::errorCode() const {
    return connection_ ? sqlite3_errcode(connection_) : SQLITE_MISUSE;
}

std::string SqliteDatabase::errorMessage() const {
    return connection_ ? sqlite3_errmsg(connection_) : "no database open";
}

bool SqliteDatabase::isCorruption(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqliteDatabase::checkpointNow() {
    if (!connection_ || !persistent_ || !checkpointer_) {
        return false;
    }
    int logFrames = 0;
    int copiedFrames = 0;
    int rc = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                       &copiedFrames);
    bool complete = rc == SQLITE_OK && logFrames >= 0 && copiedFrames >= logFrames;
    if (complete) {
        WalCheckpointer::restartLog(connection_);
    }
    return complete;
}

long SqliteDatabase::backgroundCheckpointCount() const {
    return checkpointer_ ? checkpointer_->completedCount() : 0;
}

int SqliteDatabase::onCommit(void* self, sqlite3*, const char*, int frames) {
    auto* database = static_cast<SqliteDatabase*>(self);
    if (database->checkpointer_) {
        database->checkpointer_->noteCommit(frames);
    }
    return SQLITE_OK;
}

} // namespace engine
