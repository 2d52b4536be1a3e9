// The run layer's HUD: the coin score and one button per power-up in stock, with its count; where
// GameHUD's switches ask for them, the segment's progress bar and a pause button.
#include "run/GamePlay.h"

#include "economy/StoreEngine.h"
#include "levels/LevelManager.h"
#include "run/GameHUD.h"
#include "run/ScoreManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// The buttons share one column. Heights run from the top and are matched to hudButtons_ by index,
// not by power-up.
constexpr float kButtonX = 1814.64f;
constexpr float kButtonY[] = {839.54f, 712.53f, 580.53f, 453.52f};

// The extras: the bar across the top middle with the next stop's name under it, the pause
// button in the top right corner above the power-ups.
constexpr char kSegmentTrack[] = "hud_progress_track.png";
constexpr char kSegmentFill[] = "hud_progress_fill.png";
constexpr char kSegmentPin[] = "bus_stop_pin.png";
constexpr char kSegmentFont[] = "vv_button.fnt";
constexpr char kPauseNormal[] = "hud_pause.png";
constexpr char kPausePressed[] = "hud_pause_pressed.png";
constexpr float kSegmentX = 960, kSegmentY = 1032;
constexpr float kSegmentLabelY = 984;
constexpr float kSegmentLabelScale = 0.7f;
constexpr float kPinHeight = 76;
constexpr float kPauseX = 1836, kPauseY = 996;
constexpr char kHudExtrasKey[] = "GamePlay::hudExtras";

// Turns a power-up tag into the key under which the store keeps its balance. The keys must match
// the store's spelling.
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

