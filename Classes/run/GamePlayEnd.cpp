// The run layer's segment end: the failure after a crash or fall, the arrival at a bus stop, and
// the district's last stop with its unlock. Scores are worked out and stored here; the results
// overlays come in through showResultOverlay alone.
#include "run/GamePlay.h"

#include "economy/StoreEngine.h"
#include "levels/BustopManager.h"
#include "levels/LevelManager.h"
#include "online/GPGSManager.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/LevelCompleteScene.h"
#include "screens/LevelFailScene.h"

#include <cmath>

using namespace engine;

namespace {

// The names serve the "results:" log line alone. The switch has no default, so a compiler that
// warns about unhandled enum values points here when another ending is added.
const char* overlayName(GamePlay::ResultOverlay overlay) {
    switch (overlay) {
    case GamePlay::ResultOverlay::FAILURE:
        return "failure";
    case GamePlay::ResultOverlay::STOP_COMPLETE:
        return "stop complete";
    case GamePlay::ResultOverlay::DISTRICT_COMPLETE:
        return "district complete";
    case GamePlay::ResultOverlay::CREDITS:
        return "credits";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// Callers test the result for null before using it: a stop without a pin is passed over, and the
// ending still goes on to its overlay.
Bustop* pin(int index) {
    return BustopManager::getInstance()->getBustop(index);
}

} // namespace

// The 10 must match what setScore adds for a coin, or the share is wrong. With 20 coins shown and
// ScorePoint at 150, the result is 150 / 200 * 100 = 75.
double GamePlay::coinPercentage() const {
    const int maxCoins = maxCoinsDisplayed_ * 10;
    if (maxCoins <= 0)
        return 0;
    return static_cast<double>(ScorePoint) / static_cast<double>(maxCoins) * 100.0;
}

// Static and fed by its arguments alone, so it can be called without a run layer. It repeats the
// sum of coinPercentage; a change to the points per coin has to reach both.
int GamePlay::starsFor(int scorePoint, int maxCoinsDisplayed) {
    const int maxCoins = maxCoinsDisplayed * 10;
    if (maxCoins <= 0)
        return scorePoint > 0 ? 3 : 0;
    const double percentage =
        static_cast<double>(scorePoint) / static_cast<double>(maxCoins) * 100.0;
    // Both limits belong to the lower rating: exactly 25 gives one star and exactly 75 gives two.
    // A run that collected nothing although coins were shown is at 0 percent and still gets one
    // star.
    if (percentage <= 25)
        return 1;
    if (percentage <= 75)
        return 2;
    return 3;
}

// Adds the stored scores of the pins 0 to stops - 1. A null pin adds nothing, and a count of zero
// gives 0.
int GamePlay::districtScoreSum(int stops) const {
    int sum = 0;
    for (int i = 0; i < stops; ++i) {
        if (Bustop* stop = pin(i))
            sum += stop->getScore();
    }
    return sum;
}

// The coin score weighted by the segment's distance, plus the coin score itself. With ScorePoint
// 200 and a distance of 40 this is 200 * 40 / 20 + 200 = 600. The cast drops any fraction.
int GamePlay::reachedStopScore() const {
    const float distance = levelManager->getBustopDistance();
    return static_cast<int>(static_cast<float>(ScorePoint) * distance / 20 +
                            static_cast<float>(ScorePoint));
}

// The score must not be negative: the cast to an unsigned type would turn it into a huge number.
void GamePlay::submitToDistrictBoard(int score) const {
    GPGSManager::SubmitHighScore(static_cast<unsigned long long>(score),
                                 levelManager->getLeaderBoardID().c_str());
}

// Takes the coin figures as they stand at this moment, so the text, share and stars on one overlay
// agree. Only the total differs between endings, and each caller works that out.
void GamePlay::showResult(ResultOverlay overlay, int totalScore) {
    RunResult result;
    result.overlay = overlay;
    result.scoreText = scoreText_;
    result.totalScore = totalScore;
    result.percentage = coinPercentage();
    result.stars = starsFor(ScorePoint, maxCoinsDisplayed_);
    showResultOverlay(result);
}

// Reads the scores back from the pins, so a score just earned counts only if it was stored before
// this call.
void GamePlay::submitDistrictTotal() const {
    const int total = districtScoreSum(levelManager->getNoOfBusStops());
    GPGSManager::SubmitHighScore(static_cast<unsigned long long>(total),
                                 GPGSManager::overallLeaderboardId().c_str());
}

// The failure total is the distance part alone, without the coin score added on top: 200 points
// over a distance of 40 show 400, where reachedStopScore would give 600. The total is only shown;
// the district's board gets the score already stored at the current stop's pin.
void GamePlay::gameOver() {
    AudioEngine::getInstance()->stopBackgroundMusic(true);
    const float distance = levelManager->getBustopDistance();
    const float distanceScore = static_cast<float>(ScorePoint) * distance / 20;
    // Makes a late showBustop or switchBustop return at once, so a failed segment cannot also
    // count as an arrival.
    runOver_ = true;
    if (Bustop* stop = pin(levelManager->getCurrentBustop()))
        submitToDistrictBoard(stop->getScore());
    showResult(ResultOverlay::FAILURE, static_cast<int>(distanceScore));
}

void GamePlay::showBustop(float) {
    // A crash or fall already under way ends the segment (the timers stop a frame after the hit,
    // so the end timer can still fire in between).
    if (runOver_ || runEnding_)
        return;
    // From here on nothing on the road can end the segment in failure.
    segmentReached_ = true;
    // With five stops, a segment that started from stop 3 passes (4 < 5) and moves on to stop 4.
    // One that started from stop 4 fails the test (5 < 5) and takes the district's ending below,
    // leaving bustopNo as it is.
    if (bustopNo + 1 < levelManager->getNoOfBusStops()) {
        ++bustopNo;
        switchBustop();
        return;
    }
    // The district's last stop.
    unschedule(kShowBustopKey);
    // Counted after the first 3 seconds: the credits come 8 seconds after the arrival, the
    // district overlay 13.
    const float finalWait = level_ == 3 ? 5.0f : 10.0f;
    runAction(
        Sequence::create({DelayTime::create(3), CallFunc::create([this] { unlockNextDistrict(); }),
                          DelayTime::create(finalWait), CallFunc::create([this] {
                              if (level_ == 3)
                                  showCredits();
                              else
                                  completeDistrict();
                          })}));
}

void GamePlay::switchBustop() {
    if (runOver_)
        return;
    unschedule(kShowBustopKey);
    // Must come before the pin is looked up: getCurrentBustop then gives the stop just reached,
    // which is the one to enable.
    levelManager->setCurrentBusstopCount(bustopNo);
    if (Bustop* reached = pin(levelManager->getCurrentBustop()))
        reached->enable(true);
    levelManager->setShowBustopBoard(true);
    // The spawn timers stop as the sequence starts, and the score and overlay follow 3 seconds
    // later. Until then the stop's own score is not stored.
    runAction(
        Sequence::create({CallFunc::create([this] {
                              unschedule(kPlaceObstaclesKey);
                              unschedule(kPlaceCoinsKey);
                              unschedule(kPlacePowerupsKey);
                          }),
                          DelayTime::create(3), CallFunc::create([this] { completeStop(); })}));
}

void GamePlay::unlockNextDistrict() {
    unschedule(kPlaceObstaclesKey);
    unschedule(kPlaceCoinsKey);
    unschedule(kPlacePowerupsKey);
    static const char* const kNextDistrict[] = {"level2", "level3", "level4"};
    // Levels 0 to 2 unlock "level2" to "level4", so level 1 unlocks "level3". Level 3 has no entry
    // in the table, and the range check keeps the index inside it.
    if (level_ >= 0 && level_ < 3)
        StoreEngine::getInstance()->setLevel(kNextDistrict[level_], true);
}

void GamePlay::completeStop() {
    // The road keeps going behind the overlay, faster.
    scrollSpeed_ += static_cast<float>(bustopNo);
    const int segmentScore = reachedStopScore();
    // The segment's own start, now one behind the current stop.
    if (Bustop* start = pin(levelManager->getCurrentBustop() - 1))
        start->setScore(segmentScore);
    // Comes after setScore, so the sum reads the fresh score if the segment's start is among the
    // stops added up.
    submitToDistrictBoard(districtScoreSum(levelManager->getSavedBustop()));
    showResult(ResultOverlay::STOP_COMPLETE, segmentScore);
}

// The score here is the distance part without the coins on top, as in gameOver. It is stored at
// the pin first because submitDistrictTotal adds up the pins.
void GamePlay::completeDistrict() {
    scrollSpeed_ += static_cast<float>(bustopNo);
    const float distance = levelManager->getBustopDistance();
    const int districtScore = static_cast<int>(static_cast<float>(ScorePoint) * distance / 20);
    // The last segment has not advanced the current stop: its own start is the current stop,
    // the pin the failure end reads too.
    if (Bustop* start = pin(levelManager->getCurrentBustop()))
        start->setScore(districtScore);
    submitToDistrictBoard(districtScore);
    submitDistrictTotal();
    const std::string achievement =
        GPGSManager::districtAchievementId(static_cast<int>(levelManager->getCurrentLevel()));
    // A district whose achievement id is empty unlocks nothing.
    if (!achievement.empty())
        GPGSManager::UnlockAchievement(achievement.c_str());
    showResult(ResultOverlay::DISTRICT_COMPLETE, districtScore);
}

void GamePlay::showCredits() {
    const int segmentScore = reachedStopScore();
    submitToDistrictBoard(segmentScore);
    submitDistrictTotal();
    showResult(ResultOverlay::CREDITS, segmentScore);
}

// Shows the overlay for an ending whose scores are already worked out; nothing is stored or
// submitted here. If a panel cannot be created its case is skipped, but the result is still logged
// and kept.
void GamePlay::showResultOverlay(const RunResult& result) {
    // The dimming sprite covers exactly the screen, under the overlay.
    if (!dimOverlay_) {
        dimOverlay_ = Sprite::create("whitebh.jpg");
        if (dimOverlay_) {
            dimOverlay_->setColor(Color3B::kBlack);
            dimOverlay_->setAnchorPoint(Vec2(0, 0));
            const Size size = dimOverlay_->getContentSize();
            // Guards the divisions below. A picture 100 wide on a 1920 wide game box is scaled by
            // 19.2.
            if (size.width > 0 && size.height > 0)
                dimOverlay_->setScale(gameBox_.size.width / size.width,
                                      gameBox_.size.height / size.height);
            dimOverlay_->setOpacity(80);
            // One step under the 10000 of the overlays, so the panel stays bright while the run
            // behind it is dimmed.
            addChild(dimOverlay_, 9999);
        }
    }
    // A missing layout, or a child that is absent or not a text, is passed over silently.
    auto setLabel = [](Node* layout, const char* name, const std::string& text) {
        if (auto* label = layout ? layout->getChildByName<ui::Text*>(name) : nullptr)
            label->setString(text);
    };
    switch (result.overlay) {
    case ResultOverlay::FAILURE:
        if (LevelFailScene* layer = LevelFailScene::create()) {
            addChild(layer, 10000);
            setLabel(LevelFailScene::getTheScene(), "score", result.scoreText);
            setLabel(LevelFailScene::getTheScene(), "score_Copy",
                     std::to_string(result.totalScore));
        }
        break;
    case ResultOverlay::STOP_COMPLETE:
    case ResultOverlay::DISTRICT_COMPLETE:
        if (LevelCompleteScene* layer = LevelCompleteScene::create()) {
            addChild(layer, 10000);
            // Before the animation: it names the next district instead of the stop.
            if (result.overlay == ResultOverlay::DISTRICT_COMPLETE)
                LevelCompleteScene::setFinished(true);
            layer->playAnimation();
            setLabel(LevelCompleteScene::getTheScene(), "NOOFCOINSTEXT", result.scoreText);
            setLabel(LevelCompleteScene::getTheScene(), "TOTALSCORENO",
                     std::to_string(result.totalScore));
            // A rating of 0 matches none of these, and no star animation plays.
            if (result.stars == 1)
                layer->PlayStar1();
            else if (result.stars == 2)
                layer->PlayStar2();
            else if (result.stars == 3)
                layer->PlayStar3();
        }
        break;
    case ResultOverlay::CREDITS:
        if (Node* credits = LayoutLoader::createNode("CreditsLayer2.csb")) {
            addChild(credits, 10000);
            if (ActionTimeline* timeline = LayoutLoader::createTimeline("CreditsLayer2.csb")) {
                credits->runAction(timeline);
                // Slows the credits to 1 / 3.5 of their speed: ten seconds of animation take 35.
                // They play once, without looping.
                timeline->setTimeSpeed(timeline->getTimeSpeed() / 3.5f);
                timeline->gotoFrameAndPlay(0, timeline->getDuration(), false);
            }
        }
        break;
    }
    Log::write(LogLevel::INFO, "main", "results: %s, score %s, total %i, coins %.0f%%, stars %i",
               overlayName(result.overlay), result.scoreText.c_str(), result.totalScore,
               result.percentage, result.stars);
    // The timer set in addHudExtras waits for this list to fill and then hides the progress bar
    // and the pause button.
    shownResults_.push_back(result);
}
