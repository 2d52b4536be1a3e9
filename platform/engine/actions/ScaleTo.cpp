/*
 * Makes tweens towards a pair of scale factors; the uniform create passes its one factor for both
 * axes.
 */
#include "engine/actions/ScaleTo.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(action);
}

// ScaleBy comes through here too, then replaces goal_ when it starts.
bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    return Tween::initWithDuration(duration, Vec2(scaleX, scaleY));
}

} // namespace engine
