/*
 * Makes a position tween with a fixed end; Tween reads the start at startWithTarget.
 */
#include "engine/actions/MoveTo.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, position);
    return autoreleased(action);
}

} // namespace engine
