#include "engine/actions/ActionInterval.h"

#include "engine/actions/ActionTime.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    // Written this way so a NaN duration also becomes 0.
    duration_ = duration > 0 ? duration : 0;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The first step counts its dt like every other: an action started before a frame's action
    // step has run for that frame's dt when the step ends.
    firstTick_ = false;
    elapsed_ += dt;
    float time = 1;
    if (duration_ > 0 && !actiontime::reached(elapsed_, duration_, duration_)) {
        time = std::max(0.0f, elapsed_ / duration_);
    }
    update(time);
}

bool ActionInterval::isDone() const {
    return !firstTick_ && (duration_ <= 0 || actiontime::reached(elapsed_, duration_, duration_));
}

} // namespace engine
