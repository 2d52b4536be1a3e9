// The economy kit's secret when no setting supplies one: made once per install from the
// system's random source and kept in a file of the data directory that only the player's own
// account may read, so a fresh install has a working economy without a secret in the sources.
#pragma once

#include <string>

class InstallSecret {
public:
    static constexpr char kFileName[] = "economy.key";
    // Printable ASCII, the length of the secrets the kit is issued with.
    static constexpr size_t kLength = 38;

    InstallSecret() = delete;

    // The secret stored in directory (ending in '/'), made and stored first if there is none.
    // Empty, with one error line, when the file cannot be made or holds something that is not
    // such a secret: it is never replaced then, since the stored balances are tagged with it.
    static std::string obtain(const std::string& directory);
};
