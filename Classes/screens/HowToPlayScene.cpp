/*
 * Runs a looping tutorial by moving one timeline through seven frame ranges, each step starting
 * its range and setting a one-shot timer for the next. The step functions differ only in the index
 * they hand to playStep, which does the work and wraps from the last step to the first. init loads
 * the layout, adapts its nodes and starts the timeline before it enters the cycle. Leaving goes
 * through close, from the button or a key.
 */
#include "screens/HowToPlayScene.h"

#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "run/ControlsHint.h"

#include <algorithm>

// The ranges join up from frame 0 to 200; demonstrations loop until their time is up, transitions
// play once. The nextAfter values add up to the 31 s cycle. Each name is also the key of the timer
// that starts that step.
const HowToPlayScene::Step HowToPlayScene::kSteps[kStepCount] = {
    {"transitionStart", 0, 55, false, 4},         {"playUpTutorial", 55, 80, true, 6},
    {"transitionUpToDown", 80, 95, false, 3},     {"playDownTutorial", 95, 120, true, 6},
    {"transitionDownToJump", 120, 145, false, 3}, {"playJumpTutorial", 145, 185, true, 6},
    {"transitionEnd", 185, 200, false, 3},
};

namespace {

// In the order of kSteps.
void (HowToPlayScene::*const kStepFunctions[HowToPlayScene::kStepCount])(float) = {
    &HowToPlayScene::transitionStart,      &HowToPlayScene::playUpTutorial,
    &HowToPlayScene::transitionUpToDown,   &HowToPlayScene::playDownTutorial,
    &HowToPlayScene::transitionDownToJump, &HowToPlayScene::playJumpTutorial,
    &HowToPlayScene::transitionEnd,
};

} // namespace

engine::Scene* HowToPlayScene::createScene() {
    return sceneWith(new HowToPlayScene());
}

engine::Node* HowToPlayScene::createGameScene() {
    return TabrelScene::loadScreenLayout(kLayoutFile);
}

HowToPlayScene::~HowToPlayScene() = default;

bool HowToPlayScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    // Keys first: the back key leaves even when the layout is missing.
    setKeyboardEnabled(true);

    layout_ = createGameScene();
    if (!layout_) {
        // Still a success: the scene opens empty and can be left by key.
        return true;
    }
    addChild(layout_);
    // From here on a missing node is logged and skipped, and the rest of the screen still works.
    if (engine::Node* play = layout_->getChildByName("playbtn")) {
        play->setVisible(false);
    } else {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no playbtn", kLayoutFile);
    }
    // The keys beside the gestures, where there are keys.
    const bool keys = ControlsHint::playerHasKeys();
    for (const char* name : kKeysNodes) {
        if (engine::Node* node = layout_->getChildByName(name)) {
            // Set both ways, so the visibility saved in the layout does not matter.
            node->setVisible(keys);
        } else {
            engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no %s", kLayoutFile, name);
        }
    }
    if (auto* back = layout_->getChildByName<engine::ui::Button*>("backbtn")) {
        back->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { buttonCallbackBack(sender, type); });
    } else {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no button backbtn", kLayoutFile);
    }

    tutorialTimeline_ = engine::LayoutLoader::createTimeline(kLayoutFile);
    if (!tutorialTimeline_) {
        // Without a timeline the layout stays still. Returning here also keeps playStep, which
        // uses the pointer unchecked, from being reached by the cycle.
        return true;
    }
    layout_->runAction(tutorialTimeline_);
    // Scales the layout's own speed rather than replacing it: a layout at 1 plays at 0.4.
    tutorialTimeline_->setTimeSpeed(tutorialTimeline_->getTimeSpeed() * kTimeSpeed);
    // The first demonstration at once: the rider's ride-in leads later cycles only.
    playUpTutorial(0);
    return true;
}

void HowToPlayScene::playStep(int index, float firedAfter) {
    currentStep_ = index;
    const Step& step = kSteps[index];
    tutorialTimeline_->gotoFrameAndPlay(step.startFrame, step.endFrame, step.loop);
    // A timer fires on the first frame at or past its delay: the next step's delay gives that
    // back, so the cycle keeps its 31 s instead of slipping a frame at every step.
    float late = std::clamp(firedAfter - pendingDelay_, 0.0f, step.nextAfter);
    pendingDelay_ = step.nextAfter - late;
    int next = (index + 1) % kStepCount;
    auto function = kStepFunctions[next];
    scheduleOnce([this, function](float dt) { (this->*function)(dt); }, pendingDelay_,
                 kSteps[next].name);
}

void HowToPlayScene::transitionStart(float dt) {
    playStep(0, dt);
}

void HowToPlayScene::playUpTutorial(float dt) {
    playStep(1, dt);
}

void HowToPlayScene::transitionUpToDown(float dt) {
    playStep(2, dt);
}

void HowToPlayScene::playDownTutorial(float dt) {
    playStep(3, dt);
}

void HowToPlayScene::transitionDownToJump(float dt) {
    playStep(4, dt);
}

void HowToPlayScene::playJumpTutorial(float dt) {
    playStep(5, dt);
}

void HowToPlayScene::transitionEnd(float dt) {
    playStep(6, dt);
}

void HowToPlayScene::close() {
    if (closing_) {
        return;
    }
    // Set before the pop and never cleared, so one instance pops at most once.
    closing_ = true;
    engine::Director::getInstance()->popScene();
}

void HowToPlayScene::buttonCallbackBack(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        close();
    }
}

void HowToPlayScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::BACKSPACE) {
        close();
    }
}
