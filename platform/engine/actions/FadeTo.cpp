/*
 * Only builds autoreleased fades; the inherited Tween code does the opacity changes.
 */
#include "engine/actions/FadeTo.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    return autoreleased(action);
}

} // namespace engine
