/*
 * Builds the layer laid over a run when a stop or a district is completed, and carries out what
 * its buttons ask for. init() counts the game, loads the layout, wires the buttons and stores the
 * stop just played; playAnimation() and one of the PlayStar methods then animate the result. The
 * layout pointer and the finished flag are file-level state, so the newest layer decides both.
 * init() clears the flag, so setFinished() has to be called after the layer is made and before
 * playAnimation() or the forward button reads it.
 */
#include "screens/LevelCompleteScene.h"

#include "economy/StoreEngine.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levels/BustopManager.h"
#include "levels/BustopSelect.h"
#include "levels/Districts.h"
#include "levels/LevelManager.h"
#include "online/GPGSManager.h"
#include "run/GamePlay.h"
#include "screens/MainScene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The newest completion layer's layout (the run fills its labels) and whether it ends the
// district.
engine::Node* scene = nullptr;
bool isFinished = false;

// Frames of the layout's timeline. The star ranges lie inside the opening's 0 to 140, but they are
// played on a timeline of their own.
constexpr int kOpeningEnd = 140;
constexpr int kStarsStart = 60;
// Also serves a single star: PlayStar1() plays the same range and hides the second star.
constexpr int kTwoStarsEnd = 90;
constexpr int kThreeStarsEnd = 105;

} // namespace

std::function<engine::Scene*()> LevelCompleteScene::mainMenuFactory = [] {
    return MainScene::createScene();
};

// Nothing owns the layer until it is autoreleased, so a failed init() has to delete it here. On
// success the caller must add it to a parent or retain it to keep it alive.
LevelCompleteScene* LevelCompleteScene::create() {
    auto* layer = new LevelCompleteScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

engine::Scene* LevelCompleteScene::createScene() {
    return sceneWith(new LevelCompleteScene());
}

engine::Node* LevelCompleteScene::getTheScene() {
    return scene;
}

void LevelCompleteScene::setFinished(bool finished) {
    isFinished = finished;
}

bool LevelCompleteScene::getFinished() {
    return isFinished;
}

LevelCompleteScene::~LevelCompleteScene() {
    // The run reads the labels through getTheScene(): never hand it a layout that is gone.
    if (scene == layout_) {
        // A newer layer may have stored its own layout here before this one dies; the comparison
        // leaves that pointer alone.
        scene = nullptr;
    }
}

bool LevelCompleteScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    // A value left over from an earlier district's end would make this layer announce a new
    // district and send the forward button one district on.
    isFinished = false;
    // Comes before the layout is loaded, so the completion is counted even when the layout is
    // missing.
    StoreEngine::getInstance()->addCount(kGamesPlayedKey);
    setKeyboardEnabled(true);
    setTouchEnabled(true);

    layout_ = loadScreenLayout(kLayoutFile);
    // Stored even when null, so getTheScene() does not return an older layer's layout.
    scene = layout_;
    if (!layout_) {
        // A missing layout does not fail the layer. It stays empty, and the animation methods
        // check layout_ themselves.
        return true;
    }
    addChild(layout_);

    engine::ui::Button* replay = wireButton("replaybtn", &LevelCompleteScene::buttonCallbackReplay);
    engine::ui::Button* menu = wireButton("menubtn", &LevelCompleteScene::buttonCallbackMenu);
    engine::ui::Button* leaderboard =
        wireButton("leaderboardlevelcomplete", &LevelCompleteScene::buttonCallbackLeaderboard);
    engine::ui::Button* forward =
        wireButton("fowardbtn", &LevelCompleteScene::buttonCallbackForward);
    // Done after the whole row is wired, because the spacing is measured with the leaderboard
    // button still in it.
    if (leaderboard && !GPGSManager::hasLeaderboardScreen()) {
        leaveOutButton(leaderboard, {menu, leaderboard, replay, forward});
    }

    LevelManager* catalogue = LevelManager::getInstance();
    BustopManager* pins = BustopManager::getInstance();
    if (forward) {
        Bustop* current = pins->getBustop(catalogue->getCurrentBustop());
        // A stop without a pin disables the button just as a pin that is not enabled does.
        forward->setEnabled(current != nullptr && current->isEnabled());
    }

    // The run makes this layer only once a stop was advanced past (or at the last stop), so
    // the stop before the current one exists.
    if (Bustop* played = pins->getBustop(catalogue->getCurrentBustop() - 1)) {
        // The stored key is the stop's name plus the suffix: a stop called Elm gives "Elm Is
        // Played!". Changing a name or the suffix orphans flags already stored.
        engine::StoredSettings::getInstance()->setBool(played->getName() + kPlayedSuffix, true);
    } else {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "LevelCompleteScene: no pin before stop %i to mark as played",
                           catalogue->getCurrentBustop());
    }
    return true;
}

// Finds a button by name and binds a member function to its touches; layout_ must be set. A
// missing button is logged and gives null, so the rest of the screen still works but callers must
// check the result. The handler gets every touch type and has to pick out the release itself.
engine::ui::Button*
LevelCompleteScene::wireButton(const char* name,
                               void (LevelCompleteScene::*handler)(engine::Ref*, TouchEventType)) {
    auto* button = layout_->getChildByName<engine::ui::Button*>(name);
    if (!button) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no button %s", kLayoutFile, name);
        return nullptr;
    }
    // The button lives inside this layer, so it never calls back into a destroyed one.
    button->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) {
        (this->*handler)(sender, type);
    });
    return button;
}

