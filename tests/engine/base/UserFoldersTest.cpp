/*
 * Checks how UserFolders picks the data and config folders: an absolute XDG variable first, then
 * HOME, then the account database's home, with relative and empty paths passed over. It also
 * checks that FileUtils builds its writable folder on the result. The environment, the working
 * directory, the log sink and the account lookup belong to the whole process, so the fixture
 * replaces them in setup and puts them back in teardown.
 */
#include "engine/base/UserFolders.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr char kNoHome[] = "no home folder";

// What the stand-in account database answers.
std::string accountHome;
// Has no state of its own: it returns whatever the test last put in accountHome.
std::string standInAccountHome() {
    return accountHome;
}

// Runs in a fresh temporary folder (the working directory too, so a folder made relative to it
// lands there), with the account database stood in for; puts back the variables it changes,
// the working directory and FileUtils' writable path.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "user-folders-test-XXXXXX").string();
        // mkdtemp writes the real name over the six X's in place, so pattern names the new folder
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern + "/";
        savedDirectory_ = fs::current_path();
        fs::current_path(root_);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // Copied, because a later setenv may invalidate the pointer from getenv. nullopt
            // records a variable that was not set, which must be unset again and not set to an
            // empty text.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        Log::setSink([this](LogLevel, const std::string&, const std::string& text) {
            lines_.push_back(text);
        });
        UserFolders::setAccountHomeLookup(standInAccountHome);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            setVariable(name.c_str(), value);
        }
        UserFolders::setAccountHomeLookup(nullptr);
        // The sink captured this fixture, so it must be gone before the fixture is destroyed.
        Log::setSink(nullptr);
        FileUtils::getInstance()->setWritablePath(""); // the default again
        // Leave the temporary folder before removing it. The error_code overload below keeps a
        // failed removal from throwing out of teardown.
        fs::current_path(savedDirectory_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static void setVariable(const char* name, const std::optional<std::string>& value) {
        // The casts give both branches the type void and drop the results; the 1 lets setenv
        // replace an existing value.
        value ? (void)::setenv(name, value->c_str(), 1) : (void)::unsetenv(name);
    }
    // Counts lines that contain the text, so a line holding it twice counts once.
    int countLogged(const std::string& text) const {
        int count = 0;
        for (const std::string& line : lines_) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::string root_;
    fs::path savedDirectory_;
    std::map<std::string, std::optional<std::string>> saved_;
    std::vector<std::string> lines_;
};

} // namespace

TEST_F(UserFoldersTest, OnlyAbsoluteXdgFoldersAndHomesCount) {
    // "@/" stands for this test's folder; nullopt for a variable that is not set.
    struct Case {
        const char* name;
        // Optional, because a variable that is unset and one that is empty are separate cases
        // here.
        std::optional<std::string> xdgData, xdgConfig, home;
        std::string account;
        std::string data, config; // "" when there is no folder
    };
    const std::optional<std::string> unset;
    const Case cases[] = {
        {"XDG set", "@/xdg-data", "@/xdg-config/", "@/home", "@/account", //
         "@/xdg-data/", "@/xdg-config/"},
        {"XDG set, no home at all", "@/xdg-data", "@/xdg-config", unset, "", //
         "@/xdg-data/", "@/xdg-config/"},
        {"XDG relative", "xdg-data", "xdg-config", "@/home", "@/account", //
         "@/home/.local/share/", "@/home/.config/"},
        {"XDG empty", "", "", "@/home/", "@/account", //
         "@/home/.local/share/", "@/home/.config/"},
        {"XDG unset", unset, unset, "@/home", "@/account", //
         "@/home/.local/share/", "@/home/.config/"},
        {"HOME empty", unset, unset, "", "@/account", //
         "@/account/.local/share/", "@/account/.config/"},
        {"HOME unset", "", unset, unset, "@/account", //
         "@/account/.local/share/", "@/account/.config/"},
        {"HOME relative", "xdg-data", "", "home", "@/account", //
         "@/account/.local/share/", "@/account/.config/"},
        {"HOME empty, no account home", unset, unset, "", "", "", ""},
        {"HOME relative, account home relative", "", "xdg-config", "home", "account", "", ""},
    };
    // Turns "@/home" into root_ followed by "home"; root_ already ends in a slash. Other values,
    // unset ones included, pass through unchanged. The return type is spelled out because the two
    // returns differ in type.
    auto inFolder = [this](const std::optional<std::string>& value) -> std::optional<std::string> {
        if (value && value->rfind("@/", 0) == 0) {
            return root_ + value->substr(2);
        }
        return value;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setVariable("XDG_DATA_HOME", inFolder(c.xdgData));
        setVariable("XDG_CONFIG_HOME", inFolder(c.xdgConfig));
        setVariable("HOME", inFolder(c.home));
        // account, data and config are plain strings, so inFolder returns a value for them and the
        // dereference is valid.
        accountHome = *inFolder(c.account);
        UserFolders::setAccountHomeLookup(standInAccountHome); // the warning may come again
        lines_.clear();

        const std::string data = *inFolder(c.data);
        const std::string config = *inFolder(c.config);
        EXPECT_EQ(UserFolders::dataHome(), data);
        EXPECT_EQ(UserFolders::configHome(), config);
        // The writable directory stands in the data folder, or without one in the working one.
        FileUtils::getInstance()->setWritablePath("");
        // data ends in a slash when it is not empty. "./" is this test's own folder, since SetUp
        // made it the working directory.
        const std::string writable = (data.empty() ? "./" : data) + "vantu-viror/";
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), writable);
        EXPECT_TRUE(fs::is_directory(writable));
        // Up to three lookups have run by now, and they may warn once between them. With both XDG
        // folders set no warning is due, even when there is no home at all.
        EXPECT_EQ(countLogged(kNoHome), data.empty() ? 1 : 0) << "once for all the folders";
        // Several rows share a data folder, so without this the directory check could pass on what
        // an earlier row created.
        fs::remove_all(writable);
    }
}

TEST_F(UserFoldersTest, WithoutAnAbsoluteHomeTheAccountDatabaseIsAsked) {
    UserFolders::setAccountHomeLookup(nullptr);
    ::unsetenv("HOME");
    const passwd* user = ::getpwuid(::getuid());
    // The user running the tests may have no account entry or no absolute home; then no folder and
    // one warning are expected.
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') {
        EXPECT_EQ(UserFolders::home(), "");
        EXPECT_EQ(countLogged(kNoHome), 1);
        return;
    }
    std::string home = user->pw_dir;
    // home starts with '/', so it is not empty and back() is valid. A slash is added where it is
    // missing, and a home of "/" stays as it is.
    home += home.back() == '/' ? "" : "/";
    EXPECT_EQ(UserFolders::home(), home);
    ::setenv("HOME", "relative", 1);
    // A relative HOME must give the same answer as the unset one above.
    EXPECT_EQ(UserFolders::home(), home);
    EXPECT_EQ(countLogged(kNoHome), 0);
}
