// Starts the real program headless straight into a run (`--start run:D:S`) and plays it with a
// script: what it logs, the frames it writes and how it refuses a district or stop it lacks.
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

class StartRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vv-run-e2e-XXXXXX").string();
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
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, n);
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    std::string writeScript(const std::string& text) {
        std::string path = dir + "/script.txt";
        std::ofstream(path) << text;
        return path;
    }
    static bool has(const Result& result, const std::string& text) {
        return result.output.find(text) != std::string::npos;
    }

    std::string dir;
};

} // namespace

TEST_F(StartRunTest, RidesMarinaFromItsFirstStopUntilItCrashes) {
    // Nobody steers: the first obstacle in the rider's lane ends the run within ten seconds.
    std::string shot = dir + "/riding.png";
    std::string script = writeScript("120 screenshot " + shot + "\n");
    Result result = run("--headless --start run:0:0 --frames 600 --script '" + script + "'");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(has(result, "running scene: GamePlay")) << result.output;
    EXPECT_TRUE(has(result, "Collision event dispatched") ||
                has(result, "Ditch fall event dispatched"))
        << result.output;
    EXPECT_TRUE(has(result, "results: failure")) << result.output;

    engine::Image image;
    std::string error;
    ASSERT_TRUE(image.load(shot, error)) << error << "\n" << result.output;
    EXPECT_EQ(image.width(), 1920);
    // Sky above, road below.
    EXPECT_NE(image.pixelRGBA(960, 100), image.pixelRGBA(960, 1000));
}

TEST_F(StartRunTest, TheUpKeyChangesTheRidersLane) {
    // The same run twice, once with the key: only the rider differs at frame 60.
    std::string plain = dir + "/plain.png", steered = dir + "/steered.png";
    ASSERT_EQ(run("--headless --start run:2:3 --frames 61 --script '" +
                  writeScript("60 screenshot " + plain + "\n") + "'")
                  .status,
              0);
    Result result = run("--headless --start run:2:3 --frames 61 --script '" +
                        writeScript("30 key up\n60 screenshot " + steered + "\n") + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(has(result, "SET BUSTOP COUNT:: 3")) << result.output;
    engine::Image a, b;
    std::string error;
    ASSERT_TRUE(a.load(plain, error) && b.load(steered, error)) << error;
    EXPECT_NE(a.pixels(), b.pixels());
    // The rider rides at x 260: the far right of the road is the same in both.
    for (int y = 700; y < 1000; y += 50)
        EXPECT_EQ(a.pixelRGBA(1700, y), b.pixelRGBA(1700, y)) << y;
}

TEST_F(StartRunTest, ADistrictOrStopThatIsNotThereGivesOneLineAndStatusTwo) {
    struct Case {
        const char* where;
        const char* mentions;
    };
    const Case cases[] = {
        {"run:4:0", "no district 4"},
        {"run:0:9", "MARINA has stops 0-8"},
        {"run:3:14", "LEKKI has stops 0-13"},
    };
    for (const Case& c : cases) {
        Result result = run(std::string("--headless --frames 5 --start ") + c.where);
        EXPECT_EQ(result.status, 2) << c.where << "\n" << result.output;
        EXPECT_TRUE(has(result, c.mentions)) << c.where << "\n" << result.output;
        EXPECT_FALSE(has(result, "running scene")) << c.where;
    }
}
