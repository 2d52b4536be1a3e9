#include "../economy/EconomyTest.h"
#include "ScreenTest.h"

#include "app/TabrelScene.h"
#include "economy/StoreScene.h"
#include "engine/base/Clock.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "levels/BustopSelect.h"
#include "screens/LevelScene.h"
#include "screens/MainScene.h"

#include <functional>
#include <string>
#include <vector>

using engine::KeyCode;
using engine::Node;

// The level select pushed over a plain screen, its opening played out. The cards and the back
// button push recorded stand-ins; the draw of the grenade panel is chosen by the test.
class LevelSceneTest : public ScreenTest<EconomyTest> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        replaceFactory(LevelScene::mapSceneFactory, [this](LEVEL level) {
            mapsOpened_.push_back(level);
            return StandInScreen::createScene("map " + std::to_string(level));
        });
        standIn(LevelScene::mainMenuSceneFactory, "menu");
    }

    // Moves the driven clock to a second whose draw of 1..5 is (or is not) 1.
    static void chooseGrenadeDraw(bool grenade) {
        // The draw is tried before the clock moves, so a current second that already suits is
        // kept.
        for (int second = 0; second < 100; ++second) {
            if ((TabrelScene::getRandNum(5) == 1) == grenade) {
                return;
            }
            engine::Clock::advance(1.0);
        }
        // FAIL() returns from this helper only; the calling test goes on, marked as failed.
        FAIL() << "no second in 100 gives the draw wanted";
    }

    // The draw has to be settled before the push, because the scene is created inside
    // pushOverPlainScreen(). Afterwards the stack holds the plain screen with the level select on
    // top.
    void openLevels(bool grenade = false) {
        chooseGrenadeDraw(grenade);
        pushOverPlainScreen<LevelScene>();
        stepSeconds(1.0);
        ASSERT_NE(levels(), nullptr) << "the level select is not the running scene";
        ASSERT_NE(levels()->getPageView(), nullptr);
    }

    // Null while another screen or a transition is running, so the helpers that dereference it may
    // be used only once the level select is back.
    LevelScene* levels() const { return runningScreen<LevelScene>(); }

    // What the running scene is: a stand-in's name, "levels", or "" for anything else.
    std::string running() const { return levels() ? "levels" : runningStandIn(); }

    // District 2 gives "level3_panel"; its card is "level3" and its lock "level3locked".
    Node* panel(int district) const {
        return levels()->getPageView()->getChildByName("level" + std::to_string(district + 1) +
                                                       "_panel");
    }
    engine::ui::Button* card(int district) const {
        return panel(district)->getChildByName<engine::ui::Button*>("level" +
                                                                    std::to_string(district + 1));
    }
    engine::ui::Button* lock(int district) const {
        return panel(district)->getChildByName<engine::ui::Button*>(
            "level" + std::to_string(district + 1) + "locked");
    }

    // Turns the paged view to the district's page at once.
    void showDistrict(int district) {
        // The page must be turned before a tap is aimed, since centreOf() works from where the
        // node is at that moment.
        levels()->getPageView()->setCurrentPageIndex(district);
        stepFrames(2);
    }

    // Does two jobs: with the notice open the press closes it, and with it closed the press leaves
    // for the menu.
    void pressBack() {
        Node* back = levels()->getLayout()->getChildByName("backbutton");
        ASSERT_NE(back, nullptr);
        tap(centreOf(back));
    }

    void openLockNotice(int district) {
        showDistrict(district);
        tap(centreOf(lock(district)));
        ASSERT_TRUE(levels()->isLockNoticeOpen());
    }

    std::vector<LEVEL> mapsOpened_;
};

