/*
 * Checks the poster shown before the main menu: its picture fills the screen, it fades to the menu
 * after three seconds, and a press shortens the wait only once the poster is fully shown. Time is
 * stepped to just before and just after each change, and runningScreen() giving null marks a fade
 * in progress.
 */
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/screens/LaunchTest.h"
#include "screens/MainScene.h"
#include "screens/PosterScene.h"
#include "screens/Splash.h"

class PosterTest : public LaunchTest {
protected:
    PosterScene* startPoster() {
        director()->runWithScene(PosterScene::createScene());
        stepFrames(1);
        return runningScreen<PosterScene>();
    }
};

TEST_F(PosterTest, ThePosterCoversTheScreenFromItsBottomLeftCorner) {
    PosterScene* poster = startPoster();
    ASSERT_NE(poster, nullptr);
    engine::Sprite* picture = nullptr;
    for (engine::Node* child : poster->getChildren()) {
        // Sprites without a texture are passed over; if several have one, the last is kept.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getTexture()) {
            picture = sprite;
        }
    }
    ASSERT_NE(picture, nullptr) << "no picture on the poster";
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(picture->getPosition(), engine::Vec2(0, 0));
    engine::Rect box = picture->getBoundingBox();
    // With its corner at the origin, a box of at least 1920 by 1080 leaves no edge uncovered.
    EXPECT_GE(box.size.width, 1920);
    EXPECT_GE(box.size.height, 1080);
    EXPECT_TRUE(logged("should render csb"));
    // The scene base's notification overlay is there, hidden, above the picture.
    ASSERT_NE(poster->getInfoNode(), nullptr);
    EXPECT_FALSE(poster->getInfoNode()->isVisible());
}

TEST_F(PosterTest, FadesToTheMenuAfterThreeSeconds) {
    startPoster();
    stepSeconds(2.9);
    EXPECT_NE(runningScreen<PosterScene>(), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(runningScreen<PosterScene>(), nullptr) << "the fade has begun";
    EXPECT_EQ(runningScreen<MainScene>(), nullptr);
    stepSeconds(0.5);
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
    // One scene on the stack means the menu replaced the poster and was not pushed over it.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(PosterTest, APressOnceItIsShownGoesToTheMenuAtOnceAndOnlyOnce) {
    PosterScene* poster = startPoster();
    ASSERT_NE(poster, nullptr);
    stepSeconds(0.5);
    EXPECT_TRUE(poster->isSkippable());
    tap(engine::Vec2(960, 540));
    stepSeconds(PosterScene::kFadeSeconds + 0.1);
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
    pressKey(engine::KeyCode::SPACE);
    // Waits out the poster's full time, so a timer that survived the skip would have logged a
    // second menu.
    stepSeconds(PosterScene::kSeconds);
    EXPECT_EQ(countLogged("running scene: MainScene"), 1) << "the timer made no second menu";
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(PosterTest, APressDuringItsFadeInDoesNotSkipIt) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(Splash::kLogoSheet);
    director()->runWithScene(Splash::createScene());
    stepSeconds(Splash::kSeconds + 0.1); // the fade from the splash has begun
    pressKey(engine::KeyCode::SPACE);
    stepSeconds(Splash::kFadeSeconds);
    PosterScene* poster = runningScreen<PosterScene>();
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(poster->isSkippable()) << "shown now";
    // A press remembered from the fade would have taken the poster away by now.
    stepSeconds(1);
    EXPECT_EQ(runningScreen<PosterScene>(), poster);
}
