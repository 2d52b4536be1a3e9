#include "screens/Splash.h"

#include "app/TabrelScene.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "screens/PosterScene.h"

#include <cstdio>
#include <vector>

engine::Scene* Splash::createScene() {
    return TabrelScene::sceneWith(new Splash());
}

Splash::~Splash() = default;

bool Splash::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kLogoSheet);
    // The rider's engine sound, wanted without a stall when the first run starts.
    engine::AudioEngine::getInstance()->preloadEffect("vantu_sound.aac");

    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    logo_ = engine::Sprite::create();
    logo_->setPosition(visible.width / 2, visible.height / 2);
    logo_->setScale(2.0f);
    addChild(logo_, -1);

    engine::Sprite* background = engine::Sprite::create("whitebh.jpg");
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, -2);

    std::vector<engine::SpriteFrame*> logoFrames;
    for (int i = 0; i < kLogoFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "logo/%04d", i);
        // The cache logs a missing frame; the animation goes on without it.
        logoFrames.push_back(frames->getSpriteFrameByName(name));
    }
    engine::Animation* animation =
        engine::Animation::createWithSpriteFrames(logoFrames, kFrameDelay);
    logo_->runAction(engine::Animate::create(animation));

    engine::AudioEngine::getInstance()->playEffect("logosound.aac", false, 1, 0, 1);
    logoSoundStarted_ = true;
    scheduleOnce([this](float dt) { GoToPosterScene(dt); }, kSeconds, "GoToPosterScene");
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

void Splash::onEnter() {
    Layer::onEnter();
    // Input is dispatched before a new scene enters, so a press from the loading never gets here.
    skippable_ = logoSoundStarted_;
}

void Splash::onExit() {
    Layer::onExit();
    // No later screen draws from the logo sheet (4096 x 1778 pixels): its frames and picture
    // leave the caches, and the picture goes with the splash's last sprite.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* first = frames->getSpriteFrameByName("logo/0000");
    engine::Texture2D* sheet = first ? first->getTexture() : nullptr;
    frames->removeSpriteFramesFromFile(kLogoSheet);
    if (sheet) {
        engine::Director::getInstance()->getTextureCache()->removeTexture(sheet);
    }
}

bool Splash::onTouchBegan(engine::Touch*, engine::Event*) {
    if (!isSkippable()) {
        return false;
    }
    GoToPosterScene(0);
    return true; // the release belongs to this press, not to the next screen
}

void Splash::onKeyPressed(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::BACK && key != engine::KeyCode::BACKSPACE && isSkippable()) {
        GoToPosterScene(0);
    }
}

void Splash::GoToPosterScene(float /*dt*/) {
    // A press and the timer, or two presses, during the fade still make one poster.
    if (handedOver_) {
        return;
    }
    handedOver_ = true;
    unschedule("GoToPosterScene");
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeSeconds, PosterScene::createScene()));
}