TEST_F(LevelSceneTest, AFreshInstallLocksEveryDistrictButTheFirst) {
    openLevels();
    EXPECT_FALSE(levels()->getLayout()->getChildByName("greengem")->isVisible());
    EXPECT_FALSE(levels()->getLayout()->getChildByName("gems_label")->isVisible());
    for (int district = 0; district < 4; ++district) {
        SCOPED_TRACE(district);
        EXPECT_FLOAT_EQ(card(district)->getScale(), 0.43f);
        if (district > 0) {
            EXPECT_TRUE(lock(district)->isVisible());
            EXPECT_FLOAT_EQ(lock(district)->getScale(), 0.43f);
        }
    }

    // The overlay takes the touch: a locked card opens the notice, not a map.
    for (int district = 0; district < 4; ++district) {
        showDistrict(district);
        tap(centreOf(card(district)));
        if (district == 0) {
            // The wait leaves time for a scene change, during which running() would give "".
            stepSeconds(0.5);
            EXPECT_EQ(running(), "map 0");
            director()->popScene();
            stepSeconds(0.5);
            ASSERT_EQ(running(), "levels");
        } else {
            EXPECT_TRUE(levels()->isLockNoticeOpen()) << district;
            // Closes the notice so that the next district starts without one.
            pressBack();
        }
    }
    // Three locked cards were tapped as well, so a single entry shows that none of them reached
    // the map factory.
    EXPECT_EQ(mapsOpened_, std::vector<LEVEL>{MARINA});
}

TEST_F(LevelSceneTest, EachUnlockFlagOpensItsDistrictsMap) {
    // The flag names run one ahead of the district index: flags[0], "level2", opens district 1.
    // They are stored before the scene is built.
    const char* flags[] = {"level2", "level3", "level4"};
    for (int unlocked = 1; unlocked < 4; ++unlocked) {
        store()->setLevel(flags[unlocked - 1], true);
    }
    openLevels();
    for (int district = 1; district < 4; ++district) {
        SCOPED_TRACE(district);
        EXPECT_FALSE(lock(district)->isVisible());
        showDistrict(district);
        tap(centreOf(card(district)));
        stepSeconds(0.5);
        EXPECT_EQ(running(), "map " + std::to_string(district));
        director()->popScene();
        stepSeconds(0.5);
        ASSERT_EQ(running(), "levels");
    }
    EXPECT_EQ(mapsOpened_, (std::vector<LEVEL>{MUSHIN, LERE, LEKKI}));
}

TEST_F(LevelSceneTest, OnlyTheFlagOfADistrictLiftsItsLock) {
    // Unlocks district 2 while district 1 stays locked, which shows that a flag does not imply the
    // ones before it.
    store()->setLevel("level3", true);
    openLevels();
    EXPECT_TRUE(lock(1)->isVisible());
    EXPECT_FALSE(lock(2)->isVisible());
    EXPECT_TRUE(lock(3)->isVisible());
}

TEST_F(LevelSceneTest, TheLockNoticePlaysItsRangesAndTheBackButtonClosesItBeforeLeaving) {
    openLevels();
    openLockNotice(2);
    // One timeline holds both movements: frames 35 to 55 open the notice and 60 to 75 close it, so
    // the current range tells which was started last.
    engine::ActionTimeline* timeline = levels()->getLevelsTimeline();
    EXPECT_EQ(timeline->getStartFrame(), 35);
    EXPECT_EQ(timeline->getEndFrame(), 55);
    EXPECT_FALSE(levels()->getPageView()->isEnabled());

    pressBack();
    EXPECT_FALSE(levels()->isLockNoticeOpen());
    EXPECT_TRUE(levels()->getPageView()->isEnabled());
    EXPECT_EQ(timeline->getStartFrame(), 60);
    EXPECT_EQ(timeline->getEndFrame(), 75);
    // Time for a wrongly started scene change to show itself before the running screen is checked.
    stepSeconds(0.5);
    EXPECT_EQ(running(), "levels") << "closing the notice left the screen";

    pressBack();
    stepSeconds(0.5);
    EXPECT_EQ(running(), "menu");
    // The three are the plain screen, the level select and the menu.
    EXPECT_EQ(director()->getSceneStackSize(), 3u) << "the menu is pushed over the level select";
}

