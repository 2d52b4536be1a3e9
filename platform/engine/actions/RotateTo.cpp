#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration, degrees);
    return autoreleased(action);
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    end_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The shortest signed turn, in [-180, 180), from the current angle to the end.
    float turn = std::fmod(end_ - target->getRotation(), 360.0f);
    if (turn >= 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    // The same direction as the current angle, measured so that the end is exact.
    start_ = end_ - turn;
}

void RotateTo::update(float time) {
    if (target_) {
        target_->setRotation(start_ * (1 - time) + end_ * time);
    }
}

} // namespace engine