// Without the layout hudNode_ stays null and the run goes on without a HUD; updateCountLabels and
// setScore test for that.
void GamePlay::initHUD() {
    hudNode_ = LayoutLoader::createNode("hud.csb");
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
    // The order here is the order on screen. A button missing from the layout is not added, so
    // those after it move up: without Helmet, Grenade takes the second height.
    const Entry entries[] = {
        {"Gun", POWERUP_GUN, &GamePlay::selectGun, &gunButton_},
        {"Helmet", POWERUP_HELMET, &GamePlay::selectHelmet, &helmetButton_},
        {"Grenade", POWERUP_GRENADE, &GamePlay::selectGrenade, &grenadeButton_},
    };
    for (const Entry& entry : entries) {
        auto* button = dynamic_cast<ui::Button*>(hudNode_->getChildByName(entry.name));
        if (!button) {
            Log::write(LogLevel::ERROR, "main", "hud.csb has no button %s", entry.name);
            continue;
        }
        // Copied out of the table because the listener outlives this method, while the entries are
        // gone when it returns.
        auto handler = entry.handler;
        button->addTouchEventListener(
            [this, handler](Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
        button->setVisible(false);
        // RenderHUD and the count labels use the tag as the index into stock_.
        button->setTag(entry.tag);
        *entry.field = button;
        hudButtons_.push_back(button);
    }
    speedButton_ = dynamic_cast<ui::Button*>(hudNode_->getChildByName("SpeedJump"));
    if (speedButton_)
        speedButton_->setVisible(false);
    // Has to precede the labels and RenderHUD, which read stock_ and do not ask the store
    // themselves.
    readStock();
    for (ui::Button* button : hudButtons_)
        setCountLabel(button, static_cast<POWERUP>(button->getTag()));
    addHudExtras();
    RenderHUD();
}

// Needs hudNode_, and runs before RenderHUD so that the new bar gets its first value there.
void GamePlay::addHudExtras() {
    if (GameHUD::showSegmentProgress) {
        // The segment's length as its end timer is set (later boards lengthen later segments).
        segmentLength_ = levelManager ? levelManager->getBustopDistance() : 0;
        auto* track = Sprite::create(kSegmentTrack);
        segmentNodes_.push_back(track);
        track->setPosition(kSegmentX, kSegmentY);
        hudNode_->addChild(track);
        segmentBar_ = ProgressBar::create(Sprite::create(kSegmentFill));
        segmentBar_->setType(ProgressBar::Type::BAR);
        // The bar grows from its left edge, and the change rate lets only its width vary.
        segmentBar_->setMidpoint(Vec2(0, 0));
        segmentBar_->setBarChangeRate(Vec2(1, 0));
        segmentBar_->setAnchorPoint(Vec2(0.5f, 0.5f));
        segmentBar_->setPosition(kSegmentX, kSegmentY);
        segmentBar_->setPercentage(0);
        hudNode_->addChild(segmentBar_);
        segmentNodes_.push_back(segmentBar_);
        // The stop the segment rides to, as its pin shows on the map; the last segment of a
        // district rides to the district's end.
        const int next = bustopNo + 1;
        const auto& stops = LevelManager::bustopNames[static_cast<size_t>(level_)];
        // With five names, a segment from stop 1 shows the name at index 2. From stop 4 the next
        // index would be 5, past the end, so the district's name is used instead.
        const std::string name =
            next < static_cast<int>(stops.size())
                ? stops[static_cast<size_t>(next)]
                : "END OF " + LevelManager::levelNames[static_cast<size_t>(level_)];
        auto* pin = Sprite::create(kSegmentPin);
        // Brings the pin to 76 units high whatever the picture's size: one of 152 is scaled by
        // 0.5. An empty picture keeps its scale, which avoids a division by zero.
        if (pin->getContentSize().height > 0)
            pin->setScale(kPinHeight / pin->getContentSize().height);
        // Centred across and a fifth of the way up, so the lower part of the pin sits on the
        // track's right end.
        pin->setAnchorPoint(Vec2(0.5f, 0.2f));
        pin->setPosition(kSegmentX + track->getContentSize().width / 2, kSegmentY);
        hudNode_->addChild(pin);
        segmentNodes_.push_back(pin);
        segmentLabel_ = Label::createWithBMFont(kSegmentFont, name, TextHAlignment::CENTER);
        segmentLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        segmentLabel_->setScale(kSegmentLabelScale);
        segmentLabel_->setPosition(kSegmentX, kSegmentLabelY);
        hudNode_->addChild(segmentLabel_);
        segmentNodes_.push_back(segmentLabel_);
    }
    if (GameHUD::pauseHandler) {
        pauseButton_ = ui::Button::create(kPauseNormal, kPausePressed);
        pauseButton_->setPosition(Vec2(kPauseX, kPauseY));
        pauseButton_->addTouchEventListener([](Ref*, TouchEventType type) {
            // The handler is tested again at the touch, since it may have been cleared after the
            // button was made.
            if (type == TouchEventType::ENDED && GameHUD::pauseHandler)
                GameHUD::pauseHandler();
        });
        hudNode_->addChild(pauseButton_);
    }
    if (segmentBar_ || pauseButton_) {
        // A results panel over the run has its own buttons and title where these are: they go.
        // On the HUD's node, whose timers outlive the run layer's (a crash stops those).
        hudNode_->schedule(
            [this](float) {
                if (shownResults_.empty())
                    return;
                for (Node* node : segmentNodes_)
                    node->setVisible(false);
                if (pauseButton_)
                    pauseButton_->setVisible(false);
                // Hiding is needed once, so the timer removes itself.
                hudNode_->unschedule(kHudExtrasKey);
            },
            kHudExtrasKey);
    }
}

// Time is counted only while the bar exists, and stops at the arrival.
void GamePlay::updateSegmentBar(float dt) {
    if (!segmentBar_)
        return;
    if (!segmentReached_)
        segmentSeconds_ += dt;
    // Ten seconds of a 40 second segment give 0.25, so 25 percent. The cap holds the bar at full
    // if the end timer fires late. An arrival or a length of zero shows it full, the latter
    // without dividing by zero.
    const float share = segmentReached_ || segmentLength_ <= 0
                            ? 1.0f
                            : std::min(1.0f, segmentSeconds_ / segmentLength_);
    segmentBar_->setPercentage(share * 100);
}

// Relies on the four power-up values being consecutive, from the helmet to super speed; stock_ is
// sized by the last of them.
void GamePlay::readStock() {
    StoreEngine* store = StoreEngine::getInstance();
    for (int item = POWERUP_HELMET; item <= POWERUP_SUPER_SPEED; ++item)
        stock_[item] = store->getItem(itemFor(item));
}

void GamePlay::RenderHUD() {
    // Called every frame by the scroller, which counts the segment's time as its end timer does;
    // the call from init, before the layer runs, counts nothing.
    if (isRunning()) {
        Director* director = Director::getInstance();
        // Multiplied by the time scale to follow the scheduler's clock: a frame of 0.016 s at
        // double speed counts as 0.032 s.
        updateSegmentBar(director->getDeltaTime() * director->getScheduler()->getTimeScale());
    } else {
        updateSegmentBar(0);
    }
    // Position, scale and visibility are written again on each call, so a change made to them
    // elsewhere lasts only until the next one.
    for (size_t i = 0; i < hudButtons_.size() && i < std::size(kButtonY); ++i) {
        ui::Button* button = hudButtons_[i];
        button->setPosition(kButtonX, kButtonY[i]);
        button->setVisible(false);
        button->setScale(3.5f);
        const int tag = button->getTag();
        // The range check keeps the tag inside stock_. A button whose balance has dropped to zero
        // stays hidden from this call on.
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
    // Room for any 32-bit number: at most 11 characters with the sign, and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", stock_[item]);
    // Most frames change nothing: keep the laid-out text then.
    if (count->getString() != text)
        count->setString(text);
}

// Shows the balances of the last readStock, so that has to run first for the counts to be current.
void GamePlay::updateCountLabels() {
    if (!hudNode_)
        return;
    setCountLabel(gunButton_, POWERUP_GUN);
    setCountLabel(helmetButton_, POWERUP_HELMET);
    setCountLabel(grenadeButton_, POWERUP_GRENADE);
    setCountLabel(speedButton_, POWERUP_SUPER_SPEED);
}

// Keeps the four records of a coin in step: ScorePoint, the score manager, the HUD's text and the
// player's balance. The text is kept in scoreText_ even without a HUD, because showResult passes
// it to the overlay.
void GamePlay::setScore() {
    ScorePoint += 10;
    if (scoreManager)
        scoreManager->setScore(ScorePoint);
    char text[16];
    std::snprintf(text, sizeof text, "%i", ScorePoint);
    scoreText_ = text;
    if (hudNode_) {
        if (auto* label = dynamic_cast<ui::Text*>(hudNode_->getChildByName("score")))
            label->setString(scoreText_);
    }
    AudioEngine::getInstance()->playEffect("coin.aac", false, 1, 0, 1);
    // Credited at the pickup, not at the segment's end, so a later crash does not take these coins
    // back.
    StoreEngine::getInstance()->giveItem("coins", 10);
}
