// Starts the real program headless and checks what it prints, writes and returns.
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int status = -1;
    std::string output; // stdout and stderr together
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vv-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Result run(const std::string& arguments) {
        std::string command = std::string(VV_BINARY_DIR) + "/vantu-viror --data-dir '" + dir +
                              "/data' " + arguments + " 2>&1";
        Result result;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.output.append(buffer, n);
        }
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    std::string writeScript(const std::string& text) {
        std::string path = dir + "/script.txt";
        std::ofstream(path) << text;
        return path;
    }

    std::string dir;
};

} // namespace

TEST_F(ProgramTest, RunsHeadlessForTheGivenFramesAndWritesScreenshots) {
    std::string shot = dir + "/frame 10.png";
    std::string script = writeScript("10 screenshot " + shot + "\n20 key up\n");
    Result result = run("--headless --frames 40 --script '" + script + "'");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("running scene: "), std::string::npos) << result.output;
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
    std::string a = dir + "/a.png", b = dir + "/b.png";
    ASSERT_EQ(
        run("--headless --frames 31 --script '" + writeScript("30 screenshot " + a + "\n") + "'")
            .status,
        0);
    ASSERT_EQ(
        run("--headless --frames 31 --script '" + writeScript("30 screenshot " + b + "\n") + "'")
            .status,
        0);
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
        {"--headless --script '" + dir + "/missing.txt'", "missing.txt"},
        {"--headless --script '" + writeScript("5 jump\n") + "'", ":1:"},
        {"--headless --start map:9", "--start map:9"},
        {"--headless --start run:0:99", "--start run:0:99"},
        {"--headless --assets '" + dir + "/nowhere'", "--assets"},
    };
    for (const Case& c : cases) {
        Result result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(c.mentions), std::string::npos) << c.arguments << "\n"
                                                                     << result.output;
    }
}

TEST_F(ProgramTest, HelpListsEveryOption) {
    Result result = run("--help");
    EXPECT_EQ(result.status, 0);
    for (const char* option :
         {"--windowed", "--fullscreen", "--size", "--headless", "--frames", "--script", "--record",
          "--autopilot", "--start", "--data-dir", "--assets", "--mute", "--log-level",
          "--debug-draw", "--help", "--version"}) {
        EXPECT_NE(result.output.find(option), std::string::npos) << option;
    }
}
