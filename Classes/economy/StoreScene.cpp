#include "economy/StoreScene.h"

#include "economy/EarnFreePointScene.h"
#include "economy/StoreEngine.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

#include <string>

using engine::ui::Button;
using engine::ui::PageView;
using engine::ui::Text;

std::function<engine::Scene*()> StoreScene::earnFreePointsSceneFactory = [] {
    return EarnFreePointScene::createScene();
};

namespace {

// The named child, or null with one line naming what the layout lacks.
template <typename T> T* findChild(engine::Node* parent, const std::string& name) {
    T* found = parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
    if (!found && parent) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no %s under \"%s\"",
                           StoreScene::kLayoutFile, name.c_str(), parent->getName().c_str());
    }
    return found;
}

} // namespace

engine::Scene* StoreScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new StoreScene();
    if (layer->init()) {
        scene->addChild(engine::autoreleased(layer));
    } else {
        layer->release();
    }
    return scene;
}

engine::Node* StoreScene::createGameScene() {
    return TabrelScene::loadScreenLayout(kLayoutFile);
}

StoreScene::~StoreScene() = default;

bool StoreScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    // Keys first: the back key closes the store even when its layout is missing.
    setKeyboardEnabled(true);

    layout_ = createGameScene();
    if (!layout_) {
        return true;
    }
    addChild(layout_);

    if (engine::ActionTimeline* entry = engine::LayoutLoader::createTimeline(kLayoutFile)) {
        layout_->runAction(entry);
        entry->gotoFrameAndPlay(0, entry->getDuration(), false);
    }

    coinLabel_ = findChild<Text>(layout_, "coin_label");
    updateCoinLabel();

    // Gems are not sold, earned or spent anywhere in the game.
    for (const char* hidden : {"greengem", "gems_label"}) {
        if (engine::Node* node = findChild<engine::Node>(layout_, hidden)) {
            node->setVisible(false);
        }
    }

    if (Button* back = findChild<Button>(layout_, "backbtn")) {
        back->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { buttonCallbackEnd(sender, type); });
    }
    if (Button* earn = findChild<Button>(layout_, "earnfreecoinsbtn")) {
        earn->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackEarnFreePoints(sender, type);
        });
        earn->setVisible(false);
    }

    PageView* pages = findChild<PageView>(layout_, "store_pageview");
    if (!pages) {
        return true;
    }
    setUpPage(pages, "gun", VantuRiderAssets::kGunPrice, &StoreScene::buttonCallbackbuyGun);
    setUpPage(pages, "grenade", VantuRiderAssets::kGrenadePrice,
              &StoreScene::buttonCallbackbuyGrenade);
    setUpPage(pages, "helmet", VantuRiderAssets::kHelmetPrice,
              &StoreScene::buttonCallbackbuyHelmet);
    pages->scrollToPage(kFirstPage);
    return true;
}

void StoreScene::setUpPage(PageView* pages, const std::string& good, int price,
                           void (StoreScene::*handler)(engine::Ref*, TouchEventType)) {
    engine::Node* panel = findChild<engine::Node>(pages, good + "_assets_panel");
    engine::Node* assets = findChild<engine::Node>(panel, good + "_assets");
    if (!assets) {
        return;
    }
    if (Button* get = findChild<Button>(assets, "getbtn")) {
        get->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) {
            (this->*handler)(sender, type);
        });
    }
    if (Text* label = findChild<Text>(assets, "price")) {
        label->setString(std::to_string(price));
    }
}

void StoreScene::updateCoinLabel() {
    if (coinLabel_) {
        coinLabel_->setString(
            std::to_string(StoreEngine::getInstance()->getItem(VantuRiderAssets::kCoins)));
    }
}

void StoreScene::close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    engine::Director::getInstance()->popScene();
}

void StoreScene::buy(const char* itemId) {
    // Refused or not, the label shows what the kit holds now.
    StoreEngine::getInstance()->buyItem(itemId);
    updateCoinLabel();
}

void StoreScene::buttonCallbackEnd(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        close();
    }
}

void StoreScene::buttonCallbackEarnFreePoints(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    engine::Scene* scene = earnFreePointsSceneFactory ? earnFreePointsSceneFactory() : nullptr;
    if (!scene) {
        engine::Log::write(engine::LogLevel::WARN, "main",
                           "StoreScene: the earn-free-coins screen is not available");
        return;
    }
    engine::Director::getInstance()->pushScene(scene);
}

void StoreScene::buttonCallbackbuyGun(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        buy(VantuRiderAssets::kGun);
    }
}

void StoreScene::buttonCallbackbuyGrenade(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        buy(VantuRiderAssets::kGrenade);
    }
}

void StoreScene::buttonCallbackbuyHelmet(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        buy(VantuRiderAssets::kHelmet);
    }
}

void StoreScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::BACKSPACE) {
        close();
    }
}
