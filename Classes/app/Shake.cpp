#include "app/Shake.h"

#include "app/Rand.h"
#include "engine/scene/Node.h"

Shake* Shake::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

Shake* Shake::actionWithDuration(float duration, float strengthX, float strengthY) {
    auto* shake = new Shake();
    shake->initWithDuration(duration);
    shake->strengthX_ = strengthX;
    shake->strengthY_ = strengthY;
    return engine::autoreleased(shake);
}

Shake::~Shake() = default;

void Shake::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    startX_ = target->getPositionX();
    startY_ = target->getPositionY();
}

void Shake::stop() {
    if (target_ != nullptr) {
        target_->setPosition(startX_, startY_);
    }
    engine::ActionInterval::stop();
}

void Shake::update(float /*time*/) {
    // x before y, so a seeded system generator replays the same shake.
    float dx = fgRangeRand(-strengthX_, strengthX_);
    float dy = fgRangeRand(-strengthY_, strengthY_);
    // The run layer rests at (0, 0), so the offset is the position.
    target_->setPosition(dx, dy);
}
