/*
 * Reads the bar's percentage at the start and moves it in proportion to progress, so a rerun sets
 * out from the value it finds then.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/scene/ProgressBar.h"

#include <cassert>

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration, percent);
    return autoreleased(action);
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    to_ = percent;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* bar = dynamic_cast<ProgressBar*>(target);
    assert(bar && "ProgressTo: run it on a ProgressBar");
    // The fallback matters only with asserts compiled out; update then finds no bar and does
    // nothing.
    from_ = bar ? bar->getPercentage() : 0;
}

void ProgressTo::update(float time) {
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) {
        // From 50 to 100, time 0.5 gives 75.
        bar->setPercentage(from_ + (to_ - from_) * time);
    }
}

} // namespace engine
