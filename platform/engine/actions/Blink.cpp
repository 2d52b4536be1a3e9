/*
 * Derives visibility from progress alone, and puts back the value saved at the start both at
 * progress 1 and on stop.
 */
#include "engine/actions/Blink.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Blink* Blink::create(float duration, int times) {
    auto* action = new Blink();
    action->initWithDuration(duration, times);
    return autoreleased(action);
}

bool Blink::initWithDuration(float duration, int times) {
    ActionInterval::initWithDuration(duration);
    times_ = std::max(0, times);
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float time) {
    if (!target_ || times_ == 0) {
        return;
    }
    if (time >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5: time 0.6 leaves 0.1, not above 0.25, so hidden; time 0.8
    // leaves 0.3, so shown.
    target_->setVisible(std::fmod(time, slice) > slice / 2);
}

void Blink::stop() {
    if (target_) {
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

} // namespace engine
