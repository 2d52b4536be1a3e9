// One SQLite file as the engine's stores keep it (stored settings, the economy kit's balances):
// WAL journal, synchronous NORMAL, automatic checkpoints off and checkpoints done by a thread of
// their own (WalCheckpointer) or by checkpointNow() where no frame waits, prepared statements
// cached by their text. A file that is not a usable database of the expected shape is moved aside
// (kept, never deleted) with one error line, and a fresh one starts. A file that cannot be written
// (a read-only folder, files left to another account) is read as it is and every write refused.
// Not thread-safe: its owner locks.
#pragma once

#include "engine/storage/SqliteStatement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WalCheckpointer;

// The tables a store expects, to make a fresh file and to recognise a file of another kind.
struct SqliteSchema {
    struct Table {
        std::string name;
        std::vector<std::string> columns; // in order, as PRAGMA table_info lists them
    };
    std::string label; // names the store in log lines ("stored settings")
    // Each must be there with exactly these columns; other tables do no harm. A file with
    // tables but not these is of another kind and counts as unusable.
    std::vector<Table> tables;
    std::vector<std::string> creates; // run in one transaction on a file with no table at all
};

class SqliteDatabase {
public:
    struct Options {
        // A checkpoint falls due this long after the last one when something was written, or
        // when the log has grown by this much; it then waits for the writer to pause.
        double checkpointIntervalSeconds = 3.0;
        int64_t checkpointWalBytes = 1024 * 1024;
    };

    SqliteDatabase();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens or creates the file. A file that is not a usable database of the schema is moved to
    // PATH.broken-YYYYmmdd-HHMMSS (with its log beside it) and a fresh one made; so is a link, a
    // FIFO or a device at its name (never opened), and one at a journal's name is removed. The
    // file and its journals are readable by this account alone. A file whose
    // shared log index cannot be made (a full disk) is opened for this connection alone, with one
    // error line: what it holds is read, and writes that find no room fail. A file in rollback
    // journal mode that cannot switch to the log for want of room is used in its own mode. A file
    // that cannot be written is opened read-only, with one error line: what it holds (its log
    // included) is read and every write fails with SQLITE_READONLY. When no file can be used at
    // all the store lives in memory until it is closed; one error line says so. Returns false
    // only in that case.
    bool open(const std::string& path, const SqliteSchema& schema, Options options);
    bool open(const std::string& path, const SqliteSchema& schema) {
        return open(path, schema, Options());
    }
    // Stops the checkpoint thread and closes the connection (the last one checkpoints the log).
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    // False when running in memory because the file could not be used.
    bool isPersistent() const { return persistent_; }
    // True when every write is refused: the file could not be opened for writing (it is read as
    // it is) or, in memory, it was a read-only file holding no store.
    bool isReadOnly() const { return readOnly_; }
    const std::string& getPath() const { return path_; }

    // A prepared statement from the cache (prepared on first use); reset when the use ends.
    SqliteStatement statement(std::string_view sql);
    // Runs SQL without results (pragmas; SqliteTransaction's BEGIN, COMMIT and ROLLBACK);
    // returns the SQLite result code. Transactions go through SqliteTransaction.
    int execute(const char* sql);

    // The connection's latest result code and error text.
    int errorCode() const;
    std::string errorMessage() const;
    // Whether a result code means the file itself is damaged (then recover()).
    static bool isCorruption(int resultCode);
    // Moves the damaged file aside and opens a fresh one, with one error line; for a failure
    // met after opening. Returns whether the store is persistent afterwards.
    bool recover(const std::string& reason);

    // A passive checkpoint now, on the caller's thread (director pause, scene change). Returns
    // whether the whole log was copied.
    bool checkpointNow();
    // checkpointNow() on every open database of the process (run when the scene changes, a
    // moment no frame waits for: SceneChangeCheckpoints on the director's hook).
    static void checkpointAll();
    // Checkpoints the background thread completed (tests).
    long backgroundCheckpointCount() const;

    sqlite3* handle() const { return connection_; }

private:
    struct TransparentHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>()(text);
        }
    };

    enum class OpenResult { OK, BROKEN, FAILED, READ_ONLY };
    // alone: exclusive locking, so the log's index lives in this process's memory instead of
    // a -shm file beside the database, and no checkpoint thread runs. READ_ONLY: the file
    // cannot be opened for writing (nothing was done to it).
    OpenResult openFile(std::string& reason, bool alone = false);
    // The file opened for reading only, after openFile found it cannot be written; false when
    // it cannot be read either (then the caller goes to memory).
    bool openReadOnly(const std::string& why);
    // Tries one read-only connection (a "file:" URI) and checks it; false with the reason.
    OpenResult tryReadOnly(const std::string& uri, std::string& reason);
    // Reads the file and its log through a copy in a temporary folder into a connection in
    // memory: for a log no read-only connection can reach (its index cannot be made).
    OpenResult copyIntoMemory(std::string& reason);
    // The check and shape of a file opened for reading; then the connection refuses writes.
    OpenResult checkReadable(std::string& reason);
    bool checkShape(bool& empty, std::string& reason);
    int createTables(std::string& reason);
    bool applyPolicy();
    bool openInMemory();
    // Without a checkpoint when the file is damaged, so it is kept as it was found.
    void closeConnection(bool checkpoint);
    bool replaceBrokenFile(const std::string& problem);
    std::string moveAside(std::string& error) const;
    static int onCommit(void* self, sqlite3* connection, const char* name, int frames);

    std::string path_;
    SqliteSchema schema_;
    Options options_;
    sqlite3* connection_ = nullptr;
    bool persistent_ = false;
    bool readOnly_ = false;
    int64_t frameBytes_ = 4096 + 24;
    std::unordered_map<std::string, sqlite3_stmt*, TransparentHash, std::equal_to<>> statements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

} // namespace engine
