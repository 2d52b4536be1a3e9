/*
 * Keeps typed key/value settings in one SQLite table and converts between the type a value was
 * stored with and the type asked for. The setters pass through write(), which takes lock_ itself;
 * the getters take lock_, call read(), which expects it held, and convert the Stored it fills.
 * After an error, failed() decides whether a damaged file was replaced, so that a second attempt
 * makes sense. A statement must be released before failed() runs, because recovery replaces the
 * database whose cache owns it.
 */
#include "engine/storage/StoredSettings.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

const char* const kFileName = "settings.sqlite";

const char* const kSelectSql = "SELECT type, value FROM settings WHERE key = ?1";
const char* const kReplaceSql = "INSERT OR REPLACE INTO settings (key, type, value) "
                                "VALUES (?1, ?2, ?3)";
const char* const kDeleteSql = "DELETE FROM settings WHERE key = ?1";

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with; read() relies on that when it compares the storage class with the type name. Built
// on the first call, the schema is ready even for a store constructed during static
// initialisation.
const SqliteSchema& schema() {
    static const SqliteSchema shape{
        "stored settings",
        {{"settings", {"key", "type", "value"}}},
        {"CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
         "WITHOUT ROWID"}};
    return shape;
}

// Names as they are written in the type column (readable with any SQLite shell).
const char* const kTypeNames[] = {"bool", "int", "float", "double", "string"};

// Gives a view into the caller's buffer, not a copy. For " 7.9 " the first non-space is at 1 and
// the last at 3, so the length is 3 - 1 + 1 = 3; text of spaces alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const char* spaces = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// Accepts only text that is a number to its end: "12" parses, while "7.9" stops at the point and
// fails, yet leaves 7 in value, so value counts only when this returns true. from_chars takes no
// leading plus, hence its removal. Digits beyond int64_t fail here, and the callers then try
// parseReal.
bool parseInteger(std::string_view text, int64_t& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Takes exponents ("1e3") and also "inf" and "nan", which is why the bool and int reads check for
// NaN afterwards. A magnitude no double can hold, such as "1e999", fails.
bool parseReal(std::string_view text, double& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Lowers only A to Z of text, whatever the locale; word must already be in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) {
            return false;
        }
    }
    return true;
}

