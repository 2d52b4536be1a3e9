// The economy kit's secret when no setting supplies one: made once per install from the
// system's random source and kept in a file of the data directory that only the player's own
// account may read, so a fresh install has a working economy without a secret in the sources.
// The launch (initializeStorePlugin) reads it, and makes one only for an install that has no
// balances yet.
#pragma once

#include <string>

class InstallSecret {
public:
    static constexpr char kFileName[] = "economy.key";
    // Printable ASCII, the length of the secrets the kit is issued with.
    static constexpr size_t kLength = 38;

    InstallSecret() = delete;

    enum class Found { SECRET, MISSING, UNUSABLE };
    // The secret stored in directory (ending in '/'). UNUSABLE, with the problem in a few words
    // naming the file, when something is there that is not a regular file holding such a secret
    // or cannot be read; it is left as it is. Never blocks (a FIFO in its place is refused) and
    // logs nothing.
    static Found read(const std::string& directory, std::string& secret, std::string& problem);
    // Makes a secret and stores it in directory; when another launch stored one first, that one.
    // Empty, with the problem, when none can be stored. Logs one line when it makes one.
    static std::string create(const std::string& directory, std::string& problem);
    // read(), and create() when there is none; empty, with one error line, when the file cannot
    // be made or holds something that is not such a secret: it is never replaced then.
    static std::string obtain(const std::string& directory);

    // Removes the "economy.key.new.PID" files that launches killed while storing a secret left
    // in directory: regular files of exactly that name whose PID is no live process. Returns
    // how many went.
    static int removeStaleTemporaries(const std::string& directory);
};
