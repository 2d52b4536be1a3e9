/*
 * Opens a store's database on demand and lets public calls from several threads share it. Those
 * calls take lock_ and then use database(), resolvedPath() or database_, which never lock, since a
 * std::mutex cannot be taken twice by one thread. Each opening or recovery ends in fileOpened(),
 * so a derived store can drop what it noted.
 */
#include "engine/storage/SqliteStore.h"

#include "engine/assets/FileUtils.h"

#include <utility>

namespace engine {

SqliteStore::SqliteStore(std::string path, std::string fileName, SqliteSchema schema)
    : path_(std::move(path)), fileName_(std::move(fileName)), schema_(std::move(schema)) {}

SqliteStore::~SqliteStore() = default;

std::string SqliteStore::resolvedPath() const {
    return path_.empty() ? FileUtils::getInstance()->getWritablePath() + fileName_ : path_;
}

SqliteDatabase& SqliteStore::database() {
    if (!database_.isOpen()) {
        database_.open(resolvedPath(), schema_);
        fileOpened();
    }
    return database_;
}

bool SqliteStore::recoverIfDamaged(int code, const std::string& message) {
    if (!SqliteDatabase::isCorruption(code)) {
        return false;
    }
    database_.recover(message);
    fileOpened();
    return true;
}

SqliteDatabase& SqliteStore::databaseForTests() {
    std::lock_guard<std::mutex> guard(lock_);
    return database();
}

void SqliteStore::setFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    database_.close();
    path_ = path;
}

void SqliteStore::shutdown() {
    std::lock_guard<std::mutex> guard(lock_);
    database_.close();
}

std::string SqliteStore::getFilePath() {
    std::lock_guard<std::mutex> guard(lock_);
    return database_.isOpen() ? database_.getPath() : resolvedPath();
}

bool SqliteStore::checkpointNow() {
    std::lock_guard<std::mutex> guard(lock_);
    // A closed file is not opened for this: there is no log to copy, and the answer is false.
    return database_.isOpen() && database_.checkpointNow();
}

} // namespace engine
