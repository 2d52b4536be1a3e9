#include "engine/actions/ProgressFromTo.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration, from, to);
    return autoreleased(action);
}

bool ProgressFromTo::initWithDuration(float duration, float from, float to) {
    Tween::initWithDuration(duration, to);
    from_ = from;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    // Reading the bar's own value checks the target; the given start then replaces it.
    Tween::startWithTarget(target);
    start_ = from_;
}

} // namespace engine
