#include "engine/storage/SqliteDatabase.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/storage/SqliteTransaction.h"
#include "engine/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Past this the log is cut back when a checkpoint has emptied it, so one burst of writes does
// not keep a large file for ever.
const int64_t kJournalSizeLimit = 4 * 1024 * 1024;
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

// Gives a file that is ours the permissions of one: this account's alone.
void makePrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
        ::fchmod(fd, info.st_mode & 0700);
    }
    ::close(fd);
}

enum class FileState { USABLE, NOT_A_FILE, UNUSABLE };

// Readies the names SQLite is about to open. SQLite writes through a link at the file's own
// name; its journals it opens without following links, and then refuses the whole file. So a
// link, a FIFO or a device at a journal's name is removed (the name only: what a link points at
// is left alone), with one line; at the file's own name it is NOT_A_FILE, for the caller to move
// aside. The file is made here, empty and private, when missing, so that the journals SQLite
// makes, which copy its permissions, are private too; an older one readable by others is made
// private. `opened` is the path to hand SQLite with SQLITE_OPEN_NOFOLLOW: the folder resolved,
// so that only a link at the file itself (planted since) can make it refuse.
FileState claimFile(const std::string& path, const std::string& label, std::string& opened,
                    std::string& reason) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string journal = path + suffix;
        struct stat info;
        if (::lstat(journal.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
            continue;
        }
        if (S_ISREG(info.st_mode)) {
            makePrivate(journal);
        } else if (::unlink(journal.c_str()) == 0) {
            ENGINE_ERROR("%s: removed %s: %s stood in place of the database's journal",
                         label.c_str(), journal.c_str(), RegularFile::kindOf(info.st_mode));
        }
    }
    const int fd = ::open(
        path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        reason = error == ELOOP ? "it is a symbolic link" : std::strerror(error);
        return error == ELOOP ? FileState::NOT_A_FILE : FileState::UNUSABLE;
    }
    struct stat info;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        reason = std::string("it is ") + RegularFile::kindOf(info.st_mode) + ", not a regular file";
    } else if ((info.st_mode & 077) != 0) {
        ::fchmod(fd, info.st_mode & 0700);
    }
    ::close(fd);
    if (!regular) {
        return FileState::NOT_A_FILE;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    char* real = ::realpath(folder.c_str(), nullptr);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    opened = real ? std::string(real) + "/" + name : path;
    std::free(real);
    return FileState::USABLE;
}

// Why a file cannot be written ("the file: Permission denied", "its folder: Read-only file
// system"), or "" when it and its folder can be.
std::string whyNotWritable(const std::string& path) {
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
        return std::string("the file: ") + std::strerror(errno);
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
        return std::string("its folder: ") + std::strerror(errno);
    }
    return "";
}

// A "file:" URI naming the path, for opening with URI parameters.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// What every connection to a stored file gets: short waits for the lock, and a schema that may
// not run code or rewrite itself (the file comes from outside).
void configure(sqlite3* connection) {
    sqlite3_busy_handler(connection, &waitWhileBusy, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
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
    case OpenResult::READ_ONLY:
        return openReadOnly(reason);
    case OpenResult::FAILED:
        break;
    }
    if (!exists(path_)) {
        ENGINE_ERROR("%s: cannot open %s (%s); values are kept in memory until the next launch",
                     schema_.label.c_str(), path_.c_str(), reason.c_str());
        return openInMemory();
    }
    // On a full disk the index beside the file cannot be made, yet the file still holds the
    // player's progress: reading it beats starting from nothing in memory.
    std::string aloneReason;
    switch (openFile(aloneReason, true)) {
    case OpenResult::OK:
        ENGINE_ERROR("%s: %s cannot be shared (%s), the disk may be full; it is open for this "
                     "process alone and writes that find no room fail",
                     schema_.label.c_str(), path_.c_str(), reason.c_str());
        return true;
    case OpenResult::BROKEN:
        return replaceBrokenFile(aloneReason);
    case OpenResult::READ_ONLY:
    case OpenResult::FAILED:
        break;
    }
    // A folder that cannot be written (nothing can be made beside the file): read it as it is.
    std::string why = whyNotWritable(path_);
    if (!why.empty()) {
        return openReadOnly(why);
    }
    ENGINE_ERROR("%s: cannot open %s (%s); values are kept in memory until the next launch",
                 schema_.label.c_str(), path_.c_str(), reason.c_str());
    return openInMemory();
}

void SqliteDatabase::close() {
    closeConnection(true);
}

SqliteDatabase::OpenResult SqliteDatabase::openFile(std::string& reason, bool alone) {
    std::string file;
    switch (claimFile(path_, schema_.label, file, reason)) {
    case FileState::USABLE:
        break;
    case FileState::NOT_A_FILE:
        return OpenResult::BROKEN;
    case FileState::UNUSABLE:
        return OpenResult::FAILED;
    }
    int rc = sqlite3_open_v2(file.c_str(), &connection_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW |
                                 SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        reason = connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(rc);
        closeConnection(false);
        return OpenResult::FAILED;
    }
    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(connection_, "main") == 1) {
        reason = whyNotWritable(path_);
        if (reason.empty()) {
            reason = "it opens for reading only";
        }
        closeConnection(false);
        return OpenResult::READ_ONLY;
    }
    configure(connection_);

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
    // A file in rollback journal mode needs room to switch to the log; on a full disk it is used
    // in the mode it has, so that what it holds is still read.
    std::string noSwitch;
    if (rc != SQLITE_OK && ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) &&
        firstValue(connection_, "PRAGMA journal_mode", mode) == SQLITE_OK && mode != "wal") {
        noSwitch = sqlite3_errstr(rc);
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    if (empty && (rc = createTables(reason)) != SQLITE_OK) {
        closeConnection(false);
        return isCorruption(rc) ? OpenResult::BROKEN : OpenResult::FAILED;
    }
    if (!noSwitch.empty()) {
        ENGINE_ERROR("%s: %s cannot switch to a write-ahead log (%s), the disk may be full; it is "
                     "used in its journal mode %s and writes that find no room fail",
                     schema_.label.c_str(), path_.c_str(), noSwitch.c_str(), mode.c_str());
    } else if (mode != "wal") {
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
        checkpointer_ = std::make_unique<WalCheckpointer>(file, options_.checkpointIntervalSeconds,
                                                          options_.checkpointWalBytes, frameBytes_);
        sqlite3_wal_hook(connection_, &SqliteDatabase::onCommit, this);
    }
    return OpenResult::OK;
}