TEST_F(LevelSceneTest, TheLockNoticeStillAnimatesWhenTheScreenComesBackFromAMap) {
    openLevels();
    tap(centreOf(card(0)));
    stepSeconds(0.5);
    ASSERT_EQ(running(), "map 0");
    director()->popScene();
    stepSeconds(0.5);
    ASSERT_EQ(running(), "levels");

    openLockNotice(1);
    stepSeconds(2);
    // Checks the frame reached and not just the range set: a timeline left paused by the trip to
    // the map would have the right range but never arrive at 55.
    EXPECT_EQ(levels()->getLevelsTimeline()->getCurrentFrame(), 55);
}

TEST_F(LevelSceneTest, TheBackKeysCloseTheNoticeFirstAndThenLeave) {
    for (KeyCode key : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        SCOPED_TRACE(static_cast<int>(key));
        openLevels();
        openLockNotice(1);
        pressKey(key);
        EXPECT_FALSE(levels()->isLockNoticeOpen());
        stepSeconds(0.5);
        ASSERT_EQ(running(), "levels");
        pressKey(key);
        stepSeconds(0.5);
        EXPECT_EQ(running(), "menu");
        // The next round builds a new stack with openLevels(), so the director is emptied and the
        // frame interval set to a sixtieth of a second again.
        director()->reset();
        director()->setAnimationInterval(1.0 / 60.0);
    }
}

// A mouse player clicks the notice or beside it: any touch closes it, and reaches nothing under
// it (no page turns, no card, store or back button acts).
TEST_F(LevelSceneTest, ATouchAnywhereClosesTheOpenNoticeAndReachesNothingUnderIt) {
    // District 1 has to be open so that its card would really lead to a map if a touch got
    // through, while district 2 stays locked to supply the notice.
    store()->setLevel("level2", true);
    openLevels();
    // The touches are stored as functions so that node positions are looked up when each one runs,
    // after the notice is open and the page has been set.
    const struct {
        const char* what;
        std::function<void()> touch;
    } touches[] = {
        {"a swipe over the pages", [this] { swipe(Direction::LEFT, 600); }},
        {"a tap on the notice", [this] { tap(engine::Vec2(960, 520)); }},
        {"a tap in a corner", [this] { tap(engine::Vec2(40, 40)); }},
        {"a tap on an open district's card", [this] { tapNode(card(1)); }},
        {"a tap on the store button",
         [this] { tapNode(levels()->getLayout()->getChildByName("storebutton")); }},
        {"a tap on the back button", [this] { pressBack(); }},
    };
    for (const auto& t : touches) {
        SCOPED_TRACE(t.what);
        openLockNotice(2);
        // The open district's card beside the notice, as if the view had been left there.
        levels()->getPageView()->setCurrentPageIndex(1);
        stepFrames(2);
        t.touch();
        EXPECT_FALSE(levels()->isLockNoticeOpen());
        EXPECT_TRUE(levels()->getPageView()->isEnabled());
        EXPECT_EQ(levels()->getLevelsTimeline()->getStartFrame(), 60) << "the closing plays";
        stepSeconds(0.5);
        EXPECT_EQ(running(), "levels");
        // Page 1 was set just before the touch, so a swipe that reached the pages would leave a
        // different index.
        EXPECT_EQ(levels()->getPageView()->getCurrentPageIndex(), 1) << "the pages turned";
    }
    EXPECT_TRUE(mapsOpened_.empty());

    // The counterpart of the card case above: the same tap now opens the map, so it was the notice
    // that held it back and not a badly aimed touch.
    tap(centreOf(card(1)));
    stepSeconds(0.5);
    EXPECT_EQ(running(), "map 1") << "the open district works again once the notice is closed";
}

