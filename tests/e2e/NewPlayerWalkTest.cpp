// Walks a new player's first minutes through the real program, headless: splash, poster, menu,
// district and stop choice, a run to the first bus stop, the next map, the menu again and a
// purchase in the store; and from the map, a run that crashes and is replayed.
#include "ProgramFolderTest.h"
#include "goods/Store.h"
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

    std::string shot(const std::string& name) const { return " screenshot " + name + ".png\n"; }

    std::string shots_;
    std::string output_;
};

} // namespace

TEST_F(NewPlayerWalkTest, ANewPlayerRidesToTheFirstStopGoesOnToTheMapAndBuysInTheStore) {
    // A gift before the first launch, so the walk can afford the store's first good.
    {
        std::filesystem::create_directories(dataDir());
        goods::Store gift(dataDir() + "/economy.sqlite");
        ASSERT_TRUE(gift.initialize(ProgramRun::kEconomySecret, VantuRiderAssets::create(), {}));
        goods::Error error;
        ASSERT_TRUE(gift.give(VantuRiderAssets::kCoins, VantuRiderAssets::kGrenadePrice, error));
    }
    // The autopilot rides the run (no script outrides the obstacles for the stop's 30 s) and
    // presses the completion's forward button; the script takes the rider back on the next map.
    std::string script = "200" + shot("01-splash") + "330" + shot("02-poster") + "590" +
                         shot("03-menu") + "600 tap " + kMenuPlay + "\n710" + shot("04-districts") +
                         "720 tap " + kDistrictZeroCard + "\n840" + shot("05-map") + "850 tap " +
                         kStopZeroPin + "\n850 autopilot on\n1000" + shot("06-run") + "3000" +
                         shot("07-stop-complete") + "3150" + shot("08-next-map") +
                         "3160 autopilot off\n3170 key back\n3300" + shot("09-districts-again") +
                         "3310 key back\n3450" + shot("10-menu-again") + "3460 tap " + kMenuStore +
                         "\n3600" + shot("11-store") + "3610 tap " + kStoreBuy + "\n3680" +
                         shot("12-store-after-buy") + "3690 quit\n";
    ASSERT_EQ(walk(script), 0) << output_;

    const std::vector<std::string> expected = {
        "Splash",   "PosterScene",  "MainScene",  "LevelScene", "BustopSelect",
        "GamePlay", "BustopSelect", "LevelScene", "MainScene",  "StoreScene"};
    EXPECT_EQ(scenes(), expected) << output_;
    EXPECT_EQ(matches("results: ([a-z ]+),"), (std::vector<std::string>{"stop complete"}))
        << output_;
    EXPECT_EQ(output_.find("buy refused"), std::string::npos) << output_;
    std::vector<int> scores = runScores();
    ASSERT_EQ(scores.size(), 1u) << output_;
    EXPECT_GT(scores[0], 0) << "the autopilot takes the coins on its way";

    // The first stop is reached and stored, and the run counted.
    engine::StoredSettings settings(dataDir() + "/settings.sqlite");
    EXPECT_EQ(settings.getInt("LEVEL_0", -1), 1);
    EXPECT_TRUE(settings.getBool("Leventis Is Played!", false));
    EXPECT_EQ(settings.getInt("number_of_games_played", -1), 1);
    EXPECT_GT(settings.getInt("Leventis", -1), 0) << "the segment's score on its starting stop";

    // The gift paid for the grenade; the run's coins are what is left.
    goods::Store store(dataDir() + "/economy.sqlite");
    ASSERT_TRUE(store.initialize(ProgramRun::kEconomySecret, VantuRiderAssets::create(), {}));
    goods::Error error;
    EXPECT_EQ(store.getBalance(VantuRiderAssets::kCoins, error), scores[0]);
    EXPECT_EQ(store.getBalance(VantuRiderAssets::kGrenade, error), 1);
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
