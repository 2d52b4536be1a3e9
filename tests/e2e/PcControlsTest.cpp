// The real program, headless, played as a PC player plays it: Escape in a run asks before
// leaving it, Leave run goes where the run's back goes (also from a start straight into a run),
// the main menu asks before quitting, and the bus-stop map has a back button for the mouse.
#include "ProgramFolderTest.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Output = ProgramRun::Output;

namespace {

// Design points of the pause and quit dialogs' buttons (left, right) and of the map's back
// button.
constexpr const char* kLeftButton = "725 490";
constexpr const char* kRightButton = "1195 490";
constexpr const char* kMapBack = "80 1005";

class PcControlsTest : public ProgramFolderTest {};

TEST_F(PcControlsTest, EscapeInAStartedRunAsksAndLeaveRunOpensTheLevelSelect) {
    const std::string after = file("after.png");
    Output result = run("--headless --mute --start run:0:0 --frames 400 " +
                        scriptOption(std::string("60 key back\n") + "100 tap " + kRightButton +
                                     "\n" + "180 screenshot after.png\n" + "200 quit\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.count("running scene: GamePlay"), 1) << result.output;
    EXPECT_TRUE(result.has("desktop: paused")) << result.output;
    EXPECT_TRUE(result.has("desktop: left the run")) << result.output;
    EXPECT_TRUE(result.has("running scene: LevelScene")) << result.output;
    EXPECT_TRUE(std::filesystem::exists(after)) << "the program went on";
}

TEST_F(PcControlsTest, LeaveRunFromARunTheMapStartedIsTheRunsBackKey) {
    // The level select, district 0's card, its first pin; the run; Escape, Leave run.
    Output result =
        run("--headless --mute --start levels --frames 600 " +
            scriptOption(std::string("90 tap 960 470\n") + "150 tap 1844 150\n" + "330 key back\n" +
                         "350 tap " + kRightButton + "\n" + "420 quit\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    ASSERT_TRUE(result.has("running scene: GamePlay")) << result.output;
    EXPECT_TRUE(result.has("desktop: left the run")) << result.output;
    // Back to the level select the map was pushed over, as the phone's back key goes.
    const size_t run = result.output.find("running scene: GamePlay");
    EXPECT_NE(result.output.find("running scene: LevelScene", run), std::string::npos)
        << result.output;
}

TEST_F(PcControlsTest, ResumeGoesOnWithTheSameRun) {
    Output result = run("--headless --mute --start run:1:0 --frames 400 " +
                        scriptOption(std::string("60 key back\n") + "100 tap " + kLeftButton +
                                     "\n" + "140 key back\n" + "160 key back\n" + "200 quit\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.count("desktop: paused"), 2) << result.output;
    EXPECT_EQ(result.count("desktop: resumed"), 2) << result.output;
    EXPECT_EQ(result.count("running scene:"), 1) << result.output;
}

TEST_F(PcControlsTest, ThePausesBoardHidesTheResultsPanelUnderIt) {
    // The same run paused while riding and paused over its failure panel (the rider crashes
    // within ten seconds): inside the board, between its title and its buttons, the two frames
    // are the same, so no word of the panel shows through the dialog's.
    const std::string riding = file("riding.png"), failed = file("failed.png");
    ASSERT_EQ(run("--headless --mute --start run:0:0 " +
                  scriptOption("60 key p\n70 screenshot riding.png\n80 quit\n", "riding.txt"))
                  .status,
              0);
    Output result = run("--headless --mute --start run:0:0 " +
                        scriptOption("700 key p\n710 screenshot failed.png\n720 quit\n"));
    ASSERT_TRUE(result.has("results: failure")) << result.output;
    engine::Image a, b;
    std::string error;
    ASSERT_TRUE(a.load(riding, error) && b.load(failed, error)) << error;
    ASSERT_NE(a.pixels(), b.pixels());
    // Design y 580-620 (image rows from the top), x 450-1470.
    for (int y = 460; y < 500; y += 4) {
        for (int x = 450; x < 1470; x += 10)
            ASSERT_EQ(a.pixelRGBA(x, y), b.pixelRGBA(x, y)) << x << ", " << y;
    }
}

TEST_F(PcControlsTest, TheMenuAsksBeforeQuittingAndNoOrEscapeStays) {
    const std::string never = file("never.png");
    // Escape, Escape on the dialog (no); Escape, No; once the menu's opening has brought in the
    // red close button, that, then Yes.
    Output result =
        run("--headless --mute --start menu --frames 900 " +
            scriptOption(std::string("30 key back\n") + "50 key back\n" + "70 key back\n" +
                         "90 tap " + kRightButton + "\n" + "420 tap 1830 1000\n" + "440 tap " +
                         kLeftButton + "\n" + "600 screenshot never.png\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.count("desktop: asking before quitting"), 3) << result.output;
    EXPECT_EQ(result.count("desktop: quit cancelled"), 2) << result.output;
    EXPECT_EQ(result.count("desktop: quit confirmed"), 1) << result.output;
    EXPECT_FALSE(std::filesystem::exists(never)) << "the program ended on Yes";
}

TEST_F(PcControlsTest, TheMapsBackButtonOpensTheLevelSelect) {
    Output result = run("--headless --mute --start map:2 --frames 200 " +
                        scriptOption(std::string("30 tap ") + kMapBack + "\n" + "100 quit\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("running scene: LevelScene")) << result.output;
    EXPECT_FALSE(result.has("BUSTOP PRESSED")) << result.output;
}

} // namespace
