/*
 * Tests how a segment of a run ends: at an intermediate stop, at a district's last stop, or in a
 * crash. Most tests call showBustop(0) themselves instead of riding the whole distance, then step
 * time past the overlay's delay and read getShownResults(). The stop number advances at arrival
 * while the result follows seconds later, so checks are made on both sides of that wait. Whichever
 * comes first, crash or arrival, decides the ending, and the other must then change nothing.
 * Stops, levels and the store are singletons shared with the run under test.
 */
#include "GamePlayTest.h"

#include "economy/StoreEngine.h"
#include "engine/ui/Text.h"
#include "screens/LevelCompleteScene.h"
#include "screens/LevelFailScene.h"

#include <cmath>

using namespace engine;

namespace {

class GamePlayEndTest : public GamePlayTest {
protected:
    static Bustop* pin(int i) { return BustopManager::getInstance()->getBustop(i); }
    // Scores n coins on the current run and returns their points, ten a coin, so coinsCollected(4)
    // gives 40. A run must have been started, since the current run layer is used unchecked.
    static int coinsCollected(int n) {
        for (int i = 0; i < n; ++i)
            RunLayer::getCurrent()->setScore();
        return n * 10;
    }
    // What the run handed to the game services, in order ("score N for leaderboard ID",
    // "achievement ID"): with no connection each call leaves a line.
    std::vector<std::string> gameServicesCalls() const {
        // The text between these two markers is the call itself: "main: achievement X: no
        // game-services connection" yields "achievement X".
        const std::string prefix = "main: ", suffix = ": no game-services connection";
        std::vector<std::string> calls;
        for (const std::string& line : logLines()) {
            const size_t end = line.find(suffix);
            // Both markers are required, so other lines of the log are skipped; the order of the
            // log is kept, which lets tests check the order of the calls.
            if (line.rfind(prefix, 0) == 0 && end != std::string::npos)
                calls.push_back(line.substr(prefix.size(), end - prefix.size()));
        }
        return calls;
    }
};

} // namespace

TEST_F(GamePlayEndTest, ReachingAnIntermediateStopAdvancesAndStoresTheSegmentScore) {
    startQuietRun(MUSHIN, 2);
    const int score = coinsCollected(4);
    // Four coins collected of eight shown makes the 50 % and the two stars expected below.
    run_->setMaxCoinsDisplayed(8);
    const float speed = run_->getScrollSpeed();
    EXPECT_FALSE(pin(3)->isEnabled());

    run_->showBustop(0);
    // The stop number, the new stop's pin and the board change at once, before any frame is
    // stepped.
    EXPECT_EQ(bustopNo, 3);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentBustop(), 3);
    EXPECT_TRUE(pin(3)->isEnabled());
    EXPECT_TRUE(LevelManager::getInstance()->getShowBustopBoard());
    EXPECT_FALSE(run_->isScheduled(GamePlay::kShowBustopKey));
    // The placing timers are checked after two frames, not directly after the call.
    stepFrames(2);
    EXPECT_FALSE(run_->isScheduled(GamePlay::kPlaceObstaclesKey));
    EXPECT_FALSE(run_->isScheduled(GamePlay::kPlaceCoinsKey));
    EXPECT_FALSE(run_->isScheduled(GamePlay::kPlacePowerupsKey));
    EXPECT_TRUE(run_->isScheduled(GamePlay::kScrollLandKey)) << "the road keeps moving";
    EXPECT_TRUE(run_->getShownResults().empty());

    // The overlay is due three seconds after arrival; the extra tenth puts the check past it.
    stepSeconds(3.1);
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    const GamePlay::RunResult& result = run_->getShownResults()[0];
    EXPECT_EQ(result.overlay, GamePlay::ResultOverlay::STOP_COMPLETE);
    // The stop's board has gone by meanwhile, lengthening the segments.
    const float distance = LevelManager::getInstance()->getBustopDistance();
    // An intermediate stop pays the distance bonus plus the points themselves: 40 points over a
    // distance of 30 would make 40 * 30 / 20 + 40 = 100. The cast drops any fraction.
    const int segmentScore = static_cast<int>(score * distance / 20 + score);
    EXPECT_EQ(result.totalScore, segmentScore);
    // The score text shows the points from coins, not the total with its bonus.
    EXPECT_EQ(result.scoreText, "40");
    EXPECT_DOUBLE_EQ(result.percentage, 50);
    EXPECT_EQ(result.stars, 2);
    ASSERT_NE(LevelCompleteScene::getTheScene(), nullptr) << "the completion layer is shown";
    auto* total = LevelCompleteScene::getTheScene()->getChildByName<ui::Text*>("TOTALSCORENO");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getString(), std::to_string(segmentScore));
    // The total is stored on stop 2, where the segment began, and not on stop 3, which was just
    // reached.
    EXPECT_EQ(pin(2)->getScore(), segmentScore) << "the segment's own start";
    EXPECT_FLOAT_EQ(run_->getScrollSpeed(), speed + 3);
}