// Compares before casting because converting a double outside int's range is undefined behaviour.
// NaN passes both comparisons, so callers must rule it out first. 3e9 gives 2147483647, -2.7 gives
// -2.
int clampedInt(double value) {
    if (value <= std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (value >= std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value); // truncates toward zero
}

int clampedInt(int64_t value) {
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Without a format or precision, to_chars writes the shortest digits that read back as the same T,
// so T matters: a float 0.1 gives "0.1", but widened to double it would give
// "0.10000000149011612".
template <typename T> std::string shortestText(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

// Only the field that matches type is filled; the others keep their zero or empty start value, so
// a reader must switch on type first.
struct StoredSettings::Stored {
    Type type = Type::STRING;
    int64_t integer = 0; // BOOL, INT
    double real = 0;     // FLOAT, DOUBLE
    std::string text;    // STRING

    // Numbers in a string value, for the numeric reads.
    bool number(double& value) const {
        int64_t whole = 0;
        if (parseInteger(text, whole)) {
            value = static_cast<double>(whole);
            return true;
        }
        return parseReal(text, value);
    }
};

StoredSettings::StoredSettings(std::string path)
    : SqliteStore(std::move(path), kFileName, schema()) {}

StoredSettings::~StoredSettings() = default;

bool StoredSettings::canStore() {
    std::lock_guard<std::mutex> guard(lock_);
    SqliteDatabase& db = database();
    return db.isPersistent() && !db.isReadOnly();
}

// One error line; a damaged file is moved aside and a fresh one started. Returns whether the
// caller may try once more (on the fresh file).
bool StoredSettings::failed(int code, const char* action, std::string_view key) {
    // Taken before recovery, which gives up the connection this message describes.
    std::string message = database_.errorMessage();
    if (recoverIfDamaged(code, message)) {
        return database_.isOpen();
    }
    ENGINE_ERROR("stored settings: cannot %s \"%.*s\" in %s: %s", action,
                 static_cast<int>(key.size()), key.data(), database_.getPath().c_str(),
                 message.c_str());
    return false;
}

bool StoredSettings::read(std::string_view key, Stored& stored) {
    // The second attempt comes only after a recovery; on the fresh file it normally finds no row,
    // so the caller's default applies. The limit of two keeps a file that fails again from
    // looping.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SqliteStatement select = database().statement(kSelectSql);
        int rc = select.isValid() ? select.bind(1, key).step() : database_.errorCode();
        if (rc == SQLITE_DONE) {
            return false;
        }
        if (rc != SQLITE_ROW) {
            // Assigning an empty statement ends this use early, as select is still in scope here;
            // write() and remove() get the same effect from an inner block.
            select = SqliteStatement();
            if (failed(rc, "read", key)) {
                continue;
            }
            return false;
        }
        std::string typeName = select.columnText(0);
        int storage = select.columnType(1);
        // The value column allows NULL, and SQLite itself stores a NaN as NULL; either way the key
        // counts as absent.
        if (storage == SQLITE_NULL) {
            return false;
        }
        // The type column says how to read; a value edited into another storage class is read
        // by what it holds.
        Type type = Type::STRING;
        // The index is the enum value, so kTypeNames and Type must keep the same order. A name not
        // in the table leaves STRING, which the storage class then corrects.
        for (int i = 0; i < 5; ++i) {
            if (typeName == kTypeNames[i]) {
                type = static_cast<Type>(i);
            }
        }
        bool whole = type == Type::BOOL || type == Type::INT;
        bool real = type == Type::FLOAT || type == Type::DOUBLE;
        // A row marked "int" whose value was edited to 2.5 has storage SQLITE_FLOAT, so it becomes
        // DOUBLE and getInt gives 2. One marked "float" but holding the integer 3 becomes INT.
        if (storage == SQLITE_INTEGER && !whole) {
            type = Type::INT;
        } else if (storage == SQLITE_FLOAT && !real) {
            type = Type::DOUBLE;
        } else if ((storage == SQLITE_TEXT || storage == SQLITE_BLOB) && type != Type::STRING) {
            type = Type::STRING;
        }
        stored.type = type;
        if (type == Type::BOOL || type == Type::INT) {
            stored.integer = select.columnInt64(1);
        } else if (type == Type::FLOAT || type == Type::DOUBLE) {
            stored.real = select.columnDouble(1);
        } else {
            // Copied because the view ends with this use of the statement, while stored outlives
            // it.
            stored.text = std::string(select.columnBlob(1));
        }
        return true;
    }
    return false;
}

// Binds only the argument that matches type; the setters pass zero or empty for the others. Must
// not be called with lock_ held.
bool StoredSettings::write(std::string_view key, Type type, int64_t integer, double real,
                           std::string_view text) {
    std::lock_guard<std::mutex> guard(lock_);
    if (database().isReadOnly()) {
        return false; // the one line of opening said so
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        {
            SqliteStatement replace = database().statement(kReplaceSql);
            if (!replace.isValid()) {
                rc = database_.errorCode();
            } else {
                replace.bind(1, key).bind(2, std::string_view(kTypeNames[static_cast<int>(type)]));
                if (type == Type::BOOL || type == Type::INT) {
                    replace.bind(3, integer);
                } else if (type == Type::FLOAT || type == Type::DOUBLE) {
                    replace.bind(3, real);
                } else {
                    replace.bind(3, text);
                }
                rc = replace.step();
            }
        }
        // The insert returns no rows, so success is SQLITE_DONE, not SQLITE_OK.
        if (rc == SQLITE_DONE) {
            return true;
        }
        if (!failed(rc, "store", key)) {
            return false;
        }
    }
    return false;
}

bool StoredSettings::getBool(std::string_view key, bool defaultValue) {
    std::lock_guard<std::mutex> guard(lock_);
    Stored stored;
    if (!read(key, stored)) {
        return defaultValue;
    }
    switch (stored.type) {
    case Type::BOOL:
    case Type::INT:
        return stored.integer != 0;
    case Type::FLOAT:
    case Type::DOUBLE:
        return std::isnan(stored.real) ? defaultValue : stored.real != 0;
    // Words are tried before numbers: " TRUE " is true, "0.5" is true, "0" is false and "yes"
    // gives the default.
    case Type::STRING: {
        std::string_view text = trimmed(stored.text);
        if (equalsIgnoringCase(text, "true")) {
            return true;
        }
        if (equalsIgnoringCase(text, "false")) {
            return false;
        }
        double number = 0;
        return stored.number(number) && !std::isnan(number) ? number != 0 : defaultValue;
    }
    }
    return defaultValue;
}

int StoredSettings::getInt(std::string_view key, int defaultValue) {
    std::lock_guard<std::mutex> guard(lock_);
    Stored stored;
    if (!read(key, stored)) {
        return defaultValue;
    }
    switch (stored.type) {
    case Type::BOOL:
    case Type::INT:
        return clampedInt(stored.integer);
    case Type::FLOAT:
    case Type::DOUBLE:
        return std::isnan(stored.real) ? defaultValue : clampedInt(stored.real);
    // "7.9" fails as an integer, parses as a real and truncates to 7; "3000000000" fits int64_t
    // and clamps to 2147483647; "abc" fails both and gives the default.
    case Type::STRING: {
        int64_t whole = 0;
        if (parseInteger(stored.text, whole)) {
            return clampedInt(whole);
        }
        double number = 0;
        return parseReal(stored.text, number) && !std::isnan(number) ? clampedInt(number)
                                                                     : defaultValue;
    }
    }
    return defaultValue;
}

// Expects lock_ held. Unlike the bool and int reads it passes NaN through: the text "nan" gives
// NaN, not the default. When it returns false, value may still have been changed.
bool StoredSettings::readDouble(std::string_view key, double& value) {
    Stored stored;
    if (!read(key, stored)) {
        return false;
    }
    switch (stored.type) {
    case Type::BOOL:
    case Type::INT:
        value = static_cast<double>(stored.integer);
        return true;
    case Type::FLOAT:
    case Type::DOUBLE:
        value = stored.real;
        return true;
    case Type::STRING:
        return stored.number(value);
    }
    return false;
}

double StoredSettings::getDouble(std::string_view key, double defaultValue) {
    std::lock_guard<std::mutex> guard(lock_);
    double value = 0;
    return readDouble(key, value) ? value : defaultValue;
}

float StoredSettings::getFloat(std::string_view key, float defaultValue) {
    std::lock_guard<std::mutex> guard(lock_);
    double value = 0;
    // A value from setFloat was widened to double exactly, so narrowing gives back the same float.
    return readDouble(key, value) ? static_cast<float>(value) : defaultValue;
}

// Whole numbers are printed from the full int64_t: an integer 3000000000 edited into the file
// reads "3000000000" here, where getInt clamps it.
std::string StoredSettings::getString(std::string_view key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> guard(lock_);
    Stored stored;
    if (!read(key, stored)) {
        return defaultValue;
    }
    switch (stored.type) {
    case Type::BOOL:
        return stored.integer != 0 ? "true" : "false";
    case Type::INT:
        return std::to_string(stored.integer);
    case Type::FLOAT:
        return shortestText(static_cast<float>(stored.real));
    case Type::DOUBLE:
        return shortestText(stored.real);
    case Type::STRING:
        return stored.text;
    }
    return defaultValue;
}

// Stored as the integer 1 or 0; only the type name tells it from an int, so getString gives "true"
// here but "1" after setInt with 1.
bool StoredSettings::setBool(std::string_view key, bool value) {
    return write(key, Type::BOOL, value ? 1 : 0, 0, {});
}

bool StoredSettings::setInt(std::string_view key, int value) {
    return write(key, Type::INT, value, 0, {});
}

bool StoredSettings::setFloat(std::string_view key, float value) {
    return write(key, Type::FLOAT, 0, static_cast<double>(value), {});
}

bool StoredSettings::setDouble(std::string_view key, double value) {
    return write(key, Type::DOUBLE, 0, value, {});
}

bool StoredSettings::setString(std::string_view key, std::string_view value) {
    return write(key, Type::STRING, 0, 0, value);
}

// Goes through read(), so a key counts as present here just when a getter would find a value to
// convert, even if that value does not convert.
bool StoredSettings::hasKey(std::string_view key) {
    std::lock_guard<std::mutex> guard(lock_);
    Stored stored;
    return read(key, stored);
}

bool StoredSettings::remove(std::string_view key) {
    std::lock_guard<std::mutex> guard(lock_);
    if (database().isReadOnly()) {
        Stored stored;
        return !read(key, stored); // absent already, or refused
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        {
            SqliteStatement erase = database().statement(kDeleteSql);
            rc = erase.isValid() ? erase.bind(1, key).step() : database_.errorCode();
        }
        // A DELETE that matches no row also ends with SQLITE_DONE, so removing an absent key
        // succeeds, as does a second attempt on a fresh file.
        if (rc == SQLITE_DONE) {
            return true;
        }
        if (!failed(rc, "remove", key)) {
            return false;
        }
    }
    return false;
}

} // namespace engine
