/*
 * Shows one picture, waits on a single timer and then fades to the main menu.
 */
#include "screens/PosterScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "screens/MainScene.h"

engine::Scene* PosterScene::createScene() {
    return sceneWith(new PosterScene());
}

PosterScene::~PosterScene() = default;

bool PosterScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    engine::Sprite* poster = engine::Sprite::create("vantuposter.jpg");
    // Puts the picture's corner, not its middle, on the layer's origin.
    poster->setAnchorPoint(engine::Vec2(0, 0));
    poster->setPosition(0, 0);
    addChild(poster);

    engine::Log::write(engine::LogLevel::DEBUG, "main", "should render csb");
    scheduleOnce([this](float dt) { goToMenu(dt); }, kSeconds, "goToMenu");
    return true;
}

void PosterScene::goToMenu(float /*dt*/) {
    engine::Scene* menu = MainScene::createScene();
    if (!menu) {
        return;
    }
    // Replaced, not pushed: the poster leaves the scene stack and the menu takes its place there.
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeSeconds, menu));
}
