/*
 * Wraps one use of a prepared statement that is owned elsewhere: the end of the use resets it
 * instead of finalizing it. The pointer passes from handle to handle, and null marks a handle with
 * nothing left to give back. Values are bound first, then step runs, and columns are read while it
 * has given a row.
 */
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::~SqliteStatement() {
    finish();
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is reset before its pointer is overwritten, so assigning an
        // empty handle ends a use early.
        finish();
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

// Nulling the pointer makes a second call do nothing, so the destructor may follow a move.
void SqliteStatement::finish() {
    if (statement_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // A non-null pointer even for "", so an empty string is stored as '' and not as NULL.
    sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_STATIC, SQLITE_UTF8);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const void* data, size_t size) {
    // SQLite binds NULL for a null pointer, so an empty blob gets a non-null one and stays a
    // zero-length blob.
    sqlite3_bind_blob64(statement_, index, size == 0 ? "" : data, size, SQLITE_STATIC);
    return *this;
}

int SqliteStatement::step() {
    return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE;
}

int SqliteStatement::columnType(int index) const {
    return sqlite3_column_type(statement_, index);
}

int64_t SqliteStatement::columnInt64(int index) const {
    return sqlite3_column_int64(statement_, index);
}

double SqliteStatement::columnDouble(int index) const {
    return sqlite3_column_double(statement_, index);
}

std::string SqliteStatement::columnText(int index) const {
    const unsigned char* text = sqlite3_column_text(statement_, index);
    // Asked after the text call, which may convert the value to UTF-8 and so change its byte
    // count.
    int size = sqlite3_column_bytes(statement_, index);
    if (!text || size <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::string_view SqliteStatement::columnBlob(int index) const {
    const void* data = sqlite3_column_blob(statement_, index);
    int size = sqlite3_column_bytes(statement_, index);
    if (!data || size <= 0) {
        return {};
    }
    return std::string_view(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace engine
