// What the engine's SQLite stores share (stored settings, the economy kit's balances): one file,
// opened on first use, where "" stands for the store's own file name in the writable directory
// as it is at that use, so that a test fixture can point the writable directory at a fresh
// folder and reopen. SqliteDatabase does the opening, with every fallback it has (a damaged file
// moved aside, a read-only folder, a full disk, links and journals); a store derives from this,
// keeps its own schema, statements and values, and takes lock_ around every use of database().
#pragma once

#include "engine/storage/SqliteDatabase.h"

#include <mutex>
#include <string>

namespace engine {

class SqliteStore {
public:
    // A checkpoint on the caller's thread, for moments when no frame waits (director pause,
    // scene change). Returns whether the whole log was copied into the file.
    bool checkpointNow();
    // Closes the file; the next use opens this one ("" for the default in the writable
    // directory as it is then).
    void setFile(const std::string& path);
    // Closes the file; the next use opens the default in the writable directory as it is then
    // (test fixtures call it after pointing the writable directory at a fresh folder).
    void reopenForTests() { setFile(""); }
    // Closes the file now (the next use opens it again).
    void shutdown();
    // The file in use, or the one the next use will open.
    std::string getFilePath();
    // The open database (opened if need be); for tests of the storage policy.
    SqliteDatabase& databaseForTests();

protected:
    // path "" for fileName in the writable directory.
    SqliteStore(std::string path, std::string fileName, SqliteSchema schema);
    // Closes the file.
    virtual ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // With lock_ held: the open database, opened if need be.
    SqliteDatabase& database();
    // With lock_ held, after a statement failed with code: a damaged file is moved aside and a
    // fresh one started (SqliteDatabase logs it). Returns whether that happened.
    bool recoverIfDamaged(int code, const std::string& message);
    // With lock_ held, each time a file was opened or started afresh: what the store noted about
    // the one before no longer holds.
    virtual void fileOpened() {}

    std::mutex lock_;
    SqliteDatabase database_;

private:
    std::string resolvedPath() const;

    std::string path_; // "" for the default
    const std::string fileName_;
    const SqliteSchema schema_;
};

} // namespace engine
