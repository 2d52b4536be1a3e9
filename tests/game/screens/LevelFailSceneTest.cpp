/*
 * Lays the failure layer over a run and checks which controls it shows, when its store button
 * appears and where store, replay and menu lead. A test starts a run at a stop, adds the layer and
 * steps past the opening before it taps, because the controls grow from nothing. The stop is not
 * moved on, so a replay keeps the segment that failed.
 */
#include "ResultsTest.h"

#include "economy/StoreScene.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "run/GamePlay.h"
#include "screens/LevelFailScene.h"
#include "screens/MainScene.h"

#include <string>

namespace {

// A failure layer laid over the run as the run's game-over step does.
class LevelFailSceneTest : public ResultsTest {
protected:
    // Steps no frames after adding the layer, so the timing tests can measure from its first
    // moment. Callers that tap something must wait for the opening themselves.
    LevelFailScene* showFailure(LEVEL level, int stop) {
        startRun(level, stop);
        LevelFailScene* layer = LevelFailScene::create();
        EXPECT_NE(layer, nullptr);
        if (layer) {
            run_->addChild(layer, 10000);
        }
        return layer;
    }

    // Finds children of the layout only. The store button hangs on the layer itself and is reached
    // with getStoreButton().
    static engine::Node* child(const char* name) {
        return LevelFailScene::getTheScene()->getChildByName(name);
    }
};

} // namespace

TEST_F(LevelFailSceneTest, OffersReplayAndMenuButNoLeaderboardMapOrForward) {
    LevelFailScene* layer = showFailure(MARINA, 2);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(LevelFailScene::getTheScene(), layer->getLayout());
    for (const char* hidden : {"leaderboardbtn", "MAP", "FORWARD"}) {
        ASSERT_NE(child(hidden), nullptr) << hidden;
        EXPECT_FALSE(child(hidden)->isVisible()) << hidden;
    }
    for (const char* shown : {"MENU", "REPLAY", "score", "score_Copy"}) {
        ASSERT_NE(child(shown), nullptr) << shown;
        EXPECT_TRUE(child(shown)->isVisible()) << shown;
    }
    // The layout's own opening brings its labels and buttons in.
    EXPECT_EQ(child("REPLAY")->getScale(), 0);
    // The buttons are in by 1.1 s, so the tests that tap them after 1.5 s hit them at full size.
    stepSeconds(1.1);
    EXPECT_GT(child("REPLAY")->getScale(), 0.9f);
    EXPECT_GT(child("score_Copy")->getScale(), 0.9f);
}

TEST_F(LevelFailSceneTest, TheStoreButtonGrowsInOneSecondAfterTheLayer) {
    LevelFailScene* layer = showFailure(LERE, 0);
    engine::ui::Button* store = layer->getStoreButton();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getParent(), layer);
    EXPECT_EQ(store->getNormalTextureName(), "bs_cart.png");
    EXPECT_EQ(store->getPressedTextureName(), "bs_cart.png");
    EXPECT_TRUE(store->getDisabledTextureName().empty());
    EXPECT_FLOAT_EQ(store->getPosition().x, 960);
    EXPECT_FLOAT_EQ(store->getPosition().y, 216);

    const struct {
        double at; // seconds after the layer appeared
        // Bounds of the scale. 0 to 0 means nothing may show before the first second is over, 0.5
        // to 1.1 catches the button while it grows, and 1.59 to 1.61 is its final 1.6, which must
        // still hold at 3 s.
        float low, high;
    } timeline[] = {
        {0.5, 0, 0}, {0.95, 0, 0}, {1.25, 0.5f, 1.1f}, {1.55, 1.59f, 1.61f}, {3.0, 1.59f, 1.61f}};
    double now = 0;
    for (const auto& t : timeline) {
        SCOPED_TRACE(t.at);
        // Steps only the time since the last check, 0.45 s from 0.5 to 0.95, so the entries must
        // be in ascending order.
        stepSeconds(t.at - now);
        now = t.at;
        EXPECT_GE(store->getScale(), t.low);
        EXPECT_LE(store->getScale(), t.high);
    }
}

TEST_F(LevelFailSceneTest, TheStoreButtonPushesTheStoreOverTheRun) {
    LevelFailScene* layer = showFailure(MUSHIN, 1);
    // The button has its full size by 1.55 s, so the tap after 2 s finds it.
    stepSeconds(2);
    tapNode(layer->getStoreButton());
    stepSeconds(0.2);
    EXPECT_EQ(runningScreen<StoreScene>(), nullptr) << "a 0.3 s fade";
    stepSeconds(0.3);
    ASSERT_NE(runningScreen<StoreScene>(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "the run stays underneath";
}

TEST_F(LevelFailSceneTest, ReplayRidesTheSameSegmentAgain) {
    showFailure(LEKKI, 6);
    stepSeconds(1.5);
    tapNode(child("REPLAY"));
    // A failed ride leaves the current stop where it was, so the replay starts from 6 and not from
    // the stop before it.
    EXPECT_EQ(LevelManager::getInstance()->getCurrentBustop(), 6);
    stepSeconds(0.4); // the 0.25 s fade
    ASSERT_NE(runningScreen<GamePlay>(), nullptr) << "no new run";
    EXPECT_EQ(bustopNo, 6);
    EXPECT_EQ(director()->getSceneStackSize(), 1u) << "the run was replaced";
}

TEST_F(LevelFailSceneTest, MenuPushesTheMainMenuOverTheRun) {
    showFailure(MARINA, 0);
    stepSeconds(1.5);
    tapNode(child("MENU"));
    stepSeconds(0.5);
    ASSERT_NE(runningScreen<MainScene>(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
}

TEST_F(LevelFailSceneTest, TheRunNeverReachesTheLayoutOfAGoneLayer) {
    startRun(MARINA, 0);
    {
        // Held here and never added to the run, so after this block and one more frame the layer
        // is gone and has to clear its layout pointer.
        engine::RefPtr<LevelFailScene> layer = LevelFailScene::create();
        ASSERT_NE(LevelFailScene::getTheScene(), nullptr);
    }
    stepFrames(1);
    EXPECT_EQ(LevelFailScene::getTheScene(), nullptr);
}
