/*
 * Checks the main menu: where its buttons and keys lead, how its opening animation plays, what it
 * requests on entry, and its music. The tests open it either with openMenu(), which returns after
 * one frame with the opening barely begun, or with openSettledMenu(), which waits until the
 * buttons can be tapped. SetUp clears the recorded messages and the memory of an earlier opening,
 * both of which outlive a single menu, so request counts start at zero and the first menu plays
 * its opening in full.
 */
#include "screens/MainScene.h"
#include "economy/StorePlugin.h"
#include "economy/StoreScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/screens/LaunchTest.h"
#include "screens/HowToPlayScene.h"
#include "screens/LevelScene.h"
#include "screens/SettingScene.h"

#include <functional>
#include <string>

using engine::AudioEngine;
using engine::KeyCode;

// The main menu as the poster leaves it: the economy on, the profile already loaded (so its own
// first-start user-agent request is out of the way); the splash's logo sheet is gone by then.
class MainSceneTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        initializeStorePlugin();
        UserProfile::getInstance();
        // Must follow the creation of the profile, whose own user-agent request would otherwise be
        // counted as the menu's.
        sent_.messages.clear();
        // Each test's first menu is the process's first.
        MainScene::resetOpeningForTests();
    }

    MainScene* openMenu() {
        // The reset lets a test call this repeatedly, each time with the new menu as the bottom
        // scene.
        director()->reset();
        director()->runWithScene(MainScene::createScene());
        stepFrames(1);
        return runningScreen<MainScene>();
    }

    // Opened, with its opening animation played out so every button is in place.
    MainScene* openSettledMenu() {
        MainScene* menu = openMenu();
        // The timeline runs at 60 frames a second, so six seconds covers about 360 frames.
        stepSeconds(6);
        return menu;
    }

    void tapButton(MainScene* menu, const std::string& name) {
        auto* button = dynamic_cast<engine::ui::Button*>(menu->getLayout()->getChildByName(name));
        ASSERT_NE(button, nullptr) << name;
        // A node's position is given in its parent's space, hence the parent's conversion. The
        // opening moves the buttons, so the position holds only for the moment of the tap.
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
};

TEST_F(MainSceneTest, EachButtonPushesItsScreenWithItsTransition) {
    struct Case {
        const char* button;
        std::function<bool(engine::Node*)> isScreen;
        // Zero means the screen must be running straight after the tap.
        float transitionSeconds;
    };
    const Case cases[] = {
        {"titlepageplaybtn", [](engine::Node* n) { return dynamic_cast<LevelScene*>(n); }, 0.5f},
        {"titlepagehowtoplaybtn", [](engine::Node* n) { return dynamic_cast<HowToPlayScene*>(n); },
         0.0f},
        {"titlepagestorebtn", [](engine::Node* n) { return dynamic_cast<StoreScene*>(n); }, 1.0f},
        {"titlepagesettingsbtn", [](engine::Node* n) { return dynamic_cast<SettingScene*>(n); },
         1.0f},
    };
    MainScene* menu = openSettledMenu();
    ASSERT_NE(menu, nullptr);
    // False during a transition too, because runningScreen() then finds no layer to return.
    auto screenIs = [this](const Case& c) {
        engine::Node* screen = runningScreen<engine::Node>();
        return screen && c.isScreen(screen);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tapButton(menu, c.button);
        if (c.transitionSeconds > 0) {
            // Looks on both sides of the end: a 0.5 second transition must still be running at 0.4
            // and be finished by 0.6.
            stepSeconds(c.transitionSeconds - 0.1);
            EXPECT_FALSE(screenIs(c)) << "the transition ended early";
            stepSeconds(0.2);
        }
        EXPECT_TRUE(screenIs(c));
        EXPECT_EQ(director()->getSceneStackSize(), 2u) << "pushed over the menu";

        director()->popScene();
        stepFrames(2);
        // The same menu object has to come back, as the next case taps its buttons through this
        // pointer.
        ASSERT_EQ(runningScreen<MainScene>(), menu);
    }
}