TEST_F(LevelSceneTest, ATouchThatOpensTheNoticeDoesNotCloseIt) {
    openLevels();
    showDistrict(3);
    const engine::Vec2 middle = centreOf(lock(3));
    // The press and the release are sent separately with two frames between them, so the notice
    // meets the end of the very touch that opened it.
    touchDown(middle);
    stepFrames(2);
    touchUp(middle);
    stepSeconds(1.0);
    EXPECT_TRUE(levels()->isLockNoticeOpen());
}

TEST_F(LevelSceneTest, EachPagesArrowsTurnToItsNeighboursAndNonePointsPastTheEnds) {
    openLevels();
    // Gives null when the page has no such arrow, which the checks on the first and last page rely
    // on.
    auto arrow = [this](int district, const char* name) {
        return panel(district)->getChildByName<engine::ui::Button*>(name);
    };
    for (int district = 0; district < 4; ++district) {
        SCOPED_TRACE(district);
        EXPECT_EQ(arrow(district, "arrow_left") != nullptr, district > 0);
        EXPECT_EQ(arrow(district, "arrow_right") != nullptr, district < 3);
    }
    // Right from the first page to the last, then left back to the first.
    for (int district = 0; district < 3; ++district) {
        // Sets the starting page directly, so one failed arrow does not upset the rounds after it.
        showDistrict(district);
        tapNode(arrow(district, "arrow_right"));
        stepSeconds(0.5);
        EXPECT_EQ(levels()->getPageView()->getCurrentPageIndex(), district + 1);
    }
    for (int district = 3; district > 0; --district) {
        showDistrict(district);
        tapNode(arrow(district, "arrow_left"));
        stepSeconds(0.5);
        EXPECT_EQ(levels()->getPageView()->getCurrentPageIndex(), district - 1);
    }
    // District 0 is unlocked, so a tap passing through its arrow to the card would have been
    // recorded here.
    EXPECT_TRUE(mapsOpened_.empty()) << "an arrow is not its page's card";
    EXPECT_EQ(running(), "levels");
}

TEST_F(LevelSceneTest, TheStoreButtonPushesTheStoreAtOnce) {
    openLevels();
    tap(centreOf(levels()->getLayout()->getChildByName("storebutton")));
    // No time is stepped after the tap, and runningScreen() gives null during a transition, so a
    // timed change would fail here.
    EXPECT_NE(runningScreen<StoreScene>(), nullptr) << "pushed without a transition";
    pressKey(KeyCode::BACK);
    stepFrames(2);
    EXPECT_EQ(running(), "levels");
}

TEST_F(LevelSceneTest, ADrawOfOneShowsTheGrenadePanel) {
    for (bool grenade : {true, false}) {
        SCOPED_TRACE(grenade);
        openLevels(grenade);
        // The panel exists for either draw; the draw decides whether it is visible.
        ASSERT_NE(levels()->getInfoNode(), nullptr);
        EXPECT_EQ(levels()->getInfoNode()->isVisible(), grenade);
        if (grenade) {
            EXPECT_EQ(levels()->getInfoTimeline()->getStartFrame(), 380);
            EXPECT_EQ(levels()->getInfoTimeline()->getEndFrame(), 435);
        }
        director()->reset();
        director()->setAnimationInterval(1.0 / 60.0);
    }
}

TEST_F(LevelSceneTest, TheShippedScreensAreTheFirstDistrictsMapAndTheMainMenu) {
    restoreFactories();
    // Set before the shipped screens are built, so that addresses formed from this setting point
    // at the local machine.
    engine::Config::getInstance().set("tabrel.baseUrl", "http://127.0.0.1:9/");
    openLevels();
    tap(centreOf(card(0)));
    stepSeconds(0.5);
    EXPECT_NE(runningScreen<BustopSelect>(), nullptr);
    director()->popScene();
    stepSeconds(0.5);
    ASSERT_EQ(running(), "levels");
    pressKey(KeyCode::BACK);
    stepSeconds(0.5);
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
}
