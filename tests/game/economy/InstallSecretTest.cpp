/*
 * Exercises InstallSecret::obtain on real folders: the first call makes the key file, later calls
 * return the same secret, and an unusable file or folder gives an empty string and one log line.
 * The tests build the key's path themselves and read the file back byte for byte, so the returned
 * secret and what lies on disk are checked against each other. The last test goes through
 * initializeStorePlugin() instead, because it checks what a launch does with temporary files left
 * in the folder.
 */
#include "economy/InstallSecret.h"
#include "economy/StorePlugin.h"
#include "support/HeadlessTest.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using InstallSecretTest = HeadlessTest;

// The paths below append the file name straight to the folder, so the slash has to be there.
// back() needs a non-empty path.
std::string folder(const std::string& dataDir) {
    return dataDir.back() == '/' ? dataDir : dataDir + "/";
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(InstallSecretTest, IsMadeOnceReadableByThePlayerAloneAndNeverLogged) {
    const std::string dir = folder(dataDir());
    const std::string secret = InstallSecret::obtain(dir);
    ASSERT_EQ(secret.size(), InstallSecret::kLength);
    for (char c : secret)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << secret;

    const std::string path = dir + InstallSecret::kFileName;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits; st_mode carries the file type as well.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(contents(path), secret);

    EXPECT_EQ(InstallSecret::obtain(dir), secret) << "the same secret on every launch";
    EXPECT_EQ(countLogged("made this install's economy secret"), 1);
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Nothing is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(InstallSecretTest, AFileThatHoldsNoSecretTurnsTheEconomyOffAndIsKept) {
    const std::string dir = folder(dataDir());
    const std::string path = dir + InstallSecret::kFileName;
    // The first three have a wrong length. The last two have exactly kLength bytes, so only their
    // final tab or NUL can rule them out. As std::string values they keep the NUL, which is
    // written and compared like any other byte.
    const std::string cases[] = {
        "",
        "short",
        std::string(InstallSecret::kLength + 1, 'a'),
        std::string(InstallSecret::kLength - 1, 'a') + '\t',
        std::string(InstallSecret::kLength - 1, 'a') + '\0',
    };
    for (const std::string& bad : cases) {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before obtain() reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        clearLog();
        EXPECT_EQ(InstallSecret::obtain(dir), "") << bad.size() << " bytes";
        EXPECT_EQ(countLogged("the economy is off"), 1);
        EXPECT_EQ(contents(path), bad) << "a secret the balances may be tagged with stays";
    }
    // A hand-written file with its newline is a secret.
    const std::string written(InstallSecret::kLength, 'k');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << written << '\n';
    EXPECT_EQ(InstallSecret::obtain(dir), written);
}

TEST_F(InstallSecretTest, AFolderThatCannotBeWrittenGivesNoSecretAndOneLine) {
    clearLog();
    EXPECT_EQ(InstallSecret::obtain(folder(dataDir()) + "missing/folder/"), "");
    EXPECT_EQ(countLogged("the economy is off: cannot store"), 1);
}

// A launch killed between writing its secret's temporary file and linking it into place leaves
// "economy.key.new.PID" behind; the next launch removes such files of dead processes, and
// nothing else.
TEST_F(InstallSecretTest, TheLaunchRemovesTheHalfMadeSecretsOfKilledLaunchesOnly) {
    // Gives the PID of a child that has already exited. Waiting for it matters: an unreaped child
    // stays in the process table, and its PID would still count as existing.
    auto deadPid = [] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return std::to_string(child);
    };
    const std::string dir = folder(dataDir());
    const std::string prefix = dir + InstallSecret::kFileName + std::string(".new.");
    const std::string dead = deadPid();
    const std::string stale = prefix + dead;
    // Near misses, each differing from a removable name in one point: a live PID, a leading zero,
    // a trailing letter, or another prefix.
    const std::string kept[] = {
        prefix + std::to_string(::getpid()), // a launch at work
        prefix + "0" + dead,
        prefix + dead + "x",
        dir + InstallSecret::kFileName + ".newer." + dead,
        dir + "other.new." + dead,
    };
    for (const std::string& path : kept)
        std::ofstream(path) << "x";
    std::ofstream(stale) << "half a secret";
    // This name does match a dead process, so being a directory is all that keeps it.
    const std::string folderOfDead = prefix + deadPid();
    std::filesystem::create_directory(folderOfDead);

    initializeStorePlugin();
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::is_directory(folderOfDead)) << "only regular files go";
    EXPECT_EQ(countLogged("removed 1 half-made economy secret file"), 1);
}
