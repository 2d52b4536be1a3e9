#include "screens/Splash.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/screens/LaunchTest.h"
#include "screens/MainScene.h"
#include "screens/PosterScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

using engine::AudioEngine;

namespace {

std::string logoFrame(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "logo/%04d", index);
    return name;
}

} // namespace

class SplashTest : public LaunchTest {
protected:
    Splash* startSplash() {
        director()->runWithScene(Splash::createScene());
        stepFrames(1);
        return runningScreen<Splash>();
    }

    // The logo frame the splash shows, -1 for none of the 49.
    int shownLogoFrame(Splash* splash) {
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        for (int i = 0; i < Splash::kLogoFrames; ++i) {
            if (splash->getLogo()->isFrameDisplayed(cache->getSpriteFrameByName(logoFrame(i)))) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(SplashTest, TheLogoShowsItsFortyNineFramesInOrderATwelfthOfASecondEach) {
    Splash* splash = startSplash();
    ASSERT_NE(splash, nullptr);
    // Kept past its hand-over so the whole animation can be watched.
    splash->unschedule("GoToPosterScene");
    engine::Size screen = director()->getVisibleSize();
    EXPECT_EQ(splash->getLogo()->getPosition(), engine::Vec2(screen.width / 2, screen.height / 2));
    EXPECT_FLOAT_EQ(splash->getLogo()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(splash->getLogo()->getScaleY(), 2.0f);

    // Five 60 Hz frames per logo frame: look in the middle of each.
    int frames = 1;
    for (int expected = 0; expected < Splash::kLogoFrames; ++expected) {
        int middle = expected * 5 + 3;
        stepFrames(middle - frames);
        frames = middle;
        ASSERT_EQ(shownLogoFrame(splash), expected) << "at frame " << frames;
    }
    // Over after 49 / 12 s: the last frame stays.
    stepSeconds(1);
    EXPECT_EQ(shownLogoFrame(splash), Splash::kLogoFrames - 1);
}

TEST_F(SplashTest, PlaysItsSoundOnceAndPreloadsTheRidersEngineSound) {
    startSplash();
    AudioEngine::State audio = AudioEngine::getInstance()->snapshot();
    auto played = std::count_if(audio.effects.begin(), audio.effects.end(), [](const auto& effect) {
        return effect.file == "logosound.aac" && !effect.loop && effect.gain == 1 &&
               effect.pitch == 1 && effect.pan == 0;
    });
    EXPECT_EQ(played, 1);
    EXPECT_NE(std::find(audio.loadedEffects.begin(), audio.loadedEffects.end(), "vantu_sound.aac"),
              audio.loadedEffects.end());
}

TEST_F(SplashTest, FromAColdStartThePosterComesAfterThreeSecondsAndTheMenuAfterAboutSeven) {
    startSplash();
    int splashLeft = -1, posterShown = -1, posterLeft = -1, menuShown = -1;
    int logoFrameAtHandOver = -1;
    Splash* splash = runningScreen<Splash>();
    for (int frame = 1; frame <= 8 * 60; ++frame) {
        int before = splashLeft < 0 ? shownLogoFrame(splash) : -1;
        stepFrames(1);
        if (splashLeft < 0 && !runningScreen<Splash>()) {
            splashLeft = frame;
            logoFrameAtHandOver = before;
        }
        if (posterShown < 0 && runningScreen<PosterScene>()) {
            posterShown = frame;
        }
        if (posterShown > 0 && posterLeft < 0 && !runningScreen<PosterScene>()) {
            posterLeft = frame;
        }
        if (menuShown < 0 && runningScreen<MainScene>()) {
            menuShown = frame;
        }
    }
    // Frame counts at 60 a second. The poster enters as the fade begins, so its 3 s run from
    // there: splash 3 s, fade 0.5 s (the poster's first half second), poster, fade 0.5 s: the
    // menu is up at 6.5 s, "about seven".
    EXPECT_NEAR(splashLeft, 180, 2);
    EXPECT_NEAR(posterShown, 210, 3);
    EXPECT_NEAR(posterLeft, 360, 3);
    EXPECT_NEAR(menuShown, 390, 4);
    // The logo was still drawing itself: it needs about 4.1 s.
    EXPECT_GE(logoFrameAtHandOver, 30);
    EXPECT_LT(logoFrameAtHandOver, Splash::kLogoFrames - 1);
    EXPECT_EQ(director()->getSceneStackSize(), 1u) << "splash and poster are replaced, not pushed";
}

TEST_F(SplashTest, APressOnceItsSoundPlaysSkipsToThePosterTheBackKeysDoNot) {
    struct Case {
        const char* what;
        engine::KeyCode key; // NONE: a click
        bool skips;
    };
    const Case cases[] = {
        {"a click", engine::KeyCode::NONE, true},         {"space", engine::KeyCode::SPACE, true},
        {"a letter", engine::KeyCode::W, true},           {"back", engine::KeyCode::BACK, false},
        {"backspace", engine::KeyCode::BACKSPACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director()->reset();
        ASSERT_NE(startSplash(), nullptr);
        stepSeconds(0.5);
        if (c.key == engine::KeyCode::NONE)
            tap(engine::Vec2(960, 540));
        else
            pressKey(c.key);
        stepSeconds(Splash::kFadeSeconds + 0.1);
        EXPECT_EQ(runningScreen<PosterScene>() != nullptr, c.skips);
        EXPECT_EQ(runningScreen<Splash>() != nullptr, !c.skips);
    }
}

TEST_F(SplashTest, APressFromBeforeItWasOnScreenWithItsSoundDoesNotSkipIt) {
    // Typed while the game loaded: the first frame dispatches it before the splash enters.
    director()->runWithScene(Splash::createScene());
    engine::InputEvent key;
    key.type = engine::InputEvent::Type::KEY_DOWN;
    key.key = engine::KeyCode::SPACE;
    engine::InputEvent touch;
    touch.type = engine::InputEvent::Type::TOUCH_DOWN;
    touch.location = engine::Vec2(960, 540);
    director()->queueInput(key);
    director()->queueInput(touch);
    stepFrames(1);
    Splash* splash = runningScreen<Splash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isSkippable()) << "on screen, its sound started";
    key.type = engine::InputEvent::Type::KEY_UP;
    touch.type = engine::InputEvent::Type::TOUCH_UP;
    director()->queueInput(key);
    director()->queueInput(touch);
    stepSeconds(1);
    EXPECT_EQ(runningScreen<Splash>(), splash);
}

TEST_F(SplashTest, APressAndItsOwnTimerTogetherMakeOnePoster) {
    startSplash();
    stepSeconds(Splash::kSeconds - 0.05);
    pressKey(engine::KeyCode::SPACE); // the timer fires during the fade this starts
    stepSeconds(1);
    EXPECT_NE(runningScreen<PosterScene>(), nullptr);
    EXPECT_EQ(countLogged("running scene: PosterScene"), 1);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

// The logo sheet is the biggest picture of the game and no later screen draws from it: once
// the splash has gone its frames are out of the cache and its picture is freed.
TEST_F(SplashTest, TheLogoSheetLeavesTheCachesWithTheSplash) {
    const std::string kSheetPicture = "logo.png";
    startSplash();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->isSpriteFramesWithFileLoaded(Splash::kLogoSheet));
    engine::TextureCache* pictures = director()->getTextureCache();
    ASSERT_NE(pictures->getTextureForKey(kSheetPicture), nullptr);
    stepSeconds(Splash::kSeconds + Splash::kFadeSeconds + 0.5);
    ASSERT_NE(runningScreen<PosterScene>(), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(Splash::kLogoSheet));
    EXPECT_EQ(frames->getSpriteFrameByName(logoFrame(0)), nullptr);
    EXPECT_EQ(pictures->getTextureForKey(kSheetPicture), nullptr);
}
