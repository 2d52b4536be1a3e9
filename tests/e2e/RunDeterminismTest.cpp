// Replays one scripted LEKKI run (lane changes and jumps) in the real program, headless, and
// checks that frame 900 is the same in two runs and the same as the last one looked at. By then
// the run has ended: the frozen road with the rider, obstacles and coins where they stopped,
// under the overlay with the run's coins and distance, so any change to the run changes it.
#include "ProgramFolderTest.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// FNV-1a (64-bit) over the frame's RGBA bytes, printed as the test's constant.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The frame at 900 of the script below, checked by eye: the rider has collected 20 coins and
// crashed into a barrel, under the game-over overlay (its score 110). Update it only after
// looking at the new frame the failure names.
constexpr uint64_t kFrame900Hash = 0xb301e1e471c2c269ull;

// Lane changes both ways, jumps on the ground and in flight, a lane change in the air.
constexpr const char* kSteering = "40 key up\n"
                                  "95 key space\n"
                                  "150 key down\n"
                                  "210 key up\n"
                                  "212 key up\n"
                                  "300 key space\n"
                                  "310 key down\n"
                                  "420 key down\n"
                                  "480 key space\n"
                                  "560 key up\n"
                                  "640 key space\n"
                                  "700 key up\n"
                                  "760 key down\n"
                                  "820 key space\n"
                                  "860 key down\n";

class RunDeterminismTest : public ProgramFolderTest {
protected:
    // The options that play the script in a data directory of its own, so two launches can run
    // side by side; frame 900 goes to NAME.png beside the script.
    std::string options(const std::string& name) {
        return "--headless --mute --start run:3:0 --frames 901 " +
               scriptOption(std::string(kSteering) + "900 screenshot " + name + ".png\n",
                            name + ".txt");
    }
};

} // namespace

TEST_F(RunDeterminismTest, AScriptedLekkiRunEndsOnTheSameFrameEveryTime) {
    std::string firstShot = file("first.png"), secondShot = file("second.png");
    ProgramRun firstRun(file("first-data"), options("first"));
    ProgramRun secondRun(file("second-data"), options("second"));
    const ProgramRun::Output first = firstRun.finish();
    const ProgramRun::Output second = secondRun.finish();
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    ASSERT_TRUE(first.has("running scene: GamePlay")) << first.output;
    EXPECT_FALSE(first.has("[error]")) << first.output;

    engine::Image firstFrame, secondFrame;
    std::string error;
    ASSERT_TRUE(firstFrame.load(firstShot, error)) << error << "\n" << first.output;
    ASSERT_TRUE(secondFrame.load(secondShot, error)) << error;
    ASSERT_EQ(firstFrame.pixels(), secondFrame.pixels())
        << "two runs of one script drew different frames";

    const uint64_t hash = fnv1a(firstFrame.pixels());
    if (hash != kFrame900Hash) {
        // Keep the frame for the reviewer before the fixture removes the folder.
        std::string kept =
            (std::filesystem::temp_directory_path() / "vv-determinism-frame900.png").string();
        std::filesystem::copy_file(firstShot, kept,
                                   std::filesystem::copy_options::overwrite_existing);
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
        ADD_FAILURE() << "the run's frame 900 changed (hash " << text << "): look at " << kept
                      << " and, if the run is right, set kFrame900Hash to " << text;
    }
}