TEST_F(GamePlayEndTest, TheLastStopUnlocksTheNextDistrictAndCompletesIt) {
    startRun(MARINA, 8);
    // Just the obstacle timer is stopped by hand; the coin and pickup timers are checked further
    // down, once the district has ended.
    run_->unschedule(GamePlay::kPlaceObstaclesKey);
    clearRoad();
    const int score = coinsCollected(2);
    run_->showBustop(0);
    EXPECT_EQ(bustopNo, 8) << "no stop after the last";
    EXPECT_FALSE(run_->isScheduled(GamePlay::kShowBustopKey));
    // The next district is still locked at arrival and opens within the following 3.1 seconds,
    // well before the overlay.
    EXPECT_FALSE(StoreEngine::getInstance()->getLevel("level2"));
    stepSeconds(3.1);
    EXPECT_TRUE(StoreEngine::getInstance()->getLevel("level2"));
    EXPECT_FALSE(run_->isScheduled(GamePlay::kPlaceCoinsKey));
    EXPECT_FALSE(run_->isScheduled(GamePlay::kPlacePowerupsKey));
    // This brings the time since arrival to 12.6 seconds, with no overlay yet; the next step, to
    // 13.6, must show it.
    stepSeconds(9.5);
    EXPECT_TRUE(run_->getShownResults().empty());
    stepSeconds(1);
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    const GamePlay::RunResult& result = run_->getShownResults()[0];
    EXPECT_EQ(result.overlay, GamePlay::ResultOverlay::DISTRICT_COMPLETE);
    const float distance = LevelManager::getInstance()->getBustopDistance();
    // Unlike at an intermediate stop, the points are not added on top of the bonus. With 20 points
    // the total is simply the distance with its fraction dropped.
    EXPECT_EQ(result.totalScore, static_cast<int>(score * distance / 20));
    EXPECT_EQ(result.percentage, 0) << "no coin counted as shown: no division";
    EXPECT_EQ(result.stars, 3) << "a score with no coin shown earns three stars";
    // The stop may hold more than this segment's total, so a lower bound is checked.
    EXPECT_GE(pin(8)->getScore(), result.totalScore);

    // The segment's score on the district's board, the district's total on the overall board,
    // then the district's completion achievement (no connection here: each call says so).
    int total = 0;
    // The overall board gets the sum over the district's stops, not this segment's total.
    for (int i = 0; i < LevelManager::getInstance()->getNoOfBusStops(); ++i)
        total += pin(i)->getScore();
    const std::vector<std::string> calls = gameServicesCalls();
    const std::vector<std::string> expected = {
        "score " + std::to_string(result.totalScore) + " for leaderboard VV-LEADERBOARD-MAR",
        "score " + std::to_string(total) + " for leaderboard VV-LEADERBOARD-ALL",
        "achievement VV-ACHIEVEMENT-MAR",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(GamePlayEndTest, LekkisLastStopShowsTheCreditsAndUnlocksNothing) {
    startQuietRun(LEKKI, 13);
    run_->showBustop(0);
    // The credits are looked for 8.2 seconds after arrival, sooner than the other district's
    // completion overlay appears.
    stepSeconds(3.1 + 5.1);
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    EXPECT_EQ(run_->getShownResults()[0].overlay, GamePlay::ResultOverlay::CREDITS);
    EXPECT_EQ(run_->getShownResults()[0].percentage, 0);
    EXPECT_EQ(run_->getShownResults()[0].stars, 0) << "no score, no coin shown: no stars";
    for (const char* key : {"level2", "level3", "level4"})
        EXPECT_FALSE(StoreEngine::getInstance()->getLevel(key)) << key;
    // Both scores are sent even when they are zero.
    const std::vector<std::string> expected = {
        "score 0 for leaderboard VV-LEADERBOARD-LEK",
        "score 0 for leaderboard VV-LEADERBOARD-ALL",
    };
    EXPECT_EQ(gameServicesCalls(), expected) << "the credits unlock no achievement";
}

TEST_F(GamePlayEndTest, AFailedRunReachesNoStop) {
    startRun(MUSHIN, 1);
    clearRoad();
    // A barrel in the rider's own lane, close enough to be hit within the three seconds that
    // follow.
    placeObstacle(OBSTACLE_BARREL, run_->getRider()->getCurrentLane(), 500);
    stepSeconds(3);
    ASSERT_TRUE(run_->isRunOver());
    // An arrival after the run is over must be ignored: the stop number stays 1, stop 2 stays
    // locked and the failure remains the one result.
    run_->showBustop(0);
    EXPECT_EQ(bustopNo, 1);
    EXPECT_FALSE(pin(2)->isEnabled());
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    EXPECT_EQ(run_->getShownResults()[0].overlay, GamePlay::ResultOverlay::FAILURE);
    EXPECT_NE(LevelFailScene::getTheScene(), nullptr) << "the failure layer is shown";
}

TEST(GamePlayStars, ComeFromTheShareOfShownCoinsCollectedWithoutDividingByZero) {
    struct Case {
        int score, shown, stars;
    };
    // Each row is points, coins shown, stars. The share is points / 10 / shown: 70 points of 8
    // coins is 87.5 % and earns three, while 60 of 8 is exactly 75 % and earns two. With no coin
    // shown, any points earn three stars and none earn zero; no points with five coins shown still
    // earn one.
    const Case cases[] = {
        {0, 0, 0},  {10, 0, 3}, {10, 4, 1}, {20, 8, 1}, // 25 % exactly: one
        {30, 4, 2}, {60, 8, 2}, {70, 8, 3}, {40, 4, 3}, // 75 % exactly: two
        {0, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GamePlay::starsFor(c.score, c.shown), c.stars)
            << c.score << " points, " << c.shown << " coins shown";
}

TEST_F(GamePlayEndTest, TheSegmentTimerFiresAfterTheBusStopDistance) {
    startRun(MARINA, 0);
    run_->unschedule(GamePlay::kPlaceObstaclesKey);
    clearRoad();
    // The stop distance is used as a time in seconds, so the two steps check a tenth before and a
    // tenth after the timer is due.
    const float distance = LevelManager::getInstance()->getBustopDistance();
    stepSeconds(distance - 0.1);
    EXPECT_EQ(bustopNo, 0);
    EXPECT_FALSE(run_->isRunEnding());
    stepSeconds(0.2);
    EXPECT_EQ(bustopNo, 1);
    EXPECT_EQ(run_->getPlacedPowerUps().size(), 1u) << "one pickup, 10 s before the stop";
}

// --- one ending per segment ------------------------------------------------------------------

struct ArrivalCase {
    LEVEL district;
    int stop;
    ObstacleType kind;
    double overlayAfter; // seconds from arrival to the overlay
    GamePlay::ResultOverlay overlay;
};

// Runs one test over several districts and obstacles, with the helpers of the end tests.
class GamePlayArrivalTest : public GamePlayEndTest,
                            public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(GamePlayArrivalTest, NothingOnTheRoadEndsASegmentOnceItsStopIsReached) {
    const ArrivalCase& c = GetParam();
    startQuietRun(c.district, c.stop);
    run_->showBustop(0);
    // A pothole logs a ditch fall and other obstacles a collision, so the matching line has to be
    // counted.
    const char* hit = c.kind == OBSTACLE_POTHOLE ? "Ditch fall event dispatched..."
                                                 : "Collision event dispatched...";
    // Before the overlay, then after it.
    for (double wait : {0.0, c.overlayAfter + 0.1}) {
        // The first pass places its obstacle right at arrival. The second starts a second later
        // and waits out the whole overlay delay, so its obstacle comes when the result is already
        // up.
        stepSeconds(wait);
        const int hits = countLogged(hit);
        placeObstacle(c.kind, rider()->getCurrentLane(), 500);
        stepSeconds(1);
        // Proves that the hit took place; without it, a missed obstacle would look the same as a
        // hit that was rightly ignored.
        EXPECT_GT(countLogged(hit), hits) << "the rider met the obstacle";
        EXPECT_FALSE(run_->isRunEnding());
        EXPECT_TRUE(run_->isScheduled(GamePlay::kScrollLandKey)) << "the road keeps going";
    }
    stepSeconds(3);
    // Two hits and an arrival must still leave a single result.
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    EXPECT_EQ(run_->getShownResults()[0].overlay, c.overlay);
    EXPECT_FALSE(run_->isRunOver());
    EXPECT_EQ(LevelFailScene::getTheScene(), nullptr);
}

// The delays count from arrival: 3 seconds at an intermediate stop and 13 at a district's last
// one. The kinds cover both ways of being hit.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, GamePlayArrivalTest,
    ::testing::Values(
        ArrivalCase{MUSHIN, 2, OBSTACLE_BARREL, 3, GamePlay::ResultOverlay::STOP_COMPLETE},
        ArrivalCase{MUSHIN, 2, OBSTACLE_POTHOLE, 3, GamePlay::ResultOverlay::STOP_COMPLETE},
        ArrivalCase{MARINA, 8, OBSTACLE_TIRE, 13, GamePlay::ResultOverlay::DISTRICT_COMPLETE}));

TEST_F(GamePlayEndTest, ACrashJustBeforeTheEndTimerFiresEndsTheSegmentInFailure) {
    startQuietRun(MUSHIN, 2);
    placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane(), 500);
    // Stops in the very frame the crash is noticed, since the arrival has to come after the hit
    // but before the run is over. Forty frames bound the wait.
    for (int i = 0; i < 40 && !run_->isRunEnding(); ++i)
        stepFrames(1);
    ASSERT_TRUE(run_->isRunEnding());
    // The end timer fires in the frame of the hit, before the run stops its timers.
    run_->showBustop(0);
    stepSeconds(4);
    // The crash came first, so the arrival neither advances the stop nor opens the next one, and
    // failure is the sole result.
    EXPECT_EQ(bustopNo, 2);
    EXPECT_FALSE(pin(3)->isEnabled());
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    EXPECT_EQ(run_->getShownResults()[0].overlay, GamePlay::ResultOverlay::FAILURE);
}
