// Starts the real program headless on the files its command line and scripts name, some of them
// hostile (links, FIFOs, sockets, folders, huge files, a full disk), and checks what it refuses,
// writes and leaves alone. Everything lives in the test's own folder.
#include "ProgramFolderTest.h"
#include "desktop/InputScript.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Output = ProgramRun::Output;
namespace fs = std::filesystem;

namespace {

class ProgramFilesTest : public ProgramFolderTest {
protected:
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The one line of the output that holds `part`; "" (and a failure) unless there is one.
    static std::string theLineWith(const Output& result, const std::string& part) {
        std::vector<std::string> found;
        std::istringstream in(result.output);
        for (std::string line; std::getline(in, line);) {
            if (line.find(part) != std::string::npos) {
                found.push_back(line);
            }
        }
        EXPECT_EQ(found.size(), 1u) << "lines with '" << part << "':\n" << result.output;
        return found.size() == 1 ? found[0] : "";
    }
    // A unix socket at `path`, left there when the descriptor closes.
    static void makeSocket(const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        ::close(fd);
    }
    // The pixels of a screenshot the program wrote.
    static std::vector<uint8_t> pixelsOf(const std::string& path, const Output& run) {
        engine::Image image;
        std::string error;
        EXPECT_TRUE(image.load(path, error)) << error << "\n" << run.output;
        return image.pixels();
    }
};

} // namespace

