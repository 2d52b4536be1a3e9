// Where a user's files live on a desktop, by the XDG Base Directory rules: the data folder that
// holds FileUtils' writable directory and the config folder the desktop program reads its
// settings file from. Both take only absolute paths: a relative or empty XDG_DATA_HOME or
// XDG_CONFIG_HOME is ignored, and so is a relative or empty HOME, which gives way to the
// account's home directory (getpwuid). Nothing else reads these variables.
#pragma once

#include <string>

namespace engine {

class UserFolders {
public:
    // $XDG_DATA_HOME, else home() + ".local/share/"; ends in '/'. "" without a home folder.
    static std::string dataHome();
    // $XDG_CONFIG_HOME, else home() + ".config/"; ends in '/'. "" without a home folder.
    static std::string configHome();
    // $HOME when absolute, else the account's home directory when absolute; ends in '/'. "" when
    // neither is known, with one warning for the whole process (never "/" in its place).
    static std::string home();

    // The account's home directory ("" for none). Tests stand in for the account database with
    // their own; null restores getpwuid. Either way the missing-home warning may come again.
    using AccountHomeLookup = std::string (*)();
    static void setAccountHomeLookup(AccountHomeLookup lookup);
};

} // namespace engine