// For buttons at x 100, 200, 300 and 400 with the second one leaving, the gap is 100 and the
// middle 250. Three remain, so the first goes to 250 - 100 * 2 / 2 = 150, and the others to 250
// and 350.
void LevelCompleteScene::leaveOutButton(engine::ui::Button* gone,
                                        std::vector<engine::ui::Button*> row) {
    gone->setVisible(false);
    // Buttons the layout lacks arrive as null and must go before the sort reads positions.
    std::erase(row, nullptr);
    // A single button has no spacing to measure, and the division below would be by zero.
    if (row.size() < 2) {
        return;
    }
    // front() and back() are read as the row's outer ends, which holds only once it is sorted by
    // position.
    std::sort(row.begin(), row.end(), [](engine::ui::Button* a, engine::ui::Button* b) {
        return a->getPositionX() < b->getPositionX();
    });
    // The others keep the row's spacing and middle, closing the gap.
    const float gap = (row.back()->getPositionX() - row.front()->getPositionX()) /
                      static_cast<float>(row.size() - 1);
    const float middle = (row.front()->getPositionX() + row.back()->getPositionX()) / 2;
    // Removed only after the gap and middle are known, since the leaving button may itself be an
    // end of the row.
    std::erase(row, gone);
    float x = middle - gap * static_cast<float>(row.size() - 1) / 2;
    for (engine::ui::Button* button : row) {
        button->setPositionX(x);
        x += gap;
    }
}

void LevelCompleteScene::hideLayoutChild(const char* name) {
    if (engine::Node* child = layout_ ? layout_->getChildByName(name) : nullptr) {
        child->setVisible(false);
    }
}

// Reads the finished flag and the current stop at the moment of the call, so both must be settled
// first.
void LevelCompleteScene::playAnimation() {
    if (!layout_) {
        return;
    }
    LevelManager* catalogue = LevelManager::getInstance();
    std::string message;
    if (isFinished) {
        // With four districts, finishing district 0 names entry 1; finishing district 3 gives
        // min(4, 3) = 3, which keeps the index inside the table.
        const int next =
            std::min(static_cast<int>(catalogue->getCurrentLevel()) + 1, kDistrictCount - 1);
        message = std::string(kDistrictTable[static_cast<size_t>(next)].name) + " Is Now Unlocked!";
    } else if (Bustop* reached =
                   BustopManager::getInstance()->getBustop(catalogue->getCurrentBustop())) {
        message = reached->getName() + " Is Unlocked!";
    }
    if (auto* awarded = layout_->getChildByName<engine::ui::Text*>("awarded")) {
        // When no pin is found the message is empty and still replaces the label's text.
        awarded->setString(message);
    }

    if (engine::ActionTimeline* opening = engine::LayoutLoader::createTimeline(kLayoutFile)) {
        layout_->runAction(opening);
        opening->gotoFrameAndPlay(0, kOpeningEnd, false);
        // At 0.7 speed the 140 frames last as long as 200 would at full speed.
        opening->setTimeSpeed(kTimeSpeed);
    }
}

void LevelCompleteScene::playStars(int endFrame) {
    if (!layout_) {
        return;
    }
    if (engine::ActionTimeline* stars = engine::LayoutLoader::createTimeline(kLayoutFile)) {
        layout_->runAction(stars);
        // The third argument is the frame playback starts from, ahead of the range itself; false
        // means it does not loop.
        stars->gotoFrameAndPlay(kStarsStart, endFrame, 0, false);
        stars->setTimeSpeed(kTimeSpeed);
    }
}

// The stars not won are hidden, and no PlayStar method shows them again, so call just one of them
// per layer.
void LevelCompleteScene::PlayStar1() {
    playStars(kTwoStarsEnd);
    hideLayoutChild("goldenstar2");
    hideLayoutChild("goldenstar3");
}

void LevelCompleteScene::PlayStar2() {
    playStars(kTwoStarsEnd);
    hideLayoutChild("goldenstar3");
}

void LevelCompleteScene::PlayStar3() {
    playStars(kThreeStarsEnd);
}

void LevelCompleteScene::buttonCallbackReplay(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    // The segment that led here started one stop back.
    LevelManager* catalogue = LevelManager::getInstance();
    // At stop 3 this goes back to 2; at stop 0 the max keeps it from becoming -1. It is set before
    // the reset so the count is already in place when that runs.
    catalogue->setCurrentBusstopCount(std::max(catalogue->getCurrentBustop() - 1, 0));
    GamePlay::reset();
}

void LevelCompleteScene::buttonCallbackMenu(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    // Calling an empty std::function throws, so an unset factory is turned into null and reported
    // like one that returns null.
    engine::Scene* menu = mainMenuFactory ? mainMenuFactory() : nullptr;
    if (!menu) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "LevelCompleteScene: no main menu to open (set "
                           "LevelCompleteScene::mainMenuFactory)");
        return;
    }
    // Pushed, not replaced: the run stays on the stack beneath the menu.
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(kFadeSeconds, menu));
}

void LevelCompleteScene::buttonCallbackLeaderboard(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    StoreEngine::getInstance()->showLeaderBoard(LevelManager::getInstance()->getLeaderBoardID());
}

void LevelCompleteScene::buttonCallbackForward(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    LevelManager* catalogue = LevelManager::getInstance();
    // Without the finished flag the map of the same district opens. With it, district 1 leads to
    // the map of 2.
    int district = static_cast<int>(catalogue->getCurrentLevel());
    engine::Log::write(engine::LogLevel::DEBUG, "main", "THIS LEVEL %i", district + 1);
    if (isFinished) {
        // The district is done: nothing of its run may fire while the map fades in.
        if (engine::Node* run = getParent()) {
            run->unscheduleAllCallbacks();
            run->stopAllActions();
        }
        // The last district ends on the credits, not here; should it come here, it stays put.
        district = std::min(district + 1, kDistrictCount - 1);
    }
    // Replaces the running scene, so the finished run is not kept under the map.
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
        kFadeSeconds, BustopSelect::createScene(static_cast<LEVEL>(district))));
}
