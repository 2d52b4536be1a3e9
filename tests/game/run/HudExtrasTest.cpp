// The run HUD's extras, which GameHUD's switches turn on (the PC program does): the bar filling
// with the segment's time under the next stop's name, and the pause button.
#include "GamePlayTest.h"

#include "levels/LevelManager.h"
#include "run/GameHUD.h"

#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

class HudExtrasTest : public GamePlayTest {
protected:
    void TearDown() override {
        GameHUD::showSegmentProgress = false;
        GameHUD::pauseHandler = nullptr;
        GamePlayTest::TearDown();
    }

    float barPercent() const { return run_->getSegmentBar()->getPercentage(); }
};

TEST_F(HudExtrasTest, ThePhonesHudHasNeither) {
    startQuietRun(MARINA);
    EXPECT_EQ(run_->getSegmentBar(), nullptr);
    EXPECT_EQ(run_->getSegmentLabel(), nullptr);
    EXPECT_EQ(run_->getPauseButton(), nullptr);
}

TEST_F(HudExtrasTest, TheBarNamesTheStopTheSegmentRidesTo) {
    struct Case {
        LEVEL district;
        int stop;
        std::string shows;
    };
    const Case cases[] = {
        {MARINA, 0, LevelManager::bustopNames[MARINA][1]},
        {LERE, 3, LevelManager::bustopNames[LERE][4]},
        // The last segment rides to the district's end.
        {MARINA, 8, "END OF MARINA"},
        {LEKKI, 13, "END OF LEKKI"},
    };
    GameHUD::showSegmentProgress = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        startQuietRun(c.district, c.stop);
        ASSERT_NE(run_->getSegmentLabel(), nullptr);
        EXPECT_EQ(run_->getSegmentLabel()->getString(), c.shows);
    }
}

TEST_F(HudExtrasTest, TheBarFillsWithTheSegmentsTimeAndStandsStillWhenTheRunDoes) {
    GameHUD::showSegmentProgress = true;
    startQuietRun(MARINA); // a 30 s segment
    const float length = LevelManager::getInstance()->getBustopDistance();
    ASSERT_GT(length, 10.0f);
    EXPECT_LT(barPercent(), 1.0f);

    stepSeconds(length / 2);
    EXPECT_NEAR(barPercent(), 50.0f, 1.0f);
    EXPECT_NEAR(run_->getSegmentSeconds(), length / 2, 0.05f);

    // Paused (the window lost), nothing moves.
    director()->pause();
    stepSeconds(3);
    director()->resume();
    EXPECT_NEAR(barPercent(), 50.0f, 1.0f);

    // Full when the end timer fires, and full from then on while the road rolls under the overlay.
    stepSeconds(length / 2 - 0.2);
    EXPECT_LT(barPercent(), 100.0f);
    EXPECT_FALSE(run_->isSegmentReached());
    stepSeconds(0.3);
    ASSERT_TRUE(run_->isSegmentReached());
    EXPECT_FLOAT_EQ(barPercent(), 100.0f);
    stepSeconds(4);
    EXPECT_FLOAT_EQ(barPercent(), 100.0f);
}

TEST_F(HudExtrasTest, TheBarStopsWhereACrashStoppedTheRunAndGoesWithThePauseUnderItsPanel) {
    GameHUD::showSegmentProgress = true;
    GameHUD::pauseHandler = [] {};
    startQuietRun(MARINA);
    stepSeconds(6);
    placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane(), 500);
    stepSeconds(1);
    ASSERT_TRUE(run_->isRunEnding());
    const float atCrash = barPercent();
    EXPECT_GT(atCrash, 15.0f);
    EXPECT_TRUE(run_->getSegmentBar()->isVisible());
    stepSeconds(5);
    EXPECT_FLOAT_EQ(barPercent(), atCrash);
    // The failure panel has its own title and buttons there.
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    EXPECT_FALSE(run_->getSegmentBar()->isVisible());
    EXPECT_FALSE(run_->getSegmentLabel()->isVisible());
    EXPECT_FALSE(run_->getPauseButton()->isVisible());
}

TEST_F(HudExtrasTest, ThePauseButtonCallsThePauseAndNeverMakesTheRiderJump) {
    int pauses = 0;
    GameHUD::pauseHandler = [&pauses] { ++pauses; };
    startQuietRun(MARINA);
    engine::ui::Button* button = run_->getPauseButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // In the top right corner, clear of the power-ups' column and of the road.
    const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    EXPECT_GT(at.x, 1700);
    EXPECT_GT(at.y, 960);

    settle();
    touchDown(at);
    stepFrames(1);
    EXPECT_EQ(pauses, 0) << "on the release, as every button";
    touchUp(at);
    stepFrames(1);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(rider()->getState(), VantuMan::STATE_DRIVING);
}

} // namespace
