// Starts the real program headless straight into a run (`--start run:D:S`) and plays it with a
// script: what it logs, the frames it writes and how it refuses a district or stop it lacks.
#include "ProgramFolderTest.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <string>

using Output = ProgramRun::Output;

namespace {

class StartRunTest : public ProgramFolderTest {};

} // namespace

TEST_F(StartRunTest, RidesMarinaFromItsFirstStopUntilItCrashes) {
    // Nobody steers: the first obstacle in the rider's lane ends the run within ten seconds.
    std::string shot = file("riding.png");
    Output result = run("--headless --start run:0:0 --frames 600 " +
                        scriptOption("120 screenshot riding.png\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("running scene: GamePlay")) << result.output;
    EXPECT_TRUE(result.has("Collision event dispatched") ||
                result.has("Ditch fall event dispatched"))
        << result.output;
    EXPECT_TRUE(result.has("results: failure")) << result.output;

    engine::Image image;
    std::string error;
    ASSERT_TRUE(image.load(shot, error)) << error << "\n" << result.output;
    EXPECT_EQ(image.width(), 1920);
    // Sky above, road below.
    EXPECT_NE(image.pixelRGBA(960, 100), image.pixelRGBA(960, 1000));
}

TEST_F(StartRunTest, TheUpKeyChangesTheRidersLane) {
    // The same run twice, once with the key: only the rider differs at frame 60.
    std::string plain = file("plain.png"), steered = file("steered.png");
    ASSERT_EQ(
        run("--headless --start run:2:3 --frames 61 " + scriptOption("60 screenshot plain.png\n"))
            .status,
        0);
    Output result = run("--headless --start run:2:3 --frames 61 " +
                        scriptOption("30 key up\n60 screenshot steered.png\n"));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("SET BUSTOP COUNT:: 3")) << result.output;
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
        Output result = run(std::string("--headless --frames 5 --start ") + c.where);
        EXPECT_EQ(result.status, 2) << c.where << "\n" << result.output;
        EXPECT_TRUE(result.has(c.mentions)) << c.where << "\n" << result.output;
        EXPECT_FALSE(result.has("running scene")) << c.where;
    }
}
