/*
 * Checks the overlay that appears when a segment or a whole district is completed, on top of a
 * real run. The helpers bring a run to a stop or to the district's end, lay the overlay over it,
 * play its opening, and then find its labels and buttons by name in the layout the layer publishes
 * statically. From there the tests tap buttons and look at the level catalogue, the stops' pins,
 * the stored settings, the log and the scene stack. That layout and the finished flag are shared
 * static state, so the order of creating the layer, setting the flag and playing the opening
 * matters. Tests that loop over cases reset the director between them, so no case finds the
 * overlay of the one before.
 */
#include "ResultsTest.h"

#include "economy/StoreEngine.h"
#include "engine/base/Config.h"
#include "engine/base/RefPtr.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levels/BustopSelect.h"
#include "online/GPGSManager.h"
#include "run/GamePlay.h"
#include "screens/LevelCompleteScene.h"
#include "screens/MainScene.h"

#include <string>
#include <vector>

namespace {

// A completion layer laid over the run as the run does: created, added, its opening played.
class LevelCompleteSceneTest : public ResultsTest {
protected:
    // Covers the opening: 140 frames at 0.7 of 60 per second.
    static constexpr double kOpeningSeconds = 3.5;

    // Sets the finished flag after create(), because the layer's init clears it, and before the
    // opening plays. The wait of 3.5 s covers the opening's 140 / (0.7 * 60), about 3.33 s, so
    // callers find the buttons at their final scale and can tap them. A failed creation is
    // reported with EXPECT and a null return, since ASSERT cannot be used in a function that
    // returns a value.
    LevelCompleteScene* showCompletion(bool finished) {
        LevelCompleteScene* layer = LevelCompleteScene::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) {
            return nullptr;
        }
        run_->addChild(layer, 10000);
        LevelCompleteScene::setFinished(finished);
        layer->playAnimation();
        stepSeconds(kOpeningSeconds);
        return layer;
    }

    // The stop-complete overlay of the segment start -> start + 1.
    LevelCompleteScene* completeStop(LEVEL level, int start) {
        startRun(level, start);
        reachNextStop();
        return showCompletion(false);
    }

    // The district-complete overlay: the last segment leaves the current stop where it began.
    LevelCompleteScene* completeDistrict(LEVEL level) {
        startRun(level, 0);
        LevelManager* catalogue = LevelManager::getInstance();
        // Puts the catalogue straight on the last stop instead of riding there: MARINA's 9 stops
        // give 8. The stop's pin is enabled by hand, as the next button is enabled only when the
        // current stop's pin is.
        catalogue->setCurrentBusstopCount(catalogue->getNoOfBusStops() - 1);
        BustopManager::getInstance()->getBustop(catalogue->getCurrentBustop())->enable(true);
        return showCompletion(true);
    }

    // Looks in the layout of the completion layer now alive. Without one getTheScene() is null, so
    // call this only after a layer has been created and while it is still held.
    static engine::Node* child(const char* name) {
        return LevelCompleteScene::getTheScene()->getChildByName(name);
    }

    // A missing label, or one of another type, gives a text that matches no message, so the
    // comparison fails readably instead of crashing.
    static std::string awarded() {
        auto* label = dynamic_cast<engine::ui::Text*>(child("awarded"));
        return label ? label->getString() : "(no awarded label)";
    }

    // Null when the node is missing or is not a Button; tests that use it to read the enabled
    // state check for that first.
    static engine::ui::Button* button(const char* name) {
        return dynamic_cast<engine::ui::Button*>(child(name));
    }
};

} // namespace