bool SqliteDatabase::openReadOnly(const std::string& why) {
    const char* label = schema_.label.c_str();
    // Through the log's index when it is there or can be made; else, with nothing in the log,
    // the file alone is all there is ("immutable": no index, no locks); else a copy is read.
    const std::string uri = fileUri(path_);
    std::string reason;
    OpenResult result = tryReadOnly(uri + "?mode=ro", reason);
    if (result == OpenResult::FAILED) {
        struct stat log;
        bool logHoldsSomething = ::lstat((path_ + "-wal").c_str(), &log) == 0 && log.st_size > 0;
        result = logHoldsSomething ? copyIntoMemory(reason)
                                   : tryReadOnly(uri + "?mode=ro&immutable=1", reason);
    }
    if (result == OpenResult::BROKEN) {
        return replaceBrokenFile(reason);
    }
    if (result != OpenResult::OK) {
        ENGINE_ERROR("%s: cannot open %s (%s), nor read it (%s); values are kept in memory "
                     "until the next launch",
                     label, path_.c_str(), why.c_str(), reason.c_str());
        return openInMemory();
    }
    bool empty = false;
    std::string shape;
    checkShape(empty, shape);
    if (empty) {
        // Nothing stored yet, and nothing can be: the store's tables in memory, for reading.
        openInMemory();
        sqlite3_exec(connection_, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    }
    persistent_ = !empty;
    readOnly_ = true;
    ENGINE_ERROR("%s: %s cannot be written (%s); what it holds is read, and nothing is stored "
                 "until a launch that can write it",
                 label, path_.c_str(), why.c_str());
    return true;
}

SqliteDatabase::OpenResult SqliteDatabase::tryReadOnly(const std::string& uri,
                                                       std::string& reason) {
    int rc = sqlite3_open_v2(uri.c_str(), &connection_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        reason = connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(rc);
        closeConnection(false);
        return OpenResult::FAILED;
    }
    configure(connection_);
    return checkReadable(reason);
}

SqliteDatabase::OpenResult SqliteDatabase::copyIntoMemory(std::string& reason) {
    std::error_code noTemporary;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(noTemporary);
    std::string folder = ((noTemporary ? "/tmp" : temporary) / "vv-read-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        reason = std::string("no temporary folder for a copy: ") + std::strerror(errno);
        return OpenResult::FAILED;
    }
    const std::string copy = folder + "/copy.sqlite";
    std::error_code error;
    std::filesystem::copy_file(path_, copy, error);
    if (!error) {
        std::filesystem::copy_file(path_ + "-wal", copy + "-wal", error);
    }
    sqlite3* source = nullptr;
    int rc = error ? SQLITE_CANTOPEN
                   : sqlite3_open_v2(copy.c_str(), &source,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_open_v2(":memory:", &connection_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc == SQLITE_OK) {
        // Reading the copy's pages applies its log.
        sqlite3_backup* backup = sqlite3_backup_init(connection_, "main", source, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(connection_);
        int finished = sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? finished : rc;
    }
    reason = error             ? "cannot copy it: " + error.message()
             : rc != SQLITE_OK ? std::string("cannot read a copy: ") + sqlite3_errstr(rc)
                               : std::string();
    sqlite3_close_v2(source);
    std::filesystem::remove_all(folder, error);
    if (!reason.empty()) {
        closeConnection(false);
        return isCorruption(rc) ? OpenResult::BROKEN : OpenResult::FAILED;
    }
    configure(connection_);
    return checkReadable(reason);
}

// The schema's tables in one transaction: all of them or none. The reason is read before the
// rollback, whose success would replace SQLite's message.
int SqliteDatabase::createTables(std::string& reason) {
    SqliteTransaction creating(*this);
    int rc = creating.beginResult();
    for (size_t i = 0; rc == SQLITE_OK && i < schema_.creates.size(); ++i) {
        rc = sqlite3_exec(connection_, schema_.creates[i].c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = creating.commit();
    }
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(connection_);
    }
    return rc;
}

// On a connection made for reading: the file must pass the check; then nothing may write.
SqliteDatabase::OpenResult SqliteDatabase::checkReadable(std::string& reason) {
    std::string check;
    int rc = firstValue(connection_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK || check != "ok") {
        reason = rc != SQLITE_OK ? sqlite3_errmsg(connection_) : "integrity check: " + check;
        closeConnection(false);
        return rc != SQLITE_OK && !isCorruption(rc) ? OpenResult::FAILED : OpenResult::BROKEN;
    }
    bool empty = false;
    if (!checkShape(empty, reason)) {
        closeConnection(false);
        return OpenResult::BROKEN;
    }
    sqlite3_exec(connection_, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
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
                      std::to_string(kJournalSizeLimit) + ";";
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
    readOnly_ = false;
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
