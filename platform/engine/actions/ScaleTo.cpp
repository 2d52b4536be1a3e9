/*
 * Records the node's scale when the action starts, then blends each axis from there to its end
 * value on every update.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(action);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float time) {
    if (target_) {
        // From 1 to 3, time 0.25 gives 1.5. Time is not clamped, so an easing that reaches 1.1
        // overshoots to 3.2.
        target_->setScale(startX_ * (1 - time) + endX_ * time, startY_ * (1 - time) + endY_ * time);
    }
}

} // namespace engine
