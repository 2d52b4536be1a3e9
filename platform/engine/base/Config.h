// The program's settings: addresses, identifiers and switches that are not the player's data
// (that lives in StoredSettings). Each key has a default registered by the code that uses it;
// configuration files ("key = value" lines) and then environment variables override it:
// VANTU_ followed by the key in capitals with every non-alphanumeric character as '_'
// ("tabrel.baseUrl" → VANTU_TABREL_BASEURL). Secrets belong here too: they are read, never
// logged (describe() masks keys marked secret).
#pragma once

#include <map>
#include <string>

namespace engine {

class Config {
public:
    static Config& getInstance();

    // The code's own default; a file or the environment may override it.
    void setDefault(const std::string& key, const std::string& value, bool secret = false);
    // Reads "key = value" lines ('#' starts a comment line; spaces around key and value are
    // trimmed). A missing file is not an error (false, nothing logged). Malformed lines are
    // skipped: the first is logged with the file and line, and one more line gives their count
    // when there are several. A file past 1 MiB, or one that is not a regular file (a FIFO, a
    // device), is not read at all: one line, and false.
    bool loadFile(const std::string& path);
    // Sets a value directly (tests; the desktop's own choices).
    void set(const std::string& key, const std::string& value);

    // The value: environment, then the last file or set(), then the default; fallback if none.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    bool getBool(const std::string& key, bool fallback = false) const;
    bool has(const std::string& key) const;

    // Every key with where its value came from, secrets masked (for --log-level debug).
    std::string describe() const;
    // Forgets everything (tests).
    void clear();

    static std::string environmentName(const std::string& key);

private:
    struct Entry {
        std::string defaultValue;
        std::string value;
        bool hasValue = false;
        bool secret = false;
        std::string source;
    };
    std::map<std::string, Entry> entries_;
};

} // namespace engine
