/*
 * Runs a timed handover between two scenes. Entering also enters the in-scene and schedules
 * update(), which adds up time and passes progress to the subclass until finish() has the director
 * put the in-scene in the transition's place. initWithDuration() must succeed first, since the
 * in-scene is then used unchecked.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

bool TransitionScene::initWithDuration(float seconds, Scene* inScene) {
    if (!Scene::init() || !inScene) {
        return false;
    }
    duration_ = std::max(0.0f, seconds);
    inScene_ = inScene;
    outScene_ = Director::getInstance()->getRunningScene();
    // Kept on both sides, the same scene would be entered and then exited by this transition.
    if (outScene_ == inScene) {
        outScene_.reset();
    }
    return true;
}

float TransitionScene::progress() const {
    // A zero duration counts as complete, so the first update() finishes it.
    return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_) {
        outScene_->onExitTransitionDidStart();
    }
    inScene_->onEnter();
    elapsed_ = 0;
    finished_ = false;
    onProgress(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    onProgress(progress());
    if (elapsed_ >= duration_) {
        finish();
    }
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    onProgress(1);
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    // The in-scene is left out here because it goes on running.
    if (outScene_) {
        outScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_ && cleansOutScene_) {
        outScene_->cleanup();
    }
}

void TransitionScene::visit(RenderQueue& queue, const AffineTransform& parentTransform,
                            float parentGlobalZ) {
    if (isVisible()) {
        drawScenes(queue, parentTransform * getNodeToParentTransform(), parentGlobalZ);
    }
}

} // namespace engine