// A segment's message names the stop reached, not the one it started from: MARINA from stop 1
// arrives at stop 2, Barracks. A negative start picks the district's end, whose message names the
// next district.
TEST_F(LevelCompleteSceneTest, SaysWhatTheArrivalUnlocked) {
    const struct {
        LEVEL level;
        int start; // -1: the district's last stop
        const char* message;
    } cases[] = {
        {MARINA, 1, "Barracks Is Unlocked!"},  {LEKKI, 12, "Ikota Is Unlocked!"},
        {MUSHIN, 0, "Olosha Is Unlocked!"},    {MARINA, -1, "MUSHIN Is Now Unlocked!"},
        {MUSHIN, -1, "LERE Is Now Unlocked!"}, {LERE, -1, "LEKKI Is Now Unlocked!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        LevelCompleteScene* layer =
            c.start < 0 ? completeDistrict(c.level) : completeStop(c.level, c.start);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(LevelCompleteScene::getTheScene(), layer->getLayout());
        EXPECT_EQ(awarded(), c.message);
        EXPECT_EQ(LevelCompleteScene::getFinished(), c.start < 0);
        EXPECT_GT(child("awarded")->getScale(), 0.9f) << "the opening brings the message in";
        director()->reset();
        freshProcess();
    }
}

TEST_F(LevelCompleteSceneTest, CountsTheGameAndMarksTheSegmentsStartAsPlayed) {
    // Taken before the first completion, so the checks count only what this test adds. The later
    // reads spell the key out, which also pins the text it is stored under.
    const int before = StoreEngine::getInstance()->getCount(LevelCompleteScene::kGamesPlayedKey);
    engine::StoredSettings* settings = engine::StoredSettings::getInstance();

    completeStop(MARINA, 1);
    EXPECT_EQ(StoreEngine::getInstance()->getCount("number_of_games_played"), before + 1);
    EXPECT_TRUE(settings->getBool("Broad Street Is Played!", false));
    EXPECT_FALSE(settings->getBool("Barracks Is Played!", false))
        << "the stop reached is not played";

    // Rides on in the same run from stop 2, so Barracks, only reached before, is now a segment's
    // start and becomes played.
    reachNextStop();
    showCompletion(false);
    EXPECT_EQ(StoreEngine::getInstance()->getCount("number_of_games_played"), before + 2);
    EXPECT_TRUE(settings->getBool("Barracks Is Played!", false));
}

TEST_F(LevelCompleteSceneTest, InitClearsTheFinishedFlag) {
    // Raised beforehand, so the false found below can only come from creating the layer and not
    // from a flag that was never set.
    LevelCompleteScene::setFinished(true);
    startRun(MUSHIN, 2);
    reachNextStop();
    engine::RefPtr<LevelCompleteScene> layer = LevelCompleteScene::create();
    EXPECT_FALSE(LevelCompleteScene::getFinished());
}

TEST_F(LevelCompleteSceneTest, TheNextButtonIsEnabledExactlyWhenTheCurrentStopsPinIs) {
    for (bool pinEnabled : {true, false}) {
        SCOPED_TRACE(pinEnabled ? "pin enabled" : "pin disabled");
        startRun(LERE, 3);
        // Sets the current stop and its pin directly rather than by arriving, so that the pin's
        // state is the only thing that differs between the two passes.
        LevelManager::getInstance()->setCurrentBusstopCount(4);
        BustopManager::getInstance()->getBustop(4)->enable(pinEnabled);
        showCompletion(false);
        ASSERT_NE(button("fowardbtn"), nullptr);
        EXPECT_EQ(button("fowardbtn")->isEnabled(), pinEnabled);

        tapNode(button("fowardbtn"));
        stepSeconds(0.5);
        EXPECT_EQ(runningScreen<BustopSelect>() != nullptr, pinEnabled);
        EXPECT_EQ(logged("THIS LEVEL 3"), pinEnabled);
        // The second pass expects the line to be absent, so the one logged by the first pass has
        // to go.
        clearLog();
        director()->reset();
        freshProcess();
    }
}

TEST_F(LevelCompleteSceneTest, StarsNotWonAreHidden) {
    const struct {
        void (LevelCompleteScene::*play)();
        std::vector<bool> shown;
    } cases[] = {
        {&LevelCompleteScene::PlayStar1, {true, false, false}},
        {&LevelCompleteScene::PlayStar2, {true, true, false}},
        {&LevelCompleteScene::PlayStar3, {true, true, true}},
    };
    // Does not use showCompletion(), which would step through the whole opening before a star
    // could be started. The finished flag stays false, as init left it.
    for (const auto& c : cases) {
        // As the run does it: the opening and the stars started in the same frame.
        startRun(MARINA, 0);
        reachNextStop();
        LevelCompleteScene* layer = LevelCompleteScene::create();
        ASSERT_NE(layer, nullptr);
        run_->addChild(layer, 10000);
        layer->playAnimation();
        (layer->*c.play)();
        stepSeconds(kOpeningSeconds);
        for (size_t i = 0; i < 3; ++i) {
            const std::string name = "goldenstar" + std::to_string(i + 1);
            SCOPED_TRACE(name);
            EXPECT_EQ(child(name.c_str())->isVisible(), c.shown[i]);
            // Each star ends a little under or over its full size.
            EXPECT_GT(child(name.c_str())->getScale(), 0.9f);
        }
        EXPECT_GT(child("fowardbtn")->getScale(), 0.9f) << "the buttons came in as well";
        director()->reset();
        freshProcess();
    }
}

// Replay moves the catalogue one stop back from the current one, whichever kind of completion it
// was: 4 becomes 3 after a segment, and 8 becomes 7 at MARINA's end. The catalogue is checked
// right after the tap, before the fade, and the new run must then start from that same stop.
TEST_F(LevelCompleteSceneTest, ReplayRidesTheSegmentBeforeTheCurrentStopAgain) {
    const struct {
        const char* what;
        bool district;
        int replayedFrom;
    } cases[] = {{"stop 3 to 4", false, 3}, {"district complete at stop 8", true, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelCompleteScene* layer = c.district ? completeDistrict(MARINA) : completeStop(MARINA, 3);
        ASSERT_NE(layer, nullptr);
        tapNode(child("replaybtn"));
        EXPECT_EQ(LevelManager::getInstance()->getCurrentBustop(), c.replayedFrom);
        stepSeconds(0.4); // the 0.25 s fade
        auto* run = runningScreen<GamePlay>();
        ASSERT_NE(run, nullptr) << "no new run";
        EXPECT_EQ(bustopNo, c.replayedFrom);
        EXPECT_EQ(director()->getSceneStackSize(), 1u) << "the run was replaced";
        director()->reset();
        freshProcess();
    }
}

TEST_F(LevelCompleteSceneTest, NextAtAStopOpensTheSameDistrictsMapWithTheStopReached) {
    startRun(MUSHIN, 3);
    reachNextStop();
    // The stop's board has stored the progress on the way.
    LevelManager::getInstance()->saveBustopState();
    showCompletion(false);

    tapNode(button("fowardbtn"));
    EXPECT_TRUE(logged("THIS LEVEL 2"));
    EXPECT_TRUE(run_->isScheduled(kRunTimerKey)) << "the road goes on under the fade";
    stepSeconds(0.5);
    auto* map = runningScreen<BustopSelect>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentLevel(), MUSHIN);
    // Being a child of the new map shows that the manager's pins now belong to the scene on
    // screen. Starting from stop 3, pin 4 is open and pin 5 is still closed.
    Bustop* reached = BustopManager::getInstance()->getBustop(4);
    EXPECT_EQ(reached->getParent(), map);
    EXPECT_TRUE(reached->isEnabled());
    EXPECT_FALSE(BustopManager::getInstance()->getBustop(5)->isEnabled());
}

TEST_F(LevelCompleteSceneTest, NextAfterADistrictStopsTheRunAndOpensTheNextDistrictsMap) {
    completeDistrict(LERE);
    // Confirms the timer is running before the tap, so its absence afterwards is the button's
    // doing. This differs from a stop within a district, where the timer goes on under the fade.
    ASSERT_TRUE(run_->isScheduled(kRunTimerKey));

    tapNode(button("fowardbtn"));
    // The same number is logged for a stop inside LERE, so the log does not tell which map opens;
    // the current level and the 14 pins checked below do.
    EXPECT_TRUE(logged("THIS LEVEL 3"));
    EXPECT_FALSE(run_->isScheduled(kRunTimerKey));
    EXPECT_EQ(run_->getNumberOfRunningActions(), 0u);
    // Compares the count of timer calls across the fade, which would also catch a timer started
    // again after the tap.
    const int fired = runTimerFired_;
    stepSeconds(0.5);
    EXPECT_EQ(runTimerFired_, fired);
    ASSERT_NE(runningScreen<BustopSelect>(), nullptr);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentLevel(), LEKKI);
    EXPECT_EQ(BustopManager::getInstance()->getBustops().size(), 14u);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(LevelCompleteSceneTest, MenuPushesTheMainMenuOverTheRun) {
    completeStop(LEKKI, 5);
    tapNode(child("menubtn"));
    // Looks once inside the fade and once after it: at 0.2 s the menu is not yet the running
    // scene, at 0.5 s it is. A stack of 2 tells a push from the replacement that replay and next
    // make.
    stepSeconds(0.2);
    EXPECT_EQ(runningScreen<MainScene>(), nullptr) << "a 0.3 s fade";
    stepSeconds(0.3);
    ASSERT_NE(runningScreen<MainScene>(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "the run stays underneath";
}

TEST_F(LevelCompleteSceneTest, TheLeaderboardButtonLeavesTheScreenAsItIs) {
    // No game-services connection on this machine: the call does nothing.
    completeStop(MARINA, 2);
    tapNode(child("leaderboardlevelcomplete"));
    stepSeconds(0.5);
    EXPECT_EQ(director()->getRunningScene(), runScene_);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

// The trophy goes where the platform has no leaderboard screen to open (the desktop says so by a
// setting), and the buttons left close up on the row's middle at its spacing.
TEST_F(LevelCompleteSceneTest, WithoutALeaderboardScreenTheTrophyIsLeftOutAndTheRowClosesUp) {
    // Puts the setting back in a destructor, so it also happens when a failed ASSERT leaves the
    // test early.
    struct Restore {
        ~Restore() {
            engine::Config::getInstance().set(GPGSManager::kLeaderboardScreenKey, "true");
        }
    } restore;
    const char* const row[] = {"menubtn", "leaderboardlevelcomplete", "replaybtn", "fowardbtn"};
    auto xOf = [](const char* name) { return child(name)->getPositionX(); };

    completeStop(MARINA, 2);
    ASSERT_TRUE(GPGSManager::hasLeaderboardScreen()) << "the game's own default";
    std::vector<float> full;
    for (const char* name : row) {
        EXPECT_TRUE(child(name)->isVisible()) << name;
        full.push_back(xOf(name));
    }
    // The full row gives the spacing and the centre to expect. With buttons at 100, 200, 300 and
    // 400 the gap is 100 and the middle 250, so the three left must stand at 150, 250 and 350. The
    // positions are copied because the reset that follows drops this layout.
    const float gap = full[1] - full[0];
    const float middle = (full.front() + full.back()) / 2;
    director()->reset();

    // Has to be set before the second overlay is created for that overlay to be laid out without
    // the trophy.
    engine::Config::getInstance().set(GPGSManager::kLeaderboardScreenKey, "false");
    completeStop(MARINA, 2);
    EXPECT_FALSE(child("leaderboardlevelcomplete")->isVisible());
    const float menu = xOf("menubtn"), replay = xOf("replaybtn"), forward = xOf("fowardbtn");
    EXPECT_LT(menu, replay);
    EXPECT_LT(replay, forward) << "the order stays";
    EXPECT_FLOAT_EQ(replay - menu, gap);
    EXPECT_FLOAT_EQ(forward - replay, gap);
    EXPECT_FLOAT_EQ((menu + forward) / 2, middle) << "the row stays centred on the board";
    for (const char* name : {"menubtn", "replaybtn", "fowardbtn"}) {
        EXPECT_TRUE(child(name)->isVisible()) << name;
    }
    tapNode(child("replaybtn"));
    EXPECT_EQ(LevelManager::getInstance()->getCurrentBustop(), 2) << "moved, and still wired";
}

TEST_F(LevelCompleteSceneTest, ButtonsActOnlyOnRelease) {
    completeStop(MARINA, 2);
    engine::Node* replay = child("replaybtn");
    const engine::Vec2 middle = centreOf(replay);
    touchDown(middle);
    // Holds the press for longer than replay's 0.25 s fade, so a button acting on the press would
    // already have changed both the stop and the scene.
    stepSeconds(0.5);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentBustop(), 3);
    EXPECT_EQ(director()->getRunningScene(), runScene_);
    touchUp(middle);
    stepFrames(1);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentBustop(), 2);
}

TEST_F(LevelCompleteSceneTest, TheRunNeverReachesTheLayoutOfAGoneLayer) {
    startRun(MARINA, 0);
    reachNextStop();
    {
        // The layer is never added to the run, so this reference and the autorelease pool are its
        // only holders. The block's end drops the first and the next frame the second, after which
        // the static layout pointer must be null.
        engine::RefPtr<LevelCompleteScene> layer = LevelCompleteScene::create();
        ASSERT_NE(LevelCompleteScene::getTheScene(), nullptr);
    }
    stepFrames(1); // the autorelease pool lets it go
    EXPECT_EQ(LevelCompleteScene::getTheScene(), nullptr);
}
