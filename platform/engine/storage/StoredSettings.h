// The game's persistent key/value settings ("sound", "LEVEL_1", "level2", the profile text...),
// one SQLite file "settings.sqlite" in the writable directory, opened on first use. Every set is
// committed before it returns; checkpoints run on a thread of their own or in checkpointNow().
//
// A get of a key stored with another type converts; text that does not convert (and a NaN
// read as a bool or int) gives the default:
//   stored   read as bool      int                    float, double   string
//   bool     itself            0 or 1                 0 or 1          "true" or "false"
//   int      not 0             itself                 the number      decimal digits
//   float    not 0             truncated toward 0,    the number      the shortest text that
//   double                     clamped to int range                   reads back the same
//   string   "true"/"false"    the number it spells   the number      itself
//            (any case), or a  (" 7.9 " reads 7)
//            number not 0
// Keys are any UTF-8 text; keys and values are always bound as parameters. Thread-safe. Its file
// is handled as every store's (SqliteStore: setFile, reopenForTests, checkpointNow...).
#pragma once

#include "engine/storage/SqliteStore.h"

#include <string>
#include <string_view>

namespace engine {

class StoredSettings : public SqliteStore {
public:
    static StoredSettings* getInstance();

    // A store on its own file; "" means "settings.sqlite" in the writable directory as it is at
    // first use. Tests make several on one file; the game uses getInstance().
    explicit StoredSettings(std::string path = "");
    // Closes the file (the process-wide one at exit).
    ~StoredSettings() override;

    bool getBool(std::string_view key, bool defaultValue = false);
    int getInt(std::string_view key, int defaultValue = 0);
    float getFloat(std::string_view key, float defaultValue = 0);
    double getDouble(std::string_view key, double defaultValue = 0);
    std::string getString(std::string_view key, const std::string& defaultValue = "");

    // Each returns once the value is committed, false (after one error line) when it could not
    // be stored; on a file that cannot be written, false without a line (opening logged one).
    bool setBool(std::string_view key, bool value);
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setDouble(std::string_view key, double value);
    bool setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key);
    // True when the key is absent afterwards.
    bool remove(std::string_view key);

    // False when what is set now is not kept for the next launch: the file cannot be written
    // (it is read as it is, every set refused without a line of its own) or no file could be
    // used at all (values live in memory). Opens the file if need be.
    bool canStore();

private:
    enum class Type { BOOL, INT, FLOAT, DOUBLE, STRING };
    struct Stored; // a value as read back, with its type

    // With the lock held: false when the key is absent (or unreadable).
    bool read(std::string_view key, Stored& stored);
    bool readDouble(std::string_view key, double& value);
    bool write(std::string_view key, Type type, int64_t integer, double real,
               std::string_view text);
    bool failed(int code, const char* action, std::string_view key);
};

} // namespace engine
