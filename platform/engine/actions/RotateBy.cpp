/*
 * Makes a tween that adds degrees to the starting angle, computed without wrapping at 360.
 */
#include "engine/actions/RotateBy.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration, degrees);
    return autoreleased(action);
}

} // namespace engine
