/*
 * Captures the node's rotation at start and sets start plus a share of the delta on each update,
 * so rounding does not build up from frame to frame.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration, degrees);
    return autoreleased(action);
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    delta_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float time) {
    if (target_) {
        // From 30 with a delta of 90, time 0.5 gives 75.
        target_->setRotation(start_ + delta_ * time);
    }
}

} // namespace engine
