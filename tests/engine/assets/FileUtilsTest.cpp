/*
 * Runs file lookup, whole-file reads, replacing writes and the writable folder against a real
 * temporary directory. The fixture saves the singleton's settings, diverts error-level log text
 * into errors_, and puts everything back afterwards, so one test's roots do not leak into the
 * next. Tests build their files directly under root_, call FileUtils, then inspect the disk by
 * independent means, so a fault in the reader cannot hide one in the writer. Some tests fork
 * children, to get the process id of a finished writer or to kill a writer in the middle of its
 * work.
 */
#include "engine/assets/FileUtils.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh temporary folder, and FileUtils' settings put back afterwards: it is a singleton.
class FileUtilsTest : public ::testing::Test {
protected:
    // mkdtemp fills in the X characters in place, so the pattern must be a writable string and is
    // read back afterwards. The slash added to root_ lets tests append relative names directly, as
    // in root_ + "a".
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "file-utils-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern + "/";
        savedPaths_ = files()->getSearchPaths();
        savedOrder_ = files()->getSearchResolutionsOrder();
        // The sink captures this, so it must be gone before the fixture is destroyed. Lines of
        // other levels are dropped, which lets tests count errors exactly.
        Log::setSink([this](LogLevel level, const std::string&, const std::string& text) {
            if (level == LogLevel::ERROR) {
                errors_.push_back(text);
            }
        });
    }
    // The sink goes first because it writes into errors_ of this object. The folder is deleted
    // last, once the settings no longer point into it.
    void TearDown() override {
        Log::setSink(nullptr);
        files()->setSearchPaths(savedPaths_);
        files()->setSearchResolutionsOrder(savedOrder_);
        files()->setWritablePath(""); // the default again
        // The overload taking an error_code is used so that a failed clean-up does not throw out
        // of TearDown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static FileUtils* files() { return FileUtils::getInstance(); }

    // Makes the file (and its folders) under the temporary root; returns its full path.
    std::string make(const std::string& relative, const std::string& content = "x") {
        fs::path path = fs::path(root_) / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Reads the bytes without going through FileUtils. A file that cannot be opened gives an empty
    // string, so comparing with non-empty content also proves that the file exists.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lists files and folders of the top level only. Hidden names are included, so a forgotten
    // temporary would show up in the comparison.
    std::vector<std::string> entries(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted to be comparable with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root_;
    // Texts of the logged errors, in the order they came.
    std::vector<std::string> errors_;

private:
    std::vector<std::string> savedPaths_;
    std::vector<std::string> savedOrder_;
};

} // namespace

// The search finishes one root before it starts the next, trying the resolution folders in their
// order and then the root itself. For "later.png" with scene3 and scene4 that means a/scene3,
// a/scene4, a, b/scene3, b/scene4 and at last b, where it is found.
TEST_F(FileUtilsTest, FindsTheFirstMatchResolutionFoldersBeforeTheRootRootsInOrder) {
    make("a/scene3/both.png");
    make("a/scene4/both.png");
    make("a/both.png");
    make("b/scene3/both.png");
    make("a/rootonly.png");
    make("b/scene3/rootonly.png"); // a later root's folder loses to an earlier root itself
    make("b/later.png");
    make("b/sounds/jump.aac");
    make("a/scene4/super speed.png");
    make("b/5lanes");
    fs::create_directories(root_ + "a/folder.png"); // a directory is not a file
    make("b/folder.png");

    struct Case {
        std::vector<std::string> order;
        std::string name;
        std::string expected; // relative to the temporary root, "" for not found
    };
    // "super speed.png" lies only in a/scene4, so it is found while scene4 is in the order and
    // missed when scene3 stands alone. "5lanes" shows that a name needs no extension.
    const Case cases[] = {
        {{"scene3", "scene4"}, "both.png", "a/scene3/both.png"},
        {{"scene4", "scene3"}, "both.png", "a/scene4/both.png"},
        {{}, "both.png", "a/both.png"},
        {{"scene3"}, "rootonly.png", "a/rootonly.png"},
        {{"scene3", "scene4"}, "later.png", "b/later.png"},
        {{"scene3", "sounds"}, "jump.aac", "b/sounds/jump.aac"},
        {{"scene3", "scene4"}, "super speed.png", "a/scene4/super speed.png"},
        {{"scene3"}, "super speed.png", ""},
        {{"scene3"}, "5lanes", "b/5lanes"},
        {{"scene3"}, "folder.png", "b/folder.png"},
        {{"scene3"}, "scene3/both.png", "a/scene3/both.png"}, // a path inside a root
        {{"scene3"}, "missing.png", ""},
        {{"scene3"}, "", ""},
    };
    // One root is given without a closing slash and one with it; the expected paths hold exactly
    // one slash at the join either way.
    files()->setSearchPaths({root_ + "a", root_ + "b/"});
    for (const Case& c : cases) {
        // Several cases ask for the same name under different orders, so this call must also drop
        // the answer remembered from the case before.
        files()->setSearchResolutionsOrder(c.order);
        // A miss must stay an empty string; adding root_ to it would turn it into the path of the
        // temporary folder.
        std::string expected = c.expected.empty() ? "" : root_ + c.expected;
        EXPECT_EQ(files()->fullPathForFilename(c.name), expected) << "'" << c.name << "'";
        EXPECT_EQ(files()->isFileExist(c.name), !c.expected.empty()) << "'" << c.name << "'";
    }
}

TEST_F(FileUtilsTest, ReturnsAnExistingAbsolutePathAsItIs) {
    std::string path = make("elsewhere/picture.png");
    // The only root does not exist, so a hit can come from the absolute path alone.
    files()->setSearchPaths({root_ + "nowhere"});
    EXPECT_EQ(files()->fullPathForFilename(path), path);
    EXPECT_EQ(files()->fullPathForFilename(root_ + "elsewhere/missing.png"), "");
    EXPECT_EQ(files()->fullPathForFilename(root_ + "elsewhere"), "") << "a directory";
}

TEST_F(FileUtilsTest, CachesLookupsUntilTheRootsOrTheOrderChange) {
    // Two files share the name, so the returned path tells which lookup took place: the folder's
    // copy is the remembered answer, the root's copy a fresh one once the first is deleted.
    std::string inFolder = make("a/scene3/coin.png");
    std::string inRoot = make("a/coin.png");
    files()->setSearchPaths({root_ + "a"});
    files()->setSearchResolutionsOrder({"scene3"});
    ASSERT_EQ(files()->fullPathForFilename("coin.png"), inFolder);

    // The answer comes from the cache: the disk is not asked again.
    fs::remove(inFolder);
    EXPECT_EQ(files()->fullPathForFilename("coin.png"), inFolder);

    // The order is the same as before, yet setting it must still clear the cache. Otherwise the
    // path of the deleted file would come back.
    files()->setSearchResolutionsOrder({"scene3"});
    EXPECT_EQ(files()->fullPathForFilename("coin.png"), inRoot) << "order set again";

    std::string other = make("b/coin.png");
    files()->setSearchPaths({root_ + "b"});
    EXPECT_EQ(files()->fullPathForFilename("coin.png"), other) << "roots replaced";

    // This root does not exist yet, so the name is now remembered as missing. Adding a root has to
    // forget misses as well as hits, or the next lookup would stay empty.
    files()->setSearchPaths({root_ + "c"});
    EXPECT_EQ(files()->fullPathForFilename("coin.png"), "");
    files()->addSearchPath(root_ + "a");
    EXPECT_EQ(files()->fullPathForFilename("coin.png"), inRoot) << "root added";

    // A miss is cached too, until something says the files changed.
    EXPECT_EQ(files()->fullPathForFilename("late.png"), "");
    // The file is created behind FileUtils' back, so the remembered miss stands until the purge.
    make("c/late.png");
    EXPECT_EQ(files()->fullPathForFilename("late.png"), "");
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("late.png"), root_ + "c/late.png");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndReportsMissingOnes) {
    // The length is passed because the text holds a zero byte, at which a plain literal would end.
    // The carriage return and line feed would expose any newline translation.
    std::string binary("\x89PNG\0\r\n\xff", 8);
    make("data/blob", binary);
    make("data/empty", "");
    files()->setSearchPaths({root_ + "data"});

    bool ok = false;
    std::vector<uint8_t> data = files()->getDataFromFile("blob", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(data.begin(), data.end()), binary);

    EXPECT_EQ(files()->getStringFromFile("empty", &ok), "");
    EXPECT_TRUE(ok) << "an empty file is still a file";

    // ok is still true from the reads above, so the call has to write false itself.
    data = files()->getDataFromFile("nothing here", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(files()->getStringFromFile(root_ + "data", &ok), "");
    EXPECT_FALSE(ok) << "a directory";
}

// The mode is changed to 0640 between the writes because a new file is expected to get 0600. A
// replacement that took the new file's mode instead of the old one's would be noticed.
TEST_F(FileUtilsTest, WritesReplaceTheFileWholeAndLeaveNoTemporaryBehind) {
    std::string path = root_ + "progress.json";
    ASSERT_TRUE(files()->writeStringToFile("old", path));
    ::chmod(path.c_str(), 0640);
    // The five bytes include a zero, so a write that treated them as a C string would leave only
    // "new".
    ASSERT_TRUE(files()->writeDataToFile({'n', 'e', 'w', '\0', '!'}, path));
    EXPECT_EQ(read(path), std::string("new\0!", 5));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file's permissions are kept";
    // The complete listing is compared, so a temporary under whatever name would fail here.
    EXPECT_EQ(entries(root_), std::vector<std::string>{"progress.json"});
    EXPECT_TRUE(errors_.empty());
}

// Three ways to fail are tried: the target is a directory, its parent folder is missing, and the
// path is empty. Each must return false and add one error.
TEST_F(FileUtilsTest, AFailedWriteLogsOnceAndLeavesWhatWasThere) {
    fs::create_directories(root_ + "taken/inside");
    EXPECT_FALSE(files()->writeStringToFile("text", root_ + "taken")) << "a directory is there";
    EXPECT_TRUE(fs::is_directory(root_ + "taken/inside"));
    EXPECT_FALSE(files()->writeStringToFile("text", root_ + "no folder/file.txt"));
    EXPECT_FALSE(files()->writeStringToFile("text", ""));
    // The listing also shows that the missing parent folder was not created on the way.
    EXPECT_EQ(entries(root_), std::vector<std::string>{"taken"}) << "no temporary left";
    // The count is asserted because the next checks index into the list. The third error has no
    // path to look for, so only its presence is tested.
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_NE(errors_[0].find("taken"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find("no folder/file.txt"), std::string::npos) << errors_[1];
}

// Whatever stands at the target's name, the write lands in a new private file there and never
// anywhere else.
TEST_F(FileUtilsTest, AWriteNeverGoesThroughALinkAndMakesAPrivateFile) {
    struct Case {
        const char* name;
        std::string linkTo; // "" for no link: the file is new
    };
    // The file linked to gets mode 0644, so the 0600 expected below shows that the new file takes
    // no permissions from the link's target.
    const std::string target = make("elsewhere/player-file", "precious");
    ::chmod(target.c_str(), 0644);
    const Case cases[] = {
        {"nothing there", ""},
        {"a link to a file", target},
        {"a link to nothing", root_ + "elsewhere/missing"},
    };
    fs::create_directories(root_ + "data");
    for (const Case& c : cases) {
        const std::string path = root_ + "data/" + c.name;
        if (!c.linkTo.empty()) {
            fs::create_symlink(c.linkTo, path);
        }
        ASSERT_TRUE(files()->writeStringToFile("new", path)) << c.name;
        struct stat info;
        // lstat looks at the entry itself. stat would follow a link left in place and report the
        // regular file behind it, hiding the failure.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << c.name;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name << ": the link itself is replaced";
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
        EXPECT_EQ(read(path), "new") << c.name;
    }
    EXPECT_EQ(read(target), "precious") << "never written through";
    EXPECT_FALSE(fs::exists(root_ + "elsewhere/missing")) << "never made through a dangling link";
    EXPECT_EQ(entries(root_ + "data").size(), 3u) << "no temporary left";
    EXPECT_TRUE(errors_.empty());
}

// Writers killed half-way (a kill at launch, a crash) leave TARGET.tmp-PID-XXXXXX behind, or
// TARGET.tmp-XXXXXX from earlier versions. The data folder's first use removes those whose
// writer is gone or that are older than any write takes, and nothing else.
TEST_F(FileUtilsTest, TheDataFolderDropsTheTemporariesOfWritesCutShortAtFirstUse) {
    // A child that exits at once supplies the process id of a finished writer. It must be waited
    // for, since an unreaped child still occupies its id and would pass for a running process.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves without running exit handlers or flushing buffers copied from the parent, so
    // the child cannot repeat test output.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string alive = std::to_string(::getpid());
    const std::string target = make("elsewhere/player-file", "precious");

    struct Entry {
        std::string name;
        bool old;     // last changed ten minutes ago
        bool removed; // what the first use must do
        bool link = false;
    };
    // With a process id in the name, a dead writer is enough for removal, and a living one
    // protects the file only while it is young. Without an id, age alone decides. The four entries
    // at the end are ten minutes old and still stay, so only their names can be what saves them.
    const std::vector<Entry> planted = {
        {"push-ids.json.tmp-" + gone + "-a1B2c3", false, true},
        {"vanturider.txt.tmp-" + gone + "-ZZZZZZ", false, true, true}, // only the link goes
        {"push-ids.json.tmp-" + alive + "-q9W8e7", false, false},      // still being written
        {"push-ids.json.tmp-" + alive + "-r5T4y3", true, true},
        {"push-ids.json.tmp-Xy12Ab", true, true},
        {"push-ids.json.tmp-Xy12Ac", false, false},      // its writer may still be at work
        {"notes.tmp-" + gone + "-abcdefg", true, false}, // not one of ours: seven letters
        {".tmp-" + gone + "-abcdef", true, false},
        {"my.tmp-file", true, false},
        {"settings.sqlite", true, false},
    };
    const std::string data = root_ + "data/";
    fs::create_directories(data);
    fs::create_directories(data + "sub");
    // Has the same name as the first planted entry but lies one folder down, where the cleaning
    // must not reach.
    make("data/sub/push-ids.json.tmp-" + gone + "-a1B2c3");
    for (const Entry& entry : planted) {
        const std::string path = data + entry.name;
        if (entry.link) {
            fs::create_symlink(target, path);
        } else {
            make("data/" + entry.name);
        }
        if (entry.old) {
            // Sets access and modification time 600 seconds back. The flag makes the call act on
            // the entry itself and not on what a link points to.
            const timespec times[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    }

    // The files are planted before this point because the cleaning happens at the first use of the
    // folder. The returned path is dropped; only the effect on the folder matters here.
    files()->setWritablePath(data);
    files()->getWritablePath();
    for (const Entry& entry : planted) {
        // symlink_status does not follow links. Following them would report the planted link's
        // target, which exists, and not whether the link itself is gone.
        EXPECT_EQ(fs::exists(fs::symlink_status(data + entry.name)), !entry.removed) << entry.name;
    }
    EXPECT_TRUE(fs::exists(data + "sub/push-ids.json.tmp-" + gone + "-a1B2c3")) << "top only";
    EXPECT_EQ(read(target), "precious");
    EXPECT_TRUE(errors_.empty());
}

// A writer killed at any moment leaves the old content or the new, never a mixture or a stub.
TEST_F(FileUtilsTest, AKilledWriterLeavesEitherTheOldOrTheNewFile) {
    const std::string path = root_ + "save.dat";
    // The two contents differ in both letter and length, so a cut-off file, an empty one or a
    // mixture equals neither.
    const std::string a(256 * 1024, 'a');
    const std::string b(512 * 1024, 'b');
    // A complete file exists before the first child starts, so a kill before its first write
    // finishes still leaves valid content.
    ASSERT_TRUE(files()->writeStringToFile(a, path));
    // The waits are 3, 7, 11, 15, 19 and 23 milliseconds, so the kills fall at different stages of
    // the write loop.
    for (int round = 0; round < 6; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes in an endless loop and ends only by the signal, so it does not run on
        // into the parent's checks. It begins with b, which differs from the content first put
        // there.
        if (child == 0) {
            Log::setSink(nullptr);
            for (int i = 0;; ++i) {
                FileUtils::getInstance()->writeStringToFile(i % 2 ? a : b, path);
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + round * 4000));
        ::kill(child, SIGKILL);
        // Waiting for the child before reading makes sure that no write is still going on while
        // the content is compared.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string content = read(path);
        EXPECT_TRUE(content == a || content == b)
            << "round " << round << ": " << content.size() << " bytes";
    }
}

TEST_F(FileUtilsTest, TheWritableDirectoryIsMadeOnFirstUseAndEndsInASlash) {
    // Given without a closing slash and with three missing levels; the getter has to add the slash
    // and create them all.
    files()->setWritablePath(root_ + "deep/er/data");
    EXPECT_FALSE(fs::exists(root_ + "deep")) << "not before it is used";
    EXPECT_EQ(files()->getWritablePath(), root_ + "deep/er/data/");
    EXPECT_TRUE(fs::is_directory(root_ + "deep/er/data"));
}

TEST_F(FileUtilsTest, TheDefaultWritableDirectoryFollowsXdgDataHomeThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The text is copied at once, since a later setenv may invalidate what getenv returned. After
    // that the pointers only tell whether the variable was set.
    std::string xdg = savedXdg ? savedXdg : "";
    std::string home = savedHome ? savedHome : "";

    ::setenv("XDG_DATA_HOME", (root_ + "xdg").c_str(), 1);
    // The empty path is set again after each change of the environment, so that the next use works
    // out the default anew.
    files()->setWritablePath(""); // back to the default
    EXPECT_EQ(files()->getWritablePath(), root_ + "xdg/vantu-viror/");
    EXPECT_TRUE(fs::is_directory(root_ + "xdg/vantu-viror"));

    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", (root_ + "home").c_str(), 1);
    // XDG_DATA_HOME now holds a relative path, which must be passed over just as if it were unset,
    // so HOME decides.
    files()->setWritablePath("");
    EXPECT_EQ(files()->getWritablePath(), root_ + "home/.local/share/vantu-viror/");

    ::unsetenv("XDG_DATA_HOME");
    files()->setWritablePath("");
    EXPECT_EQ(files()->getWritablePath(), root_ + "home/.local/share/vantu-viror/");

    // A variable that was unset goes back to unset and not to empty, so later tests see the same
    // environment as before.
    savedXdg ? (void)::setenv("XDG_DATA_HOME", xdg.c_str(), 1) : (void)::unsetenv("XDG_DATA_HOME");
    savedHome ? (void)::setenv("HOME", home.c_str(), 1) : (void)::unsetenv("HOME");
}

TEST_F(FileUtilsTest, CreatesNestedDirectoriesAndRemovesFiles) {
    EXPECT_TRUE(files()->createDirectory(root_ + "one/two/three"));
    EXPECT_TRUE(files()->isDirectoryExist(root_ + "one/two/three"));
    EXPECT_TRUE(files()->createDirectory(root_ + "one/two")) << "already there";
    std::string file = make("one/file.txt");
    EXPECT_FALSE(files()->createDirectory(file + "/below")) << "a file is in the way";

    files()->setSearchPaths({root_ + "one"});
    // This lookup puts the name into the cache. The false after removal then proves that
    // removeFile also dropped the remembered path, with no purge by the caller.
    ASSERT_TRUE(files()->isFileExist("file.txt"));
    EXPECT_TRUE(files()->removeFile(file));
    EXPECT_FALSE(files()->isFileExist("file.txt")) << "the cached lookup is forgotten";
    EXPECT_FALSE(files()->removeFile(file)) << "already gone";
}
