// Walks a new player's first minutes through the real program, headless: the splash and the
// poster skipped with a tap, the menu, district and stop choice, a first run with its controls
// hint to the first bus stop, the next map, the menu again, a refused and a successful purchase
// in the store, and a run paused with Escape and left; and from the map, a run that crashes and
// is replayed.
#include "ProgramFolderTest.h"
#include "StoredEconomy.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// Positions on the 1920x1080 design screen, y up.
constexpr char kMenuPlay[] = "960 529";
constexpr char kMenuStore[] = "960 278";
constexpr char kDistrictZeroCard[] = "960 513";
constexpr char kStopZeroPin[] = "1844 145";
constexpr char kResultsReplay[] = "1259 223";
constexpr char kStoreBuy[] = "1224 265";
constexpr char kStorePreviousPage[] = "355 470";
constexpr char kStoreNextPage[] = "1565 470";
constexpr char kSplashAnywhere[] = "960 540";
constexpr char kPauseLeaveRun[] = "1195 490";

class NewPlayerWalkTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Pictures stay for a person to look at, beside the test program in the build folder.
        shots_ = (std::filesystem::current_path() / "walk-shots").string();
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override {
        // The catalogue read back from the kit is autoreleased: no frame drains it here.
        engine::AutoreleasePool::current().drain();
        ProgramFolderTest::TearDown();
    }

    // Runs the program on the script; returns its exit status, output in output_.
    int walk(const std::string& script, const std::string& extra = "") {
        ProgramRun::Output result =
            run("--headless --mute --shots " + shots_ + " " + extra + " " + scriptOption(script));
        output_ = result.output;
        result_ = result;
        return result.status;
    }

    std::vector<std::string> matches(const std::string& pattern) const {
        std::vector<std::string> found;
        std::regex re(pattern);
        for (auto it = std::sregex_iterator(output_.begin(), output_.end(), re);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str());
        return found;
    }
    std::vector<std::string> scenes() const { return matches("running scene: (\\w+)"); }
    std::vector<int> runScores() const {
        std::vector<int> scores;
        for (const std::string& s : matches("results: [a-z ]+, score (\\d+)"))
            scores.push_back(std::stoi(s));
        return scores;
    }

    int countOf(const std::string& text) const { return result_.count(text); }

    std::string shot(const std::string& name) const { return " screenshot " + name + ".png\n"; }

    std::string shots_;
    std::string output_;
    ProgramRun::Output result_;
};

} // namespace

