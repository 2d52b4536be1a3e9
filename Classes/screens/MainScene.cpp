/*
 * Builds the main menu, starts its music and opens the other screens by pushing them over it.
 * init() loads the layout, runs its looping timeline, binds each button to one of the plain
 * functions below and sets the volumes from the stored sound setting. Each time the menu has
 * finished entering, it messages the host and schedules the profile client, which a process-wide
 * flag keeps from starting twice. The exit button and the back key both end in leaveGame().
 */
#include "screens/MainScene.h"

#include "economy/StoreScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionSlideInT.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "host/HostBridge.h"
#include "online/TabrelProfileManager.h"
#include "screens/HowToPlayScene.h"
#include "screens/LevelScene.h"
#include "screens/SettingScene.h"

namespace {

constexpr float kLevelSlideSeconds = 0.5f;
constexpr float kFadeSeconds = 1.0f;

void openLevelSelect() {
    engine::Director::getInstance()->pushScene(
        engine::TransitionSlideInT::create(kLevelSlideSeconds, LevelScene::createScene()));
}

void openHowToPlay() {
    engine::Director::getInstance()->pushScene(HowToPlayScene::createScene());
}

void openStore() {
    engine::Director::getInstance()->pushScene(
        engine::TransitionFade::create(kFadeSeconds, StoreScene::createScene()));
}

void openSettings() {
    engine::Director::getInstance()->pushScene(
        engine::TransitionFade::create(kFadeSeconds, SettingScene::createScene()));
}

// A set quitHandler takes over completely: the director is not ended here, so the handler has to
// do that itself once leaving is settled.
void leaveGame() {
    if (MainScene::quitHandler) {
        MainScene::quitHandler();
        return;
    }
    engine::Director::getInstance()->end();
}

} // namespace

std::function<void()> MainScene::quitHandler;
bool MainScene::openingPlayed_ = false;

engine::Scene* MainScene::createScene() {
    return sceneWith(new MainScene());
}

engine::Node* MainScene::createGameScene() {
    return TabrelScene::loadScreenLayout(kLayoutFile);
}

MainScene::~MainScene() = default;

bool MainScene::init() {
    // The group name is also where the base registers this screen's host-message handlers.
    if (!TabrelScene::init("MainScene")) {
        return false;
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The music starts before the layout loads, so it plays even if the layout is missing.
    audio->playBackgroundMusic(kMusic, true);
    setKeyboardEnabled(true);
    setTouchEnabled(true);

    layout_ = createGameScene();
    if (layout_) {
        addChild(layout_);
        timeline_ = engine::LayoutLoader::createTimeline(kLayoutFile);
        if (timeline_) {
            layout_->runAction(timeline_.get());
            // The opening greets the first arrival only; a menu came back to is ready at once.
            timeline_->gotoFrameAndPlay(kLoopStartFrame, kLoopEndFrame,
                                        openingPlayed_ ? kLoopStartFrame : 0, true);
            // Set only once a timeline has been started, so a menu without one leaves the opening
            // for the next.
            openingPlayed_ = true;
        }
        connectButton("titlepageplaybtn", openLevelSelect);
        connectButton("titlepagehowtoplaybtn", openHowToPlay);
        connectButton("titlepagestorebtn", openStore);
        connectButton("titlepagesettingsbtn", openSettings);
        connectButton("exitbtn", leaveGame);
        if (engine::Node* leaderboard = layout_->getChildByName("titlepageleaderboardbtn")) {
            leaderboard->setVisible(false);
        }
    }

    // Sound counts as on until a setting is stored. Switching it off sets the volumes to 0 and
    // does not stop the music, so raising them is enough to hear it again.
    if (engine::StoredSettings::getInstance()->getBool("sound", true)) {
        audio->setEffectsVolume(0.5f);
        audio->setBackgroundMusicVolume(0.3f);
    } else {
        audio->setEffectsVolume(0);
        audio->setBackgroundMusicVolume(0);
    }
    return true;
}

// Needs layout_ to be set. The dynamic_cast gives null both for a missing child and for one that
// is not a button, so either is logged and skipped.
void MainScene::connectButton(const char* name, void (*action)()) {
    auto* button = dynamic_cast<engine::ui::Button*>(layout_->getChildByName(name));
    if (!button) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no button \"%s\"", kLayoutFile,
                           name);
        return;
    }
    // Captures only a function pointer, so the listener does not depend on this object's lifetime.
    button->addTouchEventListener([action](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) {
            action();
        }
    });
}

void MainScene::onEnterTransitionDidFinish() {
    TabrelScene::onEnterTransitionDidFinish();
    host::HostBridge::send("fetchUserAgent");
    scheduleOnce([this](float dt) { startProfileClient(dt); }, kProfileClientDelay,
                 "startProfileClient");
}

void MainScene::startProfileClient(float /*dt*/) {
    // Tested when the timer fires, not when it is scheduled, so a client started during the delay
    // is respected.
    if (!TabrelProfileManager::isTabrelInitialized()) {
        // Set before getInstance(), so code reached from that call already sees the client as
        // started.
        TabrelProfileManager::setTabrelInitialized(true);
        TabrelProfileManager::getInstance();
    }
}

void MainScene::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::BACKSPACE) {
        leaveGame();
    }
}