TEST_F(ProgramFilesTest, RecordRefusesAnythingButARegularFileOrANewPathAndLeavesItAsItWas) {
    std::ofstream(file("target.txt")) << "keep\n";
    fs::create_symlink(file("target.txt"), file("link.txt"));
    fs::create_symlink(file("nowhere.txt"), file("dangling.txt"));
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    makeSocket(file("socket"));
    fs::create_directory(file("folder"));
    const std::string refused[] = {"link.txt", "dangling.txt", "fifo", "socket", "folder"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        Output result = run("--headless --frames 2 --record '" + file(name) + "'");
        EXPECT_EQ(result.status, 2) << result.output;
        const std::string error = theLineWith(result, "[error]");
        EXPECT_NE(error.find("--record " + file(name) + ": "), std::string::npos) << error;
        EXPECT_FALSE(result.has("running scene")) << result.output;
    }
    EXPECT_EQ(read(file("target.txt")), "keep\n");
    EXPECT_TRUE(fs::is_symlink(file("link.txt")));
    EXPECT_TRUE(fs::is_symlink(file("dangling.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file("nowhere.txt"))));
    EXPECT_TRUE(fs::is_fifo(file("fifo")));
    EXPECT_TRUE(fs::is_socket(file("socket")));
    EXPECT_TRUE(fs::is_empty(file("folder")));

    // A regular file is replaced by the recording, a new path made.
    for (const char* name : {"target.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        Output result = run("--headless --frames 2 --record '" + file(name) + "'");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(read(file(name)).rfind("# vantu-viror input recording", 0), 0u);
    }
}

TEST_F(ProgramFilesTest, ARecordingIsWrittenAsTheSessionGoesSoAKilledSessionReplays) {
    // No quit and no --frames: the session runs until the test kills it, once the recording
    // holds its last input.
    const std::string record = file("session.txt");
    const std::string pidFile = file("pid");
    const std::string input = "2 tap 30 40\n5 key space\n8 touch down 10 10\n9 touch up 12 10\n";
    ProgramRun session(dataDir(),
                       "--headless --mute " + scriptOption(input) + " --record '" + record + "'",
                       "echo $$ > '" + pidFile + "'; exec");
    pid_t pid = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool recorded = false;
    while (!recorded && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pid == 0) {
            std::ifstream(pidFile) >> pid;
        }
        recorded = read(record).find("9 touch up") != std::string::npos;
    }
    ASSERT_GT(pid, 0) << "the program did not start";
    ::kill(pid, SIGKILL);
    const Output killed = session.finish();
    ASSERT_TRUE(recorded) << "nothing recorded by the time it was killed:\n"
                          << read(record) << killed.output;

    // The recording is a script that plays the same input, and a replay records it again.
    const std::string text = read(record);
    std::vector<desktop::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(text, commands, error)) << error << "\n" << text;
    const std::string again = file("again.txt");
    Output replay =
        run("--headless --mute --frames 12 --script '" + record + "' --record '" + again + "'");
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(read(again), text + "11 quit\n");
    EXPECT_NE(text.find("2 touch down 30.0 40.0\n4 touch up 30.0 40.0\n5 key space\n"
                        "8 touch down 10.0 10.0\n9 touch up 12.0 10.0\n"),
              std::string::npos)
        << text;
}

TEST_F(ProgramFilesTest, ScriptsMustBeRegularFilesOfAtMost16MiB) {
    fs::create_directory(file("folder"));
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    makeSocket(file("socket"));
    // Sparse: a big file that takes no room on the disk.
    std::ofstream(file("big.txt")) << "0 quit\n";
    ASSERT_EQ(::truncate(file("big.txt").c_str(), desktop::kMaxScriptBytes + 1), 0);
    // A program that opened the FIFO to read would wait for a writer: one comes, gives it a
    // whole script and goes, so that a program that waits takes it and runs.
    const std::jthread writer([&](std::stop_token stop) {
        // A program that opens and closes at once may leave the writer without a reader.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        while (!stop.stop_requested()) {
            const int fd = ::open(file("fifo").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                (void)!::write(fd, "0 quit\n", 7);
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"folder", "is a folder"},
        {"fifo", "is a FIFO"},
        {"socket", "is a device or socket"},
        {"big.txt", "is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Output result = run("--headless --frames 2 --script '" + file(c.name) + "'");
        EXPECT_EQ(result.status, 2) << result.output;
        const std::string error = theLineWith(result, "[error]");
        EXPECT_NE(error.find("--script " + file(c.name) + ": " + c.reason), std::string::npos)
            << error;
    }
}

TEST_F(ProgramFilesTest, AScriptsScreenshotsGoInsideItsFolderOrTheShotsFolder) {
    // Run from another folder: the working directory is not where the pictures go.
    fs::create_directory(file("scripts"));
    fs::create_directory(file("elsewhere"));
    const std::string fromElsewhere = "cd '" + file("elsewhere") + "' &&";
    const std::string script = "5 screenshot first.png\n5 screenshot deeper/second shot.png\n";
    Output beside =
        run("--headless --frames 6 " + scriptOption(script, "scripts/beside.txt"), fromElsewhere);
    ASSERT_EQ(beside.status, 0) << beside.output;
    EXPECT_TRUE(beside.has("screenshot: " + file("scripts/first.png"))) << beside.output;
    EXPECT_TRUE(fs::is_regular_file(file("scripts/deeper/second shot.png"))) << beside.output;

    Output elsewhere = run("--headless --frames 6 --shots '" + file("pictures") + "' " +
                               scriptOption(script, "scripts/elsewhere.txt"),
                           fromElsewhere);
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.output;
    EXPECT_TRUE(fs::is_regular_file(file("pictures/first.png"))) << elsewhere.output;
    EXPECT_TRUE(fs::is_regular_file(file("pictures/deeper/second shot.png"))) << elsewhere.output;
    EXPECT_EQ(pixelsOf(file("pictures/first.png"), elsewhere),
              pixelsOf(file("scripts/first.png"), beside));
    EXPECT_TRUE(fs::is_empty(file("elsewhere")));
}

TEST_F(ProgramFilesTest, AScreenshotNameThatLeavesTheFolderIsABadLineShownEscaped) {
    // Nothing runs and nothing is written. Run from the script's folder, so that even a name
    // taken from the working directory stays in this test's folder.
    fs::create_directory(file("scripts"));
    const struct {
        std::string line;
        std::string error;
    } bad[] = {
        {"screenshot " + file("outside.png"), "is an absolute path"},
        {"screenshot ../outside.png", "has a '..' part"},
        {"screenshot deeper/../../outside.png", "has a '..' part"},
        {"screenshot outside.bmp", "must be a file name ending in .png"},
        {"screenshot out\x1b[2Jside.png", "'out\\x1b[2Jside.png' holds a control character"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.line);
        Output result =
            run("--headless --frames 6 " +
                    scriptOption("# one picture\n5 " + c.line + "\n", "scripts/bad.txt"),
                "cd '" + file("scripts") + "' &&");
        EXPECT_EQ(result.status, 2) << result.output;
        const std::string error = theLineWith(result, "[error]");
        EXPECT_NE(error.find(file("scripts/bad.txt") + ":2: screenshot: "), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << "shown escaped";
        EXPECT_FALSE(result.has("running scene")) << result.output;
    }
    EXPECT_FALSE(fs::exists(file("outside.png")));
    EXPECT_FALSE(fs::exists(file("scripts/outside.bmp")));
    EXPECT_FALSE(fs::exists(file("scripts/out\x1b[2Jside.png")));
}

TEST_F(ProgramFilesTest, AScreenshotThatCannotBeWrittenIsOneWarningAndNoHalfFile) {
    // Both fail as root too: a folder that is a file, and a file size limit (the full disk).
    std::ofstream(file("blocker")) << "a file, not a folder\n";
    std::ofstream(file("shot.png")) << "the earlier picture";
    const std::string here = "cd '" + file("") + "' && ";
    const struct {
        const char* name;
        std::string before;
    } cases[] = {
        {"blocker/shot.png", here},
        {"shot.png", here + "trap '' XFSZ; ulimit -f 256;"}, // 128 KiB: the picture needs more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Output result = run("--headless --mute --start menu --frames 31 " +
                                scriptOption(std::string("30 screenshot ") + c.name + "\n"),
                            c.before);
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_FALSE(result.has("screenshot: ")) << result.output;
        const std::string warning = theLineWith(result, "screenshot");
        EXPECT_EQ(warning.rfind("[warn] ", 0), 0u) << warning;
        EXPECT_NE(warning.find(file(c.name)), std::string::npos) << warning;
    }
    const std::string earlier = read(file("shot.png"));
    EXPECT_TRUE(earlier == "the earlier picture") << "replaced by " << earlier.size() << " bytes";
    EXPECT_EQ(read(file("blocker")), "a file, not a folder\n");
    for (const fs::directory_entry& entry : fs::directory_iterator(file(""))) {
        EXPECT_EQ(entry.path().filename().string().find("shot.png."), std::string::npos)
            << "left behind: " << entry.path();
    }
}

TEST_F(ProgramFilesTest, ARelativeAssetsFolderWorksLikeTheAbsoluteOne) {
    const std::string assets = std::string(VV_BINARY_DIR) + "/Resources";
    const std::string elsewhere = file("elsewhere");
    fs::create_directory(elsewhere);
    const std::string relative = fs::relative(assets, elsewhere).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative.front(), '/');
    const std::string options = "--headless --mute --start menu --frames 31 ";
    Output absolute = run(options + "--assets '" + assets + "' " +
                              scriptOption("30 screenshot absolute.png\n", "absolute.txt"),
                          "cd '" + elsewhere + "' &&");
    Output fromThere = run(options + "--assets '" + relative + "' " +
                               scriptOption("30 screenshot relative.png\n", "relative.txt"),
                           "cd '" + elsewhere + "' &&");
    ASSERT_EQ(absolute.status, 0) << absolute.output;
    ASSERT_EQ(fromThere.status, 0) << fromThere.output;
    EXPECT_FALSE(fromThere.has("[error]")) << fromThere.output;
    EXPECT_EQ(pixelsOf(file("relative.png"), fromThere), pixelsOf(file("absolute.png"), absolute));
}
