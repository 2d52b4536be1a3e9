// A PC player getting into play quickly, in the real program: a press skips the splash and the
// poster, a menu come back to answers at once, a new player's first run shows the controls hint
// once, and the power-up keys take the HUD buttons' way (refused while paused).
#include "ProgramFolderTest.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/StoredSettings.h"
#include "goods/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr char kMenuPlay[] = "960 529";

class QuickStartTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Pictures stay for a person to look at, beside the test program in the build folder.
        shots_ = (std::filesystem::current_path() / "quick-start-shots").string();
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override {
        // The catalogue read back from the kit is autoreleased: no frame drains it here.
        engine::AutoreleasePool::current().drain();
        ProgramFolderTest::TearDown();
    }

    // Runs the program headless on the script; its output in output_, its status returned.
    int play(const std::string& script, const std::string& extra = "") {
        ProgramRun::Output result =
            run("--headless --mute --shots " + shots_ + " " + extra + " " + scriptOption(script));
        output_ = result.output;
        return result.status;
    }

    std::vector<std::string> scenes() const {
        std::vector<std::string> found;
        std::regex re("running scene: (\\w+)");
        for (auto it = std::sregex_iterator(output_.begin(), output_.end(), re);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str());
        return found;
    }

    // How often the last launch printed text.
    int logged(const std::string& text) const {
        ProgramRun::Output output;
        output.output = output_;
        return output.count(text);
    }

    int balance(const char* item) {
        goods::Store store(dataDir() + "/economy.sqlite");
        EXPECT_TRUE(store.initialize(ProgramRun::kEconomySecret, VantuRiderAssets::create(), {}));
        goods::Error error;
        return store.getBalance(item, error);
    }

    std::string shots_;
    std::string output_;
};

using Scenes = std::vector<std::string>;

} // namespace

TEST_F(QuickStartTest, APressSkipsTheSplashAndThePosterOnceTheyAreShown) {
    // The splash's fade to the poster takes 30 frames; the poster answers after it.
    ASSERT_EQ(play("30 key space\n75 tap 960 540\n110 screenshot skipped-to-menu.png\n120 quit\n"),
              0)
        << output_;
    EXPECT_EQ(scenes(), (Scenes{"Splash", "PosterScene", "MainScene"})) << output_;
}

TEST_F(QuickStartTest, PressesFromBeforeTheSplashWasShownDoNotSkipIt) {
    // Frame 0's input is handled before the splash enters (and before its sound plays).
    ASSERT_EQ(play("0 key space\n0 tap 960 540\n150 quit\n"), 0) << output_;
    EXPECT_EQ(scenes(), (Scenes{"Splash"})) << output_;
}

TEST_F(QuickStartTest, TheMenusOpeningPlaysOnItsFirstArrivalAndAReturnAnswersAtOnce) {
    // PLAY pops up about a second into the opening: the early tap finds nothing. Back from the
    // district select (a 0.3 s fade), PLAY answers straight after the fade.
    const std::string script = std::string("20 tap ") + kMenuPlay + "\n150 tap " + kMenuPlay +
                               "\n250 key back\n275 screenshot menu-on-return.png\n285 tap " +
                               kMenuPlay + "\n360 quit\n";
    ASSERT_EQ(play(script, "--start menu"), 0) << output_;
    EXPECT_EQ(scenes(), (Scenes{"MainScene", "LevelScene", "MainScene", "LevelScene"})) << output_;
}

TEST_F(QuickStartTest, ANewPlayersFirstRunShowsTheControlsHintAndTheNextDoesNot) {
    ASSERT_EQ(play("60 screenshot first-run-hint.png\n90 quit\n", "--start run:0:0"), 0) << output_;
    EXPECT_EQ(logged("controls hint shown"), 1) << output_;
    {
        engine::StoredSettings settings(dataDir() + "/settings.sqlite");
        EXPECT_TRUE(settings.getBool("controls_hint_shown", false));
    }
    ASSERT_EQ(play("90 quit\n", "--start run:0:0"), 0) << output_;
    EXPECT_EQ(logged("controls hint shown"), 0) << output_;
}

TEST_F(QuickStartTest, PowerUpKeysUseTheHudsButtonsAndNotWhilePaused) {
    // Two helmets before the first launch; no gun.
    {
        std::filesystem::create_directories(dataDir());
        goods::Store gift(dataDir() + "/economy.sqlite");
        ASSERT_TRUE(gift.initialize(ProgramRun::kEconomySecret, VantuRiderAssets::create(), {}));
        goods::Error error;
        ASSERT_TRUE(gift.give(VantuRiderAssets::kHelmet, 2, error));
    }
    // Paused (the run's dialog), 2 is not heard; running again, it takes a helmet; 1 finds no
    // gun in stock.
    ASSERT_EQ(play("30 key p\n40 key 2\n50 key p\n60 key 2\n62 screenshot helmet-by-key.png\n"
                   "70 key 1\n90 quit\n",
                   "--start run:0:0"),
              0)
        << output_;
    EXPECT_EQ(balance(VantuRiderAssets::kHelmet), 1) << output_;
    EXPECT_EQ(balance(VantuRiderAssets::kGun), 0) << output_;
}