TEST_F(NewPlayerWalkTest, ANewPlayerRidesToTheFirstStopGoesOnToTheMapAndBuysInTheStore) {
    // A gift before the first launch, so the walk can afford the store's first good.
    ASSERT_TRUE(stored_economy::giveCoins(dataDir(), VantuRiderAssets::kGrenadePrice));
    // A tap skips the splash once its sound has started, another the poster once it is on
    // screen. The autopilot rides the run (no script outrides the obstacles for the stop's
    // 30 s) and presses the completion's forward button; the script takes the rider back on the
    // next map. In the store the gun's page refuses (the gift and the run's coins are short of
    // it), the grenade's sells. A last run is paused with Escape and left.
    std::string script =
        "20" + shot("01-splash") + "30 tap " + kSplashAnywhere + "\n70" + shot("02-poster") +
        "75 tap " + kSplashAnywhere + "\n250" + shot("03-menu") + "260 tap " + kMenuPlay + "\n370" +
        shot("04-districts") + "380 tap " + kDistrictZeroCard + "\n500" + shot("05-map") +
        "510 tap " + kStopZeroPin + "\n510 autopilot on\n545" + shot("06-run-with-controls-hint") +
        "2660" + shot("07-stop-complete") + "2810" + shot("08-next-map") +
        "2820 autopilot off\n2830 key back\n2960" + shot("09-districts-again") +
        "2970 key back\n3110" + shot("10-menu-again") + "3120 tap " + kMenuStore + "\n3260" +
        shot("11-store") + "3270 tap " + kStoreNextPage + "\n3340 tap " + kStoreBuy + "\n3370" +
        shot("12-store-refused") + "3450 tap " + kStorePreviousPage + "\n3520 tap " + kStoreBuy +
        "\n3570" + shot("13-store-bought") + "3600 key back\n3700 tap " + kMenuPlay +
        "\n3810 tap " + kDistrictZeroCard + "\n3930 tap " + kStopZeroPin + "\n4050 key back\n4080" +
        shot("14-run-paused") + "4100 tap " + kPauseLeaveRun + "\n4220" + shot("15-after-leaving") +
        "4230 quit\n";
    ASSERT_EQ(walk(script), 0) << output_;

    const std::vector<std::string> expected = {
        "Splash",    "PosterScene",  "MainScene",    "LevelScene", "BustopSelect",
        "GamePlay",  "BustopSelect", "LevelScene",   "MainScene",  "StoreScene",
        "MainScene", "LevelScene",   "BustopSelect", "GamePlay",   "LevelScene"};
    EXPECT_EQ(scenes(), expected) << output_;
    EXPECT_EQ(matches("results: ([a-z ]+),"), (std::vector<std::string>{"stop complete"}))
        << output_;
    // The first run alone shows the controls hint.
    EXPECT_EQ(countOf("controls hint shown"), 1) << output_;
    EXPECT_EQ(countOf("buy refused"), 1) << output_;
    EXPECT_EQ(countOf("desktop: paused"), 1) << output_;
    EXPECT_EQ(countOf("desktop: left the run"), 1) << output_;
    std::vector<int> scores = runScores();
    ASSERT_EQ(scores.size(), 1u) << output_;
    EXPECT_GT(scores[0], 0) << "the autopilot takes the coins on its way";
    ASSERT_LT(scores[0], VantuRiderAssets::kGunPrice - VantuRiderAssets::kGrenadePrice)
        << "the gun must stay out of reach for the refusal";

    // The first stop is reached and stored, and the run counted; the run left reached nothing.
    engine::StoredSettings settings(dataDir() + "/settings.sqlite");
    EXPECT_EQ(settings.getInt("LEVEL_0", -1), 1);
    EXPECT_TRUE(settings.getBool("Leventis Is Played!", false));
    EXPECT_GT(settings.getInt("Leventis", -1), 0) << "the segment's score on its starting stop";

    // The gift paid for the grenade; the run's coins are what is left; no gun.
    EXPECT_EQ(stored_economy::balance(dataDir(), VantuRiderAssets::kCoins), scores[0]);
    EXPECT_EQ(stored_economy::balance(dataDir(), VantuRiderAssets::kGrenade), 1);
    EXPECT_EQ(stored_economy::balance(dataDir(), VantuRiderAssets::kGun), 0);
}

TEST_F(NewPlayerWalkTest, FromTheMapARiderReachesAStopCrashesReplaysAndGoesOnToTheNextMap) {
    // The autopilot rides to the first stop and on into the next segment; there the script
    // takes the rider back, which crashes; REPLAY, and the autopilot rides that segment to its
    // stop and the map after it.
    std::string script = "60" + shot("map-01-map") + "70 tap " + kStopZeroPin +
                         "\n70 autopilot on\n2200" + shot("map-02-stop-complete") + "2400" +
                         shot("map-03-map-after-stop") + "2600 autopilot off\n3200" +
                         shot("map-04-failure") + "3250 tap " + kResultsReplay +
                         "\n3320 autopilot on\n3400" + shot("map-05-replay") + "5840" +
                         shot("map-06-next-map") + "5850 quit\n";
    ASSERT_EQ(walk(script, "--start map:0"), 0) << output_;

    const std::vector<std::string> expected = {"BustopSelect", "GamePlay", "BustopSelect",
                                               "GamePlay",     "GamePlay", "BustopSelect"};
    EXPECT_EQ(scenes(), expected) << output_;
    EXPECT_EQ(matches("results: ([a-z ]+),"),
              (std::vector<std::string>{"stop complete", "failure", "stop complete"}))
        << output_;
    engine::StoredSettings settings(dataDir() + "/settings.sqlite");
    EXPECT_EQ(settings.getInt("LEVEL_0", -1), 2) << "two stops reached";
}
