// Walks a new player's first minutes through the real program, headless: splash, poster, menu,
// district and stop choice, two runs ending in a crash, the menu again and the store.
#include "ProgramFolderTest.h"
#include "economy/Store.h"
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
constexpr char kResultsMenu[] = "658 223";
constexpr char kResultsReplay[] = "1259 223";
constexpr char kStoreBuy[] = "1224 265";

class NewPlayerWalkTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Pictures stay for a person to look at.
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override {
        // The catalogue read back from the kit is autoreleased: no frame drains it here.
        engine::AutoreleasePool::current().drain();
        ProgramFolderTest::TearDown();
    }

    // Runs the program on the script; returns its exit status, output in output_.
    int walk(const std::string& script, const std::string& extra = "") {
        ProgramRun::Output result = run("--headless --mute " + extra + " " + scriptOption(script));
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
        for (const std::string& s : matches("results: \\w+, score (\\d+)"))
            scores.push_back(std::stoi(s));
        return scores;
    }

    std::string shot(const std::string& name) const {
        return " screenshot " + shots_ + "/" + name + ".png\n";
    }

    std::string shots_ = "/tmp/walk";
    std::string output_;
};

} // namespace

TEST_F(NewPlayerWalkTest, ANewPlayerReachesARunReplaysItAndVisitsTheStore) {
    // No script can outride the obstacles for the 30 s a stop needs, so both runs end in a
    // crash: REPLAY after the first, the menu after the second.
    std::string script =
        "200" + shot("01-splash") + "330" + shot("02-poster") + "590" + shot("03-menu") +
        "600 tap " + kMenuPlay + "\n710" + shot("04-districts") + "720 tap " + kDistrictZeroCard +
        "\n840" + shot("05-map") + "850 tap " + kStopZeroPin + "\n1000" + shot("06-run") + "1590" +
        shot("07-failure") + "1600 tap " + kResultsReplay + "\n1700" + shot("08-replay") + "2340" +
        shot("09-failure-again") + "2360 tap " + kResultsMenu + "\n2500" + shot("10-menu-again") +
        "2510 tap " + kMenuStore + "\n2650" + shot("11-store") + "2660 tap " + kStoreBuy +
        "\n2720" + shot("12-store-after-buy") + "2730 quit\n";
    ASSERT_EQ(walk(script), 0) << output_;

    const std::vector<std::string> expected = {"Splash",     "PosterScene",  "MainScene",
                                               "LevelScene", "BustopSelect", "GamePlay",
                                               "GamePlay",   "MainScene",    "StoreScene"};
    EXPECT_EQ(scenes(), expected) << output_;
    EXPECT_EQ(matches("results: (\\w+)"), (std::vector<std::string>{"failure", "failure"}))
        << output_;
    EXPECT_NE(output_.find("buy refused: \"grenade\""), std::string::npos) << output_;
    std::vector<int> scores = runScores();
    ASSERT_EQ(scores.size(), 2u) << output_;

    // The stop keeps the best score of its runs.
    engine::StoredSettings settings(dataDir() + "/settings.sqlite");
    EXPECT_EQ(settings.getInt("Leventis", -1), std::max(scores[0], scores[1]));

    // Every coin picked up in both runs is in the kit, and the refused grenade took none.
    economy::Store store(dataDir() + "/economy.sqlite");
    ASSERT_TRUE(store.initialize(ProgramRun::kEconomySecret, VantuRiderAssets::create(), {}));
    economy::Error error;
    int coins = store.getBalance(VantuRiderAssets::kCoins, error);
    EXPECT_EQ(coins, scores[0] + scores[1]);
    ASSERT_LT(coins, VantuRiderAssets::kGrenadePrice) << "the walk can afford a purchase now";
    EXPECT_EQ(store.getBalance(VantuRiderAssets::kGrenade, error), 0);
}

TEST_F(NewPlayerWalkTest, FromTheMapAStopsPinStartsARunThatReplaysAndLeavesForTheMenu) {
    // The stop stays out of reach (see above), so the walk leaves through the menu button.
    std::string script = "60" + shot("map-01-map") + "70 tap " + kStopZeroPin + "\n300" +
                         shot("map-02-run") + "800" + shot("map-03-failure") + "810 tap " +
                         kResultsReplay + "\n1550" + shot("map-04-failure-again") + "1560 tap " +
                         kResultsMenu + "\n1700" + shot("map-05-menu") + "1710 quit\n";
    ASSERT_EQ(walk(script, "--start map:0"), 0) << output_;

    const std::vector<std::string> expected = {"BustopSelect", "GamePlay", "GamePlay", "MainScene"};
    EXPECT_EQ(scenes(), expected) << output_;
    std::vector<int> scores = runScores();
    ASSERT_EQ(scores.size(), 2u) << output_;
    engine::StoredSettings settings(dataDir() + "/settings.sqlite");
    EXPECT_EQ(settings.getInt("Leventis", -1), std::max(scores[0], scores[1]));
}
