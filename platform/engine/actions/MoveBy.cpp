/*
 * Makes a tween that adds an offset to the position; the motion comes from Tween.
 */
#include "engine/actions/MoveBy.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    return autoreleased(action);
}

} // namespace engine
