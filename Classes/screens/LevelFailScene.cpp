/*
 * Builds the panel laid over a failed run and handles its three buttons. init loads the layout,
 * publishes it in the file-wide pointer that getTheScene() hands out, wires menu and replay, and
 * adds a store button made in code. Because that button does not come from the layout, it is still
 * made when the layout fails to load. Menu and store push a scene through a fade, while replay
 * pushes nothing and resets the run.
 */
#include "screens/LevelFailScene.h"

#include "app/Util.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "levels/LevelManager.h"
#include "run/GamePlay.h"
#include "screens/MainScene.h"

namespace {

// The newest failure layer's layout; the run fills its labels.
engine::Node* fscene = nullptr;

} // namespace

std::function<engine::Scene*()> LevelFailScene::mainMenuFactory = [] {
    return MainScene::createScene();
};

LevelFailScene* LevelFailScene::create() {
    auto* layer = new LevelFailScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

engine::Scene* LevelFailScene::createScene() {
    return sceneWith(new LevelFailScene());
}

engine::Node* LevelFailScene::getTheScene() {
    return fscene;
}

LevelFailScene::~LevelFailScene() {
    // The run reads the labels through getTheScene(): never hand it a layout that is gone.
    if (fscene == layout_) {
        // Only the owner of the published layout clears it: when a newer layer has already
        // replaced the pointer, destroying the older one leaves the newer one's labels reachable.
        fscene = nullptr;
    }
}

bool LevelFailScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    layout_ = loadScreenLayout(kLayoutFile);
    // Set even when loading failed, so getTheScene() then gives null instead of an earlier layer's
    // layout.
    fscene = layout_;
    if (layout_) {
        addChild(layout_);
        if (engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(kLayoutFile)) {
            layout_->runAction(timeline);
            timeline->gotoFrameAndPlay(0, false);
        }
        wireButton("MENU", &LevelFailScene::buttonCallbackMenu);
        hideLayoutChild("MAP");
    }

    const engine::Size screen = Util::screenSize();
    storeButton_ = engine::ui::Button::create(kStoreButtonPicture, kStoreButtonPicture);
    if (storeButton_) {
        addChild(storeButton_);
        // Starts at scale 0 so nothing shows during the wait; the sequence holds for 1 s and grows
        // for 0.5 s, reaching scale 1.6 about 1.5 s after it starts.
        storeButton_->setScale(0);
        storeButton_->setPosition(engine::Vec2(screen.width / 2, screen.height * 0.2f));
        storeButton_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kStoreButtonDelay),
            engine::ScaleTo::create(kStoreButtonGrowSeconds, kStoreButtonScale),
        }));
        storeButton_->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackStore(sender, type);
        });
    }

    if (layout_) {
        wireButton("REPLAY", &LevelFailScene::buttonCallbackReplay);
        hideLayoutChild("leaderboardbtn");
        hideLayoutChild("FORWARD");
    }
    return true;
}

// Looks the button up by name and binds the member handler to it. Needs a loaded layout_, which
// init checks before each call; a missing button is logged and the rest of the screen is still set
// up.
void LevelFailScene::wireButton(const char* name,
                                void (LevelFailScene::*handler)(engine::Ref*, TouchEventType)) {
    auto* button = layout_->getChildByName<engine::ui::Button*>(name);
    if (!button) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no button %s", kLayoutFile, name);
        return;
    }
    // The button lives inside this layer, so it never calls back into a destroyed one.
    button->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) {
        (this->*handler)(sender, type);
    });
}

// Needs layout_ too; a name the layout lacks is passed over without a log line.
void LevelFailScene::hideLayoutChild(const char* name) {
    if (engine::Node* child = layout_->getChildByName(name)) {
        child->setVisible(false);
    }
}

void LevelFailScene::buttonCallbackMenu(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    // An empty std::function would throw when called, so it is tested first; an unset factory and
    // one that returns null both end in the log line below.
    engine::Scene* menu = mainMenuFactory ? mainMenuFactory() : nullptr;
    if (!menu) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "LevelFailScene: no main menu to open (set "
                           "LevelFailScene::mainMenuFactory)");
        return;
    }
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(kFadeSeconds, menu));
}

void LevelFailScene::buttonCallbackReplay(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    // The same segment again.
    LevelManager* catalogue = LevelManager::getInstance();
    // Sets the stop count back to the current stop before the reset, so the run restarts with that
    // stop already in place.
    catalogue->setCurrentBusstopCount(catalogue->getCurrentBustop());
    GamePlay::reset();
}

void LevelFailScene::buttonCallbackStore(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    engine::Scene* store = storeSceneFactory ? storeSceneFactory() : nullptr;
    if (!store) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "LevelFailScene: no store to open (set TabrelScene::storeSceneFactory)");
        return;
    }
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(kFadeSeconds, store));
}
