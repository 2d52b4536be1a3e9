/*
 * Makes a percentage tween; the bar is first read at startWithTarget, not here.
 */
#include "engine/actions/ProgressTo.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration, percent);
    return autoreleased(action);
}

} // namespace engine