TEST_F(MainSceneTest, TheExitButtonEndsTheProgram) {
    MainScene* menu = openSettledMenu();
    tapButton(menu, "exitbtn");
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(MainSceneTest, BackAndBackspaceEndTheProgramAtOnceOtherKeysDoNothing) {
    struct Case {
        KeyCode key;
        bool ends;
    };
    for (const Case& c : {Case{KeyCode::BACK, true}, Case{KeyCode::BACKSPACE, true},
                          Case{KeyCode::SPACE, false}, Case{KeyCode::P, false}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // Also clears the ended state left by the case before; without that the SPACE case would
        // fail after BACKSPACE.
        openMenu();
        pressKey(c.key);
        EXPECT_EQ(director()->isEnded(), c.ends);
    }
}

TEST_F(MainSceneTest, AQuitHandlerIsAskedInsteadOfEndingTheProgram) {
    int asked = 0;
    MainScene::quitHandler = [&asked] { ++asked; };
    MainScene* menu = openSettledMenu();
    tapButton(menu, "exitbtn");
    pressKey(KeyCode::BACK);
    pressKey(KeyCode::BACKSPACE);
    // The handler is static and refers to a local variable, so it is removed before the checks and
    // cannot outlast the test.
    MainScene::quitHandler = nullptr;
    // One call each from the exit button, BACK and BACKSPACE.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(director()->isEnded());
}

TEST_F(MainSceneTest, HidesTheLeaderboardButtonAndLoopsTheEndOfItsOpening) {
    MainScene* menu = openMenu();
    ASSERT_NE(menu->getTimeline(), nullptr);
    stepSeconds(2);
    // Two seconds at 60 frames a second is frame 120, with three frames of tolerance.
    EXPECT_NEAR(menu->getTimeline()->getCurrentFrame(), 120, 3) << "the opening plays from 0";
    for (int second = 0; second < 8; ++second) {
        stepSeconds(1);
        // The first range check falls seven seconds after opening, when the timeline should
        // already be looping; later ones catch it running out of the range.
        if (second >= 4) {
            EXPECT_GE(menu->getTimeline()->getCurrentFrame(), MainScene::kLoopStartFrame);
            EXPECT_LE(menu->getTimeline()->getCurrentFrame(), MainScene::kLoopEndFrame);
        }
        EXPECT_FALSE(menu->getLayout()->getChildByName("titlepageleaderboardbtn")->isVisible());
    }
}

TEST_F(MainSceneTest, TheOpeningPlaysOnTheFirstMenuOnlyAMenuComeBackToAnswersAtOnce) {
    MainScene* first = openMenu();
    ASSERT_NE(first->getTimeline(), nullptr);
    EXPECT_LT(first->getTimeline()->getCurrentFrame(), 10) << "the opening plays from 0";
    tapButton(first, "titlepageplaybtn");
    // Longer than PLAY's 0.5 second transition, so a tap that had worked would have left the menu
    // by now.
    stepSeconds(0.6);
    EXPECT_EQ(runningScreen<MainScene>(), first) << "PLAY has not popped up yet";

    // Back from another screen (the level select's back pushes a new menu).
    stepSeconds(6);
    director()->pushScene(MainScene::createScene());
    stepFrames(2);
    MainScene* again = runningScreen<MainScene>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, first);
    // A later menu starts inside the loop range, so its PLAY button can be tapped after two
    // frames.
    EXPECT_GE(again->getTimeline()->getCurrentFrame(), MainScene::kLoopStartFrame);
    tapButton(again, "titlepageplaybtn");
    stepSeconds(0.6);
    EXPECT_NE(runningScreen<LevelScene>(), nullptr);
}

TEST_F(MainSceneTest, AsksForTheUserAgentOnEveryEntry) {
    openMenu();
    EXPECT_EQ(sent("fetchUserAgent"), 1);
    stepSeconds(0.5);
    for (int entry = 2; entry <= 3; ++entry) {
        // Covering the menu and uncovering it makes it enter again. The count is cumulative, so it
        // equals the number of entries so far.
        director()->pushScene(engine::Scene::create());
        stepFrames(2);
        director()->popScene();
        stepFrames(2);
        EXPECT_EQ(sent("fetchUserAgent"), entry);
    }
}

TEST_F(MainSceneTest, StartsTheProfileClientTwoSecondsAfterTheFirstEntryAndNeverAgain) {
    openMenu();
    // The checks at 1.9 and 2.1 seconds enclose the two-second delay.
    stepSeconds(1.9);
    EXPECT_FALSE(TabrelProfileManager::isTabrelInitialized());
    EXPECT_EQ(profileRequests(), 0);
    stepSeconds(0.2);
    EXPECT_TRUE(TabrelProfileManager::isTabrelInitialized());
    EXPECT_EQ(profileRequests(), 1);

    // Back to the menu, and a second menu pushed over it: neither starts another.
    director()->pushScene(engine::Scene::create());
    stepFrames(2);
    director()->popScene();
    stepFrames(2);
    director()->pushScene(MainScene::createScene());
    // Longer than the delay, so a start scheduled by the second menu would have fired.
    stepSeconds(3);
    EXPECT_EQ(profileRequests(), 1);
}

TEST_F(MainSceneTest, LeavesTheProfileClientToTheIdentifiersAnswerWhenThatCameFirst) {
    // Set before the menu opens, so the delayed start finds the client already initialized and
    // sends nothing.
    TabrelProfileManager::setTabrelInitialized(true);
    openMenu();
    stepSeconds(3);
    EXPECT_EQ(profileRequests(), 0);
}

TEST_F(MainSceneTest, PlaysTheThemeLoopingAtTheVolumesOfTheSoundFlag) {
    struct Case {
        bool sound;
        float effects;
        float music;
    };
    for (const Case& c : {Case{true, 0.5f, 0.3f}, Case{false, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.sound);
        engine::StoredSettings::getInstance()->setBool("sound", c.sound);
        // Both volumes start at 1, a value neither case expects, so the menu itself must have set
        // the results.
        AudioEngine::getInstance()->setEffectsVolume(1);
        AudioEngine::getInstance()->setBackgroundMusicVolume(1);
        openMenu();
        AudioEngine::State audio = AudioEngine::getInstance()->snapshot();
        EXPECT_EQ(audio.musicFile, MainScene::kMusic);
        EXPECT_TRUE(audio.musicLoop);
        EXPECT_FLOAT_EQ(audio.effectsVolume, c.effects);
        EXPECT_FLOAT_EQ(audio.musicVolume, c.music);
        // The default is the opposite of the expected value, so a missing setting fails the check.
        EXPECT_EQ(engine::StoredSettings::getInstance()->getBool("sound", !c.sound), c.sound);
    }
}
