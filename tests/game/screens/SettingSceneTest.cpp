#include "screens/SettingScene.h"
#include "ScreenTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Config.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "screens/HowToPlayScene.h"
#include "screens/MainScene.h"

#include <string>

using engine::KeyCode;
using engine::Node;
using engine::Vec2;

// The settings pushed over a plain screen; the menu and the tutorial they push are stand-ins.
class SettingSceneTest : public ScreenTest<> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The factories are static members of SettingScene, so what is put here serves whichever
        // settings screen the test opens later, until restoreFactories puts the shipped ones back.
        standIn(SettingScene::mainMenuSceneFactory, "menu");
        standIn(SettingScene::howToPlaySceneFactory, "tutorial");
    }

    // Returns void because gtest's ASSERT macros can only be used in a function that returns
    // nothing.
    void openSettings() {
        pushOverPlainScreen<SettingScene>();
        stepSeconds(0.5);
        ASSERT_NE(settings(), nullptr) << "the settings are not the running scene";
        ASSERT_NE(settings()->getLayout(), nullptr);
    }

    SettingScene* settings() const { return runningScreen<SettingScene>(); }
    // What the running scene is: a stand-in's name, "settings", or "" for anything else.
    std::string running() const { return settings() ? "settings" : runningStandIn(); }

    // Taps the middle of the widget and does not call its handler, so whatever lies over the
    // button gets the touch first. The credits test depends on this to show that covered buttons
    // do nothing.
    void press(const std::string& name) {
        Node* button = settings()->getLayout()->getChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        tap(centreOf(button));
    }
    // Whichever sound button is showing.
    void pressSound() {
        // Only the check button is asked; when it is hidden the other one is taken to be showing.
        // shownSoundPicture is the helper that notices both or neither.
        engine::ui::Button* shown = settings()->getSoundCheck()->isVisible()
                                        ? settings()->getSoundCheck()
                                        : settings()->getSoundUncheck();
        tap(centreOf(shown));
    }

    static engine::StoredSettings* stored() { return engine::StoredSettings::getInstance(); }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    // Which picture shows: "soundon.png" while sound is off, "soundoff.png" while it is on.
    std::string shownSoundPicture() const {
        bool check = settings()->getSoundCheck()->isVisible();
        bool uncheck = settings()->getSoundUncheck()->isVisible();
        // Equal flags mean that the two buttons do not take turns. The words returned then match
        // no picture name, so a comparison fails and prints which of the two cases it was.
        if (check == uncheck) {
            return check ? "both" : "none";
        }
        return check ? settings()->getSoundCheck()->getNormalTextureName()
                     : settings()->getSoundUncheck()->getNormalTextureName();
    }
};

TEST_F(SettingSceneTest, TheSoundButtonsStandWhereTheLayoutMarksAndItsWidgetsAreHidden) {
    openSettings();
    Node* layout = settings()->getLayout();
    EXPECT_FALSE(layout->getChildByName("sound_checkbox")->isVisible());
    Node* mark = layout->getChildByName("soundbtn");
    EXPECT_FALSE(mark->isVisible());
    // A position is relative to the parent, and the mark's parent need not be the layout that
    // holds the buttons, so both places are converted to world space before they are compared.
    Vec2 place = mark->getParent()->convertToWorldSpace(mark->getPosition());
    for (engine::ui::Button* sound : {settings()->getSoundCheck(), settings()->getSoundUncheck()}) {
        EXPECT_EQ(sound->getParent(), layout);
        Vec2 at = layout->convertToWorldSpace(sound->getPosition());
        EXPECT_NEAR(at.x, place.x, 0.01);
        EXPECT_NEAR(at.y, place.y, 0.01);
        EXPECT_GT(sound->getContentSize().width, 0) << "its picture did not load";
    }
    EXPECT_EQ(settings()->getSoundCheck()->getNormalTextureName(), "soundon.png");
    EXPECT_EQ(settings()->getSoundUncheck()->getNormalTextureName(), "soundoff.png");
}

TEST_F(SettingSceneTest, EachTouchFlipsTheStoredSoundTheVolumesAndTheButtonShown) {
    // Off is stored explicitly, because a missing value is shown as on and the first touch would
    // then leave the picture as it was.
    stored()->setBool("sound", false);
    openSettings();
    EXPECT_EQ(shownSoundPicture(), "soundon.png");

    struct Expected {
        bool sound;
        float effects, music;
        const char* picture;
    };
    // Three touches from off give on, off, on. The third row shows that the volumes come back to
    // 0.7 and 0.5 after having been set to 0.
    const Expected afterEachTouch[] = {
        {true, 0.7f, 0.5f, "soundoff.png"},
        {false, 0.0f, 0.0f, "soundon.png"},
        {true, 0.7f, 0.5f, "soundoff.png"},
    };
    int touch = 0;
    for (const Expected& expected : afterEachTouch) {
        SCOPED_TRACE(++touch);
        pressSound();
        // The default is the opposite of the expected value, so a key that was not written fails
        // the check and cannot pass by its default.
        EXPECT_EQ(stored()->getBool("sound", !expected.sound), expected.sound);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), expected.effects);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), expected.music);
        EXPECT_EQ(shownSoundPicture(), expected.picture);
    }
}

