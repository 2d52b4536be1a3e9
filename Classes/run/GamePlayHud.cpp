// The run layer's HUD: the coin score and one button per power-up in stock, with its count.
#include "run/GamePlay.h"

#include "economy/StoreEngine.h"
#include "run/ScoreManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdio>

using namespace engine;

namespace {

// Builds the HUD from its layout and keeps the score text and the power-up buttons in step with
// the run. initHUD finds the buttons, ties them to their select handlers and tags them with their
// POWERUP value. readStock then fills stock_ from the store, and RenderHUD and the count labels
// read only that array, so it has to be refreshed before they run. setScore is the separate path
// for a collected coin.
constexpr float kButtonX = 1814.64f;
constexpr float kButtonY[] = {839.54f, 712.53f, 580.53f, 453.52f};

// These strings are the keys readStock passes to the store, so they must match the item names used
// there.
const char* itemFor(int tag) {
    switch (tag) {
    case POWERUP_GUN:
        return "gun";
    case POWERUP_GRENADE:
        return "grenade";
    case POWERUP_HELMET:
        return "helmet";
    case POWERUP_SUPER_SPEED:
        return "super_speed";
    default:
        return "";
    }
}

} // namespace

void GamePlay::initHUD() {
    hudNode_ = LayoutLoader::createNode("hud.csb");
    // On failure hudNode_ stays null, which updateCountLabels and setScore check for.
    if (!hudNode_) {
        Log::write(LogLevel::ERROR, "main", "couldnt load csb");
        return;
    }
    addChild(hudNode_);
    scoreText_ = "0";
    scoreLabel_ = dynamic_cast<ui::Text*>(hudNode_->getChildByName("score"));
    if (scoreLabel_)
        scoreLabel_->setString(scoreText_);

    struct Entry {
        const char* name;
        POWERUP tag;
        void (GamePlay::*handler)(Ref*, TouchEventType);
        ui::Button** field;
    };
    // The order here decides the order on screen, because RenderHUD places the buttons by their
    // index in hudButtons_.
    const Entry entries[] = {
        {"Gun", POWERUP_GUN, &GamePlay::selectGun, &gunButton_},
        {"Helmet", POWERUP_HELMET, &GamePlay::selectHelmet, &helmetButton_},
        {"Grenade", POWERUP_GRENADE, &GamePlay::selectGrenade, &grenadeButton_},
    };
    for (const Entry& entry : entries) {
        auto* button = dynamic_cast<ui::Button*>(hudNode_->getChildByName(entry.name));
        if (!button) {
            Log::write(LogLevel::ERROR, "main", "hud.csb has no button %s", entry.name);
            // A missing button leaves no gap: without Helmet, Grenade becomes index 1 and sits at
            // 712.53.
            continue;
        }
        auto handler = entry.handler;
        button->addTouchEventListener(
            [this, handler](Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
        button->setVisible(false);
        // The tag later serves as the index into stock_.
        button->setTag(entry.tag);
        *entry.field = button;
        hudButtons_.push_back(button);
    }
    // Kept out of hudButtons_, so RenderHUD neither places nor shows it.
    speedButton_ = dynamic_cast<ui::Button*>(hudNode_->getChildByName("SpeedJump"));
    if (speedButton_)
        speedButton_->setVisible(false);
    // Must come before the labels and RenderHUD, which would otherwise see zero for every item.
    readStock();
    for (ui::Button* button : hudButtons_)
        setCountLabel(button, static_cast<POWERUP>(button->getTag()));
    RenderHUD();
}

void GamePlay::readStock() {
    StoreEngine* store = StoreEngine::getInstance();
    for (int item = POWERUP_HELMET; item <= POWERUP_SUPER_SPEED; ++item)
        stock_[item] = store->getItem(itemFor(item));
}

void GamePlay::RenderHUD() {
    for (size_t i = 0; i < hudButtons_.size() && i < std::size(kButtonY); ++i) {
        ui::Button* button = hudButtons_[i];
        button->setPosition(kButtonX, kButtonY[i]);
        button->setVisible(false);
        button->setScale(3.5f);
        const int tag = button->getTag();
        // The range check protects the stock_ lookup; a button whose item has run out stays
        // hidden.
        if (tag >= POWERUP_HELMET && tag <= POWERUP_SUPER_SPEED && stock_[tag] != 0)
            button->setVisible(true);
    }
}

void GamePlay::setCountLabel(ui::Button* button, POWERUP item) {
    if (!button)
        return;
    auto* count = dynamic_cast<ui::Text*>(button->getChildByName("count"));
    if (!count)
        return;
    // Room for any 32-bit int: the longest, -2147483648, needs 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", stock_[item]);
    // Most frames change nothing: keep the laid-out text then.
    if (count->getString() != text)
        count->setString(text);
}

void GamePlay::updateCountLabels() {
    if (!hudNode_)
        return;
    setCountLabel(gunButton_, POWERUP_GUN);
    setCountLabel(helmetButton_, POWERUP_HELMET);
    setCountLabel(grenadeButton_, POWERUP_GRENADE);
    setCountLabel(speedButton_, POWERUP_SUPER_SPEED);
}

void GamePlay::setScore() {
    ScorePoint += 10;
    if (scoreManager)
        scoreManager->setScore(ScorePoint);
    char text[16];
    std::snprintf(text, sizeof text, "%i", ScorePoint);
    // Updated even without a HUD, since showResult copies this text into the results.
    scoreText_ = text;
    if (hudNode_) {
        if (auto* label = dynamic_cast<ui::Text*>(hudNode_->getChildByName("score")))
            label->setString(scoreText_);
    }
    AudioEngine::getInstance()->playEffect("coin.aac", false, 1, 0, 1);
    // Paid into the store at each pickup, not at the segment's end, so a later crash does not take
    // the coins back.
    StoreEngine::getInstance()->giveItem("coins", 10);
}
