// One use of a cached prepared statement of a SqliteDatabase: bind parameters by index, step,
// read columns. Leaving scope resets the statement and clears its bindings, so no read stays
// open (an open read would hold back checkpoints) and no bound text outlives its buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement = nullptr) : statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False when the statement could not be prepared (the database logged why).
    bool isValid() const { return statement_ != nullptr; }

    // Parameters count from 1. Text and blobs are not copied: they must live until the last
    // step of this use.
    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bindBlob(int index, const void* data, size_t size);

    // An SQLite result code: SQLITE_ROW, SQLITE_DONE or an error.
    int step();

    // Columns of the current row, from 0. columnType gives SQLITE_INTEGER, SQLITE_FLOAT,
    // SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int index) const;
    int64_t columnInt64(int index) const;
    double columnDouble(int index) const;
    std::string columnText(int index) const;
    // Valid until the next step or the end of this use.
    std::string_view columnBlob(int index) const;

private:
    void finish();

    sqlite3_stmt* statement_ = nullptr; // owned by the database's cache
};

} // namespace engine