TEST_F(SettingSceneTest, WithNothingStoredTheScreenShowsSoundOnYetTheFirstTouchTurnsItOn) {
    // The screen takes a missing "sound" as on, as the launch does; the switch takes it as off.
    ASSERT_FALSE(stored()->hasKey("sound"));
    openSettings();
    EXPECT_EQ(shownSoundPicture(), "soundoff.png");
    pressSound();
    EXPECT_TRUE(stored()->hasKey("sound"));
    EXPECT_TRUE(stored()->getBool("sound", false));
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    // The same picture as before the touch, for another reason: first it stood for a missing value
    // read as on, now for a stored true.
    EXPECT_EQ(shownSoundPicture(), "soundoff.png");
    // From there on the switch flips what is stored.
    pressSound();
    EXPECT_FALSE(stored()->getBool("sound", true));
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    EXPECT_EQ(shownSoundPicture(), "soundon.png");
}

TEST_F(SettingSceneTest, TheCreditsLoopWhileOpenAndTheirBackButtonClosesThem) {
    // Stored, so that each touch of the switch flips it.
    stored()->setBool("sound", true);
    openSettings();
    Node* credits = settings()->getCreditsLayer();
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->isVisible());
    // The panel has to lie above the layout for the covering checked below, hence 10 against 1.
    EXPECT_EQ(credits->getLocalZOrder(), 10);
    EXPECT_EQ(settings()->getLayout()->getLocalZOrder(), 1);

    press("credits_btn");
    EXPECT_TRUE(settings()->isCreditsOpen());
    engine::ActionTimeline* timeline = settings()->getCreditsTimeline();
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), timeline->getDuration());
    // The timeline counts 60 frames a second, so this waits for one whole pass and a second more.
    // With 600 frames that is 11 s, by which time a timeline that plays once would have stopped.
    stepSeconds(timeline->getDuration() / 60.0 + 1);
    EXPECT_TRUE(timeline->isPlaying()) << "the credits stopped instead of looping";

    // The open panel covers the settings: their buttons beneath it do nothing.
    bool soundBefore = stored()->getBool("sound", true);
    pressSound();
    press("titlepagehowtoplaybtn");
    EXPECT_EQ(stored()->getBool("sound", true), soundBefore);
    EXPECT_EQ(running(), "settings");

    // This button belongs to the credits panel, so it is looked up there; press searches the
    // settings layout.
    tap(centreOf(credits->getChildByName("credits_backbtn")));
    EXPECT_FALSE(credits->isVisible());
    EXPECT_FALSE(timeline->isPlaying());
    // Leaves time for a scene change, had the same tap also reached the settings' own back button.
    stepSeconds(0.5);
    EXPECT_EQ(running(), "settings");
    pressSound();
    EXPECT_NE(stored()->getBool("sound", true), soundBefore) << "the closed panel still covers";
}

TEST_F(SettingSceneTest, TheBackKeysCloseTheCreditsFirstAndThenOpenTheMenu) {
    // Both keys go through the whole path: the first press closes only the panel, the second, with
    // the panel closed, leaves the settings.
    for (KeyCode key : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        SCOPED_TRACE(static_cast<int>(key));
        openSettings();
        press("credits_btn");
        ASSERT_TRUE(settings()->isCreditsOpen());
        pressKey(key);
        EXPECT_FALSE(settings()->isCreditsOpen());
        stepSeconds(0.5);
        ASSERT_EQ(running(), "settings");
        pressKey(key);
        stepSeconds(0.5);
        EXPECT_EQ(running(), "menu");
        // The three are the plain screen, the settings and the menu.
        EXPECT_EQ(director()->getSceneStackSize(), 3u) << "the menu is pushed over the settings";
        // Empties the scene stack so that the count of 3 holds for the second key too, then sets
        // the frame interval to 60 a second again.
        director()->reset();
        director()->setAnimationInterval(1.0 / 60.0);
    }
}

TEST_F(SettingSceneTest, TheBackButtonFadesToTheMenuAndTheTutorialButtonPushesAtOnce) {
    openSettings();
    press("titlepagehowtoplaybtn");
    EXPECT_EQ(running(), "tutorial");
    director()->popScene();
    stepFrames(2);
    ASSERT_EQ(running(), "settings");

    press("backbtn");
    EXPECT_EQ(running(), "") << "the menu comes through a fade";
    stepSeconds(0.4);
    EXPECT_EQ(running(), "menu");
}

TEST_F(SettingSceneTest, TheShippedScreensAreTheTutorialAndANewMainMenuThatSetsItsVolumes) {
    restoreFactories();
    // Nothing the menu's profile client sends may leave this machine.
    engine::Config::getInstance().set("tabrel.baseUrl", "http://127.0.0.1:9/");
    // Off at the start, so that the one touch further down turns the sound on and raises the
    // volumes.
    stored()->setBool("sound", false);
    openSettings();
    press("titlepagehowtoplaybtn");
    EXPECT_NE(runningScreen<HowToPlayScene>(), nullptr);
    pressKey(KeyCode::BACK);
    stepFrames(2);
    ASSERT_EQ(running(), "settings");

    pressSound();
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    press("backbtn");
    stepSeconds(0.5);
    ASSERT_NE(runningScreen<MainScene>(), nullptr);
    // The touch left 0.7 and 0.5 behind, so the different numbers here can only come from the menu
    // setting its own volumes.
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.3f);
}
