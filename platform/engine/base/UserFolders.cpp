/*
 * Finds a user's folders by trying the environment first and the account lookup second, and ends
 * what it finds with a slash. dataHome and configHome go through baseFolder, which falls back to
 * home. The lookup and the warning flag are atomics shared by all callers.
 */
#include "engine/base/UserFolders.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

std::string accountHomeFromDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit; 16384 bytes then serve.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return "";
    }
    // pw_dir points into buffer, so it is copied into the returned string before buffer goes.
    return found->pw_dir;
}

std::atomic<UserFolders::AccountHomeLookup> accountHome{accountHomeFromDatabase};
std::atomic<bool> warnedNoHome{false};

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string withSlash(std::string folder) {
    // back() needs a non-empty string; the callers pass only paths that start with '/'.
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// The variable when it names an absolute folder, else home() + fallback ("" without a home).
std::string baseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (isAbsolute(value)) {
        return withSlash(value);
    }
    std::string home = UserFolders::home();
    // home already ends in '/', so "/home/u/" + ".config/" gives "/home/u/.config/".
    return home.empty() ? home : home + underHome;
}

} // namespace

std::string UserFolders::dataHome() {
    return baseFolder("XDG_DATA_HOME", ".local/share/");
}

std::string UserFolders::configHome() {
    return baseFolder("XDG_CONFIG_HOME", ".config/");
}

std::string UserFolders::home() {
    const char* home = std::getenv("HOME");
    if (isAbsolute(home)) {
        return withSlash(home);
    }
    const std::string account = accountHome.load()();
    if (isAbsolute(account.c_str())) {
        return withSlash(account);
    }
    // exchange lets just one of several concurrent callers log.
    if (!warnedNoHome.exchange(true)) {
        ENGINE_WARN("no home folder: HOME is not an absolute path and the account has none, so "
                    "there is no per-user data or config folder");
    }
    return "";
}

void UserFolders::setAccountHomeLookup(AccountHomeLookup lookup) {
    accountHome = lookup ? lookup : accountHomeFromDatabase;
    warnedNoHome = false;
}

} // namespace engine
