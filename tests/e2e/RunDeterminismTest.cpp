// Replays one scripted LEKKI run (lane changes and jumps) in the real program, headless, and
// checks that frame 900 is the same in two runs and the same as the last one looked at. By then
// the run has ended: the frozen road with the rider, obstacles and coins where they stopped,
// under the overlay with the run's coins and distance, so any change to the run changes it.
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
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
// crashed into a barrel after 110 m, under the game-over overlay. Update it only after looking
// at the new frame the failure names.
constexpr uint64_t kFrame900Hash = 0xdb8117668b9d6c58ull;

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

class RunDeterminismTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vv-determinism-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Starts the script in a fresh data directory; the program runs while the caller starts
    // another (their output is a few lines, well within a pipe's buffer).
    FILE* start(const std::string& shot) {
        std::string name = std::filesystem::path(shot).stem().string();
        std::string script = dir + "/" + name + ".txt";
        std::ofstream(script) << kSteering << "900 screenshot " << shot << "\n";
        std::string command = "VANTU_ECONOMY_SECRET=determinism-test-secret-value " +
                              std::string(VV_BINARY_DIR) + "/vantu-viror --headless --mute" +
                              " --data-dir '" + dir + "/" + name + "-data'" +
                              " --start run:3:0 --frames 901 --script '" + script + "' 2>&1";
        return popen(command.c_str(), "r");
    }
    // Its output once it has ended.
    static std::string finish(FILE* pipe, int& status) {
        std::string output;
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        int raw = pclose(pipe);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return output;
    }

    std::string dir;
};

} // namespace

TEST_F(RunDeterminismTest, AScriptedLekkiRunEndsOnTheSameFrameEveryTime) {
    std::string firstShot = dir + "/first.png", secondShot = dir + "/second.png";
    FILE* firstRun = start(firstShot);
    FILE* secondRun = start(secondShot);
    ASSERT_TRUE(firstRun && secondRun);
    int status = -1, againStatus = -1;
    std::string output = finish(firstRun, status);
    std::string again = finish(secondRun, againStatus);
    ASSERT_EQ(status, 0) << output;
    ASSERT_EQ(againStatus, 0) << again;
    ASSERT_NE(output.find("running scene: GamePlay"), std::string::npos) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;

    engine::Image first, second;
    std::string error;
    ASSERT_TRUE(first.load(firstShot, error)) << error << "\n" << output;
    ASSERT_TRUE(second.load(secondShot, error)) << error;
    ASSERT_EQ(first.pixels(), second.pixels()) << "two runs of one script drew different frames";

    const uint64_t hash = fnv1a(first.pixels());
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
