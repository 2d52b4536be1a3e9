#include "economy/StoreScene.h"

#include "economy/EarnFreePointScene.h"
#include "economy/StoreEngine.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/Log.h"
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

engine::Scene* StoreScene::createScene() {
    return sceneWith(new StoreScene());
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
    // The toast that stays: coins shown here may be spent or earned, but nothing of it is kept.
    if (!StoreEngine::getInstance()->canSaveProgress()) {
        showNotification2(kCannotSaveNotice);
    }

    layout_ = createGameScene();
    if (!layout_) {
        return true;
    }
    addChild(layout_);

    playTimelineOnce(layout_, kLayoutFile);

    coinLabel_ = findLayoutChild<Text>(layout_, "coin_label", kLayoutFile);
    updateCoinLabel();

    // Gems are not sold, earned or spent anywhere in the game.
    for (const char* hidden : {"greengem", "gems_label"}) {
        if (engine::Node* node = findLayoutChild<engine::Node>(layout_, hidden, kLayoutFile)) {
            node->setVisible(false);
        }
    }

    if (Button* back = findLayoutChild<Button>(layout_, "backbtn", kLayoutFile)) {
        back->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { buttonCallbackEnd(sender, type); });
    }
    if (Button* earn = findLayoutChild<Button>(layout_, "earnfreecoinsbtn", kLayoutFile)) {
        earn->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackEarnFreePoints(sender, type);
        });
        earn->setVisible(false);
    }

    PageView* pages = findLayoutChild<PageView>(layout_, "store_pageview", kLayoutFile);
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
    engine::Node* panel = findLayoutChild<engine::Node>(pages, good + "_assets_panel", kLayoutFile);
    engine::Node* assets = findLayoutChild<engine::Node>(panel, good + "_assets", kLayoutFile);
    if (!assets) {
        return;
    }
    if (Button* get = findLayoutChild<Button>(assets, "getbtn", kLayoutFile)) {
        get->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) {
            (this->*handler)(sender, type);
        });
    }
    if (Text* label = findLayoutChild<Text>(assets, "price", kLayoutFile)) {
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
