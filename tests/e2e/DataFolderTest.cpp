// Starts the real program headless on a data folder where someone has planted things at the
// names of the files the game writes (links, FIFOs, temporaries of killed writes), and checks
// that it writes only its own private files there, never through a link, and never waits on a
// FIFO. Everything, the links' targets included, lives in the test's own folder.
#include "ProgramFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Output = ProgramRun::Output;
namespace fs = std::filesystem;

namespace {

// The files a launch writes in its data folder (the economy's opens with the store; its file is
// kept by the same code as the settings'), each with what a file a link there points at holds:
// SQLite takes an empty file for a fresh database, and curl reads and rewrites a jar.
struct Written {
    const char* name;
    const char* targetText;
};
const Written kWrittenFiles[] = {
    {"settings.sqlite", ""},
    {"vanturider.txt", "127.0.0.1\tFALSE\t/\tFALSE\t0\tplanted\tyes\n"},
    {"push-ids.json", "the player's own notes\n"},
};

// A launch that waits for ever is killed, and its status then is not 0.
const char* const kTimeLimit = "timeout -s KILL 30";

class DataFolderTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        fs::create_directories(dataDir());
    }
    static int linesWith(const std::string& text, const std::string& part) {
        int count = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    Output launch() const { return run("--headless --mute --frames 30", kTimeLimit); }
};

} // namespace

TEST_F(DataFolderTest, ALinkAtTheNameOfAFileTheGameWritesNeverHasItsTargetWritten) {
    for (const Written& written : kWrittenFiles) {
        const std::string target = file(std::string("player-") + written.name);
        std::ofstream(target) << written.targetText;
        fs::create_symlink(target, dataDir() + "/" + written.name);
    }
    const Output result = launch();
    EXPECT_EQ(result.status, 0) << result.output;
    for (const Written& written : kWrittenFiles) {
        SCOPED_TRACE(written.name);
        // Not compared with EXPECT_EQ: a database written there would flood the report.
        EXPECT_TRUE(read(file(std::string("player-") + written.name)) == written.targetText)
            << "written through the link\n"
            << result.output;
        EXPECT_FALSE(fs::is_symlink(dataDir() + "/" + written.name));
    }
}

TEST_F(DataFolderTest, AFifoAtTheNameOfTheSettingsFileOrTheCookieJarHoldsUpNothing) {
    for (const char* name : {"vantu-viror.conf", "vanturider.txt"}) {
        SCOPED_TRACE(name);
        const std::string fifo = dataDir() + "/" + name;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const Output result = launch();
        EXPECT_EQ(result.status, 0) << "waited on the FIFO and was killed\n" << result.output;
        EXPECT_EQ(linesWith(result.output, fifo), 1) << result.output;
        ::unlink(fifo.c_str());
    }
}

TEST_F(DataFolderTest, ALaunchLeavesOnlyPrivateFilesAndDropsTheTemporariesOfKilledWrites) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const std::string left = dataDir() + "/push-ids.json.tmp-" + std::to_string(child) + "-k1LL3d";
    std::ofstream(left) << "{\"userId\":";
    std::ofstream(dataDir() + "/notes.txt") << "the player's own";

    const Output result = launch();
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(dataDir() + "/notes.txt"));
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        const std::string name = entry.path().filename().string();
        struct stat info;
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        if (name != "notes.txt") {
            EXPECT_EQ(info.st_mode & 077, 0u) << name << " can be read by others";
        }
    }
    EXPECT_TRUE(fs::exists(dataDir() + "/settings.sqlite"));
}
