/*
 * Passes start, scaled steps and stop on to an inner action, which also decides when the whole is
 * done.
 */
#include "engine/actions/Speed.h"

#include <cassert>

namespace engine {

Speed* Speed::create(ActionInterval* action, float rate) {
    auto* speed = new Speed();
    speed->initWithAction(action, rate);
    return autoreleased(speed);
}

bool Speed::initWithAction(ActionInterval* action, float rate) {
    assert(action && "Speed: the action to run is null");
    inner_ = action;
    speed_ = rate;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void Speed::step(float dt) {
    if (target_ && inner_) {
        // At rate 2 a frame of 0.1 seconds advances the inner action by 0.2; a changed rate counts
        // from the next step.
        inner_->step(dt * speed_);
    }
}

void Speed::stop() {
    if (target_ && inner_) {
        inner_->stop();
    }
    Action::stop();
}

bool Speed::isDone() const {
    return !inner_ || inner_->isDone();
}

} // namespace engine
