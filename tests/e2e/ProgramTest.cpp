// Starts the real program headless and checks what it prints, writes and returns.
#include "ProgramFolderTest.h"
#include "desktop/CommandLine.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

using Output = ProgramRun::Output;

namespace {

class ProgramTest : public ProgramFolderTest {};

} // namespace

TEST_F(ProgramTest, RunsHeadlessForTheGivenFramesAndWritesScreenshots) {
    // A script's screenshots go beside it.
    std::string shot = file("frame 10.png");
    Output result =
        run("--headless --frames 40 " + scriptOption("10 screenshot frame 10.png\n20 key up\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("running scene: ")) << result.output;
    engine::Image image;
    std::string error;
    ASSERT_TRUE(image.load(shot, error)) << error << "\n" << result.output;
    EXPECT_EQ(image.width(), 1920);
    EXPECT_EQ(image.height(), 1080);
    // Something was drawn: the frame is not one flat colour (sampled on a grid, so any start
    // screen passes that draws something).
    bool varied = false;
    for (int y = 30; y < 1080 && !varied; y += 60)
        for (int x = 30; x < 1920 && !varied; x += 60)
            varied = image.pixelRGBA(x, y) != image.pixelRGBA(10, 10);
    EXPECT_TRUE(varied);
}

TEST_F(ProgramTest, HeadlessRunsAreReproducibleFrameForFrame) {
    std::string a = file("a.png"), b = file("b.png");
    ASSERT_EQ(run("--headless --frames 31 " + scriptOption("30 screenshot a.png\n")).status, 0);
    ASSERT_EQ(run("--headless --frames 31 " + scriptOption("30 screenshot b.png\n")).status, 0);
    engine::Image first, second;
    std::string error;
    ASSERT_TRUE(first.load(a, error) && second.load(b, error)) << error;
    EXPECT_EQ(first.pixels(), second.pixels());
}

TEST_F(ProgramTest, BadOptionsAndFilesGiveOneLineAndStatusTwo) {
    struct Case {
        std::string arguments;
        std::string mentions;
    };
    const Case cases[] = {
        {"--frobnicate", "--frobnicate"},
        {"--size 12", "--size"},
        {"--headless --script '" + file("missing.txt") + "'", "missing.txt"},
        {"--headless " + scriptOption("5 jump\n"), ":1:"},
        {"--headless --start map:9", "--start map:9"},
        {"--headless --start run:0:99", "--start run:0:99"},
        {"--headless --assets '" + file("nowhere") + "'", "--assets"},
        // A folder that is not the game's Resources: stopped at once, not 55 lines and a black
        // screen.
        {"--headless --assets '" + file("empty") + "'", "not the game's Resources (missing"},
    };
    std::filesystem::create_directories(file("empty"));
    for (const Case& c : cases) {
        Output result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments << "\n" << result.output;
        EXPECT_TRUE(result.has(c.mentions)) << c.arguments << "\n" << result.output;
        EXPECT_EQ(result.count("[error]") + result.count("[warn]") + result.count("vantu-viror: "),
                  1)
            << c.arguments << "\n"
            << result.output;
    }
}

TEST_F(ProgramTest, HelpListsEveryOption) {
    Output result = run("--help");
    EXPECT_EQ(result.status, 0);
    for (const char* option :
         {"--windowed", "--fullscreen", "--size", "--headless", "--frames", "--script", "--record",
          "--shots", "--autopilot", "--start", "--data-dir", "--assets", "--mute", "--log-level",
          "--debug-draw", "--help", "--version"}) {
        EXPECT_TRUE(result.has(option)) << option;
    }
}

TEST_F(ProgramTest, ProfileRequestsGoToTheClosedLocalPortAndFailQuietly) {
    // The menu asks the profile server for the player at once; no launch of these tests may
    // reach the real server, and a server that is not there costs one warning line a request.
    Output result = run("--headless --mute --start menu --frames 240");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(result.has("[error]")) << result.output;
    std::istringstream lines(result.output);
    int requests = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("HTTP ") == std::string::npos) {
            continue;
        }
        ++requests;
        EXPECT_NE(line.find(std::string(" ") + ProgramRun::kProfileServer), std::string::npos)
            << line;
        EXPECT_NE(line.find(" failed: "), std::string::npos) << line;
    }
    EXPECT_GE(requests, 1) << result.output;
}

TEST_F(ProgramTest, TheUserSettingsFileIsReadFromTheConfigFolderTheXdgRulesGive) {
    // A settings file the program names when it reads it: its one line is not a setting.
    const std::string home = file("home");
    const std::string xdg = file("xdg");
    for (const std::string& folder : {home + "/.config", xdg}) {
        std::filesystem::create_directories(folder + "/vantu-viror");
        std::ofstream(folder + "/vantu-viror/vantu-viror.conf") << "not a setting\n";
    }
    struct Case {
        const char* name;
        std::string xdgConfigHome;
        std::string read;
    };
    const Case cases[] = {
        {"absolute", xdg, xdg + "/vantu-viror/vantu-viror.conf"},
        {"relative", "xdg", home + "/.config/vantu-viror/vantu-viror.conf"},
        {"empty", "", home + "/.config/vantu-viror/vantu-viror.conf"},
    };
    // The program inherits the variables; this process gets its own back.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    ::setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("XDG_CONFIG_HOME", c.xdgConfigHome.c_str(), 1);
        Output result = run("--headless --frames 1");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has(c.read + ":1: expected 'key = value'")) << result.output;
        EXPECT_EQ(result.output.find("vantu-viror.conf:1:"),
                  result.output.rfind("vantu-viror.conf:1:"))
            << "one settings file only\n"
            << result.output;
    }
    for (const auto& [name, value] : saved) {
        value ? (void)::setenv(name.c_str(), value->c_str(), 1) : (void)::unsetenv(name.c_str());
    }
}

// A player's terminal shows warnings and errors only (the default); info brings the program's
// progress back and debug the game's own diagnostic lines.
TEST_F(ProgramTest, TheGamesChatterIsDebugOutputAndTheDefaultShowsOnlyWarnings) {
    EXPECT_EQ(desktop::Options().logLevel, engine::LogLevel::WARN);
    struct Case {
        const char* level;
        bool progress, chatter;
    };
    for (const Case c :
         {Case{"warn", false, false}, Case{"info", true, false}, Case{"debug", true, true}}) {
        Output result = run(std::string("--log-level ") + c.level +
                            " --headless --mute --start map:0 --frames 30");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(result.has("running scene: "), c.progress) << c.level << "\n" << result.output;
        EXPECT_EQ(result.has("NO of BUSTOPS"), c.chatter) << c.level << "\n" << result.output;
        EXPECT_EQ(result.has("[info]"), c.progress) << c.level << "\n" << result.output;
    }
}
