/*
 * Computes a bar's percentage from two values fixed at creation, so what the bar shows before the
 * start plays no part.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/scene/ProgressBar.h"

#include <cassert>

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration, from, to);
    return autoreleased(action);
}

bool ProgressFromTo::initWithDuration(float duration, float from, float to) {
    ActionInterval::initWithDuration(duration);
    from_ = from;
    to_ = to;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    assert(dynamic_cast<ProgressBar*>(target) && "ProgressFromTo: run it on a ProgressBar");
}

void ProgressFromTo::update(float time) {
    // With asserts compiled out, a target of another type gives null here and is left alone.
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) {
        // From 20 to 80, time 0.25 gives 35.
        bar->setPercentage(from_ + (to_ - from_) * time);
    }
}

} // namespace engine
