/*
 * Shows one picture and hands over to the main menu at most once, whether the timer or a press
 * asks first. init builds the picture and arms the timer, while presses are ignored until
 * onEnterTransitionDidFinish sets skippable_. Both ways end in goToMenu, where handedOver_ shuts
 * out later requests.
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
    poster->setAnchorPoint(engine::Vec2(0, 0));
    poster->setPosition(0, 0);
    addChild(poster);

    engine::Log::write(engine::LogLevel::DEBUG, "main", "should render csb");
    // The key names this timer so that goToMenu can cancel it when a press comes first.
    scheduleOnce([this](float dt) { goToMenu(dt); }, kSeconds, "goToMenu");
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

void PosterScene::onEnterTransitionDidFinish() {
    TabrelScene::onEnterTransitionDidFinish();
    skippable_ = true;
}

bool PosterScene::onTouchBegan(engine::Touch*, engine::Event*) {
    if (!isSkippable()) {
        return false;
    }
    goToMenu(0);
    return true; // the release belongs to this press, not to the menu
}

void PosterScene::onKeyPressed(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::BACK && key != engine::KeyCode::BACKSPACE && isSkippable()) {
        goToMenu(0);
    }
}

void PosterScene::goToMenu(float /*dt*/) {
    if (handedOver_) {
        return;
    }
    engine::Scene* menu = MainScene::createScene();
    // Returning before handedOver_ is set keeps the poster skippable, so a later press can try
    // again.
    if (!menu) {
        return;
    }
    handedOver_ = true;
    unschedule("goToMenu");
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeSeconds, menu));
}
